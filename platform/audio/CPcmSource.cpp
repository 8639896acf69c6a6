/*
 * Plays decoded 16-bit PCM from memory as float stereo. The samples are shared and read-only,
 * while each source keeps its own position in frame_, so playbacks of one sample do not disturb
 * each other. Read converts eight values at a time through PcmEight and finishes the remainder
 * singly.
 */
#include "platform/audio/CPcmSource.h"

#include <algorithm>
#include <cstring>

namespace zant::platform {

CPcmSource::CPcmSource(std::shared_ptr<const PcmData> pcm) : pcm_(std::move(pcm)) {}

int CPcmSource::Rate() const { return pcm_->rate; }

int CPcmSource::Channels() const { return pcm_->channels; }

namespace {

// Eight values a step: int16 widened exactly (each paired with itself, then shifted down
// with its sign), converted and scaled by a power of two, so each value is what the
// one-at-a-time conversion gives.
typedef int16_t PcmShorts __attribute__((vector_size(16)));
typedef int32_t PcmInts __attribute__((vector_size(16)));
typedef float PcmFloats __attribute__((vector_size(16)));
// Maps -32768 to exactly -1 and 32767 to just under 1.
constexpr float kPcmScale = 1.0f / 32768.0f;

void PcmEight(const int16_t* in, PcmFloats* low, PcmFloats* high) {
  PcmShorts eight;
  std::memcpy(&eight, in, sizeof eight);
  // Doubling each value fills both halves of a 32-bit lane, so the shift leaves it sign-extended:
  // -2 becomes 0xFFFEFFFE, and shifted down by 16 it is -2 again.
  const PcmShorts first = __builtin_shufflevector(eight, eight, 0, 0, 1, 1, 2, 2, 3, 3);
  const PcmShorts last = __builtin_shufflevector(eight, eight, 4, 4, 5, 5, 6, 6, 7, 7);
  PcmInts wide_first;
  PcmInts wide_last;
  std::memcpy(&wide_first, &first, sizeof first);
  std::memcpy(&wide_last, &last, sizeof last);
  *low = __builtin_convertvector(wide_first >> 16, PcmFloats) * kPcmScale;
  *high = __builtin_convertvector(wide_last >> 16, PcmFloats) * kPcmScale;
}

}  // namespace

uint32_t CPcmSource::Read(float* out, uint32_t frames) {
  const uint64_t total = pcm_->Frames();
  if (frame_ >= total) return 0;
  // The minimum is taken in 64 bits because the frames left may not fit in 32; the result never
  // exceeds the request.
  const auto count = static_cast<uint32_t>(std::min<uint64_t>(frames, total - frame_));
  const size_t channels = static_cast<size_t>(pcm_->channels);
  const int16_t* in = pcm_->samples.data() + frame_ * channels;
  // Values in, eight at a time, then the rest one by one.
  const size_t values = size_t{count} * channels;
  size_t i = 0;
  PcmFloats low;
  PcmFloats high;
  if (channels == 2) {
    // Stereo input is already interleaved, so input and output share an index: 5 frames are 10
    // values, one step of eight and two singles.
    for (; i + 8 <= values; i += 8) {
      PcmEight(in + i, &low, &high);
      std::memcpy(out + i, &low, sizeof low);
      std::memcpy(out + i + 4, &high, sizeof high);
    }
    for (; i < values; ++i) out[i] = static_cast<float>(in[i]) * kPcmScale;
  } else {
    for (; i + 8 <= values; i += 8) {
      PcmEight(in + i, &low, &high);
      // Each mono value goes to both sides, so lanes a b c d become a a b b and c c d d, and eight
      // values fill sixteen floats starting at 2 * i.
      const PcmFloats sides[4] = {
          __builtin_shufflevector(low, low, 0, 0, 1, 1), __builtin_shufflevector(low, low, 2, 2, 3, 3),
          __builtin_shufflevector(high, high, 0, 0, 1, 1), __builtin_shufflevector(high, high, 2, 2, 3, 3)};
      std::memcpy(out + 2 * i, sides, sizeof sides);
    }
    for (; i < values; ++i) out[2 * i] = out[2 * i + 1] = static_cast<float>(in[i]) * kPcmScale;
  }
  frame_ += count;
  return count;
}

bool CPcmSource::TakeDecodeError() {
  // The damage flag sits in the shared data and is left alone; told_ makes each source report it
  // once.
  if (told_ || !pcm_->damaged) return false;
  told_ = true;
  return true;
}

bool CPcmSource::Seek(uint64_t frame) {
  // The frame just past the last is a valid position, from which Read gives 0.
  if (frame > pcm_->Frames()) return false;
  frame_ = frame;
  return true;
}

}  // namespace zant::platform
