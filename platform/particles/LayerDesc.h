// A layer of an emitter: where and when its particle types are emitted.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/particles/ParticleTypeDesc.h"

namespace zant::platform {

enum class EmitterShape : uint8_t { Point, Circle, Rect };

struct LayerDesc {
  double start_ms = 0.0;
  EmitterShape shape = EmitterShape::Point;
  float area_width = 0.0f;
  float area_height = 0.0f;
  float direction = 90.0f;
  float spread = 0.0f;
  double rate = 0.0;   // per second, for each type of the layer
  uint32_t burst = 0;  // for each type of the layer
  std::vector<ParticleTypeDesc> types;
};

}  // namespace zant::platform
