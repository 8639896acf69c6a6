// An axis-aligned sprite quad over the whole texture, for tests that draw rectangles.
#pragma once

#include <cstdint>

#include "kernel/IGraphics.h"

namespace zant::test {

inline SpriteQuad RectQuad(float x, float y, float w, float h, uint32_t colour, const texture_ptr& texture = {}) {
  SpriteQuad quad;
  quad.vertices[0] = {x, y, 0.0f, colour, 0.0f, 0.0f};
  quad.vertices[1] = {x + w, y, 0.0f, colour, 1.0f, 0.0f};
  quad.vertices[2] = {x + w, y + h, 0.0f, colour, 1.0f, 1.0f};
  quad.vertices[3] = {x, y + h, 0.0f, colour, 0.0f, 1.0f};
  quad.texture = texture;
  return quad;
}

}  // namespace zant::test
