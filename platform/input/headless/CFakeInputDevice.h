// A system device that answers from a FakeDeviceScript: a poll answers the scripted
// result, and reads only once the device is acquired, as a real one does.
#pragma once

#include <memory>

#include "platform/input/IPlatformInput.h"
#include "platform/input/headless/FakeInputScript.h"

namespace zant::platform {

class CFakeInputDevice final : public IPlatformInputDevice {
public:
  CFakeInputDevice(std::shared_ptr<FakeInputScript> script, InputDevice kind);
  ~CFakeInputDevice() override;

  InputResult SetDataFormat(InputDevice format) override;
  InputResult SetCooperativeLevel(void* window, uint8_t flags) override;
  InputResult Acquire() override;
  void Unacquire() override;
  InputResult GetState(MouseState& state) override;
  InputResult GetState(KeyboardState& state) override;

private:
  FakeDeviceScript& Script() { return _script->Device(_kind); }
  InputResult Poll(InputDevice format);

  std::shared_ptr<FakeInputScript> _script;
  InputDevice _kind;
  bool _format_set = false;
  InputDevice _format = InputDevice::Mouse;
};

}  // namespace zant::platform
