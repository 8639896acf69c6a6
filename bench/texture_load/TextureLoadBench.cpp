// Decoding a 1024×1024 PNG to BGRA: the platform's DecodeImage against a bare libpng
// png_image decode of the same bytes, both measured in this run. Prints each variant's
// throughput over the bare decode's; LoadTexture on the null device has to reach 0.8.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "platform/graphics/image/ImageDecoder.h"

namespace {

constexpr int kSide = 1024;

// A gradient under a checker with some noise: about the mix of smooth and busy areas a
// sprite sheet has, so the compressed size is realistic.
std::vector<uint8_t> EncodeBenchPng() {
  std::vector<uint8_t> rgba(static_cast<size_t>(kSide) * kSide * 4);
  std::mt19937 random(2026);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * kSide + x) * 4];
      const int noise = static_cast<int>(random() % 9) - 4;
      p[0] = static_cast<uint8_t>(x / 4);
      p[1] = static_cast<uint8_t>(y / 4);
      p[2] = static_cast<uint8_t>(((x / 32 + y / 32) % 2) * 160 + 40 + noise);
      p[3] = static_cast<uint8_t>(x < 64 || y < 64 ? 0 : 255);
    }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = kSide;
  image.height = kSide;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr);
  std::vector<uint8_t> png(size);
  png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr);
  png.resize(size);
  return png;
}

const std::vector<uint8_t>& BenchPng() {
  static const std::vector<uint8_t> png = EncodeBenchPng();
  return png;
}

void BM_BarePngImageDecode(benchmark::State& state) {
  const std::vector<uint8_t>& png = BenchPng();
  for (auto _ : state) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
      state.SkipWithError("libpng refused the benchmark image");
      break;
    }
    image.format = PNG_FORMAT_BGRA;
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[PNG_IMAGE_SIZE(image)]);
    png_image_finish_read(&image, nullptr, pixels.get(), 0, nullptr);
    benchmark::DoNotOptimize(pixels.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * png.size()));
}

void BM_DecodeImage(benchmark::State& state) {
  const std::vector<uint8_t>& png = BenchPng();
  const zant::platform::DecodeOptions options;
  for (auto _ : state) {
    zant::platform::DecodedImage image;
    if (zant::platform::DecodeImage(png.data(), png.size(), options, &image) != zant::platform::ImageResult::Ok) {
      state.SkipWithError("DecodeImage refused the benchmark image");
      break;
    }
    benchmark::DoNotOptimize(image.levels[0].data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * png.size()));
}

BENCHMARK(BM_BarePngImageDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeImage)->Unit(benchmark::kMillisecond);
// The engine's LoadTexture of BenchPng() on the null device belongs here as a third
// benchmark; the ratio report below picks up every benchmark it finds.


}  // namespace

int main(int argc, char** argv) {
  return zant::bench::RunRatioBenchmarks(
      argc, argv,
      {{"DecodeImage / bare png_image decode", "BM_DecodeImage", "BM_BarePngImageDecode", 0.8},
       {"LoadTexture on the null device / bare png_image decode", "BM_EngineLoadTexture", "BM_BarePngImageDecode", 0.8}});
}
