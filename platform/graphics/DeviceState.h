// Every state a Direct3D 9 device holds that the back ends act on, with Direct3D 9's
// documented defaults: the state right after CreateDevice and after every Reset. The
// values are D3D9's numbers as the caller sent them; translating them is each back
// end's business.
#pragma once

#include <array>
#include <cstdint>

#include "platform/graphics/DeviceResources.h"
#include "platform/graphics/DeviceTypes.h"

namespace zant::platform {

// D3DRS_BLENDOPALPHA (209) is the highest render state; D3DTSS_CONSTANT (32) the highest
// stage state; D3DSAMP_DMAPOFFSET (13) the highest sampler state.
inline constexpr uint32_t kRenderStateCount = 210;
inline constexpr uint32_t kStageStateCount = 33;
inline constexpr uint32_t kSamplerStateCount = 14;
// Stages and samplers a caller may address (D3D9's fixed-function limit); lights likewise
// as many as GL 2.1 guarantees.
inline constexpr int kStageCount = 8;
inline constexpr int kLightCount = 8;

// A light slot: what SetLight gave (if anything) and LightEnable.
struct LightSlot {
  Light light;
  bool set = false;
  bool enabled = false;
};

struct DeviceState {
  std::array<uint32_t, kRenderStateCount> render{};
  std::array<std::array<uint32_t, kStageStateCount>, kStageCount> stage{};
  std::array<std::array<uint32_t, kSamplerStateCount>, kStageCount> sampler{};
  Matrix world;
  Matrix view;
  Matrix projection;
  Viewport viewport;
  Material material;
  std::array<LightSlot, kLightCount> lights{};
  std::array<IDeviceTexture*, kStageCount> textures{};
  uint32_t fvf = 0;
  IDeviceVertexBuffer* stream = nullptr;
  uint32_t stride = 0;
  IDeviceIndexBuffer* indices = nullptr;
  IDeviceSurface* target = nullptr;  // null until the device binds its back buffer
  IDeviceSurface* depth = nullptr;

  // The state after CreateDevice or Reset: D3D9's defaults, the viewport the whole back
  // buffer, ZENABLE true only with an automatic depth buffer.
  static DeviceState Defaults(bool auto_depth, int width, int height);
};

// A float render-state value (POINTSIZE, FOGSTART...) as the device keeps it: its bits.
uint32_t FloatBits(float value);
float BitsFloat(uint32_t bits);

// Bytes of one vertex in a flexible vertex format (0 for formats without a position).
uint32_t FvfStride(uint32_t fvf);
// Vertices (or indices) a draw of `primitives` of `type` uses; 0 for an unknown type.
uint32_t VerticesFor(uint32_t type, uint32_t primitives);

}  // namespace zant::platform
