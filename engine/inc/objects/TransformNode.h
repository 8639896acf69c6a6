// One keyframe of a screen transformation (CGfxTransformer).
#pragma once

#include "core/vec2.h"

namespace zant {

struct TransformNode {
  core::vec2 offset;
  // Radians; counter-clockwise on screen.
  float angle = 0.0f;
  core::vec2 factors{1.0f, 1.0f};
  // 1 is opaque; multiplies what is drawn.
  float alpha = 1.0f;
  // Length of the segment that starts here, in frames of 1/60 s.
  int frames_to_next = 1;
};

}  // namespace zant
