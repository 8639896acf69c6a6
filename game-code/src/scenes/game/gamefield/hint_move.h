// One available move near a cell, ordered by (distance, lower, higher) so that the same
// move found from either of its cells is kept once.
#pragma once

#include <cstdint>
#include <tuple>

struct HintMove {
  uint32_t distance = 0;
  int32_t lower = -1;
  int32_t higher = -1;

  bool operator<(const HintMove& other) const {
    return std::tie(distance, lower, higher) < std::tie(other.distance, other.lower, other.higher);
  }
  bool operator==(const HintMove& other) const {
    return distance == other.distance && lower == other.lower && higher == other.higher;
  }
};
