#include "core/math.h"

#include <cmath>

namespace zant::core {

void Normalize(vec2& v) {
  const float length = std::hypot(v.x, v.y);
  if (length == 0.0f) return;
  v.x /= length;
  v.y /= length;
}

float Abs(float x) { return std::fabs(x); }

// lrint follows the current rounding mode, which the engine leaves at to-nearest-even.
int Round(float x) { return static_cast<int>(std::lrint(x)); }

float Sin(float radians) { return std::sin(radians); }

}  // namespace zant::core
