// The one WAV writer of our content generators: 16-bit PCM, samples interleaved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zant::tools {

// Float samples in [-1, 1] (clamped) as a whole WAV file in memory.
std::vector<uint8_t> WavBytes(int channels, int rate, const std::vector<float>& samples);

// WavBytes written through ReplaceFile; false with why filled when it cannot be written
// or the samples do not fill whole frames.
bool WriteWav(const std::string& path, int channels, int rate, const std::vector<float>& samples,
              std::string* why = nullptr);

}  // namespace zant::tools
