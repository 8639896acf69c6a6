// What the sprite cache hands to sprites: one rectangle of a texture with its looks,
// hit outline and frame animation.
#pragma once

#include <vector>

#include "core/rect.h"
#include "core/vec2.h"
#include "kernel/BatchTypes.h"

namespace zant {

struct SpriteFrame {
  core::rect source_rect;  // texels
  core::vec2 offset;
  float duration = 0.0f;  // seconds; kept as read, so it may be zero or negative
};

struct SpriteDesc {
  enum flag : int { FLIP_H = 1, FLIP_V = 2, UNIFORM_COLOR = 4 };

  SpriteDesc() {
    for (BatchVertex& vertex : quad.vertices) vertex.z = 0.5f;
    quad.render_state = 1;
  }

  SpriteQuad quad;          // z and colour set; texture null and render state 1 until first use
  core::vec2 texture_size;  // of the device texture; (0, 0) without one
  core::rect source_rect;   // texels
  core::vec2 hot_spot;      // pivot, texels from the rect's top-left corner
  int flags = 0;
  std::vector<core::vec2> bound;  // hit outline; empty = none
  std::vector<SpriteFrame> frames;
  int ani_mode = 0;  // animation flags
  int loops = 0;     // FINITELOOP count: 0 here, 1 for a parsed sprite
  int start_frame = 0;
};

}  // namespace zant
