// The blitz heat: moves counted towards the super mode, its decay, the super mode's start
// in the move that completes it and never again while its fire dies down, and data that
// gives the heat nothing to divide by.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scenes/game/depots/depot_providers.h"
#include "support/FieldDriverFixture.h"
#include "user/IPlayerRecord.h"

namespace {

using namespace zant;

// Easy heats from the third move and completes four moves later: the sixth move starts
// the super mode.
class GameFieldBlitzTest : public test::FieldDriverTest {
protected:
  GameFieldBlitzTest() {
    CChipsField::LoadSettings(
        test::XmlRoot("<Common ball_fall_time_per_cell='0.02' ball_die_time='0.02'"
                      " ball_grow_time='0.02'><UserSwapBalls time='0.1' back_time='0.1'/></Common>"));
    Record().game_mode = GAME_MODE_BLITZ;
    Record().blitz_difficulty = 1;
  }

  // An 8 by 8 field refilled from its top row; a layer out of play keeps the level going.
  void LoadRefilledBoard() {
    std::string board = "play_time 600\nuse_ball_types 1 2 3 4 5\nposition 100 50\nboard\n";
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) board += row == 0 ? "00g " : row == 7 && column == 0 ? "11i " : "00 ";
      board += "\n";
    }
    ASSERT_TRUE(driver->LoadBoard(board, true));
    Settle();
  }
  bool PlayMove() {
    const std::vector<int>& bits = Field().GetChips().GetMoveBits();
    const int width = Field().GetChips().GetWidth();
    for (int cell = 0; cell < static_cast<int>(bits.size()); ++cell) {
      const int to = bits[cell] & 1 ? cell + 1 : bits[cell] & 2 ? cell + width : -1;
      if (to == -1) continue;
      driver->Drag(cell, to);
      return driver->StepUntilIdle(0.01f, 2000);
    }
    return false;
  }
  int Calls(const std::string& call) {
    return static_cast<int>(std::count(Host().calls.begin(), Host().calls.end(), call));
  }
};

TEST_F(GameFieldBlitzTest, TheSuperModeStartsOnceInTheMoveThatCompletesTheHeat) {
  LoadRefilledBoard();
  for (unsigned move = 1; move <= 5; ++move) {
    ASSERT_TRUE(PlayMove());
    EXPECT_EQ(Field().GetSuperMoves(), move);
  }
  EXPECT_EQ(Field().GetTiles().GetSuperLevel(), 75);
  EXPECT_EQ(Calls("StartSuperMode"), 0);
  ASSERT_TRUE(PlayMove());
  EXPECT_EQ(Calls("StartSuperMode"), 1);
  EXPECT_EQ(Field().GetSuperMoves(), 0u);
  EXPECT_TRUE(Field().GetSuperTimer().IsStopped());

  // While the super mode runs, moves do not count.
  ASSERT_TRUE(PlayMove());
  EXPECT_EQ(Field().GetSuperMoves(), 0u);

  // Its end leaves the fire dying on the tiles at full height: a move must not start the
  // super mode again.
  Host().EndSuperMode(false);
  Field().GetTiles().SetSuperLevel(100);
  ASSERT_TRUE(PlayMove());
  EXPECT_EQ(Field().GetSuperMoves(), 1u);
  EXPECT_EQ(Calls("StartSuperMode"), 1);
}

TEST_F(GameFieldBlitzTest, TheHeatDecaysWhenTheNextMoveIsLate) {
  LoadRefilledBoard();
  for (int move = 0; move < 4; ++move) ASSERT_TRUE(PlayMove());
  ASSERT_EQ(Field().GetSuperMoves(), 4u);
  // Past the move speed each period takes the penalty off, down to the start moves...
  for (int i = 0; i < 160; ++i) driver->Step(0.01f);
  EXPECT_EQ(Field().GetSuperMoves(), 3u);
  for (int i = 0; i < 150; ++i) driver->Step(0.01f);
  EXPECT_EQ(Field().GetSuperMoves(), 2u);
  // ...then the rest goes at once.
  for (int i = 0; i < 150; ++i) driver->Step(0.01f);
  EXPECT_EQ(Field().GetSuperMoves(), 0u);
  EXPECT_TRUE(Field().GetSuperTimer().IsStopped());
  EXPECT_EQ(Field().GetTiles().GetSuperLevel(), 0);
}

TEST_F(GameFieldBlitzTest, APrizeBallSwapIsNotCountedButKeepsTheHeatAlive) {
  std::string board =
      "play_time 600\nuse_ball_types 1 2 3 4 5\nposition 100 50\nboard\n"
      "00c1 00c2 00c1 00c3\n"
      "00c3 00c1 00c4 00c5\n"
      "00c2 00c31 00c4 00c2\n"
      "00c5 00c3 00c2 11c5\n";
  LoadBoard(board);
  Settle();
  driver->Drag(1, 5);  // the 1s of the top row
  ASSERT_TRUE(driver->StepUntilIdle(0.01f, 2000));
  ASSERT_EQ(Field().GetSuperMoves(), 1u);
  for (int i = 0; i < 60; ++i) driver->Step(0.01f);
  ASSERT_GE(Field().GetSuperTimer().GetElapsed(), 600u);

  // The prize ball breaks without a line.
  ASSERT_TRUE(Field().GetChips().IsPrizeBall(9));
  driver->Drag(9, 10);
  for (int i = 0; i < 25; ++i) driver->Step(0.01f);
  EXPECT_FALSE(Field().GetChips().IsPrizeBall(10));
  EXPECT_EQ(Field().GetSuperMoves(), 1u);
  EXPECT_LT(Field().GetSuperTimer().GetElapsed(), 300u);
}

// The heat divides by the moves from no heat to the super mode: difficulty 0 (no blitz
// chosen) and data with 0 give nothing to divide by.
TEST_F(GameFieldBlitzTest, NoMovesToCompleteTheHeatGiveNoHeatAndOneWarning) {
  struct Case {
    const char* name;
    int difficulty;
    const char* blitz;
  };
  const Case cases[] = {
      {"difficulty 0", 0, test::kFieldBlitzXml},
      {"0 in the settings", 1,
       "<Blitz><Difficulty><Easy start_time='60' max_time='90'><SuperMode activation_move_speed='1.5'"
       " activation_start_moves='0' activation_complete_moves='0'/></Easy></Difficulty></Blitz>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DestroyBlitzDepot();
    CreateBlitzDepot(test::XmlRoot(c.blitz));
    Record().blitz_difficulty = c.difficulty;
    Host().calls.clear();
    log->Clear();
    LoadRefilledBoard();
    for (int move = 0; move < 50; ++move) ASSERT_TRUE(PlayMove()) << move;
    EXPECT_EQ(Calls("StartSuperMode"), 0);
    EXPECT_EQ(Field().GetTiles().GetSuperLevel(), 0);
    const std::vector<std::string> warnings = Warnings();
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) { return w.find("GameField: the blitz super mode") == 0; }),
              1);
  }
}

// The super mode's end lets the fire die down on the tiles over two long fades: a move
// played meanwhile neither starts the super mode again nor cuts the fire short, and the
// tiles end cold.
TEST_F(GameFieldBlitzTest, AMoveWhileTheFireDiesDownLeavesTheSuperModeOffAndTheFireEndsCold) {
  CTilesField::LoadTilesFieldSettings(
      test::XmlRoot("<Common><HeatFieldFrame fire_emitter_fade_time='3' fire_sprite_fade_time='3'/></Common>"));
  LoadRefilledBoard();
  for (int move = 1; move <= 6; ++move) ASSERT_TRUE(PlayMove());
  ASSERT_EQ(Calls("StartSuperMode"), 1);
  ASSERT_EQ(Field().GetTiles().GetSuperLevel(), 100);

  Host().EndSuperMode(false);
  driver->Step(0.01f);
  ASSERT_EQ(Field().GetTiles().GetSuperEndPhase(), 1);
  ASSERT_TRUE(PlayMove());
  EXPECT_EQ(Field().GetSuperMoves(), 1u);
  EXPECT_EQ(Calls("StartSuperMode"), 1);
  EXPECT_EQ(Field().GetTiles().GetSuperLevel(), 100);
  EXPECT_NE(Field().GetTiles().GetSuperEndPhase(), -1);

  for (int frame = 0; frame < 800 && Field().GetTiles().GetSuperEndPhase() != -1; ++frame) driver->Step(0.01f);
  EXPECT_EQ(Field().GetTiles().GetSuperEndPhase(), -1);
  EXPECT_EQ(Field().GetTiles().GetSuperLevel(), 0);
  EXPECT_EQ(Calls("StartSuperMode"), 1);
  CTilesField::LoadTilesFieldSettings(test::XmlRoot("<Common/>"));
}

}  // namespace
