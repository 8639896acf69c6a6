// Level 0 of a decoded image, made once a decoder knows the image's size: the size is
// checked against the options first, so a header that claims a huge image never gets
// its memory.
#pragma once

#include "platform/graphics/image/ImageDecoder.h"

namespace zant::platform {

// The padded side for a source side (itself when padding is off); 0 for sides above
// limit, which is never padded past.
int TextureSide(int image_side, int limit, bool pad_to_power_of_two);

// Sets out's sizes and level 0 (zeroed: transparent black), or answers why not: Corrupt
// for a side of 0 or less, TooLarge above options.max_size, OutOfMemory.
ImageResult PrepareLevelZero(int image_width, int image_height, const DecodeOptions& options, DecodedImage* out);

}  // namespace zant::platform
