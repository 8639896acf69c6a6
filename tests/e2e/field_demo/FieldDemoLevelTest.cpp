// The field demo's levels played through the FieldDriver on the headless engine over the
// built archive, with the demo's seed, time step, player and actions: the e2e's board
// after its drag must be this test's board too, and the demo's level keeps its chips when
// it is stored and resumed; on the bonus showcase, each bonus leaves the board that
// e2e.bonuses sees in a real window (bonus_showcase_boards.txt holds them for both).
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "FieldDemoSetup.h"
#include "FieldDriver.h"
#include "HeadlessEngine.h"
#include "HostGameDepots.h"
#include "HostPlayerRecord.h"
#include "core/random.h"
#include "kernel/IFileSystem.h"
#include "kernel/IReadData.h"
#include "kernel/kernel.h"
#include "scenes/game/gamefield/avail_move_hint.h"
#include "scenes/game/gamefield/game_field.h"
#include "scenes/game/gamefield/move_stat_data.h"
#include "scenes/game/gamefield/tiles_field.h"
#include "support/BuildTreePath.h"

namespace {

using namespace zant;

constexpr uint32_t kSeed = 42;
constexpr float kDt = 0.004f;
constexpr int kFrameBudget = 20000;

std::string ReadDisk(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string ReadContent(const char* name) {
  std::string text;
  const read_data_ptr data = kernel::fs->ReadFile(name);
  if (!data) return text;
  text.assign(data->GetSize(), '\0');
  if (!text.empty()) text.resize(data->Read(&text[0], static_cast<unsigned>(text.size())));
  return text;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

// Plays the demo's level in the engine's run; the findings go to the test.
struct DemoPlay {
  std::string first_board;
  std::string board_after_drag;
  std::vector<MoveStatData> moves;
  int score_before_drag = 0;
  int score_after_drag = 0;
  std::string stored_text;
  std::string resumed_board;
  bool settled = true;
};

std::vector<MoveStatData> MovesOf(const FieldTestHost& host) {
  std::vector<MoveStatData> moves;
  for (const HostUserEvent& event : host.events)
    if (event.kind == IFieldUserEvents::KIND_MOVE) moves.push_back(event.move);
  return moves;
}

int PlayDemoActions(DemoPlay& play) {
  core::SeedRandom(kSeed);
  HostGameDepots depots;
  for (int mode = 0; mode < CAvailMoveHint::kModeCount; ++mode)
    CAvailMoveHint::SetModeDelay(mode, field_demo::kHintDelay);
  CTilesField::SetWavePause(static_cast<uint32_t>(field_demo::kScriptWavePause * 1000.0f));
  FieldDriver driver;
  field_demo::PreparePlayer(driver.Host().Record());
  // Off the field, where the e2e's pointer starts.
  driver.Mouse().MoveTo(-1000, -1000);
  if (!driver.LoadText(ReadContent(field_demo::kLevel), field_demo::kSignature)) return 1;
  play.settled = driver.StepUntilIdle(kDt, kFrameBudget) && play.settled;
  play.first_board = driver.BoardString();
  // The e2e's actions: a chip selected, its plain neighbour clicked (swapped back), then
  // the cascade pair dragged.
  driver.ClickCell(field_demo::kPlainChip);
  driver.ClickCell(field_demo::kPlainNeighbour);
  // Off the field while the swap goes back, as the e2e moves it: the move hint then
  // searches around a random cell, which draws a number before the drag's refill.
  driver.HoverOutside();
  play.settled = driver.StepUntilIdle(kDt, kFrameBudget) && play.settled;
  play.score_before_drag = driver.Field().GetStatistics().resources[field_demo::kScoreResource];
  driver.Drag(field_demo::kCascadeChip, field_demo::kCascadePartner);
  play.settled = driver.StepUntilIdle(kDt, kFrameBudget) && play.settled;
  play.board_after_drag = driver.BoardString();
  play.score_after_drag = driver.Field().GetStatistics().resources[field_demo::kScoreResource];
  play.moves = MovesOf(driver.Host());
  return 0;
}

// The level as a profile keeps it right after its start, then resumed in a new field.
int StoreAndResumeDemoLevel(DemoPlay& play) {
  core::SeedRandom(kSeed);
  HostGameDepots depots;
  std::string stored;
  LevelPlayStatistics statistics;
  {
    FieldDriver driver;
    field_demo::PreparePlayer(driver.Host().Record());
    if (!driver.LoadText(ReadContent(field_demo::kLevel), field_demo::kSignature)) return 1;
    play.settled = driver.StepUntilIdle(kDt, kFrameBudget) && play.settled;
    play.first_board = driver.BoardString();
    driver.Field().SaveLevelState(play.stored_text, statistics);
  }
  FieldDriver resumed;
  field_demo::PreparePlayer(resumed.Host().Record());
  if (!resumed.Resume(play.stored_text, statistics)) return 1;
  play.settled = resumed.StepUntilIdle(kDt, kFrameBudget) && play.settled;
  play.resumed_board = resumed.BoardString();
  return 0;
}

// Every chip as the level places it.
const char* const kDemoBoard =
    "10gc1 10gc2 10gc3 10gc4 10gc5 10gc1 10gc2 10gc3 10c3 10c4 10c5 10c1 10c2 10c3 10c4 10c5 "
    "11c5 10c1 10c2 10c3 10c4 10c5 10c1 11c2 11c2 10c3 10c4 10c4 10c1 10c2 10c3 11c4 "
    "11c4 10c5 10c1 10c1 10c3 10c4 10c5 11c1 11c1 11c2 11c3 11c1 11c5 11c1 11c2 11c3 "
    "11c3 11c4 11c4 11c2 11c1 11c3 11c4 11c5 11c5 11c1 11c2 11c3 11c4 11c5 11c1 11c2";

// The e2e's board after its drag is this one.
TEST(FieldDemoLevelTest, TheDemosActionsGiveTheE2esBoard) {
  gamedata::HeadlessEngine engine("field_demo_level");
  DemoPlay play;
  std::string error;
  ASSERT_EQ(engine.Run(
                test::InBuildTree(ZANT_PAK), [&play] { return PlayDemoActions(play); }, error),
            0)
      << error;
  EXPECT_EQ(engine.Problems(), std::vector<std::string>());
  EXPECT_TRUE(play.settled) << "the field did not come to rest within the frame budget";
  EXPECT_EQ(play.first_board, kDemoBoard);
  ASSERT_GE(play.moves.size(), 3u);
  EXPECT_EQ(play.moves[0].kind, MoveStatData::KIND_WRONG_MOVE);
  EXPECT_EQ(play.moves[1].kind, MoveStatData::KIND_MOVE);
  EXPECT_EQ(play.moves[2].kind, MoveStatData::KIND_CASCADE);
  EXPECT_EQ(play.moves[2].cascade, 1);
  EXPECT_EQ(play.score_after_drag - play.score_before_drag,
            play.moves[1].resources[field_demo::kScoreResource] + play.moves[2].resources[field_demo::kScoreResource]);
  EXPECT_EQ(play.board_after_drag, Trimmed(ReadDisk(test::InBuildTree(ZANT_EXPECTED_BOARD))));
}

// The e2e's stored-text run resumes this text; resumed, the level keeps its chips.
TEST(FieldDemoLevelTest, TheDemosLevelStoredAndResumedKeepsItsChips) {
  gamedata::HeadlessEngine engine("field_demo_level");
  DemoPlay play;
  std::string error;
  ASSERT_EQ(engine.Run(
                test::InBuildTree(ZANT_PAK), [&play] { return StoreAndResumeDemoLevel(play); }, error),
            0)
      << error;
  EXPECT_EQ(engine.Problems(), std::vector<std::string>());
  EXPECT_TRUE(play.settled) << "the field did not come to rest within the frame budget";
  EXPECT_EQ(play.first_board, kDemoBoard);
  EXPECT_EQ(play.resumed_board, kDemoBoard);
  EXPECT_EQ(play.stored_text, ReadDisk(test::InBuildTree(ZANT_STORED_LEVEL)));
}

// --- The bonus showcase, as e2e.bonuses plays it ---

constexpr const char* kShowcase = "Settings/Scenes/Game/Levels/bonus_showcase.xml";
// e2e.bonuses' demo flags: --seed 7 --fixed-dt 0.016667 and a day before a hint, a light
// wave or a board without a move draws a number.
constexpr uint32_t kShowcaseSeed = 7;
constexpr float kShowcaseDt = 0.016667f;
constexpr float kNeverSeconds = 86400.0f;
// The showcase's designed swaps, each a line of three 1s.
constexpr int kMatchA[] = {74, 75};
constexpr int kMatchB[] = {79, 80};
// The bonuses' indices on the panel, and the time left the demo's key L holds.
enum Bonus { kHammer = 0, kBomb = 1, kChariot = 2, kTime = 3, kLightning = 4, kPhoenix = 5, kTwist = 6, kStar = 7 };
enum { kMagnifier = 9, kChargeBase = 10, kBonusCount = 10 };
constexpr float kHeldTimeLeft = 4.0f;

std::vector<std::string> Tokens(const std::string& board) {
  std::istringstream in(board);
  std::vector<std::string> tokens;
  for (std::string token; in >> token;) tokens.push_back(token);
  return tokens;
}

// The script's target rule: the chip at rest nearest the middle that no lock, ice or
// prize ball holds; the first in cell order among equals.
int NearestMiddle(const std::string& board) {
  static const std::regex plain("1[01]c[0-9]+");
  static const std::regex prize("1[01]c3[0-2]");
  const std::vector<std::string> tokens = Tokens(board);
  int target = -1, best = 1 << 30;
  for (int cell = 0; cell < static_cast<int>(tokens.size()); ++cell) {
    if (!std::regex_match(tokens[cell], plain) || std::regex_match(tokens[cell], prize)) continue;
    const int dx = cell % 9 - 4, dy = cell / 9 - 4;
    if (dx * dx + dy * dy < best) {
      best = dx * dx + dy * dy;
      target = cell;
    }
  }
  return target;
}

struct ShowcasePlay {
  std::vector<std::pair<std::string, std::string>> boards;  // (what, board after it)
  bool settled = true;
};

// The script's actions on the driver, its pointer where the script's pointer is: the move
// hint searches from a random cell whenever the pointer leaves the field, or stays off it
// on a board without a move, so where the pointer waits decides what later bonuses draw.
class ShowcaseRun {
public:
  explicit ShowcaseRun(ShowcasePlay& play) : _play(play) {
    field_demo::PreparePlayer(_driver.Host().Record());
    for (int i = 0; i < kBonusCount; ++i) _driver.Host().Record().SetResource(kChargeBase + i, 1);
    _driver.Mouse().MoveTo(-1000, -1000);
  }

  bool Load() {
    if (!_driver.LoadText(ReadContent(kShowcase), field_demo::kSignature)) return false;
    Rest("ready");
    return true;
  }

  // A bonus armed from its button, the pointer onto the cell, a click there; after the
  // rest the script's pointer leaves the field to look at the board.
  void Targeted(int bonus, int cell, const char* what) {
    _driver.SelectBonus(bonus);
    _driver.Hover(cell);
    _driver.ClickCell(cell);
    Rest(what);
    _driver.HoverOutside();
  }
  void AtOnce(int bonus, const char* what) {
    _driver.SelectBonus(bonus);
    Rest(what);
    _driver.HoverOutside();
  }
  // Armed, the pointer onto the cell, then let go (a left click where it cannot act or a
  // right click): the scene sends it home and the field never sees that click.
  void LetGo(int bonus, int cell) {
    _driver.SelectBonus(bonus);
    _driver.Hover(cell);
    _driver.Field().UnselectBonus(true);
    Rest(nullptr);
  }
  void Swap(int a, int b, bool drag) {
    if (drag) {
      _driver.Drag(a, b);
    } else {
      _driver.ClickCell(a);
      _driver.ClickCell(b);
    }
    Rest(nullptr);
  }
  // The magnifier applies at once while the pointer stays on the last swapped cell.
  void Magnifier() {
    _driver.SelectBonus(kMagnifier);
    Rest("magnifier");
  }
  void LastChance() {
    _driver.Field().GetStatistics().time_left = kHeldTimeLeft;
    _driver.UseLastChance();
    Rest("last chance");
  }
  std::string Board() const { return _driver.BoardString(); }

private:
  void Rest(const char* what) {
    _play.settled = _driver.StepUntilBonusDone(kShowcaseDt, kFrameBudget) && _play.settled;
    _play.settled = _driver.StepUntilIdle(kShowcaseDt, kFrameBudget) && _play.settled;
    if (what) _play.boards.emplace_back(what, _driver.BoardString());
  }

  ShowcasePlay& _play;
  FieldDriver _driver;
};

int PlayShowcase(ShowcasePlay& play) {
  core::SeedRandom(kShowcaseSeed);
  HostGameDepots depots;
  for (int mode = 0; mode < CAvailMoveHint::kModeCount; ++mode) CAvailMoveHint::SetModeDelay(mode, kNeverSeconds);
  CTilesField::SetWavePause(static_cast<uint32_t>(kNeverSeconds * 1000.0f));
  CGameField::SetNoMovesDelay(static_cast<int>(kNeverSeconds * 1000.0f));
  ShowcaseRun run(play);
  if (!run.Load()) return 1;
  run.Targeted(kHammer, 0, "hammer");
  // The star over a prize ball lets go.
  int prize = -1;
  const std::vector<std::string> tokens = Tokens(run.Board());
  for (int cell = 0; cell < static_cast<int>(tokens.size()) && prize == -1; ++cell)
    if (std::regex_match(tokens[cell], std::regex("1[01]c3[0-2]"))) prize = cell;
  if (prize == -1) return 1;
  run.LetGo(kStar, prize);
  run.Swap(kMatchA[0], kMatchA[1], false);
  run.Magnifier();
  run.Swap(kMatchB[0], kMatchB[1], true);
  run.LetGo(kBomb, 40);
  run.Targeted(kBomb, NearestMiddle(run.Board()), "bomb");
  run.Targeted(kChariot, 76, "chariot");
  run.AtOnce(kTime, "time");
  run.AtOnce(kLightning, "lightning");
  run.Targeted(kPhoenix, NearestMiddle(run.Board()), "phoenix");
  run.AtOnce(kTwist, "twist");
  run.Targeted(kStar, NearestMiddle(run.Board()), "star");
  run.LastChance();
  return 0;
}

TEST(BonusShowcaseTest, EachBonusLeavesTheBoardTheWindowedRunSees) {
  gamedata::HeadlessEngine engine("bonus_showcase");
  ShowcasePlay play;
  std::string error;
  ASSERT_EQ(engine.Run(
                test::InBuildTree(ZANT_PAK), [&play] { return PlayShowcase(play); }, error),
            0)
      << error;
  EXPECT_EQ(engine.Problems(), std::vector<std::string>());
  EXPECT_TRUE(play.settled) << "the field did not come to rest within the frame budget";
  std::string boards;
  for (const auto& [what, board] : play.boards) boards += what + ": " + board + "\n";
  EXPECT_EQ(boards, ReadDisk(test::InBuildTree(ZANT_SHOWCASE_BOARDS)));
}

}  // namespace
