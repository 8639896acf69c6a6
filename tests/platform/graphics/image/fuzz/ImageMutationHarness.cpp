/*
 * Checks what the image decoder returns for given bytes, and edits image files so that damage
 * reaches deeper code. CheckImageInput decodes the same bytes under two sets of options; each
 * result must suit the data's signature, and the image must be either consistent or empty. The
 * other public functions patch sizes or checksums in place and leave the file's length unchanged.
 */
#include "tests/platform/graphics/image/fuzz/ImageMutationHarness.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "platform/graphics/image/ImageDecoder.h"

namespace zant::test {

using namespace zant::platform;

namespace {

// Small enough that a damaged header cannot make a mutant cost a quarter gigabyte.
constexpr int kMaxSide = 2048;

// Each char goes through uint8_t first, since a signed char of 0x80 or more would spread ones over
// the higher bytes. The caller makes sure that four bytes are there.
uint32_t ReadBig32(const std::string& bytes, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 8 | static_cast<uint8_t>(bytes[at + 3]);
}

void WriteBig32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

// The picture sits in the top left corner. For 60×36 inside 64×64, rows 0–35 are checked from byte
// 240 of 256 and rows 36–63 from byte 0.
bool LevelZeroPaddingIsClear(const DecodedImage& image) {
  const std::vector<uint8_t>& pixels = image.levels[0];
  const size_t pitch = static_cast<size_t>(image.width) * 4;
  for (int y = 0; y < image.height; ++y) {
    const size_t from = y < image.image_height ? static_cast<size_t>(image.image_width) * 4 : 0;
    for (size_t at = from; at < pitch; ++at)
      if (pixels[y * pitch + at] != 0) return false;
  }
  return true;
}

bool LevelsAreConsistent(const DecodedImage& image, const DecodeOptions& options) {
  if (image.image_width <= 0 || image.image_height <= 0) return false;
  if (image.width < image.image_width || image.height < image.image_height) return false;
  if (image.width > options.max_size || image.height > options.max_size) return false;
  if (options.pad_to_power_of_two ? !IsPowerOfTwo(image.width) || !IsPowerOfTwo(image.height)
                                  : image.width != image.image_width || image.height != image.image_height)
    return false;
  // Counts down the longer side: 64 gives 7 levels, down to 1.
  size_t expected_levels = 1;
  if (options.mip_chain)
    for (int side = image.width > image.height ? image.width : image.height; side > 1; side /= 2) ++expected_levels;
  if (image.levels.size() != expected_levels) return false;
  for (size_t level = 0; level < image.levels.size(); ++level) {
    const size_t width = std::max(1, image.width >> level);
    const size_t height = std::max(1, image.height >> level);
    if (image.levels[level].size() != width * height * 4) return false;
  }
  // Comes last because it indexes level 0 by width and height, which is in bounds only once the
  // sizes above have matched.
  return LevelZeroPaddingIsClear(image);
}

// The signature limits the answers: NotAnImage needs data with none of the three, DDS may only be
// Unsupported, and a PNG never is. Each size test precedes its memcmp, so empty input with a null
// pointer is not read.
bool ResultFitsTheData(ImageResult result, const uint8_t* data, size_t size) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  static const uint8_t kJpeg[3] = {0xFF, 0xD8, 0xFF};
  const bool png = size >= 8 && std::memcmp(data, kPng, 8) == 0;
  const bool jpeg = size >= 3 && std::memcmp(data, kJpeg, 3) == 0;
  const bool dds = size >= 4 && std::memcmp(data, "DDS ", 4) == 0;
  switch (result) {
    case ImageResult::NotAnImage:
      return !png && !jpeg && !dds;
    case ImageResult::Unsupported:
      return dds || jpeg;
    case ImageResult::Ok:
    case ImageResult::Corrupt:
    case ImageResult::TooLarge:
    case ImageResult::OutOfMemory:
      return png || jpeg;
  }
  return false;
}

}  // namespace

bool CheckImageInput(const uint8_t* data, size_t size) {
  DecodeOptions padded_chain;
  padded_chain.mip_chain = true;
  padded_chain.max_size = kMaxSide;
  DecodeOptions exact;
  exact.pad_to_power_of_two = false;
  exact.max_size = kMaxSide;

  ImageResult first_result = ImageResult::Ok;
  bool first = true;
  for (const DecodeOptions& options : {padded_chain, exact}) {
    DecodedImage image;
    const ImageResult result = DecodeImage(data, size, options, &image);
    if (!ResultFitsTheData(result, data, size)) return false;
    // A failed decode must leave the image as it was constructed: no levels and zero sizes.
    if (result == ImageResult::Ok ? !LevelsAreConsistent(image, options)
                                  : !image.levels.empty() || image.width != 0 || image.image_width != 0)
      return false;
    // Padding and mips change only the output: the same bytes decode or fail alike.
    if (!first && result != first_result) return false;
    first_result = result;
    first = false;
  }
  return true;
}

std::string WithPngSize(std::string png, uint32_t width, uint32_t height) {
  // Signature (8), then IHDR's length (4) and type (4), its 13 data bytes and CRC.
  if (png.size() < 33 || png.compare(12, 4, "IHDR") != 0) return png;
  WriteBig32(png, 16, width);
  WriteBig32(png, 20, height);
  // A chunk's CRC covers its type and data but not its length: 17 bytes from offset 12. It must be
  // computed after both sizes are written.
  WriteBig32(png, 29, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17)));
  return png;
}

std::string WithJpegSize(std::string jpeg, uint16_t width, uint16_t height) {
  size_t at = 2;
  // Starts behind the two-byte start marker and walks the segments. The 9 bytes asked for reach
  // the last size byte, at + 8, so the writes stay inside the string.
  while (at + 9 <= jpeg.size() && static_cast<uint8_t>(jpeg[at]) == 0xFF) {
    const uint8_t marker = static_cast<uint8_t>(jpeg[at + 1]);
    // C4, C8 and CC fall within the range but do not start a frame header.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      jpeg[at + 5] = static_cast<char>(height >> 8);
      jpeg[at + 6] = static_cast<char>(height);
      jpeg[at + 7] = static_cast<char>(width >> 8);
      jpeg[at + 8] = static_cast<char>(width);
      break;
    }
    // A segment's length counts its own two bytes but not the marker's, so a length of 16 moves on
    // by 18.
    at += 2 + (static_cast<uint8_t>(jpeg[at + 2]) << 8 | static_cast<uint8_t>(jpeg[at + 3]));
  }
  return jpeg;
}

void RepairPngChecksums(std::string* png) {
  size_t at = 8;
  while (at + 12 <= png->size()) {
    const uint32_t length = ReadBig32(*png, at);
    // The loop condition keeps this subtraction from wrapping. A length that runs past the end
    // stops the walk, as the next chunk's start is then unknown; later checksums stay as they are.
    if (length > png->size() - at - 12) break;
    const uint32_t crc =
        static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png->data() + at + 4), length + 4));
    WriteBig32(*png, at + 8 + length, crc);
    at += 12 + length;
  }
}

}  // namespace zant::test
