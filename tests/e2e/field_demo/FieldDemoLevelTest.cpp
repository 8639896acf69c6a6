// The field demo's level played through the FieldDriver on the headless engine over the
// built archive, with the demo's seed, time step, player and actions: the e2e's board
// after its drag must be this test's board too, and the demo's level keeps its chips when
// it is stored and resumed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FieldDemoSetup.h"
#include "FieldDriver.h"
#include "HeadlessEngine.h"
#include "HostGameDepots.h"
#include "core/random.h"
#include "kernel/IFileSystem.h"
#include "kernel/IReadData.h"
#include "kernel/kernel.h"
#include "scenes/game/gamefield/avail_move_hint.h"
#include "scenes/game/gamefield/game_field.h"
#include "scenes/game/gamefield/move_stat_data.h"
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

}  // namespace
