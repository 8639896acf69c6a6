// The window's events, callbacks and mode numbers.
#pragma once

#include "core/delegate.h"

namespace zant {

// Callback kinds of IWindowInternal::SetCallback.
enum window_callback : int {
  window_callback_activated = 0,
  window_callback_deactivated = 1,
  window_callback_mode_changed = 2,
  window_callback_paint = 3,
  window_callback_set_cursor = 4,
  window_callback_close = 5,
};

// The mode argument of the size calls.
enum window_mode : int {
  window_mode_current = 0,
  window_mode_windowed = 1,
  window_mode_fullscreen = 2,
};

struct WindowMouseEvent {
  // 0 move, 1 right down, 2 middle down, 3 left down, 4 right up, 5 middle up, 6 left up,
  // 7..9 double clicks (never sent), 10 wheel.
  int kind = 0;
  float x = 0.0f;  // back-buffer pixels
  float y = 0.0f;
  int wheel = 0;  // wheel steps (delta / 120, truncated); 0 for other kinds
};

struct WindowKeyEvent {
  int kind = 0;       // 0 down, 1 up
  int scan_code = 0;  // PC set-1, without the extended bit
  int character = 0;  // UTF-16 unit, 0 for system keys
  bool repeated = false;
};

using WindowCallback = core::delegate<bool()>;
using WindowMouseListener = core::delegate<bool(const WindowMouseEvent&)>;
using WindowKeyListener = core::delegate<bool(const WindowKeyEvent&)>;

// What one pass of the message pump did.
enum class pump_result { none, dispatched, quit };

}  // namespace zant
