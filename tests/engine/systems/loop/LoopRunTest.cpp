// A run from its start to its result: the frame's calls in order, the three ways a run
// ends, activation and background running, and the window callbacks of a run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "LoopFixture.h"
#include "core/crush_exception.h"
#include "core/failure.h"
#include "kernel/kernel.h"
#include "kernel/window/impl/CWinWindow.h"
#include "objects/CLabel.h"
#include "platform/window/headless/CHeadlessDisplay.h"
#include "support/DebugCapture.h"
#include "support/FakeOsServices.h"

namespace zant::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using LoopRunTest = LoopFixture;

// The calls from frame n's first to frame n+1's first (or the end), frames counted by
// the input frame that starts each of them, or by Update where input is skipped.
CallList FrameCalls(const CallList& calls, const std::string& first, unsigned n) {
  CallList frame;
  unsigned seen = 0;
  for (const std::string& call : calls) {
    if (call == first) ++seen;
    if (seen == n) frame.push_back(call);
    if (seen > n) break;
  }
  return frame;
}

TEST_F(LoopRunTest, OneFrameMakesItsCallsInOrder) {
  MakeLoop(60.0f);
  app.stop_at = 3;
  EXPECT_EQ(loop->Run(&app), 1);
  EXPECT_THAT(
      FrameCalls(calls, "input.BeginFrame", 2),
      ElementsAre("input.BeginFrame", "app.ProcessInput", "3d.RunDevice", "app.Update", "media.Update",
                  "graphics.BeginScene", "graphics.Clear 0 3", "app.Render", "graphics.EndScene", "input.EndFrame"));
}

TEST_F(LoopRunTest, NoClearWhenTheSettingsSaySo) {
  LoopDesc desc;
  desc.clear = false;
  MakeLoop(desc);
  app.stop_at = 2;
  EXPECT_EQ(loop->Run(&app), 1);
  EXPECT_THAT(CallsStartingWith("graphics.Clear"), IsEmpty());
  EXPECT_THAT(CallsStartingWith("app.Render"), ElementsAre("app.Render"));
}

TEST_F(LoopRunTest, NullRunnableEndsAtOnce) {
  MakeLoop(60.0f);
  EXPECT_EQ(loop->Run(nullptr), 1);
  EXPECT_THAT(calls, IsEmpty());
}

TEST_F(LoopRunTest, ChildWindowIsRefusedWithAWarning) {
  MakeLoop(60.0f);
  int host = 0;
  window->parent = &host;
  EXPECT_EQ(loop->Run(&app), 1);
  EXPECT_THAT(calls, IsEmpty());
  EXPECT_THAT(log->Lines("Warning"), ElementsAre("For run in child window use RunFrame()"));
}

TEST_F(LoopRunTest, UpdateFalseClosesTheWindowAndStopsOnce) {
  MakeLoop(60.0f);
  app.stop_at = 3;
  EXPECT_EQ(loop->Run(&app), 1);
  // The rest of frame 3 is skipped; the close runs at once, then the quit ends the run.
  EXPECT_THAT(FrameCalls(calls, "input.BeginFrame", 3),
              ElementsAre("input.BeginFrame", "app.ProcessInput", "3d.RunDevice", "app.Update", "window.SendClose",
                          "app.OnClose", "window.closed", "app.Stop", "window.OffCallback 0", "window.OffCallback 1",
                          "window.OffCallback 5", "graphics.OffCallback 0"));
  EXPECT_THAT(CallsStartingWith("app.Stop"), ElementsAre("app.Stop"));
  EXPECT_EQ(window->CallbackCount(window_callback_close), 0);
  EXPECT_EQ(graphics.CallbackCount(), 0);
}

TEST_F(LoopRunTest, RunStartsWithCallbacksThenStart) {
  MakeLoop(60.0f);
  app.stop_at = 1;
  EXPECT_EQ(loop->Run(&app), 1);
  EXPECT_THAT(CallList(calls.begin(), calls.begin() + 5),
              ElementsAre("window.SetCallback 0", "window.SetCallback 1", "window.SetCallback 5",
                          "graphics.SetCallback 0", "app.Start"));
}

TEST_F(LoopRunTest, UserCloseGivesTwo) {
  MakeLoop(60.0f);
  window->Script(1100, Scripted::user_close);
  EXPECT_EQ(loop->Run(&app), 2);
  EXPECT_THAT(CallsStartingWith("app.Stop"), ElementsAre("app.Stop"));
  EXPECT_GE(app.frames, 5u);
}

TEST_F(LoopRunTest, RefusedCloseGoesOn) {
  MakeLoop(60.0f);
  app.close_answer = false;
  window->Script(1100, Scripted::user_close);
  unsigned frames_after_refusal = 0;
  app.on_update = [&](unsigned) {
    if (Clock().Peek() > 1100) ++frames_after_refusal;
    if (frames_after_refusal == 3) app.close_answer = true;
  };
  app.stop_at = 10;
  EXPECT_EQ(loop->Run(&app), 1);  // ended by Update, after the refused close
  EXPECT_THAT(calls, Contains("window.close refused"));
  EXPECT_GE(frames_after_refusal, 3u);
}

TEST_F(LoopRunTest, CrushFromUpdateGivesThreeWithoutStop) {
  MakeLoop(60.0f);
  DebugCapture debug;
  app.on_update = [](unsigned frame) {
    if (frame == 2) ZANT_CRASH("broken");
  };
  EXPECT_EQ(loop->Run(&app), 3);
  EXPECT_THAT(CallsStartingWith("app.Stop"), IsEmpty());
  EXPECT_EQ(window->CallbackCount(window_callback_activated), 0);
  // Outside the run the callbacks reach no one.
  EXPECT_TRUE(engine_impl::CLoopSystem::ForwardClose());
}

TEST_F(LoopRunTest, CrushFromAHandlerDuringDispatchGivesThree) {
  MakeLoop(60.0f);
  DebugCapture debug;
  app.on_deactivate = [] { ZANT_CRASH("broken in a handler"); };
  window->Script(1050, Scripted::deactivate);
  EXPECT_EQ(loop->Run(&app), 3);
  EXPECT_THAT(CallsStartingWith("app.Stop"), IsEmpty());
  EXPECT_THAT(calls, Contains("app.OnDeactivate"));
}

TEST_F(LoopRunTest, OtherExceptionsPassThroughWithoutStop) {
  MakeLoop(60.0f);
  app.on_update = [](unsigned frame) {
    if (frame == 2) throw std::runtime_error("not the engine's");
  };
  EXPECT_THROW(loop->Run(&app), std::runtime_error);
  EXPECT_THAT(CallsStartingWith("app.Stop"), IsEmpty());
  EXPECT_EQ(window->CallbackCount(window_callback_close), 0);
}

TEST_F(LoopRunTest, InactiveWindowSleepsUntilReactivated) {
  MakeLoop(60.0f);
  window->Script(1050, Scripted::deactivate);
  window->Script(1500, Scripted::activate);
  std::vector<uint32_t> frame_times;
  app.on_update = [&](unsigned) { frame_times.push_back(Clock().Peek()); };
  app.stop_at = 10;
  EXPECT_EQ(loop->Run(&app), 1);
  for (uint32_t t : frame_times) EXPECT_TRUE(t < 1051 || t >= 1500) << t;
  // Asleep a millisecond a pass while inactive.
  EXPECT_GE(Clock().sleeps_at.size(), 400u);
  const auto reacquire = std::find(calls.begin(), calls.end(), "input.Reacquire");
  ASSERT_NE(reacquire, calls.end());
  EXPECT_EQ(*(reacquire + 1), "app.OnActivate");
}

TEST_F(LoopRunTest, BackgroundRunningHasFramesWithoutInput) {
  MakeLoop(60.0f);
  loop->SetRunInBackground(true);
  EXPECT_TRUE(loop->IsRunInBackground());
  window->active = false;
  app.stop_at = 4;
  EXPECT_EQ(loop->Run(&app), 1);
  EXPECT_EQ(app.frames, 4u);
  EXPECT_THAT(CallsStartingWith("input.BeginFrame"), IsEmpty());
  EXPECT_THAT(CallsStartingWith("app.ProcessInput"), IsEmpty());
  EXPECT_EQ(CallsStartingWith("input.EndFrame").size(), 3u);  // frame 4 ended at Update
}

TEST_F(LoopRunTest, DeviceRestoredReachesTheRunnable) {
  MakeLoop(60.0f);
  window->Script(1050, Scripted::device_restored);
  app.stop_at = 6;
  EXPECT_EQ(loop->Run(&app), 1);
  EXPECT_THAT(calls, Contains("app.OnDeviceRestored"));
}

TEST_F(LoopRunTest, CallbacksOutsideARunAnswerTrueAndCallNoOne) {
  MakeLoop(60.0f);
  EXPECT_TRUE(engine_impl::CLoopSystem::ForwardActivated());
  EXPECT_TRUE(engine_impl::CLoopSystem::ForwardDeactivated());
  EXPECT_TRUE(engine_impl::CLoopSystem::ForwardClose());
  EXPECT_TRUE(engine_impl::CLoopSystem::ForwardDeviceRestored());
  EXPECT_THAT(calls, IsEmpty());
}

TEST_F(LoopRunTest, CreationAndDestructionAreTraced) {
  MakeLoop(60.0f);
  DestroyLoop();
  EXPECT_THAT(log->Lines("Trace"), ElementsAre("Loop system creating...", "Loop system destroying..."));
}

// --- Creation and SetFps

struct FpsCase {
  float desc_fps;
  float fps;
  float period;
  unsigned capacity;
};

class LoopCreationTest : public LoopFixture, public ::testing::WithParamInterface<FpsCase> {};

TEST_P(LoopCreationTest, KeepsTheExactPeriodAndSizesTheRing) {
  const FpsCase& c = GetParam();
  MakeLoop(c.desc_fps);
  EXPECT_EQ(loop->GetFps(), c.fps);
  EXPECT_FLOAT_EQ(loop->GetFramePeriod(), c.period);
  EXPECT_EQ(loop->GetRingCapacity(), c.capacity);
}

INSTANTIATE_TEST_SUITE_P(Table, LoopCreationTest,
                         ::testing::Values(FpsCase{240.0f, 240.0f, 1000.0f / 240.0f, 480u},
                                           FpsCase{60.0f, 60.0f, 1000.0f / 60.0f, 120u},
                                           FpsCase{2.5f, 2.5f, 400.0f, 10u}, FpsCase{0.0f, 0.0f, 0.0f, 1000u},
                                           FpsCase{-1.0f, 0.0f, 0.0f, 1000u}));

TEST_F(LoopCreationTest, SetFpsRoundsThePeriodAndKeepsTheRing) {
  MakeLoop(60.0f);
  const std::pair<float, float> cases[] = {{240.0f, 4.0f}, {60.0f, 17.0f}, {0.0f, 0.0f}, {-5.0f, 0.0f}};
  for (const auto& [fps, period] : cases) {
    loop->SetFps(fps);
    EXPECT_EQ(loop->GetFps(), fps);
    EXPECT_EQ(loop->GetFramePeriod(), period) << fps;
    EXPECT_EQ(loop->GetRingCapacity(), 120u);
  }
}

TEST_F(LoopCreationTest, DebugInfoIsASwitchUntilTheOverlayExists) {
  LoopDesc desc;
  desc.show_debug_info = true;
  MakeLoop(desc);
  EXPECT_TRUE(loop->IsDebugInfoShown());
  loop->ShowDebugInfo(false);
  EXPECT_FALSE(loop->IsDebugInfoShown());
}

// The measure moves a little nearly every frame; the number a player reads takes it once
// a second, so a still screen is not redrawn for a flickering last digit, and it still
// follows a real change of pace.
TEST_F(LoopRunTest, OverlayFpsNumberTakesTheMeasureOnceASecond) {
  LoopDesc desc;
  desc.fps = 240.0f;
  desc.show_debug_info = true;
  MakeLoop(desc);
  struct Frame {
    int at_ms;
    std::string shown;  // the number drawn by the frame before
    float measured;     // the measure this frame's drawing reads
  };
  std::vector<Frame> frames;
  app.stop_at = 2000;
  app.on_update = [&](unsigned frame) {
    auto* label = const_cast<CLabel*>(loop->GetOverlay().GetFpsLabel());
    frames.push_back({loop->GetTimeMs(), label->GetFormattedText(), loop->GetRealFps()});
    // Frames that run over their period by 0..2 ms, so the measure keeps moving.
    Clock().Clock().Advance(frame % 3);
    if (frame == 1200) loop->SetFps(25.0f);
  };
  EXPECT_EQ(loop->Run(&app), 1);

  std::set<int> measured_numbers;
  std::vector<size_t> changes;
  for (size_t i = 0; i < frames.size(); ++i) {
    measured_numbers.insert(static_cast<int>(frames[i].measured));
    if (i > 0 && frames[i].shown != frames[i - 1].shown) changes.push_back(i);
  }
  ASSERT_GT(measured_numbers.size(), 10u) << "the measure should move";
  ASSERT_GE(changes.size(), 3u);
  // The first measure shows at once; after it the number moves at most once a second, and
  // each time to the measure of the frame that drew it.
  EXPECT_EQ(2u, changes[0]);
  for (size_t n = 0; n < changes.size(); ++n) {
    const size_t i = changes[n];
    EXPECT_EQ(std::to_string(static_cast<int>(frames[i - 1].measured)), frames[i].shown) << frames[i].at_ms;
    if (n > 0) {
      EXPECT_GE(frames[i].at_ms - frames[changes[n - 1]].at_ms, 1000) << frames[i].shown;
    }
  }
  // Slowed to 25 fps: once the measure says so, the number follows within a second.
  size_t slow = 0;
  while (slow < frames.size() && frames[slow].measured > 26.0f) ++slow;
  ASSERT_LT(slow, frames.size());
  size_t shown_slow = slow;
  while (shown_slow < frames.size() && std::stoi(frames[shown_slow].shown) > 26) ++shown_slow;
  ASSERT_LT(shown_slow, frames.size());
  EXPECT_LE(frames[shown_slow].at_ms - frames[slow].at_ms, 1100);
}

// --- On the engine's own window over a headless display

class LoopOnWindowTest : public LoopFixture {
protected:
  void SetUp() override {
    MakeLoop(60.0f);
    auto display = std::make_unique<platform::CHeadlessDisplay>();
    platform::CHeadlessDisplay* raw = display.get();
    _window = kernel_impl::CreateWindowSystem({}, std::move(display));
    kernel::window.Set(_window->GetWindow());
    kernel::window_internal.Set(_window->GetWindowInternal());
    platform_window = raw->LastWindow();
  }
  void TearDown() override {
    kernel::window.Reset();
    kernel::window_internal.Reset();
    _window->Destroy();
  }
  void PushClose() {
    platform::WindowMessage close;
    close.type = platform::MessageType::Close;
    platform_window->Push(close);
  }

  ScopedOsServices os;
  platform::CHeadlessWindow* platform_window = nullptr;

private:
  core::singleton_ptr<kernel_impl::IWindowManager> _window;
};

TEST_F(LoopOnWindowTest, AcceptedCloseRunsNoFrameBeforeTheRunEnds) {
  loop->SetRunInBackground(true);
  unsigned frames_after_close = 0;
  bool closed = false;
  app.on_update = [&](unsigned frame) {
    if (closed) ++frames_after_close;
    if (frame == 3) {
      PushClose();
      closed = true;
    }
  };
  EXPECT_EQ(loop->Run(&app), 2);
  EXPECT_EQ(frames_after_close, 0u);
  EXPECT_TRUE(platform_window->IsDestroyed());
  EXPECT_THAT(log->Lines("Message"), Contains("Close application..."));
}

// Only the loop registered a close callback here, so the runnable's answer decides.
TEST_F(LoopOnWindowTest, RunnableCanRefuseTheCloseWhereOnlyTheLoopListens) {
  app.close_answer = false;
  app.on_update = [&](unsigned frame) {
    if (frame == 2) PushClose();
    if (frame == 5) app.close_answer = true;
    if (frame == 6) PushClose();
  };
  EXPECT_EQ(loop->Run(&app), 2);
  EXPECT_EQ(CallsStartingWith("app.OnClose").size(), 2u);
  EXPECT_GE(app.frames, 6u);
}

TEST_F(LoopOnWindowTest, UpdateFalseEndsWithOne) {
  app.stop_at = 2;
  EXPECT_EQ(loop->Run(&app), 1);
  EXPECT_TRUE(platform_window->IsDestroyed());
}

}  // namespace
}  // namespace zant::test
