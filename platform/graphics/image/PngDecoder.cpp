#include "platform/graphics/image/PngDecoder.h"

#include <png.h>

#include <cstring>

namespace zant::platform {
namespace {

// Frees libpng's state on every way out.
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

// libpng reads each chunk before the image data whole, into a buffer of the length the
// chunk claims, and only then finds the data too short: a claim of up to 2 GiB would be
// allocated and cleared for a file of a few bytes. A claim beyond the bytes that are
// left fails in libpng anyway; here it fails before anything is allocated.
bool ChunksBeforeImageDataFit(const uint8_t* data, size_t size) {
  constexpr size_t kSignature = 8, kHeader = 8, kCrc = 4;
  for (size_t at = kSignature; at + kHeader <= size;) {
    if (std::memcmp(data + at + 4, "IDAT", 4) == 0) return true;  // read in pieces, as it is inflated
    const size_t length =
        (size_t{data[at]} << 24) | (size_t{data[at + 1]} << 16) | (size_t{data[at + 2]} << 8) | size_t{data[at + 3]};
    const size_t left = size - at - kHeader;
    if (length > left || left - length < kCrc) return false;
    at += kHeader + length + kCrc;
  }
  return true;  // what is left is libpng's to judge
}

}  // namespace

ImageResult ReadPngSize(const uint8_t* data, size_t size, int* width, int* height) {
  if (!ChunksBeforeImageDataFit(data, size)) return ImageResult::Corrupt;
  PngImage png;
  if (!png_image_begin_read_from_memory(&png.image, data, size)) return ImageResult::Corrupt;
  // PNG sides are at most 2^31 - 1, so they fit an int.
  *width = static_cast<int>(png.image.width);
  *height = static_cast<int>(png.image.height);
  return ImageResult::Ok;
}

ImageResult DecodePngInto(const uint8_t* data, size_t size, const ImageInfo& info, uint8_t* pixels, size_t pitch) {
  if (!ChunksBeforeImageDataFit(data, size)) return ImageResult::Corrupt;
  PngImage png;
  if (!png_image_begin_read_from_memory(&png.image, data, size)) return ImageResult::Corrupt;
  if (static_cast<int>(png.image.width) != info.image_width || static_cast<int>(png.image.height) != info.image_height)
    return ImageResult::Corrupt;
  png.image.format = PNG_FORMAT_BGRA;
  // A 16-bit file without gamma information holds the same encoding as an 8-bit one;
  // read as linear light it would come out much too bright.
  png.image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  // The caller keeps pitch within a texture row, far below png_int_32's limit.
  if (!png_image_finish_read(&png.image, nullptr, pixels, static_cast<png_int_32>(pitch), nullptr))
    return ImageResult::Corrupt;
  return ImageResult::Ok;
}

}  // namespace zant::platform
