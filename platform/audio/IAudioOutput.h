// The sound device a mixer plays through. The device's thread calls the mix function
// given to Open until Close returns.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zant::platform {

class IAudioOutput {
public:
  using MixFunction = std::function<void(float* out, uint32_t frames)>;
  virtual ~IAudioOutput() = default;
  // Float stereo at `frequency`; false (with the reason in *why) when no device opens.
  virtual bool Open(int frequency, MixFunction mix, std::string* why) = 0;
  virtual void Close() = 0;
  virtual std::string DeviceName() const = 0;
  virtual std::string DriverName() const = 0;
};

}  // namespace zant::platform
