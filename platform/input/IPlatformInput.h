// The system mouse and keyboard, polled once a frame after the window's events. The
// caller owns the object and uses it from the main thread only. A poll that fails
// answers why and leaves an empty state, never a stale one.
#pragma once

#include "platform/input/InputTypes.h"

namespace zant::platform {

class IPlatformInput {
public:
  virtual ~IPlatformInput() = default;

  [[nodiscard]] virtual InputResult Acquire(InputDevice device) = 0;
  virtual void Unacquire(InputDevice device) = 0;
  [[nodiscard]] virtual InputResult GetMouseState(MouseState& state) = 0;
  [[nodiscard]] virtual InputResult GetKeyboardState(KeyboardState& state) = 0;
};

}  // namespace zant::platform
