/*
 * Converts between BgraImage and PNG data with libpng's png_image struct. Both encoders call
 * libpng twice, first for the size and then for the bytes. Both readers begin the read, choose
 * BGRA, size the buffer and finish. The struct is zeroed and given its version before libpng sees
 * it.
 */
#include "PngWriter.h"

#include <png.h>

#include <cstring>

#include "ReplaceFile.h"

namespace zant::tools {

bool WritePng(const std::string& path, const BgraImage& image, std::string* why) {
  // A 2x3 image must hold exactly 2 * 3 * 4 = 24 bytes, since libpng gets a bare pointer and
  // trusts the dimensions. Widening to size_t first keeps the product out of int arithmetic.
  if (image.width <= 0 || image.height <= 0 ||
      image.bgra.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    if (why) *why = "no image to write to '" + path + "'";
    return false;
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  // With a null buffer libpng only works out the size needed. A row stride of 0 means tightly
  // packed rows.
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.bgra.data(), 0, nullptr)) {
    if (why) *why = std::string("can't encode '") + path + "': " + png.message;
    png_image_free(&png);
    return false;
  }
  std::vector<uint8_t> bytes(size);
  const bool encoded = png_image_write_to_memory(&png, bytes.data(), &size, 0, image.bgra.data(), 0, nullptr) != 0;
  png_image_free(&png);
  if (!encoded) {
    if (why) *why = "can't encode '" + path + "'";
    return false;
  }
  // The second call updated size to the bytes it wrote, so size, not the buffer's length, says how
  // much goes to the file.
  return ReplaceFile(path, bytes.data(), size, why);
}

bool ReadPng(const std::string& path, BgraImage& image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  // The begin call set format to the file's own. Changing it before PNG_IMAGE_SIZE makes the
  // buffer width * height * 4 bytes and has the finish call convert the pixels.
  png.format = PNG_FORMAT_BGRA;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.bgra.assign(PNG_IMAGE_SIZE(png), 0);
  const bool read = png_image_finish_read(&png, nullptr, image.bgra.data(), 0, nullptr) != 0;
  png_image_free(&png);
  // A failed decode can leave some rows filled, so the image is emptied. When the begin call
  // fails, image keeps its old content.
  if (!read) image = BgraImage{};
  return read;
}

bool ReadPngBytes(const std::string& bytes, BgraImage& image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  // libpng reads from bytes in place, so the string must stay unchanged until the finish call
  // returns.
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return false;
  png.format = PNG_FORMAT_BGRA;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.bgra.assign(PNG_IMAGE_SIZE(png), 0);
  const bool read = png_image_finish_read(&png, nullptr, image.bgra.data(), 0, nullptr) != 0;
  png_image_free(&png);
  if (!read) image = BgraImage{};
  return read;
}

// An image refused by the check leaves bytes as it was; a failure in the second encoding call does
// not.
bool EncodePng(const BgraImage& image, std::string& bytes) {
  if (image.width <= 0 || image.height <= 0 ||
      image.bgra.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
    return false;
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  bool encoded = png_image_write_to_memory(&png, nullptr, &size, 0, image.bgra.data(), 0, nullptr) != 0;
  if (encoded) {
    bytes.assign(size, '\0');
    encoded = png_image_write_to_memory(&png, bytes.data(), &size, 0, image.bgra.data(), 0, nullptr) != 0;
    bytes.resize(size);
  }
  png_image_free(&png);
  return encoded;
}

}  // namespace zant::tools
