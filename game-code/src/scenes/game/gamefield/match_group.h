// The cells of every line of one chip type that share cells: an L, T, + or H shape is one
// group. A group absorbed by another stays in the list, empty, so indexes stay stable.
#pragma once

#include <cstdint>
#include <vector>

struct MatchGroup {
  int32_t chip_type = 0;
  std::vector<int32_t> cells;
};
