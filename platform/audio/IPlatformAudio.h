// Sound output and the mixer that feeds it. The caller owns the object; every call is
// made from the main thread, except that the output's own thread calls Mix. Open answers
// false when no output can be had; the mixer then still runs on Mix alone, so tests and
// the "no sound" mode drive it without a device.
#pragma once

#include <cstdint>

namespace zant::platform {

struct AudioOutputDesc {
  uint32_t frequency = 44100;  // frames per second
  uint32_t buffer_frames = 2048;  // the device's buffer; small, so positions follow what is heard
};

class IPlatformAudio {
public:
  virtual ~IPlatformAudio() = default;

  [[nodiscard]] virtual bool OpenOutput(const AudioOutputDesc& desc) = 0;
  virtual void CloseOutput() = 0;
  // Mixes `frames` frames of interleaved stereo float samples into `out`.
  virtual void Mix(float* out, uint32_t frames) = 0;
};

}  // namespace zant::platform
