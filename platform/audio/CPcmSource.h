// Frames from decoded PCM that a sample shares with all its playbacks.
#pragma once

#include <memory>

#include "platform/audio/IAudioSource.h"
#include "platform/audio/PcmData.h"

namespace zant::platform {

class CPcmSource final : public IAudioSource {
public:
  explicit CPcmSource(std::shared_ptr<const PcmData> pcm);
  int Rate() const override;
  int Channels() const override;
  uint32_t Read(float* out, uint32_t frames) override;
  bool Seek(uint64_t frame) override;
  // Once per playback, when the data's decoder skipped a damaged part.
  bool TakeDecodeError() override;

private:
  std::shared_ptr<const PcmData> pcm_;
  uint64_t frame_ = 0;
  bool told_ = false;
};

}  // namespace zant::platform
