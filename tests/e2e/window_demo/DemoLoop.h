// The window demo's frame loop over platform interfaces only: it clears the window to
// kDemoColour every frame and presents, and reports each event it acts on, one line each.
#pragma once

#include <cstdint>
#include <ostream>

#include "DemoOptions.h"
#include "platform/graphics/IGraphicsDevice.h"
#include "platform/os/IPlatformOs.h"
#include "platform/window/IPlatformWindow.h"

namespace zant::demo {

// A colour ImageMagick has no name for, so a screenshot check reads it as numbers.
inline constexpr platform::Argb kDemoColour = 0xFF2A7BC4;
inline constexpr uint32_t kFrameMs = 16;

// Answers the exit status: 0 when closed, on Esc or after options.frames frames; 1 when
// the device refuses a frame.
int RunDemoLoop(platform::IPlatformOs& os, platform::IPlatformWindow& window, platform::IGraphicsDevice& device,
                const DemoOptions& options, std::ostream& report);

}  // namespace zant::demo
