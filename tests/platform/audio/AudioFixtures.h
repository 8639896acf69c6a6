// Sound files made in code for the mixer's tests: WAV, a tiny MOD, and Ogg through sox.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace zant::test {

using Bytes = std::vector<unsigned char>;

// A PCM WAV of `bits` (8 or 16) per sample from values in -1..1, interleaved.
Bytes MakeWav(const std::vector<float>& samples, int rate, int channels, int bits = 16);
// `seconds` of a sine at `hz` and `amplitude`, the same on every channel.
std::vector<float> Sine(double hz, double seconds, int rate, int channels, double amplitude);
Bytes MakeSineWav(double hz, double seconds, int rate, int channels, double amplitude = 0.5);
// A four-channel module with one square-wave instrument that plays for a few rows.
Bytes MakeMod();
// An Ogg Vorbis sine made by sox into path; false when sox is missing or fails.
bool MakeOggWithSox(const std::string& path, double hz, double seconds, int rate, int channels);

// Root mean square of one side of interleaved stereo from frame `from` to `to`.
double Rms(const std::vector<float>& stereo, int side, size_t from, size_t to);

}  // namespace zant::test
