// A device call as the recording device keeps it: which call, its arguments, its result.
// Each call kind is a struct holding the call's arguments in the call's order; two
// recorded calls are equal when kind, arguments and result are. Draws also carry what
// they drew (format, stride, the vertices in drawing order, the indices, the stage-0
// texture): that payload is left out of equality, so a sequence of calls can be written
// down by arguments alone and the vertices checked apart.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/graphics/DeviceLink.h"
#include "platform/graphics/DeviceTypes.h"

namespace zant::platform {

struct CreateDeviceCall {
  PresentParameters parameters;
  uint32_t behaviour_flags = 0;
};
struct ResetCall {
  PresentParameters parameters;
};
struct ReleaseDeviceCall {};
struct TestCooperativeLevelCall {};
struct CreateTextureCall {
  int width = 0;
  int height = 0;
  int levels = 0;
  uint32_t usage = 0;
  uint32_t format = 0;
  uint32_t pool = 0;
};
struct CreateDepthStencilSurfaceCall {
  int width = 0;
  int height = 0;
  uint32_t format = 0;
};
struct CreateVertexBufferCall {
  uint32_t size = 0;
  uint32_t usage = 0;
  uint32_t fvf = 0;
  uint32_t pool = 0;
};
struct CreateIndexBufferCall {
  uint32_t size = 0;
  uint32_t usage = 0;
  uint32_t pool = 0;
};
// The surface: null for none, else the surface object.
struct SetRenderTargetCall {
  const void* surface = nullptr;
};
struct SetDepthStencilSurfaceCall {
  const void* surface = nullptr;
};
struct SetRenderStateCall {
  uint32_t state = 0;
  uint32_t value = 0;
};
struct SetTextureStageStateCall {
  int stage = 0;
  uint32_t type = 0;
  uint32_t value = 0;
};
struct SetSamplerStateCall {
  int sampler = 0;
  uint32_t type = 0;
  uint32_t value = 0;
};
struct SetTransformCall {
  uint32_t kind = 0;
  Matrix matrix;
};
struct SetViewportCall {
  Viewport viewport;
};
struct SetMaterialCall {
  Material material;
};
struct SetLightCall {
  int index = 0;
  Light light;
};
struct LightEnableCall {
  int index = 0;
  bool enable = false;
};
struct SetTextureCall {
  int stage = 0;
  const void* texture = nullptr;
};
struct SetFvfCall {
  uint32_t fvf = 0;
};
struct SetStreamSourceCall {
  const void* buffer = nullptr;
  uint32_t stride = 0;
};
struct SetIndicesCall {
  const void* buffer = nullptr;
};
struct SetGammaRampCall {
  GammaRamp ramp;
};
struct BeginSceneCall {};
struct EndSceneCall {};
struct ClearCall {
  uint32_t flags = 0;
  Argb colour = 0;
  float z = 0.0f;
  uint32_t stencil = 0;
};

// What a draw drew (not part of equality).
struct DrawnData {
  uint32_t fvf = 0;
  uint32_t stride = 0;
  std::vector<uint8_t> vertices;  // one vertex of `stride` bytes after another, in drawing order
  std::vector<uint16_t> indices;  // DrawIndexedPrimitive only: the indices as given
  const void* texture = nullptr;  // stage 0's texture
};

struct DrawPrimitiveCall {
  uint32_t type = 0;
  uint32_t start_vertex = 0;
  uint32_t primitive_count = 0;
  DrawnData drawn;
};
struct DrawIndexedPrimitiveCall {
  uint32_t type = 0;
  int base_vertex = 0;
  uint32_t min_vertex = 0;
  uint32_t vertex_count = 0;
  uint32_t start_index = 0;
  uint32_t primitive_count = 0;
  DrawnData drawn;  // vertices: each index's vertex (base_vertex + index), in index order
};
struct PresentCall {};

using DeviceCall =
    std::variant<CreateDeviceCall, ResetCall, ReleaseDeviceCall, TestCooperativeLevelCall, CreateTextureCall,
                 CreateDepthStencilSurfaceCall, CreateVertexBufferCall, CreateIndexBufferCall, LockCall,
                 SetRenderTargetCall, SetDepthStencilSurfaceCall, SetRenderStateCall, SetTextureStageStateCall,
                 SetSamplerStateCall, SetTransformCall, SetViewportCall, SetMaterialCall, SetLightCall, LightEnableCall,
                 SetTextureCall, SetFvfCall, SetStreamSourceCall, SetIndicesCall, SetGammaRampCall, BeginSceneCall,
                 EndSceneCall, ClearCall, DrawPrimitiveCall, DrawIndexedPrimitiveCall, PresentCall>;

struct RecordedCall {
  DeviceCall call;
  DeviceResult result = DeviceResult::Ok;
};

// One vertex of a draw, decoded from its format: missing parts keep these values
// (a format without DIFFUSE draws white, as in Direct3D 9).
struct DrawnVertex {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float nx = 0.0f;
  float ny = 0.0f;
  float nz = 0.0f;
  Argb colour = 0xFFFFFFFFu;
  float u = 0.0f;
  float v = 0.0f;
};

// The vertices a draw drew, decoded.
std::vector<DrawnVertex> DecodeVertices(const DrawnData& drawn);

bool operator==(const PresentParameters& a, const PresentParameters& b);
bool operator==(const Viewport& a, const Viewport& b);
bool operator==(const ColourValue& a, const ColourValue& b);
bool operator==(const Material& a, const Material& b);
bool operator==(const Light& a, const Light& b);
bool operator==(const PixelRect& a, const PixelRect& b);
bool operator==(const GammaRamp& a, const GammaRamp& b);

bool operator==(const CreateDeviceCall& a, const CreateDeviceCall& b);
bool operator==(const ResetCall& a, const ResetCall& b);
bool operator==(const ReleaseDeviceCall&, const ReleaseDeviceCall&);
bool operator==(const TestCooperativeLevelCall&, const TestCooperativeLevelCall&);
bool operator==(const CreateTextureCall& a, const CreateTextureCall& b);
bool operator==(const CreateDepthStencilSurfaceCall& a, const CreateDepthStencilSurfaceCall& b);
bool operator==(const CreateVertexBufferCall& a, const CreateVertexBufferCall& b);
bool operator==(const CreateIndexBufferCall& a, const CreateIndexBufferCall& b);
bool operator==(const LockCall& a, const LockCall& b);
bool operator==(const SetRenderTargetCall& a, const SetRenderTargetCall& b);
bool operator==(const SetDepthStencilSurfaceCall& a, const SetDepthStencilSurfaceCall& b);
bool operator==(const SetRenderStateCall& a, const SetRenderStateCall& b);
bool operator==(const SetTextureStageStateCall& a, const SetTextureStageStateCall& b);
bool operator==(const SetSamplerStateCall& a, const SetSamplerStateCall& b);
bool operator==(const SetTransformCall& a, const SetTransformCall& b);
bool operator==(const SetViewportCall& a, const SetViewportCall& b);
bool operator==(const SetMaterialCall& a, const SetMaterialCall& b);
bool operator==(const SetLightCall& a, const SetLightCall& b);
bool operator==(const LightEnableCall& a, const LightEnableCall& b);
bool operator==(const SetTextureCall& a, const SetTextureCall& b);
bool operator==(const SetFvfCall& a, const SetFvfCall& b);
bool operator==(const SetStreamSourceCall& a, const SetStreamSourceCall& b);
bool operator==(const SetIndicesCall& a, const SetIndicesCall& b);
bool operator==(const SetGammaRampCall& a, const SetGammaRampCall& b);
bool operator==(const BeginSceneCall&, const BeginSceneCall&);
bool operator==(const EndSceneCall&, const EndSceneCall&);
bool operator==(const ClearCall& a, const ClearCall& b);
bool operator==(const DrawPrimitiveCall& a, const DrawPrimitiveCall& b);
bool operator==(const DrawIndexedPrimitiveCall& a, const DrawIndexedPrimitiveCall& b);
bool operator==(const PresentCall&, const PresentCall&);
bool operator==(const RecordedCall& a, const RecordedCall& b);

// The call in a short form, without its result: "SetRenderState(27, 1)",
// "SetTextureStageState(0, 1, 4)", "DrawIndexedPrimitive(4, 0, 0, 8, 0, 4)",
// "Clear(0x1, 0xFF336699, 1, 0)", "SetTexture(0, tex)" / "SetTexture(0, null)".
// Objects print as "null" or by kind ("tex", "surface", "vb", "ib"); matrices, lights
// and materials by their first values only.
std::string ToString(const DeviceCall& call);
// The short form, then " -> " and the result: for test failures and traces.
std::ostream& operator<<(std::ostream& out, const RecordedCall& recorded);

}  // namespace zant::platform
