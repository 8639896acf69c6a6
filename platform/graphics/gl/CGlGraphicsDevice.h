// The real device: an OpenGL 2.1 compatibility context on an SDL window, whose default
// framebuffer is the back buffer.
#pragma once

#include <memory>
#include <string>

#include "platform/graphics/CDeviceModel.h"
#include "platform/graphics/CMemorySurface.h"
#include "platform/graphics/IGraphicsDevice.h"

struct SDL_Window;

namespace zant::platform {

class CGlGraphicsDevice final : public IGraphicsDevice {
public:
  // Null when no usable context can be made, with the reason in *why when given. The
  // window must have been made with SDL_WINDOW_OPENGL and must outlive the device.
  static std::unique_ptr<CGlGraphicsDevice> Create(SDL_Window* window, std::string* why);
  ~CGlGraphicsDevice() override;
  CGlGraphicsDevice(const CGlGraphicsDevice&) = delete;
  CGlGraphicsDevice& operator=(const CGlGraphicsDevice&) = delete;

  DeviceResult BeginScene() override;
  DeviceResult EndScene() override;
  DeviceResult Clear(uint32_t flags, Argb colour, float z, uint32_t stencil) override;
  DeviceResult Present() override;
  int BackBufferWidth() const override { return _width; }
  int BackBufferHeight() const override { return _height; }
  bool ReadBackBuffer(PixelImage& image) override;

  // Not yet implemented: answers failure.
  AdapterIdentifier GetAdapterIdentifier() override { return {}; }
  DeviceCaps GetDeviceCaps() override { return {}; }
  DeviceResult GetAdapterDisplayMode(DisplayMode*) override { return DeviceResult::InvalidCall; }
  std::vector<DisplayMode> EnumAdapterModes(uint32_t) override { return {}; }
  bool CheckDepthStencilFormat(uint32_t, uint32_t) override { return false; }
  uint64_t GetVideoMemory() override { return 0; }
  uint64_t GetAvailableTextureMem() override { return 0; }
  DeviceResult CreateDevice(const PresentParameters& parameters, uint32_t behaviour_flags) override;
  DeviceResult TestCooperativeLevel() override { return DeviceResult::InvalidCall; }
  DeviceResult Reset(const PresentParameters&) override { return DeviceResult::InvalidCall; }
  void ReleaseDevice() override {}
  bool HasDevice() const override { return _model.HasDevice(); }
  const PresentParameters& GetPresentParameters() const override { return _model.Parameters(); }
  std::unique_ptr<IDeviceTexture> CreateTexture(int, int, int, uint32_t, uint32_t, uint32_t, DeviceResult*) override { return {}; }
  std::unique_ptr<IDeviceSurface> CreateDepthStencilSurface(int, int, uint32_t, DeviceResult*) override { return {}; }
  std::unique_ptr<IDeviceVertexBuffer> CreateVertexBuffer(uint32_t, uint32_t, uint32_t, uint32_t, DeviceResult*) override { return {}; }
  std::unique_ptr<IDeviceIndexBuffer> CreateIndexBuffer(uint32_t, uint32_t, uint32_t, DeviceResult*) override { return {}; }
  IDeviceSurface* GetRenderTarget() override { return nullptr; }
  IDeviceSurface* GetDepthStencilSurface() override { return nullptr; }
  DeviceResult SetRenderTarget(IDeviceSurface*) override { return DeviceResult::InvalidCall; }
  DeviceResult SetDepthStencilSurface(IDeviceSurface*) override { return DeviceResult::InvalidCall; }
  DeviceResult SetRenderState(uint32_t, uint32_t) override { return DeviceResult::InvalidCall; }
  DeviceResult SetTextureStageState(int, uint32_t, uint32_t) override { return DeviceResult::InvalidCall; }
  DeviceResult SetSamplerState(int, uint32_t, uint32_t) override { return DeviceResult::InvalidCall; }
  DeviceResult SetTransform(uint32_t, const Matrix&) override { return DeviceResult::InvalidCall; }
  DeviceResult SetViewport(const Viewport&) override { return DeviceResult::InvalidCall; }
  Viewport GetViewport() const override { return {}; }
  DeviceResult SetMaterial(const Material&) override { return DeviceResult::InvalidCall; }
  DeviceResult SetLight(int, const Light&) override { return DeviceResult::InvalidCall; }
  DeviceResult LightEnable(int, bool) override { return DeviceResult::InvalidCall; }
  DeviceResult SetTexture(int, IDeviceTexture*) override { return DeviceResult::InvalidCall; }
  DeviceResult SetFvf(uint32_t) override { return DeviceResult::InvalidCall; }
  DeviceResult SetStreamSource(IDeviceVertexBuffer*, uint32_t) override { return DeviceResult::InvalidCall; }
  DeviceResult SetIndices(IDeviceIndexBuffer*) override { return DeviceResult::InvalidCall; }
  DeviceResult SetGammaRamp(const GammaRamp&) override { return DeviceResult::InvalidCall; }
  GammaRamp GetGammaRamp() override { return {}; }
  DeviceResult DrawPrimitive(uint32_t, uint32_t, uint32_t) override { return DeviceResult::InvalidCall; }
  DeviceResult DrawIndexedPrimitive(uint32_t, int, uint32_t, uint32_t, uint32_t, uint32_t) override { return DeviceResult::InvalidCall; }
  void SimulateLoss(DeviceResult) override {}
  void FailNextReset() override {}

private:
  CGlGraphicsDevice(SDL_Window* window, void* context, int width, int height);
  bool MakeCurrent();

  SDL_Window* _window;
  void* _context;  // SDL_GLContext
  int _width;
  int _height;
  CDeviceModel _model;
  std::unique_ptr<CMemorySurface> _back_buffer_surface;
};

}  // namespace zant::platform
