/*
 * Keeps a GL texture in step with the CPU copy of its levels. The constructor uploads all levels;
 * later a write unlock reaches Upload through AfterWrite, while MarkDrawn makes the next lock read
 * the drawing back in BeforeLock. Uploads and drawing each take a fresh content version, by which
 * the device compares frames. Methods that touch GL first ask Device for the live device and do
 * nothing without one.
 */
#include "platform/graphics/gl/CGlTexture.h"

#include "platform/graphics/CDeviceModel.h"
#include "platform/graphics/gl/CGlGraphicsDevice.h"
#include "platform/graphics/gl/GlCheck.h"

namespace zant::platform {

CGlTexture::CGlTexture(CGlGraphicsDevice& device, int width, int height, int levels, uint32_t usage, uint32_t format,
                       uint32_t pool)
    : CMemoryTexture(device.Link(), width, height, levels, usage, format, pool) {
  glGenTextures(1, &_name);
  glBindTexture(GL_TEXTURE_2D, _name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Row length 0 means rows are as wide as the level; with 4-byte pixels the alignment of 4 adds
  // no padding either.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  // X8R8G8B8 samples alpha 1, as in Direct3D.
  const GLint internal = format == kFormatX8R8G8B8 ? GL_RGB8 : GL_RGBA8;
  for (int level = 0; level < GetLevelCount(); ++level) {
    glTexImage2D(GL_TEXTURE_2D, level, internal, Width(level), Height(level), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 Pixels(level));
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  // GL's default maximum level is far higher than the chain, and a mipmapping filter would then
  // find the texture incomplete and not sample it.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GetLevelCount() - 1);
  ZANT_GL_CHECK(glBindTexture(GL_TEXTURE_2D, 0));
  _version = device.NextContentVersion();
}

CGlTexture::~CGlTexture() {
  CGlGraphicsDevice* device = Device();
  // Without the device its context is gone, and the names with it.
  if (device == nullptr || !device->MakeCurrent()) return;
  // Recorded draws refer to this texture by name, so they must reach GL before the framebuffer and
  // the name are deleted.
  device->BeforeTextureChange(this);
  if (_framebuffer != 0) device->DropFramebuffer(_framebuffer);
  glDeleteTextures(1, &_name);
}

CGlGraphicsDevice* CGlTexture::Device() const {
  return Link()->model != nullptr ? static_cast<CGlGraphicsDevice*>(Link()->backend) : nullptr;
}

// Leaves the framebuffer bound in both branches. The depth attachment is touched only when it
// differs from the last one.
GLuint CGlTexture::Framebuffer(GLuint depth) {
  CGlGraphicsDevice* device = Device();
  if (!IsRenderTarget() || device == nullptr) return 0;
  const gl::GlFunctions& f = device->Functions();
  if (_framebuffer == 0) {
    f.GenFramebuffers(1, &_framebuffer);
    f.BindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    f.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _name, 0);
    _attached_depth = 0;
  } else {
    f.BindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
  }
  if (depth != _attached_depth) {
    // One renderbuffer serves as both depth and stencil; 0 detaches both.
    f.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    f.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    _attached_depth = depth;
  }
  return _framebuffer;
}

void CGlTexture::BeforeLock(int level) {
  CGlGraphicsDevice* device = Device();
  if (!_drawn || device == nullptr || !device->MakeCurrent()) return;
  glBindTexture(GL_TEXTURE_2D, _name);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  ZANT_GL_CHECK(glGetTexImage(GL_TEXTURE_2D, level, GL_BGRA, GL_UNSIGNED_BYTE, Pixels(level)));
  if (Format() == kFormatX8R8G8B8) {
    // GL_RGB8 reads back alpha 1 already; kept explicit for drivers that answer 0.
    uint8_t* pixels = Pixels(level);
    // Alpha is the fourth byte of each BGRA pixel: a 2×1 level has 8 bytes, and i takes 3 and 7.
    for (size_t i = 3; i < static_cast<size_t>(Width(level)) * Height(level) * 4; i += 4) pixels[i] = 0xFF;
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  // One flag covers all levels, so with several it stays set and each later lock reads its level
  // back again.
  if (level == 0 && GetLevelCount() == 1) _drawn = false;
}

void CGlTexture::AfterWrite(int level) { Upload(level); }

void CGlTexture::MarkDrawn() {
  _drawn = true;
  if (CGlGraphicsDevice* device = Device()) _version = device->NextContentVersion();
}

void CGlTexture::Upload(int level) {
  CGlGraphicsDevice* device = Device();
  if (device == nullptr || !device->MakeCurrent()) return;
  // The flush must come before the new pixels, or recorded draws would sample them; it must also
  // precede the bind, since replayed draws bind textures of their own.
  device->BeforeTextureChange(this);
  _version = device->NextContentVersion();
  glBindTexture(GL_TEXTURE_2D, _name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  ZANT_GL_CHECK(glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, Width(level), Height(level), GL_BGRA, GL_UNSIGNED_BYTE,
                                Pixels(level)));
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace zant::platform
