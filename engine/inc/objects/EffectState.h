// The channels an object, its effects and its post-effecter share. A shown channel is
// base + delta; setters write the bases, effects add to the deltas (relative) or
// overwrite a base (absolute) and flag what they wrote. The object clears the flags and
// deltas at the start of every pass.
#pragma once

#include "core/vec2.h"

namespace zant {

struct EffectState {
  enum change : int {
    changed_position = 1,
    // Only together with changed_position: the position change is a move.
    changed_move = 2,
    changed_transparency = 4,
    changed_zoom = 8,
    changed_angle = 0x10,
    changed_size = 0x20,
    changed_all = 0xFF,
  };

  int change_flags = 0;
  core::vec2 position_base;
  core::vec2 position_delta;
  float transparency_base = 0.0f;
  float transparency_delta = 0.0f;
  core::vec2 zoom_base;
  core::vec2 zoom_delta;
  float angle_base = 0.0f;
  float angle_delta = 0.0f;
  // The size of zoom_base; an effect that flags changed_size writes the wanted size here.
  core::vec2 size;
};

}  // namespace zant
