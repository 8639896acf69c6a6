#include "platform/audio/CPcmSource.h"

#include <algorithm>

namespace zant::platform {

CPcmSource::CPcmSource(std::shared_ptr<const PcmData> pcm) : pcm_(std::move(pcm)) {}

int CPcmSource::Rate() const { return pcm_->rate; }

int CPcmSource::Channels() const { return pcm_->channels; }

uint32_t CPcmSource::Read(float* out, uint32_t frames) {
  const uint64_t total = pcm_->Frames();
  if (frame_ >= total) return 0;
  const auto count = static_cast<uint32_t>(std::min<uint64_t>(frames, total - frame_));
  const size_t channels = static_cast<size_t>(pcm_->channels);
  const int16_t* in = pcm_->samples.data() + frame_ * channels;
  constexpr float kScale = 1.0f / 32768.0f;
  if (channels == 2) {
    for (size_t i = 0; i < size_t{count} * 2; ++i) out[i] = static_cast<float>(in[i]) * kScale;
  } else {
    for (size_t i = 0; i < count; ++i) out[2 * i] = out[2 * i + 1] = static_cast<float>(in[i]) * kScale;
  }
  frame_ += count;
  return count;
}

bool CPcmSource::Seek(uint64_t frame) {
  if (frame > pcm_->Frames()) return false;
  frame_ = frame;
  return true;
}

}  // namespace zant::platform
