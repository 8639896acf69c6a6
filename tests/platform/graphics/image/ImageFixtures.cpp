/*
 * Builds encoded images in memory, PNG through libpng and JPEG through libjpeg, and returns the
 * file's bytes in a string. PatternPixel and GradientPixel compute a pixel from its position and
 * the image size alone; PatternPng and GradientJpeg pack those pixels into samples and pass them
 * to the encoders. An encoding error ends the process, so callers get no error result to check.
 */
#include "tests/platform/graphics/image/ImageFixtures.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace zant::test {

namespace {

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Given although it does nothing: with a null flush function libpng falls back to one that treats
// the io pointer as a FILE, and here it is a string.
void NoFlush(png_structp) {}

// libpng leaves an error by longjmp: this function holds nothing with a destructor.
// The fixtures are always valid, so an error here is a broken test.
bool WritePng(const PngShape& shape, std::string* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // Returns nonzero when libpng jumps back. png and info are set before it and stay unchanged
  // until destroyed, so both are still defined then.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, AppendToString, NoFlush);
  png_set_IHDR(png, info, shape.width, shape.height, shape.bit_depth, shape.color_type,
               shape.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!shape.palette.empty())
    png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(shape.palette.data()),
                 static_cast<int>(shape.palette.size() / 3));
  // May hold fewer alphas than the palette has colours; the rest are opaque. Both chunks must be
  // set before png_write_info writes them.
  if (!shape.transparency.empty())
    png_set_tRNS(png, info, shape.transparency.data(), static_cast<int>(shape.transparency.size()), nullptr);
  png_write_info(png, info);
  // Adam7 takes 7 passes; libpng is given the full rows in each and picks the pixels that belong
  // to it.
  const int passes = shape.interlaced ? png_set_interlace_handling(png) : 1;
  for (int pass = 0; pass < passes; ++pass)
    for (const std::vector<uint8_t>& row : shape.rows) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

Bgra PatternPixel(int x, int y, int width, int height) {
  // At height 200, rows 0–133 get alpha 255, 134–166 get 128 and 167–199 get 0. A height of 1 or 2
  // stays opaque.
  const int band = height > 2 ? y * 6 / height : 0;
  const uint8_t alpha = band < 4 ? 255 : (band == 4 ? 128 : 0);
  return {static_cast<uint8_t>(((x / 10 + y / 10) % 2) * 200 + 20),
          static_cast<uint8_t>(height > 1 ? y * 255 / (height - 1) : 0),
          static_cast<uint8_t>(width > 1 ? x * 255 / (width - 1) : 0), alpha};
}

std::string EncodePng(const PngShape& shape) {
  std::string out;
  if (!WritePng(shape, &out)) std::abort();
  return out;
}

std::string PatternPng(int width, int height) {
  PngShape shape{width, height, PNG_COLOR_TYPE_RGB_ALPHA, 8, {}, {}, {}, false};
  for (int y = 0; y < height; ++y) {
    std::vector<uint8_t> row;
    for (int x = 0; x < width; ++x) {
      const Bgra pixel = PatternPixel(x, y, width, height);
      row.insert(row.end(), {pixel.r, pixel.g, pixel.b, pixel.a});
    }
    shape.rows.push_back(std::move(row));
  }
  return EncodePng(shape);
}

std::string EncodeJpeg(const std::vector<uint8_t>& samples, int width, int height, int components, bool progressive) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);  // exits on error: the fixtures are always valid
  jpeg_create_compress(&info);
  // Null and 0 make jpeg_mem_dest allocate with malloc and grow the buffer as needed, hence the
  // std::free after the copy.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : (components == 4 ? JCS_CMYK : JCS_RGB);
  // Reads in_color_space, so that is set first; it also resets quality and scan settings, so those
  // come after.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<uint8_t*>(samples.data()) + static_cast<size_t>(info.next_scanline) * width * components;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string out(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return out;
}

Bgra GradientPixel(int x, int y, int width, int height) {
  const uint8_t red = static_cast<uint8_t>(width > 1 ? x * 255 / (width - 1) : 0);
  const uint8_t green = static_cast<uint8_t>(height > 1 ? y * 255 / (height - 1) : 0);
  return {static_cast<uint8_t>((red + green) / 2), green, red, 255};
}

std::string GradientJpeg(int width, int height, bool progressive) {
  std::vector<uint8_t> samples;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Bgra pixel = GradientPixel(x, y, width, height);
      samples.insert(samples.end(), {pixel.r, pixel.g, pixel.b});
    }
  return EncodeJpeg(samples, width, height, 3, progressive);
}

}  // namespace zant::test
