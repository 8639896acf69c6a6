/*
 * Synthesises the demo's sounds sample by sample as floats from sine waves, then has the shared
 * WAV writer turn them into bytes. The same writer puts the finished rendering into a file.
 */
#include "Tones.h"

#include <cmath>

#include "WavWriter.h"

namespace zant::media_demo {

std::vector<uint8_t> MakeChordWav() {
  const uint32_t frames = 2 * kRate;
  std::vector<float> out;
  out.reserve(frames);
  // Whole numbers of cycles in two seconds, so the loop joins cleanly.
  const double notes[] = {220.0, 261.5, 329.5};
  for (uint32_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double value = 0.0;
    // Three notes at 0.2 each keep the sum within 0.6, clear of full scale.
    for (double note : notes) value += 0.2 * std::sin(2.0 * M_PI * note * t);
    out.push_back(static_cast<float>(value));
  }
  return tools::WavBytes(1, kRate, out);
}

std::vector<uint8_t> MakeBellWav() {
  // 44100 * 6 / 10 is 26460 frames; multiplying first keeps the integer division exact.
  const uint32_t frames = kRate * 6 / 10;
  std::vector<float> out;
  out.reserve(frames);
  for (uint32_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Falls from 1 to about 0.03 at 0.6 s (e to the -3.6), so the cut at the end is faint.
    const double envelope = std::exp(-6.0 * t);
    out.push_back(static_cast<float>(
        envelope * (0.5 * std::sin(2.0 * M_PI * 880.0 * t) + 0.2 * std::sin(2.0 * M_PI * 1760.0 * t))));
  }
  return tools::WavBytes(1, kRate, out);
}

bool WriteStereoWav(const std::string& path, const std::vector<float>& frames) {
  return tools::WriteWav(path, 2, kRate, frames);
}

}  // namespace zant::media_demo
