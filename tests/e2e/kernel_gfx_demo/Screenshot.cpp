#include "Screenshot.h"

#include <png.h>

#include <cstring>

namespace zant::demo {

bool WritePng(const std::string& path, const platform::PixelImage& image) {
  if (image.width <= 0 || image.height <= 0) return false;
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  // 0xAARRGGBB in memory is B, G, R, A.
  png.format = PNG_FORMAT_BGRA;
  const int written = png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr);
  png_image_free(&png);
  return written != 0;
}

}  // namespace zant::demo
