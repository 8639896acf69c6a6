/*
 * Builds BGRA images from simple rules and encodes them in memory with libpng and libjpeg. Both
 * encoders expect tightly packed rows, top row first, with width × height × 4 bytes behind them.
 */
#include "support/TestImages.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <png.h>

namespace zant::test {

BgraImage BgraImage::Pattern(int width, int height) {
  BgraImage image{width, height, {}};
  image.bytes.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* pixel = &image.bytes[(static_cast<size_t>(y) * width + x) * 4];
      pixel[0] = static_cast<uint8_t>(x);
      pixel[1] = static_cast<uint8_t>(y);
      // The sum wraps in a byte: pixel (200, 100) stores 300 - 256 = 44 as red.
      pixel[2] = static_cast<uint8_t>(x + y);
      pixel[3] = 255;
    }
  return image;
}

BgraImage BgraImage::TwoColours(int width, int height, int split, uint32_t top, uint32_t bottom) {
  BgraImage image{width, height, {}};
  image.bytes.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    // A split of zero or less makes the whole image bottom, one of height or more makes it all
    // top.
    const uint32_t colour = y < split ? top : bottom;
    for (int x = 0; x < width; ++x) {
      uint8_t* pixel = &image.bytes[(static_cast<size_t>(y) * width + x) * 4];
      // Lowest byte first turns ARGB into BGRA: 0xFF112233 is stored as 33 22 11 FF.
      pixel[0] = static_cast<uint8_t>(colour);
      pixel[1] = static_cast<uint8_t>(colour >> 8);
      pixel[2] = static_cast<uint8_t>(colour >> 16);
      pixel[3] = 255;
    }
  }
  return image;
}

std::vector<uint8_t> EncodePng(const BgraImage& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  // With no buffer this pass only measures the size; the second one writes. A row stride of 0
  // means packed rows, and failure of either gives an empty vector.
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.bytes.data(), 0, nullptr)) return {};
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.bytes.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

std::vector<uint8_t> EncodeJpeg(const BgraImage& image) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The error handler must be in place before the compressor is created, as that call can already
  // report errors.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* memory = nullptr;
  unsigned long size = 0;
  // Starting from null and zero, the library allocates the buffer itself and leaves the caller to
  // free it.
  jpeg_mem_dest(&info, &memory, &size);
  info.image_width = static_cast<JDIMENSION>(image.width);
  info.image_height = static_cast<JDIMENSION>(image.height);
  info.input_components = 4;
  info.in_color_space = JCS_EXT_BGRA;
  // Defaults depend on the input colour space, so it is set first, and quality after them.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // The library takes non-const rows but only reads them.
    auto* row = const_cast<JSAMPLE*>(image.At(0, static_cast<int>(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  // Pointer and size are final only once compression has finished.
  std::vector<uint8_t> out(memory, memory + size);
  jpeg_destroy_compress(&info);
  std::free(memory);
  return out;
}

}  // namespace zant::test
