// A depth-stencil surface of the OpenGL device: a D24S8 renderbuffer that a render
// target's framebuffer attaches while it is bound with it. (D16 asks get D24S8 too: the
// engine only ever asks for D16 where D24S8 is unsupported, which never happens here.)
#pragma once

#include <SDL_opengl.h>

#include "platform/graphics/CMemorySurface.h"

namespace zant::platform {

class CGlGraphicsDevice;

class CGlDepthSurface final : public CMemorySurface {
public:
  CGlDepthSurface(CGlGraphicsDevice& device, int width, int height, uint32_t format);
  ~CGlDepthSurface() override;

  GLuint Renderbuffer() const { return _renderbuffer; }

private:
  GLuint _renderbuffer = 0;
};

}  // namespace zant::platform
