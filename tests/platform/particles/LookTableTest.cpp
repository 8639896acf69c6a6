/*
 * Checks that a LookTable, built from five curves for size, alpha, red, green and blue, gives the
 * same look at a time t as the curves themselves. The curves act as the reference: the first test
 * compares every channel over a dense set of times and around the keys, where a sampled table is
 * most likely to differ. The second covers the ends, times outside 0 to 1, NaN and the empty
 * table.
 */
#include "platform/particles/LookTable.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace zant::platform {
namespace {

Curve Keys(std::vector<CurveKey> keys) {
  Curve curve;
  curve.SetKeys(std::move(keys));
  return curve;
}

// The sampled look against the curves themselves, over t in fine steps and at and
// beside every key, for curves with corners inside a step, jumps (at 0, on a step
// boundary, inside a step) and keys on boundaries.
TEST(LookTableTest, AnswersWhatTheCurvesAnswer) {
  struct Case {
    const char* name;
    // In the order the LookTable constructor takes them. Colours run from 0 to 255 and alpha from
    // 0 to 1, hence the looser tolerance for colours below.
    Curve size, alpha, red, green, blue;
  };
  const Case cases[] = {
      {"constant", Curve(2.0f), Curve(1.0f), Curve(255.0f), Curve(128.0f), Curve(0.0f)},
      {"corners inside steps", Keys({{0.0f, 1.0f}, {0.3f, 2.0f}, {0.6f, 1.5f}, {1.0f, 0.0f}}),
       Keys({{0.0f, 0.0f}, {0.1f, 1.0f}, {0.7f, 0.8f}, {1.0f, 0.0f}}),
       Keys({{0.0f, 255.0f}, {0.2f, 255.0f}, {0.5f, 255.0f}, {1.0f, 64.0f}}),
       Keys({{0.0f, 255.0f}, {0.2f, 255.0f}, {0.5f, 128.0f}, {1.0f, 0.0f}}),
       Keys({{0.0f, 255.0f}, {0.2f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}})},
      {"jumps at 0, on a boundary and inside a step", Keys({{0.0f, 1.0f}, {0.0f, 3.0f}, {1.0f, 1.0f}}),
       Keys({{0.0f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}}),
       Keys({{0.0f, 0.0f}, {0.4013f, 200.0f}, {0.4013f, 10.0f}, {1.0f, 255.0f}}), Curve(255.0f),
       Keys({{0.25f, 0.0f}, {0.75f, 255.0f}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LookTable table(c.size, c.alpha, c.red, c.green, c.blue);
    std::vector<float> ts;
    // The factor 1.0001 moves the times off the exact multiples of 1/4096 and takes the last one
    // just past 1.
    for (int i = 0; i <= 4096; ++i) ts.push_back(static_cast<float>(i) / 4096.0f * 1.0001f);
    // Adds the time of each key and its nearest floats on both sides, so a jump is checked before,
    // at and after it.
    for (const Curve* curve : {&c.size, &c.alpha, &c.red, &c.green, &c.blue})
      for (const CurveKey& key : curve->Keys())
        for (float t : {key.t, std::nextafter(key.t, 0.0f), std::nextafter(key.t, 2.0f)}) ts.push_back(t);
    for (float t : ts) {
      SCOPED_TRACE(t);
      const ParticleLook look = table.At(t);
      EXPECT_NEAR(look.size, c.size.At(t), 1e-5f);
      EXPECT_NEAR(look.alpha, c.alpha.At(t), 1e-6f);
      EXPECT_NEAR(look.red, c.red.At(t), 1e-4f);
      EXPECT_NEAR(look.green, c.green.At(t), 1e-4f);
      EXPECT_NEAR(look.blue, c.blue.At(t), 1e-4f);
    }
  }
}

TEST(LookTableTest, EndsAndOddTimesAreTheCurvesOwnValues) {
  const Curve size = Keys({{0.0f, 1.0f}, {1.0f, 3.0f}});
  const LookTable table(size, Curve(1.0f), Curve(255.0f), Curve(255.0f), Curve(255.0f));
  EXPECT_FALSE(table.Empty());
  EXPECT_TRUE(LookTable().Empty());
  EXPECT_EQ(table.At(0.0f).size, 1.0f);
  // Halfway from 1 to 3 is 2, compared exactly: at these times the table may add no rounding of
  // its own.
  EXPECT_EQ(table.At(0.5f).size, 2.0f);
  EXPECT_EQ(table.At(1.0f).size, 3.0f);
  for (float t : {-0.5f, 1.5f, INFINITY, -INFINITY}) EXPECT_EQ(table.At(t).size, size.At(t)) << t;
  // NaN is not equal to itself, so a NaN answer needs its own test beside the comparison with the
  // curve.
  EXPECT_TRUE(std::isnan(table.At(NAN).size) || table.At(NAN).size == size.At(NAN));
}

}  // namespace
}  // namespace zant::platform
