// Values the graphics device takes and answers, in Direct3D 9's terms and with Direct3D
// 9's numbering, so the engine passes the numbers its render-state records hold as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zant::platform {

// Results of device calls.
enum class DeviceResult : uint8_t {
  Ok,
  InvalidCall,     // the call is not allowed in the device's current state
  DriverError,     // the driver reported an error; details went to stderr
  DeviceLost,      // D3DERR_DEVICELOST: frames are skipped until the device can be reset
  DeviceNotReset,  // D3DERR_DEVICENOTRESET: Reset may be called now
  OutOfMemory,
  NotAvailable,  // D3DERR_NOTAVAILABLE
};

const char* DeviceResultName(DeviceResult result);
// A 32-bit code for log lines ("error code %X"): Direct3D's HRESULT of the result.
uint32_t DeviceResultCode(DeviceResult result);

// Clear flags, as D3DCLEAR_TARGET, D3DCLEAR_ZBUFFER and D3DCLEAR_STENCIL.
enum ClearFlag : uint32_t {
  kClearTarget = 1,
  kClearZBuffer = 2,
  kClearStencil = 4,
};

// A colour as 0xAARRGGBB (D3DCOLOR).
using Argb = uint32_t;

// Full alpha over black: an opaque fill, or the bits that make a colour opaque.
inline constexpr Argb kAlphaOpaque = 0xFF000000u;

// D3DFORMAT values the engine uses.
enum Format : uint32_t {
  kFormatUnknown = 0,
  kFormatA8R8G8B8 = 21,
  kFormatX8R8G8B8 = 22,
  kFormatR5G6B5 = 23,
  kFormatX1R5G5B5 = 24,
  kFormatA1R5G5B5 = 25,
  kFormatD24S8 = 75,
  kFormatD16 = 80,
  kFormatIndex16 = 101,
};

// D3DPOOL.
enum Pool : uint32_t { kPoolDefault = 0, kPoolManaged = 1, kPoolSystemMem = 2 };

// D3DUSAGE bits.
enum Usage : uint32_t {
  kUsageRenderTarget = 0x1,
  kUsageDepthStencil = 0x2,
  kUsageWriteOnly = 0x8,
  kUsageDynamic = 0x200,
};

// D3DLOCK bits.
enum LockFlag : uint32_t { kLockReadOnly = 0x10, kLockDiscard = 0x2000, kLockNoOverwrite = 0x1000 };

// D3DPRIMITIVETYPE.
enum PrimitiveType : uint32_t {
  kPointList = 1,
  kLineList = 2,
  kLineStrip = 3,
  kTriangleList = 4,
  kTriangleStrip = 5,
  kTriangleFan = 6,
};

// D3DTRANSFORMSTATETYPE.
enum TransformKind : uint32_t { kTransformView = 2, kTransformProjection = 3, kTransformWorld = 256 };

// D3DRENDERSTATETYPE values the engine sends or relies on.
enum RenderStateId : uint32_t {
  kRsZEnable = 7,
  kRsFillMode = 8,
  kRsShadeMode = 9,
  kRsZWriteEnable = 14,
  kRsAlphaTestEnable = 15,
  kRsSrcBlend = 19,
  kRsDestBlend = 20,
  kRsCullMode = 22,
  kRsZFunc = 23,
  kRsAlphaRef = 24,
  kRsAlphaFunc = 25,
  kRsDitherEnable = 26,
  kRsAlphaBlendEnable = 27,
  kRsFogEnable = 28,
  kRsSpecularEnable = 29,
  kRsTextureFactor = 60,
  kRsClipping = 136,
  kRsLighting = 137,
  kRsAmbient = 139,
  kRsColorVertex = 141,
  kRsLocalViewer = 142,
  kRsNormalizeNormals = 143,
  kRsDiffuseMaterialSource = 145,
  kRsPointSize = 154,  // the value is a float's bits
  kRsBlendOp = 171,
  kRsSeparateAlphaBlendEnable = 206,
  kRsSrcBlendAlpha = 207,
  kRsDestBlendAlpha = 208,
  kRsBlendOpAlpha = 209,
};

// D3DTEXTURESTAGESTATETYPE.
enum StageStateId : uint32_t {
  kTssColorOp = 1,
  kTssColorArg1 = 2,
  kTssColorArg2 = 3,
  kTssAlphaOp = 4,
  kTssAlphaArg1 = 5,
  kTssAlphaArg2 = 6,
};

// D3DSAMPLERSTATETYPE.
enum SamplerStateId : uint32_t {
  kSampAddressU = 1,
  kSampAddressV = 2,
  kSampMagFilter = 5,
  kSampMinFilter = 6,
  kSampMipFilter = 7,
};

// Flexible-vertex-format bits. The engine's two layouts: 0x142 (XYZ, DIFFUSE, TEX1;
// 24 bytes) and 0x112 (XYZ, NORMAL, TEX1; 32 bytes).
enum FvfBit : uint32_t { kFvfXyz = 0x002, kFvfNormal = 0x010, kFvfDiffuse = 0x040, kFvfTex1 = 0x100 };

// D3DSWAPEFFECT.
enum SwapEffect : uint32_t { kSwapDiscard = 1, kSwapFlip = 2, kSwapCopy = 3 };

// D3DPRESENT_INTERVAL.
enum PresentInterval : uint32_t { kIntervalDefault = 0, kIntervalOne = 1, kIntervalImmediate = 0x80000000u };

// D3DLIGHTTYPE: 1 point, 2 spot, 3 directional.
enum LightType : uint32_t { kLightPoint = 1, kLightSpot = 2, kLightDirectional = 3 };

// A row-vector matrix as D3DX keeps it: m[row][column], translation in row 3.
struct Matrix {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

bool operator==(const Matrix& a, const Matrix& b);

// D3DVIEWPORT9: top-left based, in pixels of the bound target.
struct Viewport {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  float min_z = 0.0f;
  float max_z = 1.0f;
};

struct ColourValue {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;
};

// D3DMATERIAL9.
struct Material {
  ColourValue diffuse;
  ColourValue ambient;
  ColourValue specular;
  ColourValue emissive;
  float power = 0.0f;
};

// D3DLIGHT9.
struct Light {
  uint32_t type = kLightPoint;
  ColourValue diffuse;
  ColourValue specular;
  ColourValue ambient;
  float position[3] = {0, 0, 0};
  float direction[3] = {0, 0, 0};
  float range = 0.0f;
  float falloff = 0.0f;
  float attenuation0 = 0.0f;
  float attenuation1 = 0.0f;
  float attenuation2 = 0.0f;
  float theta = 0.0f;  // inner cone, radians
  float phi = 0.0f;    // outer cone, radians
};

// D3DDISPLAYMODE.
struct DisplayMode {
  int width = 0;
  int height = 0;
  int refresh_rate = 0;
  uint32_t format = kFormatUnknown;
};

// D3DPRESENT_PARAMETERS, the fields the engine fills.
struct PresentParameters {
  int back_buffer_width = 0;
  int back_buffer_height = 0;
  uint32_t back_buffer_format = kFormatUnknown;
  int back_buffer_count = 0;
  uint32_t swap_effect = 0;
  bool windowed = true;
  bool enable_auto_depth_stencil = false;
  uint32_t auto_depth_stencil_format = kFormatUnknown;
  int refresh_rate = 0;
  uint32_t presentation_interval = kIntervalDefault;
};

// D3DADAPTER_IDENTIFIER9, the fields the engine logs.
struct AdapterIdentifier {
  std::string description;
  std::string driver;
  uint32_t version_high = 0;  // product, version
  uint32_t version_low = 0;   // sub-version, build
};

// D3DCAPS9, the fields the engine reads.
struct DeviceCaps {
  int max_texture_width = 0;
  int max_texture_height = 0;
  uint32_t caps3 = 0;
  uint32_t vertex_processing_caps = 0;
};

inline constexpr uint32_t kCaps3AlphaFullscreenFlipOrDiscard = 0x20;

// D3DGAMMARAMP.
struct GammaRamp {
  uint16_t red[256] = {};
  uint16_t green[256] = {};
  uint16_t blue[256] = {};
};

// A locked rectangle: bits point at its first pixel; pitch is the bytes of one row.
struct LockedRect {
  void* bits = nullptr;
  int pitch = 0;
};

// A rectangle in pixels, right and bottom exclusive.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// Level description of a texture or surface.
struct SurfaceDesc {
  uint32_t format = kFormatUnknown;
  uint32_t usage = 0;
  uint32_t pool = kPoolManaged;
  int width = 0;
  int height = 0;
};

// Back-buffer pixels as the device read them: row 0 is the top row, each pixel 0xAARRGGBB
// (so BGRA bytes in memory, pitch = width × 4). The back buffer has no alpha (X8R8G8B8):
// alpha always reads 0xFF.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<Argb> pixels;

  Argb At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x]; }
};

}  // namespace zant::platform
