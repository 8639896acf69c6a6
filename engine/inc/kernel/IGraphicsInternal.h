// The graphics device's side for the kernel parts (kernel::graphics_internal).
#pragma once

#include "kernel/WindowTypes.h"

namespace zant {

// The only callback kind: 0, the device was restored after a reset.
enum graphics_callback : int { graphics_callback_restored = 0 };

using GraphicsCallback = core::delegate<bool()>;

class IGraphicsInternal {
public:
  // mode: window_mode; 2 does nothing.
  virtual void SetWindowSize(int mode, int width, int height) = 0;
  virtual void SetCallback(int kind, GraphicsCallback callback) = 0;
  virtual void OffCallback(int kind, GraphicsCallback callback) = 0;
  // True when the window shows the last presented frame and goes on showing it: the
  // frame loop may leave out a frame that would draw the same. False when unsure.
  virtual bool KeepsShownFrame() { return false; }

  virtual ~IGraphicsInternal() = default;
};

}  // namespace zant
