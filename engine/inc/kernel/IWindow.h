// The game window (kernel::window).
// The rest of its operations arrive with the window part.
#pragma once

namespace zant {

class IWindow {
public:
  // True in windowed mode, false in full screen.
  virtual bool IsWindowed() const = 0;
  // true switches to windowed mode, false to full screen.
  virtual void SetWindowed(bool windowed) = 0;

  virtual ~IWindow() = default;
};

}  // namespace zant
