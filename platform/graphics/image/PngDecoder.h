// PNG decoding through libpng's simplified API, which reports errors in its image
// struct rather than by longjmp, so ordinary C++ objects are safe around it.
#pragma once

#include "platform/graphics/image/ImageDecoder.h"

namespace zant::platform {

// Every colour type, tRNS and 16-bit samples come out as 8-bit BGRA, written straight
// into level 0 (padded per options). Answers Corrupt for data libpng rejects.
ImageResult DecodePng(const uint8_t* data, size_t size, const DecodeOptions& options, DecodedImage* out);

}  // namespace zant::platform
