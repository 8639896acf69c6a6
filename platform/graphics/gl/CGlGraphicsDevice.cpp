/*
 * Carries out Direct3D 9 style calls on OpenGL 2.1. The model checks calls and holds the current
 * state. Drawing on the back buffer is recorded in _frame and reaches GL when FlushRecord replays
 * it: at Present, or earlier when a sampled texture changes, another target is drawn into or the
 * pixels are read. From then on _direct sends the rest of the frame on at once. Present leaves out
 * a frame equal to _shown; otherwise it replays, swaps and makes _frame the new _shown. GL work
 * needs MakeCurrent to succeed first.
 */
#include "platform/graphics/gl/CGlGraphicsDevice.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/graphics/CMemoryIndexBuffer.h"
#include "platform/graphics/CMemoryVertexBuffer.h"
#include "platform/graphics/gl/CGlDepthSurface.h"
#include "platform/graphics/gl/CGlTexture.h"
#include "platform/graphics/gl/GlCheck.h"
#include "platform/graphics/gl/GlTranslate.h"
#include "platform/graphics/gl/GlVersion.h"
#include "platform/window/IPlatformWindow.h"
#include "platform/window/Presentation.h"

namespace zant::platform {
namespace {

void SetReason(std::string* why, const std::string& text) {
  if (why != nullptr) *why = text;
}

// Shift 16 picks red, 8 green, 0 blue and 24 alpha; a byte of 0x80 becomes 128 / 255, about 0.502.
GLclampf Channel(Argb colour, int shift) { return static_cast<GLclampf>((colour >> shift) & 0xFFu) / 255.0f; }

void ArgbToFloats(Argb colour, GLfloat out[4]) {
  out[0] = Channel(colour, 16);
  out[1] = Channel(colour, 8);
  out[2] = Channel(colour, 0);
  out[3] = Channel(colour, 24);
}

void ToFloats(const ColourValue& c, GLfloat out[4]) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

// glGetString answers null on failure; the empty text lets callers build strings from the result
// without a test.
const char* GlText(GLenum name) {
  const auto* text = reinterpret_cast<const char*>(glGetString(name));
  return text != nullptr ? text : "";
}

// The size is in pixels, which on a high-density display can be larger than the window's size in
// screen units.
WindowSize DrawableOf(SDL_Window* window) {
  WindowSize size;
  SDL_GL_GetDrawableSize(window, &size.width, &size.height);
  return size;
}

}  // namespace

// Version and functions can be asked only of a current context, and SDL makes a new one current.
// On failure the result is null, the reason goes to *why and no context is left behind.
std::unique_ptr<CGlGraphicsDevice> CGlGraphicsDevice::Create(SDL_Window* window, std::string* why,
                                                             IPlatformWindow* owner) {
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
    // No device owns the context yet, so it is deleted by hand; from the construction below on,
    // the device's destructor does it.
    SDL_GL_DeleteContext(context);
    return nullptr;
  }
  std::unique_ptr<CGlGraphicsDevice> device(new CGlGraphicsDevice(window, context, owner));
  // What is missing fails CreateDevice, as a driver without them would.
  device->_gl_ready = gl::LoadGlFunctions(device->_gl, &device->_gl_missing);
  // Gives the size queries an answer before CreateDevice; MakeSurfaces replaces it with the size
  // asked for.
  const WindowSize drawable = DrawableOf(window);
  device->_back_buffer_width = drawable.width;
  device->_back_buffer_height = drawable.height;
  return device;
}

CGlGraphicsDevice::CGlGraphicsDevice(SDL_Window* window, void* context, IPlatformWindow* owner)
    : _window(window), _context(context), _owner(owner) {
  // Objects made by the device find it again through this link; CGlDepthSurface, for one, casts it
  // back to this class when it is destroyed.
  _model.Link()->backend = this;
  // SDL keeps this raw pointer, so the destructor has to remove the watch with the same function
  // and pointer.
  SDL_AddEventWatch(&CGlGraphicsDevice::WatchWindowEvents, this);
}

CGlGraphicsDevice::~CGlGraphicsDevice() {
  // The watch goes first, so that no window event reaches a device that is half destroyed.
  SDL_DelEventWatch(&CGlGraphicsDevice::WatchWindowEvents, this);
  if (MakeCurrent() && _white != 0) glDeleteTextures(1, &_white);
  // The surfaces were made with the model's link, so they go while it still points at this device.
  _back_buffer_surface.reset();
  _depth_surface.reset();
  // Objects that outlive the device must not touch the context any more.
  _model.Link()->backend = nullptr;
  _model.Link()->model = nullptr;
  // The context goes last, since deleting the white texture above still needs it.
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
}

int CGlGraphicsDevice::WatchWindowEvents(void* device_pointer, SDL_Event* event) {
  auto* device = static_cast<CGlGraphicsDevice*>(device_pointer);
  // SDL passes the events of the whole program here; other kinds and other windows are filtered
  // out.
  if (event->type != SDL_WINDOWEVENT || event->window.windowID != SDL_GetWindowID(device->_window)) return 0;
  switch (event->window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
      // The window system may have lost what the window showed.
      device->ForceNextFrame();
      break;
    default:
      break;
  }
  // SDL ignores what an event watch returns.
  return 0;
}

// Comes before GL work in the public calls. On false the caller must make no GL call, as it would
// reach another context or none.
bool CGlGraphicsDevice::MakeCurrent() {
  // A closed window freed its SDL window at once; the context dies with the device, so
  // what is released after the close has nothing to do.
  if (_owner != nullptr && _owner->IsDestroyed()) return false;
  // Another device's context may be current; GL calls go to whichever is.
  if (SDL_GL_GetCurrentContext() == _context) return true;
  // SDL answers 0 for success.
  if (SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context)) == 0) return true;
  std::fprintf(stderr, "OpenGL device: cannot make its context current: %s\n", SDL_GetError());
  return false;
}

// Makes no context current itself: the caller must have done that, or the name would be looked up
// in the wrong context.
void CGlGraphicsDevice::DropFramebuffer(unsigned framebuffer) {
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  if (static_cast<unsigned>(bound) == framebuffer) _gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  GLuint name = framebuffer;
  _gl.DeleteFramebuffers(1, &name);
}

// --- Adapter.

AdapterIdentifier CGlGraphicsDevice::GetAdapterIdentifier() {
  AdapterIdentifier identifier;
  if (!MakeCurrent()) return identifier;
  identifier.description = GlText(GL_RENDERER);
  identifier.driver = std::string(GlText(GL_VENDOR)) + " (OpenGL " + GlText(GL_VERSION) + ")";
  gl::GlVersion version;
  if (gl::ParseGlVersion(GlText(GL_VERSION), version)) {
    // Major version in the high 16 bits, minor in the low: 4.6 gives 0x00040006. An unreadable
    // version text leaves the field at its default.
    identifier.version_high = (static_cast<uint32_t>(version.major) << 16) | static_cast<uint32_t>(version.minor);
  }
  return identifier;
}

DeviceCaps CGlGraphicsDevice::GetDeviceCaps() {
  DeviceCaps caps;
  if (!MakeCurrent()) return caps;
  GLint size = 0;
  // GL has one limit for both sides; CreateTexture asks for the same limit and refuses anything
  // larger.
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  caps.max_texture_width = size;
  caps.max_texture_height = size;
  caps.caps3 = kCaps3AlphaFullscreenFlipOrDiscard;
  caps.vertex_processing_caps = 0;
  return caps;
}

DeviceResult CGlGraphicsDevice::GetAdapterDisplayMode(DisplayMode* mode) {
  if (mode == nullptr) return DeviceResult::InvalidCall;
  SDL_DisplayMode desktop;
  // SDL answers a negative index when it cannot tell the display; the first display stands in.
  const int display = std::max(SDL_GetWindowDisplayIndex(_window), 0);
  if (SDL_GetDesktopDisplayMode(display, &desktop) != 0) return DeviceResult::NotAvailable;
  *mode = DisplayMode{desktop.w, desktop.h, desktop.refresh_rate, kFormatX8R8G8B8};
  return DeviceResult::Ok;
}

std::vector<DisplayMode> CGlGraphicsDevice::EnumAdapterModes(uint32_t format) {
  std::vector<DisplayMode> modes;
  // The desktop is always X8R8G8B8: 16-bit modes never exist.
  if (format != kFormatX8R8G8B8) return modes;
  const int display = std::max(SDL_GetWindowDisplayIndex(_window), 0);
  // On failure the count is negative, the loop does not run and the list stays empty.
  const int count = SDL_GetNumDisplayModes(display);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode sdl_mode;
    if (SDL_GetDisplayMode(display, i, &sdl_mode) != 0 || SDL_BYTESPERPIXEL(sdl_mode.format) != 4) continue;
    const DisplayMode mode{sdl_mode.w, sdl_mode.h, sdl_mode.refresh_rate, kFormatX8R8G8B8};
    // SDL can list one size and rate once for each pixel format. As the format reported here is
    // fixed, two such entries would be the same mode twice.
    const bool seen = std::any_of(modes.begin(), modes.end(), [&](const DisplayMode& m) {
      return m.width == mode.width && m.height == mode.height && m.refresh_rate == mode.refresh_rate;
    });
    if (!seen) modes.push_back(mode);
  }
  return modes;
}

// D16 is accepted beside D24S8 because CGlDepthSurface stores both as D24S8.
bool CGlGraphicsDevice::CheckDepthStencilFormat(uint32_t adapter_format, uint32_t depth_format) {
  if (adapter_format != kFormatX8R8G8B8 && adapter_format != kFormatA8R8G8B8) return false;
  return depth_format == kFormatD24S8 || depth_format == kFormatD16;
}

// --- Lifetime.

void CGlGraphicsDevice::MakeSurfaces(const PresentParameters& parameters) {
  // A width or height of 0 or less means the drawable's: asking for 0 x 0 in an 800 x 600 drawable
  // gives 800 x 600. The two are decided separately.
  const WindowSize drawable = DrawableOf(_window);
  _back_buffer_width = parameters.back_buffer_width > 0 ? parameters.back_buffer_width : drawable.width;
  _back_buffer_height = parameters.back_buffer_height > 0 ? parameters.back_buffer_height : drawable.height;
  // The surface describes the back buffer; the pixels are in the window's framebuffer. ApplyTarget
  // knows this object by its address and then binds framebuffer 0.
  _back_buffer_surface = std::make_unique<CMemorySurface>(
      _model.Link(),
      SurfaceDesc{kFormatX8R8G8B8, kUsageRenderTarget, kPoolDefault, _back_buffer_width, _back_buffer_height}, nullptr,
      0, true);
  _depth_surface.reset();
  if (parameters.enable_auto_depth_stencil) {
    _depth_surface =
        std::make_unique<CMemorySurface>(_model.Link(),
                                         SurfaceDesc{parameters.auto_depth_stencil_format, kUsageDepthStencil,
                                                     kPoolDefault, _back_buffer_width, _back_buffer_height},
                                         nullptr, 0, true);
  }
  // The scaling warning is printed once for each back buffer, so a new one may warn again.
  _warned_scaling = false;
  // A new back buffer: nothing of it is on screen yet.
  EndFrameRecord(false);
  _shown.Clear();
  _shown_valid = false;
  _force_frame = true;
  if (_owner != nullptr) _owner->SetBackBufferSize({_back_buffer_width, _back_buffer_height});
  // Swap effects and buffer counts mean nothing to GL; the interval is vsync.
  SDL_GL_SetSwapInterval(parameters.presentation_interval == kIntervalImmediate ? 0 : 1);
}

// Sets what the drawing code relies on without setting it again for each draw. Needs the loaded
// functions and a current context.
void CGlGraphicsDevice::StartContextState() {
  glDisable(GL_DITHER);
  // Colours are written as they are, without a conversion to sRGB on the way into the framebuffer.
  glDisable(GL_FRAMEBUFFER_SRGB);
  // The scissor stays on: ApplyTarget moves its box along with the viewport, and ClearNow depends
  // on it to keep a clear inside.
  glEnable(GL_SCISSOR_TEST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // Direct3D's flat shading takes the first vertex's colour, GL's the last one's.
  _gl.ProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  // Made once and kept through ReleaseDevice, so a later CreateDevice finds it. ApplyStages binds
  // it for a stage without a texture: multiplying by white changes nothing.
  if (_white == 0) {
    const uint8_t white[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter wants mipmaps. With level 0 alone the texture would be
    // incomplete and GL would act as if texturing were off.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
}

DeviceResult CGlGraphicsDevice::CreateDevice(const PresentParameters& parameters, uint32_t /*behaviour_flags*/) {
  // The model is asked before anything is touched, so a refused call leaves the device as it was.
  const DeviceResult allowed = _model.CheckCreate(parameters);
  if (allowed != DeviceResult::Ok) return allowed;
  if (!_gl_ready) {
    std::fprintf(stderr, "OpenGL device: the driver lacks %s\n", _gl_missing.c_str());
    return DeviceResult::DriverError;
  }
  if (!MakeCurrent()) return DeviceResult::DriverError;
  if (parameters.enable_auto_depth_stencil) {
    // The window asked for a D24S8 default framebuffer; a driver may have given less.
    GLint depth_bits = 0;
    GLint stencil_bits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth_bits);
    glGetIntegerv(GL_STENCIL_BITS, &stencil_bits);
    if (depth_bits < 24 || stencil_bits < 8) {
      std::fprintf(stderr, "OpenGL device: the window's framebuffer has %d depth and %d stencil bits, not 24 and 8\n",
                   depth_bits, stencil_bits);
      return DeviceResult::DriverError;
    }
  }
  StartContextState();
  // The surfaces must exist before the model's Create, which is given pointers to them.
  MakeSurfaces(parameters);
  _model.Create(parameters, _back_buffer_surface.get(), _depth_surface.get());
  // GL keeps an error flag until it is read, so one raised by the set-up above is still pending
  // here.
  return ZANT_GL_CHECK(glFinish()) ? DeviceResult::Ok : DeviceResult::DriverError;
}

DeviceResult CGlGraphicsDevice::Reset(const PresentParameters& parameters) {
  const DeviceResult allowed = _model.CheckReset();
  if (allowed != DeviceResult::Ok) return allowed;
  if (!MakeCurrent()) return DeviceResult::DriverError;
  // The old surfaces live to the end of this function, because the model's state may point at them
  // until CompleteReset has been given the new ones.
  std::unique_ptr<CMemorySurface> old_back_buffer = std::move(_back_buffer_surface);
  std::unique_ptr<CMemorySurface> old_depth = std::move(_depth_surface);
  // Also drops the unfinished frame, whose recorded states hold raw pointers to the old surfaces
  // and must not be replayed after the switch.
  MakeSurfaces(parameters);
  _model.CompleteReset(parameters, _back_buffer_surface.get(), _depth_surface.get());
  return DeviceResult::Ok;
}

// The context and the white texture stay, so adapter queries go on working. Both records are
// emptied because their states hold raw pointers to surfaces and textures that may now be
// destroyed.
void CGlGraphicsDevice::ReleaseDevice() {
  EndFrameRecord(false);
  _shown.Clear();
  _shown_valid = false;
  _model.Release();
  _back_buffer_surface.reset();
  _depth_surface.reset();
}

// --- Objects.

std::unique_ptr<IDeviceTexture> CGlGraphicsDevice::CreateTexture(int width, int height, int levels, uint32_t usage,
                                                                 uint32_t format, uint32_t pool, DeviceResult* result) {
  // A level count of 0 passes, while a negative one does not. A render target must be in the
  // default pool.
  if (!_model.HasDevice() || width <= 0 || height <= 0 || levels < 0 || !CMemoryTexture::IsSupportedFormat(format) ||
      ((usage & kUsageRenderTarget) != 0 && pool != kPoolDefault)) {
    return FailCreation<IDeviceTexture>(result, DeviceResult::InvalidCall);
  }
  if (!MakeCurrent()) return FailCreation<IDeviceTexture>(result, DeviceResult::DriverError);
  GLint max_size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
  if (width > max_size || height > max_size) return FailCreation<IDeviceTexture>(result, DeviceResult::InvalidCall);
  auto texture = std::make_unique<CGlTexture>(*this, width, height, levels, usage, format, pool);
  // The constructor has no result to return, so GL's error flags tell whether it worked; an error
  // found here is answered as OutOfMemory, and the texture is destroyed on return.
  if (!gl::ReportGlErrors("creating a texture", __FILE__, __LINE__)) {
    return FailCreation<IDeviceTexture>(result, DeviceResult::OutOfMemory);
  }
  if (texture->IsRenderTarget()) {
    // A target is tried once without a depth buffer, so one the driver cannot render to fails here
    // and not at its first draw. The status is that of the bound framebuffer, so it is read before
    // framebuffer 0 is bound again.
    const GLuint framebuffer = texture->Framebuffer(0);
    const GLenum status = _gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    _gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (framebuffer == 0 || status != GL_FRAMEBUFFER_COMPLETE) {
      std::fprintf(stderr, "OpenGL device: a %dx%d render target is incomplete (0x%04X)\n", width, height, status);
      return FailCreation<IDeviceTexture>(result, DeviceResult::NotAvailable);
    }
  }
  if (result != nullptr) *result = DeviceResult::Ok;
  return texture;
}

std::unique_ptr<IDeviceSurface> CGlGraphicsDevice::CreateDepthStencilSurface(int width, int height, uint32_t format,
                                                                             DeviceResult* result) {
  if (!_model.HasDevice() || width <= 0 || height <= 0 || (format != kFormatD24S8 && format != kFormatD16)) {
    return FailCreation<IDeviceSurface>(result, DeviceResult::InvalidCall);
  }
  if (!MakeCurrent()) return FailCreation<IDeviceSurface>(result, DeviceResult::DriverError);
  auto surface = std::make_unique<CGlDepthSurface>(*this, width, height, format);
  // As for textures, the constructor's outcome is read from GL's error flags.
  if (!gl::ReportGlErrors("creating a depth surface", __FILE__, __LINE__)) {
    return FailCreation<IDeviceSurface>(result, DeviceResult::OutOfMemory);
  }
  if (result != nullptr) *result = DeviceResult::Ok;
  return surface;
}

std::unique_ptr<IDeviceVertexBuffer> CGlGraphicsDevice::CreateVertexBuffer(uint32_t size, uint32_t usage, uint32_t fvf,
                                                                           uint32_t pool, DeviceResult* result) {
  // Vertex and index buffers live in plain memory and draws pass GL pointers into it, so no
  // context is needed to make one.
  if (!_model.HasDevice() || size == 0) return FailCreation<IDeviceVertexBuffer>(result, DeviceResult::InvalidCall);
  if (result != nullptr) *result = DeviceResult::Ok;
  return std::make_unique<CMemoryVertexBuffer>(_model.Link(), size, usage, fvf, pool);
}

std::unique_ptr<IDeviceIndexBuffer> CGlGraphicsDevice::CreateIndexBuffer(uint32_t size, uint32_t usage, uint32_t pool,
                                                                         DeviceResult* result) {
  if (!_model.HasDevice() || size == 0) return FailCreation<IDeviceIndexBuffer>(result, DeviceResult::InvalidCall);
  if (result != nullptr) *result = DeviceResult::Ok;
  return std::make_unique<CMemoryIndexBuffer>(_model.Link(), size, usage, pool);
}

// --- Drawing.

CGlTexture* CGlGraphicsDevice::ApplyTarget(const DeviceState& state) {
  // Binds the target's framebuffer and sets viewport, scissor and depth range. The answer is the
  // target's texture, or null for the back buffer; ApplyDrawState decides the y flip by it.
  const Viewport& v = state.viewport;
  CGlTexture* target = nullptr;
  // The back buffer is recognised by address; another target is reached through the texture its
  // surface belongs to.
  if (state.target != _back_buffer_surface.get()) {
    const auto* surface = dynamic_cast<const CMemorySurface*>(state.target);
    target = surface != nullptr ? dynamic_cast<CGlTexture*>(surface->Texture()) : nullptr;
  }
  GLint x = 0;
  GLint y = 0;
  GLsizei width = 0;
  GLsizei height = 0;
  if (target != nullptr) {
    // Only a CGlDepthSurface has a renderbuffer to attach. The device's own depth surface gives
    // null here, since the window's depth buffer cannot be attached to another framebuffer.
    const auto* depth = dynamic_cast<const CGlDepthSurface*>(state.depth);
    target->Framebuffer(depth != nullptr ? depth->Renderbuffer() : 0);
    target->MarkDrawn();
    // Row 0 of a target is its top row, as for loaded textures: the projection flips y,
    // so the viewport stays top-left based in the texture's rows.
    x = v.x;
    y = v.y;
    width = v.width;
    height = v.height;
  } else {
    _gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    // The back buffer lands in the drawable through the presentation mapping (the
    // drawable's size is read now: a mode switch may complete late).
    const WindowSize drawable = DrawableOf(_window);
    const Presentation p = ComputePresentation({_back_buffer_width, _back_buffer_height}, drawable);
    // The edges are rounded, not the size, so neighbouring viewports meet without a gap. At scale
    // 1.5 and offset 0, pixel 0 covers 0 to 2 and pixel 1 covers 2 to 3.
    const auto left = static_cast<GLint>(std::lround(p.offset_x + v.x * p.scale));
    const auto top = static_cast<GLint>(std::lround(p.offset_y + v.y * p.scale));
    const auto right = static_cast<GLint>(std::lround(p.offset_x + (v.x + v.width) * p.scale));
    const auto bottom = static_cast<GLint>(std::lround(p.offset_y + (v.y + v.height) * p.scale));
    x = left;
    // GL measures from the bottom: in a drawable 1080 high, a lower edge at 1000 gives y = 80.
    y = drawable.height - bottom;
    width = right - left;
    height = bottom - top;
  }
  glViewport(x, y, width, height);
  // The same box as the viewport. GL's viewport does not limit clears, the scissor does.
  glScissor(x, y, width, height);
  glDepthRange(v.min_z, v.max_z);
  return target;
}

// Maps the first two Direct3D texture stages onto GL texture units 0 and 1. Once a stage is off,
// enabled stays false and the unit after it is switched off too.
void CGlGraphicsDevice::ApplyStages(const DeviceState& state) {
  const uint32_t texture_factor = state.render[kRsTextureFactor];
  bool enabled = true;
  for (int s = 0; s < 2; ++s) {
    const auto& stage = state.stage[static_cast<size_t>(s)];
    _gl.ActiveTexture(GL_TEXTURE0 + s);
    const bool colour_off = stage[kTssColorOp] == gl::kTopDisable;
    // A disabled stage 0 is not skipped here: it still has to hand on the diffuse colour, which
    // the colour_off branch below sets up.
    if (!enabled || (colour_off && s > 0)) {
      // A disabled stage ends the cascade there.
      glDisable(GL_TEXTURE_2D);
      enabled = false;
      continue;
    }
    glEnable(GL_TEXTURE_2D);
    auto* texture = dynamic_cast<CGlTexture*>(state.textures[static_cast<size_t>(s)]);
    // A GL unit combines colours only while it has a usable texture, so a stage without one gets
    // the white texture and its operation still runs.
    glBindTexture(GL_TEXTURE_2D, texture != nullptr ? texture->Name() : _white);
    if (texture != nullptr) {
      // Sampler state is per stage in Direct3D and per texture in GL: the stage's state
      // goes onto whichever texture is bound now.
      const auto& sampler = state.sampler[static_cast<size_t>(s)];
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, gl::MagFilter(sampler[kSampMagFilter]));
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                      gl::MinFilter(sampler[kSampMinFilter], sampler[kSampMipFilter], texture->GetLevelCount()));
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, gl::AddressMode(sampler[kSampAddressU]));
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, gl::AddressMode(sampler[kSampAddressV]));
    }
    GLfloat factor[4];
    ArgbToFloats(texture_factor, factor);
    // The environment colour belongs to the unit in GL, whereas Direct3D has one texture factor,
    // so both units get the same value.
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    if (colour_off) {
      // Stage 0 disabled: the diffuse colour and alpha, untextured.
      gl::ApplyCombine(false, gl::kTopSelectArg1, gl::kTaDiffuse, gl::kTaDiffuse);
      gl::ApplyCombine(true, gl::kTopSelectArg1, gl::kTaDiffuse, gl::kTaDiffuse);
      enabled = false;
      continue;
    }
    gl::ApplyCombine(false, stage[kTssColorOp], stage[kTssColorArg1], stage[kTssColorArg2]);
    // Colour on but alpha off: the alpha that arrives at the stage is passed on unchanged.
    if (stage[kTssAlphaOp] == gl::kTopDisable) {
      gl::ApplyCombine(true, gl::kTopSelectArg1, gl::kTaCurrent, gl::kTaCurrent);
    } else {
      gl::ApplyCombine(true, stage[kTssAlphaOp], stage[kTssAlphaArg1], stage[kTssAlphaArg2]);
    }
  }
  // A later glBindTexture then acts on unit 0 and not on the last stage's unit.
  _gl.ActiveTexture(GL_TEXTURE0);
}

// Sets up lights and material, then the modelview matrix. It has to run for unlit draws too,
// because the matrix is loaded at its end.
void CGlGraphicsDevice::ApplyLighting(const DeviceState& state, bool has_normal, bool has_diffuse) {
  const auto& rs = state.render;
  glMatrixMode(GL_MODELVIEW);
  if (rs[kRsLighting] == 0) {
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
  } else {
    glEnable(GL_LIGHTING);
    GLfloat ambient[4];
    ArgbToFloats(rs[kRsAmbient], ambient);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, rs[kRsLocalViewer] != 0 ? GL_TRUE : GL_FALSE);
    // Keeps the highlight out of the texture stages and adds it afterwards, as Direct3D does with
    // its specular colour.
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    const Material& m = state.material;
    GLfloat colour[4];
    ToFloats(m.ambient, colour);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, colour);
    ToFloats(m.diffuse, colour);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, colour);
    // GL's lighting has no switch for specular, so a black material colour turns it off.
    ToFloats(rs[kRsSpecularEnable] != 0 ? m.specular : ColourValue{}, colour);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, colour);
    ToFloats(m.emissive, colour);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, colour);
    // GL accepts a shininess from 0 to 128 and answers anything else with an error.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.power, 0.0f, 128.0f));
    // The vertex colour takes the place of the material's diffuse only when the vertices have one
    // and both states ask for it.
    if (has_diffuse && rs[kRsColorVertex] != 0 && rs[kRsDiffuseMaterialSource] == 1) {
      // The mode is set before the switch: once enabled, GL copies the current colour into
      // whatever the mode names, which by default includes ambient.
      glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
      glEnable(GL_COLOR_MATERIAL);
    } else {
      glDisable(GL_COLOR_MATERIAL);
    }
    // Direct3D's lights are in world space; GL transforms a light when it is set, so
    // they go in under modelview = view.
    glLoadMatrixf(&state.view.m[0][0]);
    // Unused lights are switched off one by one, since GL keeps a light enabled from an earlier
    // draw.
    for (int i = 0; i < kLightCount; ++i) {
      const LightSlot& slot = state.lights[static_cast<size_t>(i)];
      const GLenum light = GL_LIGHT0 + static_cast<GLenum>(i);
      if (!slot.enabled) {
        glDisable(light);
        continue;
      }
      glEnable(light);
      gl::ApplyLight(light, slot.light);
    }
  }
  // The current normal outlasts a draw. A zero normal makes the lights' diffuse part 0, where a
  // leftover one would light these vertices at random.
  if (!has_normal) glNormal3f(0.0f, 0.0f, 0.0f);
  // modelview = world × view, in Direct3D's row-vector order.
  glLoadMatrixf(&state.view.m[0][0]);
  // glMultMatrixf multiplies on the right of GL's matrix, so a vertex meets world first and then
  // view.
  glMultMatrixf(&state.world.m[0][0]);
  if (rs[kRsNormalizeNormals] != 0) {
    glEnable(GL_NORMALIZE);
  } else {
    glDisable(GL_NORMALIZE);
  }
}

// Sends the whole state to GL without comparing it with the last draw's, so a draw depends on
// nothing an earlier one left. The context must be current; SetClientArrays and the draw call
// follow.
void CGlGraphicsDevice::ApplyDrawState(const DeviceState& state) {
  const uint32_t fvf = state.fvf;
  const auto& rs = state.render;
  const CGlTexture* target = ApplyTarget(state);
  const Viewport& v = state.viewport;

  // After the engine's projection: half a pixel right and down (Direct3D puts pixel
  // centres on whole coordinates, GL at +0.5), a y flip into a target so its row 0 is
  // its top row, and z from 0..1 to -1..1.
  const GLfloat flip = target != nullptr ? -1.0f : 1.0f;
  // Clip space is 2 units wide, so one pixel is 2 / width and half a pixel 1 / width: 0.00125 for
  // a width of 800.
  const GLfloat dx = 1.0f / static_cast<GLfloat>(v.width);
  const GLfloat dy = -1.0f / static_cast<GLfloat>(v.height);
  // Stored column by column. The third row gives z' = 2z - w, so depth 0 becomes -1 and depth 1
  // stays 1. The shifts stand in the w column, so they keep their size in pixels after the
  // perspective divide.
  const GLfloat correction[16] = {1, 0, 0, 0, 0, flip, 0, 0, 0, 0, 2, 0, dx, flip * dy, -1, 1};
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(correction);
  // Multiplied on the right, so the engine's projection reaches the vertex first and the
  // correction works on its result.
  glMultMatrixf(&state.projection.m[0][0]);

  ApplyLighting(state, (fvf & kFvfNormal) != 0, (fvf & kFvfDiffuse) != 0);

  // Without a depth surface the test is off, whatever the render state says. GL then writes no
  // depth either, so the mask below has no effect.
  const bool depth = rs[kRsZEnable] != 0 && state.depth != nullptr;
  if (depth) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(gl::CompareFunc(rs[kRsZFunc]));
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(rs[kRsZWriteEnable] != 0 ? GL_TRUE : GL_FALSE);
  glPolygonMode(GL_FRONT_AND_BACK, gl::FillMode(rs[kRsFillMode]));
  glShadeModel(rs[kRsShadeMode] == 1 ? GL_FLAT : GL_SMOOTH);

  // The flip into a target reverses winding: the front face follows it, so CW and CCW
  // cull the same triangles on the back buffer and in a target.
  glFrontFace(target != nullptr ? GL_CW : GL_CCW);
  // Mode 2 removes clockwise triangles, which are the back faces under the winding just set, and
  // mode 3 the front faces. Other values draw both sides.
  switch (rs[kRsCullMode]) {
    case 2:  // CW
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      break;
    case 3:  // CCW
      glEnable(GL_CULL_FACE);
      glCullFace(GL_FRONT);
      break;
    default:
      glDisable(GL_CULL_FACE);
      break;
  }

  if (rs[kRsAlphaTestEnable] != 0) {
    const gl::AlphaTest test = gl::AlphaTestFor(rs[kRsAlphaFunc], rs[kRsAlphaRef]);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(test.func, test.ref);
  } else {
    glDisable(GL_ALPHA_TEST);
  }
  if (rs[kRsAlphaBlendEnable] != 0) {
    glEnable(GL_BLEND);
    // Without the separate switch, the colour's factors and operation apply to alpha as well. The
    // flag passed to BlendFactor is true for a source factor and false for a destination one.
    if (rs[kRsSeparateAlphaBlendEnable] != 0) {
      _gl.BlendFuncSeparate(gl::BlendFactor(rs[kRsSrcBlend], true), gl::BlendFactor(rs[kRsDestBlend], false),
                            gl::BlendFactor(rs[kRsSrcBlendAlpha], true), gl::BlendFactor(rs[kRsDestBlendAlpha], false));
      _gl.BlendEquationSeparate(gl::BlendOp(rs[kRsBlendOp]), gl::BlendOp(rs[kRsBlendOpAlpha]));
    } else {
      glBlendFunc(gl::BlendFactor(rs[kRsSrcBlend], true), gl::BlendFactor(rs[kRsDestBlend], false));
      _gl.BlendEquation(gl::BlendOp(rs[kRsBlendOp]));
    }
  } else {
    glDisable(GL_BLEND);
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  if (rs[kRsFogEnable] != 0) {
    glEnable(GL_FOG);
    GLfloat colour[4];
    ArgbToFloats(rs[34], colour);  // FOGCOLOR
    glFogfv(GL_FOG_COLOR, colour);
    // The table mode wins when it is set.
    const uint32_t mode = rs[35] != 0 ? rs[35] : rs[140];  // FOGTABLEMODE, else FOGVERTEXMODE
    // 1 is exponential and 2 exponential squared; any other value is handled as linear.
    glFogi(GL_FOG_MODE, mode == 1 ? GL_EXP : mode == 2 ? GL_EXP2 : GL_LINEAR);
    // Render states are 32-bit integers, so float settings travel as their bit pattern: 1.0
    // arrives as 0x3F800000.
    glFogf(GL_FOG_START, BitsFloat(rs[36]));
    glFogf(GL_FOG_END, BitsFloat(rs[37]));
    glFogf(GL_FOG_DENSITY, BitsFloat(rs[38]));
  } else {
    glDisable(GL_FOG);
  }
  // GL refuses a point size of 0 or less, so anything below one pixel is raised to 1.
  glPointSize(std::max(BitsFloat(rs[kRsPointSize]), 1.0f));

  ApplyStages(state);
}

// Walks the fields in Direct3D's fixed vertex order, moving offset past those present. Position,
// diffuse and one texture set give the colour at 12 and u, v at 16. GL keeps the pointers and
// reads through them in the draw call, so base must stay valid until then.
void CGlGraphicsDevice::SetClientArrays(const DeviceState& state, const uint8_t* base) {
  const uint32_t fvf = state.fvf;
  const uint32_t stride = state.stride;
  const auto gl_stride = static_cast<GLsizei>(stride);
  // Position type 0x004 has a fourth float, so the next field starts at 16 and not 12. The pointer
  // below still reads x, y and z alone.
  size_t offset = (fvf & 0x00Eu) == 0x004u ? 16 : 12;
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, gl_stride, base);
  if ((fvf & kFvfNormal) != 0) {
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, gl_stride, base + offset);
    offset += 12;
  } else {
    glDisableClientState(GL_NORMAL_ARRAY);
  }
  // The point size is stepped over, not used; forgetting its 4 bytes would shift the fields after
  // it.
  if ((fvf & 0x020u) != 0) offset += 4;  // PSIZE
  if ((fvf & kFvfDiffuse) != 0) {
    // BGRA bytes, as Direct3D's D3DCOLOR lies in memory.
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, gl_stride, base + offset);
    offset += 4;
  } else {
    glDisableClientState(GL_COLOR_ARRAY);
    // Must be set again for such a draw: after drawing with a colour array, GL's current colour is
    // undefined.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);  // Direct3D's diffuse without a colour: white
  }
  if ((fvf & 0x080u) != 0) offset += 4;  // SPECULAR
  // The number of texture coordinate sets is in bits 8 to 11: 0x200 means two.
  const uint32_t sets = (fvf >> 8) & 0xFu;
  for (int s = 0; s < 2; ++s) {
    _gl.ClientActiveTexture(GL_TEXTURE0 + s);
    if (sets == 0) {
      glDisableClientState(GL_TEXTURE_COORD_ARRAY);
      continue;
    }
    // The stage names the set it reads; one the vertices lack becomes the last they have. With one
    // set, a stage asking for set 1 reads set 0.
    const uint32_t set = std::min<uint32_t>(state.stage[static_cast<size_t>(s)][11] & 0xFu, sets - 1);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Assumes two floats, or 8 bytes, in a set: set 1 starts 8 bytes after set 0.
    glTexCoordPointer(2, GL_FLOAT, gl_stride, base + offset + set * 8);
  }
  _gl.ClientActiveTexture(GL_TEXTURE0);
}

// Decides the path of clears and draws: on the back buffer they are recorded, on another target
// they run at once.
bool CGlGraphicsDevice::DrawsOnBackBuffer() const { return _model.State().target == _back_buffer_surface.get(); }

// The recorded state holds texture pointers, which stay the same when pixels change. The versions
// make two frames differ when a sampled texture was written in between. An empty stage counts as
// 0.
std::array<uint64_t, kStageCount> CGlGraphicsDevice::TextureVersions(const DeviceState& state) {
  std::array<uint64_t, kStageCount> versions{};
  for (size_t s = 0; s < versions.size(); ++s) {
    if (state.textures[s] == nullptr) continue;
    const auto* texture = dynamic_cast<const CGlTexture*>(state.textures[s]);
    versions[s] = texture != nullptr ? texture->ContentVersion() : 0;
  }
  return versions;
}

DeviceResult CGlGraphicsDevice::BeforeTargetDrawing() {
  if (!MakeCurrent()) return DeviceResult::DriverError;
  // The target's drawing happens now; what the back buffer got before it must reach GL
  // first, and the rest of this frame follows it there.
  FlushRecord();
  // Stays set until EndFrameRecord. Until then new back-buffer work goes to GL as it comes, and
  // FrameIsOnScreen answers false, so this frame is really swapped.
  _direct = true;
  return DeviceResult::Ok;
}

DeviceResult CGlGraphicsDevice::Clear(uint32_t flags, Argb colour, float z, uint32_t stencil) {
  const DeviceResult allowed = _model.CheckClear(flags);
  if (allowed != DeviceResult::Ok) return allowed;
  if (DrawsOnBackBuffer()) {
    _frame.AddClear(_model.State(), flags, colour, z, stencil);
    // Even in direct mode the call is recorded first; the flush then replays just what is new. A
    // call that is only recorded answers Ok, and its GL errors come out at the later replay.
    return _direct ? FlushRecord() : DeviceResult::Ok;
  }
  const DeviceResult ready = BeforeTargetDrawing();
  if (ready != DeviceResult::Ok) return ready;
  return ClearNow(_model.State(), flags, colour, z, stencil);
}

DeviceResult CGlGraphicsDevice::ClearNow(const DeviceState& state, uint32_t flags, Argb colour, float z,
                                         uint32_t stencil) {
  // GL's clear ignores the viewport; the scissor, which always equals it, keeps the
  // clear inside.
  ApplyTarget(state);
  GLbitfield mask = 0;
  if ((flags & kClearTarget) != 0) mask |= GL_COLOR_BUFFER_BIT;
  if ((flags & kClearZBuffer) != 0) mask |= GL_DEPTH_BUFFER_BIT;
  if ((flags & kClearStencil) != 0) mask |= GL_STENCIL_BUFFER_BIT;
  // ApplyTarget has already run, but with no buffer named there is nothing to clear.
  if (mask == 0) return DeviceResult::Ok;
  // GL's clear obeys the write masks. After a draw with depth writes off, the depth buffer would
  // not be cleared without these lines.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFFFFFFFFu);
  // Channel's shifts put ARGB into GL's red, green, blue, alpha order.
  glClearColor(Channel(colour, 16), Channel(colour, 8), Channel(colour, 0), Channel(colour, 24));
  glClearDepth(static_cast<GLclampd>(std::clamp(z, 0.0f, 1.0f)));
  glClearStencil(static_cast<GLint>(stencil));
  return ZANT_GL_CHECK(glClear(mask)) ? DeviceResult::Ok : DeviceResult::DriverError;
}

DeviceResult CGlGraphicsDevice::DrawPrimitive(uint32_t type, uint32_t start_vertex, uint32_t primitive_count) {
  const DeviceResult allowed = _model.CheckDraw(type, start_vertex, primitive_count);
  if (allowed != DeviceResult::Ok) return allowed;
  const DeviceState& state = _model.State();
  const auto* buffer = static_cast<const CMemoryVertexBuffer*>(state.stream);
  // The pointer starts at the first vertex drawn, so GL counts from 0: start 10 at stride 24 is
  // byte 240.
  const uint8_t* vertices = buffer->Bytes() + static_cast<size_t>(start_vertex) * state.stride;
  const auto count = static_cast<GLsizei>(VerticesFor(type, primitive_count));
  if (DrawsOnBackBuffer()) {
    // The record copies the vertices, so the caller may refill the buffer before the frame reaches
    // GL. The start vertex is not kept: equal vertices from another place in the buffer record as
    // equal.
    _frame.AddDraw(state, TextureVersions(state), type, primitive_count, vertices,
                   static_cast<uint32_t>(count) * state.stride);
    return _direct ? FlushRecord() : DeviceResult::Ok;
  }
  const DeviceResult ready = BeforeTargetDrawing();
  if (ready != DeviceResult::Ok) return ready;
  // State first, then arrays, then the draw. Here GL reads straight from the buffer's memory, with
  // no copy in between.
  ApplyDrawState(state);
  SetClientArrays(state, vertices);
  return ZANT_GL_CHECK(glDrawArrays(gl::PrimitiveMode(type), 0, count)) ? DeviceResult::Ok : DeviceResult::DriverError;
}

DeviceResult CGlGraphicsDevice::DrawIndexedPrimitive(uint32_t type, int base_vertex, uint32_t /*min_vertex*/,
                                                     uint32_t /*vertex_count*/, uint32_t start_index,
                                                     uint32_t primitive_count) {
  // The minimum index and vertex count are hints: the indices are drawn as given.
  const DeviceResult allowed = _model.CheckIndexedDraw(type, base_vertex, start_index, primitive_count);
  if (allowed != DeviceResult::Ok) return allowed;
  const DeviceState& state = _model.State();
  const auto* buffer = static_cast<const CMemoryVertexBuffer*>(state.stream);
  const auto* index_buffer = static_cast<const CMemoryIndexBuffer*>(state.indices);
  // GL 2.1 has no base vertex: the arrays start there instead.
  const uint8_t* vertices = buffer->Bytes() + static_cast<ptrdiff_t>(base_vertex) * state.stride;
  const auto count = static_cast<GLsizei>(VerticesFor(type, primitive_count));
  // An index takes 2 bytes, so start index 6 lies at byte 12.
  const auto* indices = reinterpret_cast<const uint16_t*>(index_buffer->Bytes() + static_cast<size_t>(start_index) * 2);
  if (DrawsOnBackBuffer()) {
    // The record keeps the vertices from the lowest index used to the highest, with the
    // indices counted from there (the base vertex may be negative).
    uint16_t lowest = 0xFFFF;
    // The two start at opposite ends, so the first index read replaces both.
    uint16_t highest = 0;
    _rebased_indices.resize(static_cast<size_t>(count));
    for (GLsizei i = 0; i < count; ++i) {
      uint16_t index;
      // Copied byte by byte, so the read does not depend on the address being aligned.
      std::memcpy(&index, indices + i, sizeof index);
      _rebased_indices[static_cast<size_t>(i)] = index;
      lowest = std::min(lowest, index);
      highest = std::max(highest, index);
    }
    // Indices 100, 101, 102 with base vertex 20 become 0, 1, 2; the copy then starts at vertex 120
    // and takes 102 - 100 + 1 = 3 vertices. Base and start index are not recorded, so the same
    // triangles drawn from another place in the buffer compare equal.
    for (uint16_t& index : _rebased_indices) index = static_cast<uint16_t>(index - lowest);
    const ptrdiff_t first = static_cast<ptrdiff_t>(base_vertex) + lowest;
    const uint8_t* used = buffer->Bytes() + first * static_cast<ptrdiff_t>(state.stride);
    const auto used_bytes = static_cast<uint32_t>((size_t{highest} - lowest + 1u) * state.stride);
    _frame.AddIndexedDraw(state, TextureVersions(state), type, primitive_count, used, used_bytes,
                          _rebased_indices.data(), static_cast<uint32_t>(count));
    return _direct ? FlushRecord() : DeviceResult::Ok;
  }
  const DeviceResult ready = BeforeTargetDrawing();
  if (ready != DeviceResult::Ok) return ready;
  ApplyDrawState(state);
  SetClientArrays(state, vertices);
  return ZANT_GL_CHECK(glDrawElements(gl::PrimitiveMode(type), count, GL_UNSIGNED_SHORT, indices))
             ? DeviceResult::Ok
             : DeviceResult::DriverError;
}

// Replays the ops that GL has not had yet, in order, and moves _replayed along, so a second call
// repeats nothing. An op that fails is counted as done and those after it still run; the answer is
// then DriverError.
DeviceResult CGlGraphicsDevice::FlushRecord() {
  // With nothing pending the answer comes before a context is needed.
  if (_replayed == _frame.Size()) return DeviceResult::Ok;
  if (!MakeCurrent()) return DeviceResult::DriverError;
  bool ok = true;
  for (; _replayed < _frame.Size(); ++_replayed) {
    const CGlFrameRecord::Op& op = _frame.At(_replayed);
    const DeviceState& state = _frame.StateOf(op);
    if (op.kind == CGlFrameRecord::Kind::clear) {
      // The call stands before ok in the condition: the other way round, one failure would skip
      // the rest of the drawing.
      ok = ClearNow(state, op.flags, op.colour, op.z, op.stencil) == DeviceResult::Ok && ok;
      continue;
    }
    ApplyDrawState(state);
    // Points into the record's own storage, which holds still because nothing is added during a
    // replay.
    SetClientArrays(state, _frame.Bytes(op.vertex_offset));
    const auto count = static_cast<GLsizei>(VerticesFor(op.type, op.primitives));
    if (op.kind == CGlFrameRecord::Kind::draw) {
      ok = ZANT_GL_CHECK(glDrawArrays(gl::PrimitiveMode(op.type), 0, count)) && ok;
    } else {
      ok = ZANT_GL_CHECK(
               glDrawElements(gl::PrimitiveMode(op.type), count, GL_UNSIGNED_SHORT, _frame.Bytes(op.index_offset))) &&
           ok;
    }
  }
  return ok ? DeviceResult::Ok : DeviceResult::DriverError;
}

// Has to be called before the texture's pixels change. Draws already replayed do not matter, so
// the search starts at _replayed. When no pending draw samples the texture, the record is left
// alone and the frame can still be skipped.
void CGlGraphicsDevice::BeforeTextureChange(const IDeviceTexture* texture) {
  // Recorded draws sample the texture as it was when they were made.
  if (_replayed < _frame.Size() && _frame.Samples(texture, _replayed)) {
    FlushRecord();
    // Part of the frame is in the back buffer now, so the rest has to follow it there and be
    // shown.
    _direct = true;
  }
}

void CGlGraphicsDevice::ClearOutsideTheImage() {
  // After a swap the drawable's content is undefined: the bars around a scaled back
  // buffer are black again before the next frame draws.
  _gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  // The scissor box covers the image at most and would keep the clear off the bars. It is turned
  // on again below because ClearNow relies on it.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
}

// Whether the recorded frame matches what the window shows. The cheap tests come first and the
// byte by byte comparison last.
bool CGlGraphicsDevice::FrameIsOnScreen(const WindowSize& drawable) const {
  // In direct mode some of the frame may have reached GL already, so it must be swapped even if
  // the records match.
  if (_force_frame || _direct || !_shown_valid) return false;
  // Another drawable size changes the scale and bars, so the same record would look different.
  if (drawable.width != _shown_drawable.width || drawable.height != _shown_drawable.height) return false;
  // Now and then a real frame all the same, so whatever the window system lost is mended.
  if (SDL_GetTicks64() - _shown_at_ms >= kLongestSkipMs) return false;
  return _frame == _shown;
}

// Asked before a frame is drawn, so there is no record to compare. It answers for the device's
// side: the picture is still up and no texture has changed since. Whether the frame would draw the
// same is the caller's to know.
bool CGlGraphicsDevice::KeepsShownFrame() {
  // A present hook (a screenshot) waits for a frame.
  if (_owner != nullptr && (_owner->IsDestroyed() || _owner->HasPresentHook())) return false;
  // A lost device has to go through the normal frame, where the loss is noticed.
  if (!_model.HasDevice() || _model.CooperativeLevel() != DeviceResult::Ok) return false;
  if (_force_frame || _direct || !_shown_valid) return false;
  // A texture written since (a video frame, a target drawn into) may show differently.
  if (_content_version != _presented_content_version) return false;
  // The time counts from the last real swap, as a skipped frame leaves _shown_at_ms alone; a long
  // row of skips is thus broken by a drawn frame.
  if (SDL_GetTicks64() - _shown_at_ms >= kLongestSkipMs) return false;
  const WindowSize drawable = DrawableOf(_window);
  return drawable.width == _shown_drawable.width && drawable.height == _shown_drawable.height;
}

DeviceResult CGlGraphicsDevice::Present() {
  const DeviceResult allowed = _model.CheckPresent();
  if (allowed != DeviceResult::Ok) return allowed;
  if (!MakeCurrent()) return DeviceResult::DriverError;
  // A screenshot hook reads the back buffer, which puts this frame on GL.
  if (_owner != nullptr) _owner->RunPresentHook(*this);
  // Asked again because the hook may have made another context current or closed the window.
  if (!MakeCurrent()) return DeviceResult::DriverError;
  const WindowSize drawable = DrawableOf(_window);
  if (FrameIsOnScreen(drawable)) {
    // The window already shows this picture.
    ++_skipped;
    // The frame is dropped before it reaches GL, and _shown stays the record of what is on screen.
    EndFrameRecord(false);
    // The comparison covered the versions of the sampled textures, so writes up to now did not
    // alter the picture and KeepsShownFrame need not count them.
    _presented_content_version = _content_version;
    return DeviceResult::Ok;
  }
  // A failed replay does not stop the swap; it is remembered and makes the final answer
  // DriverError.
  const bool replayed = FlushRecord() == DeviceResult::Ok;
  const bool scaled = drawable.width != _back_buffer_width || drawable.height != _back_buffer_height;
  if (scaled && !_warned_scaling) {
    std::fprintf(stderr,
                 "Warning: the back buffer (%dx%d) differs from the window's drawable (%dx%d); it is scaled to fit.\n",
                 _back_buffer_width, _back_buffer_height, drawable.width, drawable.height);
    _warned_scaling = true;
  }
  // A render target may still be bound, and on macOS the swap needs framebuffer 0.
  _gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  SDL_GL_SwapWindow(_window);
  if (scaled) ClearOutsideTheImage();
  ++_presented;
  _shown_drawable = drawable;
  _shown_at_ms = SDL_GetTicks64();
  // Comes after the flush and the swap, because it turns _frame into _shown and starts an empty
  // one.
  EndFrameRecord(true);
  _presented_content_version = _content_version;
  // The error check stands first so that GL's flags are read even when the replay failed; left
  // over, they would be blamed on a later call.
  return gl::ReportGlErrors("presenting", __FILE__, __LINE__) && replayed ? DeviceResult::Ok
                                                                          : DeviceResult::DriverError;
}

// Closes the frame. With shown, its record becomes the one later frames are compared with;
// without, it is thrown away and _shown stays as it was. Either way the next frame starts empty
// and in recording mode.
void CGlGraphicsDevice::EndFrameRecord(bool shown) {
  if (shown) {
    // Swapping keeps the storage of both records; the old _shown lands in _frame and is emptied
    // below.
    std::swap(_frame, _shown);
    _shown_valid = true;
    _force_frame = false;
  }
  _frame.Clear();
  _replayed = 0;
  _direct = false;
}

bool CGlGraphicsDevice::ReadBackBuffer(PixelImage& image) {
  image = PixelImage{};
  if (!MakeCurrent()) return false;
  // The pixels are this frame's: what it recorded goes on GL now, and it will be shown.
  FlushRecord();
  _direct = true;
  const WindowSize drawable = DrawableOf(_window);
  // A window without pixels, for example a minimised one, gives false and an empty image.
  if (drawable.width <= 0 || drawable.height <= 0) return false;
  std::vector<Argb> pixels(static_cast<size_t>(drawable.width) * static_cast<size_t>(drawable.height));
  _gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  bool ok = ZANT_GL_CHECK(glReadBuffer(GL_BACK));
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // BGRA with the reversed 8-8-8-8 type gives each pixel as one 0xAARRGGBB value.
  ok = ZANT_GL_CHECK(
           glReadPixels(0, 0, drawable.width, drawable.height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data())) &&
       ok;
  // The image is filled only after this point, so a failed read leaves it empty.
  if (!ok) return false;
  // Back-buffer pixel (x, y) is the drawable pixel its centre lands on; GL's row 0 is
  // the bottom one. Alpha is not kept (X8R8G8B8).
  const Presentation p = ComputePresentation({_back_buffer_width, _back_buffer_height}, drawable);
  image.width = _back_buffer_width;
  image.height = _back_buffer_height;
  image.pixels.resize(static_cast<size_t>(image.width) * static_cast<size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    // With scale 2 and offset 0, row 0 has its centre at 0.5 * 2 = 1; in a drawable 1200 high that
    // is GL row 1200 - 1 - 1 = 1198. The clamp keeps rounding at the edges inside the pixels read.
    const int dy = std::clamp(static_cast<int>(p.offset_y + (y + 0.5f) * p.scale), 0, drawable.height - 1);
    const size_t row = static_cast<size_t>(drawable.height - 1 - dy) * static_cast<size_t>(drawable.width);
    for (int x = 0; x < image.width; ++x) {
      const int dx = std::clamp(static_cast<int>(p.offset_x + (x + 0.5f) * p.scale), 0, drawable.width - 1);
      image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)] =
          pixels[row + static_cast<size_t>(dx)] | kAlphaOpaque;
    }
  }
  return true;
}

}  // namespace zant::platform
