// The picture converter: the fixed-point BT.601 arithmetic, and the walk over the planes
// (odd offsets and sizes, negative strides, the upside-down rows) that must write every
// picture pixel and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "objects/CYuvConverter.h"

namespace zant::test {
namespace {

// The fixed-point conversion worked out on its own: table entries are 0.5 plus the product,
// truncated toward zero; the sums are shifted by 6 and saturated.
uint32_t Reference(int y, int cb, int cr) {
  const auto entry = [](double k, int v) { return static_cast<int>(0.5 + k * v); };
  const int luma = entry(74.496, std::clamp(y, 16, 235) - 16);
  const auto channel = [](int sum) { return static_cast<uint32_t>(std::clamp(sum >> 6, 0, 255)); };
  const uint32_t r = channel(luma + entry(102.144, cr - 128));
  const uint32_t g = channel(luma - entry(25.024, cb - 128) - entry(52.032, cr - 128));
  const uint32_t b = channel(luma + entry(129.152, cb - 128));
  return 0xFF000000u | r << 16 | g << 8 | b;
}

TEST(YuvConverter, FollowsTheFixedPointFormulaExactly) {
  for (int y = 0; y < 256; ++y)
    for (int cb = 0; cb < 256; cb += 5)
      for (int cr = 0; cr < 256; cr += 3) {
        const auto got =
            CYuvConverter::ConvertSample(static_cast<uint8_t>(y), static_cast<uint8_t>(cb), static_cast<uint8_t>(cr));
        ASSERT_EQ(Reference(y, cb, cr), got) << "Y " << y << " Cb " << cb << " Cr " << cr;
      }
}

TEST(YuvConverter, StaysWithinOneOfAFloatingPointBt601) {
  for (int y = 16; y <= 235; ++y)
    for (int cb = 0; cb < 256; cb += 7)
      for (int cr = 0; cr < 256; cr += 7) {
        const double l = 1.164 * (y - 16);
        const double want[3] = {l + 1.596 * (cr - 128), l - 0.391 * (cb - 128) - 0.813 * (cr - 128),
                                l + 2.018 * (cb - 128)};
        const uint32_t got =
            CYuvConverter::ConvertSample(static_cast<uint8_t>(y), static_cast<uint8_t>(cb), static_cast<uint8_t>(cr));
        for (int c = 0; c < 3; ++c) {
          const int expected = static_cast<int>(std::lround(std::clamp(want[c], 0.0, 255.0)));
          const int channel = static_cast<int>((got >> (16 - 8 * c)) & 0xFF);
          ASSERT_LE(std::abs(channel - expected), 1) << "Y " << y << " Cb " << cb << " Cr " << cr << " channel " << c;
        }
      }
}

TEST(YuvConverter, StudioRangeEndsAndOpaqueAlpha) {
  struct Case {
    int y;
    uint32_t grey;
  };
  for (const Case& c : {Case{235, 254}, Case{16, 0}, Case{0, 0}, Case{255, 254}, Case{126, 128}}) {
    const uint32_t got = CYuvConverter::ConvertSample(static_cast<uint8_t>(c.y), 128, 128);
    EXPECT_EQ(0xFF000000u | c.grey * 0x010101u, got) << "Y " << c.y;
  }
}

// Planes laid out exactly as large as a picture at the given offset parity needs, so a
// read past any of them is caught by the address sanitizer.
struct Planes {
  std::vector<uint8_t> y, cb, cr;
  YuvPicture picture;

  Planes(int width, int height, int x_odd, int y_odd, bool bottom_up) {
    const int luma_w = width + x_odd, luma_h = height + y_odd;
    const int chroma_w = (luma_w + 1) / 2, chroma_h = (luma_h + 1) / 2;
    y.resize(static_cast<size_t>(luma_w) * luma_h);
    cb.resize(static_cast<size_t>(chroma_w) * chroma_h);
    cr.resize(cb.size());
    for (size_t i = 0; i < y.size(); ++i) y[i] = static_cast<uint8_t>(16 + (i * 37) % 220);
    for (size_t i = 0; i < cb.size(); ++i) {
      cb[i] = static_cast<uint8_t>((i * 53 + 11) % 256);
      cr[i] = static_cast<uint8_t>((i * 29 + 200) % 256);
    }
    picture.width = width;
    picture.height = height;
    picture.x_odd = x_odd;
    picture.y_odd = y_odd;
    // Top-down: the first row first. Bottom-up: the top row is the last in memory.
    const auto plane = [bottom_up](std::vector<uint8_t>& bytes, int w, int h, int x0, int y0) {
      if (!bottom_up) return YuvPlane{bytes.data() + static_cast<size_t>(y0) * w + x0, w};
      return YuvPlane{bytes.data() + static_cast<size_t>(h - 1 - y0) * w + x0, -w};
    };
    picture.y = plane(y, luma_w, luma_h, x_odd, y_odd);
    picture.cb = plane(cb, chroma_w, chroma_h, 0, 0);
    picture.cr = plane(cr, chroma_w, chroma_h, 0, 0);
  }
};

TEST(YuvConverter, WritesEachPictureRowUpsideDownAndNothingElse) {
  constexpr uint32_t kGuard = 0x12345678;
  struct Case {
    int width, height, x_odd, y_odd;
    bool bottom_up;
  };
  const Case cases[] = {{1, 1, 0, 0, false},   {2, 2, 0, 0, false},   {33, 17, 0, 0, false}, {33, 17, 1, 1, false},
                        {32, 16, 1, 0, false}, {32, 16, 0, 1, false}, {1, 2, 1, 1, true},    {100, 60, 0, 0, true},
                        {7, 5, 1, 0, true},    {3, 1, 0, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " offset parity " << c.x_odd << "," << c.y_odd
                                      << (c.bottom_up ? " bottom-up" : ""));
    const Planes planes(c.width, c.height, c.x_odd, c.y_odd, c.bottom_up);
    // A texture wider than the picture with guard rows above and below it.
    const int pitch = c.width + 3, rows = c.height + 2;
    std::vector<uint32_t> texture(static_cast<size_t>(pitch) * rows, kGuard);
    uint32_t* row0 = texture.data() + pitch;
    CYuvConverter::Convert(planes.picture, row0, pitch);
    for (int r = -1; r <= c.height; ++r)
      for (int x = 0; x < pitch; ++x) {
        const uint32_t got = row0[static_cast<std::ptrdiff_t>(r) * pitch + x];
        const int picture_row = c.height - 1 - r;
        if (r < 0 || r >= c.height || x >= c.width) {
          ASSERT_EQ(kGuard, got) << "written outside the picture at row " << r << " column " << x;
          continue;
        }
        const YuvPicture& p = planes.picture;
        ASSERT_EQ(Reference(*p.Luma(x, picture_row), *p.Cb(x, picture_row), *p.Cr(x, picture_row)), got)
            << "texture row " << r << " column " << x;
      }
  }
}

TEST(YuvConverter, GreyFillWalksTheSamePixels) {
  const Planes planes(5, 3, 1, 1, false);
  std::vector<uint32_t> texture(5 * 3, 0);
  CYuvConverter::FillLumaGrey(planes.picture, texture.data(), 5);
  for (int r = 0; r < 3; ++r)
    for (int x = 0; x < 5; ++x) {
      const uint32_t grey = CYuvConverter::ConvertSample(*planes.picture.Luma(x, r), 128, 128);
      EXPECT_EQ(grey, texture[static_cast<size_t>(2 - r) * 5 + x]) << r << "," << x;
    }
}

}  // namespace
}  // namespace zant::test
