// The button kind: an optional panel, an optional glyph and up to two captions.
#pragma once

#include <cstdint>
#include <string>

#include "core/vec2.h"
#include "objects/GuiLabelDesc.h"
#include "resources/GuiGlyphDesc.h"
#include "resources/GuiPanelDesc.h"

namespace zant {

struct GuiCaptionDesc {
  bool present = false;
  core::vec2 offset;
  GuiLabelDesc label;
  uint32_t hover_color = 0;  // 0: no colour of its own in that state
  uint32_t pressed_color = 0;
  uint32_t disabled_color = 0;  // the parser gives 0xFF808080 when the kind has none
};

struct GuiButtonDesc {
  core::vec2 size;  // width, height
  int mode = CLICK;
  std::string hover_sound;
  std::string pressed_sound;
  bool has_panel = false;
  core::vec2 panel_offset;
  GuiPanelDesc panel;  // its texture is loaded by the control, not the cache
  bool has_glyph = false;
  core::vec2 glyph_offset;
  GuiGlyphDesc glyph;
  GuiCaptionDesc caption;
  GuiCaptionDesc caption2;
  int color_ani_steps = 0;  // frames of a colour change between states
};

}  // namespace zant
