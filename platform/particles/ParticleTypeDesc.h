// A particle type as its emitter file describes it; shared by every instance.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/particles/Curve.h"
#include "platform/particles/LookTable.h"
#include "platform/particles/ParticleFrameDesc.h"

namespace zant::platform {

struct ParticleTypeDesc {
  std::string name;
  bool additive = false;
  int frame_width = 0;
  int frame_height = 0;
  uint32_t max = 1000;
  bool animate = false;
  std::vector<ParticleFrameDesc> frames;  // empty when the type draws nothing
  float life_min_ms = 1000.0f;
  float life_max_ms = 1000.0f;
  float speed_min = 0.0f;
  float speed_max = 0.0f;
  float gravity_x = 0.0f;
  float gravity_y = 0.0f;
  float spin_min = 0.0f;
  float spin_max = 0.0f;
  float angle_min = 0.0f;
  float angle_max = 0.0f;
  Curve size{1.0f};
  Curve alpha{1.0f};
  // The colour channels, 0..255 each.
  Curve red{255.0f};
  Curve green{255.0f};
  Curve blue{255.0f};
  // The five curves sampled for drawing; built once they are all read (empty: draw from
  // the curves).
  LookTable look;
};

}  // namespace zant::platform
