// Two floats: a position, size or direction in screen pixels.
#pragma once

namespace zant::core {

struct vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr vec2() = default;
  constexpr vec2(float x_, float y_) : x(x_), y(y_) {}
};

constexpr vec2 operator+(const vec2& a, const vec2& b) { return {a.x + b.x, a.y + b.y}; }
constexpr vec2 operator-(const vec2& a, const vec2& b) { return {a.x - b.x, a.y - b.y}; }
constexpr bool operator==(const vec2& a, const vec2& b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator!=(const vec2& a, const vec2& b) { return !(a == b); }

}  // namespace zant::core
