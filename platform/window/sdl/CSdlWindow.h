// The real window: SDL2 with an OpenGL-capable, never resizable surface. Full screen is
// SDL's desktop full screen; no display mode is ever changed.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/os/CRaiseChannel.h"
#include "platform/window/IPlatformWindow.h"
#include "platform/window/sdl/SdlEventSource.h"
#include "platform/window/sdl/SdlEventTranslation.h"

struct SDL_Window;
union SDL_Event;

namespace zant::platform {

class CSdlWindow final : public IPlatformWindow {
public:
  // Null on failure, with the reason in *why when given: a host window (SDL cannot
  // embed one), no video, no window. The size has been checked by the caller.
  static std::unique_ptr<CSdlWindow> Create(const WindowDesc& desc, std::string* why);
  ~CSdlWindow() override;
  CSdlWindow(const CSdlWindow&) = delete;
  CSdlWindow& operator=(const CSdlWindow&) = delete;

  bool PollMessage(WindowMessage& message) override;
  bool PollEvent(WindowEvent& event) override;
  bool WaitMessage(uint32_t timeout_us) override;
  void SetMode(bool fullscreen, int x, int y, int width, int height) override;
  bool IsFullscreen() const override { return _fullscreen; }
  void Destroy() override;
  bool IsDestroyed() const override { return _window == nullptr; }
  WindowSize DrawableSize() const override;
  void SetBackBufferSize(WindowSize size) override { _back_buffer = size; }
  Presentation GetPresentation() const override;
  std::unique_ptr<IGraphicsDevice> CreateGraphicsDevice(std::string* why) override;
  CursorPosition GetCursorPosition() override;
  void SetCursorPosition(int x, int y) override;

private:
  CSdlWindow(SDL_Window* window, bool fullscreen);
  SdlWindowView View() const;
  void CollectWheel(const SDL_Event& event) const;

  SDL_Window* _window;  // null once destroyed
  uint32_t _id;
  bool _fullscreen;
  WindowSize _back_buffer;  // none set: the drawable's own size
  // One SDL event may become several messages; the rest wait here.
  std::deque<WindowMessage> _pending;
  // SDL's queue holds what the last pump found: polled without a check until it is empty.
  bool _emptying_queue = false;
  // A second copy of the program asks through it for this window to come forward.
  CRaiseChannel _raise;
  std::vector<WindowMessage> _translated;
  SdlMessageState _message_state;
  SdlEventSource _events;
};

}  // namespace zant::platform
