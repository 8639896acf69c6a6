// One frame at a time for a host that owns the message loop: who may run, what a frame
// does in each state, and what is left after a fatal error.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LoopFixture.h"
#include "core/failure.h"
#include "support/DebugCapture.h"

namespace zant::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LoopRunFrameTest : public LoopFixture {
protected:
  void SetUp() override { MakeLoop(60.0f); }
  // One frame once the period has passed.
  int NextFrame(IRunnable* runnable) {
    Clock().Clock().Advance(20);
    calls.clear();
    return loop->RunFrame(runnable);
  }
};

const CallList kFullFrame = {"input.BeginFrame",  "app.ProcessInput",    "3d.RunDevice",       "app.Update",
                             "media.Update",      "graphics.BeginScene", "graphics.Clear 0 3", "app.Render",
                             "graphics.EndScene", "input.EndFrame"};

TEST_F(LoopRunFrameTest, FirstCallStartsTheRunAndRunsAFrame) {
  EXPECT_EQ(loop->RunFrame(&app), 0);
  CallList expected = {"window.SetCallback 0", "window.SetCallback 1", "window.SetCallback 5", "graphics.SetCallback 0",
                       "app.Start"};
  expected.insert(expected.end(), kFullFrame.begin(), kFullFrame.end());
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(NextFrame(&app), 0);
  EXPECT_EQ(calls, kFullFrame);
}

TEST_F(LoopRunFrameTest, WhoMayCall) {
  CallList other_calls;
  LoopApp other(other_calls);
  // No run: a null app does nothing.
  EXPECT_EQ(loop->RunFrame(nullptr), 1);
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_EQ(loop->RunFrame(&app), 0);
  // Another app during the run is refused and not touched.
  EXPECT_EQ(NextFrame(&other), 1);
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_THAT(other_calls, IsEmpty());
  // A null app ends the run.
  EXPECT_EQ(NextFrame(nullptr), 1);
  EXPECT_THAT(calls, ElementsAre("app.Stop", "window.OffCallback 0", "window.OffCallback 1", "window.OffCallback 5",
                                 "graphics.OffCallback 0"));
  // Now the other one may start its own.
  EXPECT_EQ(NextFrame(&other), 0);
  EXPECT_THAT(other_calls, ElementsAre("app.Start", "app.ProcessInput", "app.Update", "app.Render"));
}

TEST_F(LoopRunFrameTest, NoFrameBeforeThePeriodOrWhileInactive) {
  EXPECT_EQ(loop->RunFrame(&app), 0);
  calls.clear();
  EXPECT_EQ(loop->RunFrame(&app), 0);  // a few reads later: too early
  EXPECT_THAT(calls, IsEmpty());
  window->active = false;
  EXPECT_EQ(NextFrame(&app), 0);
  EXPECT_THAT(calls, IsEmpty());
  window->active = true;
  EXPECT_EQ(NextFrame(&app), 0);
  EXPECT_EQ(calls, kFullFrame);
}

TEST_F(LoopRunFrameTest, UpdateFalseStopsButTheFrameGoesOn) {
  app.stop_at = 2;
  EXPECT_EQ(loop->RunFrame(&app), 0);
  EXPECT_EQ(NextFrame(&app), 1);
  EXPECT_EQ(calls, kFullFrame);
  // Stopped: no input, no update, still drawn.
  EXPECT_EQ(NextFrame(&app), 1);
  EXPECT_THAT(calls, ElementsAre("graphics.BeginScene", "graphics.Clear 0 3", "app.Render", "graphics.EndScene",
                                 "input.EndFrame"));
}

TEST_F(LoopRunFrameTest, AfterACrushOnlyTheInputFrameEnds) {
  DebugCapture debug;
  app.on_update = [](unsigned frame) {
    if (frame == 2) ZANT_CRASH("broken");
  };
  EXPECT_EQ(loop->RunFrame(&app), 0);
  EXPECT_EQ(NextFrame(&app), 3);
  EXPECT_THAT(calls, ElementsAre("input.BeginFrame", "app.ProcessInput", "3d.RunDevice", "app.Update"));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(NextFrame(&app), 3);
    EXPECT_THAT(calls, ElementsAre("input.EndFrame"));
  }
  // The run stays open until the host ends it.
  EXPECT_EQ(NextFrame(nullptr), 1);
  EXPECT_EQ(calls.front(), "app.Stop");
}

TEST_F(LoopRunFrameTest, CrushWhileTheHostEndsTheRunIsNotAPlainStop) {
  DebugCapture debug;
  app.on_stop = [] { ZANT_CRASH("broken on the way out"); };
  EXPECT_EQ(loop->RunFrame(&app), 0);
  EXPECT_EQ(NextFrame(nullptr), 3);
  EXPECT_EQ(window->CallbackCount(window_callback_close), 0);
  // The run is over: a new one may start.
  app.on_stop = nullptr;
  EXPECT_EQ(NextFrame(&app), 0);
}

}  // namespace
}  // namespace zant::test
