// A drawing device shaped like the Direct3D 9 device operations the engine performs, with
// Direct3D 9's rules for when a call is allowed. Made by IPlatformWindow::CreateGraphicsDevice;
// the caller owns it and destroys it before its window. Main thread only. A call that is
// not allowed changes nothing and answers InvalidCall.
#pragma once

#include "platform/graphics/DeviceTypes.h"

namespace zant::platform {

class IGraphicsDevice {
public:
  virtual ~IGraphicsDevice() = default;

  // Opens a scene; InvalidCall while one is open.
  [[nodiscard]] virtual DeviceResult BeginScene() = 0;
  // Closes the scene; InvalidCall when none is open.
  [[nodiscard]] virtual DeviceResult EndScene() = 0;
  // Fills the buffers that `flags` (ClearFlag bits) name: the back buffer with `colour`
  // (its alpha is not kept), depth with `z` (0..1), stencil with `stencil`. Allowed in
  // and out of a scene.
  [[nodiscard]] virtual DeviceResult Clear(uint32_t flags, Argb colour, float z, uint32_t stencil) = 0;
  // Shows the back buffer, whose content is undefined afterwards; InvalidCall inside a
  // scene.
  [[nodiscard]] virtual DeviceResult Present() = 0;

  // The back buffer's size in pixels.
  virtual int BackBufferWidth() const = 0;
  virtual int BackBufferHeight() const = 0;
  // Reads the back buffer as it is now (call it before Present). False when the pixels
  // cannot be read; `image` is then empty.
  [[nodiscard]] virtual bool ReadBackBuffer(PixelImage& image) = 0;
};

}  // namespace zant::platform
