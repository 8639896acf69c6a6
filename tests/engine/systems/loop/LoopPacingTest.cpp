// Frames as the clock paces them: the period each fps setting gives, when the loop
// sleeps, and a clock that wraps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "LoopFixture.h"
#include "core/clock.h"
#include "systems/GameTime.h"

namespace zant::test {
namespace {

using ::testing::Each;
using ::testing::Eq;

using LoopRunPollsTest = LoopFixture;

struct PacingCase {
  const char* name;
  float desc_fps;
  std::optional<float> set_fps;
  std::optional<uint32_t> gap_ms;  // none: not paced, so not asserted
  bool waits;                      // frames are far enough apart for the loop to wait between them
  bool margin_sleeps;              // with 1 ms sleeps: the period leaves more than 5 ms to sleep in
  bool measures;                   // the clock is read for pacing, not only for the frame stamps
};

void PrintTo(const PacingCase& c, std::ostream* out) { *out << c.name; }

const PacingCase kPacingCases[] = {
    {"fps240", 240.0f, std::nullopt, 5u, true, false, true},
    {"fps240_SetFps240", 240.0f, 240.0f, 4u, true, false, true},
    {"fps60", 60.0f, std::nullopt, 17u, true, true, true},
    {"fps0", 0.0f, std::nullopt, 1u, false, false, true},
    {"unpaced", -1.0f, std::nullopt, std::nullopt, false, false, false},
    {"unpaced_SetFps60", -1.0f, 60.0f, 17u, true, true, true},
};

// The stretch within the slack before a frame: a window that can wait for its messages
// is waited on until the frame is due; one that cannot is polled, as before.
TEST_F(LoopRunPollsTest, LastStretchWaitsOnTheWindowWhereItCan) {
  struct Case {
    bool can_wait;
    uint64_t max_reads_per_frame;
    uint64_t min_reads_per_frame;
  };
  // A clock step of 10 us: polling a 1 ms slack reads it about a hundred times a frame.
  const Case cases[] = {{false, 1000, 50}, {true, 8, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.can_wait ? "waits" : "polls");
    LoopDesc desc;
    desc.fps = 240.0f;
    MakeLoop(desc, 1000, 10);
    std::vector<uint64_t> frame_us;
    struct Wait {
      uint64_t from_us;
      uint32_t timeout_us;
    };
    std::vector<Wait> waits;
    if (c.can_wait) {
      window->on_wait = [&](uint32_t timeout_us) {
        waits.push_back({Clock().PeekUs(), timeout_us});
        Clock().Clock().SleepUntilUs(Clock().PeekUs() + timeout_us);
        return true;
      };
    }
    app.frames = 0;
    app.stop_at = 40;
    app.on_update = [&](unsigned) { frame_us.push_back(Clock().PeekUs()); };
    EXPECT_EQ(loop->Run(&app), 1);
    const uint64_t reads_per_frame = Clock().Clock().Reads() / frame_us.size();
    EXPECT_LE(reads_per_frame, c.max_reads_per_frame);
    EXPECT_GE(reads_per_frame, c.min_reads_per_frame);
    EXPECT_EQ(c.can_wait, !waits.empty());
    // Each wait ends where the next frame is due, on its millisecond, and that frame
    // starts then.
    for (const Wait& wait : waits) {
      // The loop read the clock one step before it asked for the wait.
      const uint64_t until_us = wait.from_us - 10u + wait.timeout_us;
      EXPECT_EQ(0u, until_us % 1000u) << wait.from_us;
      const auto next = std::upper_bound(frame_us.begin(), frame_us.end(), wait.from_us);
      if (next == frame_us.end()) continue;  // the stop
      EXPECT_GE(*next, until_us);
      EXPECT_LT(*next, until_us + 1000u);
    }
    window->on_wait = nullptr;
    DestroyLoop();
  }
}

// A clock that sleeps to a deadline, and one whose deadline sleep fails.
enum class Sleeper { deadline, fallback };

class LoopPacingTest : public LoopFixture, public ::testing::WithParamInterface<PacingCase> {
protected:
  // Runs twelve frames; the clock's reading at each Update, in microseconds.
  std::vector<uint64_t> RunTwelveFrames(Sleeper sleeper) {
    const PacingCase& c = GetParam();
    clock_deadlines = sleeper == Sleeper::deadline;
    MakeLoop(c.desc_fps);
    if (c.set_fps) loop->SetFps(*c.set_fps);
    std::vector<uint64_t> frame_times;
    app.stop_at = 12;
    app.on_update = [&](unsigned frame) {
      frame_times.push_back(Clock().PeekUs());
      if (frame > 1) gaps.push_back(static_cast<uint32_t>(loop->GetLastFrameDuration() * 1000.0f + 0.5f));
    };
    EXPECT_EQ(loop->Run(&app), 1);
    EXPECT_EQ(app.frames, 12u);
    if (c.gap_ms) {
      EXPECT_THAT(gaps, Each(Eq(*c.gap_ms)));
    }
    // Unpaced: one clock read per frame, the stamp, and never a sleep.
    if (!c.measures) {
      EXPECT_EQ(Clock().Clock().Reads(), 12u);
      EXPECT_EQ(Clock().Clock().Sleeps(), 0u);
    }
    return frame_times;
  }

  std::vector<uint32_t> gaps;
};

TEST_P(LoopPacingTest, DeadlineSleepsWakeTheSlackBeforeTheFrame) {
  const PacingCase& c = GetParam();
  const std::vector<uint64_t> frame_times = RunTwelveFrames(Sleeper::deadline);

  const auto& sleeps = Clock().deadline_sleeps;
  EXPECT_EQ(!sleeps.empty(), c.waits);
  // A frame's wait is one sleep, now and then two: never a spin of short ones.
  EXPECT_LE(sleeps.size(), 2u * frame_times.size());
  EXPECT_TRUE(Clock().sleeps_at.empty()) << "no 1 ms sleeps while the window is active";
  // Before the first sleeps have measured it, the slack is several clock steps: waking
  // too late would show.
  EXPECT_FALSE(loop->IsSleepSlackMeasured());
  EXPECT_EQ(loop->GetSleepSlackUs(), engine_impl::SleepSlackMeter::kInitialUs);
  for (const LoopClock::DeadlineSleep& sleep : sleeps) {
    EXPECT_GT(sleep.until_us, sleep.from_us);
    const auto next = std::upper_bound(frame_times.begin(), frame_times.end(), sleep.from_us);
    ASSERT_NE(next, frame_times.end());
    EXPECT_LE(sleep.until_us + loop->GetSleepSlackUs(), *next) << "slept from " << sleep.from_us;
  }
  EXPECT_TRUE(log->Lines("Warning").empty());
}

TEST_P(LoopPacingTest, FailedDeadlineSleepFallsBackToMillisecondSleepsWithOneWarning) {
  const PacingCase& c = GetParam();
  const std::vector<uint64_t> frame_times = RunTwelveFrames(Sleeper::fallback);

  const std::vector<uint32_t>& sleeps = Clock().sleeps_at;
  EXPECT_EQ(!sleeps.empty(), c.margin_sleeps);
  // A sleep only while more than 5 ms remain: the last 5 ms are spent polling.
  for (uint32_t slept : sleeps) {
    const auto next = std::upper_bound(frame_times.begin(), frame_times.end(), uint64_t{slept} * 1000u);
    ASSERT_NE(next, frame_times.end());
    EXPECT_GT(*next / 1000u - slept, 5u) << "slept at " << slept;
  }
  EXPECT_THAT(log->Lines("Warning"),
              ::testing::SizeIs(c.waits ? 1u : 0u));  // asked once, then never again
}

INSTANTIATE_TEST_SUITE_P(Table, LoopPacingTest, ::testing::ValuesIn(kPacingCases),
                         [](const ::testing::TestParamInfo<PacingCase>& info) { return std::string(info.param.name); });

struct SlackCase {
  uint32_t lateness_us;  // how late every deadline sleep of the clock wakes
  uint32_t used_us;
  bool warned;
};

class LoopSlackTest : public LoopFixture, public ::testing::WithParamInterface<SlackCase> {
protected:
  size_t SlackLines() {
    const std::vector<std::string> debug = log->Lines("Debug");
    return static_cast<size_t>(std::count_if(debug.begin(), debug.end(), [](const std::string& line) {
      return line.find("Sleep slack") != std::string::npos;
    }));
  }
};

TEST_P(LoopSlackTest, FirstSleepsMeasureTheSlackWhichIsClampedAndLoggedOnce) {
  clock_lateness_us = GetParam().lateness_us;
  MakeLoop(240.0f);
  // Creation sleeps nothing to measure it.
  EXPECT_EQ(Clock().Clock().Sleeps(), 0u);
  EXPECT_EQ(loop->GetSleepSlackUs(), engine_impl::SleepSlackMeter::kInitialUs);
  EXPECT_EQ(SlackLines(), 0u);

  app.stop_at = 250;
  app.on_update = [&](unsigned) {
    if (Clock().deadline_sleeps.size() < engine_impl::SleepSlackMeter::kSamples) {
      EXPECT_FALSE(loop->IsSleepSlackMeasured());
    }
  };
  EXPECT_EQ(loop->Run(&app), 1);
  ASSERT_GE(Clock().deadline_sleeps.size(), engine_impl::SleepSlackMeter::kSamples);
  EXPECT_TRUE(loop->IsSleepSlackMeasured());
  EXPECT_EQ(loop->GetSleepSlackUs(), GetParam().used_us);
  EXPECT_EQ(log->Lines("Warning").size(), GetParam().warned ? 1u : 0u);
  EXPECT_EQ(SlackLines(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Table, LoopSlackTest,
                         ::testing::Values(SlackCase{0, 200, false}, SlackCase{150, 200, false},
                                           SlackCase{700, 700, false}, SlackCase{5000, 5000, false},
                                           SlackCase{5001, 5000, true}, SlackCase{80000, 5000, true}));

// The slack keeps learning: a busy spell at the start of a run falls out of it once the
// sleeps wake on time again, while a steady one keeps it.
struct SlackSpellCase {
  const char* name;
  uint32_t busy_us;   // how late deadline sleeps wake during the first frames
  uint32_t after_us;  // and afterwards
  uint32_t min_slack_us;
  uint32_t max_slack_us;  // after three seconds of frames at 240 fps
};

void PrintTo(const SlackSpellCase& c, std::ostream* out) { *out << c.name; }

class LoopSlackSpellTest : public LoopFixture, public ::testing::WithParamInterface<SlackSpellCase> {};

TEST_P(LoopSlackSpellTest, SlackFollowsTheRecentSleeps) {
  const SlackSpellCase& c = GetParam();
  constexpr unsigned kBusyFrames = 200;
  constexpr unsigned kFrames = 3 * 240;
  clock_lateness_us = c.busy_us;
  MakeLoop(240.0f);
  uint32_t slack_when_busy = 0;
  size_t sleeps_at_last_quarter = 0;
  app.stop_at = kFrames;
  app.on_update = [&](unsigned frame) {
    if (frame == kBusyFrames) {
      slack_when_busy = loop->GetSleepSlackUs();
      Clock().Clock().SetLatenessUs(c.after_us);
    }
    if (frame == kFrames - 60) sleeps_at_last_quarter = Clock().deadline_sleeps.size();
  };
  EXPECT_EQ(loop->Run(&app), 1);
  EXPECT_GE(slack_when_busy, std::min(c.busy_us, engine_impl::SleepSlackMeter::kMaxUs));
  EXPECT_GE(loop->GetSleepSlackUs(), c.min_slack_us);
  EXPECT_LE(loop->GetSleepSlackUs(), c.max_slack_us);
  // The loop sleeps in every frame's wait, busy or not: after the spell up to the slack
  // before the frame, during it half of the wait.
  const size_t last_sleeps = Clock().deadline_sleeps.size() - sleeps_at_last_quarter;
  EXPECT_GE(last_sleeps, 59u);
  // The first measure alone is logged.
  const std::vector<std::string> debug = log->Lines("Debug");
  EXPECT_EQ(std::count_if(debug.begin(), debug.end(),
                          [](const std::string& line) { return line.find("Sleep slack") != std::string::npos; }),
            1);
}

const SlackSpellCase kSlackSpellCases[] = {
    {"busy_start_then_quiet", 4000, 100, engine_impl::SleepSlackMeter::kMinUs, 600},
    {"saturated_start_then_quiet", 6000, 100, engine_impl::SleepSlackMeter::kMinUs, 600},
    {"steady_overshoot", 4000, 4000, 4000, engine_impl::SleepSlackMeter::kMaxUs},
    {"quiet", 100, 100, engine_impl::SleepSlackMeter::kMinUs, 600},
};

INSTANTIATE_TEST_SUITE_P(Table, LoopSlackSpellTest, ::testing::ValuesIn(kSlackSpellCases),
                         [](const ::testing::TestParamInfo<SlackSpellCase>& info) {
                           return std::string(info.param.name);
                         });

using LoopUnmeasuredSlackTest = LoopFixture;

TEST_F(LoopUnmeasuredSlackTest, LoopThatNeverSleepsToADeadlineKeepsTheInitialSlackAndLogsNothingOfIt) {
  for (const bool deadlines : {true, false}) {
    SCOPED_TRACE(deadlines);
    clock_deadlines = deadlines;
    // Unpaced with deadlines: never waits; paced without: 1 ms sleeps only.
    MakeLoop(deadlines ? -1.0f : 60.0f);
    app.frames = 0;
    app.stop_at = 150;
    EXPECT_EQ(loop->Run(&app), 1);
    EXPECT_FALSE(loop->IsSleepSlackMeasured());
    EXPECT_EQ(loop->GetSleepSlackUs(), engine_impl::SleepSlackMeter::kInitialUs);
    const std::vector<std::string> debug = log->Lines("Debug");
    EXPECT_TRUE(std::none_of(debug.begin(), debug.end(),
                             [](const std::string& line) { return line.find("Sleep slack") != std::string::npos; }));
    DestroyLoop();
  }
}

using LoopClockTest = LoopFixture;

TEST_F(LoopClockTest, PacesUnchangedAcrossTheClockWrap) {
  LoopDesc desc;
  desc.fps = 60.0f;
  MakeLoop(desc, 0xFFFFFFFFu - 50u);
  std::vector<uint32_t> gaps;
  app.stop_at = 10;
  app.on_update = [&](unsigned frame) {
    if (frame > 1) gaps.push_back(static_cast<uint32_t>(loop->GetLastFrameDuration() * 1000.0f + 0.5f));
  };
  EXPECT_EQ(loop->Run(&app), 1);
  EXPECT_LT(Clock().Peek(), 1000u);  // it did wrap
  EXPECT_THAT(gaps, Each(Eq(17u)));
}

TEST_F(LoopClockTest, StepIsCappedAfterAStallWhileTheDurationIsNot) {
  for (const float fps : {60.0f, 0.0f}) {
    SCOPED_TRACE(fps);
    MakeLoop(fps);
    app.frames = 0;
    app.steps.clear();
    app.stop_at = 3;
    float duration = 0.0f;
    app.on_update = [&](unsigned frame) {
      if (frame == 2) Clock().Clock().Advance(3000);
      if (frame == 3) duration = loop->GetLastFrameDuration();
    };
    EXPECT_EQ(loop->Run(&app), 1);
    ASSERT_EQ(app.steps.size(), 3u);
    EXPECT_NEAR(app.steps[2], fps > 0 ? 1.0f / fps : 0.01f, 1e-6f);
    EXPECT_NEAR(duration, 3.0f, 0.002f);
    DestroyLoop();
  }
}

TEST_F(LoopClockTest, FirstStepIsZeroAndRealFpsWaitsForTheSecondFrame) {
  MakeLoop(60.0f);
  std::vector<float> real_fps;
  app.stop_at = 3;
  app.on_update = [&](unsigned) { real_fps.push_back(loop->GetRealFps()); };
  EXPECT_EQ(loop->GetRealFps(), 0.0f);
  EXPECT_EQ(loop->Run(&app), 1);
  ASSERT_EQ(app.steps.size(), 3u);
  EXPECT_EQ(app.steps[0], 0.0f);
  EXPECT_FLOAT_EQ(app.steps[1], 0.017f);
  EXPECT_EQ(real_fps[0], 0.0f);
  EXPECT_GT(real_fps[1], 0.0f);
  EXPECT_EQ(loop->GetFrameNumber(), 3u);
}

TEST_F(LoopClockTest, MillisecondClockKeepsRisingAcrossTheHundredSecondFold) {
  MakeLoop(-1.0f);
  std::vector<int> times;
  bool folded = false;
  app.on_update = [&](unsigned) {
    times.push_back(loop->GetTimeMs());
    // Every timer of the game reads the same value.
    EXPECT_EQ(GetTimeMs(), loop->GetTimeMs());
    EXPECT_EQ(static_cast<int>(core::loop_clock::NowMs()), loop->GetTimeMs());
    EXPECT_NEAR(loop->GetTime(), loop->GetTimeMs() / 1000.0f, 0.002f);
    if (loop->GetTime() > 100.5f) folded = true;
    Clock().Clock().Advance(37);
  };
  app.stop_at = 3000;
  EXPECT_EQ(loop->Run(&app), 1);
  EXPECT_TRUE(folded);
  for (size_t i = 1; i < times.size(); ++i) ASSERT_GT(times[i], times[i - 1]) << "frame " << i + 1;
}

TEST_F(LoopClockTest, SystemClockAndLoopClockFollowTheirSources) {
  MakeLoop(60.0f);
  Clock().Clock().Advance(500);
  EXPECT_EQ(core::system_clock::NowMs(), Clock().Peek());
  DestroyLoop();
  EXPECT_EQ(core::loop_clock::NowMs(), 0u);  // the loop's hook is gone with it
}

}  // namespace
}  // namespace zant::test
