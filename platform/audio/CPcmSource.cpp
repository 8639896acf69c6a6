#include "platform/audio/CPcmSource.h"

#include <algorithm>
#include <cstring>

namespace zant::platform {

CPcmSource::CPcmSource(std::shared_ptr<const PcmData> pcm) : pcm_(std::move(pcm)) {}

int CPcmSource::Rate() const { return pcm_->rate; }

int CPcmSource::Channels() const { return pcm_->channels; }

namespace {

// Four values a register: int16 widened exactly, scaled by a power of two, so each value is
// what the one-at-a-time conversion gives.
typedef int16_t PcmShorts __attribute__((vector_size(8)));
typedef float PcmFloats __attribute__((vector_size(16)));
typedef int32_t PcmLanes __attribute__((vector_size(16)));
constexpr float kPcmScale = 1.0f / 32768.0f;

PcmFloats PcmFour(const int16_t* in) {
  PcmShorts four;
  std::memcpy(&four, in, sizeof four);
  return __builtin_convertvector(four, PcmFloats) * kPcmScale;
}

}  // namespace

uint32_t CPcmSource::Read(float* out, uint32_t frames) {
  const uint64_t total = pcm_->Frames();
  if (frame_ >= total) return 0;
  const auto count = static_cast<uint32_t>(std::min<uint64_t>(frames, total - frame_));
  const size_t channels = static_cast<size_t>(pcm_->channels);
  const int16_t* in = pcm_->samples.data() + frame_ * channels;
  // Values in, four at a time, then the rest one by one.
  const size_t values = size_t{count} * channels;
  size_t i = 0;
  if (channels == 2) {
    for (; i + 4 <= values; i += 4) {
      const PcmFloats four = PcmFour(in + i);
      std::memcpy(out + i, &four, sizeof four);
    }
    for (; i < values; ++i) out[i] = static_cast<float>(in[i]) * kPcmScale;
  } else {
    for (; i + 4 <= values; i += 4) {
      const PcmFloats four = PcmFour(in + i);
      const PcmFloats low = __builtin_shuffle(four, PcmLanes{0, 0, 1, 1});
      const PcmFloats high = __builtin_shuffle(four, PcmLanes{2, 2, 3, 3});
      std::memcpy(out + 2 * i, &low, sizeof low);
      std::memcpy(out + 2 * i + 4, &high, sizeof high);
    }
    for (; i < values; ++i) out[2 * i] = out[2 * i + 1] = static_cast<float>(in[i]) * kPcmScale;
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
