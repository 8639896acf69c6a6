/*
 * Checks that the three clocks answer from installed sources, and what each falls back to once the
 * sources are gone.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "core/clock.h"
#include "support/FakeClocks.h"

namespace {

using namespace zant::core;

// The cast keeps the low 32 bits, so this reading wraps about every 49.7 days.
uint32_t SteadyMs() {
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

TEST(ClockTest, SourcesReplaceTheClocks) {
  zant::test::FakeClocks clocks;
  zant::test::FakeClocks::system_ms = 1;
  zant::test::FakeClocks::loop_ms = 2;
  zant::test::FakeClocks::play_ms = 3;
  EXPECT_EQ(system_clock::NowMs(), 1u);
  EXPECT_EQ(loop_clock::NowMs(), 2u);
  EXPECT_EQ(play_clock::NowMs(), 3u);
}

TEST(ClockTest, WithoutASourceLoopAndPlayClocksStandAtZero) {
  { zant::test::FakeClocks clocks; }  // installs sources, then puts the defaults back
  EXPECT_EQ(loop_clock::NowMs(), 0u);
  EXPECT_EQ(play_clock::NowMs(), 0u);
}

TEST(ClockTest, WithoutASourceTheSystemClockIsSteadyMilliseconds) {
  { zant::test::FakeClocks clocks; }
  const uint32_t before = SteadyMs();
  const uint32_t now = system_clock::NowMs();
  const uint32_t after = SteadyMs();
  // Unsigned differences survive a wrap: for 0xFFFFFFFE, 1 and 2 they are 3 and 4.
  EXPECT_LE(now - before, after - before);  // between the two readings, wrap or not
}

}  // namespace
