/*
 * Owns the graphics device and carries it from start-up through frames and resets to shutdown.
 * Create probes the adapter, fills one set of present parameters for windowed mode and one for
 * full screen, creates the device and runs RestoreResources, which ResetDevice uses again after a
 * reset. A frame runs from BeginScene, which checks the device and opens the batch, to EndScene,
 * which flushes it and presents the back buffer. _mode picks the slot in use of _present,
 * _letterbox and _d24s8. A mode change that can't happen at once sets _mode_change_pending and is
 * made up for in EndScene or CheckDevice.
 */
#include "kernel/graphics/impl/CDx9Graphics.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/failure.h"
#include "core/format.h"
#include "core/picture.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "platform/window/IPlatformWindow.h"

namespace zant::kernel_impl {

namespace {

using namespace platform;

constexpr int kLogColourDevice = 4;

// D3DCREATE behaviour flags.
constexpr uint32_t kCreateFpuPreserve = 0x02;
constexpr uint32_t kCreateSoftwareVertexProcessing = 0x20;
constexpr uint32_t kCreateHardwareVertexProcessing = 0x40;

// Device values RestoreResources sets.
constexpr uint32_t kCullNone = 1;
constexpr uint32_t kBlendSrcAlpha = 5;
constexpr uint32_t kBlendInvSrcAlpha = 6;
constexpr uint32_t kCmpGreaterEqual = 7;
constexpr uint32_t kOpDisable = 1;
constexpr uint32_t kOpModulate = 4;
constexpr uint32_t kArgDiffuse = 0;
constexpr uint32_t kArgTexture = 2;
constexpr uint32_t kFilterPoint = 1;
constexpr uint32_t kFilterLinear = 2;
constexpr uint32_t kAddressClamp = 3;

// The swap kinds of the start-up record.
constexpr int kSwapKindCopy = 0;
constexpr int kSwapKindFlip = 1;
constexpr int kSwapKindDiscard = 2;

// A function-local static is built on first use, so the factory can be set during static
// initialisation of another source file, whatever the order.
Graphics3dFactory& Factory3d() {
  static Graphics3dFactory factory;
  return factory;
}

// A plain byte copy: both matrix types must keep the same element type, size and order.
Matrix ToDevice(const core::matrix& matrix) {
  Matrix result;
  std::memcpy(result.m, matrix.m, sizeof result.m);
  return result;
}

}  // namespace

// Has to be called before the graphics system is created: Create reads the factory once, at its
// very end, and a later change does not reach an existing object.
void SetGraphics3dFactory(Graphics3dFactory factory) { Factory3d() = std::move(factory); }

CDx9Graphics::CDx9Graphics(const Desc& desc) : _desc(desc), _batch(_states) {
  log::Trace("Graphics system (DirectX 9) creating...");
  // These two modes start with a logical screen of 1024 x 768 whatever the window measures; the
  // letterbox maps it to the real size.
  if (desc.mode == 3 || desc.mode == 4) {
    _width = 1024;
    _height = 768;
  }
  // C++ does not run the destructor of an object whose constructor threw, so the window callbacks
  // have to be taken off here.
  try {
    Create();
  } catch (...) {
    // The window must not call back into an object that was never finished.
    UnhookWindow();
    throw;
  }
}

// The numbered steps depend on each other: the sizes and formats found by probing go into the
// present parameters, SelectMode picks one set of them, and CreateDevice uses that set. Resources
// come after the device.
void CDx9Graphics::Create() {
  // 2: the device comes from the window.
  std::string why;
  if (kernel::window.IsAlive() && kernel::window_internal.IsAlive()) {
    auto* platform_window = static_cast<IPlatformWindow*>(kernel::window->GetHandle());
    // On failure why may hold the reason, which is logged before the crash report. Without a
    // living window it stays empty and only the crash text appears.
    if (platform_window != nullptr) _device = platform_window->CreateGraphicsDevice(&why);
  }
  if (!_device) {
    if (!why.empty()) log::Warning("%s", why.c_str());
    ZANT_CRASH("Can not create d3d9 device.\nPlease check that OpenGL 2.1 is available.");
  }
  IWindow& window = *kernel::window.Get();
  IWindowInternal& window_internal = *kernel::window_internal.Get();

  // 3, 4
  LogAdapter();

  // 5: windowed mode.
  const DisplayMode desktop = ReadDesktopMode();

  // 6
  _d24s8[0] = _device->CheckDepthStencilFormat(desktop.format, kFormatD24S8);
  // Slot 0 is windowed and slot 1 full screen, in _d24s8 and _letterbox as well.
  PresentParameters& windowed = _present[0];
  windowed = PresentParameters{};
  windowed.windowed = true;
  windowed.back_buffer_width = window.GetWidth(window_mode_windowed);
  windowed.back_buffer_height = window.GetHeight(window_mode_windowed);
  windowed.back_buffer_format = desktop.format;
  FillPresentParameters(windowed, _desc.windowed_swap, _desc.windowed_vsync, _d24s8[0]);

  // 7: full-screen mode.
  const bool want_16_bits = _desc.mode == 1 || _desc.mode == 3;
  const FullscreenChoice choice =
      SearchFullscreenMode(_device->EnumAdapterModes(desktop.format), window.GetWidth(window_mode_fullscreen),
                           window.GetHeight(window_mode_fullscreen), want_16_bits);
  // The search may settle on another size than the window asked for. The window is told, so that
  // the full-screen sizes read from it further down are the chosen ones.
  if (choice.resized) window_internal.SetSize(window_mode_fullscreen, choice.mode.width, choice.mode.height);
  if (!choice.found) {
    window_internal.SetModeAvailable(window_mode_fullscreen, false);
    log::Warning("Error: can't determine fullscreen video mode; full screen mode is unavailable.");
    if (!window_internal.IsModeAvailable(window_mode_windowed)) {
      window_internal.SetModeAvailable(window_mode_windowed, true);
      window.SetWindowed(true);
      ZANT_CRASH("Can't set neither windowed mode nor full screen mode.");
    }
  }

  // 8
  if (window.IsWindowed() && !window_internal.IsModeAvailable(window_mode_windowed))
    window.SetWindowed(false);
  else if (!window.IsWindowed() && !window_internal.IsModeAvailable(window_mode_fullscreen))
    window.SetWindowed(true);
  log::Custom(kLogColourDevice, false, "Fullscreen display mode: %d x %d x %s, refresh rate %d", choice.mode.width,
              choice.mode.height, FormatName(choice.mode.format), choice.mode.refresh_rate);

  // 9
  _d24s8[1] = _device->CheckDepthStencilFormat(choice.mode.format, kFormatD24S8);
  PresentParameters& fullscreen = _present[1];
  fullscreen = PresentParameters{};
  fullscreen.windowed = false;
  fullscreen.back_buffer_width = window.GetWidth(window_mode_fullscreen);
  fullscreen.back_buffer_height = window.GetHeight(window_mode_fullscreen);
  fullscreen.back_buffer_format = choice.mode.format;
  // 0 leaves the refresh rate to the device; the rate logged above belongs to the mode that was
  // found and is not requested.
  fullscreen.refresh_rate = 0;
  FillPresentParameters(fullscreen, _desc.fullscreen_swap, _desc.fullscreen_vsync, _d24s8[1]);

  // 10
  if (_desc.letterbox) {
    // Comes after the mode search, which may have changed the full-screen size.
    ComputeLetterbox(window.GetWidth(window_mode_windowed), window.GetHeight(window_mode_windowed), _width, _height,
                     _letterbox[0]);
    ComputeLetterbox(window.GetWidth(window_mode_fullscreen), window.GetHeight(window_mode_fullscreen), _width, _height,
                     _letterbox[1]);
  }
  // Needs the window's final mode, settled in step 8, and both sets of present parameters, since
  // it reads the back buffer format from them.
  SelectMode();

  // 11
  CreateDevice();

  // 12
  _initial_ramp = _device->GetGammaRamp();
  // The ramp is saved before the first SetGamma so that ReleaseDeviceResources can put back what
  // was there at the start.
  SetGamma(_desc.gamma);
  log::Custom(kLogColourDevice, false, "Video memory: %d Mb", GetVideoMemory());
  log::Custom(kLogColourDevice, false, "Texture memory: %i Mb available",
              static_cast<int>(_device->GetAvailableTextureMem() >> 20));
  // Set 1 is selected in RestoreResources below, so its clipping has to be stored before that.
  _states.StoredSet(1).clipping = _desc.clipping;
  // If a later step throws, the constructor's handler takes these callbacks off again.
  HookWindow();
  _projection = ScreenProjection(_width, _height);
  _world = LetterboxWorld(_letterbox[_mode]);
  _view = core::matrix::Identity();
  RestoreResources();
  (void)_device->Clear(kClearTarget | (_desc.depth_buffer ? kClearZBuffer : 0u), 0, 1.0f, 0);
  // Comes last because the factory is handed *this and may use the finished device. Without a
  // factory _graphics3d stays empty.
  if (Factory3d()) _graphics3d = Factory3d()(_width, _height, _bpp, *this);
}

// Does more than log: it fills _caps, which CreateDevice reads to choose the vertex processing, so
// it has to run first.
void CDx9Graphics::LogAdapter() {
  const AdapterIdentifier adapter = _device->GetAdapterIdentifier();
  _caps = _device->GetDeviceCaps();
  log::Custom(kLogColourDevice, true, "Video device: %s", adapter.description.c_str());
  log::Custom(kLogColourDevice, false, "D3D Driver:  %s", adapter.driver.c_str());
  // Each half of the version holds two 16-bit numbers: a high half of 0x0006000E prints as 6.14.
  log::Custom(kLogColourDevice, false, "Version: %d.%d.%d.%d", static_cast<int>(adapter.version_high >> 16),
              static_cast<int>(adapter.version_high & 0xFFFF), static_cast<int>(adapter.version_low >> 16),
              static_cast<int>(adapter.version_low & 0xFFFF));
  log::Message("Texture size: %i x %i max", _caps.max_texture_width, _caps.max_texture_height);
  if (_desc.fullscreen_swap == kSwapKindDiscard && (_caps.caps3 & kCaps3AlphaFullscreenFlipOrDiscard) == 0)
    log::Debug("May be problem: D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD not supported.");
}

// Trouble here is not fatal. Windowed mode is marked as unavailable, and Create then switches to
// full screen if that mode was found.
DisplayMode CDx9Graphics::ReadDesktopMode() {
  IWindowInternal& window_internal = *kernel::window_internal.Get();
  DisplayMode desktop;
  if (_device->GetAdapterDisplayMode(&desktop) != DeviceResult::Ok || FormatIndex(desktop.format) == 0) {
    window_internal.SetModeAvailable(window_mode_windowed, false);
    log::Warning("Error: can't determine desktop video mode; windowed mode is unavailable.");
  } else {
    core::int_rect area;
    // A window of 1024 x 768 does not fit a work area of 1024 x 728, because 768 > 728. When the
    // work area can't be read the size is not checked.
    if (window_internal.GetWorkArea(&area) &&
        (kernel::window->GetWidth(window_mode_windowed) > area.right - area.left ||
         kernel::window->GetHeight(window_mode_windowed) > area.bottom - area.top)) {
      window_internal.SetModeAvailable(window_mode_windowed, false);
      log::Warning("Error: desktop resolution is too small for windows mode.");
    }
  }
  log::Custom(kLogColourDevice, false, "Desktop display mode: %d x %d x %s, refresh rate %d", desktop.width,
              desktop.height, FormatName(desktop.format), desktop.refresh_rate);
  return desktop;
}

void CDx9Graphics::FillPresentParameters(PresentParameters& parameters, int swap, bool vsync, bool depth_ok) const {
  const int extra_count = _desc.extra_back_buffer ? 2 : 1;
  switch (swap) {
    case kSwapKindCopy:
      // The copy swap effect of Direct3D 9 allows a single back buffer, so extra_back_buffer has
      // no say here.
      parameters.back_buffer_count = 1;
      parameters.swap_effect = kSwapCopy;
      break;
    case kSwapKindFlip:
      parameters.back_buffer_count = extra_count;
      parameters.swap_effect = kSwapFlip;
      break;
    case kSwapKindDiscard:
      parameters.back_buffer_count = extra_count;
      parameters.swap_effect = kSwapDiscard;
      break;
    default:
      ZANT_CRASH("Error: try to set unknown windowed swap effect.");
  }
  parameters.presentation_interval = vsync ? kIntervalOne : kIntervalImmediate;
  if (_desc.depth_buffer) {
    parameters.enable_auto_depth_stencil = true;
    // D16 is the fallback when the adapter refused D24S8 for this mode's format. DepthFormat makes
    // the same choice for render targets.
    parameters.auto_depth_stencil_format = depth_ok ? kFormatD24S8 : kFormatD16;
  }
}

// Changes the record and not the device: a CreateDevice or Reset with _present[_mode] has to
// follow before the mode is real. The letterbox world matrix is up to the caller.
void CDx9Graphics::SelectMode() {
  _mode = kernel::window->IsWindowed() ? 0 : 1;
  _bpp = FormatBits(_present[_mode].back_buffer_format);
}

void CDx9Graphics::CreateDevice() {
  // Hardware vertex processing needs both the setting and a device that reports it; otherwise
  // software is used.
  uint32_t flags = _desc.hardware_vertex_processing && _caps.vertex_processing_caps != 0
                       ? kCreateHardwareVertexProcessing
                       : kCreateSoftwareVertexProcessing;
  // Without this flag Direct3D 9 may switch the x87 unit to single precision, which would change
  // double arithmetic elsewhere on the thread.
  flags |= kCreateFpuPreserve;
  const DeviceResult result = _device->CreateDevice(_present[_mode], flags);
  if (result != DeviceResult::Ok)
    ZANT_CRASH(core::FormatString("Can't create D3D device (error code %X)", DeviceResultCode(result)));
  _resources = std::make_unique<CDx9Resources>(*_device);
  // The callback lets _states draw what is pending before a state changes. Otherwise those
  // primitives would come out with the new state.
  _states.Attach(_device.get(), [this] { _batch.FlushIfAny(); });
  _batch.Attach(_device.get());
}

uint32_t CDx9Graphics::DepthFormat() const { return _d24s8[_mode] ? kFormatD24S8 : kFormatD16; }

bool CDx9Graphics::CurrentTargetHasDepth() const {
  // A render target counts by its own depth surface; the depth_buffer setting speaks for the back
  // buffer alone.
  if (_current_target) return CDx9Resources::DepthSurface(_current_target.get()) != nullptr;
  return _desc.depth_buffer;
}

CDx9Graphics::~CDx9Graphics() {
  log::Trace("Graphics system (DirectX 9) destroying...");
  // The 3D object was given a reference to this one, so it goes while the device still exists.
  _graphics3d.reset();
  ReleaseDeviceResources();
  UnhookWindow();
  _restored_callbacks.clear();
}

// --- Window callbacks.

void CDx9Graphics::HookWindow() {
  kernel::window_internal->SetCallback(window_callback_mode_changed,
                                       WindowCallback::bind<&CDx9Graphics::OnWindowModeChanged>(this));
  kernel::window_internal->SetCallback(window_callback_close, WindowCallback::bind<&CDx9Graphics::OnWindowClose>(this));
  _window_hooked = true;
}

void CDx9Graphics::UnhookWindow() {
  // May be called twice, or before HookWindow ran, as happens when Create fails early. The window
  // may also be gone by now, hence the check below.
  if (!_window_hooked) return;
  _window_hooked = false;
  if (!kernel::window_internal.IsAlive()) return;
  kernel::window_internal->OffCallback(window_callback_mode_changed,
                                       WindowCallback::bind<&CDx9Graphics::OnWindowModeChanged>(this));
  kernel::window_internal->OffCallback(window_callback_close, WindowCallback::bind<&CDx9Graphics::OnWindowClose>(this));
}

bool CDx9Graphics::OnWindowModeChanged() {
  ChangeMode();
  // False lets the callbacks registered after this one run too.
  return false;
}

// Answers true, so close callbacks registered after this one (the frame loop's) never run.
bool CDx9Graphics::OnWindowClose() {
  ReleaseDeviceResources();
  return true;
}

// --- Resources and resets.

void CDx9Graphics::RestoreResources() {
  log::Trace("Recreate lost resources...");
  // These are the device's own surfaces. A reset replaces them, so they are fetched anew and not
  // kept across it.
  _back_buffer = _device->GetRenderTarget();
  _depth_surface = _device->GetDepthStencilSurface();
  _resources->RestoreTargets(_present[_mode].back_buffer_format, DepthFormat());
  // The device came back with nothing bound: the batch must not believe otherwise.
  _batch.DropBindings();
  _batch.CreateBuffers();
  _resources->RestoreBuffers();
  SetDeviceDefaults();
  _states.OnDeviceDefaults();
  // Selecting set 1 comes after OnDeviceDefaults, so that the record and the device start from a
  // known point before the set is applied.
  _states.SetRenderState(1);
  // A reset also loses the transforms. The caller's matrices are sent if they were active,
  // otherwise the 2D ones.
  SetMatrices();
}

// Not the render-state record's defaults: the current record keeps claiming its own, so
// only later differences from it are ever sent.
void CDx9Graphics::SetDeviceDefaults() {
  IGraphicsDevice& d = *_device;
  d.SetRenderState(kRsZEnable, 0);
  d.SetRenderState(kRsCullMode, kCullNone);
  d.SetRenderState(kRsLighting, 0);
  d.SetRenderState(kRsAlphaBlendEnable, 1);
  d.SetRenderState(kRsSrcBlend, kBlendSrcAlpha);
  d.SetRenderState(kRsDestBlend, kBlendInvSrcAlpha);
  d.SetRenderState(kRsAlphaTestEnable, 1);
  // With the greater-or-equal test below, a pixel of alpha 0 is dropped and one of alpha 1 still
  // passes.
  d.SetRenderState(kRsAlphaRef, 1);
  d.SetRenderState(kRsAlphaFunc, kCmpGreaterEqual);
  // Stage 0 multiplies the texture by the vertex colour, and the same for alpha further down. This
  // is what makes the alpha that the batch writes into its vertices fade a sprite.
  d.SetTextureStageState(0, kTssColorOp, kOpModulate);
  d.SetTextureStageState(0, kTssColorArg1, kArgTexture);
  d.SetTextureStageState(0, kTssColorArg2, kArgDiffuse);
  d.SetTextureStageState(0, kTssAlphaOp, kOpModulate);
  d.SetTextureStageState(0, kTssAlphaArg1, kArgTexture);
  d.SetTextureStageState(0, kTssAlphaArg2, kArgDiffuse);
  d.SetTextureStageState(1, kTssColorOp, kOpDisable);
  d.SetTextureStageState(1, kTssAlphaOp, kOpDisable);
  d.SetSamplerState(0, kSampMipFilter, kFilterPoint);
  d.SetSamplerState(0, kSampMagFilter, kFilterLinear);
  d.SetSamplerState(0, kSampMinFilter, kFilterLinear);
  d.SetSamplerState(0, kSampAddressU, kAddressClamp);
  d.SetSamplerState(0, kSampAddressV, kAddressClamp);
}

// False means there is no drawing now: the device was released, or it is lost and can't be reset
// yet. A device that is ready for it is reset here, and the answer is then true.
bool CDx9Graphics::CheckDevice() {
  if (!HasDevice()) return false;
  const DeviceResult result = _device->TestCooperativeLevel();
  if (result == DeviceResult::DeviceLost) return false;
  if (result == DeviceResult::DeviceNotReset) {
    // The reset is needed anyway, so a waiting mode change is made part of it.
    if (_mode_change_pending) {
      SelectMode();
      _world = LetterboxWorld(_letterbox[_mode]);
    }
    if (kernel::window->IsWindowed()) {
      DisplayMode desktop;
      if (_device->GetAdapterDisplayMode(&desktop) != DeviceResult::Ok)
        ZANT_CRASH("Can't determine desktop video mode.");
      // The desktop format may have changed while the device was lost, and the windowed back
      // buffer follows it.
      _present[0].back_buffer_format = desktop.format;
    }
    ResetDevice();
    _mode_change_pending = false;
  }
  return true;
}

// Direct3D 9 refuses a reset while resources of the default pool are alive, so surfaces, targets
// and batch buffers are let go first and made again in RestoreResources. The restored callbacks
// run last, when the device can be used again. A callback that answers true stops the rest.
void CDx9Graphics::ResetDevice() {
  log::Message("Graphics device lost. Reset...");
  core::picture::Changed();
  _back_buffer = nullptr;
  _depth_surface = nullptr;
  _resources->ReleaseForReset();
  _batch.ReleaseBuffers();
  // After a reset the device draws to its back buffer again.
  _current_target.reset();
  const DeviceResult result = _device->Reset(_present[_mode]);
  if (result != DeviceResult::Ok)
    ZANT_CRASH(core::FormatString("Can't reset D3D device (error code %X)", DeviceResultCode(result)));
  RestoreResources();
  // A callback may take itself off the list while it runs.
  const std::vector<GraphicsCallback> callbacks = _restored_callbacks;
  for (const GraphicsCallback& callback : callbacks)
    if (callback()) break;
}

void CDx9Graphics::ChangeMode() {
  if (!HasDevice()) return;
  // A reset inside a scene would destroy buffers in use, and a lost device can't be reset yet. In
  // both cases the change is left pending: EndScene tries again, and CheckDevice includes it in
  // its own reset.
  if (!_in_scene && _device->TestCooperativeLevel() == DeviceResult::Ok) {
    SelectMode();
    _world = LetterboxWorld(_letterbox[_mode]);
    ResetDevice();
    _mode_change_pending = false;
  } else {
    _mode_change_pending = true;
  }
}

// Does nothing when the device is already released, so the destructor may follow OnWindowClose.
void CDx9Graphics::ReleaseDeviceResources() {
  if (!HasDevice()) return;
  if (!_present[_mode].windowed) {
    // Leave the screen black behind us.
    const uint32_t flags = kClearTarget | (_desc.depth_buffer ? kClearZBuffer : 0u);
    // One round for each back buffer and one more for the front: with two back buffers, three
    // black frames are presented.
    for (int i = 0; i < _present[_mode].back_buffer_count + 1; ++i) {
      (void)_device->BeginScene();
      (void)_device->Clear(flags, 0, 1.0f, 0);
      (void)_device->EndScene();
      (void)_device->Present();
    }
  }
  // The batch lets go of its buffers and bindings before the resources are released, and these go
  // before the device.
  _batch.ReleaseBuffers();
  _batch.DropBindings();
  _back_buffer = nullptr;
  _depth_surface = nullptr;
  _current_target.reset();
  _resources->ReleaseAll();
  // Must happen while the device still exists.
  _device->SetGammaRamp(_initial_ramp);
  _device->ReleaseDevice();
  _in_scene = false;
  _mode_change_pending = false;
}

// --- Frame bracket.

void CDx9Graphics::BeginScene(ITarget* target) {
  // Comes first because a reset in it clears _current_target, and the comparison below has to see
  // that. When it fails the batch stays closed, so appends in this frame do nothing.
  if (!CheckDevice()) return;
  if (_in_scene) {
    log::Debug("Warning: scene is already being rendered.");
    return;
  }
  // With an unchanged target the viewport and matrices of the last scene stay in force.
  if (target != _current_target.get()) {
    IDeviceSurface* colour = target != nullptr ? CDx9Resources::ColourSurface(target) : _back_buffer;
    IDeviceSurface* depth = target != nullptr ? CDx9Resources::DepthSurface(target) : _depth_surface;
    if (_device->SetRenderTarget(colour) != DeviceResult::Ok) ZANT_CRASH("BeginScene() can't set render target.");
    if (_device->SetDepthStencilSurface(depth) != DeviceResult::Ok)
      ZANT_CRASH("BeginScene() can't set depth buffer for render target.");
    _current_target = target;
    // The depth test follows the new target: enabled without a depth surface it would have nothing
    // to test against.
    _device->SetRenderState(kRsZEnable, CurrentTargetHasDepth() ? 1 : 0);
    if (target != nullptr) {
      const texture_ptr texture = target->GetTexture();
      _projection =
          texture ? ScreenProjection(texture->GetWidth(), texture->GetHeight()) : ScreenProjection(_width, _height);
      // The letterbox belongs to the back buffer; a target is drawn to in its own pixels.
      _world = core::matrix::Identity();
    } else {
      _projection = ScreenProjection(_width, _height);
      _world = LetterboxWorld(_letterbox[_mode]);
    }
    _view = core::matrix::Identity();
    // A new target ends the caller's matrices from SetTransform and goes back to 2D.
    _caller_active = false;
    SetTwoDMatrices();
  }
  (void)_device->BeginScene();
  _batch.Open();
  _in_scene = true;
}

void CDx9Graphics::Clear(uint32_t colour, int flags) {
  if (!HasDevice()) return;
  uint32_t device_flags = 0;
  // Bit 1 clears colour and bit 2 depth, so flags 3 clear both.
  if ((flags & 1) != 0) device_flags |= kClearTarget;
  // Direct3D 9 fails the whole clear, colour included, when depth is asked for and there is no
  // depth surface.
  if ((flags & 2) != 0 && CurrentTargetHasDepth()) device_flags |= kClearZBuffer;
  if (device_flags != 0) (void)_device->Clear(device_flags, colour, 1.0f, 0);
}

void CDx9Graphics::EndScene() {
  if (!_in_scene) return;
  // The pending primitives have to reach the device before its scene ends. The final flush leaves
  // the buffer unlocked until the next BeginScene.
  _batch.Flush(true);
  (void)_device->EndScene();
  // What a target took in shows wherever the target's texture is drawn.
  if (_current_target) core::picture::Changed();
  // Drawing into a target shows nothing on screen, so only a back buffer scene is presented.
  if (!_current_target) (void)_device->Present();
  // Has to be cleared before ChangeMode, which would otherwise put the change off again.
  _in_scene = false;
  if (_mode_change_pending) ChangeMode();
}

bool CDx9Graphics::KeepsShownFrame() {
  // A lost device, a reset or a mode change waits for the next BeginScene.
  if (!HasDevice() || _in_scene || _mode_change_pending) return false;
  if (_device->TestCooperativeLevel() != DeviceResult::Ok) return false;
  return _device->KeepsShownFrame();
}

// --- Modes and sizes.

void CDx9Graphics::SetWindowSize(int mode, int width, int height) {
  if (mode == window_mode_fullscreen) return;
  core::picture::Changed();
  if (!kernel::window_internal->IsModeAvailable(window_mode_windowed)) return;
  kernel::window_internal->SetSize(mode, width, height);
  // Read back from the window rather than taken from the arguments, so the logical screen and the
  // back buffer follow the size the window reports.
  _width = kernel::window->GetWidth(window_mode_windowed);
  _height = kernel::window->GetHeight(window_mode_windowed);
  _present[0].back_buffer_width = _width;
  _present[0].back_buffer_height = _height;
  _projection = ScreenProjection(_width, _height);
  _world = LetterboxWorld(_letterbox[_mode]);
  _view = core::matrix::Identity();
  // In full screen the new size waits in _present[0] until the next switch to windowed mode.
  if (kernel::window->IsWindowed() && HasDevice()) ResetDevice();
}

// Scales from back buffer to logical pixels, then takes the letterbox off. With a logical width of
// 1024, a back buffer of 2048, scale 0.75 and offset 128, client x 1024 gives (512 - 128) / 0.75 =
// 512.
core::vec2 CDx9Graphics::ClientToScreen(float x, float y) const {
  const Letterbox& box = _letterbox[_mode];
  const PresentParameters& present = _present[_mode];
  const auto w = static_cast<float>(_width);
  const auto h = static_cast<float>(_height);
  return {(w * x / static_cast<float>(present.back_buffer_width) - box.offset_x) / box.scale_x,
          (h * y / static_cast<float>(present.back_buffer_height) - box.offset_y) / box.scale_y};
}

// The inverse of ClientToScreen. With the same numbers, x 512 gives 2048 * (0.75 * 512 + 128) /
// 1024 = 1024.
core::vec2 CDx9Graphics::ScreenToClient(float x, float y) const {
  const Letterbox& box = _letterbox[_mode];
  const PresentParameters& present = _present[_mode];
  return {
      static_cast<float>(present.back_buffer_width) * (box.scale_x * x + box.offset_x) / static_cast<float>(_width),
      static_cast<float>(present.back_buffer_height) * (box.scale_y * y + box.offset_y) / static_cast<float>(_height)};
}

// --- Viewport and transforms.

void CDx9Graphics::SetMatrices() {
  if (_caller_active) {
    _device->SetTransform(kTransformWorld, ToDevice(_caller_world));
    _device->SetTransform(kTransformView, ToDevice(_caller_view));
    _device->SetTransform(kTransformProjection, ToDevice(_caller_projection));
  } else {
    SetTwoDMatrices();
  }
}

void CDx9Graphics::SetTwoDMatrices() {
  _device->SetTransform(kTransformWorld, ToDevice(_world));
  _device->SetTransform(kTransformView, ToDevice(_view));
  _device->SetTransform(kTransformProjection, ToDevice(_projection));
}

void CDx9Graphics::SetViewport(int x, int y, int width, int height) {
  if (!HasDevice()) return;
  // Pending primitives belong to the old viewport and matrices.
  _batch.FlushIfAny();
  int logical_w = _width;
  int logical_h = _height;
  int physical_w = _present[_mode].back_buffer_width;
  int physical_h = _present[_mode].back_buffer_height;
  const texture_ptr texture = _current_target ? _current_target->GetTexture() : texture_ptr();
  if (_current_target && texture) {
    // For a target with a texture logical and physical sizes are equal, so the scaling below comes
    // to 1.
    logical_w = physical_w = texture->GetWidth();
    logical_h = physical_h = texture->GetHeight();
  }
  const Letterbox& box = _letterbox[_mode];
  Viewport viewport;
  // A zero width or height asks for the whole surface, with the letterbox back in the world
  // matrix.
  if (width == 0 || height == 0) {
    viewport.width = physical_w;
    viewport.height = physical_h;
    _projection = ScreenProjection(logical_w, logical_h);
    _world = _current_target ? core::matrix::Identity() : LetterboxWorld(box);
  } else {
    // The part beyond the left edge is cut off, not shifted in: x -10 with width 100 becomes x 0
    // with width 90. The same goes for the top.
    if (x < 0) {
      width += x;
      x = 0;
    }
    if (y < 0) {
      height += y;
      y = 0;
    }
    // The right and bottom edges are cut as well: on a logical width of 1024, x 1000 with width
    // 100 leaves 24.
    width = std::min(width, logical_w - x);
    height = std::min(height, logical_h - y);
    const float lw = static_cast<float>(logical_w);
    const float lh = static_cast<float>(logical_h);
    const float pw = static_cast<float>(physical_w);
    const float ph = static_cast<float>(physical_h);
    const auto round = [](float v) { return static_cast<int>(v + 0.5f); };
    if (_current_target) {
      viewport.x = round(static_cast<float>(x) * pw / lw);
      viewport.y = round(static_cast<float>(y) * ph / lh);
      viewport.width = round(static_cast<float>(width) * pw / lw);
      viewport.height = round(static_cast<float>(height) * ph / lh);
    } else {
      // The letterbox goes into the viewport itself. With logical width 1024, back buffer 2048,
      // scale 0.75 and offset 128, x 0 lands at 256 and width 1024 becomes 1536, which leaves 256
      // on the right.
      viewport.x = round(pw * (static_cast<float>(x) * box.scale_x + box.offset_x) / lw);
      viewport.y = round(ph * (static_cast<float>(y) * box.scale_y + box.offset_y) / lh);
      viewport.width = round(static_cast<float>(width) * pw / lw * box.scale_x);
      viewport.height = round(static_cast<float>(height) * ph / lh * box.scale_y);
    }
    const float left = static_cast<float>(x);
    const float top = static_cast<float>(y);
    // Callers keep drawing in screen coordinates: the point (x, y) falls on the viewport's top
    // left corner. The y axis is flipped because screen y grows downwards, and the half pixel
    // lines texels up with pixels as Direct3D 9 needs.
    _projection = core::matrix::Scaling(1.0f, -1.0f, 1.0f) * core::matrix::Translation(-0.5f, 0.5f, 0.0f) *
                  core::matrix::OrthoOffCenterLH(left, left + static_cast<float>(width),
                                                 -(top + static_cast<float>(height)), -top, 0.0f, 1.0f);
    // The viewport already contains the letterbox; keeping it in the world matrix would apply it
    // twice.
    _world = core::matrix::Identity();
  }
  viewport.min_z = 0.0f;
  viewport.max_z = 1.0f;
  _device->SetViewport(viewport);
  _device->SetTransform(kTransformProjection, ToDevice(_projection));
  _device->SetTransform(kTransformWorld, ToDevice(_world));
  // Projection and world were just replaced, so the caller's view must go too, or the device would
  // mix both sets.
  if (_caller_active) {
    _device->SetTransform(kTransformView, ToDevice(_view));
    _caller_active = false;
  }
}

void CDx9Graphics::SetTransform(int kind, const core::matrix& matrix) {
  // Kind 1 is the view, 2 the world and 3 the projection; other values are ignored.
  if (kind < 1 || kind > 3) return;
  // The first call copies the 2D matrices, so the two that the caller does not set keep their 2D
  // values. The caller's set lasts until SetViewport, SetViewTransform or a change of target.
  if (!_caller_active) {
    _caller_world = _world;
    _caller_view = _view;
    _caller_projection = _projection;
    _caller_active = true;
  }
  core::matrix* slot = kind == 1 ? &_caller_view : kind == 2 ? &_caller_world : &_caller_projection;
  const uint32_t device_kind = kind == 1 ? kTransformView : kind == 2 ? kTransformWorld : kTransformProjection;
  *slot = matrix;
  if (HasDevice()) _device->SetTransform(device_kind, ToDevice(*slot));
}

void CDx9Graphics::SetViewTransform(float center_x, float center_y, float offset_x, float offset_y, float angle,
                                    float scale_x, float scale_y) {
  // What is pending must be drawn with the old view, and with the old offset that Flush uses for
  // its pad.
  if (_in_scene) _batch.Flush(false);
  // A zero scale would flatten the picture to nothing; it is taken as a request to reset the view.
  if (scale_x == 0.0f || scale_y == 0.0f) {
    _view = core::matrix::Identity();
    _batch.SetViewOffset({0.0f, 0.0f});
  } else {
    // Applied from left to right: the centre moves to the origin, the picture is scaled and turned
    // there, then moved back with the offset added. With centre (100, 100), scale 2, no angle and
    // no offset, the point (110, 100) goes to (120, 100).
    _view = core::matrix::Translation(-center_x, -center_y, 0.0f) * core::matrix::Scaling(scale_x, scale_y, 1.0f) *
            core::matrix::RotationZ(-angle) * core::matrix::Translation(center_x + offset_x, center_y + offset_y, 0.0f);
    _batch.SetViewOffset({offset_x, offset_y});
  }
  if (!HasDevice()) return;
  _device->SetTransform(kTransformView, ToDevice(_view));
  if (_caller_active) {
    _device->SetTransform(kTransformProjection, ToDevice(_projection));
    _device->SetTransform(kTransformWorld, ToDevice(_world));
    _caller_active = false;
  }
}

// --- Gamma, lights, memory.

void CDx9Graphics::SetGamma(int level) {
  // Level 0 gives a straight ramp from 0 to 65280, and a level adds 2560 to each entry. At level
  // 1, entry 0 is 2560 and entry 255 would be 67840, so it is cut to 65535.
  GammaRamp ramp;
  for (int i = 0; i < 256; ++i) {
    // Clamped both ways: a negative level must not wrap round to bright entries.
    const int value = std::clamp(level * 2560 + 256 * i, 0, 65535);
    ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<uint16_t>(value);
  }
  if (HasDevice()) _device->SetGammaRamp(ramp);
  _gamma = level;
}

void CDx9Graphics::SetLight(const LightDesc& light, int index) {
  if (!HasDevice()) return;
  Light d;
  // A type outside 1 to 3 is passed on as 0.
  d.type = light.type >= 1 && light.type <= 3 ? static_cast<uint32_t>(light.type) : 0u;
  d.diffuse = {light.diffuse[0], light.diffuse[1], light.diffuse[2], light.diffuse[3]};
  d.specular = {light.specular[0], light.specular[1], light.specular[2], light.specular[3]};
  d.ambient = {light.ambient[0], light.ambient[1], light.ambient[2], light.ambient[3]};
  std::copy(light.position, light.position + 3, d.position);
  std::copy(light.direction, light.direction + 3, d.direction);
  d.range = light.range;
  d.falloff = light.falloff;
  d.attenuation0 = light.attenuation[0];
  d.attenuation1 = light.attenuation[1];
  d.attenuation2 = light.attenuation[2];
  // 3.14, not pi: the cones are meant to come out exactly this way.
  d.theta = light.inner_cone * 2.0f * 3.14f / 180.0f;
  // Turns a half angle in degrees into a full cone in radians: an outer_cone of 45 gives 1.57.
  d.phi = light.outer_cone * 2.0f * 3.14f / 180.0f;
  _device->SetLight(index, d);
  _device->LightEnable(index, true);
}

void CDx9Graphics::DisableLight(int index) {
  if (HasDevice()) _device->LightEnable(index, false);
}

int CDx9Graphics::GetVideoMemory() {
  const uint64_t bytes = _device ? _device->GetVideoMemory() : 0;
  // Whole megabytes; when the device is missing or reports 0, the answer is 32.
  return bytes == 0 ? 32 : static_cast<int>(bytes >> 20);
}

// --- Device objects.

texture_ptr CDx9Graphics::CreateTexture(int width, int height) {
  // Without a device the answer is an empty pointer, as in the other creating methods below, so
  // callers have to test it.
  return HasDevice() ? _resources->CreateTexture(width, height) : texture_ptr();
}

texture_ptr CDx9Graphics::LoadTexture(const void* data_or_file, int size, int flags, const char* name) {
  return HasDevice() ? _resources->LoadTexture(data_or_file, size, flags, name) : texture_ptr();
}

texture_ptr CDx9Graphics::CopyTexture(const texture_ptr& source, const char* name) {
  return HasDevice() ? _resources->CopyTexture(source, name) : texture_ptr();
}

texture_ptr CDx9Graphics::GetGrayTexture(const texture_ptr& source, const char* name) {
  return HasDevice() ? _resources->GetGrayTexture(source, name) : texture_ptr();
}

bool CDx9Graphics::SetTextureName(const texture_ptr& texture, const char* name) {
  return _resources && _resources->SetTextureName(texture, name);
}

target_ptr CDx9Graphics::CreateTarget(int width, int height, bool depth, bool alpha) {
  if (!HasDevice()) return {};
  // Formats follow the current mode: colour from its back buffer and depth from DepthFormat.
  // RestoreTargets gets the same two after a reset.
  return _resources->CreateTarget(width, height, depth, alpha, _present[_mode].back_buffer_format, DepthFormat());
}

index_buffer_ptr CDx9Graphics::CreateIndexBuffer(int count, uint32_t usage, uint32_t pool) {
  return HasDevice() ? _resources->CreateIndexBuffer(count, usage, pool) : index_buffer_ptr();
}

vertex_buffer_ptr CDx9Graphics::CreateVertexBuffer(int count, int stride, uint32_t usage, uint32_t fvf, uint32_t pool) {
  return HasDevice() ? _resources->CreateVertexBuffer(count, stride, usage, fvf, pool) : vertex_buffer_ptr();
}

// --- Callbacks and the manager.

void CDx9Graphics::SetCallback(int kind, GraphicsCallback callback) {
  if (kind != graphics_callback_restored) {
    log::Warning("CDx9Graphics: try set unrecognized callback.");
    return;
  }
  // An empty callback is ignored. The same one set twice is kept twice and runs twice.
  if (callback) _restored_callbacks.push_back(callback);
}

void CDx9Graphics::OffCallback(int kind, GraphicsCallback callback) {
  if (kind != graphics_callback_restored) {
    log::Warning("CDx9Graphics: try set unrecognized callback.");
    return;
  }
  const auto found = std::find(_restored_callbacks.begin(), _restored_callbacks.end(), callback);
  // Takes off one registration, the oldest match; an unknown callback changes nothing.
  if (found != _restored_callbacks.end()) _restored_callbacks.erase(found);
}

core::singleton_ptr<IGraphics3d> CDx9Graphics::GetGraphics3d() {
  if (!_graphics3d) return {};
  // The 3D object is owned here, so its pointer carries this object's alive flag.
  return {_graphics3d.get(), AliveFlag()};
}

core::singleton_ptr<IGraphicsManager> CreateGraphicsSystem(const GraphicsDesc& desc) {
  return core::singleton<CDx9Graphics>::Create<IGraphicsManager>(desc);
}

}  // namespace zant::kernel_impl
