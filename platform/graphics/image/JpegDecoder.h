// JPEG decoding through libjpeg-turbo. libjpeg leaves an error by longjmp, so the code
// that runs under it is plain C in style: no object with a destructor lives there.
#pragma once

#include "platform/graphics/image/ImageDecoder.h"

namespace zant::platform {

// Baseline and progressive, grayscale and colour JPEGs come out as opaque BGRA, written
// straight into level 0 (padded per options). Any corrupt-data warning fails the decode:
// libjpeg would otherwise hand back a half-gray image as a success.
ImageResult DecodeJpeg(const uint8_t* data, size_t size, const DecodeOptions& options, DecodedImage* out);

}  // namespace zant::platform
