/*
 * Checks the 4x4 matrix by what it does to points and by direct comparison of elements. The first
 * test sends each table entry through Apply, which multiplies a row vector by the matrix, so
 * translation has to sit in the last row and the left factor of a product acts first.
 */
#include "core/matrix.h"

#include <cmath>

#include <gtest/gtest.h>

namespace zant::core {
namespace {

// A homogeneous vector: w is 1 for a position and 0 for a direction, which cancels the translation
// row in Apply.
struct Point {
  float x, y, z, w;
};

// Row vector × matrix, as the device transforms.
Point Apply(const matrix& m, Point p) {
  return {p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + p.w * m.m[3][0],
          p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + p.w * m.m[3][1],
          p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + p.w * m.m[3][2],
          p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + p.w * m.m[3][3]};
}

TEST(MatrixTest, HelpersMovePointsAsTheDeviceExpects) {
  struct Case {
    const char* name;
    matrix m;
    Point in, out;
  };
  const float half_pi = std::acos(0.0f);
  // The two product entries differ only in order: scaling first takes x = 1 to 1 * 2 + 1 = 3,
  // translating first to (1 + 1) * 2 = 4.
  const Case cases[] = {
      {"identity", matrix::Identity(), {1, 2, 3, 1}, {1, 2, 3, 1}},
      {"scaling", matrix::Scaling(2, -1, 0.5f), {1, 2, 4, 1}, {2, -2, 2, 1}},
      {"translation moves points", matrix::Translation(5, 6, 7), {1, 2, 3, 1}, {6, 8, 10, 1}},
      {"translation leaves directions", matrix::Translation(5, 6, 7), {1, 2, 3, 0}, {1, 2, 3, 0}},
      // Left-handed: +x turns towards +y.
      {"rotation z", matrix::RotationZ(half_pi), {1, 0, 0, 1}, {0, 1, 0, 1}},
      {"ortho left bottom near", matrix::OrthoOffCenterLH(0, 800, 0, 600, 0, 1), {0, 0, 0, 1}, {-1, -1, 0, 1}},
      {"ortho right top far", matrix::OrthoOffCenterLH(0, 800, 0, 600, 0, 1), {800, 600, 1, 1}, {1, 1, 1, 1}},
      {"ortho off centre", matrix::OrthoOffCenterLH(10, 90, -50, 0, 0, 1), {50, -25, 0.5f, 1}, {0, 0, 0.5f, 1}},
      {"ortho depth range", matrix::OrthoOffCenterLH(0, 2, 0, 2, 1, 3), {1, 1, 2, 1}, {0, 0, 0.5f, 1}},
      {"product applies left first",
       matrix::Scaling(2, 2, 1) * matrix::Translation(1, 0, 0),
       {1, 1, 0, 1},
       {3, 2, 0, 1}},
      {"product in the other order",
       matrix::Translation(1, 0, 0) * matrix::Scaling(2, 2, 1),
       {1, 1, 0, 1},
       {4, 2, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Point p = Apply(c.m, c.in);
    // A tolerance is needed because half_pi is a rounded float, so the rotation's cosine need not
    // be exactly 0.
    EXPECT_NEAR(p.x, c.out.x, 1e-5f);
    EXPECT_NEAR(p.y, c.out.y, 1e-5f);
    EXPECT_NEAR(p.z, c.out.z, 1e-5f);
    EXPECT_NEAR(p.w, c.out.w, 1e-5f);
  }
}

TEST(MatrixTest, EqualityComparesEveryElement) {
  EXPECT_EQ(matrix::Identity(), matrix());
  EXPECT_EQ(matrix::Scaling(1, 1, 1), matrix::Identity());
  matrix changed;
  // This element is 0 in the identity, so it alone makes the two matrices differ.
  changed.m[2][3] = 0.5f;
  EXPECT_NE(changed, matrix::Identity());
  EXPECT_EQ(matrix::Identity() * matrix::Translation(1, 2, 3), matrix::Translation(1, 2, 3));
}

}  // namespace
}  // namespace zant::core
