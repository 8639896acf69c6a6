// The system mouse and keyboard, polled once a frame after the window's events. The
// input system makes device objects; the caller owns both and uses them from the main
// thread only. A poll that fails answers why and leaves an empty state, never a stale
// one. Devices may be destroyed in any order relative to each other, but before the
// input system.
#pragma once

#include <memory>

#include "platform/input/InputTypes.h"

namespace zant::platform {

class IPlatformInputDevice {
public:
  virtual ~IPlatformInputDevice() = default;

  // The state the device hands out: the mouse's or the keyboard's.
  [[nodiscard]] virtual InputResult SetDataFormat(InputDevice format) = 0;
  // `window` is the program's window (not null); flags are InputCooperation bits.
  [[nodiscard]] virtual InputResult SetCooperativeLevel(void* window, uint8_t flags) = 0;
  [[nodiscard]] virtual InputResult Acquire() = 0;
  virtual void Unacquire() = 0;
  // InvalidArgument when the format set is not this state's.
  [[nodiscard]] virtual InputResult GetState(MouseState& state) = 0;
  [[nodiscard]] virtual InputResult GetState(KeyboardState& state) = 0;
};

class IPlatformInput {
public:
  virtual ~IPlatformInput() = default;

  // A new device object for the system mouse or keyboard; on failure `device` stays
  // empty and the result says why.
  [[nodiscard]] virtual InputResult CreateDevice(InputDevice kind, std::unique_ptr<IPlatformInputDevice>& device) = 0;
};

}  // namespace zant::platform
