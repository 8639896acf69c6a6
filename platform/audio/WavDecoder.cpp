#include "platform/audio/WavDecoder.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace zant::platform {
namespace {

uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

constexpr uint32_t kMaxRate = 384000;
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// An extensible format's sub-format GUID after its leading format tag: the same for
// every format registered under a plain tag.
constexpr uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Speaker positions of the channel mask, in bit order, and the stereo weights each is
// mixed down with: fronts whole, centres and rears at -3 dB, the LFE dropped.
constexpr int kSpeakers = 18;
constexpr double kHalfPower = 0.70710678118654752;
struct StereoWeight {
  double left, right;
};
constexpr StereoWeight kSpeakerWeights[kSpeakers] = {
    {1.0, 0.0},                // front left
    {0.0, 1.0},                // front right
    {kHalfPower, kHalfPower},  // front centre
    {0.0, 0.0},                // low frequency
    {kHalfPower, 0.0},         // back left
    {0.0, kHalfPower},         // back right
    {1.0, 0.0},                // front left of centre
    {0.0, 1.0},                // front right of centre
    {0.5, 0.5},                // back centre: a rear and a centre
    {kHalfPower, 0.0},         // side left
    {0.0, kHalfPower},         // side right
    {kHalfPower, kHalfPower},  // top centre
    {kHalfPower, 0.0},         // top front left
    {kHalfPower, kHalfPower},  // top front centre
    {0.0, kHalfPower},         // top front right
    {kHalfPower, 0.0},         // top back left
    {0.5, 0.5},                // top back centre
    {0.0, kHalfPower},         // top back right
};
constexpr uint32_t kSpeakerBits = (1u << kSpeakers) - 1;
constexpr uint32_t kFrontCentre = 1u << 2;

// The usual layout of a file that names none, by channel count (3 to 8).
uint32_t DefaultMask(int channels) {
  switch (channels) {
    case 3:
      return 0x007;  // front left, right, centre
    case 4:
      return 0x033;  // quad
    case 5:
      return 0x037;  // quad and centre
    case 6:
      return 0x03F;  // 5.1
    case 7:
      return 0x70F;  // 6.1
    case 8:
      return 0x63F;  // 7.1
    default:
      return 0;
  }
}

struct WavFormat {
  int channels = 0;
  int rate = 0;
  int sample_bytes = 0;  // 1 (unsigned), 2, 3 or 4
  bool is_float = false;
  size_t block_align = 0;  // at least the frame; the rest of a block is padding
  uint32_t mask = 0;       // the speakers, from the file or the usual layout
};

bool ReadFormat(const uint8_t* p, uint32_t chunk_size, WavFormat* format) {
  if (chunk_size < 16) return false;
  uint16_t tag = ReadU16(p);
  uint32_t mask = 0;
  if (tag == kFormatExtensible) {
    if (chunk_size < 40) return false;
    if (std::memcmp(p + 26, kSubFormatTail, sizeof kSubFormatTail) != 0) return false;
    tag = ReadU16(p + 24);
    mask = ReadU32(p + 20) & kSpeakerBits;
  }
  const int channels = ReadU16(p + 2);
  const uint32_t rate = ReadU32(p + 4);
  const size_t block_align = ReadU16(p + 12);
  const int bits = ReadU16(p + 14);
  if (tag == kFormatPcm) {
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  } else if (tag == kFormatFloat) {
    if (bits != 32) return false;
  } else {
    return false;  // compressed: ADPCM, mu-law, A-law, MPEG and the rest
  }
  if (channels < 1 || channels > kSpeakers || rate == 0 || rate > kMaxRate) return false;
  if (block_align < static_cast<size_t>(channels * bits / 8)) return false;
  if (channels > 2 && mask == 0) {
    mask = DefaultMask(channels);
    if (mask == 0) return false;  // too many channels to place without a mask
  }
  format->channels = channels;
  format->rate = static_cast<int>(rate);
  format->sample_bytes = bits / 8;
  format->is_float = tag == kFormatFloat;
  format->block_align = block_align;
  format->mask = mask;
  return true;
}

// One sample in steps of the 16-bit output, not yet rounded.
double ReadSample(const uint8_t* p, const WavFormat& format) {
  switch (format.sample_bytes) {
    case 1:
      return (p[0] - 128) * 256.0;
    case 2:
      return static_cast<int16_t>(ReadU16(p));
    case 3: {
      const auto raw = static_cast<int32_t>(static_cast<uint32_t>(ReadU16(p)) << 8 | static_cast<uint32_t>(p[2]) << 24);
      return (raw >> 8) / 256.0;
    }
    default: {
      const uint32_t raw = ReadU32(p);
      if (!format.is_float) return static_cast<int32_t>(raw) / 65536.0;
      float value = 0.0f;
      std::memcpy(&value, &raw, sizeof value);
      if (std::isnan(value)) return 0.0;
      return std::fmax(-1.0, std::fmin(1.0, static_cast<double>(value))) * 32768.0;
    }
  }
}

// Nearest step, halves upwards (as an arithmetic shift of the wider integer rounds);
// full scale of any width lands on the output's extremes.
int16_t ToSample(double steps) {
  const double rounded = std::floor(steps + 0.5);
  if (rounded >= 32767.0) return 32767;
  if (rounded <= -32768.0) return -32768;
  return static_cast<int16_t>(rounded);
}

// Stereo weights for each channel of a file of more than two; channels the mask leaves
// unplaced are dropped. True when the mask places only a centre: the file is mono, and
// that channel is read whole into the left weight.
bool ChannelWeights(const WavFormat& format, std::array<StereoWeight, kSpeakers>* weights) {
  uint32_t placed = 0;
  size_t centre = 0;
  size_t channel = 0;
  for (int bit = 0; bit < kSpeakers && channel < static_cast<size_t>(format.channels); ++bit) {
    if ((format.mask & (1u << bit)) == 0) continue;
    if ((1u << bit) == kFrontCentre) centre = channel;
    (*weights)[channel++] = kSpeakerWeights[bit];
    placed |= 1u << bit;
  }
  if (placed != kFrontCentre) return false;
  (*weights)[centre] = {1.0, 0.0};
  return true;
}

void DecodeFrames(const uint8_t* p, size_t frames, const WavFormat& format, PcmData* out) {
  const auto channels = static_cast<size_t>(format.channels);
  const auto sample_bytes = static_cast<size_t>(format.sample_bytes);
  out->rate = format.rate;
  if (format.channels <= 2) {
    out->channels = format.channels;
    out->samples.resize(frames * channels);
    for (size_t frame = 0; frame < frames; ++frame, p += format.block_align)
      for (size_t c = 0; c < channels; ++c)
        out->samples[frame * channels + c] = ToSample(ReadSample(p + c * sample_bytes, format));
    return;
  }
  std::array<StereoWeight, kSpeakers> weights{};
  const bool mono = ChannelWeights(format, &weights);
  out->channels = mono ? 1 : 2;
  out->samples.resize(frames * static_cast<size_t>(out->channels));
  for (size_t frame = 0; frame < frames; ++frame, p += format.block_align) {
    double left = 0.0;
    double right = 0.0;
    for (size_t c = 0; c < channels; ++c) {
      if (weights[c].left == 0.0 && weights[c].right == 0.0) continue;
      const double value = ReadSample(p + c * sample_bytes, format);
      left += weights[c].left * value;
      right += weights[c].right * value;
    }
    if (mono) {
      out->samples[frame] = ToSample(left);
    } else {
      out->samples[2 * frame] = ToSample(left);
      out->samples[2 * frame + 1] = ToSample(right);
    }
  }
}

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
  WavFormat format;
  while (size - offset >= 8) {
    const uint8_t* header = bytes + offset;
    const uint32_t chunk_size = ReadU32(header + 4);
    const size_t body = offset + 8;
    const size_t available = size - body;
    const uint8_t* p = bytes + body;
    if (std::memcmp(header, "data", 4) == 0) {
      if (!have_format) return false;
      size_t length = chunk_size;
      if (chunk_size == 0 || chunk_size > available) {
        // Streamed writers leave the size unset or too large: the data runs to the end
        // of the file, as far as whole blocks go.
        length = available - available % format.block_align;
      } else if (chunk_size % format.block_align != 0) {
        return false;  // the last frame is cut in the middle
      }
      DecodeFrames(p, length / format.block_align, format, out);
      return true;
    }
    if (chunk_size > available) return false;  // a chunk past the end, and no data before it
    if (std::memcmp(header, "fmt ", 4) == 0) {
      if (!ReadFormat(p, chunk_size, &format)) return false;
      have_format = true;
    }
    const size_t padded = static_cast<size_t>(chunk_size) + (chunk_size & 1u);
    if (padded > available) return false;
    offset = body + padded;
  }
  return false;  // no data chunk
}

}  // namespace zant::platform
