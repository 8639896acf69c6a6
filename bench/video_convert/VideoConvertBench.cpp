// The video animation's per-frame conversion: a decoded 640 × 480 4:2:0 picture into
// opaque ARGB rows of its 1024 × 512 texture, against a luma-only grey fill of the same
// texture with the same walk. Reports the rate ratio, conversion over grey fill; the
// target is at least 0.4 (the conversion costs at most 2.5 times the fill).
#include <benchmark/benchmark.h>

#include <iostream>
#include <vector>

#include "RatioReporter.h"
#include "TestVideo.h"
#include "objects/COggTheoraReader.h"
#include "objects/CYuvConverter.h"
#include "support/FakeOsServices.h"
#include "support/TempFolder.h"

namespace {

constexpr int kTextureWidth = 1024, kTextureHeight = 512;

zant::COggTheoraReader* g_reader = nullptr;
std::vector<uint32_t> g_texture(static_cast<size_t>(kTextureWidth) * kTextureHeight);

void BM_ConvertPicture(benchmark::State& state) {
  for (auto _ : state) {
    zant::CYuvConverter::Convert(g_reader->GetPicture(), g_texture.data(), kTextureWidth);
    benchmark::DoNotOptimize(g_texture.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 640 * 480);
}

void BM_GreyFill(benchmark::State& state) {
  for (auto _ : state) {
    zant::CYuvConverter::FillLumaGrey(g_reader->GetPicture(), g_texture.data(), kTextureWidth);
    benchmark::DoNotOptimize(g_texture.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 640 * 480);
}

BENCHMARK(BM_ConvertPicture);
BENCHMARK(BM_GreyFill);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const zant::test::TempFolder folder;
  const zant::test::ScopedOsServices os;
  zant::tools::TestVideoDesc desc;
  desc.width = 640;
  desc.height = 480;
  desc.frames = {{0xFFC03020, 0xFF2080E0}};
  std::string why;
  if (!zant::tools::WriteTestVideo(folder / "vga.ogv", desc, &why)) {
    std::cout << "the clip could not be made (" << why << "): nothing measured\n";
    return 1;
  }
  zant::COggTheoraReader reader;
  if (!reader.Open(folder / "vga.ogv", &why) || reader.NextPicture() != zant::COggTheoraReader::Step::Picture) {
    std::cout << "the clip could not be decoded (" << why << "): nothing measured\n";
    return 1;
  }
  g_reader = &reader;
  zant::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // A conversion costing at most 2.5 grey fills runs at least 0.4 times their rate.
  zant::bench::PrintRatios(reporter,
                           {{"conversion rate / grey fill rate", "BM_ConvertPicture", "BM_GreyFill", 1.0 / 2.5}});
  benchmark::Shutdown();
  return 0;
}
