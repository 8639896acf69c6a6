/*
 * Checks the polygon hit test and its placement in the world. Outlines are given in local points
 * and placed by hot spot, scale, angle and position; Contains then takes world coordinates, and
 * points on an edge or corner count as inside.
 */
#include "objects/BoundPolygon.h"

#include <vector>

#include <gtest/gtest.h>

namespace zant {
namespace {

using core::vec2;

TEST(BoundPolygonTest, PointsInsideOutsideAndOnTheOutline) {
  // An L: the square (0, 0)-(20, 20) without its bottom-right quarter, listed closed,
  // open, and in the other direction.
  const std::vector<vec2> closed = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}, {0, 0}};
  // Drops the repeated first point, so the polygon must join the last point to the first by
  // itself.
  const std::vector<vec2> open(closed.begin(), closed.end() - 1);
  const std::vector<vec2> reversed(open.rbegin(), open.rend());
  struct Case {
    float x, y;
    bool inside;
  };
  const Case cases[] = {
      {5, 5, true},   {15, 5, true},  {5, 15, true},   {15, 15, false},  // the missing quarter
      {-1, 5, false}, {25, 5, false}, {5, 25, false},  {10, -3, false},
      {0, 5, true},   {20, 5, true},  {10, 10, true},  {0, 0, true},  // edges and points
      {12, 10, true}, {10, 19, true}, {21, 10, false}, {10, 21, false},
  };
  for (const auto* outline : {&closed, &open, &reversed}) {
    BoundPolygon polygon(*outline, {}, {1, 1}, 0, {});
    for (const Case& c : cases)
      EXPECT_EQ(c.inside, polygon.Contains(c.x, c.y))
          << "(" << c.x << ", " << c.y << ") with " << outline->size() << " points";
  }
}

TEST(BoundPolygonTest, PlacedAroundTheHotSpotScaledTurnedAndMoved) {
  // Each world point is (point - hot spot) * scale + position: for corner (0, 0), x = (0 - 5) * 2
  // + 100 = 90 and y = (0 - 2) * 1 + 50 = 48.
  BoundPolygon polygon({{0, 0}, {10, 0}, {10, 4}, {0, 4}}, {5, 2}, {2, 1}, 0, {100, 50});
  const auto& world = polygon.GetWorldPoints();
  ASSERT_EQ(4u, world.size());
  EXPECT_EQ(vec2(90, 48), world[0]);
  EXPECT_EQ(vec2(110, 52), world[2]);
  polygon.Place({1, 1}, 90, {0, 0});
  EXPECT_NEAR(2.0f, polygon.GetWorldPoints()[0].x, 1e-5f);  // (-5, -2) turned a quarter
  EXPECT_NEAR(-5.0f, polygon.GetWorldPoints()[0].y, 1e-5f);
  EXPECT_TRUE(polygon.Contains(0, 4));
  EXPECT_FALSE(polygon.Contains(4, 0));
  // Takes effect without another Place: the corner now lies on the hot spot, hence at the position
  // (0, 0).
  polygon.SetHotSpot({0, 0});
  EXPECT_EQ(vec2(0, 0), polygon.GetWorldPoints()[0]);
}

TEST(BoundPolygonTest, DegenerateOutlines) {
  EXPECT_FALSE(BoundPolygon({}, {}, {1, 1}, 0, {}).Contains(0, 0));
  BoundPolygon point({{3, 3}}, {}, {1, 1}, 0, {});
  EXPECT_TRUE(point.Contains(3, 3));
  EXPECT_FALSE(point.Contains(4, 3));
  BoundPolygon line({{0, 0}, {10, 0}}, {}, {1, 1}, 0, {});
  EXPECT_TRUE(line.Contains(5, 0));
  EXPECT_FALSE(line.Contains(5, 1));
}

}  // namespace
}  // namespace zant
