// JPEG decoding through libjpeg-turbo. libjpeg leaves an error by longjmp, so the code
// that runs under it is plain C in style: no object with a destructor lives there.
#pragma once

#include "platform/graphics/image/ImageDecoder.h"

namespace zant::platform {

// The image size from the header; TooLarge for a frame libjpeg itself refuses, Corrupt
// for damaged data.
ImageResult ReadJpegSize(const uint8_t* data, size_t size, int* width, int* height);

// Baseline and progressive, grayscale and colour JPEGs come out as opaque BGRA, written
// at pitch into the image area of pixels (the padding is the caller's). Any corrupt-data
// warning fails the decode: libjpeg would otherwise hand back a half-gray image as a
// success. A header whose size is not info's image size answers Corrupt.
ImageResult DecodeJpegInto(const uint8_t* data, size_t size, const ImageInfo& info, uint8_t* pixels, size_t pitch);

}  // namespace zant::platform
