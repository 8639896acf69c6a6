// One poll of a device: read it, and when that fails reacquire it a bounded number of
// times and read once more. The state is empty whenever the poll fails.
#pragma once

#include "platform/input/IPlatformInput.h"

namespace zant::kernel_impl {

// A device that stays lost gets this many acquire attempts per poll, so a frame never
// waits on it.
inline constexpr int kMaxReacquireTries = 3;

// False without a device or when the device cannot be read now.
bool PollDevice(platform::IPlatformInputDevice* device, platform::MouseState& state);
bool PollDevice(platform::IPlatformInputDevice* device, platform::KeyboardState& state);

}  // namespace zant::kernel_impl
