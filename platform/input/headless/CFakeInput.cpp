/*
 * Makes scripted devices that share this object's script, so changes a test makes later reach
 * devices already made.
 */
#include "platform/input/headless/CFakeInput.h"

#include "platform/input/headless/CFakeInputDevice.h"

namespace zant::platform {

InputResult CFakeInput::CreateDevice(InputDevice kind, std::unique_ptr<IPlatformInputDevice>& device) {
  device.reset();
  FakeDeviceScript& script = _script->Device(kind);
  // Logged before the scripted failure is answered, so refused attempts show too.
  script.calls.push_back("create");
  if (script.create != InputResult::Ok) return script.create;
  device = std::make_unique<CFakeInputDevice>(_script, kind);
  return InputResult::Ok;
}

}  // namespace zant::platform
