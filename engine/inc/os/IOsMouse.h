// The system mouse as the game sees it (os::mouse).
#pragma once

#include "core/point.h"
#include "kernel/KernelDesc.h"

namespace zant {

class IOsMouse {
public:
  virtual int GetMouseSpeed() = 0;
  // 0 becomes 1, above 20 (or negative) becomes 20.
  virtual void SetMouseSpeed(int speed) = 0;
  virtual bool IsLeftButtonPrimary() = 0;
  // The cursor relative to the window's client area; *inside (when given) tells whether
  // it lies in the client area of that window.
  virtual core::point GetCursorPos(window_handle window, bool* inside) = 0;
  virtual void SetCursorPos(window_handle window, const core::point& position) = 0;

  virtual ~IOsMouse() = default;
};

}  // namespace zant
