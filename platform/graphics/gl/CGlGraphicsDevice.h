// The real device: an OpenGL 2.1 compatibility context on an SDL window, whose default
// framebuffer is the back buffer.
#pragma once

#include <memory>
#include <string>

#include "platform/graphics/CDeviceModel.h"
#include "platform/graphics/IGraphicsDevice.h"

struct SDL_Window;

namespace zant::platform {

class CGlGraphicsDevice final : public IGraphicsDevice {
public:
  // Null when no usable context can be made, with the reason in *why when given. The
  // window must have been made with SDL_WINDOW_OPENGL and must outlive the device.
  static std::unique_ptr<CGlGraphicsDevice> Create(SDL_Window* window, std::string* why);
  ~CGlGraphicsDevice() override;
  CGlGraphicsDevice(const CGlGraphicsDevice&) = delete;
  CGlGraphicsDevice& operator=(const CGlGraphicsDevice&) = delete;

  DeviceResult BeginScene() override;
  DeviceResult EndScene() override;
  DeviceResult Clear(uint32_t flags, Argb colour, float z, uint32_t stencil) override;
  DeviceResult Present() override;
  int BackBufferWidth() const override { return _width; }
  int BackBufferHeight() const override { return _height; }
  bool ReadBackBuffer(PixelImage& image) override;

private:
  CGlGraphicsDevice(SDL_Window* window, void* context, int width, int height);
  bool MakeCurrent();

  SDL_Window* _window;
  void* _context;  // SDL_GLContext
  int _width;
  int _height;
  CDeviceModel _model;
};

}  // namespace zant::platform
