// Decoded 16-bit PCM, interleaved, at the source's own rate.
#pragma once

#include <cstdint>
#include <vector>

namespace zant::platform {

struct PcmData {
  int rate = 0;
  int channels = 0;
  std::vector<int16_t> samples;
  bool damaged = false;  // the decoder skipped data it could not decode

  uint64_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

}  // namespace zant::platform
