// What the desktop offers a window, read in one place so the headless back end can set it.
#pragma once

#include <vector>

#include "platform/graphics/DeviceTypes.h"

namespace zant::platform {

// SDL knows a window's real borders only once it exists, so every desktop reports these.
inline constexpr int kWindowFrameSize = 0;
inline constexpr int kWindowCaptionHeight = 30;

struct DesktopFacts {
  // The primary display's desktop mode.
  int screen_width = 0;
  int screen_height = 0;
  int bits_per_pixel = 32;
  int refresh_rate = 0;
  // The usable area (without panels), in screen coordinates.
  int work_left = 0;
  int work_top = 0;
  int work_right = 0;
  int work_bottom = 0;
  // Frame and caption sizes a window manager adds around a client area.
  int frame_width = kWindowFrameSize;
  int frame_height = kWindowFrameSize;
  int caption_height = kWindowCaptionHeight;
  int monitors = 1;
  bool has_dpi = false;
  int dpi_x = 0;
  int dpi_y = 0;
  // The display's modes (32-bit only).
  std::vector<DisplayMode> modes;
};

}  // namespace zant::platform
