// The field's frame: the time a fall cuts off, idle reports, and where the field takes
// the mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFieldFixture.h"
#include "scenes/game/depots/field_object_state.h"

namespace {

using namespace zant;
using test::GameFieldTest;

using GameFieldFrameTest = GameFieldTest;

// No line anywhere but one move, and a puzzle layer so the level does not end once open.
const std::vector<std::string> kQuietBoard = {
    "11c1 00c2 00c1",
    "00c3 00c1 00c4",
    "00c2 00c3 00c4",
};

TEST_F(GameFieldFrameTest, AFrameLongerThanTheFallCarriesItsRestToTheNextFrame) {
  LoadBoard(kQuietBoard);
  Open();
  ASSERT_TRUE(StepUntilIdle());
  // A chip dies in the middle; the one above falls into its cell once it is free.
  game->GetChips().SetChipState(4, DEAD, true);
  for (int i = 0; i < 500 && game->GetFallWait() == 0.0f; ++i) Step();
  const float fall = game->GetFallWait();
  ASSERT_GT(fall, 0.0f);

  Step(fall + 0.5f);
  EXPECT_FLOAT_EQ(game->GetTimeCarry(), 0.5f);
  EXPECT_EQ(game->GetFallWait(), 0.0f);
  EXPECT_EQ(game->GetChips().GetChipType(4), 2);
  EXPECT_EQ(game->GetChips().GetCell(4)->_chip->GetMoveLeft(), 0.0f);

  Step(0.1f);
  EXPECT_EQ(game->GetTimeCarry(), 0.0f);
}

TEST_F(GameFieldFrameTest, IdleIsReportedEveryFiveSecondsThenOnceWithZero) {
  LoadBoard(kQuietBoard);
  Open();
  ASSERT_TRUE(StepUntilIdle());
  events.idle.clear();
  for (int i = 0; i < 800; ++i) Step(0.02f);  // 16 s
  EXPECT_EQ(events.idle, (std::vector<float>{5.0f, 10.0f, 15.0f}));

  // Anything that plays ends the idleness.
  game->AddExplosion(100.0f, 100.0f, "glint", 0.0f);
  Step();
  Step();
  EXPECT_EQ(events.idle, (std::vector<float>{5.0f, 10.0f, 15.0f, 0.0f}));
}

TEST_F(GameFieldFrameTest, ClosingEndsAnIdleReportThatHadBegun) {
  LoadBoard(kQuietBoard);
  Open();
  ASSERT_TRUE(StepUntilIdle());
  for (int i = 0; i < 300; ++i) Step(0.02f);  // 6 s
  events.idle.clear();
  game->Close();
  EXPECT_EQ(events.idle, (std::vector<float>{0.0f}));

  // Without idle seconds to end, nothing is told.
  events.idle.clear();
  Step();
  game->Open();
  EXPECT_TRUE(events.idle.empty());
}

TEST_F(GameFieldFrameTest, TheStatisticsAreToldOnIdleFramesOnlyWhenAnEventWaitsForThem) {
  LoadBoard(kQuietBoard);
  Open();
  ASSERT_TRUE(StepUntilIdle());
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(events.statistics_told, 0);

  events.pending.insert(IFieldUserEvents::KIND_FIELD_STATISTICS);
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(events.statistics_told, 10);
}

TEST_F(GameFieldFrameTest, TheWholeOfEveryBorderCellTakesTheMouse) {
  // 48-pixel cells from (100, 50): the cells span 100..244 across and 50..194 down, while
  // the widget's own rectangle runs between the outer cells' centres only.
  LoadBoard(kQuietBoard, "position 100 50\n");
  const float quarter = 48.0f / 8.0f;
  struct Case {
    float x, y;
    bool inside;
  };
  const Case cases[] = {
      {100.0f + quarter, 122.0f, true},  // left column
      {244.0f - quarter, 122.0f, true},  // right column
      {172.0f, 50.0f + quarter, true},   // top row
      {172.0f, 194.0f - quarter, true},  // bottom row
      {100.0f + quarter, 50.0f + quarter, true},
      {99.0f, 122.0f, false},
      {245.0f, 122.0f, false},
      {172.0f, 49.0f, false},
      {172.0f, 195.0f, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game->ContainsPoint(c.x, c.y), c.inside) << c.x << " " << c.y;
  }
  EXPECT_FALSE(game->IsInsideRect(100.0f + quarter, 122.0f));

  core::rect box;
  ASSERT_TRUE(game->GetHitBox(box));
  EXPECT_EQ(box.left, 100.0f);
  EXPECT_EQ(box.top, 50.0f);
  EXPECT_EQ(box.right, 244.0f);
  EXPECT_EQ(box.bottom, 194.0f);
}

TEST_F(GameFieldFrameTest, TheBoundsFollowTheCellsThatHoldTiles) {
  // An empty edge column and row lie outside; a frame of tiles out of play lies inside.
  LoadBoard(
      {".. .. .. .. ..", ".. 00i 00i 00i 00i", ".. 00i 11c1 00c2 00i", ".. 00i 00c3 00c4 00i", ".. 00i 00i 00i 00i"},
      "position 100 50\n");
  const core::rect bounds = game->GetBounds();
  EXPECT_EQ(bounds.left, 148.0f);
  EXPECT_EQ(bounds.top, 98.0f);
  EXPECT_EQ(bounds.right, 340.0f);
  EXPECT_EQ(bounds.bottom, 290.0f);
  EXPECT_FALSE(game->ContainsPoint(120.0f, 150.0f));
  EXPECT_TRUE(game->ContainsPoint(150.0f, 100.0f));
  EXPECT_EQ(game->GetAreaCenter().x, 244.0f);
  EXPECT_EQ(game->GetAreaCenter().y, 194.0f);
  EXPECT_EQ(GetLevelDepot()->_area_center.x, 244.0f);
}

TEST_F(GameFieldFrameTest, MovingTheFieldMovesItsChipsTilesAndCells) {
  LoadBoard(kQuietBoard, "position 100 50\n");
  const core::vec2 before = game->GetChips().GetCell(4)->_center;
  game->SetPosition(game->GetX() + 20.0f, game->GetY() + 10.0f);
  const core::vec2 after = game->GetChips().GetCell(4)->_center;
  EXPECT_EQ(after.x - before.x, 20.0f);
  EXPECT_EQ(after.y - before.y, 10.0f);
  EXPECT_EQ(GetLevelDepot()->GetCellAt(after.x, after.y), 4);
  EXPECT_TRUE(game->ContainsPoint(100.0f + 20.0f + 1.0f, 122.0f));
}

}  // namespace
