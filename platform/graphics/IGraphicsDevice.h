// A drawing device shaped like the Direct3D 9 interfaces the engine uses (the adapter
// queries of IDirect3D9 and the calls of IDirect3DDevice9), with Direct3D 9's rules and
// defaults: the state after CreateDevice and after every Reset is Direct3D 9's documented
// default state, and afterwards only what the caller sends changes. Made by
// IPlatformWindow::CreateGraphicsDevice; the caller owns it and destroys it before its
// window. Main thread only. A call that is not allowed changes nothing and answers
// InvalidCall.
//
// Two back ends share one model of the device state: OpenGL 2.1 and a recording device
// (every call as data, each draw with its vertices; with recording off it is the null
// device of the benchmarks).
#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/DeviceResources.h"
#include "platform/graphics/DeviceTypes.h"

namespace zant::platform {

// How a back end answers a creation that failed: the reason, when asked for, and no object.
template <typename Object>
std::unique_ptr<Object> FailCreation(DeviceResult* result, DeviceResult why) {
  if (result != nullptr) *result = why;
  return nullptr;
}

class IGraphicsDevice {
public:
  virtual ~IGraphicsDevice() = default;

  // --- Adapter (allowed before CreateDevice).
  virtual AdapterIdentifier GetAdapterIdentifier() = 0;
  virtual DeviceCaps GetDeviceCaps() = 0;
  [[nodiscard]] virtual DeviceResult GetAdapterDisplayMode(DisplayMode* mode) = 0;
  // The adapter's modes in `format` (only 32-bit modes exist).
  virtual std::vector<DisplayMode> EnumAdapterModes(uint32_t format) = 0;
  // Whether a depth-stencil format works with an adapter (back-buffer) format.
  virtual bool CheckDepthStencilFormat(uint32_t adapter_format, uint32_t depth_format) = 0;
  // Video and texture memory in bytes.
  virtual uint64_t GetVideoMemory() = 0;
  virtual uint64_t GetAvailableTextureMem() = 0;

  // --- Device lifetime.
  [[nodiscard]] virtual DeviceResult CreateDevice(const PresentParameters& parameters, uint32_t behaviour_flags) = 0;
  // Ok, DeviceLost or DeviceNotReset.
  virtual DeviceResult TestCooperativeLevel() = 0;
  // InvalidCall while any default-pool object is alive. Every state returns to the defaults.
  [[nodiscard]] virtual DeviceResult Reset(const PresentParameters& parameters) = 0;
  // The device is gone; only adapter queries remain.
  virtual void ReleaseDevice() = 0;
  virtual bool HasDevice() const = 0;
  virtual const PresentParameters& GetPresentParameters() const = 0;

  // --- Resources (null on failure, with the reason in *result when given). A new
  // texture's pixels are zero bytes.
  virtual std::unique_ptr<IDeviceTexture> CreateTexture(int width, int height, int levels, uint32_t usage,
                                                        uint32_t format, uint32_t pool,
                                                        DeviceResult* result = nullptr) = 0;
  virtual std::unique_ptr<IDeviceSurface> CreateDepthStencilSurface(int width, int height, uint32_t format,
                                                                    DeviceResult* result = nullptr) = 0;
  virtual std::unique_ptr<IDeviceVertexBuffer> CreateVertexBuffer(uint32_t size, uint32_t usage, uint32_t fvf,
                                                                  uint32_t pool, DeviceResult* result = nullptr) = 0;
  virtual std::unique_ptr<IDeviceIndexBuffer> CreateIndexBuffer(uint32_t size, uint32_t usage, uint32_t pool,
                                                                DeviceResult* result = nullptr) = 0;

  // --- Targets. The device's own back buffer and depth buffer are surfaces it owns.
  virtual IDeviceSurface* GetRenderTarget() = 0;
  virtual IDeviceSurface* GetDepthStencilSurface() = 0;  // null without a depth buffer
  // Also resets the viewport to the whole new target.
  [[nodiscard]] virtual DeviceResult SetRenderTarget(IDeviceSurface* surface) = 0;
  [[nodiscard]] virtual DeviceResult SetDepthStencilSurface(IDeviceSurface* surface) = 0;

  // --- State.
  virtual DeviceResult SetRenderState(uint32_t state, uint32_t value) = 0;
  virtual DeviceResult SetTextureStageState(int stage, uint32_t type, uint32_t value) = 0;
  virtual DeviceResult SetSamplerState(int sampler, uint32_t type, uint32_t value) = 0;
  virtual DeviceResult SetTransform(uint32_t kind, const Matrix& matrix) = 0;
  virtual DeviceResult SetViewport(const Viewport& viewport) = 0;
  virtual Viewport GetViewport() const = 0;
  virtual DeviceResult SetMaterial(const Material& material) = 0;
  virtual DeviceResult SetLight(int index, const Light& light) = 0;
  virtual DeviceResult LightEnable(int index, bool enable) = 0;
  virtual DeviceResult SetTexture(int stage, IDeviceTexture* texture) = 0;
  virtual DeviceResult SetFvf(uint32_t fvf) = 0;
  virtual DeviceResult SetStreamSource(IDeviceVertexBuffer* buffer, uint32_t stride) = 0;
  virtual DeviceResult SetIndices(IDeviceIndexBuffer* buffer) = 0;
  virtual DeviceResult SetGammaRamp(const GammaRamp& ramp) = 0;
  virtual GammaRamp GetGammaRamp() = 0;

  // --- Frame.
  // Opens a scene; InvalidCall while one is open.
  [[nodiscard]] virtual DeviceResult BeginScene() = 0;
  // Closes the scene; InvalidCall when none is open.
  [[nodiscard]] virtual DeviceResult EndScene() = 0;
  // Fills, within the viewport, the buffers that `flags` (ClearFlag bits) name: the
  // target with `colour`, depth with `z` (0..1), stencil with `stencil`.
  [[nodiscard]] virtual DeviceResult Clear(uint32_t flags, Argb colour, float z, uint32_t stencil) = 0;
  [[nodiscard]] virtual DeviceResult DrawPrimitive(uint32_t type, uint32_t start_vertex, uint32_t primitive_count) = 0;
  // min_vertex and vertex_count are hints only: the indices are drawn as given.
  [[nodiscard]] virtual DeviceResult DrawIndexedPrimitive(uint32_t type, int base_vertex, uint32_t min_vertex,
                                                          uint32_t vertex_count, uint32_t start_index,
                                                          uint32_t primitive_count) = 0;
  // Shows the back buffer, whose content is undefined afterwards; InvalidCall inside a
  // scene.
  [[nodiscard]] virtual DeviceResult Present() = 0;

  // The back buffer's size in pixels.
  virtual int BackBufferWidth() const = 0;
  virtual int BackBufferHeight() const = 0;
  // Reads the back buffer as it is now (call it before Present). False when the pixels
  // cannot be read; `image` is then empty.
  [[nodiscard]] virtual bool ReadBackBuffer(PixelImage& image) = 0;
  // True when the window shows the last presented frame and goes on showing it without
  // another: a frame that would draw the same may be left out whole. A device that
  // cannot tell answers false.
  virtual bool KeepsShownFrame() { return false; }

  // --- Test hooks: simulated device loss.
  // TestCooperativeLevel answers `state` (Ok, DeviceLost or DeviceNotReset) until set back.
  virtual void SimulateLoss(DeviceResult state) = 0;
  // The next Reset fails with DriverError.
  virtual void FailNextReset() = 0;
};

}  // namespace zant::platform
