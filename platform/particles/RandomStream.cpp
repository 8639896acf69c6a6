/*
 * Produces repeatable random numbers by stepping a 64-bit counter and scrambling it; the other
 * draws are built on Next.
 */
#include "platform/particles/RandomStream.h"

namespace zant::platform {

RandomStream RandomStream::For(uint64_t library_seed, uint64_t index) {
  // Mixing the pair once keeps neighbouring seeds and indices far apart.
  RandomStream mixer(library_seed ^ (index * 0xD1B54A32D192ED03ull));
  return RandomStream(mixer.Next());
}

uint64_t RandomStream::Next() {
  uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 24 bits fit a float exactly, so the largest result stays below 1.
float RandomStream::Unit() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }

float RandomStream::Between(float a, float b) { return a + (b - a) * Unit(); }

uint32_t RandomStream::Below(uint32_t count) {
  if (count == 0) return 0;
  // Scales the top 32 bits: half their range with count 10 gives 5.
  return static_cast<uint32_t>(((Next() >> 32) * count) >> 32);
}

}  // namespace zant::platform
