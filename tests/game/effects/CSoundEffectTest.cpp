// The intro's music on a recording audio double, through a music cache that knows one
// alias, with the frame clock driven by hand.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/random.h"
#include "effects/CSoundEffect.h"
#include "kernel/IMusic.h"
#include "resources/IMusicCache.h"
#include "resources/resources.h"
#include "support/FakeClocks.h"
#include "support/RecordingAudio.h"
#include "support/XmlText.h"

namespace {

using zant::test::RecordingAudio;

// Knows the musics it was given, each at its own volume; others are unknown.
class OneMusicCache : public zant::IMusicCache {
public:
  // Keeps only a reference, so the audio double has to outlive the cache.
  explicit OneMusicCache(RecordingAudio& audio) : _audio(audio) {}
  unsigned LoadScript(const char*) override { return 0; }
  bool UnloadScript(const char*) override { return true; }
  void Clear() override {}
  bool Precache(const char*) override { return true; }
  int PurgeUnused() override { return 0; }
  // A null alias is looked up as the empty string, and an unknown one gives an empty pointer. A
  // known alias is loaded and given its volume on each call, which also lands in the audio record;
  // PlayCalls filters that out.
  zant::music_ptr GetMusic(const char* alias) override {
    const auto found = volumes.find(alias ? alias : "");
    if (found == volumes.end()) return zant::music_ptr();
    zant::music_ptr music = _audio.LoadMusic((found->first + ".ogg").c_str());
    music->SetVolume(found->second);
    return music;
  }
  using zant::IMusicCache::GetMusic;

  std::map<std::string, int> volumes;

private:
  RecordingAudio& _audio;
};

class CSoundEffectTest : public ::testing::Test {
protected:
  // The cache takes the audio member by reference, which works because audio is declared, and so
  // built, before it.
  CSoundEffectTest() : cache(audio) {
    cache.volumes["theme"] = 70;
    zant::resources::musics.Set(zant::core::singleton_ptr<zant::IMusicCache>(&cache, &alive));
    zant::core::SeedRandom(77);
  }
  // The body runs before the members are destroyed, so the global pointer never refers to a dead
  // cache.
  ~CSoundEffectTest() override { zant::resources::musics.Reset(); }

  // The calls on the music and its channel, without the loads and volume set-up.
  std::vector<std::string> PlayCalls() {
    std::vector<std::string> out;
    // Keeps a call with "Play(" anywhere in it, or one that begins with "ch".
    for (const std::string& call : audio.Take())
      if (call.find("Play(") != std::string::npos || call.rfind("ch", 0) == 0) out.push_back(call);
    return out;
  }

  zant::test::FakeClocks clocks;
  RecordingAudio audio;
  OneMusicCache cache;
  bool alive = true;
};

TEST_F(CSoundEffectTest, PlayTable) {
  // The attributes are in seconds and the expected times in milliseconds: play_time="2" must read
  // back as 2000.
  struct Row {
    const char* name;
    const char* xml;
    std::vector<std::string> calls;
    int play_time;
    int fade_time;
  };
  // With a play time the music starts at volume 0 and slides up to its own volume; without one it
  // starts there directly. The fade is cut to the play time, so 5 seconds against 2 gives 2000,
  // while 0.5 against 3 stays 500. An unknown music leaves both times at 0 even though play_time
  // is given.
  const std::vector<Row> rows = {
      {"fade longer than the play time fades over the play time",
       R"(<Music alias="theme" volume="40" play_time="2" fade_time="5" loop="1"/>)",
       {"theme.ogg Play(0,loop,restart) -> ch1", "ch1 Slide(2,40,-201,0)"},
       2000,
       2000},
      {"fade shorter than the play time",
       R"(<Music alias="theme" volume="40" play_time="3" fade_time="0.5"/>)",
       {"theme.ogg Play(0,once,restart) -> ch1", "ch1 Slide(0.5,40,-201,0)"},
       3000,
       500},
      {"no play time: no fade",
       R"(<Music alias="theme" volume="40" fade_time="5"/>)",
       {"theme.ogg Play(40,once,restart) -> ch1"},
       0,
       0},
      {"no volume: the music's own", R"(<Music alias="theme"/>)", {"theme.ogg Play(70,once,restart) -> ch1"}, 0, 0},
      {"a negative volume plays at 0",
       R"(<Music alias="theme" volume="-30"/>)",
       {"theme.ogg Play(0,once,restart) -> ch1"},
       0,
       0},
      {"an unknown music plays nothing", R"(<Music alias="nothing" volume="40" play_time="2"/>)", {}, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Drops whatever the earlier row left in the record, which would otherwise count among this
    // row's calls.
    audio.Clear();
    CSoundEffect effect(zant::test::XmlRoot(row.xml));
    effect.Play();
    std::vector<std::string> calls = PlayCalls();
    // The channel numbering runs on across rows: compare from the music's own call.
    for (std::string& call : calls) {
      // Turns "ch3 Slide(0.5,40,-201,0)" into "ch1 Slide(0.5,40,-201,0)". When the channel name
      // ends the string, the search gives npos and the huge length is cut to what remains.
      const size_t at = call.find("ch");
      if (at != std::string::npos) call.replace(at, call.find_first_of(" \n", at) - at, "ch1");
    }
    EXPECT_EQ(row.calls, calls);
    EXPECT_EQ(row.play_time, effect.GetPlayTime());
    EXPECT_EQ(row.fade_time, effect.GetFadeTime());
    // The timer runs only if something was played, so the unknown music must leave it stopped.
    EXPECT_EQ(!row.calls.empty(), effect.GetTimer().IsRunning());
  }
}

TEST_F(CSoundEffectTest, PositionAndAdvanceNeedAnActiveChannel) {
  CSoundEffect effect(zant::test::XmlRoot(R"(<Music alias="theme"/>)"));
  audio.Clear();
  // Before any Play there is no channel: the position reads 0 and Advance must not reach the audio
  // at all.
  EXPECT_EQ(0.0f, effect.GetPosition());
  effect.Advance(2.0f);
  EXPECT_TRUE(audio.Take().empty());

  effect.Play();
  audio.Clear();
  effect.Advance(1.5f);
  const std::vector<std::string> calls = audio.Take();
  ASSERT_EQ(1u, calls.size());
  EXPECT_NE(std::string::npos, calls[0].find("SetPosition(1.5)")) << calls[0];
}

// A music has one playback, which the release of any of its channels stops: a second
// play lets go of the first channel before it starts, not after.
TEST_F(CSoundEffectTest, PlayingAgainReleasesTheEarlierChannelFirst) {
  CSoundEffect effect(zant::test::XmlRoot(R"(<Music alias="theme"/>)"));
  effect.Play();
  audio.Clear();
  effect.Play();
  std::vector<std::string> order;
  // Other calls, such as loading and setting the volume, are left out, because only the order of
  // release and start matters here.
  for (const std::string& call : audio.Take())
    if (call == "ch1 released" || call.find("Play(") != std::string::npos) order.push_back(call);
  ASSERT_EQ(2u, order.size());
  EXPECT_EQ("ch1 released", order[0]);
  // 70 is the cache's volume for the theme, used because the XML gives none.
  EXPECT_EQ("theme.ogg Play(70,once,restart) -> ch2", order[1]);
}

TEST_F(CSoundEffectTest, TheTimerRunsFromTheStartOfTheMusic) {
  CSoundEffect effect(zant::test::XmlRoot(R"(<Music alias="theme"/>)"));
  // Starting from 1000 rather than 0 tells elapsed time from clock time: 1250 - 1000 = 250, where
  // a timer that ignored its start would read 1250.
  zant::test::FakeClocks::loop_ms = 1000;
  effect.Play();
  zant::test::FakeClocks::loop_ms = 1250;
  EXPECT_EQ(250u, effect.GetTimer().GetElapsed());
}

}  // namespace
