// What the Magic particle system is made with.
#pragma once

#include <string>

#include "core/point.h"

namespace zant {

struct MagicDesc {
  std::string script;  // loaded completely at creation when not empty
  core::point atlas_size{1024, 1024};
  int interpolation = 0;  // 0 each emitter's own, 1 on, other values off
  int loop_mode = 0;      // given to every loaded emitter
  int position_mode = 0;  // 1: living particles move and turn with their emitter
};

}  // namespace zant
