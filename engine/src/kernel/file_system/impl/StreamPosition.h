// Position arithmetic shared by the memory and buffer streams, in 64 bits so that a
// large count or offset never wraps around the 32-bit position.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zant::kernel_impl {

// The seek target for origin 0, 1 or 2; false for any other origin.
inline bool SeekTarget(unsigned position, unsigned size, long offset, int origin, int64_t* target) {
  switch (origin) {
    case 0:
      *target = offset;
      return true;
    case 1:
      *target = int64_t{position} + offset;
      return true;
    case 2:
      *target = int64_t{size} + offset;
      return true;
    default:
      return false;
  }
}

// No upper clamp: a position past the end makes the next read answer 0. It only
// saturates where 32 bits end.
inline unsigned ClampedPosition(int64_t target) {
  if (target < 0) return 0;
  return static_cast<unsigned>(std::min<int64_t>(target, std::numeric_limits<unsigned>::max()));
}

// min(position + count, limit) without wrapping.
inline unsigned StreamEnd(unsigned position, unsigned count, unsigned limit) {
  return static_cast<unsigned>(std::min<uint64_t>(uint64_t{position} + count, limit));
}

}  // namespace zant::kernel_impl
