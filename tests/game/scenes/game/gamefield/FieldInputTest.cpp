// The player's side of the game field: scripts of presses, releases, drags, right clicks
// and hovers on a small board, each with what the field must show afterwards.
#include <functional>
#include <string>
#include <vector>

#include "FieldRulesFixture.h"

namespace zant::test {
namespace {

// 4 x 4, one puzzle layer everywhere. Swapping 1 and 5 lines up row 0; 0 and 1, 12 and
// 13, 14 and 15 make no line; 10 is locked.
const std::vector<std::string> kInputBoard = {
    "11c1 11c2 11c1  11c3",
    "11c4 11c1 11c5  11c2",
    "11c2 11c3 11c4l 11c5",
    "11c5 11c4 11c2  11c1",
};

class FieldInputTest : public FieldRulesTest {
protected:
  // True for a swap in this direction that is still on its way out; one already returning has
  // first_pass off and does not count.
  bool SwapIs(int from, int to) {
    const CellSwap& swap = Field().GetSwap();
    return swap.IsValid() && swap.from == from && swap.to == to && swap.first_pass;
  }
};

// play brings the field into a situation; expect checks it and may go on playing from there.
struct InputCase {
  const char* script;
  std::function<void()> play;
  std::function<void()> expect;
};

TEST_F(FieldInputTest, ScriptsOfAPlayer) {
  // The chip types of kInputBoard row by row, so cell 4 begins the second row.
  const std::vector<int> initial = {1, 2, 1, 3, 4, 1, 5, 2, 2, 3, 4, 5, 5, 4, 2, 1};
  // The functions are merely stored here and run in the loop below, each on a freshly loaded
  // board.
  const std::vector<InputCase> cases = {
      {"click A, click A, release on A",
       [this] {
         Click(0);
         EXPECT_EQ(Field().GetSelectedCell(), 0);
         EXPECT_EQ(ChipState(0), SELECT);
         // The second click is split into press and release, because the selection is given up on
         // the release.
         Press(0);
       },
       [this] {
         EXPECT_EQ(Field().GetSelectedCell(), 0) << "still selected while the button is down";
         EXPECT_EQ(ChipState(0), SELECT);
         Release(0);
         EXPECT_EQ(Field().GetSelectedCell(), -1);
         EXPECT_EQ(ChipState(0), DEFAULT);
       }},
      {"click A, then a non-neighbour B",
       [this] {
         Click(0);
         // Cell 15 is the opposite corner from 0, so the click moves the selection instead of
         // starting a swap.
         Click(15);
       },
       [this] {
         EXPECT_EQ(Field().GetSelectedCell(), 15);
         EXPECT_EQ(ChipState(15), SELECT);
         EXPECT_EQ(ChipState(0), DEFAULT);
         EXPECT_FALSE(Field().GetSwap().IsValid());
       }},
      {"last cell of a row selected, click the first of the next row",
       [this] {
         Click(3);
         // 3 and 4 are neighbours by number alone: one ends the first row, the other begins the
         // second.
         Click(4);
       },
       [this] {
         EXPECT_EQ(Field().GetSelectedCell(), 4);
         EXPECT_EQ(ChipState(3), DEFAULT);
         EXPECT_FALSE(Field().GetSwap().IsValid());
       }},
      {"press on A, move onto neighbour B",
       [this] {
         Press(1);
         // The button is still down, so moving onto the neighbour starts the swap without
         // selecting anything.
         Hover(5);
       },
       [this] {
         EXPECT_TRUE(SwapIs(1, 5));
         EXPECT_EQ(Field().GetSelectedCell(), -1);
         Release(5);
         ASSERT_TRUE(StepUntilIdle());
         EXPECT_EQ(Kinds(), std::vector<int>({MoveStatData::KIND_MOVE}));
       }},
      {"swap making no line",
       [this] {
         // A line first, so the match series has something to lose.
         Click(1);
         // Brings a 1 up from cell 5 and makes the top row 1 1 1 3, a line of three.
         Click(5);
         ASSERT_TRUE(StepUntilIdle());
         ASSERT_FALSE(Field().GetMatchSeries().empty());
         Host().events.clear();
         // Takes away the sounds of the first swap, as clearing the events took its move report,
         // so what is read later belongs to the wrong swap.
         TakeSounds();
         Click(12);
         Click(13);
         // Stops at the step in which the report appears, so the chips are caught just as they
         // turn back. The limit of 100 steps keeps a missing report from hanging the test.
         for (int i = 0; i < 100 && Moves().empty(); ++i) Step();
       },
       [this] {
         ASSERT_EQ(Kinds(), std::vector<int>({MoveStatData::KIND_WRONG_MOVE}));
         const MoveStatData wrong = Moves()[0];
         const MoveStatData zero(MoveStatData::KIND_WRONG_MOVE);
         EXPECT_EQ(wrong.time, zero.time);
         EXPECT_EQ(wrong.cascade, 0);
         EXPECT_EQ(std::vector<int>(wrong.resources, wrong.resources + 20), std::vector<int>(20, 0));
         EXPECT_EQ(wrong.max_length, 0);
         EXPECT_EQ(std::vector<int>(wrong.max_length_by_resource, wrong.max_length_by_resource + 3),
                   std::vector<int>(3, 0));
         EXPECT_EQ(wrong.n_matches + wrong.n_combo_lines + wrong.n_puzzles_broken, 0);
         EXPECT_TRUE(Field().GetMatchSeries().empty());
         EXPECT_EQ(TakeSounds(), std::vector<std::string>({"queued pick", "swish", "nope"}))
             << "the swaps' sounds played, never queued";
         // On its way back at the back time.
         const CChipsField::Cell* cell = Field().GetChips().GetCell(12);
         ASSERT_TRUE(cell->_chip);
         // The way back takes 0.3 s, and at most about two frames of it may have passed by now.
         EXPECT_GT(cell->_chip->GetMoveLeft(), 0.3f - 2 * kFrame);
         EXPECT_LE(cell->_chip->GetMoveLeft(), 0.3f);
         ASSERT_TRUE(StepUntilIdle());
         // The chips are home again: the board starts with 5 in cell 12 and 4 in cell 13.
         EXPECT_EQ(Field().GetChips().GetChipType(12), 5);
         EXPECT_EQ(Field().GetChips().GetChipType(13), 4);
         EXPECT_EQ(Kinds().size(), 1u);
       }},
      {"locked chip",
       [this] {
         Click(10);
         EXPECT_EQ(Field().GetSelectedCell(), -1);
         EXPECT_EQ(ChipState(10), DEFAULT);
         Press(11);
         // Drags from the free chip in 11 onto the locked one, so the lock is tried as the target
         // and not just as the start.
         Hover(10);
       },
       [this] {
         EXPECT_FALSE(Field().GetSwap().IsValid()) << "dragged onto";
         Release(10);
         Click(10);
         EXPECT_FALSE(Field().GetSwap().IsValid()) << "clicked as a neighbour";
         EXPECT_EQ(ChipState(10), DEFAULT);
       }},
      {"A selected, click a cell that cannot be selected",
       [this] {
         Click(6);
         // Cell 10 lies right below 6, so this would be a swap if it were not locked. The chip
         // loses its selected look, but the field still remembers cell 6, which the later click on
         // 7 shows.
         Click(10);
       },
       [this] {
         EXPECT_EQ(ChipState(6), DEFAULT);
         EXPECT_EQ(Field().GetSelectedCell(), 6) << "the mark stays";
         Click(7);
         EXPECT_TRUE(SwapIs(6, 7));
       }},
      {"two quick swaps",
       [this] {
         Click(0);
         Click(1);
         // Gets the first swap moving, so the second finds the field busy and has to queue.
         Step();
         Click(14);
         Click(15);
       },
       [this] {
         EXPECT_TRUE(SwapIs(0, 1));
         const CellSwap& queued = Field().GetQueuedSwap();
         EXPECT_TRUE(queued.IsValid() && queued.from == 14 && queued.to == 15);
         Click(4);
         EXPECT_EQ(Field().GetSelectedCell(), -1) << "ignored while a swap waits";
         Click(8);
         EXPECT_EQ(Field().GetSelectedCell(), -1);
         ASSERT_TRUE(StepUntilIdle());
         // Neither pair makes a line, so two wrong moves show that the queued swap was played
         // after the first.
         EXPECT_EQ(Kinds(), std::vector<int>({MoveStatData::KIND_WRONG_MOVE, MoveStatData::KIND_WRONG_MOVE}));
         EXPECT_FALSE(Field().GetQueuedSwap().IsValid());
       }},
      {"right click",
       [this] {
         Click(0);
         driver->RightClick(0);
       },
       [this] {
         EXPECT_EQ(Field().GetSelectedCell(), -1);
         EXPECT_EQ(ChipState(0), DEFAULT);
       }},
      {"input off",
       [this] {
         Field().DisablePlay(false);
         Click(0);
       },
       [this] {
         EXPECT_EQ(Field().GetSelectedCell(), -1);
         EXPECT_EQ(ChipState(0), DEFAULT);
       }},
      {"click outside the field",
       [this] {
         Click(0);
         // 200 pixels up and to the left of the first cell's centre.
         const core::vec2 at = driver->CellCenter(0) - core::vec2(200.0f, 200.0f);
         driver->PressAt(at.x, at.y);
         driver->ReleaseAt(at.x, at.y);
       },
       [this] {
         // The press reached no widget: the selection stands and nothing else happened.
         EXPECT_EQ(Field().GetSelectedCell(), 0);
         EXPECT_FALSE(Field().GetSwap().IsValid());
       }},
      {"hover", [this] { Hover(2); },
       [this] {
         EXPECT_EQ(Field().GetMouseOverMark().GetCell(), 2);
         // The mark has to leave cell 2 as well, not merely fail to reach 10.
         Hover(10);
         EXPECT_EQ(Field().GetMouseOverMark().GetCell(), -1) << "a locked chip takes no mark";
         Hover(3);
         EXPECT_EQ(Field().GetMouseOverMark().GetCell(), 3);
         driver->HoverOutside();
         EXPECT_EQ(Field().GetMouseOverMark().GetCell(), -1);
       }},
  };

  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.script);
    // Loads the board anew, so no selection, swap or report passes from one script to the next;
    // the types are then checked before anything is played.
    Play(kInputBoard);
    ASSERT_EQ(Types(), initial);
    c.play();
    c.expect();
  }
}

// A prize ball goes off when swapped with any neighbour, or clicked twice.
TEST_F(FieldInputTest, APrizeBallGoesOffWithoutALine) {
  // The input board with the prize, type 31, in cell 5.
  const std::vector<std::string> board = {
      "11c1 11c2 11c1  11c3",
      "11c4 11c31 11c5 11c2",
      "11c2 11c3 11c4  11c5",
      "11c5 11c4 11c2  11c1",
  };
  for (bool by_swap : {true, false}) {
    SCOPED_TRACE(by_swap ? "swapped" : "clicked twice");
    Play(board);
    if (by_swap) {
      // Selects the prize and swaps it with the chip above, so it goes off in cell 1. Clicked
      // twice, it stays in 5.
      Click(5);
      Click(1);
    } else {
      Click(5);
      Click(5);
    }
    const int prize = by_swap ? 1 : 5;
    // Steps until the prize begins to break, since a swap has to finish first.
    for (int i = 0; i < 100 && Field().GetChips().GetCell(prize)->_cell_state != CChipsField::CELL_DYING; ++i) Step();
    // The prize and, by its Shape, its left and right neighbours break.
    for (int cell = 0; cell < 16; ++cell) {
      // Cells 0 to 2 after the swap and 4 to 6 after the clicks, all within one row; the other
      // thirteen must not be breaking.
      const bool hit = cell >= prize - 1 && cell <= prize + 1;
      EXPECT_EQ(Field().GetChips().GetCell(cell)->_cell_state == CChipsField::CELL_DYING, hit) << cell;
    }
    EXPECT_EQ(TakeNumbers(), std::vector<std::string>({"stuff:6"}));
    const LevelPlayStatistics& s = Field().GetStatistics();
    EXPECT_EQ(s.resources[2], 6);
    EXPECT_EQ(s.resources[4], 20 + 10 + 10);
    ASSERT_TRUE(StepUntilIdle());
    if (by_swap) {
      // The swap made no line, yet it is reported as a good move because the prize went off.
      ASSERT_EQ(Kinds(), std::vector<int>({MoveStatData::KIND_MOVE}));
    } else {
      EXPECT_TRUE(Moves().empty()) << "no swap, no move report";
    }
  }
}

}  // namespace
}  // namespace zant::test
