// One living particle, kept small: thousands are stepped every frame.
#pragma once

#include <cstdint>
#include <limits>

namespace zant::platform {

struct Particle {
  float x = 0.0f;
  float y = 0.0f;
  float vx = 0.0f;  // pixels per second
  float vy = 0.0f;
  float angle = 0.0f;  // degrees counter-clockwise
  // The cosine and sine of turned_angle: drawing turns every particle every frame, and
  // most keep their angle, so they are worked out only when it has moved since.
  mutable float turned_angle = std::numeric_limits<float>::quiet_NaN();
  mutable float cosine = 1.0f;
  mutable float sine = 0.0f;
  float spin = 0.0f;           // degrees per second
  float age = 0.0f;            // ms
  float life = 0.0f;           // ms
  float gravity_scale = 1.0f;  // the emitter's scale at birth
  uint32_t frame = 0;
};

}  // namespace zant::platform
