// The default SDL output device, float stereo, with a small device buffer so that
// playback positions follow what is heard.
#pragma once

#include <cstdint>

#include "platform/audio/IAudioOutput.h"

namespace zant::platform {

class CSdlAudioOutput final : public IAudioOutput {
public:
  static constexpr uint16_t kDeviceFrames = 1024;
  CSdlAudioOutput() = default;
  ~CSdlAudioOutput() override;
  CSdlAudioOutput(const CSdlAudioOutput&) = delete;
  CSdlAudioOutput& operator=(const CSdlAudioOutput&) = delete;

  bool Open(int frequency, MixFunction mix, std::string* why) override;
  void Close() override;
  std::string DeviceName() const override;
  std::string DriverName() const override;

private:
  static void Callback(void* self, uint8_t* stream, int length);
  MixFunction mix_;
  uint32_t device_ = 0;
  bool subsystem_ = false;
  std::string device_name_;
  std::string driver_name_;
};

}  // namespace zant::platform
