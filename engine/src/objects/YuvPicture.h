// One decoded 4:2:0 Y'CbCr picture as the video reader hands it to the converter: plane
// pointers at the picture's top-left sample, each plane with its own stride (which may
// be negative: the decoder keeps its frames bottom-up).
#pragma once

#include <cstddef>
#include <cstdint>

namespace zant {

struct YuvPlane {
  const uint8_t* data = nullptr;
  int stride = 0;
};

struct YuvPicture {
  int width = 0;
  int height = 0;
  // The picture's offset in the coded frame is odd: picture column x takes chroma column
  // (x + x_odd) / 2 counted from the chroma pointer, row r chroma row (r + y_odd) / 2.
  int x_odd = 0;
  int y_odd = 0;
  YuvPlane y, cb, cr;

  const uint8_t* Luma(int x, int r) const { return y.data + static_cast<std::ptrdiff_t>(r) * y.stride + x; }
  const uint8_t* Cb(int x, int r) const {
    return cb.data + static_cast<std::ptrdiff_t>((r + y_odd) >> 1) * cb.stride + ((x + x_odd) >> 1);
  }
  const uint8_t* Cr(int x, int r) const {
    return cr.data + static_cast<std::ptrdiff_t>((r + y_odd) >> 1) * cr.stride + ((x + x_odd) >> 1);
  }
};

}  // namespace zant
