// Two integers: a position in whole pixels.
#pragma once

namespace zant::core {

struct point {
  int x = 0;
  int y = 0;

  constexpr point() = default;
  constexpr point(int x_, int y_) : x(x_), y(y_) {}
};

constexpr bool operator==(const point& a, const point& b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator!=(const point& a, const point& b) { return !(a == b); }

}  // namespace zant::core
