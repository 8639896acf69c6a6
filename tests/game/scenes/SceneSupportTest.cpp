// The scenes' suites stand on these doubles: a frame runner that moves the loop clock and
// keeps each frame's row, a cursor that notes its calls, and the recording audio behind
// the engine's own caches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/IMusicCache.h"
#include "resources/resources.h"
#include "support/GameFixture.h"
#include "support/NotingCursor.h"
#include "support/SceneFrames.h"
#include "systems/engine.h"

namespace zant::test {
namespace {

// Tries each double on a started engine before other suites rely on it. The fixture supplies one
// music entry, which the audio case plays through the engine's cache. The frame and cursor cases
// compare exact rows and calls, while the audio case looks only for fragments in order.
class SceneSupportTest : public GameEngineTest {
protected:
  void SetUp() override {
    // The script and its name are set before StartEngine, so the engine starts with the alias "m"
    // in place.
    files["Settings/musics.xml"] =
        R"(<ResourceScript><Music alias="m" file="Music/m.ogg" volume="80"/></ResourceScript>)";
    desc.resources.musics.script = "Settings/musics.xml";
    StartEngine();
  }
};

TEST_F(SceneSupportTest, FramesKeepTheSceneStateUntilItStopsAndMoveTheLoopClock) {
  std::vector<std::string> calls;
  FakeScene scene("S", calls);
  ASSERT_TRUE(scene.Load());
  scene.OpenNow();  // as the game object opens a scene it adds
  scene.Start();
  int updates = 0;
  SceneFrameOptions options;
  options.columns.push_back({"updates", [&] { return updates; }});
  options.before_frame = [&](int frame) {
    updates = frame;
    // Set before the third frame, so the run stops after 3 of the 10 allowed frames and the last
    // row holds result 7.
    if (frame == 2) scene.finish_with = 7;
  };
  options.until_stopped = true;
  const uint32_t start = FakeClocks::loop_ms;

  const std::vector<SceneFrame> frames = RunSceneFrames(scene, 10, 0.025f, options);

  ASSERT_EQ(3u, frames.size()) << DescribeFrames(frames);
  EXPECT_TRUE(frames[1].running);
  EXPECT_EQ(AScene::Running, frames[1].state);
  EXPECT_FALSE(frames[2].running);
  EXPECT_TRUE(frames[2].finished);
  EXPECT_EQ(7, frames[2].result);
  // The column reads 2, the value before_frame stored for this same frame, so columns are sampled
  // after that hook.
  EXPECT_EQ((std::vector<int>{2}), frames[2].columns);
  // Three frames of 0.025 s are 75 ms, measured from the clock's value at the start of the run.
  EXPECT_EQ(start + 75u, FakeClocks::loop_ms);
  EXPECT_EQ(2, FirstFrame(frames, [](const SceneFrame& row) { return row.finished; }));
}

TEST_F(SceneSupportTest, TheCursorNotesItsCallsAndStillCountsShows) {
  std::vector<std::string> calls;
  {
    ScopedNotingCursor cursor(calls);
    engine::cursor->SetCustomCursorEnabled(false);
    engine::cursor->Hide();
    engine::cursor->Hide();
    engine::cursor->Show();
    EXPECT_FALSE(engine::cursor->IsShown());  // two hides need two shows
    engine::cursor->Show();
    EXPECT_TRUE(engine::cursor->IsShown());
  }
  EXPECT_EQ((std::vector<std::string>{"SetCustomCursorEnabled(false)", "Hide", "Hide", "Show", "Show"}), calls);
}

TEST_F(SceneSupportTest, TheEnginesMusicCachePlaysThroughTheRecordingAudio) {
  RecordingAudio& audio = RecordAudio();
  {
    // The block ends the channel's life before the log is taken; "ch1 released" is noted only
    // then.
    const channel_ptr channel = resources::musics->GetMusic("m")->Play(0, false, false);
    ASSERT_TRUE(channel);
    channel->Slide(0.5f, 80, -101, -1.0f);
  }
  const std::vector<std::string> calls = audio.Take();
  const std::vector<std::string> expected = {"Play(0,once,continue) -> ch1", "ch1 Slide(", "ch1 released"};
  size_t at = 0;
  for (const std::string& part : expected) {
    bool found = false;
    // `at` moves past each match and is never reset, so the fragments must appear in this order,
    // with other calls allowed between them.
    for (; at < calls.size() && !found; ++at) found = calls[at].find(part) != std::string::npos;
    EXPECT_TRUE(found) << part;
  }
}

}  // namespace
}  // namespace zant::test
