// Sound files the audio tests make themselves: WAV and MOD written in code, Ogg Vorbis
// encoded from a WAV by sox.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zant::test {

struct WavShape {
  int rate = 44100;
  int channels = 1;
  int bits = 16;  // 8 or 16
  double seconds = 1.0;
  double frequency = 440.0;  // a sine at half scale
};

std::vector<uint8_t> MakeWav(const WavShape& shape);

// A four-channel module whose one pattern holds a looped square wave from its first row.
std::vector<uint8_t> MakeMod();

// The WAV of shape encoded by sox; empty (with a test failure) when sox fails.
std::vector<uint8_t> MakeOgg(const WavShape& shape, const std::string& work_folder);

}  // namespace zant::test
