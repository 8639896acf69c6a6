// A small, fast random stream of our own (splitmix64): the same seed gives the same
// numbers on every build, which the standard distributions do not promise.
#pragma once

#include <cstdint>

namespace zant::platform {

class RandomStream {
public:
  RandomStream() = default;
  explicit RandomStream(uint64_t seed) : _state(seed) {}
  // The stream of the index-th emitter made under the library seed.
  static RandomStream For(uint64_t library_seed, uint64_t index);

  uint64_t Next();
  // Even in [0, 1).
  float Unit();
  // Even between a and b (either order).
  float Between(float a, float b);
  // Even in [0, count); 0 when count is 0.
  uint32_t Below(uint32_t count);

  uint64_t State() const { return _state; }

private:
  uint64_t _state = 0;
};

}  // namespace zant::platform
