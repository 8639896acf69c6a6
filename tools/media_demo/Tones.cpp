#include "Tones.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zant::media_demo {

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

std::vector<uint8_t> WavHeader(int channels, uint32_t frames) {
  const uint32_t frame_bytes = static_cast<uint32_t>(channels) * 2;
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  Put32(out, 36 + frames * frame_bytes);
  for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<uint8_t>(c));
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, static_cast<uint32_t>(channels));
  Put32(out, kRate);
  Put32(out, kRate * frame_bytes);
  Put16(out, frame_bytes);
  Put16(out, 16);
  for (char c : std::string("data")) out.push_back(static_cast<uint8_t>(c));
  Put32(out, frames * frame_bytes);
  return out;
}

void PutSample(std::vector<uint8_t>& out, double value) {
  const double clamped = std::clamp(value, -1.0, 1.0);
  Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clamped * 32767))));
}

}  // namespace

std::vector<uint8_t> MakeChordWav() {
  const uint32_t frames = 2 * kRate;
  std::vector<uint8_t> out = WavHeader(1, frames);
  // Whole numbers of cycles in two seconds, so the loop joins cleanly.
  const double notes[] = {220.0, 261.5, 329.5};
  for (uint32_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double value = 0.0;
    for (double note : notes) value += 0.2 * std::sin(2.0 * M_PI * note * t);
    PutSample(out, value);
  }
  return out;
}

std::vector<uint8_t> MakeBellWav() {
  const uint32_t frames = kRate * 6 / 10;
  std::vector<uint8_t> out = WavHeader(1, frames);
  for (uint32_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double envelope = std::exp(-6.0 * t);
    PutSample(out, envelope * (0.5 * std::sin(2.0 * M_PI * 880.0 * t) + 0.2 * std::sin(2.0 * M_PI * 1760.0 * t)));
  }
  return out;
}

bool WriteStereoWav(const std::string& path, const std::vector<float>& frames) {
  std::vector<uint8_t> out = WavHeader(2, static_cast<uint32_t>(frames.size() / 2));
  for (float value : frames) PutSample(out, value);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace zant::media_demo
