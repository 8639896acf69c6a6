/*
 * Decodes a whole Ogg Vorbis file in one call: it sizes the buffer from the file's total length,
 * fills it with repeated ov_read calls and trims it to what arrived.
 */
#include "platform/audio/COggBaselineDecode.h"

#include <vorbis/vorbisfile.h>

namespace zant::platform {

bool COggBaselineDecode::DecodeFile(const std::string& path, std::vector<int16_t>* pcm, int* channels,
                                    std::string* why) {
  OggVorbis_File file{};
  if (ov_fopen(path.c_str(), &file) != 0) {
    *why = "not an Ogg Vorbis file: " + path;
    return false;
  }
  const vorbis_info* info = ov_info(&file, -1);
  *channels = info != nullptr ? info->channels : 0;
  const ogg_int64_t frames = ov_pcm_total(&file, -1);
  pcm->assign(frames > 0 ? static_cast<size_t>(frames) * static_cast<size_t>(*channels) : 0, 0);
  size_t bytes = 0;
  const size_t capacity = pcm->size() * sizeof(int16_t);
  bool ok = true;
  while (bytes < capacity) {
    int bitstream = 0;
    // ov_read returns a byte count, often less than asked for; the arguments 0, 2, 1 ask for
    // little-endian, 16-bit, signed samples.
    const long got = ov_read(&file, reinterpret_cast<char*>(pcm->data()) + bytes, static_cast<int>(capacity - bytes), 0,
                             2, 1, &bitstream);
    if (got == 0) break;
    // Even a hole, which ov_read reports as a negative code, ends the decode as a failure; samples
    // read before it stay in the buffer.
    if (got < 0) {
      *why = "damaged Ogg Vorbis data in " + path;
      ok = false;
      break;
    }
    bytes += static_cast<size_t>(got);
  }
  ov_clear(&file);
  pcm->resize(bytes / sizeof(int16_t));
  return ok;
}

}  // namespace zant::platform
