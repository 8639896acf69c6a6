/*
 * Compares the scalar and vector helpers with known results, mostly from small tables of inputs
 * and answers. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include "core/math.h"

namespace {

using zant::core::vec2;

TEST(MathTest, NormalizeGivesUnitLengthInTheSameDirection) {
  struct Case {
    vec2 in, out;
  } cases[] = {
      {{3.0f, 4.0f}, {0.6f, 0.8f}},
      {{-5.0f, 0.0f}, {-1.0f, 0.0f}},
      {{0.0f, 0.25f}, {0.0f, 1.0f}},
      {{-6.0f, -8.0f}, {-0.6f, -0.8f}},
  };
  for (const Case& c : cases) {
    // Normalize writes to its argument, so the const entry is copied and stays intact for the
    // failure message.
    vec2 v = c.in;
    zant::core::Normalize(v);
    EXPECT_FLOAT_EQ(v.x, c.out.x) << c.in.x << "," << c.in.y;
    EXPECT_FLOAT_EQ(v.y, c.out.y) << c.in.x << "," << c.in.y;
  }
}

TEST(MathTest, NormalizeLeavesZeroVectorUnchanged) {
  vec2 zero;
  zant::core::Normalize(zero);
  EXPECT_EQ(zero, vec2(0.0f, 0.0f));
}

TEST(MathTest, RoundTiesToEven) {
  // Halves go to the even neighbour: 1.5 and 2.5 both give 2, while 127.5 gives 128 and 254.5
  // gives 254.
  struct Case {
    float in;
    int out;
  } cases[] = {{0.0f, 0},  {0.4f, 0},   {0.5f, 0},   {0.6f, 1},   {1.5f, 2},     {2.5f, 2},     {3.5f, 4},
               {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2}, {-2.6f, -3}, {128.0f, 128}, {127.5f, 128}, {254.5f, 254}};
  for (const Case& c : cases) EXPECT_EQ(zant::core::Round(c.in), c.out) << c.in;
}

TEST(MathTest, AbsAndSin) {
  EXPECT_EQ(zant::core::Abs(-2.5f), 2.5f);
  EXPECT_EQ(zant::core::Abs(2.5f), 2.5f);
  EXPECT_EQ(zant::core::Sin(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(zant::core::Sin(1.5707964f), 1.0f);
  EXPECT_FLOAT_EQ(zant::core::Sin(-0.5235988f), -0.5f);
}

}  // namespace
