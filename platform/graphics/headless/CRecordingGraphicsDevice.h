// The device on data: every call is kept, in order, with its result; the back buffer is
// memory that Clear fills, so reading it back works as on the real device.
#pragma once

#include <vector>

#include "platform/graphics/CDeviceModel.h"
#include "platform/graphics/IGraphicsDevice.h"
#include "platform/graphics/headless/RecordedCall.h"
#include "platform/window/WindowDesc.h"

namespace zant::platform {

class CRecordingGraphicsDevice final : public IGraphicsDevice {
public:
  explicit CRecordingGraphicsDevice(WindowSize back_buffer);

  DeviceResult BeginScene() override;
  DeviceResult EndScene() override;
  DeviceResult Clear(uint32_t flags, Argb colour, float z, uint32_t stencil) override;
  DeviceResult Present() override;
  int BackBufferWidth() const override { return _back_buffer.width; }
  int BackBufferHeight() const override { return _back_buffer.height; }
  bool ReadBackBuffer(PixelImage& image) override;

  const std::vector<RecordedCall>& Calls() const { return _calls; }
  void ClearCalls() { _calls.clear(); }

private:
  DeviceResult Record(DeviceCall call, DeviceResult result);

  CDeviceModel _model;
  PixelImage _back_buffer;
  std::vector<RecordedCall> _calls;
};

}  // namespace zant::platform
