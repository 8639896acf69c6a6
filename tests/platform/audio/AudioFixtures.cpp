/*
 * Builds audio files in memory for tests and measures the loudness of sample buffers. Small
 * helpers append little-endian numbers and text to a byte vector, and the WAV builders and the
 * module builder are made from them. One WAV builder writes a plain header, while the other
 * follows a layout description, and the seed list runs it over many layouts. Ogg data is the
 * exception: it is written to disk by the external sox program.
 */
#include "AudioFixtures.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zant::test {
namespace {

// Low byte first, as RIFF requires: 0x1234 becomes 34 12. Bits above the lowest 16 are dropped.
void Put16(Bytes* out, uint32_t v) {
  out->push_back(static_cast<unsigned char>(v & 0xFF));
  out->push_back(static_cast<unsigned char>(v >> 8 & 0xFF));
}

void Put32(Bytes* out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// The terminating zero is not written, so a four-letter chunk id takes exactly four bytes.
void PutText(Bytes* out, const char* text) {
  for (const char* p = text; *p != 0; ++p) out->push_back(static_cast<unsigned char>(*p));
}

}  // namespace

// Samples are interleaved floats from -1 to 1, and values outside are clamped. Bits must be 8 or
// 16: any other width would be written as 16-bit samples under a header that says otherwise.
Bytes MakeWav(const std::vector<float>& samples, int rate, int channels, int bits) {
  const uint32_t data_size = static_cast<uint32_t>(samples.size() * static_cast<size_t>(bits / 8));
  Bytes out;
  PutText(&out, "RIFF");
  // The RIFF size leaves out its own 8 bytes. The 36 are "WAVE" (4), the format chunk (8 + 16) and
  // the header of the data chunk (8).
  Put32(&out, 36 + data_size);
  PutText(&out, "WAVEfmt ");
  Put32(&out, 16);
  // Format tag 1 is integer PCM.
  Put16(&out, 1);
  Put16(&out, static_cast<uint32_t>(channels));
  Put32(&out, static_cast<uint32_t>(rate));
  // Bytes per second, then bytes per frame: 44100 Hz, two channels and 16 bits give 176400 and 4.
  Put32(&out, static_cast<uint32_t>(rate * channels * bits / 8));
  Put16(&out, static_cast<uint32_t>(channels * bits / 8));
  Put16(&out, static_cast<uint32_t>(bits));
  PutText(&out, "data");
  Put32(&out, data_size);
  for (float s : samples) {
    const double clamped = std::fmax(-1.0, std::fmin(1.0, s));
    if (bits == 8) {
      // 8-bit WAV samples are unsigned around 128, so -1, 0 and 1 become 1, 128 and 255.
      out.push_back(static_cast<unsigned char>(std::lround(clamped * 127.0) + 128));
    } else {
      Put16(&out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * 32767.0))));
    }
  }
  return out;
}

// The size field holds the body length without the pad byte that keeps the next chunk on an even
// offset. A 5-byte body records 5 but takes 14 bytes in all.
Bytes Chunk(const char* id, const Bytes& body) {
  Bytes out;
  PutText(&out, id);
  Put32(&out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() % 2 != 0) out.push_back(0);
  return out;
}

// Samples are interleaved and already in the file's own units: integer formats take whole numbers
// at the given bit depth, and nothing is scaled or clamped here.
Bytes MakeShapedWav(const WavLayout& shape, const std::vector<double>& samples) {
  const auto sample_bytes = static_cast<uint32_t>(shape.bits / 8);
  // Padding counts towards the frame size: two 24-bit channels with 2 padding bytes give 2 * 3 + 2
  // = 8.
  const auto block_align =
      static_cast<uint32_t>(shape.channels) * sample_bytes + static_cast<uint32_t>(shape.block_padding);
  Bytes format;
  // An extensible header carries the tag 0xFFFE here, and the real format moves into the extension
  // below.
  Put16(&format, shape.extensible ? 0xFFFEu : static_cast<uint32_t>(shape.format));
  Put16(&format, static_cast<uint32_t>(shape.channels));
  Put32(&format, static_cast<uint32_t>(shape.rate));
  Put32(&format, static_cast<uint32_t>(shape.rate) * block_align);
  Put16(&format, block_align);
  Put16(&format, static_cast<uint32_t>(shape.bits));
  if (shape.extensible) {
    // Size of the extension that follows: 2 bytes of valid bits, 4 of channel mask and a 16-byte
    // format identifier, whose first two bytes are the real format.
    Put16(&format, 22);
    Put16(&format, static_cast<uint32_t>(shape.bits));  // valid bits
    Put32(&format, shape.channel_mask);
    Put16(&format, static_cast<uint32_t>(shape.format));
    const unsigned char tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    format.insert(format.end(), tail, tail + sizeof tail);
  }
  Bytes data;
  const auto channels = static_cast<size_t>(shape.channels);
  for (size_t i = 0; i < samples.size(); ++i) {
    const double s = samples[i];
    if (shape.format == 3 && shape.bits == 32) {
      const auto f = static_cast<float>(s);
      uint32_t raw = 0;
      // Copies the bit pattern of the float; a cast would convert its value instead.
      std::memcpy(&raw, &f, sizeof raw);
      Put32(&data, raw);
    } else {
      // Negative samples wrap to two's complement, and the loop keeps the low bytes: -1 at 24 bits
      // becomes FF FF FF. At 8 bits the offset of 128 makes samples unsigned.
      const auto v = static_cast<uint32_t>(static_cast<int64_t>(s) + (shape.bits == 8 ? 128 : 0));
      for (uint32_t b = 0; b < sample_bytes; ++b) data.push_back(static_cast<unsigned char>(v >> (8 * b) & 0xFF));
    }
    // True on the last channel of a frame, so the padding follows whole frames and not single
    // samples.
    if (i % channels == channels - 1)
      for (int pad = 0; pad < shape.block_padding; ++pad) data.push_back(0xAA);  // never silence, so it shows
  }
  Bytes out;
  PutText(&out, "RIFF");
  Put32(&out, 0);  // filled in below
  PutText(&out, "WAVE");
  out.insert(out.end(), shape.before_format.begin(), shape.before_format.end());
  const Bytes fmt = Chunk("fmt ", format);
  out.insert(out.end(), fmt.begin(), fmt.end());
  out.insert(out.end(), shape.before_data.begin(), shape.before_data.end());
  PutText(&out, "data");
  // The layout's data_size is the index into this array, so its order must match the enumeration:
  // true size, zero, largest value.
  const uint32_t sizes[] = {static_cast<uint32_t>(data.size()), 0u, 0xFFFFFFFFu};
  Put32(&out, sizes[shape.data_size]);
  out.insert(out.end(), data.begin(), data.end());
  // The pad byte goes only with an exact size. In the other cases after_data follows the samples
  // directly.
  if (shape.data_size == WavLayout::kExact && data.size() % 2 != 0) out.push_back(0);
  out.insert(out.end(), shape.after_data.begin(), shape.after_data.end());
  // The total is known only now, so it is patched into bytes 4 to 7. It stays the true length even
  // when the data chunk states a false one.
  const auto riff = static_cast<uint32_t>(out.size() - 8);
  for (int b = 0; b < 4; ++b) out[4 + static_cast<size_t>(b)] = static_cast<unsigned char>(riff >> (8 * b));
  return out;
}

std::vector<std::pair<std::string, Bytes>> WavLayoutSeeds() {
  struct Seed {
    const char* name;
    int format, bits, channels;
    bool extensible;
    uint32_t mask;
  };
  const Seed kinds[] = {{"pcm24.wav", 1, 24, 1, false, 0},           {"pcm32.wav", 1, 32, 2, false, 0},
                        {"float32.wav", 3, 32, 1, false, 0},         {"float32_ext.wav", 3, 32, 2, true, 0x3},
                        {"pcm24_ext_mono.wav", 1, 24, 1, true, 0x4}, {"quad16.wav", 1, 16, 4, false, 0},
                        {"surround51_24.wav", 1, 24, 6, true, 0x3F}, {"surround71_float.wav", 3, 32, 8, false, 0}};
  std::vector<std::pair<std::string, Bytes>> seeds;
  const auto sine = [](const WavLayout& shape) {
    const bool is_float = shape.format == 3;
    // For 16 bits this is 2 to the power 14, or 16384, half of the full scale of 32768.
    const double half = is_float ? 0.5 : std::ldexp(1.0, shape.bits - 2);  // half scale in the file's units
    std::vector<double> samples;
    for (int i = 0; i < 32; ++i)
      for (int c = 0; c < shape.channels; ++c) {
        // Adding the channel number shifts the phase, so the channels differ and a mix-up between
        // them shows.
        const double v = half * std::sin(0.3 * i + c);
        samples.push_back(is_float ? v : std::round(v));
      }
    return samples;
  };
  for (const Seed& kind : kinds) {
    WavLayout shape;
    shape.format = kind.format;
    shape.bits = kind.bits;
    shape.channels = kind.channels;
    shape.extensible = kind.extensible;
    shape.channel_mask = kind.mask;
    seeds.emplace_back(kind.name, MakeShapedWav(shape, sine(shape)));
  }
  WavLayout odd;
  odd.channels = 2;
  // The odd body of 5 bytes forces a pad byte, so a reader that ignores padding loses its place
  // before it reaches the format chunk.
  odd.before_format = Chunk("JUNK", Bytes(5, 0));
  const Bytes list = Chunk("LIST", {'I', 'N', 'F', 'O'});
  odd.before_format.insert(odd.before_format.end(), list.begin(), list.end());
  // The body is the little-endian number 32, which is the count of frames the sine helper makes.
  odd.before_data = Chunk("fact", {32, 0, 0, 0});
  seeds.emplace_back("chunks_around.wav", MakeShapedWav(odd, sine(odd)));
  WavLayout streamed;
  streamed.bits = 24;
  streamed.channels = 2;
  streamed.data_size = WavLayout::kZero;
  seeds.emplace_back("streamed_size0.wav", MakeShapedWav(streamed, sine(streamed)));
  streamed.data_size = WavLayout::kHuge;
  // Three trailing bytes are only half of a 6-byte frame here, so a reader that runs to the end of
  // the file meets an incomplete frame.
  streamed.after_data = {1, 2, 3};
  seeds.emplace_back("streamed_huge.wav", MakeShapedWav(streamed, sine(streamed)));
  WavLayout padded;
  padded.bits = 24;
  padded.channels = 2;
  padded.block_padding = 2;
  seeds.emplace_back("block_padded.wav", MakeShapedWav(padded, sine(padded)));
  // Only the header claims ADPCM, through format tag 2; the payload is plain 8-bit numbers.
  WavLayout adpcm;
  adpcm.format = 2;
  adpcm.bits = 8;
  seeds.emplace_back("adpcm.wav", MakeShapedWav(adpcm, sine(adpcm)));
  return seeds;
}

// Every channel of a frame gets the same value. The frame count is rounded, so 0.5 s at 44100 Hz
// gives 22050 frames and twice as many floats in stereo.
std::vector<float> Sine(double hz, double seconds, int rate, int channels, double amplitude) {
  const auto frames = static_cast<size_t>(std::lround(seconds * rate));
  std::vector<float> out;
  out.reserve(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < frames; ++i) {
    const auto v = static_cast<float>(amplitude * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate));
    for (int c = 0; c < channels; ++c) out.push_back(v);
  }
  return out;
}

Bytes MakeSineWav(double hz, double seconds, int rate, int channels, double amplitude) {
  return MakeWav(Sine(hz, seconds, rate, channels, amplitude), rate, channels);
}

// Lays out a four-channel tracker module: a header of 1084 bytes (20 title, 31 * 30 sample
// entries, 2, 128 and the 4-byte mark), one pattern of 64 * 4 * 4 = 1024, then 2000 bytes of
// sample, 4108 in all. Fields are found by position, so no entry may change its length.
Bytes MakeMod() {
  Bytes out;
  const std::string title = "zant test tune";
  for (size_t i = 0; i < 20; ++i) out.push_back(i < title.size() ? static_cast<unsigned char>(title[i]) : 0);
  constexpr uint32_t kSampleBytes = 2000;
  for (int s = 0; s < 31; ++s) {
    for (int i = 0; i < 22; ++i) out.push_back(0);  // name
    const bool used = s == 0;
    // 2000 bytes are 1000 words, or 0x03E8, stored as 03 E8. The other 30 samples have length 0.
    out.push_back(used ? (kSampleBytes / 2) >> 8 : 0);  // length in words, big-endian
    out.push_back(used ? (kSampleBytes / 2) & 0xFF : 0);
    out.push_back(0);              // finetune
    out.push_back(used ? 64 : 0);  // volume
    out.push_back(0);              // repeat start
    out.push_back(0);
    out.push_back(0);  // repeat length 1 word: no loop
    out.push_back(1);
  }
  out.push_back(1);    // song length
  out.push_back(127);  // restart
  // The order table has a fixed 128 entries. All name pattern 0, and the song length of 1 uses
  // just the first.
  for (int i = 0; i < 128; ++i) out.push_back(0);
  PutText(&out, "M.K.");
  // One pattern: row 0 channel 0 plays sample 1 at period 428; the rest is empty.
  for (int row = 0; row < 64; ++row) {
    for (int channel = 0; channel < 4; ++channel) {
      if (row == 0 && channel == 0) {
        // 428 is 0x1AC, so the cell starts with 01 AC. The last byte, 0, leaves the note without
        // an effect.
        const uint32_t period = 428;
        out.push_back(static_cast<unsigned char>(period >> 8));
        out.push_back(static_cast<unsigned char>(period & 0xFF));
        out.push_back(0x10);  // sample 1 in the high nibble
        out.push_back(0);
      } else {
        for (int b = 0; b < 4; ++b) out.push_back(0);
      }
    }
  }
  // Samples are signed bytes, so this is a square wave between +96 and -96 that repeats every 32
  // bytes.
  for (uint32_t i = 0; i < kSampleBytes; ++i) out.push_back((i / 16) % 2 == 0 ? 0x60 : 0xA0);
  return out;
}

// Returns false when sox is not installed or its command fails, so a caller can tell that there is
// no file to use. No output type is passed, which leaves sox to choose it from the extension of
// the path.
bool MakeOggWithSox(const std::string& path, double hz, double seconds, int rate, int channels) {
  if (std::system("command -v sox >/dev/null 2>&1") != 0) return false;
  char command[512];
  std::snprintf(command, sizeof(command), "sox -n -r %d -c %d -C 10 '%s' synth %.3f sine %.1f vol 0.5 2>/dev/null",
                rate, channels, path.c_str(), seconds, hz);
  return std::system(command) == 0;
}

// Measures one side (0 or 1) of interleaved stereo over the frames from "from" up to but not
// including "to". A sine of amplitude 0.5 gives about 0.354 over whole periods. An empty range
// gives 0 instead of dividing by zero.
double Rms(const std::vector<float>& stereo, int side, size_t from, size_t to) {
  double sum = 0.0;
  for (size_t i = from; i < to; ++i)
    sum += static_cast<double>(stereo[2 * i + static_cast<size_t>(side)]) * stereo[2 * i + static_cast<size_t>(side)];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

}  // namespace zant::test
