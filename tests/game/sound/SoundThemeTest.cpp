// The scene sound theme on a media system and channels that only record, with the system
// clock driven by hand: when samples play and with what, what the theme follows and
// stops, the music calls around pause, resume and stop, and hostile theme elements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/random.h"
#include "kernel/ISound.h"
#include "resources/ISoundCache.h"
#include "resources/resources.h"
#include "sound/CSoundSample.h"
#include "sound/CSoundTheme.h"
#include "support/FakeClocks.h"
#include "support/XmlText.h"
#include "systems/IMedia.h"
#include "systems/engine.h"

namespace zant::test {
namespace {

// The format must take exactly one double. Text beyond 63 characters is cut; "%g" drops trailing
// zeros, so 1.0 reads "1" in the expected calls.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Every call on the media system and on the channels it made, as text, in order.
struct ThemeJournal {
  // Media system and channels append to this one list, which is what lets a case check the order
  // of calls between them.
  std::vector<std::string> calls;

  // Empties the list as it hands it over, so each expectation sees just the calls made since the
  // previous Take.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(calls);
    return out;
  }
};

// "chN" calls; active until stopped or ended by the case.
class ThemeChannel : public IChannel, public core::referrable {
public:
  // Keeps a reference, so the journal must outlive the channel, whose destructor still writes to
  // it.
  ThemeChannel(ThemeJournal& journal, std::string name) : _journal(journal), _name(std::move(name)) {}
  // Shows when the last handle goes. This is how a case tells a channel that was dropped from one
  // that was stopped or faded.
  ~ThemeChannel() override { _journal.calls.push_back(_name + " released"); }
  int AddRef() override { return referrable::AddRef(); }
  int Release() override { return referrable::Release(); }

  // Recorded although no expected list contains it: a theme that set a volume directly instead of
  // sliding would fail the comparison.
  void SetVolume(int volume) override {
    _journal.calls.push_back(_name + " SetVolume(" + std::to_string(volume) + ")");
  }
  void SetPan(int) override {}
  void SetSpeed(float) override {}
  int GetVolume() override { return 0; }
  int GetPan() override { return 0; }
  float GetSpeed() override { return 1.0f; }
  float GetPosition() override { return 0.0f; }
  void SetPosition(float) override {}
  void Pause() override {}
  void Resume() override {}
  // Only marks the channel as ended. The theme finds it inactive on a later update and lets go of
  // it then, hence "ch1 Stop()" and "ch1 released" in separate steps of the play table.
  void Stop() override {
    _journal.calls.push_back(_name + " Stop()");
    ended = true;
  }
  bool IsActive() override { return !ended; }
  bool IsPlaying() override { return !ended; }
  // Records the target but leaves the channel active, even for a slide down to -100: a faded
  // channel does not end by itself here.
  void Slide(float seconds, int volume, int pan, float speed) override {
    _journal.calls.push_back(_name + " Slide(" + Format("%g", seconds) + "," + std::to_string(volume) + "," +
                             std::to_string(pan) + "," + Format("%g", speed) + ")");
  }
  bool IsSliding() override { return false; }

  bool ended = false;

private:
  ThemeJournal& _journal;
  std::string _name;
};

// Musics answer HasMusic and IsMusicPlaying from the case's sets. The tracked form of
// PlaySound answers a new channel unless the alias is empty or in `unknown`.
class RecordingMedia : public IMedia {
public:
  explicit RecordingMedia(ThemeJournal& journal) : _journal(journal) {}

  // Music calls are recorded without touching `known` or `playing`; a case that wants the music to
  // exist or to play must fill those sets itself.
  void PlayMusic(const std::string& alias, int fade_ms, int volume) override {
    Add("PlayMusic(" + alias + "," + std::to_string(fade_ms) + "," + std::to_string(volume) + ")");
  }
  void PauseMusic(const std::string& alias, int fade_ms) override {
    Add("PauseMusic(" + alias + "," + std::to_string(fade_ms) + ")");
  }
  void StopMusic(const std::string& alias, int fade_ms) override {
    Add("StopMusic(" + alias + "," + std::to_string(fade_ms) + ")");
  }
  void SetMusicVolume(const std::string& alias, int fade_ms, int volume, int hold_ms) override {
    Add("SetMusicVolume(" + alias + "," + std::to_string(fade_ms) + "," + std::to_string(volume) + "," +
        std::to_string(hold_ms) + ")");
  }
  bool HasMusic(const std::string& alias) override { return known.count(alias) != 0; }
  bool IsMusicPlaying(const std::string& alias) override { return playing.count(alias) != 0; }
  bool IsMusicFading(const std::string&) override { return false; }
  int GetMusicVolume(const std::string&) override { return 0; }
  void PauseFades(bool) override {}
  // The form that hands back a channel, written with the prefix "play". The duck part appears only
  // when params are given, as volume/hold/fade: "duck=0/2000/500" asks for volume 0, held 2000 ms,
  // with a fade of 500 ms.
  channel_ptr PlaySound(const std::string& alias, int volume, bool loop, int pan, float speed, const PlayParams* params,
                        bool) override {
    std::string call = "play " + alias + " vol=" + std::to_string(volume) + (loop ? " loop" : " once") +
                       " pan=" + std::to_string(pan) + " speed=" + Format("%g", speed);
    if (params)
      call += " duck=" + std::to_string(params->volume) + "/" + std::to_string(params->hold) + "/" +
              std::to_string(params->fade);
    // Refused plays return before the counter moves, so they leave no gap in the channel names.
    if (alias.empty() || unknown.count(alias)) {
      Add(call + " -> none");
      return nullptr;
    }
    const std::string name = "ch" + std::to_string(++_made);
    auto* channel = new ThemeChannel(_journal, name);
    // A plain pointer that adds no reference: the returned channel_ptr is meant to hold the only
    // one, otherwise "released" would never be recorded.
    channels[name] = channel;
    Add(call + " -> " + name);
    return channel_ptr(channel);
  }
  // The form without a channel, written with the prefix "once" so that the expected calls show
  // which overload the theme chose.
  void PlaySound(const std::string& alias, int volume, int pan, float speed, const PlayParams* params, bool) override {
    Add("once " + alias + " vol=" + std::to_string(volume) + " pan=" + std::to_string(pan) +
        " speed=" + Format("%g", speed) + (params ? " duck" : ""));
  }
  void PlaySound(const std::string& alias) override { Add("own " + alias); }
  void QueueSound(const std::string& alias) override { Add("queued " + alias); }

  // Channels are named from ch1 again.
  void Renumber() {
    // Both are reset together, since a name used again would otherwise still lead to the channel
    // of an earlier row.
    _made = 0;
    channels.clear();
  }

  std::set<std::string> known;
  std::set<std::string> playing;
  std::set<std::string> unknown;
  // By name; valid only while the theme still holds the channel.
  std::map<std::string, ThemeChannel*> channels;

private:
  void Add(const std::string& call) { _journal.calls.push_back(call); }

  ThemeJournal& _journal;
  int _made = 0;
};

// A sample whose own volume is 70, for every alias.
class OwnVolumeSound : public ISound, public core::referrable {
public:
  int AddRef() override { return referrable::AddRef(); }
  int Release() override { return referrable::Release(); }
  void SetMaxChannels(int) override {}
  int GetMaxChannels() override { return 1; }
  void SetDefaults(int, int, float) override {}
  // The number to look for when a sample names no volume: a fade in or a resume then slides to 70.
  int GetVolume() override { return 70; }
  int GetPan() override { return 0; }
  float GetSpeed() override { return 1.0f; }
  void Play(int, int, float, bool) override {}
  channel_ptr PlayChannel(int, bool, int, float, bool) override { return nullptr; }
};

class OwnVolumeCache : public ISoundCache {
public:
  unsigned LoadScript(const char*) override { return 0; }
  bool UnloadScript(const char*) override { return false; }
  void Clear() override {}
  bool LoadGroup(int) override { return false; }
  bool Precache(const char*) override { return true; }
  int UnloadGroup(int) override { return 0; }
  int PurgeUnused() override { return 0; }
  // Makes a new sound per call and answers a null pointer for a null or empty alias. The using
  // declaration below keeps the base class's other GetSound overloads visible, which this override
  // would hide.
  sound_ptr GetSound(const char* alias, PlayParams*) override {
    return alias && *alias ? sound_ptr(new OwnVolumeSound) : sound_ptr();
  }
  using ISoundCache::GetSound;
};

// Publishes the recording media and the sound cache while it lives, and puts the old
// ones back (the start-up scene's case runs inside a whole engine).
class ScopedThemeMedia {
public:
  ScopedThemeMedia() : media(journal) {
    // The old pointers are saved before Set replaces them; the destructor needs them to put the
    // slots back.
    _old_media = engine::media.Slot();
    _old_sounds = resources::sounds.Slot();
    engine::media.Set({&media, &_alive});
    resources::sounds.Set({&sounds, &_alive});
  }
  ~ScopedThemeMedia() {
    engine::media.Set(_old_media);
    resources::sounds.Set(_old_sounds);
  }
  // The slots hold the addresses of this object's own members, and a copy would restore the old
  // pointers a second time.
  ScopedThemeMedia(const ScopedThemeMedia&) = delete;
  ScopedThemeMedia& operator=(const ScopedThemeMedia&) = delete;

  // Declared before media, which takes a reference to it, and therefore also destroyed after it.
  ThemeJournal journal;
  RecordingMedia media;
  OwnVolumeCache sounds;

private:
  // Published by address next to each object, so it has to stay in place for as long as the slots
  // point here.
  bool _alive = true;
  core::singleton_ptr<IMedia> _old_media;
  core::singleton_ptr<ISoundCache> _old_sounds;
};

class SoundThemeTest : public ::testing::Test {
protected:
  // A fixed seed makes the random picks, and with them the counts in the cases, the same on every
  // run.
  SoundThemeTest() { core::SeedRandom(4711); }

  void LoadTheme(const std::string& xml) { theme.Load(XmlRoot(xml)); }
  // Moves the clock and nothing else; the theme notices the new time on its next Update.
  void Advance(uint32_t ms) { FakeClocks::system_ms += ms; }
  std::vector<std::string> Taken() { return scope.journal.Take(); }

  // The order matters: theme comes last and is destroyed first, so the channels it still holds
  // write their release into a living journal, and the media system and clock are still there.
  FakeClocks clocks;
  ScopedThemeMedia scope;
  CSoundTheme theme;
};

using Calls = std::vector<std::string>;

TEST_F(SoundThemeTest, LoadReadsTheMusicAndEverySampleInOrder) {
  LoadTheme(
      R"(<SoundTheme><Music alias="m" volume="40" pan="-30" fade_time="0.5"/><Environment>)"
      R"(<Sample alias="a"/><Sample alias="b"/><Other alias="x"/><Sample alias="c"/></Environment></SoundTheme>)");
  EXPECT_EQ("m", theme.GetMusicAlias());
  EXPECT_EQ(40, theme.GetMusicVolume());
  EXPECT_EQ(-30, theme.GetMusicPan());
  EXPECT_EQ(500, theme.GetFadeTime());
  // The "Other" element between the samples is skipped and takes no place, so index 2 is "c".
  ASSERT_EQ(3u, theme.GetSamples().size());
  EXPECT_EQ("c", theme.GetSamples()[2].alias);

  // Without "Music" the music's own volume stands, and there is no music to play.
  LoadTheme(R"(<SoundTheme><Environment><Sample alias="a"/></Environment></SoundTheme>)");
  EXPECT_EQ("", theme.GetMusicAlias());
  EXPECT_EQ(-200, theme.GetMusicVolume());
  // One, not four: a second Load replaces the samples of the first.
  EXPECT_EQ(1u, theme.GetSamples().size());
}

// One sample per row; each step advances the system clock, updates, and expects the
// calls made since the step before and the number of samples followed.
TEST_F(SoundThemeTest, SamplePlayTable) {
  // The steps of a row build on each other, with advance_ms counted from the step before. The
  // first step mostly advances by 0 to show what happens on the very first update.
  struct Step {
    uint32_t advance_ms;
    Calls calls;
    // Entries in GetPlaying() after the update. Samples played through the "once" form never enter
    // it; a stopped one stays until the next update.
    size_t followed;
  };
  struct Row {
    const char* name;
    const char* sample;
    std::vector<Step> steps;
  };
  // Without a volume, pan or freq the play call carries -200, -201 and -202. The fade out starts
  // at play time less fade: 3000 - 1000 = 2000 ms, so 1999 stays quiet and one more millisecond
  // slides. A fade of 5 s is cut to the 3 s of play time, which leaves 3000 - 3000 = 0 ms to wait.
  // A start delay of 1 s plays at 1000 ms, and the repeat delay of 2 s then counts from that play,
  // giving 3000 ms.
  const std::vector<Row> rows = {
      {"without delays: once, on the first update, and never again",
       R"(<Sample alias="a" volume="60"/>)",
       {{0, {"once a vol=60 pan=-201 speed=-202"}, 0}, {16, {}, 0}, {600000, {}, 0}}},
      {"freq 150 plays at 1.5 times the sample's frequency",
       R"(<Sample alias="a" freq="150"/>)",
       {{0, {"once a vol=-200 pan=-201 speed=1.5"}, 0}}},
      {"a loop without play time is stopped on the update after it started",
       R"(<Sample alias="a" loop="1"/>)",
       {{0, {"play a vol=-200 loop pan=-201 speed=-202 -> ch1"}, 1},
        {0, {"ch1 Stop()"}, 1},
        {16, {"ch1 released"}, 0}}},
      {"a fade longer than the play time is cut to it, so the fade out follows at once",
       R"(<Sample alias="a" volume="60" play_time="3" fade_time="5"/>)",
       {{0, {"play a vol=0 once pan=-201 speed=-202 -> ch1", "ch1 Slide(3,60,-201,-1)"}, 1},
        {0, {"ch1 Slide(3,-100,-201,-1)"}, 1}}},
      {"fades in, then out when the play time less the fade has passed",
       R"(<Sample alias="a" volume="60" play_time="3" fade_time="1"/>)",
       {{0, {"play a vol=0 once pan=-201 speed=-202 -> ch1", "ch1 Slide(1,60,-201,-1)"}, 1},
        {1999, {}, 1},
        {1, {"ch1 Slide(1,-100,-201,-1)"}, 1},
        {500, {}, 1}}},
      {"a fade in without a volume goes to the sample's own",
       R"(<Sample alias="a" play_time="4" fade_time="1"/>)",
       {{0, {"play a vol=0 once pan=-201 speed=-202 -> ch1", "ch1 Slide(1,70,-201,-1)"}, 1}}},
      {"without a fade the play time ends in a stop",
       R"(<Sample alias="a" volume="30" pan="-50" play_time="2"/>)",
       {{0, {"play a vol=30 once pan=-50 speed=-202 -> ch1"}, 1}, {1999, {}, 1}, {1, {"ch1 Stop()"}, 1}}},
      {"music fade asks to lower the music for the play time over the fade",
       R"(<Sample alias="a" volume="50" play_time="2" fade_time="0.5" music_fade="1"/>)",
       {{0, {"play a vol=0 once pan=-201 speed=-202 duck=0/2000/500 -> ch1", "ch1 Slide(0.5,50,-201,-1)"}, 1}}},
      {"a start delay, then every repeat delay",
       R"(<Sample alias="a" start_delay="1" repeat_delay="2"/>)",
       {{0, {}, 0},
        {999, {}, 0},
        {1, {"once a vol=-200 pan=-201 speed=-202"}, 0},
        {1999, {}, 0},
        {1, {"once a vol=-200 pan=-201 speed=-202"}, 0}}},
      {"a repeat delay alone also delays the first play",
       R"(<Sample alias="a" repeat_delay="0.5"/>)",
       {{0, {}, 0}, {500, {"once a vol=-200 pan=-201 speed=-202"}, 0}}},
      {"a sample the media system cannot play is dropped on the next update",
       R"(<Sample alias="gone" loop="1" play_time="5"/>)",
       {{0, {"play gone vol=-200 loop pan=-201 speed=-202 -> none"}, 1}, {16, {}, 0}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    scope.media.unknown = {"gone"};
    scope.media.Renumber();
    // A new theme per row, so that no pending delay or followed channel carries over from the row
    // before.
    CSoundTheme one;
    one.Load(XmlRoot(std::string("<SoundTheme><Environment>") + row.sample + "</Environment></SoundTheme>"));
    one.Play();
    // Discards what Play recorded and also any "released" line written when the previous row's
    // theme was destroyed.
    Taken();
    for (size_t i = 0; i < row.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      // The clock moves first, so the update sees the new time and the limits in the table hold to
      // the millisecond.
      Advance(row.steps[i].advance_ms);
      one.Update();
      EXPECT_EQ(row.steps[i].calls, Taken());
      EXPECT_EQ(row.steps[i].followed, one.GetPlaying().size());
    }
  }
}

TEST_F(SoundThemeTest, PauseAndResumeLowerEverythingAndBringTheMusicBackToFullVolume) {
  LoadTheme(R"(<SoundTheme><Music alias="m" volume="40" fade_time="0.5"/><Environment>)"
            R"(<Sample alias="a" volume="60" loop="1" play_time="10" fade_time="1"/></Environment></SoundTheme>)");
  theme.Play();
  // Play starts the music alone; samples wait for the first Update.
  EXPECT_EQ(Calls({"PlayMusic(m,500,40)"}), Taken());
  theme.Update();
  EXPECT_EQ(Calls({"play a vol=0 loop pan=-201 speed=-202 -> ch1", "ch1 Slide(1,60,-201,-1)"}), Taken());
  Advance(3000);

  theme.Pause();
  EXPECT_TRUE(theme.IsPaused());
  // The sample slides to 0 over its own fade of 1 s, the music over the theme's 500 ms.
  EXPECT_EQ(Calls({"SetMusicVolume(m,500,0,0)", "ch1 Slide(1,0,-201,-1)"}), Taken());
  theme.Pause();  // already paused
  // Twice the whole play time: if paused time counted, the sample would be due to fade out right
  // after the resume.
  Advance(20000);
  theme.Update();  // nothing while paused, and the play time stands still
  EXPECT_TRUE(Taken().empty());

  theme.Resume();
  EXPECT_FALSE(theme.IsPaused());
  // 100, not the theme's 40: the music comes back to full volume.
  EXPECT_EQ(Calls({"SetMusicVolume(m,500,100,0)", "ch1 Slide(1,60,-201,-1)"}), Taken());
  // The fade out is due after 10000 - 1000 = 9000 ms of unpaused play. 3000 passed before the
  // pause, so 6000 remain: 5999 gives nothing, the next millisecond starts the slide.
  Advance(5999);
  theme.Update();
  EXPECT_TRUE(Taken().empty());
  Advance(1);
  theme.Update();
  EXPECT_EQ(Calls({"ch1 Slide(1,-100,-201,-1)"}), Taken());

  // The music is paused in the media system, not stopped; an entry already fading out is
  // left alone.
  theme.Stop();
  // No call for ch1, whose slide to -100 began in the update just before.
  EXPECT_EQ(Calls({"PauseMusic(m,500)"}), Taken());
}

TEST_F(SoundThemeTest, StopFadesFollowedSamplesOutAndKeepsThePausedFlag) {
  LoadTheme(R"(<SoundTheme><Music alias="m" fade_time="0.25"/><Environment>)"
            R"(<Sample alias="a" loop="1" play_time="10" fade_time="2"/><Sample alias="b" loop="1" play_time="10"/>)"
            R"(</Environment></SoundTheme>)");
  theme.Play();
  theme.Update();
  Taken();
  theme.Stop();
  // A sample with a fade slides out over it; one without is stopped at once.
  EXPECT_EQ(Calls({"PauseMusic(m,250)", "ch1 Slide(2,-100,-201,-1)", "ch2 Stop()"}), Taken());
  EXPECT_FALSE(theme.IsPaused());
  // Stop leaves the entries in the list and marks them inactive, so the list is not empty here.
  for (const CSoundTheme::PlayingSound& entry : theme.GetPlaying()) EXPECT_FALSE(entry.active);

  theme.Pause();
  // The second Stop must not clear the flag that Pause set, so a theme stopped while paused still
  // reports it.
  theme.Stop();
  EXPECT_TRUE(theme.IsPaused());
}

TEST_F(SoundThemeTest, AThemeWithoutMusicNeverPauses) {
  LoadTheme(R"(<SoundTheme><Environment><Sample alias="a" repeat_delay="1"/></Environment></SoundTheme>)");
  theme.Play();
  Taken();
  theme.Pause();
  EXPECT_FALSE(theme.IsPaused());
  EXPECT_TRUE(Taken().empty());
  // The repeat delay of 1 s also delays the first play; that it comes on time shows the ignored
  // Pause did not hold the clock of the samples either.
  Advance(1000);
  theme.Update();
  EXPECT_EQ(Calls({"once a vol=-200 pan=-201 speed=-202"}), Taken());
}

TEST_F(SoundThemeTest, PlaySilencesFollowedSamplesAtOnceAndLeavesOneShotsToEnd) {
  LoadTheme(R"(<SoundTheme><Music alias="m"/><Environment><Sample alias="once"/>)"
            R"(<Sample alias="kept" loop="1" play_time="30" fade_time="1"/></Environment></SoundTheme>)");
  theme.Play();
  theme.Update();
  // No StopMusic in this list, because the media system does not know "m" yet.
  EXPECT_EQ(Calls({"PlayMusic(m,0,-200)", "once once vol=-200 pan=-201 speed=-202",
                   "play kept vol=0 loop pan=-201 speed=-202 -> ch1", "ch1 Slide(1,70,-201,-1)"}),
            Taken());
  // Makes HasMusic answer true, which is what brings the StopMusic into the next list.
  scope.media.known = {"m"};
  theme.Play();
  // The music stops at once and starts again; the followed channel is dropped without a
  // fade (its last handle goes); the one-shot has no handle to drop.
  EXPECT_EQ(Calls({"StopMusic(m,0)", "ch1 released", "PlayMusic(m,0,-200)"}), Taken());
  EXPECT_TRUE(theme.GetPlaying().empty());
  // Play starts all samples afresh: even "once", which has no repeat delay and had played already,
  // is heard again. The new channel is ch2 because the numbering goes on.
  theme.Update();
  EXPECT_EQ(Calls({"once once vol=-200 pan=-201 speed=-202", "play kept vol=0 loop pan=-201 speed=-202 -> ch2",
                   "ch2 Slide(1,70,-201,-1)"}),
            Taken());
}

TEST_F(SoundThemeTest, SetMusicStartsTheNewMusicOnlyWhenTheOldOnePlayed) {
  LoadTheme(R"(<SoundTheme><Music alias="m" volume="40" fade_time="1"/></SoundTheme>)");
  // Setting the alias it already has makes no calls.
  theme.SetMusic("m");
  EXPECT_TRUE(Taken().empty());
  scope.media.known = {"m"};
  scope.media.playing = {"m"};
  // Both calls use the theme's fade of 1000 ms, and the new music takes over the theme's volume of
  // 40.
  theme.SetMusic("n");
  EXPECT_EQ(Calls({"StopMusic(m,1000)", "PlayMusic(n,1000,40)"}), Taken());
  scope.media.playing.clear();
  theme.SetMusic("o");  // n is neither known nor playing
  EXPECT_TRUE(Taken().empty());
  // The alias changes even when nothing was playing and no call was made.
  EXPECT_EQ("o", theme.GetMusicAlias());
}

// A followed sample at its own volume comes back to that volume after a pause, not to
// the silence the pause left it at.
TEST_F(SoundThemeTest, ResumeBringsASampleAtItsOwnVolumeBack) {
  LoadTheme(R"(<SoundTheme><Music alias="m"/><Environment><Sample alias="a" loop="1" play_time="10"/>)"
            R"(</Environment></SoundTheme>)");
  theme.Play();
  theme.Update();
  Taken();
  theme.Pause();
  theme.Resume();
  // Without fade times each slide takes 0 seconds. The pause goes to 0, and the resume asks the
  // sound cache for the volume the sample does not name, which is 70.
  EXPECT_EQ(Calls({"SetMusicVolume(m,0,0,0)", "ch1 Slide(0,0,-201,-1)", "SetMusicVolume(m,0,100,0)",
                   "ch1 Slide(0,70,-201,-1)"}),
            Taken());
}

// Elements a designer can get wrong, through every operation: nothing crashes, no time
// goes negative or non-finite, and each sample keeps to what its ranges allow.
TEST_F(SoundThemeTest, HostileThemesPlayWithinTheirRanges) {
  LoadTheme(R"(<SoundTheme><Music alias="m" volume="99999999999" fade_time="nan"/><Environment>)"
            R"(<Sample alias="rev" volume="60/40" pan="100/-100" freq="200/50" repeat_delay="0.2/0.1"/>)"
            R"(<Sample alias="nan" loop="1" play_time="nan" fade_time="inf" start_delay="-inf" repeat_delay="nan"/>)"
            R"(<Sample alias="six" volume="1 2 3 4 5 6" repeat_delay="0.05"/>)"
            R"(<Sample alias="" loop="1" play_time="0.5" repeat_delay="0.1"/>)"
            R"(<Sample alias="" volume="" pan="," freq="/"/>)"
            R"(<Sample alias="huge" start_delay="1e30" repeat_delay="1e30" play_time="1e30" fade_time="1e30"/>)"
            R"(<Sample alias="neg" start_delay="-5" play_time="-3" fade_time="-2" loop="1"/>)"
            R"(</Environment></SoundTheme>)");
  // Not one of the elements is refused, not even the two with an empty alias.
  ASSERT_EQ(7u, theme.GetSamples().size());
  theme.Play();
  std::vector<std::string> all;
  size_t most_followed = 0;
  // 300 updates of 16 ms cover 4800 ms, long enough for the short repeat delays to come round many
  // times.
  for (int frame = 0; frame < 300; ++frame) {
    Advance(16);
    theme.Update();
    most_followed = std::max(most_followed, theme.GetPlaying().size());
    for (std::string& call : Taken()) all.push_back(std::move(call));
  }
  // Called in a row with no time between them, on whatever mix of playing and stopped samples the
  // last frame left.
  theme.Pause();
  theme.Resume();
  theme.Stop();
  for (std::string& call : Taken()) all.push_back(std::move(call));
  // "nan" starts a channel on every update, so a theme that failed to drop ended entries would
  // follow hundreds by now.
  EXPECT_LE(most_followed, 10u);

  int rev = 0, six = 0, neg_plays = 0, empty_plays = 0;
  std::vector<std::string> nan_channels;
  for (const std::string& call : all) {
    SCOPED_TRACE(call);
    int volume = 0, pan = 0;
    float speed = 0.0f;
    // sscanf returns 3 only if all three numbers were read, so calls of other samples fall
    // through.
    if (std::sscanf(call.c_str(), "once rev vol=%d pan=%d speed=%f", &volume, &pan, &speed) == 3) {
      ++rev;
      EXPECT_TRUE(volume >= 40 && volume <= 60);
      EXPECT_TRUE(pan >= -100 && pan <= 100);
      // 200/50 is swapped to 50 to 200 percent, which is a speed of 0.5 to 2.
      EXPECT_TRUE(speed >= 0.5f && speed <= 2.0f);
    }
    if (std::sscanf(call.c_str(), "once six vol=%d", &volume) == 1) {
      ++six;
      // The sixth volume was dropped on reading, so a 6 must not be picked.
      EXPECT_TRUE(volume >= 1 && volume <= 5);
    }
    // The channel name is the last word of the call, after "-> ".
    if (call.rfind("play nan ", 0) == 0) nan_channels.push_back(call.substr(call.rfind(' ') + 1));
    if (call.rfind("play neg ", 0) == 0) ++neg_plays;
    // An empty alias leaves two spaces in a row, which marks these calls.
    if (call.rfind("play  ", 0) == 0 || call.rfind("once  ", 0) == 0) ++empty_plays;
    // Its start delay is held at INT_MAX milliseconds, more than 24 days, so it never comes due in
    // this run.
    EXPECT_EQ(std::string::npos, call.find(" huge "));
    float seconds = 0.0f;
    const size_t slide = call.find(" Slide(");
    if (slide != std::string::npos) {
      // "%f" also reads "inf" and "nan", so a bad time reaches the isfinite check instead of
      // failing to parse.
      ASSERT_EQ(1, std::sscanf(call.c_str() + slide, " Slide(%f", &seconds));
      EXPECT_TRUE(std::isfinite(seconds) && seconds >= 0.0f);
    }
  }
  // Delays of 100 to 200 ms fit into 4800 ms more than 20 times, so the limit of 10 leaves room
  // for any picks.
  EXPECT_GT(rev, 10);
  EXPECT_GT(six, 10);
  // Play times of 0: every channel is stopped on the update after its play. A repeat
  // delay that is not a number counts as 0: that sample plays on every update.
  EXPECT_GT(nan_channels.size(), 250u);
  // The channel made in the last frame sees no further update; its Stop() has to come from the
  // calls after the loop.
  for (const std::string& channel : nan_channels)
    EXPECT_NE(std::find(all.begin(), all.end(), channel + " Stop()"), all.end()) << channel;
  // A negative start delay counts as 0; without repeat delays that is one play.
  EXPECT_EQ(1, neg_plays);
  EXPECT_GT(empty_plays, 0);
  // The music's fade_time "nan" was read as 0, and that is what the stop passes on.
  EXPECT_NE(std::find(all.begin(), all.end(), "PauseMusic(m,0)"), all.end());
  // After Stop no entry may still count as active, whatever its times were.
  for (const CSoundTheme::PlayingSound& entry : theme.GetPlaying()) EXPECT_FALSE(entry.active);
}

}  // namespace
}  // namespace zant::test
