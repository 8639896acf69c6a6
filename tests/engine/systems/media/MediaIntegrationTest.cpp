// The media system on the real audio kernel over the mixer, driven block by block
// (no sound device), with the real caches over samples.xml and musics.xml and tones
// made in the test: a looping Ogg music and silent WAV samples that duck it. The fake
// system clock and the mixer advance together, 10 ms at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AudioTestData.h"
#include "kernel/DrivenAudio.h"
#include "kernel/KernelPartDescs.h"
#include "kernel/audio/impl/CBassAudio24.h"
#include "kernel/kernel.h"
#include "resources/caches/impl/CMusicCache.h"
#include "resources/caches/impl/CSoundCache.h"
#include "resources/caches/impl/CXmlCache.h"
#include "resources/resources.h"
#include "support/FakeClocks.h"
#include "support/MemoryFileSystem.h"
#include "support/RecordingLog.h"
#include "support/TempFolder.h"
#include "systems/media/impl/CMediaSystem.h"

namespace zant::test {
namespace {

constexpr int kRate = 44100;
// 441 frames, a whole number, so clock and mixer stay in step without drift.
constexpr uint32_t kBlock = kRate / 100;  // 10 ms

// Copies by iterators, so zero bytes inside the file do not cut the string short.
std::string Bytes(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// One second of 440 Hz, so the loop joins without a step; made once per run.
const std::string& MusicOgg() {
  // The folder is needed only while the file is encoded; the bytes are copied out before it goes.
  static const std::string ogg = [] {
    TempFolder folder;
    return Bytes(MakeOgg(WavShape{kRate, 1, 16, 1.0, 440.0}, folder.Path()));
  }();
  return ogg;
}

// A complete media system with its own clock, files, audio and caches. It publishes the audio and
// the caches globally and withdraws them when destroyed, so only one rig may exist at a time.
class Rig {
public:
  explicit Rig(bool sound_enabled = true) {
    // The samples "duck" and "many" have volume 0, so the level measured during ducking is the
    // music's alone. "tone" is audible and limited to one channel, which forces a second play to
    // take over the first.
    _files->files["settings/samples.xml"] = R"(<ResourceScript>
        <Sample alias="duck" file="sfx/tick.wav" volume="0" music_fade="30 3 0.5"/>
        <Sample alias="many" file="sfx/tick.wav" volume="0" max_channels="1000000"/>
        <Sample alias="broken" file="sfx/broken.wav"/>
        <Sample alias="missing" file="sfx/missing.wav"/>
        <Sample alias="tone" file="sfx/tone.wav" max_channels="1"/>
      </ResourceScript>)";
    _files->files["settings/musics.xml"] =
        R"(<ResourceScript><Music alias="theme" file="music/theme.ogg" volume="80"/></ResourceScript>)";
    _files->files["sfx/tick.wav"] = Bytes(MakeWav(WavShape{kRate, 1, 16, 0.2, 880.0}));
    _files->files["sfx/tone.wav"] = Bytes(MakeWav(WavShape{kRate, 1, 16, 1.0, 660.0}));
    // This file exists but cannot be decoded, while sfx/missing.wav is not there at all: two
    // different ways to fail.
    _files->files["sfx/broken.wav"] = "RIFFxxxxWAVEfmt garbage that is no sound";
    _files->files["music/theme.ogg"] = MusicOgg();

    kernel_impl::AudioPartDesc desc;
    desc.enabled = sound_enabled;
    desc.music_in_memory = true;  // the files are in memory, not on a disk
    desc.driven = true;           // the test mixes
    _audio = kernel_impl::CreateBassAudio(desc);
    // The audio is published before the caches and the media system are created on top of it.
    kernel::audio.Set(_audio->GetAudio());

    _sounds = std::make_unique<resources_impl::CSoundCache>("Settings/samples.xml", false, XmlPtr());
    _musics = std::make_unique<resources_impl::CMusicCache>("Settings/musics.xml", false, XmlPtr());
    resources::sounds.Set(core::singleton_ptr<ISoundCache>(_sounds.get(), &_alive));
    resources::musics.Set(core::singleton_ptr<IMusicCache>(_musics.get(), &_alive));
    _media = engine_impl::CreateMediaSystem();
  }

  // Takes things down from the top: the media system while caches and audio still work, then the
  // caches, and the audio last.
  ~Rig() {
    _media->Destroy();
    resources::sounds.Reset();
    resources::musics.Reset();
    _sounds.reset();
    _musics.reset();
    kernel::audio.Reset();
    _audio->Destroy();
  }

  IMedia& Media() { return *_media->GetMedia().ptr; }

  // Runs ms of time: each 10 ms the clock moves, the media updates and one block is
  // mixed. Answers the left RMS of each block.
  std::vector<float> Run(int ms) {
    std::vector<float> levels;
    // Left and right samples alternate, hence two floats for each frame and the even indices for
    // the left side below.
    std::vector<float> out(kBlock * 2);
    // Time passes in whole blocks: 25 ms would run three of them, and 0 or less runs none.
    for (int done = 0; done < ms; done += 10) {
      // The clock moves first, so a call made at 500 ms meets its first update at 510.
      FakeClocks::system_ms += 10;
      _media->GetMediaInternal()->Update();
      kernel::MixDrivenAudio(kBlock, out.data());
      double sum = 0.0;
      for (uint32_t i = 0; i < kBlock; ++i) sum += out[2 * i] * out[2 * i];
      levels.push_back(static_cast<float>(std::sqrt(sum / kBlock)));
    }
    return levels;
  }

  // The RMS over the last ms of running.
  float Level(int ms) {
    const std::vector<float> blocks = Run(ms);
    double sum = 0.0;
    for (float level : blocks) sum += level * level;
    // All blocks are equally long, so the root of their mean square is the RMS of the whole
    // stretch. At least one block is needed, so ms must be above 0.
    return static_cast<float>(std::sqrt(sum / blocks.size()));
  }

  uint32_t Now() const { return FakeClocks::system_ms; }
  std::vector<std::string> Warnings() { return _log->Lines("Warning"); }

private:
  core::singleton_ptr<IXmlCache> XmlPtr() { return {&_xml, &_alive}; }

  // The clock, log and files are declared first and so are destroyed last, after the caches and
  // the system that use them.
  FakeClocks _clocks;
  ScopedRecordingLog _log;
  ScopedMemoryFileSystem _files;
  resources_impl::CXmlCache _xml{true};
  bool _alive = true;
  core::singleton_ptr<kernel_impl::IAudioManager> _audio;
  std::unique_ptr<resources_impl::CSoundCache> _sounds;
  std::unique_ptr<resources_impl::CMusicCache> _musics;
  core::singleton_ptr<engine_impl::IMediaProvider> _media;
};

// The mixer's level of the music at a steady volume.
float SteadyLevel(int volume) {
  Rig rig;
  rig.Media().PlayMusic("theme", 0, volume);
  // Leaves the start of the playback out of the measurement.
  rig.Run(100);
  return rig.Level(500);
}

TEST(MediaIntegrationTest, DuckingTakesTheMusicToTheLevelOfItsDuckVolumeAndBack) {
  const float level80 = SteadyLevel(80);
  const float level30 = SteadyLevel(30);
  ASSERT_GT(level80, 0.1f);
  // The two levels must lie well apart, or the 5 % bands around them could not tell a ducked music
  // from a full one.
  ASSERT_LT(level30, 0.6f * level80);

  Rig rig;
  rig.Media().PlayMusic("theme", 0, -200);
  rig.Run(500);
  rig.Media().PlaySound("duck");  // at 500 ms: down by 1000, back up from 3000, at 80 by 3500
  // 400 blocks, the first mixed at 510 ms.
  const std::vector<float> blocks = rig.Run(4000);
  // 50 ms windows; the first starts at 510 ms.
  for (size_t first = 0; first + 5 <= blocks.size(); first += 5) {
    double sum = 0.0;
    for (size_t i = first; i < first + 5; ++i) sum += blocks[i] * blocks[i];
    const float level = static_cast<float>(std::sqrt(sum / 5));
    const int start = 510 + static_cast<int>(first) * 10;
    const int end = start + 50;
    const std::string where = "window " + std::to_string(start) + ".." + std::to_string(end) + " ms";
    // The duck at 500 ms lasts 3 s with its 0.5 s fades included, so the music is at 30 from 1000
    // to 3000 and at 80 again from 3500. Windows touching a fade only have to lie between the two
    // levels.
    if (start >= 1010 && end <= 3000)
      EXPECT_NEAR(level30, level, 0.05f * level80) << where;
    else if (start >= 3510)
      EXPECT_NEAR(level80, level, 0.05f * level80) << where;
    else
      EXPECT_TRUE(level >= level30 - 0.05f * level80 && level <= level80 + 0.05f * level80) << where << ": " << level;
  }
}

TEST(MediaIntegrationTest, EverySequenceEndsWithTheMusicAudibleAtItsVolume) {
  using Action = std::function<void(IMedia&)>;
  struct Timed {
    // Milliseconds on the rig's clock, in rising order and in multiples of 10, the step of Run.
    int at;
    Action action;
  };
  struct Sequence {
    const char* name;
    std::vector<Timed> steps;
    int end;
  };
  // Volume -200 asks for the music's own volume, so every play here should end at 80.
  auto play = [](int fade) { return [=](IMedia& m) { m.PlayMusic("theme", fade, -200); }; };
  auto pause = [](int fade) { return [=](IMedia& m) { m.PauseMusic("theme", fade); }; };
  auto stop = [](int fade) { return [=](IMedia& m) { m.StopMusic("theme", fade); }; };
  auto duck = [](IMedia& m) { m.PlaySound("duck"); };
  // Each end lies past all timers started before it. In the third sequence the stop would be over
  // at 1300, so silence at 2000 would mean that the play at 600 had not cancelled it. A duck at
  // 600 is back up by 3600, before the end at 4000.
  const std::vector<Sequence> sequences = {
      {"play, pause, play", {{0, play(0)}, {300, pause(0)}, {400, play(0)}}, 600},
      {"play, stop at once, play", {{0, play(0)}, {300, stop(0)}, {400, play(0)}}, 600},
      {"play, stop with a fade, play before its end", {{0, play(0)}, {300, stop(1000)}, {600, play(0)}}, 2000},
      {"play, pause with a fade, play before its end", {{0, play(0)}, {300, pause(1000)}, {600, play(500)}}, 2000},
      {"play, stop with a fade, play after its end", {{0, play(0)}, {100, stop(200)}, {500, play(0)}}, 800},
      {"play, pause with a fade, play after its end", {{0, play(0)}, {100, pause(200)}, {500, play(300)}}, 1200},
      {"ducking during a fade-in", {{0, play(1000)}, {600, duck}}, 4000},
      {"ducking during a fade to a stop, then play",
       {{0, play(0)}, {100, stop(1000)}, {300, duck}, {500, play(0)}},
       4000},
  };
  // Measured before the loop, because SteadyLevel builds a rig of its own.
  const float level80 = SteadyLevel(80);
  for (const Sequence& sequence : sequences) {
    Rig rig;
    for (const Timed& step : sequence.steps) {
      // Turns the step's absolute time into the time still to run.
      rig.Run(step.at - static_cast<int>(rig.Now()));
      step.action(rig.Media());
    }
    rig.Run(sequence.end - static_cast<int>(rig.Now()));
    EXPECT_TRUE(rig.Media().IsMusicPlaying("theme")) << sequence.name;
    EXPECT_EQ(80, rig.Media().GetMusicVolume("theme")) << sequence.name;
    // The query above tells only what the media system believes; this measures what the mixer
    // really puts out.
    EXPECT_NEAR(level80, rig.Level(100), 0.05f * level80) << sequence.name;
  }
}

TEST(MediaIntegrationTest, BadSoundFilesWarnOnceAndLeaveTheMusicAlone) {
  const float level80 = SteadyLevel(80);
  Rig rig;
  rig.Media().PlayMusic("theme", 0, -200);
  for (int i = 0; i < 3; ++i) {
    // Even a sound that cannot be decoded answers a channel, so callers get an object to hold.
    EXPECT_TRUE(rig.Media().PlaySound("broken", -200, false, -201, -202.0f, nullptr, true));
    rig.Media().PlaySound("missing");
    rig.Media().QueueSound("broken");
    // A channel limit is a limit, not a pool: a huge one costs nothing.
    rig.Media().PlaySound("many");
    rig.Run(50);
  }
  const std::vector<std::string> warnings = rig.Warnings();
  // Three rounds of failing plays, direct and queued, leave one warning for each bad file.
  ASSERT_EQ(2u, warnings.size());
  // Found at position 0 means the warning begins with this text; the error code after it is left
  // open.
  EXPECT_EQ(0u, warnings[0].rfind("Fail load sound sfx/broken.wav: error code ", 0)) << warnings[0];
  EXPECT_EQ("Fail load sound sfx/missing.wav: io problem.", warnings[1]);
  EXPECT_NEAR(level80, rig.Level(100), 0.05f * level80);
}

// The caller owns the channel PlaySound answers. When a play with reuse takes over the
// sample's only playback, releasing the older channel must not stop the newer one.
TEST(MediaIntegrationTest, ReleasingATakenOverChannelLeavesTheNewPlaybackSounding) {
  Rig rig;
  // Looped, so the one-second tone cannot end by itself and be mistaken for a stop.
  channel_ptr first = rig.Media().PlaySound("tone", -200, true, -201, -202.0f, nullptr, true);
  rig.Run(50);
  channel_ptr second = rig.Media().PlaySound("tone", -200, true, -201, -202.0f, nullptr, true);
  ASSERT_TRUE(first && second);
  first = nullptr;
  // Still sounding after the first handle is gone, so the playback belongs to the second.
  EXPECT_GT(rig.Level(100), 0.2f);
  second = nullptr;
  // Releasing the last handle ends the loop, and the mixer gives exact silence from the next
  // block.
  EXPECT_EQ(0.0f, rig.Level(50));
}

TEST(MediaIntegrationTest, NoSoundModeRunsEveryOperationAndPlaysNothing) {
  // Without sound the media system keeps its states and timers, so the queries below answer as
  // they would with a device.
  Rig rig(false);
  IMedia& media = rig.Media();
  media.PlayMusic("theme", 500, -200);
  rig.Run(100);
  EXPECT_TRUE(media.IsMusicFading("theme"));
  media.PlaySound("duck");
  media.QueueSound("duck");
  EXPECT_TRUE(media.PlaySound("duck", 50, true, 0, 1.0f, nullptr, true));
  media.PlaySound("broken", 50, 0, 1.0f, nullptr, true);
  // Freezes the fade-in begun above; the run that follows shows that updates work in this state
  // too.
  media.PauseFades(true);
  rig.Run(100);
  media.PauseFades(false);
  media.SetMusicVolume("theme", 100, 20, 1000);
  float loudest = 0.0f;
  // The 4000 ms outlast the fade-in, the duck and the 1000 ms hold, so the music must have settled
  // to playing.
  for (float level : rig.Run(4000)) loudest = std::max(loudest, level);
  EXPECT_TRUE(media.IsMusicPlaying("theme"));
  media.PauseMusic("theme", 100);
  media.PlayMusic("theme", 0, 50);
  // Still fading when called; the 200 ms that follow take it past its end, where the entry goes.
  media.StopMusic("theme", 100);
  for (float level : rig.Run(200)) loudest = std::max(loudest, level);
  EXPECT_FALSE(media.HasMusic("theme"));
  EXPECT_EQ(0.0f, loudest);
  // The broken sample was played as well, but in this mode it leaves no warning.
  EXPECT_TRUE(rig.Warnings().empty());
}

}  // namespace
}  // namespace zant::test
