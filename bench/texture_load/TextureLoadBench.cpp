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

#include "BenchImage.h"
#include "RatioReporter.h"
#include "platform/graphics/image/ImageDecoder.h"

namespace {

void BM_BarePngImageDecode(benchmark::State& state) {
  const std::vector<uint8_t>& png = zant::bench::BenchPng();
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
  const std::vector<uint8_t>& png = zant::bench::BenchPng();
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
// The engine's LoadTexture of the same image is the third benchmark, in
// EngineTextureLoadBench.cpp.

}  // namespace

int main(int argc, char** argv) {
  return zant::bench::RunRatioBenchmarks(
      argc, argv,
      {{"DecodeImage / bare png_image decode", "BM_DecodeImage", "BM_BarePngImageDecode", 0.8},
       {"LoadTexture on the null device / bare png_image decode", "BM_EngineLoadTexture", "BM_BarePngImageDecode",
        0.8}});
}
