// The indicator kind: one look per state number, each with an optional text, icon and
// progress bar.
#pragma once

#include <string>
#include <vector>

#include "core/vec2.h"
#include "objects/GuiLabelDesc.h"

namespace zant {

struct GuiIndicatorStateDesc {
  core::vec2 offset;
  bool has_text = false;
  GuiLabelDesc text;
  core::vec2 text_offset;
  float wind_speed = 0.0f;  // how the shown number winds towards its target
  float wind_time = 0.0f;
  bool has_icon = false;
  std::string icon_sprite;
  core::vec2 icon_offset;
  core::vec2 icon_size;
  bool has_progress = false;
  std::string progress_kind;  // a progress bar kind
  core::vec2 progress_offset;
  core::vec2 progress_size;
  bool visible_when_zero = true;
  bool defined = false;  // a State element filled this slot
};

struct GuiIndicatorDesc {
  std::vector<GuiIndicatorStateDesc> states;  // by state number
};

}  // namespace zant
