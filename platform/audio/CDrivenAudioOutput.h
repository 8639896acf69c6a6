// An output that opens like a sound device but never mixes by itself: whoever holds the
// mixer moves it on with IPlatformAudio::Mix, as far and as often as it likes. Sounds
// then load, decode and play without a sound card, at the caller's pace (renders to a
// file, content checks, tests).
#pragma once

#include <string>

#include "platform/audio/IAudioOutput.h"

namespace zant::platform {

class CDrivenAudioOutput final : public IAudioOutput {
public:
  // Opens every time: there is no device that could be missing.
  bool Open(int frequency, MixFunction mix, std::string* why) override;
  void Close() override;
  std::string DeviceName() const override;
  std::string DriverName() const override;
};

}  // namespace zant::platform
