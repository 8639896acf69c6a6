// Images the decoder tests make in code: PNGs of any colour type and bit depth, JPEGs,
// and a 300×200 pattern whose every pixel is known.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zant::test {

// A BGRA pixel as the decoder writes it.
struct Bgra {
  uint8_t b, g, r, a;
  bool operator==(const Bgra& other) const { return b == other.b && g == other.g && r == other.r && a == other.a; }
};

// The pattern: red grows to the right, green downwards, blue is a 10-pixel checker, and
// alpha falls in bands (255, 128, 0) in the lower part, so transparency shows too.
Bgra PatternPixel(int x, int y, int width, int height);

struct PngShape {
  int width = 0;
  int height = 0;
  int color_type = 0;  // PNG_COLOR_TYPE_*
  int bit_depth = 8;
  std::vector<std::vector<uint8_t>> rows;  // packed as the file stores them
  std::vector<uint8_t> palette;            // RGB triples, palette images only
  std::vector<uint8_t> transparency;       // tRNS alphas, palette images only
  bool interlaced = false;                 // Adam7
};

// Encodes through libpng's full writer, which alone can produce every colour type.
std::string EncodePng(const PngShape& shape);
// An RGBA PNG of the pattern.
std::string PatternPng(int width, int height);

// A JPEG of RGB, gray (components 1) or CMYK (components 4) samples, quality 95, baseline or progressive.
std::string EncodeJpeg(const std::vector<uint8_t>& samples, int width, int height, int components,
                       bool progressive = false);
// A smooth opaque gradient (red right, green down, blue along the diagonal): JPEG keeps
// it within a few levels, where the pattern's sharp checker would ring.
Bgra GradientPixel(int x, int y, int width, int height);
// An RGB JPEG of the gradient.
std::string GradientJpeg(int width, int height, bool progressive = false);

}  // namespace zant::test
