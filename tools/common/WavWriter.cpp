/*
 * Builds a WAV file in memory from float samples, and WriteWav checks the arguments before saving
 * it. The small Put helpers append fields in order, so the sequence of calls in WavBytes is the
 * file's layout.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>

#include "ReplaceFile.h"

namespace zant::tools {

namespace {

// WAV stores the low byte first: 0x1234 becomes 34 12. Higher bits of value are dropped.
void PutWav16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutWav32(std::vector<uint8_t>& out, uint32_t value) {
  PutWav16(out, value & 0xFFFF);
  PutWav16(out, value >> 16);
}

void PutWavTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

// Three stereo frames are 6 samples: frame_bytes is 4, data_bytes 12, the RIFF size 36 + 12 = 48
// and the whole file 44 + 12 = 56 bytes.
std::vector<uint8_t> WavBytes(int channels, int rate, const std::vector<float>& samples) {
  const uint32_t frame_bytes = static_cast<uint32_t>(channels) * 2;
  const uint32_t data_bytes = static_cast<uint32_t>(samples.size()) * 2;
  std::vector<uint8_t> out;
  out.reserve(44 + data_bytes);
  PutWavTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes.
  PutWav32(out, 36 + data_bytes);
  PutWavTag(out, "WAVE");
  PutWavTag(out, "fmt ");
  PutWav32(out, 16);
  PutWav16(out, 1);  // PCM
  PutWav16(out, static_cast<uint32_t>(channels));
  PutWav32(out, static_cast<uint32_t>(rate));
  PutWav32(out, static_cast<uint32_t>(rate) * frame_bytes);
  PutWav16(out, frame_bytes);
  PutWav16(out, 16);
  PutWavTag(out, "data");
  PutWav32(out, data_bytes);
  for (float value : samples) {
    const double clamped = std::clamp(static_cast<double>(value), -1.0, 1.0);
    // Scaling by 32767 keeps both ends within int16_t: 1.0 gives 32767, -1.0 gives -32767, and 0.5
    // rounds up to 16384.
    PutWav16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * 32767))));
  }
  return out;
}

bool WriteWav(const std::string& path, int channels, int rate, const std::vector<float>& samples, std::string* why) {
  // The channel test comes first because the remainder below would divide by zero. Five samples in
  // two channels are refused; no samples at all pass and give a bare header.
  if (channels < 1 || rate <= 0 || samples.size() % static_cast<size_t>(channels) != 0) {
    if (why) *why = "no whole frames to write to '" + path + "'";
    return false;
  }
  const std::vector<uint8_t> bytes = WavBytes(channels, rate, samples);
  return ReplaceFile(path, bytes.data(), bytes.size(), why);
}

}  // namespace zant::tools
