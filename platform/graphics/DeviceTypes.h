// Values the graphics device takes and answers, in Direct3D 9's terms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zant::platform {

// Results of device calls; D3DERR_INVALIDCALL's meaning for InvalidCall.
enum class DeviceResult : uint8_t {
  Ok,
  InvalidCall,  // the call is not allowed in the device's current state
  DriverError,  // the driver reported an error; details went to stderr
};

const char* DeviceResultName(DeviceResult result);

// Clear flags, as D3DCLEAR_TARGET, D3DCLEAR_ZBUFFER and D3DCLEAR_STENCIL.
enum ClearFlag : uint32_t {
  kClearTarget = 1,
  kClearZBuffer = 2,
  kClearStencil = 4,
};

// A colour as 0xAARRGGBB (D3DCOLOR).
using Argb = uint32_t;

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
