/*
 * Tests the indexed timers on a clock set by hand, so each lap is an exact number.
 */
#include <gtest/gtest.h>

#include "core/stopwatch.h"
#include "support/FakeClocks.h"

namespace {

using namespace zant::core;
using zant::test::FakeClocks;

TEST(StopwatchTest, NeverStartedAnswersZero) {
  EXPECT_EQ(GetTimerSeconds(900), 0.0f);
  EXPECT_EQ(GetTimerSeconds(1u << 20), 0.0f);
}

TEST(StopwatchTest, EachReadingIsTheLapSinceThePrevious) {
  FakeClocks clocks;
  FakeClocks::system_ms = 1000;
  ASSERT_TRUE(StartTimer(40));
  FakeClocks::system_ms = 1250;
  EXPECT_FALSE(StartTimer(40));  // running already: the first stamp stays
  FakeClocks::system_ms = 3500;
  // 3500 - 1000 is 2500 ms; a restamp at 1250 would give 2.25. Reading starts the next lap, so the
  // one below is 3620 - 3500, or 120 ms.
  EXPECT_FLOAT_EQ(GetTimerSeconds(40), 2.5f);
  FakeClocks::system_ms = 3620;
  EXPECT_FLOAT_EQ(GetTimerSeconds(40), 0.12f);
}

TEST(StopwatchTest, LapAcrossTheClockWrap) {
  FakeClocks clocks;
  FakeClocks::system_ms = 0xFFFFFF00u;
  ASSERT_TRUE(StartTimer(41));
  FakeClocks::system_ms = 0x00000100u;
  // 0x100 - 0xFFFFFF00 wraps to 0x200, which is 512 ms.
  EXPECT_FLOAT_EQ(GetTimerSeconds(41), 0.512f);
}

TEST(StopwatchTest, IndicesAreIndependent) {
  ASSERT_TRUE(StartTimer(50));
  EXPECT_EQ(GetTimerSeconds(51), 0.0f);
  EXPECT_TRUE(StartTimer(51));
}

}  // namespace
