#include "platform/graphics/image/PngDecoder.h"

#include <png.h>

#include <cstring>

#include "platform/graphics/image/ImageCanvas.h"

namespace zant::platform {

namespace {

// Frees libpng's state on every way out, including the early TooLarge one.
class PngImage {
public:
  PngImage() {
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
  }
  ~PngImage() { png_image_free(&image); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;

  png_image image;
};

}  // namespace

ImageResult DecodePng(const uint8_t* data, size_t size, const DecodeOptions& options, DecodedImage* out) {
  PngImage png;
  if (!png_image_begin_read_from_memory(&png.image, data, size)) return ImageResult::Corrupt;
  // PNG sides are at most 2^31 - 1, so they fit an int.
  const ImageResult prepared =
      PrepareLevelZero(static_cast<int>(png.image.width), static_cast<int>(png.image.height), options, out);
  if (prepared != ImageResult::Ok) return prepared;

  png.image.format = PNG_FORMAT_BGRA;
  // A 16-bit file without gamma information holds the same encoding as an 8-bit one;
  // read as linear light it would come out much too bright.
  png.image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  const png_int_32 row_stride = out->width * 4;
  if (!png_image_finish_read(&png.image, nullptr, out->levels[0].data(), row_stride, nullptr)) {
    *out = DecodedImage();
    return ImageResult::Corrupt;
  }
  return ImageResult::Ok;
}

}  // namespace zant::platform
