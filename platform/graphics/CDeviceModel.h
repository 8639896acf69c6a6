// The device state both back ends share, and Direct3D 9's rules over it: whether a device
// exists, the scene bracket, simulated loss, Reset's refusal while default-pool objects
// live, and the range checks of every state call. Each back end asks it first and acts
// only when it answers Ok; it then reads the state it needs from State().
#pragma once

#include <memory>

#include "platform/graphics/DeviceLink.h"
#include "platform/graphics/DeviceState.h"
#include "platform/graphics/DeviceTypes.h"

namespace zant::platform {

class CDeviceModel {
public:
  CDeviceModel();
  ~CDeviceModel();
  CDeviceModel(const CDeviceModel&) = delete;
  CDeviceModel& operator=(const CDeviceModel&) = delete;

  const std::shared_ptr<DeviceLink>& Link() const { return _link; }

  // --- Lifetime. `back_buffer` and `depth` are the device's own surfaces (depth null
  // without an automatic depth buffer); the back ends own them.
  DeviceResult CheckCreate(const PresentParameters& parameters) const;
  void Create(const PresentParameters& parameters, IDeviceSurface* back_buffer, IDeviceSurface* depth);
  // Ok when Reset may go ahead; consumes an injected failure.
  DeviceResult CheckReset();
  void CompleteReset(const PresentParameters& parameters, IDeviceSurface* back_buffer, IDeviceSurface* depth);
  void Release();
  bool HasDevice() const { return _has_device; }
  const PresentParameters& Parameters() const { return _parameters; }
  int LiveDefaultPoolObjects() const { return _link->live_default_pool; }

  // --- Simulated loss.
  DeviceResult CooperativeLevel() const;
  void SimulateLoss(DeviceResult state) { _loss = state; }
  void FailNextReset() { _fail_next_reset = true; }

  // --- Frame.
  DeviceResult BeginScene();
  DeviceResult EndScene();
  DeviceResult CheckClear(uint32_t flags) const;
  DeviceResult CheckPresent() const;
  DeviceResult CheckDraw(uint32_t type, uint32_t start_vertex, uint32_t primitives) const;
  DeviceResult CheckIndexedDraw(uint32_t type, int base_vertex, uint32_t start_index, uint32_t primitives) const;
  bool InScene() const { return _in_scene; }

  // --- State calls: validate, then store.
  DeviceResult SetRenderState(uint32_t state, uint32_t value);
  DeviceResult SetTextureStageState(int stage, uint32_t type, uint32_t value);
  DeviceResult SetSamplerState(int sampler, uint32_t type, uint32_t value);
  DeviceResult SetTransform(uint32_t kind, const Matrix& matrix);
  DeviceResult SetViewport(const Viewport& viewport);
  DeviceResult SetMaterial(const Material& material);
  DeviceResult SetLight(int index, const Light& light);
  DeviceResult LightEnable(int index, bool enable);
  DeviceResult SetTexture(int stage, IDeviceTexture* texture);
  DeviceResult SetFvf(uint32_t fvf);
  DeviceResult SetStreamSource(IDeviceVertexBuffer* buffer, uint32_t stride);
  DeviceResult SetIndices(IDeviceIndexBuffer* buffer);
  // Also resets the viewport to the whole new target.
  DeviceResult SetRenderTarget(IDeviceSurface* surface);
  DeviceResult SetDepthStencilSurface(IDeviceSurface* surface);
  DeviceResult SetGammaRamp(const GammaRamp& ramp);
  const GammaRamp& GetGammaRamp() const { return _gamma; }

  const DeviceState& State() const { return _state; }
  IDeviceSurface* BackBuffer() const { return _back_buffer; }
  IDeviceSurface* AutoDepth() const { return _auto_depth; }
  // The size of the bound colour target.
  int TargetWidth() const;
  int TargetHeight() const;

  // A device object going away unbinds itself (a target falls back to the back buffer).
  void Forget(const IDeviceTexture* texture);
  void Forget(const IDeviceSurface* surface);
  void Forget(const IDeviceVertexBuffer* buffer);
  void Forget(const IDeviceIndexBuffer* buffer);

private:
  void StartState(const PresentParameters& parameters, IDeviceSurface* back_buffer, IDeviceSurface* depth);
  bool IsOurs(const IDeviceTexture* texture) const;

  std::shared_ptr<DeviceLink> _link;
  bool _has_device = false;
  bool _in_scene = false;
  PresentParameters _parameters;
  DeviceState _state;
  IDeviceSurface* _back_buffer = nullptr;
  IDeviceSurface* _auto_depth = nullptr;
  DeviceResult _loss = DeviceResult::Ok;
  bool _fail_next_reset = false;
  GammaRamp _gamma;
};

}  // namespace zant::platform
