// Everything that changes while an emitter runs; a copy of it is the pre-warm snapshot.
#pragma once

#include <vector>

#include "platform/particles/Particle.h"

namespace zant::platform {

struct EmitterState {
  double time_ms = 0.0;
  // Per layer: the fraction of a particle its rate has built up; per layer and type:
  // the living particles, oldest first.
  std::vector<double> rate_phase;
  std::vector<std::vector<std::vector<Particle>>> particles;
  bool ended = false;
};

}  // namespace zant::platform
