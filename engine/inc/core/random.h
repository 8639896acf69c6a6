// The process-wide pseudo-random generator: one 32-bit seed, main thread only.
#pragma once

#include <cstdint>

namespace zant::core {

// A seed of 0 takes the system clock's milliseconds instead.
void SeedRandom(uint32_t seed);

// An integer in [lo, hi], both ends included. hi < lo is a caller error; it still
// answers a value without dividing by zero.
int Random(int lo, int hi);

// A float in [lo, hi].
float RandomFloat(float lo, float hi);

}  // namespace zant::core
