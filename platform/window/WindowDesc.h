// What a platform window is created with.
#pragma once

#include <string>

namespace zant::platform {

struct WindowSize {
  int width = 0;
  int height = 0;
};

inline bool operator==(WindowSize a, WindowSize b) { return a.width == b.width && a.height == b.height; }
inline bool operator!=(WindowSize a, WindowSize b) { return !(a == b); }

struct WindowDesc {
  WindowSize size{800, 600};
  std::string caption;  // UTF-8, shown as is
  // Desktop full screen: the window covers the desktop at the desktop's own mode; no
  // display mode is ever changed.
  bool fullscreen = false;
};

// Why a window cannot be made from this record, or empty when it can.
std::string CheckWindowDesc(const WindowDesc& desc);

}  // namespace zant::platform
