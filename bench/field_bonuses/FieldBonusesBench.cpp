// A lightning run on the game field over its test host, headless, on the bonus harness's
// fixture: its depots, its 6 x 5 board and its bonuses file (ten strikes, one kept for a
// puzzle tile, start delays up to 0.5 s, 0.2 s to the hit), with its timed stand-in
// emitters in place of the particle library.
//   lightning frame: the running lightning's Update, from the frame after its activation
//                to its end (the field stepped between frames, untimed), against a bare
//                walk of the same ten strike records that only looks at their states and
//                timers (the frame also updates the strikes' emitters; the field's breaks
//                are timed apart): at least 1/4 of the walk's rate.
//   allocations: from the frame after activation to the end of each run, what the
//                lightning's updates allocate apart from the field's breaks (counted
//                apart, through a data source that forwards to the field) and its emitters'
//                updates (the stand-ins allocate nothing): target 0. Activation is counted
//                apart and printed.
//   phoenix / twist runs: the same count of allocations from the frame after activation to
//                the end of each run, the field's breaks and swaps apart: target 0.
//   hover, star armed: a 12 x 12 field, the pointer crossing one cell per frame with the
//                star armed (its affected cells: every ready chip of the hovered colour)
//                against the same frames with nothing armed: at least 1/1.15 of that rate;
//                after the first frame, 0 allocations per armed frame.
//   zant_bench_field_bonuses [benchmark options]
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "BonusesHarness.h"
#include "FieldDriver.h"
#include "RatioReporter.h"
#include "scenes/game/depots/bonus_data_source.h"
#include "scenes/game/depots/bonus_interface.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_bonuses.h"
#include "scenes/game/depots/game_data_bonuses_impl/strike_selection.h"
#include "scenes/game/gamefield/bonus_selection.h"
#include "scenes/game/gamefield/game_field.h"

namespace {

constexpr int kLightningIndex = 4;
constexpr int kPhoenixIndex = 5;
constexpr int kTwistIndex = 6;
constexpr int kStarIndex = 7;

// The field's answers, with what its breaks allocate counted apart.
class CountingBonusSource final : public IBonusDataSource {
public:
  explicit CountingBonusSource(IBonusDataSource& field) : _field(field) {}

  zant::core::vec2 GetTargetPosition(int index) const override { return _field.GetTargetPosition(index); }
  zant::core::vec2 GetTimeTargetPosition() const override { return _field.GetTimeTargetPosition(); }
  bool IsCellValid(int cell) const override { return _field.IsCellValid(cell); }
  int GetTilePuzzleCount(int cell) const override { return _field.GetTilePuzzleCount(cell); }
  bool HasChip(int cell) const override { return _field.HasChip(cell); }
  bool IsCellPlaced(int cell) const override { return _field.IsCellPlaced(cell); }
  bool IsChipReady(int cell) const override { return _field.IsChipReady(cell); }
  bool IsMultiBall(int cell) const override { return _field.IsMultiBall(cell); }
  bool IsPrizeBall(int cell) const override { return _field.IsPrizeBall(cell); }
  bool IsChipLocked(int cell) const override { return _field.IsChipLocked(cell); }
  bool IsCellFrozen(int cell) const override { return _field.IsCellFrozen(cell); }
  bool IsChipAvailable(int cell) const override { return _field.IsChipAvailable(cell); }
  int GetChipType(int cell) const override { return _field.GetChipType(cell); }
  bool DestroyCells(int cell, int hits, bool score) override {
    const long before = zant::bench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    const bool broke = _field.DestroyCells(cell, hits, score);
    field_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    field_allocations += zant::bench::AllocationCount() - before;
    return broke;
  }
  void FreezeTime(float seconds) override { _field.FreezeTime(seconds); }
  bool SwapCells(int a, int b) override {
    const long before = zant::bench::AllocationCount();
    const bool swapped = _field.SwapCells(a, b);
    field_allocations += zant::bench::AllocationCount() - before;
    return swapped;
  }
  void SetMultiplierForMoves(int multiplier, int moves) override { _field.SetMultiplierForMoves(multiplier, moves); }
  void SetMultiplierForTime(int multiplier, float seconds) override {
    _field.SetMultiplierForTime(multiplier, seconds);
  }
  void OnBonusUsed(int index) override { _field.OnBonusUsed(index); }
  void AddFlyingChip(std::shared_ptr<CFlyingChip> flight) override { _field.AddFlyingChip(std::move(flight)); }

  long field_allocations = 0;
  double field_seconds = 0;

private:
  IBonusDataSource& _field;
};

std::unique_ptr<zant::test::BonusesPlay> g_play;
std::unique_ptr<CountingBonusSource> g_source;
std::shared_ptr<IBonus> g_lightning;
long g_own_allocations = 0;
long g_activation_allocations = 0;
double g_frames = 0;
double g_runs = 0;

// A new lightning on a field brought back to rest; the board again once the strikes have
// emptied it (it has no generators).
void StartLightning() {
  FieldDriver& driver = g_play->Driver();
  driver.StepUntilIdle(zant::test::BonusesPlay::kFrame, 100000);
  int ready = 0;
  for (int cell = 0; cell < driver.Field().GetChips().GetCellCount(); ++cell) ready += driver.Field().IsChipReady(cell);
  if (ready < 20) {
    g_play->Reload();
    driver.StepUntilIdle(zant::test::BonusesPlay::kFrame, 100000);
  }
  g_lightning = GetBonusDepot()->CreateBonus(kLightningIndex, g_source.get());
  const long before = zant::bench::AllocationCount();
  g_lightning->Apply(-1);
  g_activation_allocations += zant::bench::AllocationCount() - before;
  g_runs += 1;
}

void BM_LightningFrame(benchmark::State& state) {
  FieldDriver& driver = g_play->Driver();
  StartLightning();
  for (auto _ : state) {
    if (!g_lightning->IsActive()) StartLightning();
    const long field_before = g_source->field_allocations;
    const double field_time_before = g_source->field_seconds;
    const long before = zant::bench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    g_lightning->Update(zant::test::BonusesPlay::kFrame);
    const auto end = std::chrono::steady_clock::now();
    g_own_allocations += zant::bench::AllocationCount() - before - (g_source->field_allocations - field_before);
    // The field's breaks are its own work, timed apart like their allocations.
    state.SetIterationTime(std::chrono::duration<double>(end - start).count() -
                           (g_source->field_seconds - field_time_before));
    g_frames += 1;
    driver.Step(zant::test::BonusesPlay::kFrame);
  }
}

// The same ten records, only their states and timers looked at.
void BM_StrikeWalk(benchmark::State& state) {
  std::vector<StrikeRecord> strikes(10);
  for (StrikeRecord& strike : strikes) {
    strike.state = StrikeRecord::WAITING;
    strike.timer.Restart(1000000);
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    int waiting = 0;
    for (StrikeRecord& strike : strikes) {
      if (strike.state == StrikeRecord::WAITING && strike.timer.IsExpired()) strike.state = StrikeRecord::STRIKING;
      waiting += strike.state == StrikeRecord::WAITING;
    }
    benchmark::DoNotOptimize(waiting);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

// Runs of one kind from the frame after activation to their ends; a fresh board for each.
struct KindRuns {
  long own_allocations = 0;
  double frames = 0;
  double runs = 0;
};
KindRuns g_phoenix_runs;
KindRuns g_twist_runs;

void BM_KindRun(benchmark::State& state, int index, KindRuns& runs) {
  FieldDriver& driver = g_play->Driver();
  std::shared_ptr<IBonus> bonus;
  for (auto _ : state) {
    if (!bonus || !bonus->IsActive()) {
      state.PauseTiming();
      g_play->Reload();
      driver.StepUntilIdle(zant::test::BonusesPlay::kFrame, 100000);
      bonus = GetBonusDepot()->CreateBonus(index, g_source.get());
      int cell = -1;
      for (int at = 0; cell < 0 && at < driver.Field().GetChips().GetCellCount(); ++at)
        if (bonus->CanApply(at)) cell = at;
      bonus->Apply(index == 6 ? -1 : cell);
      runs.runs += 1;
      state.ResumeTiming();
    }
    const long field_before = g_source->field_allocations;
    const long before = zant::bench::AllocationCount();
    bonus->Update(zant::test::BonusesPlay::kFrame);
    runs.own_allocations += zant::bench::AllocationCount() - before - (g_source->field_allocations - field_before);
    runs.frames += 1;
    state.PauseTiming();
    driver.Step(zant::test::BonusesPlay::kFrame);
    state.ResumeTiming();
  }
}

// 12 x 12 of the five colours, no three in a row.
std::string HoverBoard() {
  std::string text = "play_time 600\nboard\n";
  for (int row = 0; row < 12; ++row) {
    for (int column = 0; column < 12; ++column)
      text += std::string(column ? " " : "") + "10c" + std::to_string(1 + (column + 2 * row) % 5);
    text += "\n";
  }
  return text;
}

long g_hover_allocations = 0;
double g_hover_frames = 0;

void BM_Hover(benchmark::State& state, bool armed) {
  FieldDriver& driver = g_play->Driver();
  std::string reason;
  if (!driver.LoadBoard(HoverBoard(), false, &reason)) {
    state.SkipWithError(("the 12 x 12 board was refused: " + reason).c_str());
    return;
  }
  driver.StepUntilIdle(zant::test::BonusesPlay::kFrame, 100000);
  if (armed && !driver.SelectBonus(kStarIndex)) {
    state.SkipWithError("the star did not arm");
    return;
  }
  driver.render = true;
  // The harness driver's pointer does not reach the field's own hover step, so the frame
  // asks the selection for the hovered cell's affected cells as that step does.
  std::vector<int> affected;
  affected.reserve(144);
  int cell = 0;
  bool first = true;
  for (auto _ : state) {
    const long before = zant::bench::AllocationCount();
    driver.Hover(cell);
    if (armed) driver.Field().GetBonusSelection().GetAffectedCells(cell, affected);
    driver.Step(zant::test::BonusesPlay::kFrame);
    benchmark::DoNotOptimize(affected.data());
    if (armed && !first) {
      g_hover_allocations += zant::bench::AllocationCount() - before;
      g_hover_frames += 1;
    }
    first = false;
    cell = (cell + 1) % 144;
  }
  driver.Field().UnselectBonus(false);
  driver.render = false;
  g_play->Reload();
}

void BM_HoverStarArmed(benchmark::State& state) { BM_Hover(state, true); }
void BM_HoverNothingArmed(benchmark::State& state) { BM_Hover(state, false); }
void BM_PhoenixRun(benchmark::State& state) { BM_KindRun(state, kPhoenixIndex, g_phoenix_runs); }
void BM_TwistRun(benchmark::State& state) { BM_KindRun(state, kTwistIndex, g_twist_runs); }

BENCHMARK(BM_LightningFrame)->UseManualTime()->Unit(benchmark::kNanosecond);
BENCHMARK(BM_PhoenixRun)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_TwistRun)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_HoverStarArmed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HoverNothingArmed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StrikeWalk)->UseManualTime()->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
  g_play = std::make_unique<zant::test::BonusesPlay>(zant::test::kBonusesHarnessDocument);
  if (!g_play->Ready() || !GetBonusDepot()->CreateBonus(kLightningIndex, nullptr)) {
    std::fprintf(stderr, "zant_bench_field_bonuses: the fixture did not load: %s\n", g_play->Why().c_str());
    return 1;
  }
  g_source = std::make_unique<CountingBonusSource>(g_play->Driver().Field());
  const int status = zant::bench::RunRatioBenchmarks(
      argc, argv,
      {{"lightning frame / bare walk of its strikes", "BM_LightningFrame", "BM_StrikeWalk", 0.25},
       {"hover frame, star armed / nothing armed", "BM_HoverStarArmed", "BM_HoverNothingArmed", 1.0 / 1.15}},
      [](const zant::bench::RatioReporter&) {
        if (g_frames > 0)
          std::printf("allocations per lightning frame after activation, outside the field's breaks: %.3f (target 0)\n",
                      static_cast<double>(g_own_allocations) / g_frames);
        if (g_runs > 0)
          std::printf(
              "%.0f runs of %.1f frames; allocations per activation: %.1f; the field's breaks: %.2f per frame "
              "(apart)\n",
              g_runs, g_frames / g_runs, static_cast<double>(g_activation_allocations) / g_runs,
              static_cast<double>(g_source->field_allocations) / g_frames);
        for (const auto& kind : {std::make_pair("phoenix", &g_phoenix_runs), std::make_pair("twist", &g_twist_runs)})
          if (kind.second->frames > 0)
            std::printf(
                "allocations per %s frame after activation, outside the field's work: %.3f (target 0); %.0f runs\n",
                kind.first, static_cast<double>(kind.second->own_allocations) / kind.second->frames, kind.second->runs);
        if (g_hover_frames > 0)
          std::printf("allocations per hover frame with the star armed, after the first: %.3f (target 0)\n",
                      static_cast<double>(g_hover_allocations) / g_hover_frames);
      });
  g_lightning.reset();
  g_source.reset();
  g_play.reset();
  return status;
}
