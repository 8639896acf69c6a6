// The track bar kind: a back, two optional arrow glyphs and a thumb glyph.
#pragma once

#include <cstdint>
#include <string>

#include "core/vec2.h"
#include "resources/GuiGlyphDesc.h"

namespace zant {

struct GuiTrackBarDesc {
  bool vertical = false;
  core::vec2 size;  // width, height
  bool has_back = false;
  std::string back_sprite;
  std::string filled_sprite;
  core::vec2 back_size;
  core::vec2 margin;  // start and end insets along the track
  core::vec2 back_offset;
  bool tiled = false;
  uint32_t empty_color = 0;
  uint32_t filled_color = 0;
  bool has_arrows = false;
  GuiGlyphPart decrease_arrow;  // left, or top when vertical
  GuiGlyphPart increase_arrow;  // right, or bottom
  bool has_thumb = false;
  GuiGlyphDesc thumb;
  core::vec2 thumb_margin;
  core::vec2 thumb_offset;
  int pressed_delay = 0;  // ms
};

}  // namespace zant
