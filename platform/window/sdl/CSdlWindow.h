// The real window: SDL2 with an OpenGL-capable, never resizable surface.
#pragma once

#include <cstdint>

#include "platform/window/IPlatformWindow.h"

struct SDL_Window;

namespace zant::platform {

class CSdlWindow final : public IPlatformWindow {
public:
  // Null on failure, with SDL's reason in *why when given. CreatePlatformWindow has
  // checked the record already.
  static std::unique_ptr<CSdlWindow> Create(const WindowDesc& desc, std::string* why);
  ~CSdlWindow() override;
  CSdlWindow(const CSdlWindow&) = delete;
  CSdlWindow& operator=(const CSdlWindow&) = delete;

  bool PollEvent(WindowEvent& event) override;
  WindowSize DrawableSize() const override;
  std::unique_ptr<IGraphicsDevice> CreateGraphicsDevice(std::string* why) override;
  CursorPosition GetCursorPosition() override;
  void SetCursorPosition(int x, int y) override;

  // Not yet implemented: answers failure.
  bool PollMessage(WindowMessage&) override { return false; }
  void SetMode(bool, int, int, int, int) override {}
  bool IsFullscreen() const override { return false; }
  void Destroy() override {}
  bool IsDestroyed() const override { return false; }
  void SetBackBufferSize(WindowSize) override {}
  Presentation GetPresentation() const override { return {}; }

private:
  explicit CSdlWindow(SDL_Window* window);

  SDL_Window* _window;
  uint32_t _id;
};

}  // namespace zant::platform
