#include "platform/graphics/image/ImageCanvas.h"

#include <new>

namespace zant::platform {

int TextureSide(int image_side, int limit, bool pad_to_power_of_two) {
  if (image_side > limit) return 0;
  if (!pad_to_power_of_two) return image_side;
  // 64-bit so that a limit near INT_MAX cannot overflow the doubling.
  int64_t side = 1;
  while (side < image_side) side *= 2;
  return side > limit ? 0 : static_cast<int>(side);
}

ImageResult PrepareLevelZero(int image_width, int image_height, const DecodeOptions& options, DecodedImage* out) {
  if (image_width <= 0 || image_height <= 0) return ImageResult::Corrupt;
  const int width = TextureSide(image_width, options.max_size, options.pad_to_power_of_two);
  const int height = TextureSide(image_height, options.max_size, options.pad_to_power_of_two);
  if (width == 0 || height == 0) return ImageResult::TooLarge;
  try {
    // Built in place: copying a zeroed level cost more than the whole decode.
    out->levels.clear();
    out->levels.emplace_back(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, uint8_t{0});
  } catch (const std::bad_alloc&) {
    out->levels.clear();
    return ImageResult::OutOfMemory;
  }
  out->image_width = image_width;
  out->image_height = image_height;
  out->width = width;
  out->height = height;
  return ImageResult::Ok;
}

}  // namespace zant::platform
