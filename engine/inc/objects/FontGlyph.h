// One glyph of a bitmap font.
#pragma once

#include "core/rect.h"

namespace zant {

struct FontGlyph {
  bool unknown = true;   // no glyph of its own: empty, or a copy of the unknown-letter glyph
  core::rect rect;       // cell in the font texture, texels
  float aspect = 0.0f;   // rect width / height, 0 for a zero height
  float offset = 0.0f;   // added to the pen before the glyph
  float advance = 0.0f;  // added to the pen after the glyph's width
};

}  // namespace zant
