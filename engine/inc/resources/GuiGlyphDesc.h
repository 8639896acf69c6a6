// The glyph kind: a button drawn with one sprite per state, and the button modes that
// buttons, track bars and button groups share.
#pragma once

#include <string>

#include "core/vec2.h"

namespace zant {

// The button base takes this as its own ButtonMode.
enum ButtonMode : int { CLICK = 0, LOCK = 2, RADIO = 3 };

struct GuiGlyphDesc {
  float width = 0.0f;
  float height = 0.0f;
  int mode = CLICK;
  std::string hover_sound;  // sample aliases
  std::string pressed_sound;
  std::string normal_sprite;  // never empty in a parsed kind
  std::string hover_sprite;
  std::string pressed_sprite;
  std::string disabled_sprite;
  std::string focus_sprite;
};

// A glyph placed inside a larger control (a track bar's arrows).
struct GuiGlyphPart : GuiGlyphDesc {
  core::vec2 offset;
};

}  // namespace zant
