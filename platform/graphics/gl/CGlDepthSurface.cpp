/*
 * A depth-stencil surface whose pixels live in a GL renderbuffer, made in the constructor with the
 * device's context current and deleted through the device link.
 */
#include "platform/graphics/gl/CGlDepthSurface.h"

#include "platform/graphics/CDeviceModel.h"
#include "platform/graphics/gl/CGlGraphicsDevice.h"

namespace zant::platform {

CGlDepthSurface::CGlDepthSurface(CGlGraphicsDevice& device, int width, int height, uint32_t format)
    : CMemorySurface(device.Link(), SurfaceDesc{format, kUsageDepthStencil, kPoolDefault, width, height}, nullptr, 0,
                     false) {
  const gl::GlFunctions& f = device.Functions();
  f.GenRenderbuffers(1, &_renderbuffer);
  f.BindRenderbuffer(GL_RENDERBUFFER, _renderbuffer);
  f.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  f.BindRenderbuffer(GL_RENDERBUFFER, 0);
}

CGlDepthSurface::~CGlDepthSurface() {
  // The device's destructor clears the link, so a surface that outlives it returns here and leaves
  // GL alone.
  if (Link()->model == nullptr) return;
  auto* device = static_cast<CGlGraphicsDevice*>(Link()->backend);
  if (device == nullptr || !device->MakeCurrent()) return;
  device->Functions().DeleteRenderbuffers(1, &_renderbuffer);
}

}  // namespace zant::platform
