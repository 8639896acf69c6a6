#include "platform/graphics/headless/CRecordingGraphicsDevice.h"

#include <algorithm>

namespace zant::platform {
namespace {

constexpr Argb kOpaque = 0xFF000000u;

}  // namespace

CRecordingGraphicsDevice::CRecordingGraphicsDevice(WindowSize back_buffer) {
  _back_buffer.width = std::max(back_buffer.width, 0);
  _back_buffer.height = std::max(back_buffer.height, 0);
  _back_buffer.pixels.assign(static_cast<size_t>(_back_buffer.width) * static_cast<size_t>(_back_buffer.height),
                             kOpaque);
}

DeviceResult CRecordingGraphicsDevice::Record(DeviceCall call, DeviceResult result) {
  _calls.push_back({std::move(call), result});
  return result;
}

DeviceResult CRecordingGraphicsDevice::BeginScene() { return Record(BeginSceneCall{}, _model.BeginScene()); }

DeviceResult CRecordingGraphicsDevice::EndScene() { return Record(EndSceneCall{}, _model.EndScene()); }

DeviceResult CRecordingGraphicsDevice::Clear(uint32_t flags, Argb colour, float z, uint32_t stencil) {
  // Depth and stencil exist only as the recorded arguments: nothing reads them back yet.
  if ((flags & kClearTarget) != 0) {
    std::fill(_back_buffer.pixels.begin(), _back_buffer.pixels.end(), colour | kOpaque);
  }
  return Record(ClearCall{flags, colour, z, stencil}, DeviceResult::Ok);
}

DeviceResult CRecordingGraphicsDevice::Present() { return Record(PresentCall{}, _model.CheckPresent()); }

bool CRecordingGraphicsDevice::ReadBackBuffer(PixelImage& image) {
  image = _back_buffer;
  return true;
}

}  // namespace zant::platform
