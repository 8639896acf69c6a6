// A particle type's five over-life curves (size, alpha, red, green, blue) sampled at fixed
// steps of t, so that drawing reads two samples and blends them instead of searching keys
// and dividing five times a particle. Within a straight piece of every curve the blend
// gives the curve's own value (to the last bits); a step holding a key inside it or at its
// end answers from the curves themselves, so corners and jumps stay exact.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/particles/Curve.h"

namespace zant::platform {

struct ParticleLook {
  float size = 1.0f;
  float alpha = 1.0f;  // 0..1
  float red = 255.0f;  // 0..255 each
  float green = 255.0f;
  float blue = 255.0f;
};

class LookTable {
public:
  static constexpr int kSteps = 256;  // a power of two, so t × kSteps is exact

  LookTable() = default;
  LookTable(const Curve& size, const Curve& alpha, const Curve& red, const Curve& green, const Curve& blue);

  bool Empty() const { return _samples.empty(); }
  // t in 0..1; outside it, or for an empty table, the caller asks the curves.
  ParticleLook At(float t) const {
    const float at = t * static_cast<float>(kSteps);
    if (!(at >= 0.0f && at < static_cast<float>(kSteps))) return at == kSteps ? _samples[kSteps] : Exact(t);
    const int step = static_cast<int>(at);
    if (_exact[static_cast<size_t>(step)]) return Exact(t);
    const ParticleLook& a = _samples[static_cast<size_t>(step)];
    const ParticleLook& b = _samples[static_cast<size_t>(step) + 1];
    const float f = at - static_cast<float>(step);
    return {a.size + (b.size - a.size) * f, a.alpha + (b.alpha - a.alpha) * f, a.red + (b.red - a.red) * f,
            a.green + (b.green - a.green) * f, a.blue + (b.blue - a.blue) * f};
  }

private:
  ParticleLook Exact(float t) const;
  void MarkKey(float t, bool jump);

  Curve _curves[5];                    // copies: the table moves with its type
  std::vector<ParticleLook> _samples;  // kSteps + 1, at t = i / kSteps
  std::vector<uint8_t> _exact;         // kSteps: the step touches a key
};

}  // namespace zant::platform
