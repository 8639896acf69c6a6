// The engine's LoadTexture of the same 1024×1024 PNG on the null device (the recording
// device with recording off): decoding plus the device texture, its fill and the load
// statistics. The program's ratio report compares it with the bare libpng decode.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstring>
#include <random>
#include <vector>

#include "BenchImage.h"
#include "kernel/graphics/impl/CDx9Resources.h"
#include "platform/graphics/headless/CRecordingGraphicsDevice.h"

namespace {

void BM_EngineLoadTexture(benchmark::State& state) {
  const std::vector<uint8_t>& png = zant::bench::BenchPng();
  zant::platform::CRecordingGraphicsDevice device({zant::bench::kBenchImageSide, zant::bench::kBenchImageSide});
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
