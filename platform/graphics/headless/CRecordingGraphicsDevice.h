// The device on data: every call is kept, in order, with its arguments and result, and
// each draw with the vertices it drew. Textures and buffers are real CPU memory, the back
// buffer is memory that Clear fills (within the viewport), so reading it back works as on
// the real device. The adapter facts are whatever a test sets. With recording off it is
// the null device of the benchmarks: the state is still kept, nothing is stored per call
// and Clear fills no pixels (draws never do).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/AdapterFacts.h"
#include "platform/graphics/CDeviceModel.h"
#include "platform/graphics/CMemorySurface.h"
#include "platform/graphics/IGraphicsDevice.h"
#include "platform/graphics/headless/RecordedCall.h"
#include "platform/window/WindowDesc.h"

namespace zant::platform {

class IPlatformWindow;

class CRecordingGraphicsDevice final : public IGraphicsDevice {
public:
  // `drawable` is the window's drawable: the back buffer when CreateDevice asks for 0×0.
  // A window, when given, learns the back buffer's size on CreateDevice and Reset.
  explicit CRecordingGraphicsDevice(WindowSize drawable, IPlatformWindow* window = nullptr);
  ~CRecordingGraphicsDevice() override;

  // --- The record.
  const std::vector<RecordedCall>& Calls() const { return _calls; }
  void ClearCalls() { _calls.clear(); }
  // Every call in its short form with its result when that is not Ok:
  // "SetRenderState(27, 1)", "BeginScene() -> InvalidCall".
  std::vector<std::string> Printed() const;
  // The calls of one kind, in order: CallsOf<SetRenderStateCall>(), CallsOf<DrawIndexedPrimitiveCall>().
  template <typename Call>
  std::vector<Call> CallsOf() const {
    std::vector<Call> found;
    for (const RecordedCall& recorded : _calls)
      if (const auto* call = std::get_if<Call>(&recorded.call)) found.push_back(*call);
    return found;
  }
  void SetRecording(bool on) { _recording = on; }
  bool IsRecording() const { return _recording; }

  // --- Adapter facts the queries answer (set them before the code under test asks).
  AdapterFacts& Facts() { return _facts; }
  void SetFacts(const AdapterFacts& facts) { _facts = facts; }
  static AdapterFacts DefaultFacts();

  // --- The state the device holds now, and how many default-pool objects live.
  const DeviceState& State() const { return _model.State(); }
  int LiveDefaultPoolObjects() const { return _model.LiveDefaultPoolObjects(); }
  bool InScene() const { return _model.InScene(); }

  // --- IGraphicsDevice.
  AdapterIdentifier GetAdapterIdentifier() override { return _facts.identifier; }
  DeviceCaps GetDeviceCaps() override { return _facts.caps; }
  DeviceResult GetAdapterDisplayMode(DisplayMode* mode) override;
  std::vector<DisplayMode> EnumAdapterModes(uint32_t format) override;
  bool CheckDepthStencilFormat(uint32_t adapter_format, uint32_t depth_format) override;
  uint64_t GetVideoMemory() override { return _facts.video_memory; }
  uint64_t GetAvailableTextureMem() override { return _facts.texture_memory; }

  DeviceResult CreateDevice(const PresentParameters& parameters, uint32_t behaviour_flags) override;
  DeviceResult TestCooperativeLevel() override;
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
  DeviceResult SetRenderTarget(IDeviceSurface* surface) override;
  DeviceResult SetDepthStencilSurface(IDeviceSurface* surface) override;

  DeviceResult SetRenderState(uint32_t state, uint32_t value) override;
  DeviceResult SetTextureStageState(int stage, uint32_t type, uint32_t value) override;
  DeviceResult SetSamplerState(int sampler, uint32_t type, uint32_t value) override;
  DeviceResult SetTransform(uint32_t kind, const Matrix& matrix) override;
  DeviceResult SetViewport(const Viewport& viewport) override;
  Viewport GetViewport() const override { return _model.State().viewport; }
  DeviceResult SetMaterial(const Material& material) override;
  DeviceResult SetLight(int index, const Light& light) override;
  DeviceResult LightEnable(int index, bool enable) override;
  DeviceResult SetTexture(int stage, IDeviceTexture* texture) override;
  DeviceResult SetFvf(uint32_t fvf) override;
  DeviceResult SetStreamSource(IDeviceVertexBuffer* buffer, uint32_t stride) override;
  DeviceResult SetIndices(IDeviceIndexBuffer* buffer) override;
  DeviceResult SetGammaRamp(const GammaRamp& ramp) override;
  GammaRamp GetGammaRamp() override { return _model.GetGammaRamp(); }

  DeviceResult BeginScene() override;
  DeviceResult EndScene() override;
  DeviceResult Clear(uint32_t flags, Argb colour, float z, uint32_t stencil) override;
  DeviceResult DrawPrimitive(uint32_t type, uint32_t start_vertex, uint32_t primitive_count) override;
  DeviceResult DrawIndexedPrimitive(uint32_t type, int base_vertex, uint32_t min_vertex, uint32_t vertex_count,
                                    uint32_t start_index, uint32_t primitive_count) override;
  DeviceResult Present() override;

  int BackBufferWidth() const override { return _back_buffer.width; }
  int BackBufferHeight() const override { return _back_buffer.height; }
  bool ReadBackBuffer(PixelImage& image) override;

  void SimulateLoss(DeviceResult state) override { _model.SimulateLoss(state); }
  void FailNextReset() override { _model.FailNextReset(); }

private:
  DeviceResult Record(DeviceCall&& call, DeviceResult result);
  template <typename Make>
  DeviceResult RecordWith(Make&& make, DeviceResult result) {
    if (_recording) _calls.push_back({make(), result});
    return result;
  }
  // Makes the back buffer (and depth buffer) for `parameters`.
  void MakeSurfaces(const PresentParameters& parameters);
  DrawnData Drawn(uint32_t start_vertex, uint32_t count) const;
  // The back buffer's pixels, made on first use from _back_buffer_fill: a start-up that
  // clears the whole buffer and never reads it would otherwise fill megabytes for nothing.
  uint32_t* BackBufferPixels();

  CDeviceModel _model;
  AdapterFacts _facts;
  WindowSize _drawable;
  IPlatformWindow* _window;
  PixelImage _back_buffer;  // no pixels while the whole buffer is _back_buffer_fill
  Argb _back_buffer_fill = kAlphaOpaque;
  std::unique_ptr<CMemorySurface> _back_buffer_surface;
  std::unique_ptr<CMemorySurface> _depth_surface;
  std::vector<RecordedCall> _calls;
  bool _recording = true;
};

}  // namespace zant::platform
