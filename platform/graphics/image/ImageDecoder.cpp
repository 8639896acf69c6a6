#include "platform/graphics/image/ImageDecoder.h"

#include <cstring>
#include <new>

#include "platform/graphics/image/JpegDecoder.h"
#include "platform/graphics/image/MipChain.h"
#include "platform/graphics/image/PngDecoder.h"

namespace zant::platform {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kJpegSignature[3] = {0xFF, 0xD8, 0xFF};
constexpr uint8_t kDdsSignature[4] = {'D', 'D', 'S', ' '};

template <size_t N>
bool StartsWith(const uint8_t* data, size_t size, const uint8_t (&signature)[N]) {
  return size >= N && std::memcmp(data, signature, N) == 0;
}

ImageResult DecodeLevelZero(const uint8_t* bytes, size_t size, const DecodeOptions& options, DecodedImage* out) {
  if (StartsWith(bytes, size, kPngSignature)) return DecodePng(bytes, size, options, out);
  if (StartsWith(bytes, size, kJpegSignature)) return DecodeJpeg(bytes, size, options, out);
  // We ship no DDS content and have no decoder for its block formats.
  if (StartsWith(bytes, size, kDdsSignature)) return ImageResult::Unsupported;
  return ImageResult::NotAnImage;
}

}  // namespace

const char* ImageResultName(ImageResult result) {
  switch (result) {
    case ImageResult::Ok: return "ok";
    case ImageResult::NotAnImage: return "not an image";
    case ImageResult::Corrupt: return "corrupt image";
    case ImageResult::TooLarge: return "image too large";
    case ImageResult::Unsupported: return "unsupported image format";
    case ImageResult::OutOfMemory: return "out of memory";
  }
  return "unknown";
}

uint32_t ImageResultCode(ImageResult result) {
  switch (result) {
    case ImageResult::Ok: return 0;
    case ImageResult::OutOfMemory: return 0x8007000E;  // E_OUTOFMEMORY
    case ImageResult::NotAnImage:
    case ImageResult::Corrupt:
    case ImageResult::TooLarge:
    case ImageResult::Unsupported: return 0x88760B59;  // D3DXERR_INVALIDDATA
  }
  return 0x80004005;  // E_FAIL
}

ImageResult DecodeImage(const void* data, size_t size, const DecodeOptions& options, DecodedImage* out) {
  *out = DecodedImage();
  if (data == nullptr) return ImageResult::NotAnImage;
  ImageResult result = DecodeLevelZero(static_cast<const uint8_t*>(data), size, options, out);
  if (result == ImageResult::Ok && options.mip_chain) {
    try {
      AppendMipChain(out);
    } catch (const std::bad_alloc&) {
      result = ImageResult::OutOfMemory;
    }
  }
  if (result != ImageResult::Ok) *out = DecodedImage();
  return result;
}

}  // namespace zant::platform
