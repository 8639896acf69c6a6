// What widgets read of the mouse. Without a mouse nothing is pressed and the pointer
// rests at (0, 0).
#pragma once

#include "core/vec2.h"
#include "kernel/kernel.h"

namespace zant::pointer_state {

inline bool AnyButtonPressed() { return kernel::mouse.IsAlive() && kernel::mouse->IsAnyButtonPressed(); }

inline bool AnyButtonDown() { return kernel::mouse.IsAlive() && kernel::mouse->IsAnyButtonDown(); }

inline core::vec2 Position() {
  if (!kernel::mouse.IsAlive()) return {};
  return {static_cast<float>(kernel::mouse->GetX()), static_cast<float>(kernel::mouse->GetY())};
}

}  // namespace zant::pointer_state
