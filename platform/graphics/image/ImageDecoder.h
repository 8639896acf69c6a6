// Decoding of PNG and JPEG images from memory into the pixel layout textures keep:
// BGRA bytes (A8R8G8B8 little-endian), pitch = width × 4, optionally padded to powers of
// two and with the full mip chain. DDS data is recognised and refused. Failures answer a
// result and leave the output empty; nothing is logged here (the caller owns the message).
// A caller that owns the pixel memory (a texture's locked level) reads the header first
// and then decodes level 0 straight into it, so the pixels are written only once.
// Thread-safe: no state is shared between calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zant::platform {

enum class ImageResult : uint8_t {
  Ok,
  NotAnImage,   // neither a PNG, a JPEG nor a DDS signature
  Corrupt,      // a known format, but damaged, truncated or with an impossible header
  TooLarge,     // the texture would exceed DecodeOptions::max_size; nothing was allocated
  Unsupported,  // DDS data, or a JPEG colour space that has no BGRA conversion
  OutOfMemory,
};

const char* ImageResultName(ImageResult result);
// A 32-bit code for log lines ("error code %X"): the HRESULT Direct3D's loader gave for
// the same failure (D3DXERR_INVALIDDATA, E_OUTOFMEMORY); 0 for Ok.
uint32_t ImageResultCode(ImageResult result);

struct DecodeOptions {
  bool mip_chain = false;           // every level down to 1×1, box-filtered
  int max_size = 8192;              // the largest texture side, after padding
  bool pad_to_power_of_two = true;  // transparent black right of and below the image
};

// The sizes of an image's level 0, known from its header alone.
struct ImageInfo {
  int image_width = 0;  // the source image's size
  int image_height = 0;
  int width = 0;  // level 0's size: the source size, padded when asked
  int height = 0;
};

struct DecodedImage {
  int image_width = 0;  // the source image's size
  int image_height = 0;
  int width = 0;  // level 0's size: the source size, padded when asked
  int height = 0;
  // BGRA bytes, level 0 first; level i is max(1, width >> i) × max(1, height >> i).
  std::vector<std::vector<uint8_t>> levels;
};

// Decodes size bytes at data. On any failure out is left empty (no levels, sizes 0).
ImageResult DecodeImage(const void* data, size_t size, const DecodeOptions& options, DecodedImage* out);

// Reads only the header of size bytes at data: level 0's sizes under options, or the
// failure DecodeImage would answer for the header (TooLarge before anything is
// allocated). options.mip_chain plays no part. On failure info is left zero.
ImageResult ReadImageInfo(const void* data, size_t size, const DecodeOptions& options, ImageInfo* info);

// Decodes level 0 of the same bytes into caller memory: info.height rows of pitch bytes
// from pixels, each row's first info.width × 4 bytes written, padding included
// (transparent black), so the memory may hold anything before. info must be what
// ReadImageInfo gave for these bytes; a header of another size, a null pixels or a pitch
// below info.width × 4 answer Corrupt without writing. After a failure the rows hold
// partial pixels. Builds no mip chain (MipChain.h filters levels from level 0).
ImageResult DecodeImageInto(const void* data, size_t size, const ImageInfo& info, uint8_t* pixels, size_t pitch);

}  // namespace zant::platform
