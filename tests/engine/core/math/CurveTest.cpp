#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/curve.h"
#include "support/DebugCapture.h"

namespace {

using zant::core::curve;
using zant::core::curve_method;
using zant::core::LinearMethod;
using zant::core::SplineMethod;

struct Sample {
  float x, value;
};

void ExpectSamples(curve& c, const std::vector<Sample>& samples, float tolerance) {
  for (const Sample& s : samples) EXPECT_NEAR(c.GetValue(s.x), s.value, tolerance) << "at " << s.x;
}

TEST(CurveTest, NoKeysAnswersTheConstant) {
  for (curve_method method : {LinearMethod, SplineMethod}) {
    curve c(3.5f);
    c.Build({}, {}, method);
    for (float x : {-100.0f, 0.0f, 0.5f, 1e6f}) EXPECT_EQ(c.GetValue(x), 3.5f);
  }
  EXPECT_EQ(curve().GetValue(7.0f), 0.0f);
}

TEST(CurveTest, OneKeyAnswersItsValueEverywhere) {
  for (curve_method method : {LinearMethod, SplineMethod}) {
    curve c(3.5f);
    c.Build({2.0f}, {-4.0f}, method);
    for (float x : {-100.0f, 2.0f, 2.5f, 1e6f}) EXPECT_EQ(c.GetValue(x), -4.0f);
  }
}

TEST(CurveTest, RebuildReplacesTheOldTable) {
  curve c;
  c.Build({0.0f, 1.0f, 2.0f}, {0.0f, 10.0f, 0.0f}, LinearMethod);
  EXPECT_EQ(c.GetValue(1.5f), 5.0f);  // leaves segment 1 current
  c.Build({0.0f, 4.0f}, {1.0f, 5.0f}, LinearMethod);
  EXPECT_EQ(c.GetValue(1.5f), 2.5f);
  c.Build({}, {}, LinearMethod);
  EXPECT_EQ(c.GetValue(1.5f), 0.0f);
}

TEST(CurveTest, LinearMidpointsAndExtrapolation) {
  curve two;
  two.Build({0.0f, 1.0f}, {0.0f, 10.0f}, LinearMethod);
  ExpectSamples(two, {{0.5f, 5.0f}, {0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 20.0f}, {-1.0f, -10.0f}}, 0.0f);

  curve several;
  several.Build({0.0f, 1.0f, 3.0f, 4.0f}, {0.0f, 10.0f, -10.0f, 5.0f}, LinearMethod);
  ExpectSamples(several,
                {{0.5f, 5.0f},
                 {2.0f, 0.0f},
                 {2.5f, -5.0f},
                 {3.5f, -2.5f},
                 {1.0f, 10.0f},
                 {3.0f, -10.0f},
                 {6.0f, 35.0f},     // the last segment goes on
                 {-2.0f, -20.0f}},  // and so does the first
                1e-5f);
}

TEST(CurveTest, SplineThroughTwoKeysIsTheLine) {
  curve c;
  c.Build({1.0f, 3.0f}, {2.0f, 6.0f}, SplineMethod);
  for (float x : {-1.0f, 0.0f, 1.0f, 1.5f, 2.0f, 2.75f, 3.0f, 5.0f}) EXPECT_NEAR(c.GetValue(x), 2.0f * x, 1e-5f) << x;
}

// The spline's ends are parabolas and its inner joints match slope and bend, so keys
// taken from any parabola give back that parabola exactly, between and beyond the keys.
TEST(CurveTest, SplineReproducesAParabolaThroughUnevenKeys) {
  const auto parabola = [](float x) { return 2.0f * x * x - 3.0f * x + 1.0f; };
  const std::vector<float> keys = {0.0f, 0.5f, 2.0f, 3.0f, 4.5f, 7.0f};
  std::vector<float> values;
  for (float k : keys) values.push_back(parabola(k));
  curve c;
  c.Build(keys, values, SplineMethod);
  for (float x = -2.0f; x <= 9.0f; x += 0.125f) EXPECT_NEAR(c.GetValue(x), parabola(x), 1e-3f) << x;
}

TEST(CurveTest, SplinePassesThroughEveryKeyWithContinuousSlope) {
  const std::vector<float> keys = {0.0f, 1.0f, 2.5f, 3.0f, 5.0f, 6.0f};
  const std::vector<float> values = {0.0f, 3.0f, -1.0f, 4.0f, 2.0f, 2.5f};
  curve c;
  c.Build(keys, values, SplineMethod);
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_NEAR(c.GetValue(keys[i]), values[i], 1e-4f) << keys[i];

  const float e = 1e-3f;
  for (size_t i = 1; i + 1 < keys.size(); ++i) {
    const float k = keys[i];
    const float left = (c.GetValue(k) - c.GetValue(k - e)) / e;
    const float right = (c.GetValue(k + e) - c.GetValue(k)) / e;
    EXPECT_NEAR(left, right, 0.05f) << "slope at key " << k;
    // Not merely the straight segments either side.
    EXPECT_GT(std::abs(right - (values[i + 1] - values[i]) / (keys[i + 1] - keys[i])), 0.1f) << k;
  }
}

TEST(CurveTest, MismatchedKeysAndValuesUseTheCommonPart) {
  zant::test::DebugCapture capture;
  curve c;
  c.Build({0.0f, 1.0f, 2.0f}, {0.0f, 10.0f}, LinearMethod);
  EXPECT_FALSE(capture.Lines().empty());
  EXPECT_EQ(c.GetValue(2.0f), 20.0f);
}

// Queries that jump about use the cached segment, its neighbours or a search; each
// must give the value that a fresh copy of the curve (at its first segment) gives.
class CurveJumpTest : public ::testing::TestWithParam<curve_method> {};

TEST_P(CurveJumpTest, AnyOrderOfQueriesGivesTheFreshValue) {
  std::vector<float> keys, values;
  for (int i = 0; i < 20; ++i) {
    keys.push_back(static_cast<float>(i) * 1.5f);
    values.push_back(static_cast<float>((i * 7) % 5) - 0.3f * static_cast<float>(i));
  }
  curve built;
  built.Build(keys, values, GetParam());
  const curve pristine = built;

  std::vector<float> queries = {0.3f,  20.2f, 7.7f, 7.9f, 8.1f,  2.2f, 28.4f, -3.1f, 35.0f, 10.4f, 9.6f,
                                12.1f, 1.6f,  1.4f, 0.1f, -0.2f, 4.6f, 4.4f,  26.9f, 25.6f, 0.7f};
  for (float x = -1.1f; x < 30.0f; x += 0.35f) queries.push_back(x);  // forward, neighbour by neighbour
  for (float x = 30.2f; x > -1.0f; x -= 0.35f) queries.push_back(x);  // and back
  for (float x : queries) {
    curve fresh = pristine;
    const float expected = fresh.GetValue(x);
    EXPECT_EQ(built.GetValue(x), expected) << "at " << x;
  }
  // On a key the two segments that meet there agree.
  for (float k : keys) {
    curve fresh = pristine;
    EXPECT_NEAR(built.GetValue(k), fresh.GetValue(k), 1e-4f) << "at key " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, CurveJumpTest, ::testing::Values(LinearMethod, SplineMethod));

}  // namespace
