#include "objects/CYuvConverter.h"

#include <algorithm>
#include <cstddef>

namespace zant {
namespace {

// Each entry is the product plus 0.5, truncated toward zero.
int Entry(double coefficient, int value) { return static_cast<int>(0.5 + coefficient * value); }

struct Tables {
  int luma[256];
  int cb_blue[256];
  int cb_green[256];
  int cr_green[256];
  int cr_red[256];

  Tables() {
    for (int i = 0; i < 256; ++i) {
      luma[i] = Entry(74.496, std::clamp(i, 16, 235) - 16);
      cb_blue[i] = Entry(129.152, i - 128);
      cb_green[i] = Entry(25.024, i - 128);
      cr_green[i] = Entry(52.032, i - 128);
      cr_red[i] = Entry(102.144, i - 128);
    }
  }
};

const Tables& GetTables() {
  static const Tables tables;
  return tables;
}

inline uint32_t Saturate(int value) { return static_cast<uint32_t>(std::clamp(value, 0, 255 * 64 + 63) >> 6); }

struct ArgbOps {
  struct Chroma {
    int red, green, blue;
  };
  const Tables& tables;

  Chroma Prepare(uint8_t cb, uint8_t cr) const {
    return {tables.cr_red[cr], -tables.cb_green[cb] - tables.cr_green[cr], tables.cb_blue[cb]};
  }
  uint32_t Pixel(const Chroma& chroma, uint8_t y) const {
    const int luma = tables.luma[y];
    return 0xFF000000u | Saturate(luma + chroma.red) << 16 | Saturate(luma + chroma.green) << 8 |
           Saturate(luma + chroma.blue);
  }
};

struct GreyOps {
  struct Chroma {};
  const Tables& tables;

  Chroma Prepare(uint8_t, uint8_t) const { return {}; }
  uint32_t Pixel(const Chroma&, uint8_t y) const { return 0xFF000000u | Saturate(tables.luma[y]) * 0x010101u; }
};

// Rows are taken in pairs that share a chroma row, columns in pairs that share a chroma
// column; an odd offset or an odd size leaves a single row or column at an edge.
template <class Ops>
void Walk(const YuvPicture& picture, uint32_t* pixels, int pitch, const Ops& ops) {
  const int width = picture.width;
  for (int r = 0; r < picture.height;) {
    const bool pair = ((r + picture.y_odd) & 1) == 0 && r + 1 < picture.height;
    uint32_t* out0 = pixels + static_cast<std::ptrdiff_t>(picture.height - 1 - r) * pitch;
    uint32_t* out1 = pair ? out0 - pitch : out0;
    const uint8_t* y0 = picture.Luma(0, r);
    const uint8_t* y1 = pair ? picture.Luma(0, r + 1) : y0;
    const uint8_t* cb = picture.Cb(0, r);
    const uint8_t* cr = picture.Cr(0, r);
    int x = 0;
    if (picture.x_odd && width > 0) {
      const auto chroma = ops.Prepare(*cb++, *cr++);
      out0[0] = ops.Pixel(chroma, y0[0]);
      if (pair) out1[0] = ops.Pixel(chroma, y1[0]);
      x = 1;
    }
    if (pair) {
      for (; x + 1 < width; x += 2) {
        const auto chroma = ops.Prepare(*cb++, *cr++);
        out0[x] = ops.Pixel(chroma, y0[x]);
        out0[x + 1] = ops.Pixel(chroma, y0[x + 1]);
        out1[x] = ops.Pixel(chroma, y1[x]);
        out1[x + 1] = ops.Pixel(chroma, y1[x + 1]);
      }
    } else {
      for (; x + 1 < width; x += 2) {
        const auto chroma = ops.Prepare(*cb++, *cr++);
        out0[x] = ops.Pixel(chroma, y0[x]);
        out0[x + 1] = ops.Pixel(chroma, y0[x + 1]);
      }
    }
    if (x < width) {
      const auto chroma = ops.Prepare(*cb, *cr);
      out0[x] = ops.Pixel(chroma, y0[x]);
      if (pair) out1[x] = ops.Pixel(chroma, y1[x]);
    }
    r += pair ? 2 : 1;
  }
}

}  // namespace

void CYuvConverter::Convert(const YuvPicture& picture, uint32_t* pixels, int pitch) {
  Walk(picture, pixels, pitch, ArgbOps{GetTables()});
}

void CYuvConverter::FillLumaGrey(const YuvPicture& picture, uint32_t* pixels, int pitch) {
  Walk(picture, pixels, pitch, GreyOps{GetTables()});
}

uint32_t CYuvConverter::ConvertSample(uint8_t y, uint8_t cb, uint8_t cr) {
  const ArgbOps ops{GetTables()};
  return ops.Pixel(ops.Prepare(cb, cr), y);
}

}  // namespace zant
