// How a level ends: on time, by the scene, or with every puzzle layer broken (with the
// last blast of the prize balls left); the result codes and the one event the observers
// hear.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scenes/game/depots/game_data_adventure.h"
#include "support/FieldDriverFixture.h"

namespace {

using namespace zant;

// Each test loads a small board, steps the driver by hand and then reads how the level ended in
// three places. GetLevelResult tells why it ended, GetResult gives 4 for a time-out and 1 for the
// other ends tested here, and the level-end event carries 1 for time, 2 for the scene and 3 for
// the puzzles. The end takes more than one step: the reason is set and input goes off first, and
// IsFinished turns true once the field has come to rest.
class GameFieldLevelEndTest : public test::FieldDriverTest {
protected:
  void LoadEndBoard(const std::vector<std::string>& rows) {
    std::string text = "play_time 120\nuse_ball_types 1 2 3 4 5\nposition 100 50\nboard\n";
    for (const std::string& row : rows) text += row + "\n";
    LoadBoard(text);
  }
  // Collects the codes in the order they were heard, so comparing the whole vector checks the code
  // and also that no second event was sent.
  std::vector<int> LevelEnds() const {
    std::vector<int> codes;
    for (const test::ObservedEvent& event : Observed(CGameField::kLevelEndEvent)) codes.push_back(event.param.GetInt());
    return codes;
  }
  std::vector<std::string> Traces() { return log->Lines("Trace"); }
  // Takes away far more than the 120 seconds of the board, so the time is up however long Settle
  // ran. The field reacts at the next Step, not here.
  void RunOutOfTime() { Host().Timer().AddTime(-10000.0f); }
};

// No line; the top row's 2 and the 1 below it make a line of 1s.
const std::vector<std::string> kEndPuzzleBoard = {
    "11c1 00c2 00c1",
    "00c3 00c1 00c4",
    "00c2 00c3 00c4",
};

TEST_F(GameFieldLevelEndTest, RunningOutOfTimeLosesTheLevel) {
  LoadEndBoard(kEndPuzzleBoard);
  Settle();
  ASSERT_TRUE(Field().IsInputEnabled());
  RunOutOfTime();
  driver->Step(0.01f);
  EXPECT_EQ(Field().GetLevelResult(), CGameField::RESULT_TIME_OUT);
  EXPECT_FALSE(Field().IsInputEnabled());
  // The first step only set the result and closed the input; this one finishes the level.
  driver->Step(0.01f);
  EXPECT_TRUE(Field().IsFinished());
  EXPECT_EQ(Field().GetResult(), 4);
  EXPECT_EQ(LevelEnds(), (std::vector<int>{1}));
  const std::vector<std::string> traces = Traces();
  EXPECT_EQ(std::count(traces.begin(), traces.end(), "Level finished."), 1);

  // Further steps with the time still at its end must not announce the end again.
  for (int i = 0; i < 10; ++i) driver->Step(0.01f);
  EXPECT_EQ(LevelEnds(), (std::vector<int>{1}));
}

TEST_F(GameFieldLevelEndTest, BreakingTheLastPuzzleEndsWithTheLastBlastOfThePrizeBalls) {
  GetAdventureDepot()->final_move_sound = "final";
  // Swapping the 2 and the 1 in the third column lines up the middle row over the only
  // puzzle layer; the prize ball in the corner is left on the field.
  LoadEndBoard({"00c2 00c3 00c4 00c31", "11c1 00c1 00c2 00c5", "00c3 00c4 00c1 00c3"});
  // The board is 4 wide, so the drag from 6 to 10 swaps row 1, column 2 (the 2) with row 2, column
  // 2 (the 1). Row 1 then reads 1 1 1 5, and cell 4 in that line holds the only layer.
  Settle();
  driver->Drag(6, 10);
  // The bound of 400 steps, 4 seconds of play, keeps a level that never ends from hanging the
  // test.
  for (int i = 0; i < 400 && !Field().IsFinished(); ++i) driver->Step(0.01f);
  ASSERT_TRUE(Field().IsFinished());

  EXPECT_EQ(std::count(Sounds().begin(), Sounds().end(), "final"), 1);
  EXPECT_EQ(LevelEnds(), (std::vector<int>{3}));
  const std::vector<std::string> traces = Traces();
  const auto blast = std::find(traces.begin(), traces.end(), "Last blast!");
  const auto finished = std::find(traces.begin(), traces.end(), "Level finished.");
  ASSERT_NE(blast, traces.end());
  // Without this check a missing "Level finished." would leave the iterator at the end, and the
  // order test below would still pass.
  ASSERT_NE(finished, traces.end());
  EXPECT_LT(blast - traces.begin(), finished - traces.begin());
  EXPECT_FALSE(Field().GetChips().IsPrizeBall(3));
  EXPECT_EQ(Field().GetResult(), 1);
  EXPECT_EQ(Field().GetLevelResult(), CGameField::RESULT_ALL_PUZZLES);
}

TEST_F(GameFieldLevelEndTest, ALevelWithoutPuzzleLayersEndsWonOnceOpen) {
  LoadEndBoard({"00c1 00c2 00c1", "00c3 00c1 00c4", "00c2 00c3 00c4"});
  // Loading alone announces nothing; the win comes from the steps that follow, with no move made.
  EXPECT_TRUE(LevelEnds().empty());
  for (int i = 0; i < 100 && !Field().IsFinished(); ++i) driver->Step(0.01f);
  EXPECT_EQ(LevelEnds(), (std::vector<int>{3}));
  EXPECT_TRUE(Field().IsFinished());
  EXPECT_EQ(Field().GetResult(), 1);
  EXPECT_FALSE(Field().IsInputEnabled());
}

TEST_F(GameFieldLevelEndTest, TheScenesEndIsKeptWhenTheTimeRunsOutBeforeTheFieldRests) {
  LoadEndBoard(kEndPuzzleBoard);
  Settle();
  // Nothing is armed: letting the bonus go does nothing.
  EXPECT_FALSE(Field().UnselectBonus(true));

  // The explosion keeps the field from resting, which holds the level between its announced end
  // and IsFinished.
  Field().AddExplosion(100.0f, 100.0f, "glint", 0.0f);
  Field().FinishLevel(CGameField::RESULT_BY_SCENE);
  // FinishLevel sends the event at once, before any step.
  EXPECT_EQ(LevelEnds(), (std::vector<int>{2}));
  // If the time-out could replace the scene's end here, a second event with code 1 would follow
  // and the result would be 4.
  RunOutOfTime();
  driver->Step(0.01f);
  EXPECT_FALSE(Field().IsFinished());
  Field().ClearExplosions();
  driver->Step(0.01f);
  EXPECT_TRUE(Field().IsFinished());
  EXPECT_EQ(Field().GetLevelResult(), CGameField::RESULT_BY_SCENE);
  EXPECT_EQ(Field().GetResult(), 1);
  EXPECT_EQ(LevelEnds(), (std::vector<int>{2}));
}

TEST_F(GameFieldLevelEndTest, PlayGoesOnAfterTheEndWasAnsweredAndCanEndAgain) {
  LoadEndBoard(kEndPuzzleBoard);
  Settle();
  RunOutOfTime();
  driver->Step(0.01f);
  driver->Step(0.01f);
  ASSERT_TRUE(Field().IsFinished());

  // The time is given back before play resumes; otherwise the next step could end the level again
  // at once.
  Host().Timer().AddTime(30.0f);
  driver->Step(0.01f);
  Field().ResumePlay();
  EXPECT_FALSE(Field().IsFinished());
  EXPECT_EQ(Field().GetLevelResult(), CGameField::RESULT_NONE);
  EXPECT_TRUE(Field().IsInputEnabled());
  // One step of resumed play shows that the old end is not announced a second time.
  driver->Step(0.01f);
  EXPECT_EQ(LevelEnds(), (std::vector<int>{1}));

  RunOutOfTime();
  driver->Step(0.01f);
  // ResumePlay also readies the event again, so a new end is heard as a second 1.
  EXPECT_EQ(LevelEnds(), (std::vector<int>{1, 1}));
}

TEST_F(GameFieldLevelEndTest, TheLevelsEndEndsItsEffects) {
  LoadEndBoard(kEndPuzzleBoard);
  Settle();
  // The multiplier would last 60 seconds and the test steps only 0.02, so its return to 1 can only
  // come from the level's end.
  Field().SetMultiplierForTime(3, 60.0f);
  // Cleared so that the call looked for below must come from the end of the level and not from
  // setting the multiplier.
  Host().calls.clear();
  RunOutOfTime();
  driver->Step(0.01f);
  driver->Step(0.01f);
  ASSERT_TRUE(Field().IsFinished());
  EXPECT_EQ(Field().GetMultiplier(), 1);
  EXPECT_NE(std::find(Host().calls.begin(), Host().calls.end(), "EndResourceMultiplier 0"), Host().calls.end());
}

}  // namespace
