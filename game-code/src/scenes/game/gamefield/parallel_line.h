// A line beside another made by the same swap: the swapped cell first, then the run of its
// type backwards and forwards from it.
#pragma once

#include <cstdint>
#include <vector>

struct ParallelLine {
  int32_t chip_type = 0;
  std::vector<int32_t> cells;
};
