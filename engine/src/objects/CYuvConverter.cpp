#include "objects/CYuvConverter.h"

#include <algorithm>
#include <cstddef>

namespace zant {
namespace {

// Each entry is the product plus 0.5, truncated toward zero.
int Entry(double coefficient, int value) { return static_cast<int>(0.5 + coefficient * value); }

// The three channel sums travel together in 16-bit lanes of one 64-bit word (blue at bit
// 0, green at 16, red at 32). The luma lanes carry a bias of 320 × 64 that keeps every
// lane's final sum within 0..65535, so lanes never borrow from each other, and makes the
// shift by 6 land at 320 + the channel, which a table saturates and puts in place.
constexpr int kBias = 320 * 64;
constexpr int kSaturated = 832;  // (16315 + 16402 + kBias) / 64 + 1: the largest luma plus blue sum

uint64_t Lanes(int blue, int green, int red) {
  // Unsigned arithmetic wraps, so negative parts become the two's complement the sum needs.
  const auto wide = [](int value) { return static_cast<uint64_t>(static_cast<int64_t>(value)); };
  return wide(blue) + wide(green) * 0x10000u + wide(red) * 0x100000000u;
}

struct Tables {
  int luma[256];
  uint64_t luma_lanes[256];
  uint64_t cb_lanes[256];
  uint64_t cr_lanes[256];
  uint32_t red[kSaturated];
  uint32_t green[kSaturated];
  uint32_t blue[kSaturated];

  Tables() {
    for (int i = 0; i < 256; ++i) {
      luma[i] = Entry(74.496, std::clamp(i, 16, 235) - 16);
      luma_lanes[i] = Lanes(luma[i] + kBias, luma[i] + kBias, luma[i] + kBias);
      cb_lanes[i] = Lanes(Entry(129.152, i - 128), -Entry(25.024, i - 128), 0);
      cr_lanes[i] = Lanes(0, -Entry(52.032, i - 128), Entry(102.144, i - 128));
    }
    for (int i = 0; i < kSaturated; ++i) {
      const auto channel = static_cast<uint32_t>(std::clamp(i - kBias / 64, 0, 255));
      red[i] = 0xFF000000u | channel << 16;
      green[i] = channel << 8;
      blue[i] = channel;
    }
  }
};

const Tables& GetTables() {
  static const Tables tables;
  return tables;
}

inline uint32_t Saturate(int value) { return static_cast<uint32_t>(std::clamp(value, 0, 255 * 64 + 63) >> 6); }

struct ArgbOps {
  using Chroma = uint64_t;
  const Tables& tables;

  Chroma Prepare(uint8_t cb, uint8_t cr) const { return tables.cb_lanes[cb] + tables.cr_lanes[cr]; }
  uint32_t Pixel(Chroma chroma, uint8_t y) const {
    const uint64_t sums = tables.luma_lanes[y] + chroma;
    return tables.red[(sums >> 38) & 0x3FF] | tables.green[(sums >> 22) & 0x3FF] | tables.blue[(sums >> 6) & 0x3FF];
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
