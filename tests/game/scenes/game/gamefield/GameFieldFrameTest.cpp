// The field's frame: the time a fall cuts off, the chain window, idle reports, a field
// without moves, the hold on a settled field, and where the field takes the mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scenes/game/depots/field_object_state.h"
#include "scenes/game/gamefield/chip.h"
#include "scenes/game/level_play_statistics.h"
#include "support/FieldDriverFixture.h"

namespace {

using namespace zant;

class GameFieldFrameTest : public test::FieldDriverTest {
protected:
  void LoadFrameBoard(const std::vector<std::string>& rows, const std::string& settings = "") {
    std::string text = "play_time 600\nuse_ball_types 1 2 3 4 5\nposition 100 50\n" + settings + "board\n";
    for (const std::string& row : rows) text += row + "\n";
    LoadBoard(text);
  }
  std::vector<float> IdleSeconds() {
    std::vector<float> seconds;
    for (const HostUserEvent& event : Host().events)
      if (event.kind == IFieldUserEvents::KIND_IDLE) seconds.push_back(event.seconds);
    return seconds;
  }
  // The first move the chips field knows, made by a drag; false when there is none.
  bool MakeAnyMove() {
    const std::vector<int>& bits = Field().GetChips().GetMoveBits();
    const int width = Field().GetChips().GetWidth();
    for (int cell = 0; cell < static_cast<int>(bits.size()); ++cell) {
      if (bits[cell] & 1) {
        driver->Drag(cell, cell + 1);
        return true;
      }
      if (bits[cell] & 2) {
        driver->Drag(cell, cell + width);
        return true;
      }
    }
    return false;
  }
  int CountSounds(const std::string& sound) {
    int n = 0;
    for (const std::string& s : Sounds()) n += s == sound ? 1 : 0;
    return n;
  }
};

// No line anywhere and one move (the middle column's 2 and 1 make the top row 1 1 1); a
// puzzle layer so the level does not end once open.
const std::vector<std::string> kFrameQuietBoard = {
    "11c1 00c2 00c1",
    "00c3 00c1 00c4",
    "00c2 00c3 00c4",
};

TEST_F(GameFieldFrameTest, AFrameLongerThanTheFallCarriesItsRestToTheNextFrame) {
  LoadFrameBoard(kFrameQuietBoard);
  Settle();
  // A chip dies in the middle; the one above falls into its cell once it is free.
  Field().GetChips().SetChipState(4, DEAD, true);
  for (int i = 0; i < 500 && Field().GetFallWait() == 0.0f; ++i) driver->Step(0.01f);
  const float fall = Field().GetFallWait();
  ASSERT_GT(fall, 0.0f);

  driver->Step(fall + 0.05f);
  EXPECT_NEAR(Field().GetTimeCarry(), 0.05f, 1e-5f);
  EXPECT_EQ(Field().GetFallWait(), 0.0f);
  // The chips moved by the cut time and landed: nothing of the fall is left.
  EXPECT_EQ(Field().GetChips().GetChipType(4), 2);
  EXPECT_EQ(Field().GetChips().GetCell(4)->_chip->GetMoveLeft(), 0.0f);

  driver->Step(0.01f);
  EXPECT_EQ(Field().GetTimeCarry(), 0.0f);
}

TEST_F(GameFieldFrameTest, TheChainWindowShrinksPerMoveDownToHalfASecond) {
  // Quick breaks and falls, so a whole move settles well inside the shortest window.
  CChipsField::LoadSettings(
      test::XmlRoot("<Common ball_fall_time_per_cell='0.02' ball_die_time='0.02'"
                    " ball_grow_time='0.02'><UserSwapBalls time='0.1' back_time='0.1'/></Common>"));
  std::string board = "play_time 600\nuse_ball_types 1 2 3 4 5\nposition 100 50\nboard\n";
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) board += row == 0 ? "00g " : row == 7 && column == 0 ? "11i " : "00 ";
    board += "\n";
  }
  ASSERT_TRUE(driver->LoadBoard(board, true));
  Settle();

  std::vector<uint32_t> windows;
  for (unsigned move = 1; move <= 11; ++move) {
    ASSERT_TRUE(MakeAnyMove()) << "move " << move;
    Settle();
    ASSERT_EQ(Field().GetChainMoves(), move);
    windows.push_back(Field().GetChainTimer().GetDuration());
  }
  EXPECT_EQ(windows, (std::vector<uint32_t>{1000, 950, 900, 850, 800, 750, 700, 650, 600, 550, 500}));
}

TEST_F(GameFieldFrameTest, TheChainIsShownAtFiveMovesNotAtFour) {
  CChipsField::LoadSettings(
      test::XmlRoot("<Common ball_fall_time_per_cell='0.02' ball_die_time='0.02'"
                    " ball_grow_time='0.02'><UserSwapBalls time='0.1' back_time='0.1'/></Common>"));
  std::string board = "play_time 600\nuse_ball_types 1 2 3 4 5\nposition 100 50\nboard\n";
  for (int row = 0; row < 8; ++row) {
    for (int column = 0; column < 8; ++column) board += row == 0 ? "00g " : row == 7 && column == 0 ? "11i " : "00 ";
    board += "\n";
  }
  ASSERT_TRUE(driver->LoadBoard(board, true));
  Settle();
  for (int chain : {4, 5}) {
    SCOPED_TRACE(chain);
    const int shown_before = CountSounds("queued chain");
    for (int move = 1; move <= chain; ++move) {
      ASSERT_TRUE(MakeAnyMove());
      Settle();
    }
    ASSERT_EQ(Field().GetChainMoves(), static_cast<unsigned>(chain));
    for (int i = 0; i < 120; ++i) driver->Step(0.01f);  // the window closes
    EXPECT_EQ(Field().GetChainMoves(), 0u);
    EXPECT_EQ(CountSounds("queued chain") - shown_before, chain >= 5 ? 1 : 0);
  }
}

TEST_F(GameFieldFrameTest, IdleIsReportedEveryFiveSecondsThenOnceWithZero) {
  LoadFrameBoard(kFrameQuietBoard);
  Settle();
  Host().events.clear();
  for (int i = 0; i < 160; ++i) driver->Step(0.1f);  // 16 s
  EXPECT_EQ(IdleSeconds(), (std::vector<float>{5.0f, 10.0f, 15.0f}));

  // Anything that plays ends the idleness.
  Field().AddExplosion(100.0f, 100.0f, "glint", 0.0f);
  driver->Step(0.01f);
  EXPECT_EQ(IdleSeconds(), (std::vector<float>{5.0f, 10.0f, 15.0f, 0.0f}));
}

TEST_F(GameFieldFrameTest, OpeningAndClosingEndAnIdleReportThatHadBegun) {
  LoadFrameBoard(kFrameQuietBoard);
  Settle();
  for (int i = 0; i < 60; ++i) driver->Step(0.1f);  // 6 s
  Host().events.clear();
  Field().Close();
  EXPECT_EQ(IdleSeconds(), (std::vector<float>{0.0f}));

  // Without idle seconds to end, nothing is told.
  Host().events.clear();
  driver->Step(0.01f);
  Field().Open();
  EXPECT_TRUE(IdleSeconds().empty());

  Settle();
  for (int i = 0; i < 60; ++i) driver->Step(0.1f);
  Host().events.clear();
  Field().Close();
  driver->Step(0.01f);
  Field().Open();
  EXPECT_EQ(IdleSeconds(), (std::vector<float>{0.0f}));
}

TEST_F(GameFieldFrameTest, TheStatisticsAreToldOnIdleFramesOnlyWhenAnEventWaitsForThem) {
  LoadFrameBoard(kFrameQuietBoard);
  Settle();
  Host().pending = {IFieldUserEvents::KIND_MOVE, IFieldUserEvents::KIND_IDLE};
  const int before = Host().field_statistics_count;
  for (int i = 0; i < 10; ++i) driver->Step(0.01f);
  EXPECT_EQ(Host().field_statistics_count, before);

  Host().pending.insert(IFieldUserEvents::KIND_FIELD_STATISTICS);
  for (int i = 0; i < 10; ++i) driver->Step(0.01f);
  EXPECT_EQ(Host().field_statistics_count, before + 10);
}

TEST_F(GameFieldFrameTest, AFieldWithoutMovesBreaksTwoChipsOffPuzzleTilesOnThePlayClock) {
  // No move at all; the puzzle layers lie under the corners.
  LoadFrameBoard({"11c1 00c2 11c3", "00c4 00c5 00c1", "11c2 00c3 11c4"});
  driver->Step(0.01f);
  ASSERT_FALSE(Field().GetNoMovesTimer().IsStopped());
  const int score = Record().GetResource(4);

  // A paused level stands still: no play time, nothing breaks.
  Host().SetPaused(true);
  for (int i = 0; i < 300; ++i) driver->Step(0.01f);
  EXPECT_TRUE(Moves().empty());

  Host().SetPaused(false);
  for (int i = 0; i < 110 && Moves().empty(); ++i) driver->Step(0.01f);
  const std::vector<MoveStatData> moves = Moves();
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].kind, MoveStatData::KIND_NO_MOVE_KILL);
  EXPECT_EQ(moves[0].n_puzzles_broken, 0);
  EXPECT_EQ(Record().GetResource(4), score);
  EXPECT_EQ(Field().GetStatistics().puzzle_statistics.n_puzzles_broke, 0);
  int dying = 0;
  for (int cell : {1, 3, 4, 5, 7}) dying += Field().GetChips().GetCell(cell)->_cell_state == CChipsField::CELL_DYING;
  EXPECT_EQ(dying, 2);
}

// The wait before a field without moves breaks chips counts on the new level's own play
// clock, which starts again after the load: nothing the last level's clock read reaches it,
// whether the next level starts at 0 or is a kept one resumed later in its play.
TEST_F(GameFieldFrameTest, ALevelLoadStartsTheNoMovesWaitOnItsOwnPlayClock) {
  const std::vector<std::string> no_moves = {"11c1 00c2 11c3", "00c4 00c5 00c1", "11c2 00c3 11c4"};
  struct Case {
    const char* name;
    float resumed_at;  // the play time the next level goes on from, s; -1 starts it afresh
  };
  for (const Case& c : {Case{"the next level from its start", -1.0f}, Case{"a kept level resumed at 300 s", 300.0f}}) {
    SCOPED_TRACE(c.name);
    LoadFrameBoard(no_moves);
    Host().events.clear();
    for (int i = 0; i < 50; ++i) driver->Step(0.01f);  // half the delay on this level's clock
    ASSERT_TRUE(Moves().empty());

    if (c.resumed_at < 0.0f) {
      LoadFrameBoard(no_moves);
    } else {
      std::string text;
      LevelPlayStatistics kept;
      ASSERT_TRUE(Field().SaveLevelState(text, kept));
      kept.time = c.resumed_at;
      std::string reason;
      ASSERT_TRUE(driver->Resume(text, kept, &reason)) << reason;
    }
    Host().events.clear();
    for (int i = 0; i < 90; ++i) driver->Step(0.01f);
    EXPECT_TRUE(Moves().empty()) << "chips broke before the delay passed on the new level's clock";
    for (int cell = 0; cell < Field().GetChips().GetCellCount(); ++cell)
      EXPECT_NE(Field().GetChips().GetCell(cell)->_cell_state, CChipsField::CELL_DYING) << cell;

    for (int i = 0; i < 20 && Moves().empty(); ++i) driver->Step(0.01f);
    const std::vector<MoveStatData> moves = Moves();
    ASSERT_EQ(moves.size(), 1u) << "the delay passed";
    EXPECT_EQ(moves[0].kind, MoveStatData::KIND_NO_MOVE_KILL);
  }
}

// Every chip locked and no move: the field keeps trying each period and says once why
// nothing happens.
TEST_F(GameFieldFrameTest, AFieldWithNothingToBreakSaysSoOncePerLevel) {
  LoadFrameBoard({"11c1l 00c2l 00c3l", "00c4l 00c5l 00c1l", "00c2l 00c3l 00c4l"});
  // Five periods: the wait starts with the level's first frame.
  for (int i = 0; i < 501; ++i) driver->Step(0.01f);
  const auto said = [this] {
    const std::vector<std::string> warnings = Warnings();
    return std::count(warnings.begin(), warnings.end(), "GameField: no move left and no chip to break.");
  };
  EXPECT_EQ(said(), 1);
  EXPECT_FALSE(Field().GetNoMovesTimer().IsStopped());
  EXPECT_EQ(Moves().size(), 5u);  // each try is reported, with nothing broken
  for (const MoveStatData& move : Moves()) EXPECT_EQ(move.kind, MoveStatData::KIND_NO_MOVE_KILL);

  // The next level may say it again.
  LoadFrameBoard({"11c1l 00c2l 00c3l", "00c4l 00c5l 00c1l", "00c2l 00c3l 00c4l"});
  for (int i = 0; i < 150; ++i) driver->Step(0.01f);
  EXPECT_EQ(said(), 2);
}

TEST_F(GameFieldFrameTest, ForcingOpenOrClosedFinishesTheOppositeTransitionFirst) {
  LoadFrameBoard(kFrameQuietBoard);
  Settle();
  Field().Close();
  ASSERT_TRUE(Field().IsClosing());
  ForceOpen(Field());
  EXPECT_TRUE(Field().IsOpening() || Field().IsOpened());
  ForceClose(Field());
  EXPECT_TRUE(Field().IsClosing() || !Field().IsVisible());
  driver->Step(0.01f);
  EXPECT_FALSE(Field().IsVisible());
}

TEST_F(GameFieldFrameTest, TheHoldKeepsARefillsLineUntilItIsCleared) {
  // The 2 dies, the 1 above falls into its place and lines up the middle row.
  LoadFrameBoard({"11c1 00c5 00c4", "00c2 00c1 00c1", "00c4 00c3 00c5"});
  Settle();
  Field().SetSettleHold(true);
  Field().GetChips().SetChipState(3, DEAD, true);
  for (int i = 0; i < 300; ++i) driver->Step(0.01f);
  EXPECT_EQ(Field().GetChips().GetChipType(3), 1);
  EXPECT_TRUE(Moves().empty());
  EXPECT_TRUE(Field().GetChips().HasMatchAt(4));

  Field().SetSettleHold(false);
  driver->Step(0.01f);
  const std::vector<MoveStatData> moves = Moves();
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].kind, MoveStatData::KIND_CASCADE);
  EXPECT_EQ(moves[0].n_matches, 1);
}

TEST_F(GameFieldFrameTest, ARecheckSearchesARestingFieldOnceMore) {
  LoadFrameBoard(kFrameQuietBoard);
  Settle();
  ASSERT_TRUE(Field().IsIdle());
  Field().RequestRecheck();
  EXPECT_FALSE(Field().IsIdle());
  driver->Step(0.01f);
  EXPECT_TRUE(Field().IsIdle());

  // A finished level is not searched again.
  Field().FinishLevel(CGameField::RESULT_BY_SCENE);
  Settle();
  ASSERT_TRUE(Field().IsFinished());
  Field().RequestRecheck();
  EXPECT_TRUE(Field().IsIdle());
}

TEST_F(GameFieldFrameTest, TheWholeOfEveryBorderCellTakesTheMouse) {
  // 48-pixel cells from (100, 50): the cells span 100..244 across and 50..194 down, while
  // the widget's own rectangle runs between the outer cells' centres only.
  LoadFrameBoard(kFrameQuietBoard);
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
  for (const Case& c : cases) EXPECT_EQ(Field().ContainsPoint(c.x, c.y), c.inside) << c.x << " " << c.y;
  EXPECT_FALSE(Field().IsInsideRect(100.0f + quarter, 122.0f));

  core::rect box;
  ASSERT_TRUE(Field().GetHitBox(box));
  EXPECT_EQ(box.left, 100.0f);
  EXPECT_EQ(box.top, 50.0f);
  EXPECT_EQ(box.right, 244.0f);
  EXPECT_EQ(box.bottom, 194.0f);
}

TEST_F(GameFieldFrameTest, APressOnTheOuterQuarterOfABorderChipSelectsIt) {
  LoadFrameBoard(kFrameQuietBoard);
  Settle();
  const float quarter = 48.0f / 8.0f;
  struct Case {
    int cell;
    float dx, dy;  // from the cell's centre
  };
  const Case cases[] = {
      {3, -24.0f + quarter, 0.0f}, {5, 24.0f - quarter, 0.0f}, {1, 0.0f, -24.0f + quarter}, {7, 0.0f, 24.0f - quarter}};
  for (const Case& c : cases) {
    const core::vec2 at = driver->CellCenter(c.cell);
    driver->PressAt(at.x + c.dx, at.y + c.dy);
    driver->Release();
    EXPECT_EQ(Field().GetSelectedCell(), c.cell);
    driver->RightClick(c.cell);
    ASSERT_EQ(Field().GetSelectedCell(), -1);
  }
}

TEST_F(GameFieldFrameTest, TheBoundsFollowTheCellsThatHoldTiles) {
  // An empty edge column and row lie outside; a frame of tiles out of play lies inside.
  LoadFrameBoard(
      {".. .. .. .. ..", ".. 00i 00i 00i 00i", ".. 00i 11c1 00c2 00i", ".. 00i 00c3 00c4 00i", ".. 00i 00i 00i 00i"});
  const core::rect bounds = Field().GetBounds();
  EXPECT_EQ(bounds.left, 148.0f);
  EXPECT_EQ(bounds.top, 98.0f);
  EXPECT_EQ(bounds.right, 340.0f);
  EXPECT_EQ(bounds.bottom, 290.0f);
  EXPECT_FALSE(Field().ContainsPoint(120.0f, 150.0f));
  EXPECT_TRUE(Field().ContainsPoint(150.0f, 100.0f));
  EXPECT_EQ(Field().GetAreaCenter().x, 244.0f);
  EXPECT_EQ(Field().GetAreaCenter().y, 194.0f);
  EXPECT_EQ(GetLevelDepot()->_area_center.x, 244.0f);
}

TEST_F(GameFieldFrameTest, MovingTheFieldMovesItsChipsTilesAndCells) {
  LoadFrameBoard(kFrameQuietBoard);
  const core::vec2 before = Field().GetChips().GetCell(4)->_center;
  Field().SetPosition(Field().GetX() + 20.0f, Field().GetY() + 10.0f);
  const core::vec2 after = Field().GetChips().GetCell(4)->_center;
  EXPECT_EQ(after.x - before.x, 20.0f);
  EXPECT_EQ(after.y - before.y, 10.0f);
  EXPECT_EQ(GetLevelDepot()->GetCellAt(after.x, after.y), 4);
  EXPECT_TRUE(Field().ContainsPoint(100.0f + 20.0f + 1.0f, 122.0f));
}

}  // namespace
