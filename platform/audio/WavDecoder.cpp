#include "platform/audio/WavDecoder.h"

#include <cstdint>
#include <cstring>

namespace zant::platform {
namespace {

uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

constexpr int kMaxRate = 384000;
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

bool LooksLikeWav(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  return data != nullptr && size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0;
}

bool DecodeWav(const void* data, size_t size, PcmData* out) {
  *out = PcmData{};
  if (!LooksLikeWav(data, size)) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  // The RIFF size may understate or overstate the file; the buffer is what binds.
  size_t offset = 12;
  bool have_format = false;
  int channels = 0;
  int rate = 0;
  int bits = 0;
  while (size - offset >= 8) {
    const uint8_t* header = bytes + offset;
    const uint32_t chunk_size = ReadU32(header + 4);
    const size_t body = offset + 8;
    if (chunk_size > size - body) return false;  // a chunk past the end
    const uint8_t* p = bytes + body;
    if (std::memcmp(header, "fmt ", 4) == 0) {
      if (chunk_size < 16) return false;
      uint16_t format = ReadU16(p);
      if (format == kFormatExtensible) {
        if (chunk_size < 40) return false;
        format = ReadU16(p + 24);  // the sub-format GUID starts with the format tag
      }
      if (format != kFormatPcm) return false;
      channels = ReadU16(p + 2);
      const uint32_t rate_field = ReadU32(p + 4);
      bits = ReadU16(p + 14);
      const uint16_t block_align = ReadU16(p + 12);
      if (channels < 1 || channels > 2 || rate_field == 0 || rate_field > kMaxRate) return false;
      if (bits != 8 && bits != 16) return false;
      if (block_align != channels * bits / 8) return false;
      rate = static_cast<int>(rate_field);
      have_format = true;
    } else if (std::memcmp(header, "data", 4) == 0) {
      if (!have_format) return false;
      const size_t bytes_per_sample = static_cast<size_t>(bits / 8);
      const size_t frame_bytes = bytes_per_sample * static_cast<size_t>(channels);
      const size_t frames = chunk_size / frame_bytes;
      out->rate = rate;
      out->channels = channels;
      out->samples.resize(frames * static_cast<size_t>(channels));
      for (size_t i = 0; i < out->samples.size(); ++i) {
        if (bits == 8) {
          out->samples[i] = static_cast<int16_t>((static_cast<int>(p[i]) - 128) * 256);
        } else {
          out->samples[i] = static_cast<int16_t>(ReadU16(p + i * 2));
        }
      }
      return true;
    }
    const size_t padded = static_cast<size_t>(chunk_size) + (chunk_size & 1u);
    if (padded > size - body) return false;
    offset = body + padded;
  }
  return false;  // no data chunk
}

}  // namespace zant::platform
