#include "platform/graphics/image/JpegDecoder.h"

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace zant::platform {

namespace {

struct JpegErrors {
  jpeg_error_mgr manager;  // first: libjpeg's pointer to it is a pointer to the whole
  std::jmp_buf jump;
};

struct JpegReader {
  jpeg_decompress_struct info;
  JpegErrors errors;
};

// libjpeg's default would print and exit the program.
void JumpOut(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }

// Corrupt-data warnings are counted, never printed; trace messages are dropped.
void CountWarning(j_common_ptr info, int level) {
  if (level < 0) ++info->err->num_warnings;
}

ImageResult FailureOf(const JpegReader& reader) {
  switch (reader.errors.manager.msg_code) {
    case JERR_IMAGE_TOO_BIG:
      return ImageResult::TooLarge;
    case JERR_OUT_OF_MEMORY:
      return ImageResult::OutOfMemory;
    case JERR_CONVERSION_NOTIMPL:
      return ImageResult::Unsupported;
    default:
      return ImageResult::Corrupt;
  }
}

// The two functions below are the only ones a longjmp returns into. They keep every
// result in reader, which outlives them, and hold nothing that needs destroying.
bool ReadHeader(JpegReader* reader, const uint8_t* data, size_t size) {
  if (setjmp(reader->errors.jump)) return false;
  jpeg_create_decompress(&reader->info);
  jpeg_mem_src(&reader->info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&reader->info, TRUE);
  return reader->errors.manager.num_warnings == 0;
}

bool ReadPixels(JpegReader* reader, uint8_t* pixels, size_t pitch) {
  if (setjmp(reader->errors.jump)) return false;
  reader->info.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&reader->info);
  if (reader->info.output_components != 4) return false;
  while (reader->info.output_scanline < reader->info.output_height) {
    JSAMPROW row = pixels + reader->info.output_scanline * pitch;
    if (jpeg_read_scanlines(&reader->info, &row, 1) != 1) return false;
    if (reader->errors.manager.num_warnings != 0) return false;
  }
  jpeg_finish_decompress(&reader->info);
  return reader->errors.manager.num_warnings == 0;
}

void StartReader(JpegReader* reader) {
  reader->info.err = jpeg_std_error(&reader->errors.manager);
  reader->errors.manager.error_exit = JumpOut;
  reader->errors.manager.emit_message = CountWarning;
}

}  // namespace

ImageResult ReadJpegSize(const uint8_t* data, size_t size, int* width, int* height) {
  JpegReader reader{};
  StartReader(&reader);
  ImageResult result = ImageResult::Ok;
  if (ReadHeader(&reader, data, size)) {
    // JPEG sides are 16-bit, so they fit an int.
    *width = static_cast<int>(reader.info.image_width);
    *height = static_cast<int>(reader.info.image_height);
  } else {
    result = FailureOf(reader);
  }
  // Safe after a failure at any point, even inside jpeg_create_decompress.
  jpeg_destroy_decompress(&reader.info);
  return result;
}

ImageResult DecodeJpegInto(const uint8_t* data, size_t size, const ImageInfo& info, uint8_t* pixels, size_t pitch) {
  JpegReader reader{};
  StartReader(&reader);
  ImageResult result = ImageResult::Ok;
  if (!ReadHeader(&reader, data, size)) {
    result = FailureOf(reader);
  } else if (static_cast<int>(reader.info.image_width) != info.image_width ||
             static_cast<int>(reader.info.image_height) != info.image_height) {
    result = ImageResult::Corrupt;
  } else if (!ReadPixels(&reader, pixels, pitch)) {
    result = FailureOf(reader);
  }
  jpeg_destroy_decompress(&reader.info);
  return result;
}

}  // namespace zant::platform
