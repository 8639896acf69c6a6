// 4:2:0 Y'CbCr to opaque 32-bit ARGB with the BT.601 coefficients in fixed point (6
// fractional bits) through lookup tables built once, on the first conversion.
// The picture is written upside down, picture row r into row (height − 1 − r): the video
// sprite shows its texture flipped vertically, so the clip's top ends up on top.
#pragma once

#include <cstdint>

#include "objects/YuvPicture.h"

namespace zant {

class CYuvConverter {
public:
  // pixels: the texture's row 0; pitch: the texture's width in pixels. Writes exactly the
  // picture's width × height, whatever their parity.
  static void Convert(const YuvPicture& picture, uint32_t* pixels, int pitch);
  // The same walk over the same texture writing only the luma as grey: what the
  // conversion is measured against.
  static void FillLumaGrey(const YuvPicture& picture, uint32_t* pixels, int pitch);
  // One sample through the tables.
  static uint32_t ConvertSample(uint8_t y, uint8_t cb, uint8_t cr);
};

}  // namespace zant
