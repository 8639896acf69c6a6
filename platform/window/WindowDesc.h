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
  WindowSize size{800, 600};  // the client area
  std::string caption;        // UTF-8, shown as is
  // Desktop full screen: the window covers the desktop at the desktop's own mode; no
  // display mode is ever changed.
  bool fullscreen = false;
  // Where the outer window's top-left corner goes in windowed mode; centred when negative.
  int x = -1;
  int y = -1;
  // A compiled-in icon; 0 or an unknown id gives none.
  int icon = 0;
  // A host window: the window becomes its child. Only the headless back end has hosts.
  void* parent = nullptr;
};

// Why a window cannot be made from this record, or empty when it can.
std::string CheckWindowDesc(const WindowDesc& desc);

}  // namespace zant::platform
