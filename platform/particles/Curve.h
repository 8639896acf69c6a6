// An over-life curve: keys at t in 0..1, interpolated linearly, the ends held.
#pragma once

#include <cstdint>
#include <vector>

namespace zant::platform {

struct CurveKey {
  float t = 0.0f;
  float value = 0.0f;
};

class Curve {
public:
  // One key of value.
  explicit Curve(float value = 1.0f);
  // Keys in any order (sorted here, equal t keep their order); no keys keeps the current curve.
  void SetKeys(std::vector<CurveKey> keys);

  float At(float t) const;
  bool Constant() const { return _keys.size() == 1; }
  const std::vector<CurveKey>& Keys() const { return _keys; }

private:
  std::vector<CurveKey> _keys;
};

}  // namespace zant::platform
