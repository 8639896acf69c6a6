// The frame-time ring: its size rule and the measured rate before and after it wraps.
#include <gtest/gtest.h>

#include "systems/loop/impl/TimingCounter.h"

namespace zant::engine_impl {
namespace {

TEST(TimingCounterTest, CapacityIsAtLeastTen) {
  TimingCounter counter;
  EXPECT_EQ(counter.GetCapacity(), 100u);
  const std::pair<unsigned, unsigned> cases[] = {{0, 10}, {3, 10}, {10, 10}, {11, 11}, {480, 480}};
  for (const auto& [asked, got] : cases) {
    counter.SetCapacity(asked);
    EXPECT_EQ(counter.GetCapacity(), got) << asked;
  }
}

TEST(TimingCounterTest, FirstTickOnlyMarksTheStart) {
  TimingCounter counter;
  counter.Tick(5000);
  EXPECT_EQ(counter.GetStart(), 5000u);
  EXPECT_EQ(counter.GetFrames(), 1u);
  EXPECT_EQ(counter.GetNewest(), 0u);
  EXPECT_EQ(counter.GetFps(), 0.0f);
}

TEST(TimingCounterTest, FpsOverTheRingBeforeAndAfterItWraps) {
  TimingCounter counter;
  counter.SetCapacity(10);
  const uint32_t start = 0xFFFFFF00u;  // across the clock's wrap as well
  counter.Tick(start);
  // Ticks 10 ms apart: before the wrap the ring's oldest is the start.
  for (unsigned i = 1; i <= 5; ++i) counter.Tick(start + i * 10);
  EXPECT_FLOAT_EQ(counter.GetFps(), 5.0f * 1000.0f / 50.0f);
  EXPECT_EQ(counter.GetNewest(), 50u);
  EXPECT_EQ(counter.GetPrevious(), 40u);
  for (unsigned i = 6; i <= 30; ++i) counter.Tick(start + i * 10);
  // Wrapped: ten frames over the span back to the stamp being replaced.
  EXPECT_FLOAT_EQ(counter.GetFps(), 10.0f * 1000.0f / 100.0f);
  EXPECT_EQ(counter.GetFrames(), 31u);
}

TEST(TimingCounterTest, EqualStampsGiveZero) {
  TimingCounter counter;
  counter.Tick(100);
  counter.Tick(100);
  EXPECT_EQ(counter.GetFps(), 0.0f);
}

}  // namespace
}  // namespace zant::engine_impl
