#include "platform/particles/LookTable.h"

namespace zant::platform {

LookTable::LookTable(const Curve& size, const Curve& alpha, const Curve& red, const Curve& green, const Curve& blue)
    : _curves{size, alpha, red, green, blue}, _samples(kSteps + 1), _exact(kSteps, 0) {
  for (int i = 0; i <= kSteps; ++i) _samples[static_cast<size_t>(i)] = Exact(static_cast<float>(i) / kSteps);
  for (const Curve& curve : _curves) {
    const std::vector<CurveKey>& keys = curve.Keys();
    for (size_t k = 0; k < keys.size(); ++k) {
      const bool jump = (k > 0 && keys[k - 1].t == keys[k].t) || (k + 1 < keys.size() && keys[k + 1].t == keys[k].t);
      MarkKey(keys[k].t, jump);
    }
  }
}

void LookTable::MarkKey(float t, bool jump) {
  // A key inside a step bends the curve between its samples. One on a boundary bends
  // nothing, unless the curve jumps there: then the side the jump belongs to is not
  // sure, and both steps answer from the curves.
  if (!(t >= 0.0f && t <= 1.0f)) return;
  const float at = t * static_cast<float>(kSteps);
  const auto step = static_cast<int>(at);
  const bool boundary = static_cast<float>(step) == at;
  if (boundary && !jump) return;
  if (step < kSteps) _exact[static_cast<size_t>(step)] = 1;
  if (boundary && step > 0) _exact[static_cast<size_t>(step) - 1] = 1;
}

ParticleLook LookTable::Exact(float t) const {
  return {_curves[0].At(t), _curves[1].At(t), _curves[2].At(t), _curves[3].At(t), _curves[4].At(t)};
}

}  // namespace zant::platform
