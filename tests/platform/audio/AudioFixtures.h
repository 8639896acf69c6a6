// Sound files made in code for the mixer's tests: WAV, a tiny MOD, and Ogg through sox.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/TempFolder.h"

namespace zant::test {

using Bytes = std::vector<unsigned char>;

// A PCM WAV of `bits` (8 or 16) per sample from values in -1..1, interleaved.
Bytes MakeWav(const std::vector<float>& samples, int rate, int channels, int bits = 16);

// A RIFF chunk: id, size and body, with the pad byte an odd body needs.
Bytes Chunk(const char* id, const Bytes& body);

// The layout of a WAV as sound tools write it, for MakeShapedWav.
struct WavLayout {
  enum DataSize { kExact, kZero, kHuge };
  int format = 1;  // 1 integer PCM, 3 IEEE float, anything else written as it is
  int bits = 16;
  int channels = 1;
  int rate = 8000;
  bool extensible = false;  // WAVE_FORMAT_EXTENSIBLE with `format` as its sub-format
  uint32_t channel_mask = 0;
  int block_padding = 0;  // bytes after each frame, counted in block_align
  DataSize data_size = kExact;
  Bytes before_format;  // whole chunks between "WAVE" and "fmt "
  Bytes before_data;    // whole chunks between "fmt " and "data"
  Bytes after_data;     // raw bytes after the data chunk
};
// A WAV of `samples`, interleaved, in the file's own units: integers of its width (signed;
// 8-bit ones are stored offset by 128) or floats.
Bytes MakeShapedWav(const WavLayout& shape, const std::vector<double>& samples);
// Short WAVs of every width and layout the decoder reads, and of its odd shapes, each
// with a file name: seeds for the damaged-input suite and the fuzz corpus.
std::vector<std::pair<std::string, Bytes>> WavLayoutSeeds();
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
