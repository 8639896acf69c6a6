// The game window (kernel::window).
#pragma once

#include <string>

#include "kernel/KernelDesc.h"

namespace zant {

class IWindow {
public:
  virtual window_handle GetParentHandle() const = 0;
  // The platform window; null once the window is destroyed.
  virtual window_handle GetHandle() const = 0;
  virtual const std::string& GetTitle() const = 0;
  virtual bool IsActive() const = 0;
  // True in windowed mode, false in full screen.
  virtual bool IsWindowed() const = 0;
  // true switches to windowed mode, false to full screen.
  virtual void SetWindowed(bool windowed) = 0;
  // mode: window_mode (0 current, 1 windowed, 2 full screen); client size in pixels.
  virtual int GetWidth(int mode) const = 0;
  virtual int GetHeight(int mode) const = 0;

  virtual ~IWindow() = default;
};

}  // namespace zant
