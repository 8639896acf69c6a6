// The engine's LoadTexture of the same 1024×1024 PNG on the null device (the recording
// device with recording off): decoding plus the device texture, its fill and the load
// statistics. The program's ratio report compares it with the bare libpng decode.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstring>
#include <random>
#include <vector>

#include "kernel/graphics/impl/CDx9Resources.h"
#include "platform/graphics/headless/CRecordingGraphicsDevice.h"

namespace {

constexpr int kSide = 1024;

// The image of the decoder benchmarks in this program, made the same way.
std::vector<uint8_t> EncodeSamePng() {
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

void BM_EngineLoadTexture(benchmark::State& state) {
  static const std::vector<uint8_t> png = EncodeSamePng();
  zant::platform::CRecordingGraphicsDevice device({kSide, kSide});
  device.SetRecording(false);
  zant::platform::PresentParameters parameters;
  parameters.back_buffer_format = zant::platform::kFormatX8R8G8B8;
  parameters.back_buffer_count = 1;
  parameters.swap_effect = zant::platform::kSwapDiscard;
  if (device.CreateDevice(parameters, 0) != zant::platform::DeviceResult::Ok) {
    state.SkipWithError("the null device refused to start");
    return;
  }
  zant::kernel_impl::CDx9Resources resources(device);
  for (auto _ : state) {
    const zant::texture_ptr texture = resources.LoadTexture(png.data(), static_cast<int>(png.size()), 0, nullptr);
    if (!texture) {
      state.SkipWithError("LoadTexture refused the benchmark image");
      break;
    }
    benchmark::DoNotOptimize(texture.get());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * png.size()));
}

BENCHMARK(BM_EngineLoadTexture)->Unit(benchmark::kMillisecond);

}  // namespace
