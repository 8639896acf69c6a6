// Field objects on the whole engine over the built resources.pak, on the headless back
// ends with the null device (the recording device with recording off).
//   switch: SetState between two states that share every alias (the parts are kept)
//           against two that share none (every part is made anew); the masks exist for
//           the first, so it should be at least 10 times the rate, with no allocation.
//   draw:   Update and Render of 81 chip objects of one sprite each (a 9×9 field)
//           against 81 bare sprites of the same alias: at most 1.2 times the time.
// The looks are the benchmark's own file, over sprites and emitters the archive has.
//   zant_bench_field_objects [--pak FILE] [benchmark options]
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchEngine.h"
#include "RatioReporter.h"
#include "kernel/IGraphics.h"
#include "kernel/kernel.h"
#include "objects/AEmitter.h"
#include "objects/CSprite.h"
#include "resources/ISpriteCache.h"
#include "resources/resources.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/field_object_state.h"
#include "scenes/game/gamefield/chip_field_object.h"
#include "xml/CXmlFile.h"

namespace {

constexpr int kFieldSide = 9;
constexpr float kCell = 48.0f;

// Type 1: DEFAULT and STOP share all three aliases; SELECT shares none with them.
// Type 2: a chip of one sprite.
constexpr const char* kBenchBalls =
    "<Balls>"
    "<Ball type='1' size='48 48'>"
    "<State name='DEFAULT' sprite='icon_star' emitter='sparks' sprite_2='check_mark'/>"
    "<State name='STOP' sprite='icon_star' emitter='sparks' sprite_2='check_mark'/>"
    "<State name='SELECT' sprite='icon_coin' emitter='smoke' sprite_2='icon_check'/>"
    "</Ball>"
    "<Ball type='2' size='48 48'><State name='DEFAULT' sprite='icon_heart'/></Ball>"
    "</Balls>";
constexpr const char* kDrawnAlias = "icon_heart";

long g_sharing_allocations = -1;
double g_sharing_switches = 0;

bool HasLooks(benchmark::State& state) {
  for (const char* alias : {"icon_star", "check_mark", "icon_coin", "icon_check", "icon_heart"})
    if (!zant::resources::sprites->HasSprite(alias)) {
      state.SkipWithError((std::string("no sprite '") + alias + "' in the archive").c_str());
      return false;
    }
  return true;
}

// A chip in `from`, its emitter looping so a kept one never needs restarting.
bool MakeChip(benchmark::State& state, CChipFieldObject& chip, int from) {
  if (!HasLooks(state)) return false;
  if (!chip.SetState(from) || !chip.GetEmitter() || !chip.GetSprite() || !chip.GetSprite2()) {
    state.SkipWithError("the chip did not build its three parts");
    return false;
  }
  chip.GetEmitter()->SetLoop(true);
  return true;
}

void BM_SwitchSharingAll(benchmark::State& state) {
  CChipFieldObject chip(1, 200, 200, 0);
  if (!MakeChip(state, chip, DEFAULT)) return;
  const auto sprite = chip.GetSprite();
  const long before = zant::bench::AllocationCount();
  for (auto _ : state) {
    chip.SetState(STOP);
    chip.SetState(DEFAULT);
  }
  const long allocations = zant::bench::AllocationCount() - before;
  if (chip.GetSprite() != sprite) state.SkipWithError("the sharing switch rebuilt the sprite");
  g_sharing_allocations = allocations;
  g_sharing_switches = 2.0 * static_cast<double>(state.iterations());
  state.counters["allocs_per_switch"] = static_cast<double>(allocations) / g_sharing_switches;
  state.SetItemsProcessed(state.iterations() * 2);
}

void BM_SwitchSharingNone(benchmark::State& state) {
  CChipFieldObject chip(1, 200, 200, 0);
  if (!MakeChip(state, chip, DEFAULT)) return;
  for (auto _ : state) {
    chip.SetState(SELECT);
    chip.SetState(DEFAULT);
  }
  state.SetItemsProcessed(state.iterations() * 2);
}

template <typename Object>
void DrawField(benchmark::State& state, std::vector<Object>& objects) {
  zant::IGraphics& graphics = *zant::kernel::graphics.Get();
  for (auto _ : state) {
    graphics.BeginScene(nullptr);
    for (auto& object : objects) object->Update(1.0f / 60.0f);
    for (auto& object : objects) object->Render();
    graphics.EndScene();
  }
  state.SetItemsProcessed(state.iterations() * kFieldSide * kFieldSide);
}

void BM_DrawChipObjects(benchmark::State& state) {
  if (!HasLooks(state)) return;
  std::vector<std::unique_ptr<CChipFieldObject>> chips;
  for (int i = 0; i < kFieldSide * kFieldSide; ++i) {
    chips.push_back(
        std::make_unique<CChipFieldObject>(2, kCell * (i % kFieldSide + 1), kCell * (i / kFieldSide + 1), 0));
    if (!chips.back()->SetState(DEFAULT) || chips.back()->GetEmitter() || chips.back()->GetSprite2()) {
      state.SkipWithError("a chip is not one sprite");
      return;
    }
  }
  DrawField(state, chips);
}

void BM_DrawBareSprites(benchmark::State& state) {
  if (!HasLooks(state)) return;
  const zant::SpriteDesc& desc = zant::resources::sprites->GetSprite(kDrawnAlias);
  std::vector<std::unique_ptr<zant::CSprite>> sprites;
  for (int i = 0; i < kFieldSide * kFieldSide; ++i) {
    sprites.push_back(std::make_unique<zant::CSprite>(desc, kCell * (i % kFieldSide + 1), kCell * (i / kFieldSide + 1),
                                                      kCell, kCell, 0.0f));
    sprites.back()->SetHotSpot(kCell / 2, kCell / 2);
  }
  DrawField(state, sprites);
}

BENCHMARK(BM_SwitchSharingAll)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_SwitchSharingNone)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_DrawChipObjects)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawBareSprites)->Unit(benchmark::kMicrosecond);

void PrintAllocations(const zant::bench::RatioReporter&) {
  if (g_sharing_allocations >= 0 && g_sharing_switches > 0)
    std::printf("allocations per sharing switch: %.3f (target 0)\n",
                static_cast<double>(g_sharing_allocations) / g_sharing_switches);
}

// The looks go to a file of their own, read by the loader as the game reads its own.
bool LoadLooks(std::string* path) {
  char name[] = "/tmp/zant_bench_field_balls-XXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return false;
  const size_t length = std::strlen(kBenchBalls);
  const bool written = write(fd, kBenchBalls, length) == static_cast<ssize_t>(length);
  close(fd);
  *path = name;
  if (!written) return false;
  const zant::xml_file_ptr common(new zant::CXmlFile("<Common cell_w='48' cell_h='48'/>", true));
  CreateCommonDepot(common->GetNode("Common"));
  CreateFieldBallsDepot(name);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  zant::bench::BenchArgs args = zant::bench::ParseBenchArgs(argc, argv);
  zant::bench::BenchEngine engine;
  if (!engine.StartOrReport(args.pak, false, "zant_bench_field_objects")) return 1;
  std::string looks;
  if (!LoadLooks(&looks)) {
    std::cerr << "zant_bench_field_objects: cannot write the looks file\n";
    engine.Stop();
    return 1;
  }
  int rest_count = static_cast<int>(args.rest.size());
  // Ratios of rates: 1 / 1.2 is "at most 1.2 times the bare sprites' time".
  const int status = zant::bench::RunRatioBenchmarks(
      rest_count, args.rest.data(),
      {{"SetState keeping all parts / rebuilding all parts", "BM_SwitchSharingAll", "BM_SwitchSharingNone", 10.0},
       {"81 chip objects / 81 bare sprites (update + render)", "BM_DrawChipObjects", "BM_DrawBareSprites", 1.0 / 1.2}},
      &PrintAllocations);
  DestroyFieldBallsDepot();
  DestroyCommonDepot();
  std::remove(looks.c_str());
  engine.Stop();
  return status;
}
