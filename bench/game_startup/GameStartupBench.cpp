// The game's start-up on the headless back ends over the built resources.pak: InitEngine,
// the game object's 21 start-up steps and ShutdownEngine, against the least work they
// must do: a warm-up run notes every file it reads (bench/support/StartupReads), then the
// baseline reads the same bytes from the plain files under data/ with fread, parses each
// XML file with bare pugixml each time the run reads it, decodes each image with bare
// libpng and each WAV sample with the same decoder the mixer uses.
// Target: the start-up at most twice the baseline in time. Each step's share of the
// start-up is printed, the ratio last.
//   zant_bench_game_startup [--pak FILE] [benchmark options]
#include <benchmark/benchmark.h>

#include <chrono>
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
#include "game.h"
#include "tests/support/BuildTreePath.h"

#ifndef ZANT_BENCH_DATA_DIR
#define ZANT_BENCH_DATA_DIR "data"
#endif

namespace {

using namespace zant;

EngineDesc g_desc;
bench::StartupReads g_reads;
// Seconds spent in each start-up step over every measured run, and in the engine's own
// start and stop.
double g_step_seconds[CGame::kInitStepCount] = {};
double g_engine_seconds = 0.0;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// One whole start-up: the engine, every step in order, the depots destroyed again (their
// holders must be empty for the next run), the engine down.
void RunGameStartup(bool timed) {
  Clock::time_point at = Clock::now();
  InitEngine(g_desc);
  if (timed) g_engine_seconds += SecondsSince(at);
  {
    CGame game;
    const int count = game.GetInitStepCount();
    for (int step = 0; step < count; ++step) {
      at = Clock::now();
      game.InitStep(step);
      if (timed) g_step_seconds[step] += SecondsSince(at);
    }
    game.DestroyObjects();
  }
  at = Clock::now();
  ShutdownEngine();
  if (timed) g_engine_seconds += SecondsSince(at);
}

void BM_GameStartup(benchmark::State& state) {
  for (auto _ : state) {
    try {
      RunGameStartup(true);
    } catch (const core::crush_exception& crash) {
      ShutdownEngine();
      state.SkipWithError(crash.what());
      return;
    }
  }
}

// The baseline.
void BM_FreadParseDecode(benchmark::State& state) {
  for (auto _ : state) g_reads.ReadParseDecodeAll();
}

BENCHMARK(BM_GameStartup)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreadParseDecode)->Unit(benchmark::kMillisecond);

void PrintSummary(const bench::RatioReporter& reporter) {
  double total = g_engine_seconds;
  for (double seconds : g_step_seconds) total += seconds;
  if (total > 0) {
    std::printf("share of the start-up: engine start and stop %.1f %%", 100.0 * g_engine_seconds / total);
    for (int step = 0; step < CGame::kInitStepCount; ++step)
      std::printf(", step %d %.1f %%", step, 100.0 * g_step_seconds[step] / total);
    std::printf("\n");
  }
  std::printf("the start-up reads %zu files (%d XML parses, %d images, %d samples)\n", g_reads.Reads().size(),
              g_reads.XmlCount(), g_reads.ImageCount(), g_reads.SampleCount());
  const double startup = reporter.TimeOf("BM_GameStartup");
  const double bare = reporter.TimeOf("BM_FreadParseDecode");
  if (startup > 0 && bare > 0)
    std::printf("start-up / fread + pugixml + libpng + WAV decode in time: %.2f (target <= 2.00)\n", startup / bare);
}

}  // namespace

int main(int argc, char** argv) {
  bench::BenchArgs args = bench::ParseBenchArgs(argc, argv);
  std::string why;
  const bool entered = bench::EnterBenchArchive(args.pak, g_desc, &why);
  // Without an output the headless mixer is "no sound" and loads no sample, so step 19
  // would cost nothing; the driven output opens like a device and the samples decode.
  g_desc.driven_audio = true;
  bool ready =
      entered && g_reads.Note(
                     "the game", [] { RunGameStartup(false); }, zant::test::InBuildTree(ZANT_BENCH_DATA_DIR), &why);
  // Step 19's samples must be among the reads, or both sides would leave them out.
  if (ready && g_reads.SampleCount() == 0) {
    why = "the start-up read no sample: step 19 precached nothing";
    ready = false;
  }
  if (!ready) {
    std::cerr << "zant_bench_game_startup: " << why << "\n";
    return 1;
  }
  int rest_count = static_cast<int>(args.rest.size());
  const int status =
      bench::RunRatioBenchmarks(rest_count, args.rest.data(),
                                {{"start-up rate / baseline rate (start-up at most twice the baseline in time)",
                                  "BM_GameStartup", "BM_FreadParseDecode", 0.5}},
                                &PrintSummary);
  std::error_code error;
  if (const char* home = std::getenv("XDG_DATA_HOME")) std::filesystem::remove_all(home, error);
  return status;
}
