/*
 * Evaluates a curve from a key list that starts with one key and ignores empty replacements, so
 * there is a first key to read.
 */
#include "platform/particles/Curve.h"

#include <algorithm>
#include <utility>

namespace zant::platform {

Curve::Curve(float value) : _keys{{0.0f, value}} {}

void Curve::SetKeys(std::vector<CurveKey> keys) {
  if (keys.empty()) return;
  std::stable_sort(keys.begin(), keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.t < b.t; });
  _keys = std::move(keys);
}

float Curve::At(float t) const {
  const CurveKey* keys = _keys.data();
  const size_t count = _keys.size();
  if (count == 1 || t <= keys[0].t) return keys[0].value;
  for (size_t i = 1; i < count; ++i) {
    if (t < keys[i].t) {
      const CurveKey& a = keys[i - 1];
      const CurveKey& b = keys[i];
      // Here a.t <= t < b.t, so the divisor is above zero even when keys share a t. Keys (0, 10)
      // and (0.5, 20) give 15 at 0.25.
      return a.value + (b.value - a.value) * ((t - a.t) / (b.t - a.t));
    }
  }
  return keys[count - 1].value;
}

}  // namespace zant::platform
