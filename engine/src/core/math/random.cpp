#include "core/random.h"

#include <algorithm>

#include "core/clock.h"

namespace zant::core {

namespace {

uint32_t g_seed = 0;

// The classic linear congruential step, modulo 2^32.
uint32_t NextSeed() {
  g_seed = g_seed * 214013u + 2531011u;
  return g_seed;
}

// Nearest float to 1/65535.
constexpr float kInverse65535 = 1.0f / 65535.0f;

}  // namespace

void SeedRandom(uint32_t seed) { g_seed = seed != 0 ? seed : system_clock::NowMs(); }

int Random(int lo, int hi) {
  const uint32_t seed = NextSeed();
  const uint32_t mixed = seed ^ (seed >> 15);
  // Unsigned throughout: a full range (or hi < lo) wraps instead of overflowing, and a
  // span of 0 means all 2^32 values.
  const uint32_t span = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo) + 1u;
  const uint32_t offset = span == 0 ? mixed : mixed % span;
  return static_cast<int>(static_cast<uint32_t>(lo) + offset);
}

float RandomFloat(float lo, float hi) {
  const uint32_t seed = NextSeed();
  const float value = lo + (hi - lo) * static_cast<float>(seed >> 16) * kInverse65535;
  // 65535 * kInverse65535 rounds to 1, but the product with the span can still land
  // one step beyond hi.
  return lo <= hi ? std::min(value, hi) : std::max(value, hi);
}

}  // namespace zant::core
