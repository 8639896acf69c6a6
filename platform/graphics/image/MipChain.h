// The mip chain of a decoded image, filtered on the CPU.
#pragma once

#include "platform/graphics/image/ImageDecoder.h"

namespace zant::platform {

// The levels of a full chain from a width × height level 0 down to 1×1.
int MipLevelCount(int width, int height);

// One level from the one above: each pixel the rounded per-channel average of a 2×2
// block. A side already 1 stays 1 (the block is 1×2 or 2×1, each pixel counted twice);
// an odd side drops the source's last column or row.
std::vector<uint8_t> BoxFilterLevel(const uint8_t* source, int source_width, int source_height);
// The same into caller memory (a texture's locked level): the target is
// max(1, source_width / 2) × max(1, source_height / 2) pixels; each side has its pitch.
void BoxFilterInto(const uint8_t* source, int source_width, int source_height, size_t source_pitch, uint8_t* target,
                   size_t target_pitch);

// Appends levels 1.. to image (which holds level 0) down to 1×1. May throw bad_alloc.
void AppendMipChain(DecodedImage* image);

}  // namespace zant::platform
