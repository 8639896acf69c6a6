/*
 * Builds smaller mip levels on the CPU by averaging 2×2 blocks of BGRA bytes. AppendMipChain asks
 * BoxFilterLevel for one level at a time, each filtered from the level before; BoxFilterLevel
 * allocates a tightly packed buffer and leaves the arithmetic to BoxFilterInto.
 */
#include "platform/graphics/image/MipChain.h"

#include <algorithm>

namespace zant::platform {

// Only the longer side decides: 8×2 runs through 8, 4, 2, 1 and gives 4 levels.
int MipLevelCount(int width, int height) {
  int count = 1;
  for (int side = std::max(width, height); side > 1; side /= 2) ++count;
  return count;
}

std::vector<uint8_t> BoxFilterLevel(const uint8_t* source, int source_width, int source_height) {
  const int width = std::max(1, source_width / 2);
  const int height = std::max(1, source_height / 2);
  std::vector<uint8_t> level(static_cast<size_t>(width) * height * 4);
  BoxFilterInto(source, source_width, source_height, static_cast<size_t>(source_width) * 4, level.data(),
                static_cast<size_t>(width) * 4);
  return level;
}

void BoxFilterInto(const uint8_t* source, int source_width, int source_height, size_t source_pitch, uint8_t* target,
                   size_t target_pitch) {
  const int width = std::max(1, source_width / 2);
  const int height = std::max(1, source_height / 2);
  for (int y = 0; y < height; ++y) {
    const uint8_t* top = source + static_cast<size_t>(2 * y) * source_pitch;
    // The clamp matters only for a source one row high, where the top row is read twice.
    const uint8_t* bottom = source + static_cast<size_t>(std::min(2 * y + 1, source_height - 1)) * source_pitch;
    uint8_t* out = target + static_cast<size_t>(y) * target_pitch;
    for (int x = 0; x < width; ++x) {
      const size_t left = static_cast<size_t>(2 * x) * 4;
      const size_t right = static_cast<size_t>(std::min(2 * x + 1, source_width - 1)) * 4;
      for (int channel = 0; channel < 4; ++channel) {
        // Adding 2 rounds to nearest: a sum of 2 gives 1, and the largest, 1020, gives 255, so the
        // byte cannot overflow.
        const int sum = top[left + channel] + top[right + channel] + bottom[left + channel] + bottom[right + channel];
        *out++ = static_cast<uint8_t>((sum + 2) / 4);
      }
    }
  }
}

void AppendMipChain(DecodedImage* image) {
  int width = image->width;
  int height = image->height;
  while (width > 1 || height > 1) {
    // Level 0 must already be there, since back() on an empty vector is undefined.
    std::vector<uint8_t> next = BoxFilterLevel(image->levels.back().data(), width, height);
    image->levels.push_back(std::move(next));
    width = std::max(1, width / 2);
    height = std::max(1, height / 2);
  }
}

}  // namespace zant::platform
