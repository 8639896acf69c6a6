// The chips field's line and move rules on the whole engine over the built resources.pak
// (headless, recording off), with the archive's chip kinds. Every figure is against the
// baseline, a bare scan: HasMatchAt over every cell of the same full 9 x 9 board, the
// cheapest complete look at it.
//   count moves: a full recount (two trial swaps per cell at most, two HasMatchAt each):
//                at least 1/8 of the scan's rate, and no allocation.
//   micro:       FindMatches after a move, FindHintMoves from the centre and from a corner,
//                reported in scans. Our levels are 8 x 8 or 9 x 9, so 9 x 9 is also the
//                largest field the content uses.
//   moves resolved: a seeded 9 x 9 level (5 types, locks, puzzle balls at 5 %) through the
//                real loader, every duration 0.001 s; the first available move swapped and
//                stepped by 0.001 s through the field's driver until rest: at least 1/400
//                of the scan's rate. The level starts again (untimed) when no move is left.
//   at rest:     UpdateCells on a board where nothing moves allocates nothing.
//   load:        the seeded level loaded with its initial fill, reported in scans.
// With --through-field, the game field over its test host (null device, recording off,
// nobody listening to the user events) against the chips' own parts:
//   through the field: the same level (with puzzle layers, so it stays in play) and the
//                same move policy played by clicks through CGameField to rest (explosions
//                dropped, as the chips' driver only records them): at least half the
//                moves per second of the chips field's driver.
//   idle frame:  the field's DoUpdate + DoRender at rest against the tiles' and chips' own
//                Update + Render: at most 1.5 times their cost, and no allocation.
//   store:       SaveLevelState of the 9 x 9 field against formatting the same attributes
//                into one reused string: at most 3 times its cost.
//   zant_bench_field [--pak FILE] [--through-field] [benchmark options]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchEngine.h"
#include "ChipsFieldDriver.h"
#include "FieldDriver.h"
#include "RatioReporter.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_chips.h"
#include "scenes/game/depots/level_text.h"
#include "scenes/game/gamefield/avail_move_hint.h"
#include "scenes/game/gamefield/cell_match_record.h"
#include "scenes/game/gamefield/chips_field.h"
#include "scenes/game/gamefield/game_field.h"
#include "scenes/game/gamefield/hint_move.h"
#include "scenes/game/gamefield/match_group.h"
#include "scenes/game/gamefield/parallel_line.h"
#include "scenes/game/level_play_statistics.h"
#include "xml/CXmlFile.h"

namespace {

constexpr int kSide = 9;
constexpr int kCells = kSide * kSide;

LockStatistics g_statistics;
std::unique_ptr<CChipsField> g_field;
int g_move_a = -1;  // a move, already made on the board of g_after_move
int g_move_b = -1;
std::unique_ptr<CChipsField> g_after_move;
long g_count_allocations = -1;
double g_counts = 0;

// Five of the level's types, no line anywhere, a few locked chips; seeded.
void PlaceBoard(CChipsField& field, const std::vector<int>& types, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<int> board(kCells, 0);
  for (int i = 0; i < kCells; ++i) {
    const int x = i % kSide;
    const int y = i / kSide;
    int t;
    do {
      t = types[rng() % types.size()];
    } while ((x >= 2 && board[i - 1] == t && board[i - 2] == t) ||
             (y >= 2 && board[i - kSide] == t && board[i - 2 * kSide] == t));
    board[i] = t;
    field.CreateChip(i, t, rng() % 10 == 0 ? 1 : 0, 0, 0.0f);
  }
  field.MarkDirty();
}

// A 9 x 9 level of active cells without chips, in the archive's first five ball kinds.
bool MakeFields(std::string* why) {
  const zant::xml_file_ptr common(new zant::CXmlFile("<Common cell_w='48' cell_h='48' min_line_for_match='3'/>", true));
  CreateCommonDepot(common->GetNode("Common"));
  CreateChipsDepot();
  const CChipsDepot* chips = GetChipsDepot();
  std::vector<int> types;
  for (const ChipDescEx& ball : chips->GetBalls())
    if (types.size() < 5) types.push_back(ball.type);
  if (types.size() < 5) {
    *why = "the archive has fewer than five ball kinds";
    return false;
  }

  LevelData data;
  data.width = data.height = kSide;
  data.allow_ball_types = 5;
  data.use_ball_types = types;
  for (int i = 0; i < kCells; ++i) {
    LevelCellData cell;
    cell.x = i % kSide;
    cell.y = i / kSide;
    cell.tile.type = 1;
    cell.ball.active = true;
    data.cells.push_back(cell);
  }
  const zant::xml_file_ptr level(new zant::CXmlFile(WriteLevelText(data), true));
  const zant::CXmlNode level_node = level->GetNode("Level");
  CreateLevelDepot(level_node);
  CChipsField::LoadSettings(common->GetNode("Common"));
  g_field = std::make_unique<CChipsField>(&g_statistics);
  g_field->Load(level_node, false);
  PlaceBoard(*g_field, types, 2026);
  if (g_field->GetMoveCount() == 0) {
    *why = "the board has no move";
    return false;
  }

  // The same board with its first move made.
  g_after_move = std::make_unique<CChipsField>(&g_statistics);
  g_after_move->Load(level_node, false);
  PlaceBoard(*g_after_move, types, 2026);
  g_after_move->GetMoveCount();
  const std::vector<int>& bits = g_after_move->GetMoveBits();
  for (int i = 0; i < kCells && g_move_a < 0; ++i) {
    if (bits[i] & 1) g_move_a = i, g_move_b = i + 1;
    if (bits[i] & 2) g_move_a = i, g_move_b = i + kSide;
  }
  const int type_a = g_after_move->GetChipType(g_move_a);
  const int type_b = g_after_move->GetChipType(g_move_b);
  g_after_move->CreateChip(g_move_a, type_b, 0, 0, 0.0f);
  g_after_move->CreateChip(g_move_b, type_a, 0, 0, 0.0f);
  if (!g_after_move->HasMatchAt(g_move_a) && !g_after_move->HasMatchAt(g_move_b)) {
    *why = "the move made no line";
    return false;
  }
  return true;
}

void BM_ScanBoard(benchmark::State& state) {
  const CChipsField& field = *g_field;
  for (auto _ : state) {
    int matches = 0;
    for (int i = 0; i < kCells; ++i) matches += field.HasMatchAt(i);
    benchmark::DoNotOptimize(matches);
  }
  state.SetItemsProcessed(state.iterations() * kCells);
}

void BM_CountMoves(benchmark::State& state) {
  CChipsField& field = *g_field;
  const long before = zant::bench::AllocationCount();
  for (auto _ : state) {
    field.MarkDirty();
    field.CountMoves();
    benchmark::DoNotOptimize(field.GetMoveBits().data());
  }
  g_count_allocations = zant::bench::AllocationCount() - before;
  g_counts = static_cast<double>(state.iterations());
  state.counters["moves"] = field.GetMoveCount();
}

void BM_FindMatchesAfterMove(benchmark::State& state) {
  std::vector<CellMatchRecord> records;
  std::vector<int> cells;
  std::vector<MatchGroup> groups;
  std::vector<ParallelLine> lines;
  for (auto _ : state) {
    g_after_move->FindMatches(g_move_a, g_move_b, records, cells, groups, lines);
    benchmark::DoNotOptimize(cells.data());
  }
  state.counters["cells"] = static_cast<double>(cells.size());
}

void FindHints(benchmark::State& state, int cell) {
  size_t found = 0;
  for (auto _ : state) {
    const auto list = g_field->FindHintMoves(cell);
    found = list->size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["hints"] = static_cast<double>(found);
}
void BM_FindHintMovesCentre(benchmark::State& state) { FindHints(state, kCells / 2); }
void BM_FindHintMovesCorner(benchmark::State& state) { FindHints(state, 0); }

// The driver's level: five types, generators on top, eight locked chips, puzzle balls at 5 %.
std::string g_driver_level;
std::unique_ptr<zant::gamedata::ChipsFieldDriver> g_driver;
double g_resolved_moves = 0;
double g_resolved_frames = 0;
long g_rest_allocations = -1;
double g_rest_frames = 0;
constexpr float kDriverDt = 0.001f;

bool MakeDriverLevel() {
  // The chips' and tiles' looks: a chip settles only in a look's DEFAULT.
  CreateFieldBallsDepot(kFieldBallsFile);
  CreateFieldTilesDepot(kFieldTilesFile);
  CreateFieldLocksDepot(kFieldLocksFile);
  CreateFieldFreezesDepot(kFieldFreezesFile);
  const CChipsDepot* chips = GetChipsDepot();
  LevelData data;
  data.width = data.height = kSide;
  data.allow_ball_types = 5;
  for (const ChipDescEx& ball : chips->GetBalls())
    if (data.use_ball_types.size() < 5) data.use_ball_types.push_back(ball.type);
  data.puzzle_ball_probability = 5.0f;
  data.puzzle_ball_power = 1;
  std::mt19937 rng(2027);
  for (int i = 0; i < kCells; ++i) {
    LevelCellData cell;
    cell.x = i % kSide;
    cell.y = i / kSide;
    cell.tile.type = 1;
    cell.ball.active = true;
    cell.ball.generator = cell.y == 0;
    if (cell.y >= 3 && rng() % 9 == 0) {
      cell.ball.chip_type = data.use_ball_types[rng() % data.use_ball_types.size()];
      cell.ball.lock = 1;
    }
    data.cells.push_back(cell);
  }
  g_driver_level = WriteLevelText(data);
  // Every duration 0.001 s.
  const zant::xml_file_ptr timings(new zant::CXmlFile(
      "<Common ball_fall_time_per_cell='0.001' ball_grow_time='0.001' ball_die_time='0.001' chest_die_time='0.001'"
      " twist_time='0.001' delay_after_break_freeze='0.001' delay_after_break_lock='0.001'"
      " delay_after_fly_away='0.001'><UserSwapBalls time='0.001' back_time='0.001'/></Common>",
      true));
  CChipsField::LoadSettings(timings->GetNode("Common"));
  g_driver = std::make_unique<zant::gamedata::ChipsFieldDriver>(5);
  return true;
}

// The driver's level loaded fresh (its initial fill included), stepped to rest.
void LoadDriverLevel() {
  const zant::xml_file_ptr level(new zant::CXmlFile(g_driver_level, true));
  std::string reason;
  g_driver->Load(level->GetNode("Level"), false, reason);
  g_driver->StepUntilRest(kDriverDt, 100000);
}

void BM_MovesResolved(benchmark::State& state) {
  LoadDriverLevel();
  const uint64_t first_frame = g_driver->Frames();
  uint64_t untimed_frames = 0;
  long moves = 0;
  for (auto _ : state) {
    const std::vector<int>& bits = g_driver->Chips().GetMoveBits();
    int a = -1;
    int b = -1;
    if (g_driver->Chips().GetMoveCount() > 0)
      for (int i = 0; i < kCells && a < 0; ++i) {
        if (bits[i] & 1)
          a = i, b = i + 1;
        else if (bits[i] & 2)
          a = i, b = i + kSide;
      }
    if (a < 0) {
      state.PauseTiming();
      const uint64_t before = g_driver->Frames();
      LoadDriverLevel();
      untimed_frames += g_driver->Frames() - before;
      state.ResumeTiming();
      continue;
    }
    g_driver->Swap(a, b);
    g_driver->StepUntilRest(kDriverDt, 100000);
    ++moves;
  }
  g_resolved_moves = static_cast<double>(moves);
  g_resolved_frames = static_cast<double>(g_driver->Frames() - first_frame - untimed_frames);
  state.counters["moves"] = g_resolved_moves;
}

void BM_UpdateCellsAtRest(benchmark::State& state) {
  LoadDriverLevel();
  CChipsField& field = g_driver->Chips();
  for (int i = 0; i < 10; ++i) field.UpdateCells(kDriverDt);  // nothing moves from here on
  const long before = zant::bench::AllocationCount();
  for (auto _ : state) field.UpdateCells(kDriverDt);
  g_rest_allocations = zant::bench::AllocationCount() - before;
  g_rest_frames = static_cast<double>(state.iterations());
}

void BM_LoadWithInitialFill(benchmark::State& state) {
  const zant::xml_file_ptr level(new zant::CXmlFile(g_driver_level, true));
  const zant::CXmlNode node = level->GetNode("Level");
  std::string reason;
  for (auto _ : state) g_driver->Load(node, true, reason);
}

// --- Through the game field (--through-field) ---

std::unique_ptr<FieldDriver> g_field_driver;
std::string g_field_level;
double g_field_moves = 0;
double g_field_frames = 0;  // reloads included
long g_idle_allocations = -1;
double g_idle_frames = 0;

// The driver's level with nine puzzle layers on every tile (a level without any ends once
// it has opened) and an hour to play.
bool MakeFieldLevel() {
  const zant::xml_file_ptr level(new zant::CXmlFile(g_driver_level, true));
  LevelData data;
  if (!ReadLevelData(level->GetNode("Level"), data)) return false;
  data.puzzles = {PuzzleLook{10, 0.0f}};
  data.play_time = 3600.0f;  // the time does not run out during a run
  for (LevelCellData& cell : data.cells) cell.tile.puzzle_count = 9;
  g_field_level = WriteLevelText(data);
  // The field's own settings over the same timings; its marks are made with the field.
  const zant::xml_file_ptr timings(new zant::CXmlFile(
      "<Common ball_fall_time_per_cell='0.001' ball_grow_time='0.001' ball_die_time='0.001' chest_die_time='0.001'"
      " twist_time='0.001' delay_after_break_freeze='0.001' delay_after_break_lock='0.001'"
      " delay_after_fly_away='0.001'><UserSwapBalls time='0.001' back_time='0.001'/></Common>",
      true));
  CGameField::LoadSettings(timings->GetNode("Common"));
  // The move hint counts down through every idle frame measured and never shows: the
  // frame at rest is what is measured, not the hint's emitter.
  for (int mode = 0; mode < CAvailMoveHint::kModeCount; ++mode) CAvailMoveHint::SetModeDelay(mode, 1e6f);
  return true;
}

// Resumed as a kept level (its chips as placed, the initial fill), stepped to rest. The
// field's driver is made here, after the chips' benchmarks: it moves the loop clock itself
// from then on.
void LoadFieldLevel() {
  if (!g_field_driver) {
    g_field_driver = std::make_unique<FieldDriver>();
    g_field_driver->Host().recording = false;
    g_field_driver->Host().pending.clear();
  }
  g_field_driver->Resume(g_field_level);
  g_field_driver->StepUntilIdle(kDriverDt, 100000);
}

void BM_MovesThroughField(benchmark::State& state) {
  LoadFieldLevel();
  const uint64_t first_frame = g_field_driver->Frames();
  long moves = 0;
  for (auto _ : state) {
    CChipsField& chips = g_field_driver->Field().GetChips();
    int a = -1;
    int b = -1;
    if (!g_field_driver->Field().IsFinished() && chips.GetMoveCount() > 0) {
      const std::vector<int>& bits = chips.GetMoveBits();
      for (int i = 0; i < kCells && a < 0; ++i) {
        if (bits[i] & 1)
          a = i, b = i + 1;
        else if (bits[i] & 2)
          a = i, b = i + kSide;
      }
    }
    if (a < 0) {
      state.PauseTiming();
      LoadFieldLevel();
      state.ResumeTiming();
      continue;
    }
    g_field_driver->ClickCell(a);
    g_field_driver->ClickCell(b);
    // To rest as the chips' driver rests: its explosions are only recorded, so here they
    // are dropped each frame rather than played out.
    CGameField& field = g_field_driver->Field();
    for (int frame = 0; frame < 100000; ++frame) {
      g_field_driver->Step(kDriverDt);
      field.ClearExplosions();
      if (field.IsIdle()) break;
    }
    ++moves;
  }
  g_field_moves = static_cast<double>(moves);
  g_field_frames = static_cast<double>(g_field_driver->Frames() - first_frame);
  state.counters["moves"] = g_field_moves;
}

void BM_FieldIdleFrame(benchmark::State& state) {
  LoadFieldLevel();
  CGameField& field = g_field_driver->Field();
  for (int i = 0; i < 10; ++i) g_field_driver->Step(kDriverDt);
  const long before = zant::bench::AllocationCount();
  for (auto _ : state) {
    field.DoUpdate(kDriverDt);
    field.DoRender();
  }
  g_idle_allocations = zant::bench::AllocationCount() - before;
  g_idle_frames = static_cast<double>(state.iterations());
}

void BM_LayersIdleFrame(benchmark::State& state) {
  LoadFieldLevel();
  CGameField& field = g_field_driver->Field();
  for (int i = 0; i < 10; ++i) g_field_driver->Step(kDriverDt);
  CTilesField& tiles = field.GetTiles();
  CChipsField& chips = field.GetChips();
  for (auto _ : state) {
    tiles.Update(kDriverDt);
    chips.UpdateCells(kDriverDt);
    tiles.Render(true);
    chips.Render();
  }
}

void BM_SaveLevelState(benchmark::State& state) {
  LoadFieldLevel();
  const CGameField& field = g_field_driver->Field();
  std::string text;
  LevelPlayStatistics statistics;
  for (auto _ : state) {
    field.SaveLevelState(text, statistics);
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(text.size());
}

// The cells' attributes as the stored text holds them, formatted into one reused string.
void BM_FormatCells(benchmark::State& state) {
  LoadFieldLevel();
  const CGameField& field = g_field_driver->Field();
  std::vector<LevelCellData> cells(kCells);
  for (int i = 0; i < kCells; ++i) {
    cells[i].x = i % kSide;
    cells[i].y = i / kSide;
    field.GetTiles().WriteTile(i, cells[i].tile);
    field.GetChips().WriteBall(i, cells[i].ball);
  }
  std::string text;
  char line[160];
  for (auto _ : state) {
    text.clear();
    for (const LevelCellData& c : cells) {
      const int n = std::snprintf(line, sizeof line,
                                  "<Cell x=\"%d\" y=\"%d\" >\n<Tile type=\"%d\" puzzle_count=\"%d\" />\n"
                                  "<Ball type=\"%d\" active=\"%d\" generator=\"%d\" lock=\"%d\"  /> </Cell>\n",
                                  c.x, c.y, c.tile.type, c.tile.puzzle_count, c.ball.chip_type, c.ball.active ? 1 : 0,
                                  c.ball.generator ? 1 : 0, c.ball.lock);
      text.append(line, static_cast<size_t>(n));
    }
    benchmark::DoNotOptimize(text.data());
  }
}

void RegisterThroughField() {
  benchmark::RegisterBenchmark("BM_MovesThroughField", BM_MovesThroughField)->Unit(benchmark::kNanosecond);
  benchmark::RegisterBenchmark("BM_FieldIdleFrame", BM_FieldIdleFrame)->Unit(benchmark::kNanosecond);
  benchmark::RegisterBenchmark("BM_LayersIdleFrame", BM_LayersIdleFrame)->Unit(benchmark::kNanosecond);
  benchmark::RegisterBenchmark("BM_SaveLevelState", BM_SaveLevelState)->Unit(benchmark::kNanosecond);
  benchmark::RegisterBenchmark("BM_FormatCells", BM_FormatCells)->Unit(benchmark::kNanosecond);
}

void PrintThroughField(const zant::bench::RatioReporter& reporter) {
  if (g_idle_allocations >= 0 && g_idle_frames > 0)
    std::printf("allocations per idle field frame: %.3f (target 0)\n",
                static_cast<double>(g_idle_allocations) / g_idle_frames);
  const double through = reporter.TimeOf("BM_MovesThroughField");
  if (through > 0 && g_field_moves > 0)
    std::printf("moves through the field: %.0f moves/s, %.1f frames per move (reloads included)\n", 1e9 / through,
                g_field_frames / g_field_moves);
}

BENCHMARK(BM_ScanBoard)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_CountMoves)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_FindMatchesAfterMove)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_FindHintMovesCentre)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_FindHintMovesCorner)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_MovesResolved)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_UpdateCellsAtRest)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_LoadWithInitialFill)->Unit(benchmark::kNanosecond);

void PrintScans(const zant::bench::RatioReporter& reporter) {
  const double scan = reporter.TimeOf("BM_ScanBoard");
  if (scan <= 0) return;
  for (const char* name :
       {"BM_CountMoves", "BM_FindMatchesAfterMove", "BM_FindHintMovesCentre", "BM_FindHintMovesCorner"}) {
    const double time = reporter.TimeOf(name);
    if (time > 0) std::printf("%s: %.2f scans\n", name, time / scan);
  }
  if (g_count_allocations >= 0 && g_counts > 0)
    std::printf("allocations per CountMoves: %.3f (target 0)\n", static_cast<double>(g_count_allocations) / g_counts);
  const double resolved = reporter.TimeOf("BM_MovesResolved");
  if (resolved > 0 && g_resolved_moves > 0) {
    std::printf("moves resolved: %.0f moves/s, %.1f frames per move, %.1f scans per move (target <= 400)\n",
                1e9 / resolved, g_resolved_frames / g_resolved_moves, resolved / scan);
  }
  for (const char* name : {"BM_UpdateCellsAtRest", "BM_LoadWithInitialFill"}) {
    const double time = reporter.TimeOf(name);
    if (time > 0) std::printf("%s: %.2f scans\n", name, time / scan);
  }
  if (g_rest_allocations >= 0 && g_rest_frames > 0)
    std::printf("allocations per frame at rest: %.3f (target 0)\n",
                static_cast<double>(g_rest_allocations) / g_rest_frames);
}

}  // namespace

int main(int argc, char** argv) {
  zant::bench::BenchArgs args = zant::bench::ParseBenchArgs(argc, argv);
  const bool through_field = args.TakeFlag("--through-field");
  if (through_field) RegisterThroughField();
  zant::bench::BenchEngine engine;
  if (!engine.StartOrReport(args.pak, false, "zant_bench_field")) return 1;
  std::string why;
  int status = 1;
  if (MakeFields(&why) && MakeDriverLevel() && (!through_field || MakeFieldLevel())) {
    int rest_count = static_cast<int>(args.rest.size());
    status = zant::bench::RunRatioBenchmarks(
        rest_count, args.rest.data(),
        {{"CountMoves / bare scan", "BM_CountMoves", "BM_ScanBoard", 0.125},
         {"moves resolved / bare scan", "BM_MovesResolved", "BM_ScanBoard", 0.0025},
         {"moves through the field / through the chips' driver", "BM_MovesThroughField", "BM_MovesResolved", 0.5},
         {"idle field frame / tiles and chips alone", "BM_FieldIdleFrame", "BM_LayersIdleFrame", 1.0 / 1.5},
         {"SaveLevelState 9 x 9 / formatting its cells", "BM_SaveLevelState", "BM_FormatCells", 1.0 / 3.0}},
        [](const zant::bench::RatioReporter& reporter) {
          PrintScans(reporter);
          PrintThroughField(reporter);
        });
  } else {
    std::cerr << "zant_bench_field: " << why << "\n";
  }
  g_field_driver.reset();
  g_driver.reset();
  g_after_move.reset();
  g_field.reset();
  DestroyFieldFreezesDepot();
  DestroyFieldLocksDepot();
  DestroyFieldTilesDepot();
  DestroyFieldBallsDepot();
  CChipsField::ResetSettings();
  CGameField::ResetSettingsForTest();
  DestroyLevelDepot();
  DestroyChipsDepot();
  DestroyCommonDepot();
  engine.Stop();
  return status;
}
