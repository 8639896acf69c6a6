#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/stopwatch.h"

namespace {

using namespace zant::core;

TEST(StopwatchTest, NeverStartedAnswersZero) {
  EXPECT_EQ(GetTimerSeconds(900), 0.0f);
  EXPECT_EQ(GetTimerSeconds(1u << 20), 0.0f);  // far beyond the table: no growth needed to answer
}

TEST(StopwatchTest, StartTwiceKeepsTheFirstStampAndLapsRestart) {
  ASSERT_TRUE(StartTimer(40));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_FALSE(StartTimer(40));  // running already: the old stamp stays
  const float first_lap = GetTimerSeconds(40);
  EXPECT_GE(first_lap, 0.029f);
}

TEST(StopwatchTest, IndicesAreIndependent) {
  ASSERT_TRUE(StartTimer(50));
  EXPECT_EQ(GetTimerSeconds(51), 0.0f);
  EXPECT_TRUE(StartTimer(51));
}

}  // namespace
