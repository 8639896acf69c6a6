// How a level ends: on time, by the scene, or with every puzzle layer broken; the result
// codes and the one event the observers hear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFieldFixture.h"

namespace {

using namespace zant;
using test::GameFieldTest;

using GameFieldLevelEndTest = GameFieldTest;

const std::vector<std::string> kPuzzleBoard = {
    "11c1 00c2 00c1",
    "00c3 00c1 00c4",
    "00c2 00c3 00c4",
};

std::vector<std::string> Count(const std::vector<std::string>& lines, const std::string& line) {
  std::vector<std::string> found;
  for (const std::string& l : lines) {
    if (l == line) found.push_back(l);
  }
  return found;
}

TEST_F(GameFieldLevelEndTest, RunningOutOfTimeLosesTheLevel) {
  LoadBoard(kPuzzleBoard);
  Open();
  ASSERT_TRUE(StepUntilIdle());
  ASSERT_TRUE(game->IsInputEnabled());
  game->GetStatistics().time_left = 0.0f;
  Step();
  EXPECT_EQ(game->GetLevelResult(), CGameField::RESULT_TIME_OUT);
  EXPECT_FALSE(game->IsInputEnabled());
  EXPECT_TRUE(game->IsFinished());
  EXPECT_EQ(game->GetResult(), 4);
  EXPECT_EQ(LevelEndEvents(), (std::vector<int>{1}));
  EXPECT_EQ(Count(Traces(), "Level finished.").size(), 1u);

  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(LevelEndEvents(), (std::vector<int>{1}));
}

TEST_F(GameFieldLevelEndTest, ALevelWithoutPuzzleLayersEndsWonOnceOpen) {
  // The board has no move: without a long wait, chips would break and fall meanwhile.
  CGameField::LoadSettings(test::XmlRoot("<Common min_moves_count_at_start='0'><NoMoves delay='1000'/></Common>"));
  LoadBoard({"00c1 00c2 00c3", "00c4 00c5 00c1", "00c2 00c3 00c4"});
  EXPECT_TRUE(LevelEndEvents().empty());
  Open();
  ASSERT_TRUE(StepUntilIdle(50) || game->IsFinished());
  EXPECT_EQ(LevelEndEvents(), (std::vector<int>{3}));
  EXPECT_EQ(game->GetLevelResult(), CGameField::RESULT_ALL_PUZZLES);
  EXPECT_TRUE(game->IsFinished());
  EXPECT_EQ(game->GetResult(), 1);
  EXPECT_FALSE(game->IsInputEnabled());
}

TEST_F(GameFieldLevelEndTest, TheScenesEndIsKeptWhenTheTimeRunsOutBeforeTheFieldRests) {
  LoadBoard(kPuzzleBoard);
  Open();
  ASSERT_TRUE(StepUntilIdle());
  // Nothing is armed: letting the bonus go does nothing.
  EXPECT_FALSE(game->UnselectBonus(true));

  game->AddExplosion(100.0f, 100.0f, "glint", 0.0f);
  game->FinishLevel(CGameField::RESULT_BY_SCENE);
  EXPECT_EQ(LevelEndEvents(), (std::vector<int>{2}));
  game->GetStatistics().time_left = 0.0f;
  Step();
  EXPECT_FALSE(game->IsFinished());
  game->ClearExplosions();
  Step();
  EXPECT_TRUE(game->IsFinished());
  EXPECT_EQ(game->GetLevelResult(), CGameField::RESULT_BY_SCENE);
  EXPECT_EQ(game->GetResult(), 1);
  EXPECT_EQ(LevelEndEvents(), (std::vector<int>{2}));
}

TEST_F(GameFieldLevelEndTest, PlayGoesOnAfterTheEndWasAnsweredAndCanEndAgain) {
  LoadBoard(kPuzzleBoard);
  Open();
  ASSERT_TRUE(StepUntilIdle());
  game->GetStatistics().time_left = 0.0f;
  Step();
  ASSERT_TRUE(game->IsFinished());

  game->GetStatistics().time_left = 30.0f;
  game->ResumePlay();
  EXPECT_FALSE(game->IsFinished());
  EXPECT_EQ(game->GetLevelResult(), CGameField::RESULT_NONE);
  EXPECT_TRUE(game->IsInputEnabled());
  Step();
  EXPECT_EQ(LevelEndEvents(), (std::vector<int>{1}));

  game->GetStatistics().time_left = 0.0f;
  Step();
  EXPECT_EQ(LevelEndEvents(), (std::vector<int>{1, 1}));
}

TEST_F(GameFieldLevelEndTest, ALevelIsNotEndedBeforeItOpens) {
  LoadBoard(kPuzzleBoard);
  game->GetStatistics().time_left = 0.0f;
  EXPECT_FALSE(game->IsIdle() && game->IsFinished());
  EXPECT_TRUE(LevelEndEvents().empty());
  EXPECT_FALSE(game->IsInputEnabled() && game->IsOpened());
}

}  // namespace
