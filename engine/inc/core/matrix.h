// A 4×4 matrix for row vectors (v' = v × M), laid out as D3DX keeps it: m[row][column],
// translation in row 3. The helpers build the matrices the graphics device composes.
#pragma once

namespace zant::core {

struct matrix {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static matrix Identity() { return matrix(); }
  static matrix Scaling(float x, float y, float z);
  static matrix Translation(float x, float y, float z);
  // Rotation about z by angle radians (D3DXMatrixRotationZ).
  static matrix RotationZ(float angle);
  // D3DXMatrixOrthoOffCenterLH.
  static matrix OrthoOffCenterLH(float left, float right, float bottom, float top, float near_z, float far_z);
};

// a × b: first a, then b.
matrix operator*(const matrix& a, const matrix& b);
bool operator==(const matrix& a, const matrix& b);
inline bool operator!=(const matrix& a, const matrix& b) { return !(a == b); }

}  // namespace zant::core
