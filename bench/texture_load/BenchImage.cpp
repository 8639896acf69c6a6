#include "BenchImage.h"

#include <png.h>

#include <cstring>
#include <random>

namespace zant::bench {

namespace {

// A gradient under a checker with some noise: about the mix of smooth and busy areas a
// sprite sheet has, so the compressed size is realistic.
std::vector<uint8_t> EncodeBenchPng() {
  std::vector<uint8_t> rgba(static_cast<size_t>(kBenchImageSide) * kBenchImageSide * 4);
  std::mt19937 random(2026);
  for (int y = 0; y < kBenchImageSide; ++y)
    for (int x = 0; x < kBenchImageSide; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * kBenchImageSide + x) * 4];
      const int noise = static_cast<int>(random() % 9) - 4;
      p[0] = static_cast<uint8_t>(x / 4);
      p[1] = static_cast<uint8_t>(y / 4);
      p[2] = static_cast<uint8_t>(((x / 32 + y / 32) % 2) * 160 + 40 + noise);
      p[3] = static_cast<uint8_t>(x < 64 || y < 64 ? 0 : 255);
    }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = kBenchImageSide;
  image.height = kBenchImageSide;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr);
  std::vector<uint8_t> png(size);
  png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr);
  png.resize(size);
  return png;
}

}  // namespace

const std::vector<uint8_t>& BenchPng() {
  static const std::vector<uint8_t> png = EncodeBenchPng();
  return png;
}

}  // namespace zant::bench
