// An emitter as its file describes it; loaded emitters and their duplicates share it.
#pragma once

#include <string>
#include <vector>

#include "platform/particles/LayerDesc.h"

namespace zant::platform {

struct EmitterDesc {
  std::string name;
  double duration_ms = 1000.0;
  bool loop = false;
  bool interpolation = true;
  double update_ms = 16.0;
  double interval1_ms = 0.0;
  std::vector<LayerDesc> layers;
};

}  // namespace zant::platform
