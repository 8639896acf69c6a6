/*
 * Works out the size of level 0 from the image's size and the options, then zeroes the part of it
 * that the image does not cover.
 */
#include "platform/graphics/image/ImageCanvas.h"

#include <cstring>

namespace zant::platform {

// With padding, a side of 300 gives 512; under a limit of 400 it gives 0, although 300 itself
// would fit.
int TextureSide(int image_side, int limit, bool pad_to_power_of_two) {
  if (image_side > limit) return 0;
  if (!pad_to_power_of_two) return image_side;
  // 64-bit so that a limit near INT_MAX cannot overflow the doubling.
  int64_t side = 1;
  while (side < image_side) side *= 2;
  return side > limit ? 0 : static_cast<int>(side);
}

ImageResult SizeLevelZero(int image_width, int image_height, const DecodeOptions& options, ImageInfo* info) {
  if (image_width <= 0 || image_height <= 0) return ImageResult::Corrupt;
  const int width = TextureSide(image_width, options.max_size, options.pad_to_power_of_two);
  const int height = TextureSide(image_height, options.max_size, options.pad_to_power_of_two);
  // Both sides must fit before info is written, so a failure leaves it untouched.
  if (width == 0 || height == 0) return ImageResult::TooLarge;
  *info = ImageInfo{image_width, image_height, width, height};
  return ImageResult::Ok;
}

void ClearPadding(const ImageInfo& info, uint8_t* pixels, size_t pitch) {
  const size_t image_bytes = static_cast<size_t>(info.image_width) * 4;
  // Bytes between the end of a row and the pitch are not touched.
  const size_t row_bytes = static_cast<size_t>(info.width) * 4;
  for (int row = 0; row < info.height; ++row) {
    uint8_t* line = pixels + static_cast<size_t>(row) * pitch;
    if (row < info.image_height)
      std::memset(line + image_bytes, 0, row_bytes - image_bytes);
    else
      std::memset(line, 0, row_bytes);
  }
}

}  // namespace zant::platform
