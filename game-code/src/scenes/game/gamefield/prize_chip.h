// A prize chip earned by a move, waiting for its cell to be free.
#pragma once

#include <cstdint>

struct PrizeChip {
  int32_t cell = -1;
  int32_t chip_type = -1;
  int32_t fall_count = 1;  // how far it looks to have fallen when it appears
};
