// The system mouse or keyboard over SDL's state. The keyboard comes through the set-1
// table; mouse buttons are SDL's left, right, middle and X1; the wheel is the sum the
// window's pump collected (SdlWheel.h). A foreground device answers only while a window
// of the program has the keyboard focus.
#pragma once

#include "platform/input/IPlatformInput.h"

namespace zant::platform {

class CSdlInputDevice final : public IPlatformInputDevice {
public:
  explicit CSdlInputDevice(InputDevice kind) : _kind(kind) {}
  ~CSdlInputDevice() override = default;

  InputResult SetDataFormat(InputDevice format) override;
  InputResult SetCooperativeLevel(void* window, uint8_t flags) override;
  InputResult Acquire() override;
  void Unacquire() override { _acquired = false; }
  InputResult GetState(MouseState& state) override;
  InputResult GetState(KeyboardState& state) override;

private:
  bool HasUser() const;
  // Common checks of a poll; Ok when the device may be read now.
  InputResult CanRead(InputDevice format);

  InputDevice _kind;
  bool _format_set = false;
  InputDevice _format = InputDevice::Mouse;
  bool _foreground = false;
  bool _acquired = false;
};

}  // namespace zant::platform
