// What the adapter queries answer. The recording device takes them from its tests; the
// OpenGL device fills them from the display and the context.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics/DeviceTypes.h"

namespace zant::platform {

// Video and texture memory when nothing else is configured: enough for the paths that
// need more than 64 MB.
inline constexpr uint64_t kDefaultVideoMemory = 256ull << 20;

struct AdapterFacts {
  AdapterIdentifier identifier;
  DeviceCaps caps;
  DisplayMode desktop;              // GetAdapterDisplayMode
  std::vector<DisplayMode> modes;   // EnumAdapterModes filters these by format
  bool d24s8 = true;                // CheckDepthStencilFormat for D24S8
  bool display_mode_fails = false;  // GetAdapterDisplayMode answers NotAvailable
  uint64_t video_memory = kDefaultVideoMemory;
  uint64_t texture_memory = kDefaultVideoMemory;
};

}  // namespace zant::platform
