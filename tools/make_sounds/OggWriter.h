// Ogg Vorbis through libvorbisenc: float samples in, a whole file out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zant::tools {

// Interleaved samples in [-1, 1]; false with why filled when the encoder refuses. The
// stream serial number is fixed, so the same samples give the same bytes with the same
// library.
bool EncodeOggVorbis(int channels, int rate, const std::vector<float>& samples, float quality,
                     std::vector<uint8_t>& out, std::string& why);

}  // namespace zant::tools
