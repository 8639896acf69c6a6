// Images made in code for the texture tests: BGRA pixels encoded as PNG or JPEG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zant::test {

struct BgraImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bytes;  // BGRA, rows of width × 4

  // Pixel (x, y) is (b, g, r, a) = (x, y, x + y, 255), each modulo 256.
  static BgraImage Pattern(int width, int height);
  // Opaque: rows above `split` in `top`, the rest in `bottom` (ARGB; alpha ignored).
  static BgraImage TwoColours(int width, int height, int split, uint32_t top, uint32_t bottom);
  const uint8_t* At(int x, int y) const { return &bytes[(static_cast<size_t>(y) * width + x) * 4]; }
};

std::vector<uint8_t> EncodePng(const BgraImage& image);
// Quality 95, so a flat colour comes back within a step or two.
std::vector<uint8_t> EncodeJpeg(const BgraImage& image);

}  // namespace zant::test
