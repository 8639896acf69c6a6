#include "AudioFixtures.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zant::test {
namespace {

void Put16(Bytes* out, uint32_t v) {
  out->push_back(static_cast<unsigned char>(v & 0xFF));
  out->push_back(static_cast<unsigned char>(v >> 8 & 0xFF));
}

void Put32(Bytes* out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

void PutText(Bytes* out, const char* text) {
  for (const char* p = text; *p != 0; ++p) out->push_back(static_cast<unsigned char>(*p));
}

}  // namespace

Bytes MakeWav(const std::vector<float>& samples, int rate, int channels, int bits) {
  const uint32_t data_size = static_cast<uint32_t>(samples.size() * static_cast<size_t>(bits / 8));
  Bytes out;
  PutText(&out, "RIFF");
  Put32(&out, 36 + data_size);
  PutText(&out, "WAVEfmt ");
  Put32(&out, 16);
  Put16(&out, 1);
  Put16(&out, static_cast<uint32_t>(channels));
  Put32(&out, static_cast<uint32_t>(rate));
  Put32(&out, static_cast<uint32_t>(rate * channels * bits / 8));
  Put16(&out, static_cast<uint32_t>(channels * bits / 8));
  Put16(&out, static_cast<uint32_t>(bits));
  PutText(&out, "data");
  Put32(&out, data_size);
  for (float s : samples) {
    const double clamped = std::fmax(-1.0, std::fmin(1.0, s));
    if (bits == 8) {
      out.push_back(static_cast<unsigned char>(std::lround(clamped * 127.0) + 128));
    } else {
      Put16(&out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * 32767.0))));
    }
  }
  return out;
}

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

Bytes MakeMod() {
  Bytes out;
  const std::string title = "zant test tune";
  for (size_t i = 0; i < 20; ++i) out.push_back(i < title.size() ? static_cast<unsigned char>(title[i]) : 0);
  constexpr uint32_t kSampleBytes = 2000;
  for (int s = 0; s < 31; ++s) {
    for (int i = 0; i < 22; ++i) out.push_back(0);  // name
    const bool used = s == 0;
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
  for (int i = 0; i < 128; ++i) out.push_back(0);
  PutText(&out, "M.K.");
  // One pattern: row 0 channel 0 plays sample 1 at period 428; the rest is empty.
  for (int row = 0; row < 64; ++row) {
    for (int channel = 0; channel < 4; ++channel) {
      if (row == 0 && channel == 0) {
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
  for (uint32_t i = 0; i < kSampleBytes; ++i) out.push_back((i / 16) % 2 == 0 ? 0x60 : 0xA0);
  return out;
}

bool MakeOggWithSox(const std::string& path, double hz, double seconds, int rate, int channels) {
  if (std::system("command -v sox >/dev/null 2>&1") != 0) return false;
  char command[512];
  std::snprintf(command, sizeof(command), "sox -n -r %d -c %d -C 10 '%s' synth %.3f sine %.1f vol 0.5 2>/dev/null",
                rate, channels, path.c_str(), seconds, hz);
  return std::system(command) == 0;
}

double Rms(const std::vector<float>& stereo, int side, size_t from, size_t to) {
  double sum = 0.0;
  for (size_t i = from; i < to; ++i)
    sum += static_cast<double>(stereo[2 * i + static_cast<size_t>(side)]) * stereo[2 * i + static_cast<size_t>(side)];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

}  // namespace zant::test
