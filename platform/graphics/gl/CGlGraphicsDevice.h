// The real device: an OpenGL 2.1 compatibility context on an SDL window, whose default
// framebuffer is the back buffer. Direct3D 9's state lives in the shared model; each
// draw and clear puts the model's state on GL (so whatever texture is bound gets its
// stage's sampler state), which keeps GL's own state out of the picture.
//
// Drawing on the back buffer is recorded during a frame and put on GL at Present, unless
// the frame equals the one on screen (the same draws, vertices, states and texture
// contents): a still screen then costs no GL work and no swap. Drawing into a render
// target goes to GL at once, and the rest of its frame follows it there; a read-back, a
// new back buffer, a window exposure or a second without a real frame forces one.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/AdapterFacts.h"
#include "platform/graphics/CDeviceModel.h"
#include "platform/graphics/CMemorySurface.h"
#include "platform/graphics/IGraphicsDevice.h"
#include "platform/graphics/gl/CGlFrameRecord.h"
#include "platform/graphics/gl/GlFunctions.h"
#include "platform/graphics/gl/IGlFrameSkip.h"
#include "platform/window/WindowDesc.h"

struct SDL_Window;
union SDL_Event;

namespace zant::platform {

class IPlatformWindow;
class CGlTexture;

class CGlGraphicsDevice final : public IGraphicsDevice, public IGlFrameSkip {
public:
  // Null when no context can be made, with the reason in *why when given. The window must
  // have been made with SDL_WINDOW_OPENGL and must outlive the device; `owner`, when
  // given, learns the back buffer's size on CreateDevice and Reset.
  static std::unique_ptr<CGlGraphicsDevice> Create(SDL_Window* window, std::string* why,
                                                   IPlatformWindow* owner = nullptr);
  ~CGlGraphicsDevice() override;
  CGlGraphicsDevice(const CGlGraphicsDevice&) = delete;
  CGlGraphicsDevice& operator=(const CGlGraphicsDevice&) = delete;

  // What GetVideoMemory and GetAvailableTextureMem answer (kDefaultVideoMemory unless set).
  void SetVideoMemory(uint64_t bytes) { _video_memory = bytes; }

  // --- IGraphicsDevice.
  AdapterIdentifier GetAdapterIdentifier() override;
  DeviceCaps GetDeviceCaps() override;
  DeviceResult GetAdapterDisplayMode(DisplayMode* mode) override;
  std::vector<DisplayMode> EnumAdapterModes(uint32_t format) override;
  bool CheckDepthStencilFormat(uint32_t adapter_format, uint32_t depth_format) override;
  uint64_t GetVideoMemory() override { return _video_memory; }
  uint64_t GetAvailableTextureMem() override { return _video_memory; }

  DeviceResult CreateDevice(const PresentParameters& parameters, uint32_t behaviour_flags) override;
  DeviceResult TestCooperativeLevel() override { return _model.CooperativeLevel(); }
  DeviceResult Reset(const PresentParameters& parameters) override;
  void ReleaseDevice() override;
  bool HasDevice() const override { return _model.HasDevice(); }
  const PresentParameters& GetPresentParameters() const override { return _model.Parameters(); }

  std::unique_ptr<IDeviceTexture> CreateTexture(int width, int height, int levels, uint32_t usage, uint32_t format,
                                                uint32_t pool, DeviceResult* result) override;
  std::unique_ptr<IDeviceSurface> CreateDepthStencilSurface(int width, int height, uint32_t format,
                                                            DeviceResult* result) override;
  std::unique_ptr<IDeviceVertexBuffer> CreateVertexBuffer(uint32_t size, uint32_t usage, uint32_t fvf, uint32_t pool,
                                                          DeviceResult* result) override;
  std::unique_ptr<IDeviceIndexBuffer> CreateIndexBuffer(uint32_t size, uint32_t usage, uint32_t pool,
                                                        DeviceResult* result) override;

  IDeviceSurface* GetRenderTarget() override { return _model.State().target; }
  IDeviceSurface* GetDepthStencilSurface() override { return _model.State().depth; }
  DeviceResult SetRenderTarget(IDeviceSurface* surface) override { return _model.SetRenderTarget(surface); }
  DeviceResult SetDepthStencilSurface(IDeviceSurface* surface) override {
    return _model.SetDepthStencilSurface(surface);
  }

  DeviceResult SetRenderState(uint32_t state, uint32_t value) override { return _model.SetRenderState(state, value); }
  DeviceResult SetTextureStageState(int stage, uint32_t type, uint32_t value) override {
    return _model.SetTextureStageState(stage, type, value);
  }
  DeviceResult SetSamplerState(int sampler, uint32_t type, uint32_t value) override {
    return _model.SetSamplerState(sampler, type, value);
  }
  DeviceResult SetTransform(uint32_t kind, const Matrix& matrix) override { return _model.SetTransform(kind, matrix); }
  DeviceResult SetViewport(const Viewport& viewport) override { return _model.SetViewport(viewport); }
  Viewport GetViewport() const override { return _model.State().viewport; }
  DeviceResult SetMaterial(const Material& material) override { return _model.SetMaterial(material); }
  DeviceResult SetLight(int index, const Light& light) override { return _model.SetLight(index, light); }
  DeviceResult LightEnable(int index, bool enable) override { return _model.LightEnable(index, enable); }
  DeviceResult SetTexture(int stage, IDeviceTexture* texture) override { return _model.SetTexture(stage, texture); }
  DeviceResult SetFvf(uint32_t fvf) override { return _model.SetFvf(fvf); }
  DeviceResult SetStreamSource(IDeviceVertexBuffer* buffer, uint32_t stride) override {
    return _model.SetStreamSource(buffer, stride);
  }
  DeviceResult SetIndices(IDeviceIndexBuffer* buffer) override { return _model.SetIndices(buffer); }
  // Recorded only: the user's display keeps its own ramp.
  DeviceResult SetGammaRamp(const GammaRamp& ramp) override { return _model.SetGammaRamp(ramp); }
  GammaRamp GetGammaRamp() override { return _model.GetGammaRamp(); }

  DeviceResult BeginScene() override { return _model.BeginScene(); }
  DeviceResult EndScene() override { return _model.EndScene(); }
  DeviceResult Clear(uint32_t flags, Argb colour, float z, uint32_t stencil) override;
  DeviceResult DrawPrimitive(uint32_t type, uint32_t start_vertex, uint32_t primitive_count) override;
  DeviceResult DrawIndexedPrimitive(uint32_t type, int base_vertex, uint32_t min_vertex, uint32_t vertex_count,
                                    uint32_t start_index, uint32_t primitive_count) override;
  DeviceResult Present() override;

  int BackBufferWidth() const override { return _back_buffer_width; }
  int BackBufferHeight() const override { return _back_buffer_height; }
  bool ReadBackBuffer(PixelImage& image) override;
  bool KeepsShownFrame() override;

  void SimulateLoss(DeviceResult state) override { _model.SimulateLoss(state); }
  void FailNextReset() override { _model.FailNextReset(); }

  // --- For the device's own objects.
  const std::shared_ptr<DeviceLink>& Link() const { return _model.Link(); }
  const gl::GlFunctions& Functions() const { return _gl; }
  bool MakeCurrent();
  // A target's framebuffer goes away (unbound first when bound).
  void DropFramebuffer(unsigned framebuffer);
  // A new content version for a texture's write: never 0, never given twice.
  uint64_t NextContentVersion() { return ++_content_version; }
  // A texture's content is about to change, or its name to go: recorded draws that
  // sample it go on GL first.
  void BeforeTextureChange(const IDeviceTexture* texture);

  // --- IGlFrameSkip.
  uint64_t PresentedFrames() const override { return _presented; }
  uint64_t SkippedFrames() const override { return _skipped; }
  void ForceNextFrame() override { _force_frame = true; }

private:
  CGlGraphicsDevice(SDL_Window* window, void* context, IPlatformWindow* owner);
  void MakeSurfaces(const PresentParameters& parameters);
  void StartContextState();
  // Binds the framebuffer of the state's target and sets viewport, scissor and the
  // projection correction; answers the target texture (null for the back buffer).
  CGlTexture* ApplyTarget(const DeviceState& state);
  void ApplyDrawState(const DeviceState& state);
  void ApplyStages(const DeviceState& state);
  void ApplyLighting(const DeviceState& state, bool has_normal, bool has_diffuse);
  void SetClientArrays(const DeviceState& state, const uint8_t* base);
  DeviceResult ClearNow(const DeviceState& state, uint32_t flags, Argb colour, float z, uint32_t stencil);
  void ClearOutsideTheImage();

  bool DrawsOnBackBuffer() const;
  static std::array<uint64_t, kStageCount> TextureVersions(const DeviceState& state);
  // Before drawing into a render target: the frame so far goes on GL.
  DeviceResult BeforeTargetDrawing();
  // Puts the recorded ops not yet on GL there.
  DeviceResult FlushRecord();
  bool FrameIsOnScreen(const WindowSize& drawable) const;
  // The frame's record becomes the one on screen (shown), or is dropped.
  void EndFrameRecord(bool shown);
  static int WatchWindowEvents(void* device, SDL_Event* event);

  // The longest the window goes without a real frame.
  static constexpr uint64_t kLongestSkipMs = 1000;

  SDL_Window* _window;
  void* _context;  // SDL_GLContext
  IPlatformWindow* _owner;
  gl::GlFunctions _gl;
  bool _gl_ready = false;
  std::string _gl_missing;
  CDeviceModel _model;
  std::unique_ptr<CMemorySurface> _back_buffer_surface;
  std::unique_ptr<CMemorySurface> _depth_surface;
  int _back_buffer_width = 0;
  int _back_buffer_height = 0;
  unsigned _white = 0;  // the 1×1 texture stages without a texture sample
  uint64_t _video_memory = kDefaultVideoMemory;
  bool _warned_scaling = false;

  CGlFrameRecord _frame;                   // this frame's drawing on the back buffer
  CGlFrameRecord _shown;                   // the frame the window shows
  size_t _replayed = 0;                    // ops of _frame already on GL
  std::vector<uint16_t> _rebased_indices;  // an indexed draw's, while it is recorded
  bool _direct = false;                    // this frame goes on GL as it is drawn, and will be shown
  bool _shown_valid = false;
  bool _force_frame = true;
  WindowSize _shown_drawable;
  uint64_t _shown_at_ms = 0;
  uint64_t _content_version = 0;
  uint64_t _presented_content_version = 0;  // _content_version when the last frame was presented
  uint64_t _presented = 0;
  uint64_t _skipped = 0;
};

}  // namespace zant::platform
