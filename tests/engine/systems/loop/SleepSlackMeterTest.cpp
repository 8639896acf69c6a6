// The slack the loop learns from its first sleeps: the samples' high percentile, clamped,
// once a hundred are in.
#include <gtest/gtest.h>

#include <vector>

#include "systems/loop/impl/SleepSlackMeter.h"

namespace zant::test {
namespace {

using engine_impl::SleepSlackMeter;

struct PercentileCase {
  std::vector<uint32_t> samples;
  uint32_t expected;
};

TEST(SleepSlackMeterTest, PercentileIsTheNinetyNinthByNearestRank) {
  std::vector<uint32_t> hundred(100);
  for (uint32_t i = 0; i < 100; ++i) hundred[i] = 100 - i;  // unsorted, 1..100
  std::vector<uint32_t> forty(40, 50);
  forty[7] = 900;  // one outlier among forty is the 99th percentile
  const PercentileCase cases[] = {{{}, 0u}, {{70}, 70u}, {hundred, 99u}, {forty, 900u}};
  for (PercentileCase c : cases)
    EXPECT_EQ(SleepSlackMeter::HighPercentileUs(c.samples.data(), c.samples.size()), c.expected);
}

struct MeterCase {
  const char* name;
  uint32_t usual_us;    // most sleeps
  uint32_t outlier_us;  // one sleep in the hundred
  uint32_t slack_us;
};

TEST(SleepSlackMeterTest, HundredSamplesSetTheClampedSlackOnce) {
  const MeterCase cases[] = {
      {"quiet", 60, 60, SleepSlackMeter::kMinUs},
      {"one busy moment is not the answer", 300, 40000, 300},
      {"busy", 2500, 2500, 2500},
      {"too busy to trust", 9000, 9000, SleepSlackMeter::kMaxUs},
  };
  for (const MeterCase& c : cases) {
    SCOPED_TRACE(c.name);
    SleepSlackMeter meter;
    for (size_t i = 0; i + 1 < SleepSlackMeter::kSamples; ++i) {
      EXPECT_FALSE(meter.Note(i == 40 ? c.outlier_us : c.usual_us));
      ASSERT_EQ(meter.SlackUs(), SleepSlackMeter::kInitialUs) << "sample " << i;
    }
    EXPECT_FALSE(meter.IsMeasured());
    EXPECT_TRUE(meter.Note(c.usual_us));
    EXPECT_TRUE(meter.IsMeasured());
    EXPECT_EQ(meter.SlackUs(), c.slack_us);
    // Measured once: later sleeps change nothing.
    EXPECT_FALSE(meter.Note(100000));
    EXPECT_EQ(meter.SlackUs(), c.slack_us);
  }
}

TEST(SleepSlackMeterTest, LaterSleepsMeasureAgainOverTheLastHundred) {
  SleepSlackMeter meter;
  for (size_t i = 0; i < 2 * SleepSlackMeter::kSamples; ++i) meter.Note(4000);
  ASSERT_EQ(meter.SlackUs(), 4000u);
  // Quiet sleeps push the busy spell out of the window; the slack falls once the busy
  // ones are fewer than one in a hundred, on the next measure.
  size_t quiet = 0;
  while (meter.SlackUs() == 4000u && quiet < 2 * SleepSlackMeter::kSamples) {
    meter.Note(100);
    ++quiet;
  }
  EXPECT_EQ(meter.SlackUs(), SleepSlackMeter::kMinUs);
  EXPECT_GE(quiet, SleepSlackMeter::kSamples - 1);
  EXPECT_LE(quiet, SleepSlackMeter::kSamples - 1 + SleepSlackMeter::kRemeasureEvery);
  // A measure that leaves the slack as it is tells nothing new.
  for (size_t i = 0; i < SleepSlackMeter::kSamples; ++i) EXPECT_FALSE(meter.Note(100));
  EXPECT_EQ(meter.SlackUs(), SleepSlackMeter::kMinUs);
}

}  // namespace
}  // namespace zant::test
