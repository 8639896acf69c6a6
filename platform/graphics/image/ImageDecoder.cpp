/*
 * Tells PNG and JPEG data apart by their first bytes and decodes either into a level 0 of four
 * bytes per pixel. ReadImageInfo finds the sizes without needing pixel memory, and DecodeImageInto
 * then fills memory that the caller provides. DecodeImage joins the two: it allocates level 0
 * between them and can add the mip chain at the end. Failures, including running out of memory for
 * the levels, come back as an ImageResult.
 */
#include "platform/graphics/image/ImageDecoder.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "platform/graphics/image/ImageCanvas.h"
#include "platform/graphics/image/JpegDecoder.h"
#include "platform/graphics/image/MipChain.h"
#include "platform/graphics/image/PngDecoder.h"

namespace zant::platform {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kJpegSignature[3] = {0xFF, 0xD8, 0xFF};
constexpr uint8_t kDdsSignature[4] = {'D', 'D', 'S', ' '};

// N comes from the array's length. The size is tested first, so data shorter than the signature is
// never read past its end.
template <size_t N>
bool StartsWith(const uint8_t* data, size_t size, const uint8_t (&signature)[N]) {
  return size >= N && std::memcmp(data, signature, N) == 0;
}

enum class Kind { Png, Jpeg };

// Which decoder takes the bytes, or why none does.
ImageResult KindOf(const void* data, size_t size, Kind* kind) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (bytes == nullptr) return ImageResult::NotAnImage;
  if (StartsWith(bytes, size, kPngSignature)) {
    *kind = Kind::Png;
    return ImageResult::Ok;
  }
  if (StartsWith(bytes, size, kJpegSignature)) {
    *kind = Kind::Jpeg;
    return ImageResult::Ok;
  }
  // We ship no DDS content and have no decoder for its block formats.
  if (StartsWith(bytes, size, kDdsSignature)) return ImageResult::Unsupported;
  return ImageResult::NotAnImage;
}

// Expects out->levels to be empty, since the new buffer becomes level 0 only then. A 64 by 32
// texture takes 8192 bytes; the sides are widened to size_t before multiplying so the product is
// not computed in int.
ImageResult MakeLevelZero(const ImageInfo& info, DecodedImage* out) {
  try {
    // Built in place: copying a zeroed level cost more than the whole decode.
    out->levels.emplace_back(static_cast<size_t>(info.width) * static_cast<size_t>(info.height) * 4, uint8_t{0});
  } catch (const std::bad_alloc&) {
    return ImageResult::OutOfMemory;
  }
  out->image_width = info.image_width;
  out->image_height = info.image_height;
  out->width = info.width;
  out->height = info.height;
  return ImageResult::Ok;
}

}  // namespace

const char* ImageResultName(ImageResult result) {
  switch (result) {
    case ImageResult::Ok:
      return "ok";
    case ImageResult::NotAnImage:
      return "not an image";
    case ImageResult::Corrupt:
      return "corrupt image";
    case ImageResult::TooLarge:
      return "image too large";
    case ImageResult::Unsupported:
      return "unsupported image format";
    case ImageResult::OutOfMemory:
      return "out of memory";
  }
  // Reached only by a value outside the enum; without a default branch, compilers can warn about a
  // result that has no case.
  return "unknown";
}

// Every failure but lack of memory maps to the same code, so a caller that needs the exact reason
// has to keep the ImageResult.
uint32_t ImageResultCode(ImageResult result) {
  switch (result) {
    case ImageResult::Ok:
      return 0;
    case ImageResult::OutOfMemory:
      return 0x8007000E;  // E_OUTOFMEMORY
    case ImageResult::NotAnImage:
    case ImageResult::Corrupt:
    case ImageResult::TooLarge:
    case ImageResult::Unsupported:
      return 0x88760B59;  // D3DXERR_INVALIDDATA
  }
  return 0x80004005;  // E_FAIL
}

ImageResult DecodeImage(const void* data, size_t size, const DecodeOptions& options, DecodedImage* out) {
  *out = DecodedImage();
  ImageInfo info;
  ImageResult result = ReadImageInfo(data, size, options, &info);
  // Each step runs only if the one before it succeeded, and the first failure is the one returned.
  if (result == ImageResult::Ok) result = MakeLevelZero(info, out);
  if (result == ImageResult::Ok)
    result = DecodeImageInto(data, size, info, out->levels[0].data(), static_cast<size_t>(info.width) * 4);
  if (result == ImageResult::Ok && options.mip_chain) {
    // Growing the chain allocates more levels, so an exception here is turned into a result just
    // as for level 0.
    try {
      AppendMipChain(out);
    } catch (const std::bad_alloc&) {
      result = ImageResult::OutOfMemory;
    }
  }
  // Drops anything built so far, so a failed decode gives the caller an empty image and not a
  // partial one.
  if (result != ImageResult::Ok) *out = DecodedImage();
  return result;
}

ImageResult ReadImageInfo(const void* data, size_t size, const DecodeOptions& options, ImageInfo* info) {
  *info = ImageInfo();
  // Only a starting value: KindOf sets the kind whenever it answers Ok.
  Kind kind = Kind::Png;
  ImageResult result = KindOf(data, size, &kind);
  if (result != ImageResult::Ok) return result;
  const auto* bytes = static_cast<const uint8_t*>(data);
  int width = 0;
  int height = 0;
  result = kind == Kind::Png ? ReadPngSize(bytes, size, &width, &height) : ReadJpegSize(bytes, size, &width, &height);
  if (result != ImageResult::Ok) return result;
  return SizeLevelZero(width, height, options, info);
}

// Detects the format again because it can be called directly, with info from an earlier
// ReadImageInfo on the same data. The caller must provide info.height rows of pitch bytes; that
// length is not passed in and cannot be checked here.
ImageResult DecodeImageInto(const void* data, size_t size, const ImageInfo& info, uint8_t* pixels, size_t pitch) {
  Kind kind = Kind::Png;
  ImageResult result = KindOf(data, size, &kind);
  if (result != ImageResult::Ok) return result;
  // Checked before anything is written: a wrong info would send the rows past the memory.
  if (pixels == nullptr || info.image_width <= 0 || info.image_height <= 0 || info.width < info.image_width ||
      info.height < info.image_height || pitch < static_cast<size_t>(info.width) * 4 ||
      pitch > static_cast<size_t>(INT32_MAX))
    return ImageResult::Corrupt;
  const auto* bytes = static_cast<const uint8_t*>(data);
  result = kind == Kind::Png ? DecodePngInto(bytes, size, info, pixels, pitch)
                             : DecodeJpegInto(bytes, size, info, pixels, pitch);
  // The caller's memory may hold old data, so the padding is cleared here, once the image itself
  // has decoded.
  if (result == ImageResult::Ok) ClearPadding(info, pixels, pitch);
  return result;
}

}  // namespace zant::platform
