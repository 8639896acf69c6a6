// The frame loop's side of the cursor system (engine::cursor_internal): updated after
// the game's update, drawn last in the frame.
#pragma once

#include "gui/IRenderable.h"
#include "gui/IUpdatable.h"

namespace zant {

class ICursorInternal : public IUpdatable, public IRenderable {
public:
  // Sets the system cursor image the current cursor asks for (none while a drawn cursor
  // stands in for it inside the window).
  virtual void ApplySystemCursor() = 0;
};

}  // namespace zant
