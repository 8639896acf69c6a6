// Rectangles as left, top, right, bottom: float for screen areas, int for pixel
// areas; and a whole-pixel size.
#pragma once

namespace zant::core {

// The four values are edges, not a size: rect(10, 20, 110, 50) is 100 wide and 30 high. The
// constructor stores them as given, so a right below left stays that way.
struct rect {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;

  constexpr rect() = default;
  constexpr rect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
};

struct int_rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  constexpr int_rect() = default;
  constexpr int_rect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
};

struct int_size {
  int width = 0;
  int height = 0;

  constexpr int_size() = default;
  constexpr int_size(int w, int h) : width(w), height(h) {}
};

// Exact comparison without tolerance: edges a rounding error apart are unequal, and a rect with a
// NaN edge is unequal even to itself.
constexpr bool operator==(const rect& a, const rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
constexpr bool operator==(const int_rect& a, const int_rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
constexpr bool operator==(const int_size& a, const int_size& b) { return a.width == b.width && a.height == b.height; }

}  // namespace zant::core
