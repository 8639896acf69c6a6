// A texture of the OpenGL device: the CPU shadow of every level plus a GL texture that a
// write unlock updates. A render target also has its framebuffer object; its drawing is
// read back into the shadow when it is locked. Every write (an upload, drawing into the
// target) gives it a new content version, so equal versions mean equal pixels.
#pragma once

#include <SDL_opengl.h>

#include <cstdint>

#include "platform/graphics/CMemoryTexture.h"

namespace zant::platform {

class CGlGraphicsDevice;

class CGlTexture final : public CMemoryTexture {
public:
  // The device's context must be current. The level pixels (zero) are uploaded at once,
  // so a new render target is cleared.
  CGlTexture(CGlGraphicsDevice& device, int width, int height, int levels, uint32_t usage, uint32_t format,
             uint32_t pool);
  ~CGlTexture() override;

  GLuint Name() const { return _name; }
  // The target's framebuffer with `depth` (a renderbuffer, 0 for none) attached; 0 when
  // this is no render target.
  GLuint Framebuffer(GLuint depth);
  // The drawing of a render target has changed the GL texture: its shadow is stale.
  void MarkDrawn();
  uint64_t ContentVersion() const { return _version; }

protected:
  void BeforeLock(int level) override;
  void AfterWrite(int level) override;

private:
  CGlGraphicsDevice* Device() const;
  void Upload(int level);

  GLuint _name = 0;
  GLuint _framebuffer = 0;
  GLuint _attached_depth = 0;
  bool _drawn = false;
  uint64_t _version = 0;
};

}  // namespace zant::platform
