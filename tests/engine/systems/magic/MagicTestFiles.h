// Emitter files of our format written in the tests, with their frames inline.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zant::test {

std::string Base64(const std::vector<uint8_t>& bytes);

// A square PNG of one ARGB colour.
std::vector<uint8_t> SolidPng(int size, uint32_t argb);

// <ParticleFile> around the given emitters.
std::string ParticleFile(const std::string& emitters);

// One emitter of one layer and one particle type with a single inline frame of
// frame_size: a burst of still particles at the emitter, living life_ms.
struct BurstDesc {
  std::string name = "burst";
  bool loop = false;
  int duration_ms = 100;
  int interval1_ms = 0;
  int burst = 5;
  int life_ms = 200;
  bool additive = false;
  int frame_size = 8;
  uint32_t colour = 0xFFFFFFFF;  // of the frame image
};
std::string BurstEmitter(const BurstDesc& desc);

}  // namespace zant::test
