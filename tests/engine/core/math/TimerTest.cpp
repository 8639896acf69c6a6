/*
 * Drives timers by hand-set fake clocks, so elapsed time, remaining time and expiry can be checked
 * to the millisecond. Each test sets the clock, changes the timer's state and moves the clock on
 * before reading the results. Between them the tests cover the moves among stopped, running and
 * paused, and a 32-bit clock that wraps.
 */
#include <gtest/gtest.h>

#include "core/timer.h"
#include "support/FakeClocks.h"

namespace {

using zant::core::timer;
using zant::test::FakeClocks;

// The clocks member is declared before t, so it is constructed first and destroyed last, and the
// timer lives wholly within its lifetime.
class TimerTest : public ::testing::Test {
protected:
  void At(uint32_t ms) { FakeClocks::loop_ms = ms; }

  FakeClocks clocks;
  timer t;
};

TEST_F(TimerTest, NeverRunTimerIsStoppedAndNeverExpires) {
  At(5000);
  EXPECT_TRUE(t.IsStopped());
  EXPECT_EQ(t.GetState(), timer::stopped);
  EXPECT_EQ(t.GetElapsed(), 0u);
  EXPECT_FALSE(t.IsExpired());  // even with duration 0
  t.SetDuration(100);
  EXPECT_FALSE(t.IsExpired());
  EXPECT_EQ(t.GetRemaining(), 100u);
  t.Pause();  // only a running timer pauses
  EXPECT_TRUE(t.IsStopped());
}

TEST_F(TimerTest, CountdownExpiresWhenElapsedReachesTheDuration) {
  At(1000);
  t.Restart(500);
  EXPECT_TRUE(t.IsRunning());
  EXPECT_EQ(t.GetDuration(), 500u);
  struct Case {
    uint32_t now, elapsed, remaining;
    bool expired;
  } cases[] = {
      {1000, 0, 500, false}, {1250, 250, 250, false}, {1499, 499, 1, false}, {1500, 500, 0, true}, {1900, 900, 0, true},
  };
  for (const Case& c : cases) {
    At(c.now);
    EXPECT_EQ(t.GetElapsed(), c.elapsed) << c.now;
    EXPECT_EQ(t.GetRemaining(), c.remaining) << c.now;
    EXPECT_EQ(t.IsExpired(), c.expired) << c.now;
  }
  // A duration written directly counts from the same start.
  t.SetDuration(2000);
  // The clock is still at 1900 from the last case, so 900 ms have elapsed and 2000 - 900 = 1100
  // remain.
  EXPECT_FALSE(t.IsExpired());
  EXPECT_EQ(t.GetRemaining(), 1100u);
}

TEST_F(TimerTest, StopFreezesElapsedAndRunStartsAgainFromZero) {
  At(100);
  t.Restart(1000);
  At(400);
  t.Stop();
  At(2000);
  EXPECT_TRUE(t.IsStopped());
  EXPECT_EQ(t.GetElapsed(), 300u);
  EXPECT_EQ(t.GetRemaining(), 700u);
  EXPECT_FALSE(t.IsExpired());
  t.Stop();  // stopping again keeps the stamp
  EXPECT_EQ(t.GetElapsed(), 300u);
  // Run after Stop begins a new count, whereas Run after Pause carries on with the old one.
  t.Run();
  EXPECT_EQ(t.GetElapsed(), 0u);
  At(2600);
  EXPECT_EQ(t.GetElapsed(), 600u);
}

TEST_F(TimerTest, RunOnARunningTimerChangesNothing) {
  At(100);
  t.Run();
  At(350);
  t.Run();
  EXPECT_EQ(t.GetElapsed(), 250u);
}

TEST_F(TimerTest, PausedSpanIsNotCounted) {
  At(1000);
  t.Restart(1000);
  At(1400);
  t.Pause();
  EXPECT_TRUE(t.IsPaused());
  At(1700);
  EXPECT_EQ(t.GetElapsed(), 400u);
  t.Pause();  // a second pause does not move the stamp
  At(1700);
  // The 300 ms pause is left out by counting as if the start were 1300 instead of 1000, so 2000
  // gives 700.
  t.Run();
  EXPECT_TRUE(t.IsRunning());
  At(2000);
  EXPECT_EQ(t.GetElapsed(), 700u);  // 300 ms less than the clock moved
  EXPECT_EQ(t.GetRemaining(), 300u);
  At(2300);
  EXPECT_TRUE(t.IsExpired());
}

TEST_F(TimerTest, PausedTimerCanBeExpired) {
  At(0);
  t.Restart(100);
  At(150);
  t.Pause();
  At(10000);
  // Expiry compares the frozen 150 ms with the duration of 100, so being paused does not hide it.
  EXPECT_TRUE(t.IsExpired());
  EXPECT_EQ(t.GetElapsed(), 150u);
}

TEST_F(TimerTest, StoppingAPausedTimerKeepsItsElapsedTime) {
  At(1000);
  t.Run();
  At(1500);
  t.Pause();
  At(5000);
  // Elapsed time must end at the pause (1500 - 1000), not at this later Stop, which would give
  // 4000.
  t.Stop();
  At(9000);
  EXPECT_EQ(t.GetElapsed(), 500u);
}

TEST_F(TimerTest, RestartRunsFromNowWhateverTheState) {
  // Passes 0, 1 and 2 restart a running, a paused and a stopped timer.
  for (int from = 0; from < 3; ++from) {
    At(100);
    t.Run();
    At(200);
    if (from == 1) t.Pause();
    if (from == 2) t.Stop();
    At(900);
    t.Restart(50);
    EXPECT_TRUE(t.IsRunning()) << from;
    EXPECT_EQ(t.GetElapsed(), 0u) << from;
    EXPECT_EQ(t.GetDuration(), 50u) << from;
    // Without this the next pass would find the timer running, its Run would change nothing, and
    // the old start at 900 would remain.
    t.Stop();
  }
}

TEST_F(TimerTest, WrapOfTheClock) {
  At(0xFFFFFF00u);
  t.Restart(0x300);
  At(0x00000100u);  // the clock wrapped
  // Unsigned subtraction is modulo 2^32, so 0x100 - 0xFFFFFF00 still gives 0x200.
  EXPECT_EQ(t.GetElapsed(), 0x200u);
  EXPECT_EQ(t.GetRemaining(), 0x100u);
  EXPECT_FALSE(t.IsExpired());

  // Paused before the wrap, resumed after it.
  At(0xFFFFFFF0u);
  t.Restart(1000);
  At(0xFFFFFFFAu);
  t.Pause();
  At(0x00000064u);
  EXPECT_EQ(t.GetElapsed(), 10u);
  // Resuming at 100 with 10 ms already counted puts the start at 90, hence 110 at time 200.
  t.Run();
  At(0x000000C8u);
  EXPECT_EQ(t.GetElapsed(), 110u);
  At(1089);  // the start moved on to 90
  EXPECT_FALSE(t.IsExpired());
  At(1090);
  EXPECT_TRUE(t.IsExpired());

  // Stopped across the wrap.
  At(0xFFFFFFFFu);
  t.Restart(10);
  At(4);
  t.Stop();
  EXPECT_EQ(t.GetElapsed(), 5u);
}

TEST(TimerClockTest, EachTimerReadsItsOwnClock) {
  FakeClocks clocks;
  zant::core::timer loop_timer;
  zant::core::game_timer play_timer;
  zant::core::system_timer own_timer;
  loop_timer.Run();
  play_timer.Run();
  own_timer.Run();
  // Each clock gets a different value, so a timer reading the wrong one would show it.
  FakeClocks::loop_ms = 10;
  FakeClocks::play_ms = 20;
  FakeClocks::system_ms = 30;
  EXPECT_EQ(loop_timer.GetElapsed(), 10u);
  EXPECT_EQ(play_timer.GetElapsed(), 20u);
  EXPECT_EQ(own_timer.GetElapsed(), 30u);
}

}  // namespace
