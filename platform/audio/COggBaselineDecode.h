// Ogg Vorbis decoded by hand with ov_read into one 16-bit buffer: what a program without
// the engine would write to get a file's sound. The Ogg stream benchmark measures the
// mixer's stream playback against it on the same file. Free of vorbis headers, so
// programs outside platform/ can use it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zant::platform {

class COggBaselineDecode {
public:
  // Replaces *pcm with the whole file's interleaved samples and sets *channels. False,
  // with the reason in *why, for a file that cannot be opened or read to its end.
  static bool DecodeFile(const std::string& path, std::vector<int16_t>* pcm, int* channels, std::string* why);
};

}  // namespace zant::platform
