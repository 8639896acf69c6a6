#include "platform/graphics/gl/CGlGraphicsDevice.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/graphics/gl/GlCheck.h"
#include "platform/graphics/gl/GlVersion.h"

namespace zant::platform {
namespace {

constexpr Argb kOpaque = 0xFF000000u;

void SetReason(std::string* why, const std::string& text) {
  if (why != nullptr) *why = text;
}

GLclampf Channel(Argb colour, int shift) { return static_cast<GLclampf>((colour >> shift) & 0xFFu) / 255.0f; }

}  // namespace

std::unique_ptr<CGlGraphicsDevice> CGlGraphicsDevice::Create(SDL_Window* window, std::string* why) {
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    SetReason(why, std::string("cannot create an OpenGL context: ") + SDL_GetError());
    return nullptr;
  }
  const char* version_text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  gl::GlVersion version;
  if (!gl::ParseGlVersion(version_text, version) || !gl::IsAtLeast21(version)) {
    SetReason(why, std::string("OpenGL 2.1 or later is needed; the context reports ") +
                       (version_text != nullptr ? version_text : "no version"));
    SDL_GL_DeleteContext(context);
    return nullptr;
  }
  int width = 0;
  int height = 0;
  SDL_GL_GetDrawableSize(window, &width, &height);
  if (!ZANT_GL_CHECK(glViewport(0, 0, width, height))) {
    SetReason(why, "the new OpenGL context reports errors");
    SDL_GL_DeleteContext(context);
    return nullptr;
  }
  return std::unique_ptr<CGlGraphicsDevice>(new CGlGraphicsDevice(window, context, width, height));
}

CGlGraphicsDevice::CGlGraphicsDevice(SDL_Window* window, void* context, int width, int height)
    : _window(window), _context(context), _width(width), _height(height) {}

CGlGraphicsDevice::~CGlGraphicsDevice() { SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context)); }

bool CGlGraphicsDevice::MakeCurrent() {
  // Another device's context may be current; GL calls go to whichever is.
  if (SDL_GL_GetCurrentContext() == _context) return true;
  if (SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context)) == 0) return true;
  std::fprintf(stderr, "OpenGL device: cannot make its context current: %s\n", SDL_GetError());
  return false;
}

DeviceResult CGlGraphicsDevice::CreateDevice(const PresentParameters& parameters, uint32_t /*behaviour_flags*/) {
  const DeviceResult allowed = _model.CheckCreate(parameters);
  if (allowed != DeviceResult::Ok) return allowed;
  _back_buffer_surface = std::make_unique<CMemorySurface>(
      _model.Link(), SurfaceDesc{kFormatX8R8G8B8, kUsageRenderTarget, kPoolDefault, _width, _height}, nullptr, 0, true);
  _model.Create(parameters, _back_buffer_surface.get(), nullptr);
  return DeviceResult::Ok;
}

DeviceResult CGlGraphicsDevice::BeginScene() { return _model.BeginScene(); }

DeviceResult CGlGraphicsDevice::EndScene() { return _model.EndScene(); }

DeviceResult CGlGraphicsDevice::Clear(uint32_t flags, Argb colour, float z, uint32_t stencil) {
  if (!MakeCurrent()) return DeviceResult::DriverError;
  GLbitfield mask = 0;
  if ((flags & kClearTarget) != 0) mask |= GL_COLOR_BUFFER_BIT;
  if ((flags & kClearZBuffer) != 0) mask |= GL_DEPTH_BUFFER_BIT;
  if ((flags & kClearStencil) != 0) mask |= GL_STENCIL_BUFFER_BIT;
  if (mask == 0) return DeviceResult::Ok;
  bool ok = ZANT_GL_CHECK(glClearColor(Channel(colour, 16), Channel(colour, 8), Channel(colour, 0), 1.0f));
  ok = ZANT_GL_CHECK(glClearDepth(static_cast<GLclampd>(z))) && ok;
  ok = ZANT_GL_CHECK(glClearStencil(static_cast<GLint>(stencil))) && ok;
  ok = ZANT_GL_CHECK(glClear(mask)) && ok;
  return ok ? DeviceResult::Ok : DeviceResult::DriverError;
}

DeviceResult CGlGraphicsDevice::Present() {
  const DeviceResult allowed = _model.CheckPresent();
  if (allowed != DeviceResult::Ok) return allowed;
  if (!MakeCurrent()) return DeviceResult::DriverError;
  SDL_GL_SwapWindow(_window);
  return DeviceResult::Ok;
}

bool CGlGraphicsDevice::ReadBackBuffer(PixelImage& image) {
  image = PixelImage{};
  if (!MakeCurrent()) return false;
  std::vector<Argb> pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height));
  bool ok = ZANT_GL_CHECK(glReadBuffer(GL_BACK));
  ok = ZANT_GL_CHECK(glPixelStorei(GL_PACK_ALIGNMENT, 4)) && ok;
  // BGRA with the reversed 8-8-8-8 type gives each pixel as one 0xAARRGGBB value.
  ok = ZANT_GL_CHECK(glReadPixels(0, 0, _width, _height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data())) && ok;
  if (!ok) return false;
  // GL's row 0 is the bottom one; ours is the top. Alpha is not kept (X8R8G8B8).
  const size_t row = static_cast<size_t>(_width);
  for (int top = 0, bottom = _height - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(pixels.begin() + top * row, pixels.begin() + (top + 1) * row, pixels.begin() + bottom * row);
  for (Argb& pixel : pixels) pixel |= kOpaque;
  image.width = _width;
  image.height = _height;
  image.pixels = std::move(pixels);
  return true;
}

}  // namespace zant::platform
