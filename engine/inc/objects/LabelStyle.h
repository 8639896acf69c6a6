// A text style of the locale: font number, size, colours, depth, spacing, alignment,
// shadow and render state. Copied by value.
#pragma once

#include <cstdint>

#include "core/vec2.h"
#include "objects/TextAlignment.h"

namespace zant {

struct LabelStyle {
  int font = 0;                 // index in the current language's font table
  float height = 12.0f;         // pixels
  uint32_t color = 0xFFFFFFFF;  // ARGB
  int render_state = 1;         // handle
  float z_order = 0.5f;
  float tracking = 0.0f;  // pixels after every glyph
  float spacing = 1.0f;   // line pitch as a multiple of height
  int h_align = alignment::LEFT;
  int v_align = alignment::TOP;
  bool shadow = false;
  uint32_t shadow_color = 0xFFFFFFFF;
  core::vec2 shadow_offset{1.0f, 1.0f};
};

}  // namespace zant
