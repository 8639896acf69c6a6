// The audio system: its device lines, "no sound", the global volumes and every load path
// with its exact warnings.
#include <gtest/gtest.h>

#include <algorithm>

#include "AudioFixture.h"
#include "AudioTestData.h"
#include "kernel/DrivenAudio.h"
#include "kernel/audio/impl/CBassAudio24.h"
#include "kernel/audio/impl/CBassMusic.h"
#include "kernel/audio/impl/CBassStream.h"
#include "platform/Backends.h"

namespace zant::test {

namespace {

using kernel_impl::AudioPartDesc;
using Strings = std::vector<std::string>;

// Checks shared by the load tests. A nonzero handle shows that the mixer took the data, and a peak
// above 0.1 shows that the sound gets as far as the output.
class BassAudio : public AudioFixture {
protected:
  // A sample loaded and played once: its channel is heard.
  void ExpectSounds(const sound_ptr& sound) {
    // A failure here leaves only this helper; the calling test goes on.
    ASSERT_NE(HandleOf(sound), 0u);
    // The channel is held in a variable because releasing it would stop the playback before the
    // mix.
    const channel_ptr channel = sound->PlayChannel(kAudioOwnVolume, false, kAudioOwnPan, kAudioOwnSpeed, true);
    EXPECT_TRUE(channel->IsPlaying());
    // The test sine peaks near 0.5 at full volume, so 0.1 leaves room for encoding losses while
    // silence still fails.
    EXPECT_GT(MixMs(50), 0.1f);
  }

  void ExpectSounds(const music_ptr& music) {
    ASSERT_NE(HandleOf(music), 0u);
    const channel_ptr channel = music->Play(kAudioOwnVolume, false, true);
    EXPECT_TRUE(channel->IsPlaying());
    EXPECT_GT(MixMs(50), 0.1f);
  }

  // Tells a stream read from its file from one that plays out of memory; false for an object of
  // another type.
  static bool IsStream(const music_ptr& music, bool from_memory) {
    auto* stream = dynamic_cast<kernel_impl::CBassStream*>(music.get());
    return stream != nullptr && stream->IsFromMemory() == from_memory;
  }

  static bool IsModule(const music_ptr& music) {
    // The type alone is not enough: a failed load also answers a music object, with handle 0.
    return dynamic_cast<kernel_impl::CBassMusic*>(music.get()) != nullptr && HandleOf(music) != 0;
  }
};

TEST_F(BassAudio, CreationAndDestructionLines) {
  StartAudio();
  EXPECT_EQ(Lines("Trace").back(), "Audio system (BASS 2.4.5) creating...");
  // The whole list is compared, so an additional line or another order fails too. The second entry
  // carries its own line break.
  EXPECT_EQ(Lines("Custom"),
            (Strings{"Sound device: Name Driven output Driver mixed by the caller", "Sample rate: 44100\n"}));
  EXPECT_TRUE(Warnings().empty());
  EXPECT_EQ(Mixer().GetBufferLength(), 1000);
  StopAudio();
  // The log belongs to the fixture and outlives the audio system. Mixer() may not be used any
  // more, since StopAudio cleared its pointer.
  EXPECT_EQ(Lines("Trace").back(), "Audio system (BASS) destroying...");
}

TEST_F(BassAudio, DescriptionVolumesReachTheMixer) {
  AudioPartDesc desc;
  desc.sample_volume = 50;
  desc.music_volume = 10;
  IAudio& audio = StartAudio(desc);
  EXPECT_EQ(audio.GetSoundVolume(), 50);
  EXPECT_EQ(audio.GetMusicVolume(), 10);
  // The engine counts volume in percent and the mixer in hundredths of a percent: 50 becomes 5000.
  EXPECT_EQ(Mixer().GetGlobalVolume(platform::kGlobalSampleVolume), 5000);
  // One music volume sets two mixer volumes, because a music can be a stream or a module.
  EXPECT_EQ(Mixer().GetGlobalVolume(platform::kGlobalStreamVolume), 1000);
  EXPECT_EQ(Mixer().GetGlobalVolume(platform::kGlobalModuleVolume), 1000);
}

TEST_F(BassAudio, SetVolumesReadBack) {
  IAudio& audio = StartAudio();
  audio.SetMusicVolume(55);
  EXPECT_EQ(audio.GetMusicVolume(), 55);
  EXPECT_EQ(Mixer().GetGlobalVolume(platform::kGlobalStreamVolume), 5500);
  audio.SetSoundVolume(7);
  EXPECT_EQ(audio.GetSoundVolume(), 7);
  // Setting the sound volume must leave the music volume alone.
  EXPECT_EQ(audio.GetMusicVolume(), 55);
}

TEST_F(BassAudio, PauseFreezesPositionsAndSlidesUntilStart) {
  IAudio& audio = StartAudio();
  const sound_ptr sound = audio.LoadSound(Write("beep.wav", MakeWav({})).c_str());
  const channel_ptr channel = sound->PlayChannel(100, true, 0, 1.0f, true);
  // Pan -101 and speed -1 are out of range and stay as they are, so only the volume moves, from
  // 100 to 0 within one second.
  channel->Slide(1.0f, 0, -101, -1.0f);
  MixMs(200);
  const float position = channel->GetPosition();
  const int volume = channel->GetVolume();
  audio.Pause();
  // The slide has 800 ms left. Were it still running, it would end within this second and the
  // volume would read 0 below.
  EXPECT_EQ(MixMs(1000), 0.0f);
  EXPECT_FLOAT_EQ(channel->GetPosition(), position);
  EXPECT_EQ(channel->GetVolume(), volume);
  audio.Start();
  EXPECT_GT(MixMs(10), 0.0f);
  // Only 210 ms of the slide have been mixed in all, so it must still be under way.
  EXPECT_TRUE(channel->IsSliding());
}

TEST_F(BassAudio, RestartStopsEveryPlayback) {
  IAudio& audio = StartAudio();
  const sound_ptr sound = audio.LoadSound(Write("beep.wav", MakeWav({})).c_str());
  const channel_ptr channel = sound->PlayChannel(100, true, 0, 1.0f, true);
  audio.Restart();
  // Restart ends the playback but keeps the sample loaded: the same sound object plays again
  // below, with no call to Start.
  EXPECT_FALSE(channel->IsActive());
  const channel_ptr again = sound->PlayChannel(100, false, 0, 1.0f, true);
  EXPECT_GT(MixMs(20), 0.1f);
}

TEST_F(BassAudio, DefaultMixerFollowsTheBackEnd) {
  AudioPartDesc desc;
  desc.backend = platform::Backend::Headless;
  // Without a mixer argument the function makes its own from the description. Headless and not
  // driven, it finds no device, which costs a warning but still gives a manager.
  auto manager = kernel_impl::CreateBassAudio(desc);
  ASSERT_FALSE(manager.IsEmpty());
  EXPECT_EQ(Warnings(), Strings{"Fail init BASS (error code " + std::to_string(platform::kAudioErrorNoDevice) +
                                "), using no sound."});
  // This manager is a local one that the fixture does not know, so the test destroys it itself.
  manager->Destroy();
  // A null mixer, unlike a missing device, gives no manager at all.
  EXPECT_TRUE(kernel_impl::CreateBassAudio(AudioPartDesc{}, nullptr).IsEmpty());
}

// The start-up record's driven_audio: the mixer opens an output as it would a device, so
// sounds load, and nothing mixes but the program's MixDrivenAudio. Without it the
// headless back end has no device, and MixDrivenAudio has nothing to drive.
TEST_F(BassAudio, ADrivenMixerLoadsSoundsWithoutADeviceAndMixesOnlyWhenAsked) {
  const std::string wav = Write("beep.wav", MakeWav(WavShape{kMixRate, 1, 16, 0.2, 440.0}));
  for (bool driven : {false, true}) {
    SCOPED_TRACE(driven);
    // Each round counts its own warnings, so those of the round before must go.
    _log->Clear();
    AudioPartDesc desc;
    desc.backend = platform::Backend::Headless;
    desc.driven = driven;
    // Goes around StartAudio, which would pass in a mixer of its own, so that the driven flag
    // decides which mixer is made.
    auto manager = kernel_impl::CreateBassAudio(desc);
    ASSERT_FALSE(manager.IsEmpty());
    IAudio& audio = *manager->GetAudio().ptr;
    std::vector<float> out(kMixBlock * 2, 0.0f);
    const sound_ptr sound = audio.LoadSound(wav.c_str());
    const channel_ptr channel = sound->PlayChannel(kAudioOwnVolume, false, kAudioOwnPan, kAudioOwnSpeed, true);
    if (!driven) {
      EXPECT_EQ(Warnings().size(), 1u);
      EXPECT_EQ(HandleOf(sound), 0u);
      EXPECT_FALSE(kernel::MixDrivenAudio(kMixBlock, out.data()));
    } else {
      EXPECT_TRUE(Warnings().empty());
      EXPECT_EQ(Lines("Custom").front(), "Sound device: Name Driven output Driver mixed by the caller");
      ASSERT_NE(HandleOf(sound), 0u);
      // Playing alone does not move the position; the first MixDrivenAudio call does.
      EXPECT_EQ(channel->GetPosition(), 0.0f);
      ASSERT_TRUE(kernel::MixDrivenAudio(kMixBlock, out.data()));
      EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.1f);
      // 441 frames at 44100 Hz are 0.01 s.
      EXPECT_FLOAT_EQ(channel->GetPosition(), 0.01f);
      // Mixed nowhere, past the sample's end.
      ASSERT_TRUE(kernel::MixDrivenAudio(kMixRate / 2));
      // The sample had 0.19 s left, and the call above mixed 0.5 s.
      EXPECT_FALSE(channel->IsActive());
    }
    // The sound and the channel are still held at this point and are released only at the end of
    // the round.
    manager->Destroy();
  }
  EXPECT_FALSE(kernel::MixDrivenAudio(kMixBlock));  // no audio at all
}

TEST_F(BassAudio, AMusicWithADamagedPageTellsItOnceThroughItsChannel) {
  // A sine packs tight: long enough for many pages, so the damage lands past the first.
  const std::vector<uint8_t> ogg = MakeOgg(WavShape{22050, 2, 16, 16.0, 440.0}, _folder.Path());
  ASSERT_FALSE(ogg.empty());
  std::vector<uint8_t> damaged = ogg;
  // XOR with a nonzero value changes each of the 200 bytes, and the file keeps its length.
  for (size_t i = damaged.size() / 2; i < damaged.size() / 2 + 200; ++i) damaged[i] ^= 0x5A;
  AudioPartDesc desc;
  desc.driven = true;
  IAudio& audio = StartAudio(desc, platform::CreateAudio(platform::Backend::Headless, true));
  const music_ptr damaged_music = audio.LoadMusic(Write("damaged.ogg", damaged).c_str());
  const music_ptr whole_music = audio.LoadMusic(Write("whole.ogg", ogg).c_str());
  const channel_ptr broken = damaged_music->Play(kAudioOwnVolume, false, true);
  const channel_ptr whole = whole_music->Play(kAudioOwnVolume, false, true);
  // 17 s run past the end of both 16 s pieces, so the damaged part is decoded on the way.
  ASSERT_TRUE(kernel::MixDrivenAudio(kMixRate * 17));
  EXPECT_TRUE(kernel::ChannelHadDecodeError(broken));
  // Asking clears the mark: the first call answers true, the second false.
  EXPECT_FALSE(kernel::ChannelHadDecodeError(broken));
  // The mark belongs to one channel; the undamaged piece was mixed at the same time and has none.
  EXPECT_FALSE(kernel::ChannelHadDecodeError(whole));
  // The inert channel of a failed load has no decoder to ask.
  EXPECT_FALSE(kernel::ChannelHadDecodeError(audio.LoadMusic("missing.ogg")->Play(kAudioOwnVolume, false, true)));
}

// CI has no sound device: one warning, then every load is inert without reading the file.
TEST_F(BassAudio, NoDeviceGivesInertLoads) {
  const std::string wav = Write("beep.wav", MakeWav({}));
  // Without the second argument the headless mixer has no output to open, unlike the one
  // StartAudio makes by default.
  IAudio& audio = StartAudio({}, platform::CreateAudio(platform::Backend::Headless));
  EXPECT_EQ(Warnings(), Strings{"Fail init BASS (error code " + std::to_string(platform::kAudioErrorNoDevice) +
                                "), using no sound."});
  EXPECT_TRUE(Lines("Custom").empty());

  const sound_ptr sound = audio.LoadSound(wav.c_str());
  EXPECT_EQ(HandleOf(sound), 0u);
  EXPECT_EQ(sound->GetMaxChannels(), 0);
  const channel_ptr channel = sound->PlayChannel(80, true, 10, 2.0f, true);
  // The inert channel is a real object, so callers can use it without a null check. It ignores
  // what it was given: volume 80 reads back as 0 and speed 2 as 1.
  ASSERT_TRUE(channel);
  EXPECT_FLOAT_EQ(channel->GetSpeed(), 1.0f);
  EXPECT_EQ(channel->GetVolume(), 0);
  EXPECT_FALSE(channel->IsActive());

  // Names that do not exist: the file system would warn if anything asked for them.
  EXPECT_EQ(HandleOf(audio.LoadSound("missing.wav")), 0u);
  const music_ptr music = audio.LoadMusic("missing.ogg");
  EXPECT_EQ(HandleOf(music), 0u);
  // An inert music still reports the default volume of 100, while an inert channel reports 0.
  EXPECT_EQ(music->GetVolume(), 100);
  EXPECT_FALSE(music->Play(kAudioOwnVolume, true, true)->IsActive());
  // Still the single warning from the start; the loads added none.
  EXPECT_EQ(Warnings().size(), 1u);
}

TEST_F(BassAudio, DisabledNeverOpensTheMixer) {
  AudioPartDesc desc;
  desc.enabled = false;
  IAudio& audio = StartAudio(desc);
  // Sound switched off on purpose is not worth a warning, whereas a missing device is.
  EXPECT_TRUE(Warnings().empty());
  EXPECT_TRUE(Lines("Custom").empty());
  EXPECT_EQ(HandleOf(audio.LoadSound(Write("beep.wav", MakeWav({})).c_str())), 0u);
  // These calls must be harmless with a mixer that was never opened.
  audio.Pause();
  audio.Start();
  audio.Restart();
  // The mixer was never opened, so the first open still succeeds.
  EXPECT_TRUE(Mixer().Init(platform::kAudioNoSoundDevice, kMixRate));
}

TEST_F(BassAudio, SoundLoadFailures) {
  IAudio& audio = StartAudio();
  const std::string empty = Write("empty.wav", {});
  const std::string missing = _folder / "missing.wav";
  const std::string text = Write("notes.wav", {'h', 'e', 'l', 'l', 'o', '\n'});
  struct Case {
    const char* name;
    Strings warnings;
  };
  // Warnings are compared in full and in order, the file system's before the audio's. A null name
  // stops before the file system is asked, while an empty one gets there and leaves a gap before
  // the colon. The empty file brings no file system warning, and the text file is read but refused
  // as sound. The names point into the strings above, which must outlive the table.
  const std::vector<Case> cases = {
      {nullptr, {"Fail load sound: empty file name."}},
      {"", {"File system : fail read file - empty file name.", "Fail load sound : io problem."}},
      {missing.c_str(),
       {"File system: fail read file " + missing + " from disk - file does not exist.",
        "Fail load sound " + missing + ": io problem."}},
      {empty.c_str(), {"Fail load sound " + empty + ": io problem."}},
      {text.c_str(), {"Fail load sound " + text + ": error code 41."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "(null)");
    _log->Clear();
    const sound_ptr sound = audio.LoadSound(c.name);
    // A failed load answers an object with the default volume, pan and speed, not null.
    ASSERT_TRUE(sound);
    EXPECT_EQ(HandleOf(sound), 0u);
    EXPECT_EQ(sound->GetVolume(), 100);
    EXPECT_EQ(sound->GetPan(), 0);
    EXPECT_FLOAT_EQ(sound->GetSpeed(), 1.0f);
    EXPECT_EQ(Warnings(), c.warnings);
  }
}

TEST_F(BassAudio, WavAndOggSamplesPlayWithTheChannelLimit) {
  AudioPartDesc desc;
  desc.max_channels = 3;
  IAudio& audio = StartAudio(desc);
  const std::vector<std::string> files = {Write("beep.wav", MakeWav({})),
                                          Write("beep.ogg", MakeOgg({}, _folder.Path()))};
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const sound_ptr sound = audio.LoadSound(file.c_str());
    // The limit in the description becomes the limit of each loaded sample.
    EXPECT_EQ(sound->GetMaxChannels(), 3);
    ExpectSounds(sound);
  }
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(BassAudio, PackedSampleLoads) {
  // Mounted before the audio starts; the name below is the entry's name inside the archive, not a
  // path on disk.
  MountPak({{"sounds/beep.wav", MakeWav({})}});
  IAudio& audio = StartAudio();
  ExpectSounds(audio.LoadSound("sounds/beep.wav"));
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(BassAudio, MusicNotOnDiskNorPacked) {
  IAudio& audio = StartAudio();
  const std::string missing = _folder / "missing.ogg";
  const music_ptr music = audio.LoadMusic(missing.c_str());
  EXPECT_EQ(HandleOf(music), 0u);
  // Music is looked up before it is read, so only the audio system warns. A missing sound is
  // reported by the file system as well.
  EXPECT_EQ(Warnings(), Strings{"Fail load music " + missing + ": file is not exist."});
}

TEST_F(BassAudio, MusicNameFailures) {
  IAudio& audio = StartAudio();
  EXPECT_EQ(HandleOf(audio.LoadMusic(nullptr)), 0u);
  EXPECT_EQ(Warnings(), Strings{"Fail load music: empty file name."});
  _log->Clear();
  EXPECT_EQ(HandleOf(audio.LoadMusic("")), 0u);
  // An empty name fails both lookups, first in the archive and then on disk, and each one warns.
  EXPECT_EQ(Warnings(), (Strings{"File system: fail check file is packed - empty file name.",
                                 "File system: fail check file existence - empty file name.",
                                 "Fail load music : file is not exist."}));
}

TEST_F(BassAudio, DiskOggNamedInTheWrongCaseStreamsFromTheFile) {
  Write("Music/Theme.ogg", MakeOgg({}, _folder.Path()));
  IAudio& audio = StartAudio();
  // Differs from the written name in the case of both the folder and the file, and must still find
  // it.
  const std::string name = _folder / "MUSIC/theme.OGG";
  const music_ptr music = audio.LoadMusic(name.c_str());
  EXPECT_TRUE(IsStream(music, false));
  ExpectSounds(music);
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(BassAudio, PackedOggStreamsFromMemory) {
  MountPak({{"music/theme.ogg", MakeOgg({}, _folder.Path())}});
  IAudio& audio = StartAudio();
  const music_ptr music = audio.LoadMusic("music/theme.ogg");
  // An archive entry is played from memory, while the disk file in the test above is streamed from
  // the file.
  EXPECT_TRUE(IsStream(music, true));
  ExpectSounds(music);
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(BassAudio, MusicInMemoryReadsADiskFileWhole) {
  const std::string file = Write("theme.ogg", MakeOgg({}, _folder.Path()));
  AudioPartDesc desc;
  // With this flag a disk file, too, is loaded whole and played from memory.
  desc.music_in_memory = true;
  IAudio& audio = StartAudio(desc);
  const music_ptr music = audio.LoadMusic(file.c_str());
  EXPECT_TRUE(IsStream(music, true));
  ExpectSounds(music);
}

TEST_F(BassAudio, ModuleMusicSounds) {
  const std::string disk = Write("tune.mod", MakeMod());
  MountPak({{"music/tune.mod", MakeMod()}});
  IAudio& audio = StartAudio();
  // The same module takes both ways in: by its full path on disk and by its entry name in the
  // archive.
  for (const char* name : {disk.c_str(), "music/tune.mod"}) {
    SCOPED_TRACE(name);
    const music_ptr music = audio.LoadMusic(name);
    EXPECT_TRUE(IsModule(music));
    ExpectSounds(music);
  }
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(BassAudio, MusicNeitherModuleNorStream) {
  const std::string disk = Write("notes.ogg", {'n', 'o', 't', ' ', 'm', 'u', 's', 'i', 'c'});
  MountPak({{"music/notes.ogg", {'n', 'o', 't', 'e', 's'}}, {"music/empty.ogg", {}}});
  IAudio& audio = StartAudio();
  struct Case {
    const char* name;
    std::string warning;
  };
  // Data that is neither module nor stream ends in the same error code from disk and from the
  // archive. An empty entry is reported as a read problem instead.
  const std::vector<Case> cases = {
      {disk.c_str(), "Fail load music " + disk + ": error code 41."},
      {"music/notes.ogg", "Fail load music music/notes.ogg: error code 41."},
      {"music/empty.ogg", "Fail load music music/empty.ogg: io problem."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    _log->Clear();
    const music_ptr music = audio.LoadMusic(c.name);
    EXPECT_EQ(HandleOf(music), 0u);
    EXPECT_EQ(music->GetVolume(), 100);
    // Playing a failed music is allowed and gives an inactive channel.
    EXPECT_FALSE(music->Play(kAudioOwnVolume, false, true)->IsActive());
    EXPECT_EQ(Warnings(), Strings{c.warning});
  }
}

}  // namespace

}  // namespace zant::test
