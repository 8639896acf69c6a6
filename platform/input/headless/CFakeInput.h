// The headless input system: devices that answer from a script the test holds. Made
// without a script, nothing is ever held and every call succeeds.
#pragma once

#include <memory>

#include "platform/input/IPlatformInput.h"
#include "platform/input/headless/FakeInputScript.h"

namespace zant::platform {

class CFakeInput final : public IPlatformInput {
public:
  explicit CFakeInput(std::shared_ptr<FakeInputScript> script = std::make_shared<FakeInputScript>())
      : _script(std::move(script)) {}

  InputResult CreateDevice(InputDevice kind, std::unique_ptr<IPlatformInputDevice>& device) override;
  const std::shared_ptr<FakeInputScript>& Script() const { return _script; }

private:
  std::shared_ptr<FakeInputScript> _script;
};

}  // namespace zant::platform
