// The demo's sounds, made in code, and the writer of its rendering.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zant::media_demo {

inline constexpr int kRate = 44100;

// Two seconds of a soft A-minor chord that loops without a step: 16-bit mono WAV.
std::vector<uint8_t> MakeChordWav();
// A short bell: 880 Hz with its octave, dying away over 0.6 s.
std::vector<uint8_t> MakeBellWav();
// Float stereo frames as a 16-bit stereo WAV file; false when it cannot be written.
bool WriteStereoWav(const std::string& path, const std::vector<float>& frames);

}  // namespace zant::media_demo
