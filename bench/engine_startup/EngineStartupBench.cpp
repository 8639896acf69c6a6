// The engine's start-up and shutdown (InitEngine + ShutdownEngine) on the headless back
// ends over the built resources.pak, against the least work it must do: a warm-up start
// notes every file it reads (bench/support/StartupReads), then
//   (a) reads the same bytes from the plain files under data/ with fread;
//   (b) the same reads, plus a bare pugixml parse of each XML file every time the
//       start-up reads it, plus a bare libpng decode of each image it loads.
// Target: start-up at most twice (b) in time. Against (a) the ratio is printed only: it
// is dominated by decoding the font sheets, which the engine cannot avoid.
//   zant_bench_engine_startup [--pak FILE] [benchmark options]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "BenchEngine.h"
#include "Engine.h"
#include "EngineDesc.h"
#include "RatioReporter.h"
#include "StartupReads.h"
#include "core/crush_exception.h"
#include "tests/support/BuildTreePath.h"

#ifndef ZANT_BENCH_DATA_DIR
#define ZANT_BENCH_DATA_DIR "data"
#endif

namespace {

using namespace zant;

EngineDesc g_desc;
bench::StartupReads g_reads;

void BM_EngineStartup(benchmark::State& state) {
  for (auto _ : state) {
    try {
      InitEngine(g_desc);
    } catch (const core::crush_exception& crash) {
      ShutdownEngine();
      state.SkipWithError(crash.what());
      return;
    }
    ShutdownEngine();
  }
}

// (a)
void BM_FreadSameBytes(benchmark::State& state) {
  for (auto _ : state) g_reads.ReadAll();
}

// (b)
void BM_FreadParseDecode(benchmark::State& state) {
  for (auto _ : state) g_reads.ReadParseDecodeAll();
}

BENCHMARK(BM_EngineStartup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreadSameBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreadParseDecode)->Unit(benchmark::kMillisecond);

void PrintSummary(const bench::RatioReporter& reporter) {
  const double startup = reporter.TimeOf("BM_EngineStartup");
  const double plain = reporter.TimeOf("BM_FreadSameBytes");
  const double bare = reporter.TimeOf("BM_FreadParseDecode");
  if (startup > 0 && plain > 0) std::printf("start-up / (a) fread of the same bytes in time: %.1f\n", startup / plain);
  if (startup > 0 && bare > 0)
    std::printf("start-up / (b) fread + pugixml + libpng in time: %.2f (target <= 2.00)\n", startup / bare);
  std::printf("the start-up reads %zu files (%d XML parses, %d images):", g_reads.Reads().size(), g_reads.XmlCount(),
              g_reads.ImageCount());
  for (const bench::StartupReads::Read& read : g_reads.Reads()) std::printf(" %s", read.name.c_str());
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  bench::BenchArgs args = bench::ParseBenchArgs(argc, argv);
  std::string why;
  if (!bench::EnterBenchArchive(args.pak, g_desc, &why) ||
      !g_reads.Note(
          "the engine", [] { InitEngine(g_desc); }, zant::test::InBuildTree(ZANT_BENCH_DATA_DIR), &why)) {
    std::cerr << "zant_bench_engine_startup: " << why << "\n";
    return 1;
  }
  int rest_count = static_cast<int>(args.rest.size());
  const int status = bench::RunRatioBenchmarks(rest_count, args.rest.data(),
                                               {{"start-up rate / (b) rate (start-up at most twice (b) in time)",
                                                 "BM_EngineStartup", "BM_FreadParseDecode", 0.5}},
                                               &PrintSummary);
  std::error_code error;
  if (const char* home = std::getenv("XDG_DATA_HOME")) std::filesystem::remove_all(home, error);
  return status;
}
