/*
 * Builds and combines 4x4 transforms for row vectors: translation sits in the fourth row, and a *
 * b applies a first. The builders set only the entries that differ, relying on a default matrix
 * being the identity.
 */
#include "core/matrix.h"

#include <cmath>

namespace zant::core {

matrix matrix::Scaling(float x, float y, float z) {
  matrix result;
  result.m[0][0] = x;
  result.m[1][1] = y;
  result.m[2][2] = z;
  return result;
}

matrix matrix::Translation(float x, float y, float z) {
  matrix result;
  result.m[3][0] = x;
  result.m[3][1] = y;
  result.m[3][2] = z;
  return result;
}

// The angle is in radians; the x axis turns to (cos, sin).
matrix matrix::RotationZ(float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  matrix result;
  result.m[0][0] = c;
  result.m[0][1] = s;
  result.m[1][0] = -s;
  result.m[1][1] = c;
  return result;
}

// Maps depth near_z .. far_z to 0 .. 1. With left 0 and right 800, x = 0 gives -1 and x = 800
// gives 1. Opposite bounds must differ.
matrix matrix::OrthoOffCenterLH(float left, float right, float bottom, float top, float near_z, float far_z) {
  matrix result;
  result.m[0][0] = 2.0f / (right - left);
  result.m[1][1] = 2.0f / (top - bottom);
  result.m[2][2] = 1.0f / (far_z - near_z);
  result.m[3][0] = (left + right) / (left - right);
  result.m[3][1] = (top + bottom) / (bottom - top);
  result.m[3][2] = near_z / (near_z - far_z);
  return result;
}

matrix operator*(const matrix& a, const matrix& b) {
  matrix result;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.m[row][k] * b.m[k][column];
      result.m[row][column] = sum;
    }
  return result;
}

// Exact comparison without tolerance; a NaN entry makes a matrix unequal even to itself.
bool operator==(const matrix& a, const matrix& b) {
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      if (a.m[row][column] != b.m[row][column]) return false;
  return true;
}

}  // namespace zant::core
