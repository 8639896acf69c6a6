// PNG decoding through libpng's simplified API, which reports errors in its image
// struct rather than by longjmp, so ordinary C++ objects are safe around it.
#pragma once

#include "platform/graphics/image/ImageDecoder.h"

namespace zant::platform {

// The image size from the header; Corrupt for data libpng rejects.
ImageResult ReadPngSize(const uint8_t* data, size_t size, int* width, int* height);

// Every colour type, tRNS and 16-bit samples come out as 8-bit BGRA, written at pitch
// into the image area of pixels (the padding is the caller's). Answers Corrupt for data
// libpng rejects and for a header whose size is not info's image size.
ImageResult DecodePngInto(const uint8_t* data, size_t size, const ImageInfo& info, uint8_t* pixels, size_t pitch);

}  // namespace zant::platform
