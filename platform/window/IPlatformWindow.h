// A top-level window and its event queue. Created by CreatePlatformWindow
// (platform/Backends.h); the caller owns it, and destroying it destroys the window. A
// graphics device made by CreateGraphicsDevice draws into it and must be destroyed
// first. Main thread only. Creation failures answer null with the reason.
#pragma once

#include <memory>
#include <string>

#include "platform/window/WindowDesc.h"
#include "platform/window/WindowEvent.h"

namespace zant::platform {

class IGraphicsDevice;

// The system cursor relative to the window's client area.
struct CursorPosition {
  int x = 0;
  int y = 0;
  bool inside = false;  // the window has the mouse and the point lies in its client area
};

class IPlatformWindow {
public:
  virtual ~IPlatformWindow() = default;

  // Takes one pending event into `event`; false when none is pending. An event the back
  // end does not translate comes out as WindowEventType::None, so a caller that loops
  // until false always empties the queue.
  [[nodiscard]] virtual bool PollEvent(WindowEvent& event) = 0;

  // The drawable area in pixels (in full screen, the desktop's size).
  virtual WindowSize DrawableSize() const = 0;

  // A device of this window's own back end whose back buffer is the drawable: an OpenGL
  // device for a real window, a recording one for a headless window. Null on failure,
  // with the reason in *why when given.
  [[nodiscard]] virtual std::unique_ptr<IGraphicsDevice> CreateGraphicsDevice(std::string* why = nullptr) = 0;

  // Outside the window the position is the global one minus the window's origin.
  virtual CursorPosition GetCursorPosition() = 0;
  virtual void SetCursorPosition(int x, int y) = 0;
};

}  // namespace zant::platform
