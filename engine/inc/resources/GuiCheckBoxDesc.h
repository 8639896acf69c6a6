// The check box kind: a box sprite and a check sprite.
#pragma once

#include <string>

#include "core/vec2.h"

namespace zant {

struct GuiCheckBoxDesc {
  std::string box_sprite;
  core::vec2 box_size;
  core::vec2 box_offset;
  std::string check_sprite;
  core::vec2 check_size;
  core::vec2 check_offset;
  std::string hover_sound;
  std::string pressed_sound;
};

}  // namespace zant
