#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "core/random.h"
#include "support/FakeClocks.h"

namespace {

using zant::core::Random;
using zant::core::RandomFloat;
using zant::core::SeedRandom;

// The expected values below were worked out from the generator's formula by hand:
// seed = seed * 214013 + 2531011 (mod 2^32), then lo + (seed ^ (seed >> 15)) mod (hi - lo + 1).

TEST(RandomTest, GoldenSequencesFromASeed) {
  struct Case {
    uint32_t seed;
    int lo, hi;
    std::vector<int> values;
  } cases[] = {
      {1, 0, 99, {79, 32, 87, 53, 11, 39}},
      {12345, -50, 50, {24, 5, 41, 44, 19, -49}},
      {777, 0, 1000, {408, 928, 178, 292}},
      // The full int range: span 2^32 wraps to 0 and the mixed seed is taken whole.
      {1, INT_MIN, INT_MAX, {-2144738669, 1210214084, -1732331961}},
  };
  for (const Case& c : cases) {
    SeedRandom(c.seed);
    for (int expected : c.values) EXPECT_EQ(Random(c.lo, c.hi), expected) << "seed " << c.seed;
  }
}

TEST(RandomTest, ReversedBoundsStillAnswerWithoutFault) {
  // (5, 4): hi - lo + 1 is 0, the full range. (5, 3): the span is 2^32 - 1.
  SeedRandom(1);
  EXPECT_EQ(Random(5, 4), 2744984);
  SeedRandom(1);
  EXPECT_EQ(Random(5, 3), 2744984);
}

TEST(RandomTest, BoundsAreKeptAndBothEndsReached) {
  SeedRandom(4242);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Random(5, 5), 5);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int value = Random(0, 9);
    ASSERT_GE(value, 0);
    ASSERT_LE(value, 9);
    seen.insert(value);
  }
  EXPECT_EQ(seen.size(), 10u);
  for (int i = 0; i < 2000; ++i) {
    const int value = Random(-3, -1);
    ASSERT_GE(value, -3);
    ASSERT_LE(value, -1);
  }
}

TEST(RandomTest, RandomFloatGoldenValues) {
  // seed >> 16 after each step from seed 1: 41, 51235, 6334.
  const float f = 1.0f / 65535.0f;
  SeedRandom(1);
  EXPECT_FLOAT_EQ(RandomFloat(0.0f, 1.0f), 41.0f * f);
  EXPECT_FLOAT_EQ(RandomFloat(10.0f, 20.0f), 10.0f + 10.0f * 51235.0f * f);
  EXPECT_FLOAT_EQ(RandomFloat(-2.0f, 2.0f), -2.0f + 4.0f * 6334.0f * f);
}

TEST(RandomTest, RandomFloatEndsOfTheRange) {
  // The next seed of 4082038149 has its upper half 0, that of 3254384005 its upper half 65535.
  SeedRandom(4082038149u);
  EXPECT_EQ(RandomFloat(-10.0f, -3.7f), -10.0f);
  // Here the formula alone lands one float step above hi.
  SeedRandom(3254384005u);
  EXPECT_EQ(RandomFloat(-10.0f, -3.7f), -3.7f);
  SeedRandom(3254384005u);
  EXPECT_EQ(RandomFloat(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, SeedZeroTakesTheSystemClock) {
  zant::test::FakeClocks clocks;
  zant::test::FakeClocks::system_ms = 12345;
  SeedRandom(0);
  EXPECT_EQ(Random(-50, 50), 24);  // as seed 12345 above
  EXPECT_EQ(Random(-50, 50), 5);
}

}  // namespace
