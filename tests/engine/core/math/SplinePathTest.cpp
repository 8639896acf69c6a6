#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "core/spline_path.h"
#include "support/RecordingLog.h"

namespace {

using zant::core::curve_method;
using zant::core::LinearMethod;
using zant::core::spline_path;
using zant::core::SplineMethod;
using zant::core::vec2;

void ExpectNear(const vec2& actual, const vec2& expected, float tolerance, float t) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x at t " << t;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y at t " << t;
}

TEST(SplinePathTest, EmptyPathAnswersTheOrigin) {
  spline_path path;
  EXPECT_EQ(path.GetPoint(0.5f), vec2(0.0f, 0.0f));
  path.SetPoints({}, SplineMethod);
  EXPECT_EQ(path.GetPoint(1.0f), vec2(0.0f, 0.0f));
  EXPECT_EQ(path.GetLength(), 0.0f);
}

TEST(SplinePathTest, PathOfEqualPointsAnswersThatPoint) {
  for (curve_method method : {LinearMethod, SplineMethod}) {
    for (size_t count : {1u, 2u, 5u}) {
      spline_path path(std::vector<vec2>(count, vec2(7.0f, -3.0f)), method);
      for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 2.0f}) EXPECT_EQ(path.GetPoint(t), vec2(7.0f, -3.0f)) << count;
      EXPECT_EQ(path.GetLength(), 0.0f);
    }
  }
}

TEST(SplinePathTest, StraightLineAtFractions) {
  // Two points, and uneven collinear points (which the spline also keeps straight).
  const std::vector<std::vector<vec2>> lines = {
      {{10.0f, 20.0f}, {110.0f, 20.0f}},
      {{10.0f, 20.0f}, {40.0f, 20.0f}, {40.0f, 20.0f}, {110.0f, 20.0f}},
  };
  for (curve_method method : {LinearMethod, SplineMethod}) {
    for (const auto& points : lines) {
      spline_path path(points, method);
      EXPECT_NEAR(path.GetLength(), 100.0f, 1e-3f);
      for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.77f, 1.0f})
        ExpectNear(path.GetPoint(t), vec2(10.0f + 100.0f * t, 20.0f), 1e-3f, t);
    }
  }
}

TEST(SplinePathTest, ShortPathStillEndsAtItsLastPoint) {
  // Shorter than one step of the length table.
  spline_path path({{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.5f}}, LinearMethod);
  ExpectNear(path.GetPoint(0.0f), vec2(0.0f, 0.0f), 1e-5f, 0.0f);
  ExpectNear(path.GetPoint(1.0f), vec2(1.0f, 0.5f), 1e-5f, 1.0f);
}

TEST(SplinePathTest, CornerPathFollowsBothLegsAtEvenSpeed) {
  // Length 198 gives steps of 2 in the length table; the corner at 99 falls inside one.
  spline_path path({{0.0f, 0.0f}, {99.0f, 0.0f}, {99.0f, 99.0f}}, LinearMethod);
  EXPECT_NEAR(path.GetLength(), 198.0f, 1.5f);
  ExpectNear(path.GetPoint(0.0f), vec2(0.0f, 0.0f), 1e-3f, 0.0f);
  ExpectNear(path.GetPoint(0.25f), vec2(49.5f, 0.0f), 1.0f, 0.25f);
  ExpectNear(path.GetPoint(0.75f), vec2(99.0f, 49.5f), 1.0f, 0.75f);
  ExpectNear(path.GetPoint(1.0f), vec2(99.0f, 99.0f), 1e-3f, 1.0f);
}

// Through the curved spline the parameter runs at an uneven speed; walked by length,
// equal steps of t must cover nearly equal distances.
TEST(SplinePathTest, SplinePathIsWalkedAtEvenSpeed) {
  const std::vector<vec2> points = {{0.0f, 0.0f}, {300.0f, 0.0f}, {320.0f, 200.0f}, {0.0f, 220.0f}, {-40.0f, 60.0f}};
  spline_path path(points, SplineMethod);
  ExpectNear(path.GetPoint(0.0f), points.front(), 1e-3f, 0.0f);
  ExpectNear(path.GetPoint(1.0f), points.back(), 1e-2f, 1.0f);

  const int steps = 200;
  std::vector<float> distances;
  vec2 previous = path.GetPoint(0.0f);
  for (int i = 1; i <= steps; ++i) {
    const vec2 p = path.GetPoint(static_cast<float>(i) / steps);
    distances.push_back(std::hypot(p.x - previous.x, p.y - previous.y));
    previous = p;
  }
  const auto [shortest, longest] = std::minmax_element(distances.begin(), distances.end());
  EXPECT_LT(*longest / *shortest, 1.12f);
  float walked = 0.0f;
  for (float d : distances) walked += d;
  EXPECT_NEAR(walked, path.GetLength(), path.GetLength() * 0.01f);
}

TEST(SplinePathTest, ScaledRotatedAndOffsetPath) {
  const std::vector<vec2> points = {{5.0f, 5.0f}, {15.0f, 5.0f}};
  spline_path path(points, LinearMethod);

  // Twice as long in x, then a quarter turn about the first point: (5, 5) to (5, 25).
  path.SetTransform(vec2(0.0f, 0.0f), vec2(2.0f, 1.0f), 90.0f);
  EXPECT_NEAR(path.GetLength(), 20.0f, 1e-3f);
  for (float t : {0.0f, 0.5f, 1.0f}) ExpectNear(path.GetPoint(t), vec2(5.0f, 5.0f + 20.0f * t), 1e-3f, t);

  // The pivot moved to (10, 5): it stays at the first point, so the path starts 5 before it.
  path.SetTransform(vec2(5.0f, 0.0f), vec2(1.0f, 1.0f), 0.0f);
  for (float t : {0.0f, 0.5f, 1.0f}) ExpectNear(path.GetPoint(t), vec2(10.0f * t, 5.0f), 1e-3f, t);

  // Half size, turned back: from (5, 5) leftwards by 5.
  path.SetTransform(vec2(0.0f, 0.0f), vec2(0.5f, 0.5f), 180.0f);
  for (float t : {0.0f, 0.5f, 1.0f}) ExpectNear(path.GetPoint(t), vec2(5.0f - 5.0f * t, 5.0f), 1e-3f, t);

  // New points drop the transform.
  path.SetPoints(points, LinearMethod);
  ExpectNear(path.GetPoint(1.0f), vec2(15.0f, 5.0f), 1e-3f, 1.0f);
}

TEST(SplinePathTest, PathTurningBackWithinAStepStaysFinite) {
  // Steps of 2 in the length table; the turn at 99 falls in the middle of one, whose
  // chord is then 0.
  spline_path path({{0.0f, 0.0f}, {99.0f, 0.0f}, {0.0f, 0.0f}}, LinearMethod);
  for (int i = 0; i <= 400; ++i) {
    const float t = static_cast<float>(i) / 400.0f;
    const vec2 p = path.GetPoint(t);
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "at t " << t;
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    EXPECT_GE(p.x, -1e-3f);
    EXPECT_LE(p.x, 99.0f);
  }
  ExpectNear(path.GetPoint(0.5f), vec2(98.0f, 0.0f), 1.5f, 0.5f);
  ExpectNear(path.GetPoint(1.0f), vec2(0.0f, 0.0f), 1e-3f, 1.0f);
}

TEST(SplinePathTest, PathWithoutFiniteLengthStaysAtItsFirstPointAndSaysSo) {
  zant::test::ScopedRecordingLog log;
  const float inf = std::numeric_limits<float>::infinity();
  spline_path path({{3.0f, 4.0f}, {inf, 0.0f}, {10.0f, 10.0f}}, SplineMethod);
  EXPECT_EQ(path.GetPoint(0.5f), vec2(3.0f, 4.0f));
  EXPECT_EQ(log->Lines("Warning"),
            std::vector<std::string>{"Path of 3 points has no finite length; it stays at its first point."});
}

// Like curves, paths keep their current stretch; jumping about must not change answers.
TEST(SplinePathTest, AnyOrderOfQueriesGivesTheFreshPoint) {
  spline_path built({{0.0f, 0.0f}, {200.0f, 40.0f}, {260.0f, 300.0f}, {-50.0f, 320.0f}, {-80.0f, 10.0f}}, SplineMethod);
  const spline_path pristine = built;
  std::vector<float> queries = {0.9f, 0.1f, 0.55f, 0.56f, 0.54f, 0.02f, 0.99f, 0.3f, 0.7f, -0.2f, 1.3f, 0.45f};
  for (float t = 0.0f; t <= 1.0f; t += 0.013f) queries.push_back(t);
  for (float t = 1.0f; t >= 0.0f; t -= 0.017f) queries.push_back(t);
  for (float t : queries) {
    spline_path fresh = pristine;
    EXPECT_EQ(built.GetPoint(t), fresh.GetPoint(t)) << "at t " << t;
  }
}

// Paths built from the same points, method, tolerance and transform share one build;
// anything that changes the build gives its own. Each keeps its own place on it.
TEST(SplinePathTest, PathsBuiltAlikeShareOneBuild) {
  const std::vector<vec2> points = {{0.0f, 0.0f}, {120.0f, 30.0f}, {160.0f, 200.0f}, {-20.0f, 260.0f}, {-60.0f, 40.0f}};
  spline_path a(points, SplineMethod);
  spline_path b(points, SplineMethod);
  ASSERT_NE(nullptr, a.GetBuilt());
  EXPECT_EQ(a.GetBuilt(), b.GetBuilt());

  std::vector<vec2> moved = points;
  moved[2].x += 0.5f;
  EXPECT_NE(a.GetBuilt(), spline_path(moved, SplineMethod).GetBuilt());
  EXPECT_NE(a.GetBuilt(), spline_path(points, LinearMethod).GetBuilt());
  EXPECT_NE(a.GetBuilt(), spline_path(points, SplineMethod, 0.1f).GetBuilt());

  spline_path turned(points, SplineMethod);
  turned.SetTransform(vec2(1.0f, 2.0f), vec2(1.5f, 1.0f), 30.0f);
  EXPECT_NE(a.GetBuilt(), turned.GetBuilt());
  b.SetTransform(vec2(1.0f, 2.0f), vec2(1.5f, 1.0f), 30.0f);
  EXPECT_EQ(turned.GetBuilt(), b.GetBuilt());
  b.SetTransform(vec2(), vec2(1.0f, 1.0f), 0.0f);
  EXPECT_EQ(a.GetBuilt(), b.GetBuilt());

  // Walked in opposite directions at once, each answers what a path of its own does.
  for (int i = 0; i <= 50; ++i) {
    const float t = static_cast<float>(i) / 50.0f;
    spline_path fresh_forward(points, SplineMethod), fresh_back(points, SplineMethod);
    EXPECT_EQ(a.GetPoint(t), fresh_forward.GetPoint(t)) << t;
    EXPECT_EQ(b.GetPoint(1.0f - t), fresh_back.GetPoint(1.0f - t)) << t;
  }
}

// The shared build lives as long as any path holds it: when the other paths are gone
// or rebuilt, a copy still walks it.
TEST(SplinePathTest, SharedBuildOutlivesThePathsThatMadeIt) {
  std::vector<vec2> points;
  for (int i = 0; i < 40; ++i) {
    const float a = static_cast<float>(i) * 0.4f;
    points.emplace_back(std::cos(a) * (100.0f + 5.0f * i), std::sin(a) * 80.0f);
  }
  std::vector<vec2> expected;
  {
    spline_path reference(points, SplineMethod);
    for (int i = 0; i <= 20; ++i) expected.push_back(reference.GetPoint(static_cast<float>(i) / 20.0f));
  }
  auto first = std::make_unique<spline_path>(points, SplineMethod);
  spline_path copy = *first;
  spline_path rebuilt(points, SplineMethod);
  first.reset();
  rebuilt.SetPoints({{0.0f, 0.0f}, {1.0f, 1.0f}}, LinearMethod);
  for (int i = 0; i <= 20; ++i) EXPECT_EQ(copy.GetPoint(static_cast<float>(i) / 20.0f), expected[i]) << i;
}

}  // namespace
