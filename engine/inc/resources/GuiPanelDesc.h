// The panel kind: the framed background of panels and buttons, nine texture pieces of one
// texture. Controls copy the record; the GUI kinds cache loads texture_ref on first use.
#pragma once

#include <string>

#include "core/rect.h"
#include "core/vec2.h"
#include "kernel/ITexture.h"

namespace zant {

// A border piece.
struct GuiPanelPart {
  core::rect tex_rect;  // texels
  int flags = 0;        // 1 horizontal flip, 2 vertical flip
  float width = 0.0f;   // drawn size
  float height = 0.0f;
};

// A corner piece.
struct GuiCornerPart : GuiPanelPart {
  core::vec2 offset;
};

struct GuiPanelDesc {
  std::string texture;       // alias or file of every piece
  texture_ptr texture_ref;   // empty until the kind is first handed out
  core::rect glass_rect;     // the centre piece
  core::rect glass_margins;  // left, top, right, bottom insets
  bool tiled = false;        // the centre is tiled rather than stretched
  GuiPanelPart top;
  GuiPanelPart bottom;
  GuiPanelPart left;
  GuiPanelPart right;
  GuiCornerPart top_left;
  GuiCornerPart top_right;
  GuiCornerPart bottom_left;
  GuiCornerPart bottom_right;
  std::string open_sound;  // sample alias
};

}  // namespace zant
