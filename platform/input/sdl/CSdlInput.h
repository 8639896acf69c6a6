// The input system over SDL: devices need SDL's video, which the window starts.
#pragma once

#include "platform/input/IPlatformInput.h"

namespace zant::platform {

class CSdlInput final : public IPlatformInput {
public:
  InputResult CreateDevice(InputDevice kind, std::unique_ptr<IPlatformInputDevice>& device) override;
};

}  // namespace zant::platform
