// A device double for the failure paths: CPU textures, surfaces and buffers like the
// recording device's, and switches that make the next creations fail. Everything else
// answers InvalidCall.
#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/IGraphicsDevice.h"

namespace zant::test {

// Tests set the public fields directly, and the creation calls read them each time, so a switch
// can be turned on and off between two calls. Objects already created are not affected. Several
// queries give favourable answers, so that code under test gets as far as the creation call that
// is meant to fail.
class FailingDevice final : public platform::IGraphicsDevice {
public:
  // Creation calls of each kind fail while set, with this result.
  bool fail_textures = false;
  // Affects only the separate depth surface; a target's colour texture goes through CreateTexture
  // and its own switch.
  bool fail_depth = false;
  bool fail_vertex_buffers = false;
  bool fail_index_buffers = false;
  // One value shared by the four switches. Tests that match an error code in a warning depend on
  // this default.
  platform::DeviceResult failure = platform::DeviceResult::OutOfMemory;
  // A texture format whose textures cannot be locked (to reach the lock failures).
  uint32_t unlockable_format = platform::kFormatUnknown;

  platform::AdapterIdentifier GetAdapterIdentifier() override { return {}; }
  platform::DeviceCaps GetDeviceCaps() override { return {}; }
  // The mode is not written, so callers must look at the result before using it.
  platform::DeviceResult GetAdapterDisplayMode(platform::DisplayMode*) override { return Invalid(); }
  std::vector<platform::DisplayMode> EnumAdapterModes(uint32_t) override { return {}; }
  // Accepts every pairing, so a target of any format passes this check and fails, if at all, in a
  // creation call.
  bool CheckDepthStencilFormat(uint32_t, uint32_t) override { return true; }
  uint64_t GetVideoMemory() override { return 0; }
  uint64_t GetAvailableTextureMem() override { return 0; }
  platform::DeviceResult CreateDevice(const platform::PresentParameters&, uint32_t) override { return Invalid(); }
  // Reports a working device, so failures come from the switches and not from device loss.
  platform::DeviceResult TestCooperativeLevel() override { return platform::DeviceResult::Ok; }
  platform::DeviceResult Reset(const platform::PresentParameters&) override { return Invalid(); }
  void ReleaseDevice() override {}
  // True from the start although CreateDevice is refused: the double needs no set-up before it can
  // create resources.
  bool HasDevice() const override { return true; }
  // Returns a reference, so the parameters have to be a member; a temporary would be gone on
  // return.
  const platform::PresentParameters& GetPresentParameters() const override { return _parameters; }

  // The caller owns what it gets. Null means failure, with the reason in result if that was given.
  std::unique_ptr<platform::IDeviceTexture> CreateTexture(int width, int height, int levels, uint32_t usage,
                                                          uint32_t format, uint32_t pool,
                                                          platform::DeviceResult* result) override;
  std::unique_ptr<platform::IDeviceSurface> CreateDepthStencilSurface(int width, int height, uint32_t format,
                                                                      platform::DeviceResult* result) override;
  // Only the switch can make this fail; the size is not checked, so 0 gives an empty buffer.
  std::unique_ptr<platform::IDeviceVertexBuffer> CreateVertexBuffer(uint32_t size, uint32_t usage, uint32_t fvf,
                                                                    uint32_t pool,
                                                                    platform::DeviceResult* result) override;
  std::unique_ptr<platform::IDeviceIndexBuffer> CreateIndexBuffer(uint32_t size, uint32_t usage, uint32_t pool,
                                                                  platform::DeviceResult* result) override;

  // There is no back buffer behind this device, so code that saves the current target to restore
  // it later receives null here.
  platform::IDeviceSurface* GetRenderTarget() override { return nullptr; }
  platform::IDeviceSurface* GetDepthStencilSurface() override { return nullptr; }
  // This and the other state calls keep nothing: they refuse and the matching getters go on
  // answering null or default values. Code that needs its settings read back cannot be tested on
  // this double.
  platform::DeviceResult SetRenderTarget(platform::IDeviceSurface*) override { return Invalid(); }
  platform::DeviceResult SetDepthStencilSurface(platform::IDeviceSurface*) override { return Invalid(); }
  platform::DeviceResult SetRenderState(uint32_t, uint32_t) override { return Invalid(); }
  platform::DeviceResult SetTextureStageState(int, uint32_t, uint32_t) override { return Invalid(); }
  platform::DeviceResult SetSamplerState(int, uint32_t, uint32_t) override { return Invalid(); }
  platform::DeviceResult SetTransform(uint32_t, const platform::Matrix&) override { return Invalid(); }
  platform::DeviceResult SetViewport(const platform::Viewport&) override { return Invalid(); }
  platform::Viewport GetViewport() const override { return {}; }
  platform::DeviceResult SetMaterial(const platform::Material&) override { return Invalid(); }
  platform::DeviceResult SetLight(int, const platform::Light&) override { return Invalid(); }
  platform::DeviceResult LightEnable(int, bool) override { return Invalid(); }
  platform::DeviceResult SetTexture(int, platform::IDeviceTexture*) override { return Invalid(); }
  platform::DeviceResult SetFvf(uint32_t) override { return Invalid(); }
  platform::DeviceResult SetStreamSource(platform::IDeviceVertexBuffer*, uint32_t) override { return Invalid(); }
  platform::DeviceResult SetIndices(platform::IDeviceIndexBuffer*) override { return Invalid(); }
  platform::DeviceResult SetGammaRamp(const platform::GammaRamp&) override { return Invalid(); }
  platform::GammaRamp GetGammaRamp() override { return {}; }
  // Refused like drawing and Present, so no frame can be started here; the double serves resource
  // creation only.
  platform::DeviceResult BeginScene() override { return Invalid(); }
  platform::DeviceResult EndScene() override { return Invalid(); }
  platform::DeviceResult Clear(uint32_t, platform::Argb, float, uint32_t) override { return Invalid(); }
  platform::DeviceResult DrawPrimitive(uint32_t, uint32_t, uint32_t) override { return Invalid(); }
  platform::DeviceResult DrawIndexedPrimitive(uint32_t, int, uint32_t, uint32_t, uint32_t, uint32_t) override {
    return Invalid();
  }
  platform::DeviceResult Present() override { return Invalid(); }
  // Both back buffer sides are 0, so a size derived from them is 0 too, which CreateTexture
  // refuses as InvalidCall.
  int BackBufferWidth() const override { return 0; }
  int BackBufferHeight() const override { return 0; }
  // Answers false and leaves the image as it was.
  bool ReadBackBuffer(platform::PixelImage&) override { return false; }
  // Does nothing: TestCooperativeLevel keeps answering Ok afterwards, so device loss cannot be
  // played through with this class.
  void SimulateLoss(platform::DeviceResult) override {}
  void FailNextReset() override {}

private:
  // The one place that decides how unsupported calls answer. It is distinct from the default
  // failure, so a test can tell a refused call from a switched-off creation.
  static platform::DeviceResult Invalid() { return platform::DeviceResult::InvalidCall; }
  // Stays at its default values, since CreateDevice and Reset refuse without storing what they are
  // given.
  platform::PresentParameters _parameters;
};

}  // namespace zant::test
