// A window and its message queue. Made by IPlatformDisplay::CreateWindow; the caller owns
// it, and destroying it destroys the window. A graphics device made by
// CreateGraphicsDevice draws into it and must be destroyed first. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/window/Presentation.h"
#include "platform/window/WindowDesc.h"
#include "platform/window/WindowEvent.h"
#include "platform/window/WindowMessage.h"

namespace zant::platform {

class IGraphicsDevice;

// The system cursor relative to the window's client area, in back-buffer pixels.
struct CursorPosition {
  int x = 0;
  int y = 0;
  bool inside = false;  // the window has the mouse and the point lies in its client area
};

class IPlatformWindow {
public:
  virtual ~IPlatformWindow() = default;

  // Takes one pending message; false when none is pending. An event the back end does
  // not translate comes out as MessageType::None, so a caller that loops until false
  // always empties the queue.
  [[nodiscard]] virtual bool PollMessage(WindowMessage& message) = 0;

  // Takes one pending event into `event`; false when none is pending. (The simple event
  // form, for programs that need no window messages.)
  [[nodiscard]] virtual bool PollEvent(WindowEvent& event) = 0;

  // Blocks until a message may be pending or timeout_us has passed, for a caller with
  // nothing to do before then. False, at once, when the back end has no event source to
  // wait on: the caller polls instead.
  virtual bool WaitMessage(uint32_t timeout_us) {
    (void)timeout_us;
    return false;
  }

  // Switches between windowed mode (client area `width` × `height`, outer top-left at
  // x, y; centred when negative) and desktop full screen. The switch may complete
  // asynchronously: read DrawableSize when presenting.
  virtual void SetMode(bool fullscreen, int x, int y, int width, int height) = 0;
  virtual bool IsFullscreen() const = 0;
  // Destroys the system window; the object stays and answers no more messages.
  virtual void Destroy() = 0;
  virtual bool IsDestroyed() const = 0;

  // The drawable area in pixels (in full screen, the desktop's size).
  virtual WindowSize DrawableSize() const = 0;
  // The back buffer's size, set by the device on creation and reset; mouse positions map
  // through the presentation of this size in the drawable.
  virtual void SetBackBufferSize(WindowSize size) = 0;
  virtual Presentation GetPresentation() const = 0;

  // A device of this window's own back end whose back buffer is the drawable: an OpenGL
  // device for a real window, a recording one for a headless window. Null on failure,
  // with the reason in *why when given.
  [[nodiscard]] virtual std::unique_ptr<IGraphicsDevice> CreateGraphicsDevice(std::string* why = nullptr) = 0;

  // Outside the window the position is the global one minus the window's origin.
  virtual CursorPosition GetCursorPosition() = 0;
  virtual void SetCursorPosition(int x, int y) = 0;

  // Run by this window's device in Present, once the frame is complete and before it is
  // shown, while the back buffer can still be read (screenshots). Null removes it.
  using present_hook = std::function<void(IGraphicsDevice&)>;
  void SetPresentHook(present_hook hook) { _present_hook = std::move(hook); }
  void RunPresentHook(IGraphicsDevice& device) {
    if (_present_hook) _present_hook(device);
  }
  bool HasPresentHook() const { return static_cast<bool>(_present_hook); }

private:
  present_hook _present_hook;
};

}  // namespace zant::platform
