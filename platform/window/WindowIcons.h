// The window icons compiled into the program, chosen by a window's icon id.
#pragma once

#include <cstdint>
#include <vector>

namespace zant::platform {

// The game's own icon.
inline constexpr int kGameIconId = 107;

struct IconImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;  // row by row, top row first, 0xAARRGGBB
};

// False for 0 and for ids no icon is compiled in for.
bool FindWindowIcon(int id, IconImage& icon);

}  // namespace zant::platform
