// Level 0 of a decoded image, sized once a decoder knows the image's size: the size is
// checked against the options first, so a header that claims a huge image never gets
// its memory.
#pragma once

#include "platform/graphics/image/ImageDecoder.h"

namespace zant::platform {

// The padded side for a source side (itself when padding is off); 0 for sides above
// limit, which is never padded past.
int TextureSide(int image_side, int limit, bool pad_to_power_of_two);

// Sets info's sizes, or answers why not: Corrupt for a side of 0 or less, TooLarge above
// options.max_size.
ImageResult SizeLevelZero(int image_width, int image_height, const DecodeOptions& options, ImageInfo* info);

// Makes the padding right of and below the image transparent black, in a level 0 of
// info.height rows of pitch bytes.
void ClearPadding(const ImageInfo& info, uint8_t* pixels, size_t pitch);

}  // namespace zant::platform
