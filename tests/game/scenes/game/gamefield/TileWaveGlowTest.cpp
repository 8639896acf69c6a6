// The light wave over the tiles (diagonal by diagonal on the loop clock, busy tiles left
// alone, stopped after its pass or at once) and the glow of the last puzzle tiles (on the
// play clock, its emitters from the glow look), played through the field's driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/clock.h"
#include "objects/AEmitter.h"
#include "scenes/game/depots/field_object_state.h"
#include "support/FieldDriverFixture.h"

namespace {

using namespace zant;

// Floors 1 and 2 light with the wave and glow; floor 2 also heats (so it can be kept
// busy); floor 3 has no wave look. The puzzle looks 10 and 11 glow and break but take no
// part in the wave; look 12 (the wave boards' one layer, so their level does not end
// at once) takes part.
const char* const kWaveGlowTileLooks =
    "<Tiles>"
    "<Tile type='1' default_emitter='glint'><State name='DEFAULT'/>"
    "<State name='LIGHTWAVE' switch_sound='ping' switch_effect='flash'/>"
    "<State name='GLOW' switch_effect='glowfx'/></Tile>"
    "<Tile type='2' default_emitter='glint'><State name='DEFAULT'/><State name='LIGHTWAVE'/>"
    "<State name='PRE_SUPER'/><State name='SUPER'/></Tile>"
    "<Tile type='3' default_emitter='glint'><State name='DEFAULT'/></Tile>"
    "<Tile type='10' default_emitter='glint'><State name='DEFAULT'/>"
    "<State name='GLOW' switch_sound='hum' switch_effect='glowfx'/><State name='DEAD'/></Tile>"
    "<Tile type='11' default_emitter='glint'><State name='DEFAULT'/>"
    "<State name='GLOW' switch_effect='glowfx'/><State name='DEAD'/></Tile>"
    "<Tile type='12' default_emitter='glint'><State name='DEFAULT'/><State name='LIGHTWAVE'/></Tile>"
    "</Tiles>";

// A 9 x 9 board of floor 1 whose chips make no line but leave moves (pairs along a row,
// alternating down a column), so the field rests without killing chips.
std::string WaveGlowNineByNine() {
  std::string board = "play_time 600\npuzzle 12 0\nboard\n";
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 9; ++column) {
      board += (row == 4 && column == 4 ? "11c" : "10c") + std::to_string((column / 2 + row) % 2 + 1);
      board += column == 8 ? "\n" : " ";
    }
  }
  return board;
}

// Frames of 1/1024 s: their sums are exact in float and double, so both clocks pass
// every whole millisecond and a timer is seen to expire on its very millisecond.
constexpr float kWaveGlowDt = 1.0f / 1024.0f;

class TileWaveGlowTest : public test::FieldDriverTest {
protected:
  TileWaveGlowTest() {
    driver.reset();
    DestroyFieldTilesDepot();
    fs->files["tiles.xml"] = kWaveGlowTileLooks;
    CreateFieldTilesDepot("tiles.xml");
    particles.known.push_back("glowfx");
    driver = std::make_unique<FieldDriver>();
    driver->render = false;
  }
  ~TileWaveGlowTest() override {
    driver.reset();
    CTilesField::LoadTilesFieldSettings(test::XmlRoot("<Common/>"));
  }

  static void LoadTileSettings(const std::string& parts) {
    CTilesField::LoadTilesFieldSettings(test::XmlRoot("<Common>" + parts + "</Common>"));
  }
  // A field that has not opened yet, as a scene has before its next level.
  void NewDriver() {
    driver.reset();
    driver = std::make_unique<FieldDriver>();
    driver->render = false;
  }
  void Open(const std::string& board) {
    LoadBoard(board);
    Settle();
  }

  CTilesField& Tiles() { return Field().GetTiles(); }
  int State(int cell) { return Tiles().Tiles()[static_cast<size_t>(cell)].object.GetState(); }
  static uint32_t LoopMs() { return core::loop_clock::NowMs(); }
  uint32_t PlayMs() { return Host().PlayTimeMs(); }
  // Frames until the condition holds; false after max_ms of the loop's clock.
  template <class Condition>
  bool StepUntil(Condition condition, uint32_t max_ms) {
    const uint32_t end = LoopMs() + max_ms;
    while (LoopMs() < end) {
      if (condition()) return true;
      Frame();
    }
    return condition();
  }
  void StepMs(uint32_t ms) {
    const uint32_t end = LoopMs() + ms;
    while (LoopMs() < end) Frame();
  }
  // One frame; the emitters made in it are tallied and the call list emptied, which
  // would otherwise grow by every emitter's update of every frame.
  void Frame() {
    driver->Step(kWaveGlowDt);
    for (const std::string& call : calls)
      if (call.rfind("CreateEmitter(", 0) == 0) creations.push_back(call);
    calls.clear();
  }
  std::vector<int> CellsIn(int state) {
    std::vector<int> cells;
    for (const TileCell& slot : Tiles().Tiles())
      if (slot.object.GetState() == state) cells.push_back(slot.cell);
    return cells;
  }
  int Created(const std::string& alias) const {
    return static_cast<int>(std::count_if(creations.begin(), creations.end(), [&](const std::string& call) {
      return call.rfind("CreateEmitter(" + alias + ",", 0) == 0;
    }));
  }
  // Every glow emitter that is still alive stops emitting, as a played-out emitter does.
  void EndGlowEmitters() {
    for (const GlowItem& item : Tiles().GetGlowItems())
      if (auto emitter = std::dynamic_pointer_cast<test::RecordingEmitter>(item.emitter)) emitter->emitting = false;
  }
  std::vector<int> GlowSlots() {
    std::vector<int> slots;
    for (const GlowItem& item : Tiles().GetGlowItems())
      if (item.slot != -1) slots.push_back(item.slot);
    return slots;
  }

  // "CreateEmitter(alias,(x,y),start)" of every emitter made in a frame, in order.
  std::vector<std::string> creations;
};

// --- The light wave ---

TEST_F(TileWaveGlowTest, ANineByNineWaveLightsSeventeenDiagonalsThenPausesTwentySeconds) {
  LoadBoard(WaveGlowNineByNine());
  EXPECT_EQ(Tiles().GetWaveState(), 0) << "a loaded level waits for play";
  ASSERT_TRUE(StepUntil([&] { return Tiles().GetWaveState() == 1; }, 1000)) << "play begins";
  const uint32_t opened = LoopMs();

  // The schedule: every tile, diagonal by diagonal from the top left, 0.1 s apart.
  const std::vector<WaveStep>& schedule = Tiles().GetWaveSchedule();
  ASSERT_EQ(schedule.size(), 81u);
  std::set<uint32_t> delays;
  int last_diagonal = 0;
  for (const WaveStep& step : schedule) {
    const int diagonal = step.cell % 9 + step.cell / 9;
    EXPECT_GE(diagonal, last_diagonal) << "cell " << step.cell << " is out of diagonal order";
    last_diagonal = diagonal;
    EXPECT_EQ(step.delay_ms, static_cast<uint32_t>(100 * diagonal)) << "cell " << step.cell;
    delays.insert(step.delay_ms);
  }
  EXPECT_EQ(delays.size(), 17u);
  EXPECT_EQ(*delays.rbegin(), 1600u);

  // Each tile's first lit and unlit moment, from the start of the wave.
  ASSERT_TRUE(StepUntil([&] { return State(0) == LIGHTWAVE; }, 25000));
  const uint32_t start = LoopMs();
  EXPECT_EQ(start - opened, 20000u) << "the first pause";
  std::map<int, uint32_t> lit, unlit;
  ASSERT_TRUE(StepUntil(
      [&] {
        for (int cell = 0; cell < 81; ++cell) {
          if (State(cell) == LIGHTWAVE && !lit.count(cell)) lit[cell] = LoopMs() - start;
          if (State(cell) == DEFAULT && lit.count(cell) && !unlit.count(cell)) unlit[cell] = LoopMs() - start;
        }
        return Tiles().GetWaveState() == 1;
      },
      3000));
  const uint32_t ended = LoopMs() - start;
  ASSERT_EQ(lit.size(), 81u);
  for (int cell = 0; cell < 81; ++cell) {
    const uint32_t diagonal = static_cast<uint32_t>(cell % 9 + cell / 9);
    EXPECT_EQ(lit[cell], 100 * diagonal) << "cell " << cell << " lit";
    EXPECT_EQ(unlit[cell], 100 * diagonal + 100) << "cell " << cell << " unlit";
  }
  EXPECT_EQ(lit[80], 1600u) << "the last diagonal";
  EXPECT_EQ(ended, 1700u) << "the wave ends as its last tile goes out";

  // The next wave starts 20 s after the last tile went out; nothing is lit meanwhile.
  const uint32_t rest = LoopMs();
  ASSERT_TRUE(StepUntil([&] { return !CellsIn(LIGHTWAVE).empty(); }, 25000));
  EXPECT_EQ(LoopMs() - rest, 20000u);
  EXPECT_EQ(CellsIn(LIGHTWAVE), std::vector<int>{0});
  // The wave's switches are silent and add no effect.
  EXPECT_EQ(std::count(Sounds().begin(), Sounds().end(), "queued ping"), 0);
  EXPECT_EQ(Created("flash"), 0);
}

TEST_F(TileWaveGlowTest, EveryPauseIsDrawnAfreshWithinItsBounds) {
  LoadTileSettings("<Lightwave cell_delay='0.05' period_min='1' period_max='1.5'/>");
  Open("play_time 600\npuzzle 12 0\nboard\n10c1 10c2 10c1\n10c2 11c1 10c2\n10c3 10c3 10c2\n");
  std::set<uint32_t> pauses;
  uint32_t from = LoopMs();
  for (int wave = 0; wave < 8; ++wave) {
    ASSERT_TRUE(StepUntil([&] { return State(0) == LIGHTWAVE; }, 2000)) << "wave " << wave;
    const uint32_t pause = LoopMs() - from;
    EXPECT_GE(pause, 1000u);
    EXPECT_LE(pause, 1500u);
    pauses.insert(pause);
    // The last of its five diagonals lights 0.2 s after it starts and goes out 0.05 s later.
    ASSERT_TRUE(StepUntil([&] { return Tiles().GetWaveState() == 1; }, 1000));
    EXPECT_EQ(LoopMs() - (from + pause), 250u);
    from = LoopMs();
  }
  EXPECT_GT(pauses.size(), 1u) << "the pauses are drawn, not fixed";
}

TEST_F(TileWaveGlowTest, TilesWithoutAWaveLookOrBusyWithAnotherLookSitTheWaveOut) {
  LoadTileSettings("<Lightwave period_min='1' period_max='1'/>");
  // Floor 3 has no wave look; floor 2 is heated (PRE_SUPER) during the first wave.
  Open("play_time 600\npuzzle 12 0\nboard\n10c1 20c2 30c1\n20c2 11c1 10c2\n30c3 30c3 30c2\n");
  const std::vector<WaveStep>& schedule = Tiles().GetWaveSchedule();
  std::vector<int> cells;
  for (const WaveStep& step : schedule) cells.push_back(step.cell);
  EXPECT_EQ(cells, (std::vector<int>{0, 3, 1, 4, 5})) << "down each diagonal column by column; floor 3 takes no part";

  Tiles().SetSuperLevel(40);
  ASSERT_EQ(State(1), PRE_SUPER);
  std::set<int> lit;
  ASSERT_TRUE(StepUntil([&] { return State(0) == LIGHTWAVE; }, 1500));
  ASSERT_TRUE(StepUntil(
      [&] {
        for (int cell : CellsIn(LIGHTWAVE)) lit.insert(cell);
        return Tiles().GetWaveState() == 1;
      },
      1000));
  EXPECT_EQ(lit, (std::set<int>{0, 4, 5}));
  EXPECT_EQ(State(1), PRE_SUPER) << "a busy tile keeps its look";
  EXPECT_EQ(State(3), PRE_SUPER);

  // Cooled down, the next wave lights them.
  Tiles().SetSuperLevel(0, true);
  ASSERT_EQ(State(1), DEFAULT);
  lit.clear();
  ASSERT_TRUE(StepUntil([&] { return State(0) == LIGHTWAVE; }, 1500));
  ASSERT_TRUE(StepUntil(
      [&] {
        for (int cell : CellsIn(LIGHTWAVE)) lit.insert(cell);
        return Tiles().GetWaveState() == 1;
      },
      1000));
  EXPECT_EQ(lit, (std::set<int>{0, 1, 3, 4, 5}));
}

TEST_F(TileWaveGlowTest, AStopLetsTheRunningWaveEndUnlessItIsImmediate) {
  struct Case {
    const char* name;
    bool at_once;
    int state_after_stop;
    bool finishes_pass;  // the diagonals after the stop still light
  };
  const Case cases[] = {
      {"after its pass", false, 3, true},
      {"at once", true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadTileSettings("<Lightwave period_min='1' period_max='1'/>");
    NewDriver();
    Open(WaveGlowNineByNine());
    ASSERT_TRUE(StepUntil([&] { return State(10) == LIGHTWAVE; }, 1500)) << "diagonal 2 lights";
    const std::vector<int> lit_at_stop = CellsIn(LIGHTWAVE);
    Tiles().StopLightWave(c.at_once);
    EXPECT_EQ(Tiles().GetWaveState(), c.state_after_stop);
    // At once every lit tile goes out; otherwise they stay lit for their turn.
    EXPECT_EQ(CellsIn(LIGHTWAVE), c.at_once ? std::vector<int>() : lit_at_stop);

    // The tile of the last diagonal lights only when the pass goes on.
    bool last_lit = false;
    ASSERT_TRUE(StepUntil(
        [&] {
          last_lit = last_lit || State(80) == LIGHTWAVE;
          return Tiles().GetWaveState() == 0;
        },
        3000));
    EXPECT_EQ(last_lit, c.finishes_pass);
    // No wave after the stop, however long the field waits.
    StepMs(3000);
    EXPECT_EQ(Tiles().GetWaveState(), 0);
    EXPECT_TRUE(CellsIn(LIGHTWAVE).empty());
  }
}

TEST_F(TileWaveGlowTest, TheLevelsEndStopsTheWaveAndAClosingTurnsItsLitTilesOut) {
  LoadTileSettings("<Lightwave period_min='1' period_max='1'/>");
  Open(WaveGlowNineByNine());
  ASSERT_TRUE(StepUntil([&] { return State(10) == LIGHTWAVE; }, 1500));
  // The level ends during a pass: the wave is to stop after it. The ended field no longer
  // steps its tiles, so whatever is lit stays lit...
  Field().FinishLevel(2);
  EXPECT_EQ(Tiles().GetWaveState(), 3);
  StepMs(3000);
  ASSERT_FALSE(CellsIn(LIGHTWAVE).empty());
  // ... until the closing stops the wave at once: every tile goes out.
  Field().Close();
  EXPECT_EQ(Tiles().GetWaveState(), 0);
  EXPECT_TRUE(CellsIn(LIGHTWAVE).empty());
  StepMs(100);
  ASSERT_EQ(Field().GetOpenState(), AWidget::Closed);
  EXPECT_TRUE(CellsIn(LIGHTWAVE).empty());
  Field().Open();
  Settle();

  // Play resumes: a new wave after the pause. A stop during it, then a start, carries on.
  Field().ResumePlay();
  EXPECT_EQ(Tiles().GetWaveState(), 1);
  EXPECT_TRUE(CellsIn(LIGHTWAVE).empty());
  ASSERT_TRUE(StepUntil([&] { return State(10) == LIGHTWAVE; }, 1500));
  Tiles().StopLightWave(false);
  Tiles().StartLightWave();
  EXPECT_EQ(Tiles().GetWaveState(), 2) << "the running wave goes on as before";
  ASSERT_TRUE(StepUntil([&] { return Tiles().GetWaveState() == 1; }, 2000));

  // A stop while waiting ends the wave before it starts.
  Tiles().StopLightWave(false);
  EXPECT_EQ(Tiles().GetWaveState(), 0);
  StepMs(1500);
  EXPECT_TRUE(CellsIn(LIGHTWAVE).empty());
}

TEST_F(TileWaveGlowTest, ANewLevelWaitsForPlayBeforeItsWave) {
  LoadTileSettings("<Lightwave period_min='1' period_max='1'/>");
  Open(WaveGlowNineByNine());
  ASSERT_TRUE(StepUntil([&] { return State(10) == LIGHTWAVE; }, 1500));
  // Loading again rebuilds the schedule with every tile out and stops the wave.
  LoadBoard("play_time 600\npuzzle 12 0\nboard\n10c1 10c2 10c1\n10c2 11c1 10c2\n10c3 10c3 10c2\n");
  EXPECT_EQ(Tiles().GetWaveSchedule().size(), 9u);
  EXPECT_EQ(Tiles().GetWaveState(), 0);
  EXPECT_TRUE(CellsIn(LIGHTWAVE).empty());
  // A field that opens a level starts the wait when play begins.
  NewDriver();
  LoadBoard("play_time 600\npuzzle 12 0\nboard\n10c1 10c2 10c1\n10c2 11c1 10c2\n10c3 10c3 10c2\n");
  EXPECT_EQ(Tiles().GetWaveState(), 0);
  Settle();
  EXPECT_EQ(Tiles().GetWaveState(), 1);
}

// --- The glow of the last puzzle tiles ---

// On floor 1: cells 0, 2, 7 and 8 carry one layer (look 10), cell 5 two (look 11). The
// chips make no line and leave a move.
const char* const kWaveGlowPuzzleBoard =
    "play_time 600\npuzzle 10 0\npuzzle 11 0\nboard\n"
    "11c1 10c1 11c2 10c3\n"
    "10c2 12c3 10c1 11c2\n"
    "11c3 10c2 10c3 10c1\n";

TEST_F(TileWaveGlowTest, TheLastThreePuzzleTilesGlowFiveSecondsOfPlayAfterTheFourthClearsThenEveryTen) {
  Open(kWaveGlowPuzzleBoard);
  // Five tiles, then four: too many to glow.
  Tiles().BreakPuzzles(0, 1, false);
  StepMs(12000);
  EXPECT_EQ(Tiles().GetGlowMode(), 0);
  EXPECT_TRUE(CellsIn(GLOW).empty());
  EXPECT_EQ(Created("glowfx"), 0);

  // One more cleared: three left.
  Tiles().BreakPuzzles(2, 1, false);
  Frame();
  ASSERT_EQ(Tiles().GetGlowMode(), 1) << "the first glow is under way";
  const uint32_t cleared = PlayMs();
  ASSERT_TRUE(StepUntil([&] { return !CellsIn(GLOW).empty(); }, 20000));
  EXPECT_EQ(PlayMs() - cleared, 5000u);
  EXPECT_EQ(CellsIn(GLOW), (std::vector<int>{5, 7, 8}));
  EXPECT_EQ(GlowSlots(), (std::vector<int>{5, 7, 8}));
  EXPECT_EQ(Tiles().GetGlowMode(), 2);
  // One started emitter of the glow look's effect over each tile, and no switch sound.
  ASSERT_EQ(Created("glowfx"), 3);
  std::vector<std::string> expected;
  for (const GlowItem& item : Tiles().GetGlowItems()) {
    ASSERT_TRUE(item.emitter);
    EXPECT_EQ(item.puzzle_count, item.slot == 5 ? 2 : 1);
    const core::vec2 at = Tiles().Tiles()[static_cast<size_t>(item.slot)].object.GetPosition();
    char text[96];
    std::snprintf(text, sizeof text, "CreateEmitter(glowfx,(%g,%g),true)", static_cast<double>(at.x),
                  static_cast<double>(at.y));
    expected.push_back(text);
  }
  std::vector<std::string> made;
  for (const std::string& call : creations)
    if (call.rfind("CreateEmitter(glowfx,", 0) == 0) made.push_back(call);
  EXPECT_EQ(made, expected) << "each emitter starts over its own tile";
  EXPECT_EQ(std::count(Sounds().begin(), Sounds().end(), "queued hum"), 0);

  // The emitters play out after 2 s: the tiles keep the look until the next glow, 10 s
  // after the first began.
  const uint32_t first_glow = PlayMs();
  StepMs(2000);
  EndGlowEmitters();
  Frame();
  EXPECT_EQ(Tiles().GetGlowMode(), 1);
  EXPECT_EQ(CellsIn(GLOW), (std::vector<int>{5, 7, 8}));
  ASSERT_TRUE(StepUntil([&] { return Created("glowfx") == 6; }, 10000));
  EXPECT_EQ(PlayMs() - first_glow, 10000u);
  EndGlowEmitters();
  Frame();
  ASSERT_TRUE(StepUntil([&] { return Created("glowfx") == 9; }, 10000));
  EXPECT_EQ(PlayMs() - first_glow, 20000u);
}

TEST_F(TileWaveGlowTest, TheGlowWaitsWhileThePlayClockStandsStillAndTheWaveDoesNot) {
  LoadTileSettings("<Lightwave period_min='1' period_max='1'/>");
  Open(kWaveGlowPuzzleBoard);
  Tiles().BreakPuzzles(0, 1, false);
  Tiles().BreakPuzzles(2, 1, false);
  Frame();
  const uint32_t cleared = PlayMs();
  StepMs(3000);
  Host().SetPaused(true);
  const uint32_t paused_at = PlayMs();
  bool wave_ran = false;
  StepUntil(
      [&] {
        wave_ran = wave_ran || State(1) == LIGHTWAVE;
        return false;
      },
      20000);
  EXPECT_EQ(PlayMs(), paused_at);
  EXPECT_TRUE(CellsIn(GLOW).empty()) << "20 s of a paused level are no play time";
  EXPECT_TRUE(wave_ran) << "the wave runs on the loop's clock";
  Host().SetPaused(false);
  ASSERT_TRUE(StepUntil([&] { return !CellsIn(GLOW).empty(); }, 5000));
  EXPECT_EQ(PlayMs() - cleared, 5000u) << "5 s of play time, the pause not counted";
}

TEST_F(TileWaveGlowTest, BreakingOrClearingAGlowingTileEndsItsGlowAtOnce) {
  LoadTileSettings("<LastPuzzlesGlow n_puzzle_cells_left_for_glow='4' glow_period='3' glow_first_start_delay='0'/>");
  Open(kWaveGlowPuzzleBoard);
  Tiles().BreakPuzzles(0, 1, false);
  Frame();
  ASSERT_EQ(GlowSlots(), (std::vector<int>{2, 5, 7, 8}));

  // Cell 5 carries two layers: one breaks while its emitter plays.
  Tiles().BreakPuzzles(5, 1, false);
  ASSERT_EQ(State(5), GLOW) << "a changed count keeps the state its new look has";
  Frame();
  EXPECT_EQ(State(5), DEFAULT);
  EXPECT_EQ(GlowSlots(), (std::vector<int>{2, 7, 8}));
  EXPECT_EQ(CellsIn(GLOW), (std::vector<int>{2, 7, 8}));

  // Between two glows, a tile cleared of its layers goes out at once too: its floor
  // must not go on glowing.
  EndGlowEmitters();
  Frame();
  ASSERT_EQ(Tiles().GetGlowMode(), 1);
  Tiles().BreakPuzzles(7, 1, false);
  Frame();
  EXPECT_EQ(State(7), DEFAULT);
  EXPECT_EQ(CellsIn(GLOW), (std::vector<int>{2, 8}));

  // The next glow takes the tiles that still carry layers.
  ASSERT_TRUE(StepUntil([&] { return Tiles().GetGlowMode() == 2; }, 4000));
  EXPECT_EQ(GlowSlots(), (std::vector<int>{2, 5, 8}));
  EXPECT_EQ(CellsIn(GLOW), (std::vector<int>{2, 5, 8}));

  // The last layers broken: the level is done and nothing glows any more.
  for (int cell : {2, 5, 8}) Tiles().BreakPuzzles(cell, 1, false);
  Frame();
  EXPECT_TRUE(CellsIn(GLOW).empty());
  EXPECT_TRUE(GlowSlots().empty());
  EXPECT_EQ(Tiles().GetGlowMode(), 0);
}

TEST_F(TileWaveGlowTest, GlowEmittersDrawOverTheTilesOnlyWhileGlowingAndMoveWithTheField) {
  LoadTileSettings("<LastPuzzlesGlow n_puzzle_cells_left_for_glow='4' glow_first_start_delay='0'/>");
  Open(kWaveGlowPuzzleBoard);
  Tiles().BreakPuzzles(0, 1, false);
  Frame();
  ASSERT_EQ(Tiles().GetGlowMode(), 2);
  const auto renders = [&] {
    return static_cast<int>(std::count(calls.begin(), calls.end(), std::string("glowfx.Render")));
  };
  calls.clear();
  Tiles().Render(true);
  EXPECT_EQ(renders(), 4);
  const auto last_tile = std::find(calls.rbegin(), calls.rend(), std::string("glint.Render"));
  ASSERT_NE(last_tile, calls.rend());
  const auto first_glow = std::find(calls.begin(), calls.end(), std::string("glowfx.Render"));
  EXPECT_GT(first_glow - calls.begin(), calls.rend() - last_tile - 1) << "the glow is drawn after every tile";
  calls.clear();
  Tiles().Render(false);
  EXPECT_EQ(renders(), 0) << "not while the chips are hidden";

  const GlowItem& item = Tiles().GetGlowItems()[0];
  const core::vec2 before = item.emitter->GetPosition();
  calls.clear();
  Tiles().Offset(5.0f, -3.0f);
  EXPECT_FLOAT_EQ(item.emitter->GetX(), before.x + 5.0f);
  EXPECT_FLOAT_EQ(item.emitter->GetY(), before.y - 3.0f);
  EXPECT_NE(std::find(calls.begin(), calls.end(), std::string("glowfx.Update")), calls.end());

  EndGlowEmitters();
  Frame();
  ASSERT_EQ(Tiles().GetGlowMode(), 1);
  calls.clear();
  Tiles().Render(true);
  EXPECT_EQ(renders(), 0) << "played out, the emitters are no longer drawn";
}

TEST_F(TileWaveGlowTest, AGlowLookWithoutAKnownEffectStillLightsItsTiles) {
  LoadTileSettings("<LastPuzzlesGlow n_puzzle_cells_left_for_glow='4' glow_period='1' glow_first_start_delay='0'/>");
  particles.known.erase(std::remove(particles.known.begin(), particles.known.end(), "glowfx"), particles.known.end());
  Open(kWaveGlowPuzzleBoard);
  Tiles().BreakPuzzles(0, 1, false);
  Frame();
  // No emitter plays, so the glow waits for the next one at once; the tiles keep the look.
  EXPECT_EQ(Tiles().GetGlowMode(), 1);
  EXPECT_EQ(CellsIn(GLOW), (std::vector<int>{2, 5, 7, 8}));
  EXPECT_EQ(Created("glowfx"), 4);
  StepMs(900);
  EXPECT_EQ(Created("glowfx"), 4);
  StepMs(200);
  EXPECT_EQ(Created("glowfx"), 8) << "and comes again a period later";
}

// --- Settings ---

TEST_F(TileWaveGlowTest, TheSettingsReadTheirKeysResetOnEveryLoadAndRefuseBadValues) {
  struct Case {
    const char* parts;
    LightwaveSettings wave;
    LastPuzzlesGlowSettings glow;
    int warnings;
  };
  const Case cases[] = {
      {"", {100, 20000, 20000}, {3, 10000, 5000}, 0},
      {"<Lightwave cell_delay='0.25' period_min='4' period_max='6.5'/>"
       "<LastPuzzlesGlow n_puzzle_cells_left_for_glow='5' glow_period='2.0009' glow_first_start_delay='1'/>",
       {250, 4000, 6500},
       {5, 2000, 1000},
       0},
      {"<Lightwave period_min='9'/>", {100, 9000, 20000}, {3, 10000, 5000}, 0},
      // A reversed pair counts as the shorter pause; negative times and counts as 0.
      {"<Lightwave period_min='30' period_max='10'/>", {100, 30000, 30000}, {3, 10000, 5000}, 1},
      {"<Lightwave cell_delay='-1'/><LastPuzzlesGlow n_puzzle_cells_left_for_glow='-2' glow_period='nan'/>",
       {0, 20000, 20000},
       {0, 0, 5000},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parts);
    LoadTileSettings("<Lightwave cell_delay='7' period_min='7' period_max='7'/><LastPuzzlesGlow glow_period='7'/>");
    log->Clear();
    LoadTileSettings(c.parts);
    const LightwaveSettings& wave = CTilesField::GetLightwaveSettings();
    const LastPuzzlesGlowSettings& glow = CTilesField::GetGlowSettings();
    EXPECT_EQ(wave.cell_delay_ms, c.wave.cell_delay_ms);
    EXPECT_EQ(wave.period_min_ms, c.wave.period_min_ms);
    EXPECT_EQ(wave.period_max_ms, c.wave.period_max_ms);
    EXPECT_EQ(glow.n_cells_left, c.glow.n_cells_left);
    EXPECT_EQ(glow.period_ms, c.glow.period_ms);
    EXPECT_EQ(glow.first_start_delay_ms, c.glow.first_start_delay_ms);
    EXPECT_EQ(static_cast<int>(Warnings().size()), c.warnings);
  }
}

TEST_F(TileWaveGlowTest, NoGlowThresholdMeansNoGlow) {
  LoadTileSettings("<LastPuzzlesGlow n_puzzle_cells_left_for_glow='0' glow_first_start_delay='0'/>");
  Open(kWaveGlowPuzzleBoard);
  for (int cell : {0, 2, 5, 7}) Tiles().BreakPuzzles(cell, 2, false);
  StepMs(100);
  EXPECT_EQ(Tiles().GetGlowMode(), 0);
  EXPECT_TRUE(CellsIn(GLOW).empty());
}

TEST_F(TileWaveGlowTest, TheFieldSettingsHandTheWaveAndGlowOnToTheTiles) {
  std::string common = test::kFieldCommon;
  common.insert(common.rfind("</Common>"),
                "<Lightwave cell_delay='0.2'/><LastPuzzlesGlow n_puzzle_cells_left_for_glow='2'/>");
  CGameField::LoadSettings(test::XmlRoot(common));
  EXPECT_EQ(CTilesField::GetLightwaveSettings().cell_delay_ms, 200u);
  EXPECT_EQ(CTilesField::GetGlowSettings().n_cells_left, 2);
}

}  // namespace
