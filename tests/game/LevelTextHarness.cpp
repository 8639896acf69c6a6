/*
 * Puts one level text through deeper and deeper stages and gathers what went wrong in a string,
 * empty for success. RunLevelText lets a refused text go without complaint, but once a text is
 * accepted a later failure is a finding. It loads, probes and destroys the level depot, then
 * checks that the written data reads back and writes the same. With play set, PlayLevel steps the
 * chips field and PlayThroughField the game field, both on the global depots that a living
 * ScopedPlayDepots provides.
 */
#include "LevelTextHarness.h"

#include <random>

#include "ChipsFieldDriver.h"
#include "FieldDriver.h"
#include "core/crush_exception.h"
#include "core/random.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_level.h"
#include "scenes/game/depots/level_text.h"
#include "scenes/game/gamefield/chip.h"
#include "scenes/game/gamefield/chips_field.h"
#include "scenes/game/gamefield/game_field.h"
#include "support/DebugCapture.h"
#include "support/FakeEngineReceivers.h"
#include "support/GameDepotFixture.h"
#include "support/SilentFailures.h"
#include "xml/CXmlFile.h"

namespace zant::test {

namespace {

// Every state a field object is switched to, with a sound and an effect.
std::string PlayLooks(const char* root, const char* item, std::initializer_list<int> types) {
  std::string text = std::string("<") + root + ">";
  for (const int type : types) {
    text += std::string("<") + item + " type='" + std::to_string(type) + "'>";
    for (const char* state : {"DEFAULT", "CREATE", "DEAD", "STOP", "EXPLOSION", "FLIGHT"})
      text += std::string("<State name='") + state + "' switch_sound='s' switch_effect='e'/>";
    text += std::string("</") + item + ">";
  }
  return text + "</" + root + ">";
}

// The level resumed, stepped and written back from the live field; what went wrong.
std::string PlayLevel(const CXmlNode& level, const LevelData& read) {
  std::string problems;
  gamedata::ChipsFieldDriver driver(7);
  std::string reason;
  // The caller has already accepted and loaded this level, so a refusal means the driver and the
  // check disagree.
  if (!driver.Load(level, false, reason)) return "an accepted level was refused by the driver: " + reason;
  for (int frame = 0; frame < kPlayFrames; ++frame) {
    if (frame == kPlayFrames / 2) {
      int a = -1;
      int b = -1;
      // One swap is tried, at frame 100 of 200, which leaves the other half to show its results.
      // With no move to pick, the field just keeps stepping.
      if (driver.PickMove(a, b)) driver.Swap(a, b);
    }
    driver.Step(gamedata::ChipsFieldDriver::kFrame);
  }
  for (const CChipsField::Cell& cell : driver.Chips().GetCells())
    if (cell._chip && cell._chip->GetType() == -1)
      problems += "cell " + std::to_string(cell._index) + " holds a chip of type -1; ";
  LevelData live = driver.BoardData();
  // These four values come from the level as first read, whatever the driver put in them. The
  // written text only has to be readable, since play may have changed the board.
  live.play_time = read.play_time;
  live.allow_ball_types = read.allow_ball_types;
  live.use_ball_types = read.use_ball_types;
  live.puzzles = read.puzzles;
  const std::string written = WriteLevelText(live);
  LevelData again;
  try {
    if (!ReadLevelData(XmlRoot(written), again)) problems += "the played level does not read";
  } catch (const core::crush_exception&) {
    problems += "the played level does not parse";
  }
  return problems;
}

// The text resumed into a game field on its test host, played with seeded random input
// and stored; the stored text resumes and stores again to itself. What went wrong.
std::string PlayThroughField(const std::string& text) {
  // At most this many frames to come to rest after the input.
  constexpr int kFieldRestFrames = 2000;
  ScopedReceivers receivers;
  // Seeded, so a finding plays the same game again outside the fuzzer.
  core::SeedRandom(7);
  FieldDriver driver;
  driver.render = false;
  std::string reason;
  if (!driver.Resume(text, &reason)) return "an accepted level was refused by the field: " + reason;
  const int cells = driver.Field().GetChips().GetCellCount();
  const int width = driver.Field().GetChips().GetWidth();
  // The input has its own generator, apart from the game's. Reordering the draws below would
  // change the game that a given text replays.
  std::mt19937 pick(7);
  const auto any = [&pick](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(pick); };
  for (int frame = 0; frame < kFieldFrames; ++frame) {
    // This gives 30 inputs over 300 frames. An empty board is skipped because the distribution
    // needs a lower bound no greater than its upper one, and 0 to -1 breaks that.
    if (frame % 10 == 0 && cells > 0) {
      const int a = any(0, cells - 1);
      // The partner is one cell or one row further on and is not clamped: on a board 8 wide with
      // 64 cells, 7 may pair with 8 in the next row, and 63 with 64 or 71, past the end.
      const int b = a + (any(0, 1) == 0 ? 1 : width);
      switch (any(0, 3)) {
        case 0:
          driver.ClickCell(a);
          break;
        case 1:
          driver.Drag(a, b);
          break;
        case 2:
          driver.RightClick(a);
          break;
        default:
          driver.Hover(a);
          break;
      }
    }
    driver.Step(gamedata::ChipsFieldDriver::kFrame);
    receivers.media.sounds.clear();
  }
  // A resting field is stored as it stands; a field caught mid-fall is filled (and a field
  // short of moves is given some) when it is loaded again, so only a resting one with its
  // moves must come back as it was.
  const bool rests = driver.StepUntilIdle(gamedata::ChipsFieldDriver::kFrame, kFieldRestFrames);
  const bool stable =
      rests && driver.Field().GetChips().GetMoveCount() >= CChipsField::Settings().min_moves_count_at_start;
  std::string stored;
  LevelPlayStatistics statistics;
  if (!driver.Field().SaveLevelState(stored, statistics)) return "the played field stored nothing";
  // Storing and resuming must succeed for a field still in motion too; only the text comparison
  // below depends on stable.
  if (!driver.Resume(stored, statistics, &reason)) return "the field refused its own stored text: " + reason;
  std::string again;
  LevelPlayStatistics statistics_again;
  driver.Field().SaveLevelState(again, statistics_again);
  if (stable && again != stored) return "the field's stored text did not resume and store to itself";
  return "";
}

}  // namespace

// ScopedPlayDepots lists looks for these same ten types in play_balls.xml, so a type added here
// needs an entry there.
const char* const kPlayChipKinds =
    "<Balls>"
    "<Ball type='1' available='1'/><Ball type='2' available='1'/><Ball type='3' available='1'/>"
    "<Ball type='4' available='1'/><Ball type='5' available='1'/>"
    "<BonusBall type='11' available='1'><ResCredit type='10' amount='1'/></BonusBall>"
    "<PuzzleBall type='20' available='1'/><MultiBall type='21'/>"
    "<PrizeBall type='30' chest='1'/><PrizeBall type='31'/>"
    "</Balls>";

ScopedPlayDepots::ScopedPlayDepots(MemoryFileSystem& fs, const char* chip_kinds) {
  CreateCommonDepot(XmlRoot("<Common cell_w='48' cell_h='48' min_line_for_match='3'/>"));
  fs.files["Settings/Scenes/Game/game_balls.xml"] = chip_kinds;
  // This call takes no file name, so game_balls.xml has to be in the file system before it.
  CreateChipsDepot();
  fs.files["play_balls.xml"] = PlayLooks("Balls", "Ball", {1, 2, 3, 4, 5, 11, 20, 21, 30, 31});
  fs.files["play_tiles.xml"] = PlayLooks("Tiles", "Tile", {1, 2, 10, 11});
  fs.files["play_locks.xml"] = PlayLooks("Locks", "Lock", {1, 2});
  fs.files["play_freezes.xml"] = PlayLooks("Freezes", "Freeze", {0, 1, 2});
  CreateFieldBallsDepot("play_balls.xml");
  CreateFieldTilesDepot("play_tiles.xml");
  CreateFieldLocksDepot("play_locks.xml");
  CreateFieldFreezesDepot("play_freezes.xml");
  // The settings are static, so both are cleared first to keep an earlier test's values out of
  // this one.
  CChipsField::ResetSettings();
  CGameField::ResetSettingsForTest();
  // Brisk timings, so that 200 frames see chips fall, break and refill.
  CGameField::LoadSettings(XmlRoot(
      "<Common ball_fall_time_per_cell='0.05' ball_grow_time='0.05' ball_die_time='0.05' chest_die_time='0.05'"
      " twist_time='0.2' delay_after_break_freeze='0.02' delay_after_break_lock='0.02' delay_after_fly_away='0.02'>"
      "<UserSwapBalls time='0.05' back_time='0.05'/></Common>"));
}

ScopedPlayDepots::~ScopedPlayDepots() {
  // The level depot goes first, though RunLevelText and not the constructor creates it, then the
  // others in reverse order of creation. Clearing the settings keeps the brisk timings from the
  // next test.
  DestroyLevelDepot();
  DestroyFieldFreezesDepot();
  DestroyFieldLocksDepot();
  DestroyFieldTilesDepot();
  DestroyFieldBallsDepot();
  DestroyChipsDepot();
  DestroyCommonDepot();
  CChipsField::ResetSettings();
  CGameField::ResetSettingsForTest();
}

std::string RunLevelText(const std::string& text, bool play) {
  std::string reason;
  const xml_file_ptr document = ParseLevelText(text, reason);
  if (!document) return "";
  const CXmlNode level = document->GetNode("Level");
  if (!CheckLevelDocument(level, reason)) return "";
  try {
    CreateLevelDepot(level);
  } catch (const core::crush_exception& failure) {
    return std::string("an accepted level did not load: ") + failure.what();
  }
  std::string problems;
  CLevelDepot& depot = *GetLevelDepot();
  // The loop runs one index past the last cell: a board of 64 is asked for 0 to 64, so the lookups
  // also meet an index out of range.
  for (unsigned i = 0; i <= depot._cell_count; ++i) {
    const core::vec2 center = depot.GetCellCenter(i);
    // Far from the origin floats lose the cell, but an answer is always a cell or -1.
    const int at = depot.GetCellAt(center.x, center.y);
    // The answer need not be i itself: with 64 cells, -1 and 0 to 63 pass, while 64 and -2 are
    // reported.
    if (at != -1 && (at < 0 || static_cast<unsigned>(at) >= depot._cell_count))
      problems += "cell " + std::to_string(i) + " answered " + std::to_string(at) + "; ";
    depot.GetCellPlacement(i);
    depot.GetPuzzle(i);
  }
  depot.SelectChips();
  // depot refers to what is destroyed here, so it must not be used below.
  DestroyLevelDepot();
  LevelData first, second;
  ReadLevelData(level, first);
  const std::string written = WriteLevelText(first);
  try {
    if (!ReadLevelData(XmlRoot(written), second)) return problems + "the written level does not read";
  } catch (const core::crush_exception&) {
    return problems + "the written level does not parse";
  }
  // The comparison is with the first written text, not the input, whose spacing or attribute order
  // may differ from what WriteLevelText produces.
  if (WriteLevelText(second) != written) problems += "the written level does not write back to itself";
  if (play) problems += PlayLevel(level, first);
  if (play) problems += PlayThroughField(text);
  return problems;
}

std::string CheckLevelTextInput(const uint8_t* data, size_t size) {
  ScopedRecordingLog log;
  ScopedMemoryFileSystem fs;
  ScopedPlayerRecord player;
  DebugCapture quiet;
  ScopedSilentFailures silent;
  // Built last and so destroyed first, while the log and the file system are still published.
  const ScopedPlayDepots depots(*fs.operator->());
  return RunLevelText(std::string(reinterpret_cast<const char*>(data), size), true);
}

}  // namespace zant::test
