// The window's side for the kernel parts (kernel::window_internal): mode sizes and
// availability, callbacks and listeners, and the message pump the frame loop runs.
#pragma once

#include <cstdint>

#include "core/rect.h"
#include "kernel/WindowTypes.h"

namespace zant {

class IWindowInternal {
public:
  virtual void SetSize(int mode, int width, int height) = 0;
  virtual void SetModeAvailable(int mode, bool available) = 0;
  virtual bool IsModeAvailable(int mode) const = 0;
  virtual void AddKeyboardListener(WindowKeyListener listener) = 0;
  virtual void AddMouseListener(WindowMouseListener listener) = 0;
  // kind: window_callback.
  virtual void SetCallback(int kind, WindowCallback callback) = 0;
  virtual void RemoveKeyboardListener(WindowKeyListener listener) = 0;
  virtual void RemoveMouseListener(WindowMouseListener listener) = 0;
  virtual void OffCallback(int kind, WindowCallback callback) = 0;

  // Takes one pending message and handles it; quit once an accepted close posted it.
  virtual pump_result PumpOne() = 0;
  // Between frames, with the queue empty: blocks until a message may be pending or
  // timeout_us has passed. False, at once, when the window cannot wait: poll instead.
  virtual bool WaitForMessage(uint32_t timeout_us) {
    (void)timeout_us;
    return false;
  }
  // Runs the close handling now (the callbacks may refuse it).
  virtual void SendClose() = 0;
  virtual bool IsQuitPosted() const = 0;
  // The desktop's usable area in screen pixels; false when it cannot be read.
  virtual bool GetWorkArea(core::int_rect* area) const = 0;

  virtual ~IWindowInternal() = default;
};

}  // namespace zant
