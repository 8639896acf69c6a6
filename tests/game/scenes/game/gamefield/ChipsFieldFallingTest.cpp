// Falling, sliding, refilling and the chip moves of the chips field, on boards loaded
// through the real level writer and loader, with the loop clock driven by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/random.h"
#include "core/spline_path.h"
#include "scenes/game/depots/field_object_state.h"
#include "scenes/game/depots/game_data_chips.h"
#include "scenes/game/gamefield/bounce_effect.h"
#include "support/BuildTreePath.h"
#include "support/ChipsFieldFixture.h"

namespace {

using namespace zant;
using test::ChipsFieldTest;

// Ends the process when the guarded code has not returned after a generous time: a hang
// then fails the run at once instead of holding CI until its own limit.
class HangWatchdog {
public:
  // The thread reads `what` only when the time runs out, so the text must outlive the guard; the
  // callers pass string literals.
  explicit HangWatchdog(const char* what, int seconds = 300)
      : _thread([this, what, seconds] {
          std::unique_lock<std::mutex> lock(_mutex);
          // The predicate is checked before waiting and after each wake-up, so a destructor that
          // ran first is not missed. `wait_for` returns its value: true ends the thread quietly,
          // false means the time ran out with `_done` still unset.
          if (_changed.wait_for(lock, std::chrono::seconds(seconds), [this] { return _done; })) return;
          std::fprintf(stderr, "%s did not return within %d s\n", what, seconds);
          // `_Exit` runs no destructors and no exit handlers, so the main thread, still stuck in
          // the guarded call, cannot hold up the end of the process.
          std::_Exit(1);
        }) {}
  // The flag is set under the mutex, and the lock is released before the join: the waiting thread
  // needs that mutex to return from its wait, so joining while holding it would deadlock.
  ~HangWatchdog() {
    {
      const std::lock_guard<std::mutex> lock(_mutex);
      _done = true;
    }
    _changed.notify_all();
    _thread.join();
  }
  // The running thread holds `this`, so the guard has to stay at one address for its whole life.
  HangWatchdog(const HangWatchdog&) = delete;
  HangWatchdog& operator=(const HangWatchdog&) = delete;

private:
  std::mutex _mutex;
  std::condition_variable _changed;
  bool _done = false;
  // Declared last on purpose: members are initialised in declaration order, so the thread starts
  // only when the mutex, the condition and the flag already exist.
  std::thread _thread;
};

constexpr int kMultiBall = 21;
constexpr int kPuzzleBall = 20;

// Boards are written row by row, and a cell's index is column + row * width. On a board three
// cells wide, column 1 is therefore cells 1, 4, 7, 10 and so on. In a token, the digit after `c`
// is the chip's type, `l` locks the chip and `g` marks a generator.
class ChipsFallingTest : public ChipsFieldTest {
protected:
  // A resumed level of the five plain types, so the board's own chips stay as written.
  void LoadBoard(const std::vector<std::string>& rows, const std::string& settings = "") {
    // The extra settings go between the type list and the board, so each one must end with its own
    // newline or it would run into the `board` line.
    std::string text = "use_ball_types 1 2 3 4 5\n" + settings + "board\n";
    for (const std::string& row : rows) text += row + "\n";
    Load(text);
  }

  // An empty cell reads as -1, so a test can check with one call that a chip has left its cell.
  int Type(int index) {
    const CChipsField::Cell& cell = CellAt(index);
    return cell._chip ? cell._chip->GetType() : -1;
  }
  int State(int index) { return CellAt(index)._cell_state; }

  // Matchable chips in a row or column of three of one type (a multi ball takes any), seen
  // on the cells alone.
  bool HasAnyLine() {
    const int width = field->GetWidth();
    const int height = field->GetHeight();
    // Chips that are moving or dying do not count, because only an occupied cell passes; neither
    // do chips in closed cells or prize balls.
    auto matchable = [&](int column, int row) {
      const CChipsField::Cell& cell = CellAt(column + row * width);
      return cell._chip && cell._cell_state == CChipsField::CELL_OCCUPIED && cell._open &&
             cell._chip->GetKind() != CHIP_KIND_PRIZE_BALL;
    };
    // Tests three cells from a start, along the row with (1, 0) or down the column with (0, 1).
    // The type stays 0 until the first chip that is not a multi ball sets it: 21, 3, 3 is a line,
    // 3, 21, 4 is not, and three multi balls are one. The edge check comes first, since a column
    // past the right edge would otherwise read the next row.
    auto window = [&](int column, int row, int dc, int dr) {
      int type = 0;
      for (int k = 0; k < 3; ++k) {
        const int c = column + k * dc, r = row + k * dr;
        if (c >= width || r >= height || !matchable(c, r)) return false;
        const int t = Type(c + r * width);
        if (t == kMultiBall) continue;
        if (type == 0) type = t;
        if (t != type) return false;
      }
      return true;
    };
    for (int row = 0; row < height; ++row)
      for (int column = 0; column < width; ++column)
        if (window(column, row, 1, 0) || window(column, row, 0, 1)) return true;
    return false;
  }

  // One instant round of what the initial fill repeats: falls, slides, refills.
  bool InstantRoundMoves() {
    // `|=` does not short-circuit, so every column falls and slides and the generators refill even
    // after something has moved. The round changes the field, so checks on the board as loaded
    // must come before it.
    bool moved = false;
    for (int column = 0; column < field->GetWidth(); ++column) moved |= field->FallColumn(column, true);
    for (int column = 0; column < field->GetWidth(); ++column) moved |= field->SlideDiagonal(column, true);
    moved |= field->RefillGenerators(true);
    return moved;
  }

  // Matches on a piece of the message text. If the wording of the warning changes, the tests that
  // expect no warning would pass without checking anything, so change both together.
  std::vector<std::string> FillWarnings() {
    std::vector<std::string> found;
    for (const std::string& line : Warnings())
      if (line.find("cannot fill the field without ready-made lines") != std::string::npos) found.push_back(line);
    return found;
  }

  // The three times differ (twist 1 s, swap 0.5 s, swap back 0.25 s), as do the two sounds, so a
  // test can tell from a move's time or sound which kind was started.
  static void SetSwapSettings() {
    CChipsField::LoadSettings(
        test::XmlRoot("<Common twist_time='1'><UserSwapBalls time='0.5' back_time='0.25' swap_sound='swap' "
                      "mismatch_sound='mismatch'/></Common>"));
  }
};

// --- Falls ---

TEST_F(ChipsFallingTest, AColumnFallsOneCellPerCallAndCountsItsFalls) {
  // Column 1 holds types 1 to 5 in cells 1, 4, 7, 10 and 13. Killing the lower two leaves three
  // chips above two holes, enough for exactly two falls each.
  LoadBoard({".. 10c1 ..", ".. 10c2 ..", ".. 10c3 ..", ".. 10c4 ..", ".. 10c5 .."});
  // The load's fill would have dropped chips into holes: make them afterwards.
  field->SetChipState(10, DEAD, true);
  field->SetChipState(13, DEAD, true);
  // A killed chip keeps its cell in the dying state for a while; only after this step are cells 10
  // and 13 free to fall into.
  Step(1.0f);
  ASSERT_TRUE(field->FallColumn(1, false));
  // All three at once, each one cell down.
  EXPECT_EQ(State(1), CChipsField::CELL_EMPTY);
  // The target cell owns the chip from the start of the move: the chips of cells 1, 4 and 7 are
  // already found in 4, 7 and 10, which is why type 3 shows up in cell 10 before the step.
  for (int index : {4, 7, 10}) {
    EXPECT_EQ(State(index), CChipsField::CELL_MOVING) << index;
    EXPECT_EQ(ChipAt(index).GetFalls(), 1) << index;
    EXPECT_EQ(ChipAt(index).GetMoves(), 1) << index;
  }
  EXPECT_EQ(Type(10), 3);
  EXPECT_FLOAT_EQ(ChipAt(10).GetVelocity().y, 48.0f);
  // Still on their way: nothing more can fall.
  EXPECT_FALSE(field->FallColumn(1, false));

  Step(1.0f);
  for (int index : {4, 7, 10}) EXPECT_EQ(State(index), CChipsField::CELL_OCCUPIED) << index;
  EXPECT_EQ(ChipAt(10).GetChipObject().GetPosition().y, CellAt(10)._center.y);
  ASSERT_TRUE(field->FallColumn(1, false));
  Step(1.0f);
  for (int index : {7, 10, 13}) {
    EXPECT_EQ(ChipAt(index).GetFalls(), 2) << index;
    EXPECT_EQ(ChipAt(index).GetMoves(), 2) << index;
  }
  EXPECT_EQ(Type(13), 3);
  EXPECT_FALSE(field->FallColumn(1, false));

  // A frame standing still clears both counters.
  Step(0.02f);
  EXPECT_EQ(ChipAt(13).GetFalls(), 0);
  EXPECT_EQ(ChipAt(13).GetMoves(), 0);
}

TEST_F(ChipsFallingTest, AChipFromAGeneratorCountsItsBirthAsAFall) {
  // The load fills the whole column from the generator, so all three chips have to die before a
  // single new one can be followed down.
  LoadBoard({".. 10g ..", ".. 10 ..", ".. 10 .."});
  for (int index : {1, 4, 7}) field->SetChipState(index, DEAD, true);
  Step(1.0f);
  ASSERT_FALSE(field->HasChip(7));
  ASSERT_TRUE(field->RefillGenerators(false));
  EXPECT_EQ(ChipAt(1).GetFalls(), 1);
  EXPECT_EQ(ChipAt(1).GetChipObject().GetState(), CREATE);
  ASSERT_TRUE(field->FallColumn(1, false));
  // It falls as it appears.
  EXPECT_EQ(ChipAt(4).GetChipObject().GetState(), DEFAULT);
  EXPECT_EQ(ChipAt(4).GetFalls(), 2);
  Step(1.0f);
  // The next fall starts right after the step that ended the last one. A frame at rest in between
  // would reset the counter, and the run of birth 1, cell 4 at 2 and cell 7 at 3 would be lost.
  ASSERT_TRUE(field->FallColumn(1, false));
  Step(1.0f);
  EXPECT_EQ(ChipAt(7).GetFalls(), 3);
}

TEST_F(ChipsFallingTest, ALockedChipNeitherFallsNorLetsTheChipsAboveFall) {
  LoadBoard({".. 10c1 ..", ".. 10c2l ..", ".. 10 .."});
  EXPECT_FALSE(field->FallColumn(1, false));
  EXPECT_FALSE(field->ApplyGravity());
  EXPECT_EQ(Type(1), 1);
  EXPECT_EQ(Type(4), 2);

  // Its last lock gone, it still rests for the lock pause.
  field->BreakLockAt(4, false);
  EXPECT_FALSE(field->ApplyGravity());
  // Lets the pause after the broken lock run out. Before that, gravity moves neither this chip nor
  // the one above it.
  Step(0.1f);
  EXPECT_TRUE(field->ApplyGravity());
  // One call moves the whole stack: type 2 goes from cell 4 to 7, and type 1 follows from cell 1
  // into the cell just left.
  EXPECT_EQ(Type(7), 2);
  EXPECT_EQ(Type(4), 1);
}

TEST_F(ChipsFallingTest, AnInstantMoveLeavesTheCellOccupiedAndAZeroMoveChangesNothing) {
  LoadBoard({"10c1 10c2 10c3", "10c2 10c3 10c1", "10c3 10c1 10c2"});
  field->SetChipState(7, DEAD, true);
  Step(1.0f);
  ASSERT_EQ(State(7), CChipsField::CELL_EMPTY);

  // The chips of cells 4 and 1 end up in 7 and 4 within the call. No step follows, so the checks
  // below see what the instant move itself leaves behind.
  ASSERT_TRUE(field->FallColumn(1, true));
  EXPECT_EQ(State(7), CChipsField::CELL_OCCUPIED);
  EXPECT_EQ(State(4), CChipsField::CELL_OCCUPIED);
  EXPECT_FALSE(ChipAt(7).IsMoving());
  EXPECT_EQ(ChipAt(7).GetChipObject().GetPosition().y, CellAt(7)._center.y);
  EXPECT_EQ(ChipAt(7).GetMoves(), 1);
  EXPECT_EQ(ChipAt(7).GetFalls(), 1);

  // Already home: no move, and the counters neither grow nor reset.
  for (int mode : {CChip::MOVE_INSTANT, CChip::MOVE_STRAIGHT}) {
    // The chip already stands on its cell's centre, so the move is refused in either mode and the
    // cell must not be left in the moving state.
    EXPECT_FALSE(CellAt(7).StartChipMove(mode, 1.0f)) << mode;
    EXPECT_EQ(ChipAt(7).GetMoves(), 1) << mode;
    EXPECT_EQ(ChipAt(7).GetFalls(), 1) << mode;
    EXPECT_EQ(State(7), CChipsField::CELL_OCCUPIED) << mode;
  }
}

// --- Slides ---

// A chip over a covered cell, with diagonals of two free cells to each side: below-left
// (row 2, column 1) and below-right (row 2, column 3). Column 1 has a chip at its top.
// Both are locked, so that the load's own fill leaves them where they are.
const std::vector<std::string> kSlideBoard = {
    "..  10c2l ..    ..  ..",
    "10  10    10c1l 10  10",
    "10  10    10d   10  10",
    "10  10    ..    10  10",
};
// Row 1, column 2 of the board five cells wide: 2 + 1 * 5.
constexpr int kSlider = 7;

TEST_F(ChipsFallingTest, TheLongerDiagonalWins) {
  struct Case {
    const char* what;
    std::vector<std::string> board;
    int side;
  };
  std::vector<std::string> left_short = kSlideBoard, right_short = kSlideBoard;
  // Taking away row 3, column 0 cuts the left diagonal to the single cell in row 2, while the
  // right one keeps two, so the answer is 1 for right. The next board mirrors this and gives -1.
  left_short[3] = "..  10    ..    10  10";
  right_short[3] = "10  10    ..    10  ..";
  std::vector<std::string> closed = kSlideBoard;
  // Closing row 2, columns 1 and 3 shuts the first cell of both diagonals; the free cells behind
  // them in row 3 do not help.
  closed[2] = "10  10d   10d   10d 10";
  const Case cases[] = {
      {"left diagonal one cell", left_short, 1},
      {"right diagonal one cell", right_short, -1},
      {"both diagonals closed", closed, 0},
  };
  for (const Case& c : cases) {
    LoadBoard(c.board);
    EXPECT_EQ(field->ChooseSlideDirection(kSlider), c.side) << c.what;
  }
}

TEST_F(ChipsFallingTest, EqualDiagonalsTossASeededCoin) {
  LoadBoard(kSlideBoard);
  std::set<int> sides;
  for (uint32_t seed = 1; seed <= 64; ++seed) {
    // Setting the same seed again must repeat the same choice. Collecting the sides over 64 seeds
    // then shows that both come up, which a fixed preference for one side would fail.
    core::SeedRandom(seed);
    const int side = field->ChooseSlideDirection(kSlider);
    core::SeedRandom(seed);
    EXPECT_EQ(field->ChooseSlideDirection(kSlider), side) << seed;
    sides.insert(side);
  }
  EXPECT_EQ(sides, (std::set<int>{-1, 1}));
}

TEST_F(ChipsFallingTest, AChipFallingDownTheTargetColumnBlocksThatSide) {
  LoadBoard(kSlideBoard);
  // The chip at the top of column 1 starts down towards the left target.
  field->BreakLockAt(1, false);
  Step(0.1f);
  ASSERT_TRUE(field->FallColumn(1, false));
  ASSERT_EQ(State(6), CChipsField::CELL_MOVING);
  // Without the block these diagonals tie and a coin decides, so a single seed could give 1 by
  // luck. Eight seeds in a row must all give the right side.
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    core::SeedRandom(seed);
    EXPECT_EQ(field->ChooseSlideDirection(kSlider), 1) << seed;
  }
  // A dying chip in the target column blocks too.
  Step(1.0f);
  // The chip has by now arrived in cell 6. No step follows the kill, so the cell is still dying,
  // not empty, when the direction is asked for.
  field->SetChipState(6, DEAD, true);
  ASSERT_EQ(State(6), CChipsField::CELL_DYING);
  EXPECT_EQ(field->ChooseSlideDirection(kSlider), 1);
}

TEST_F(ChipsFallingTest, EdgesOfTheFieldHaveNoTarget) {
  // Both upper chips have the middle cell as their only free target. They are locked so that the
  // load's fill leaves them in their corners.
  LoadBoard({"10c1l 10d 10c2l", "10d 10 10d", "10c3 10 10c4"});
  // Column 0's chip can only go right, the last column's only left, the bottom row nowhere.
  EXPECT_EQ(field->ChooseSlideDirection(0), 1);
  EXPECT_EQ(field->ChooseSlideDirection(2), -1);
  EXPECT_EQ(field->ChooseSlideDirection(6), 0);
  // Indices just outside the nine cells, one below and one past the last, give 0 like a chip with
  // nowhere to go.
  EXPECT_EQ(field->ChooseSlideDirection(-1), 0);
  EXPECT_EQ(field->ChooseSlideDirection(9), 0);
}

TEST_F(ChipsFallingTest, ASlideMovesTheChipDiagonallyAndEndsItsFallRun) {
  std::vector<std::string> board = kSlideBoard;
  // Shortening the left diagonal fixes the direction to the right without a coin toss, so the chip
  // must land in cell 13, which is column 3 of row 2.
  board[3] = "..  10    ..    10  10";
  LoadBoard(board);
  EXPECT_FALSE(field->SlideDiagonal(2, false)) << "locked";
  field->BreakLockAt(kSlider, false);
  Step(0.1f);
  ASSERT_TRUE(field->SlideDiagonal(2, false));
  EXPECT_EQ(Type(kSlider), -1);
  EXPECT_EQ(Type(13), 1);
  EXPECT_EQ(State(13), CChipsField::CELL_MOVING);
  // A slide counts as a move but not as a fall, so the two counters part here.
  EXPECT_EQ(ChipAt(13).GetFalls(), 0);
  EXPECT_EQ(ChipAt(13).GetMoves(), 1);
  // One slide per call.
  EXPECT_FALSE(field->SlideDiagonal(2, false));
}

// --- Gravity ---

TEST_F(ChipsFallingTest, GravitySettlesEveryBoardWithoutLosingAChip) {
  // A generator of its own with a fixed seed, so the same boards and the same holes come up on
  // each run.
  std::mt19937 rng(7);
  for (int round = 0; round < 60; ++round) {
    std::vector<std::string> rows;
    for (int r = 0; r < 6; ++r) {
      std::string row;
      for (int c = 0; c < 6; ++c) {
        // Out of 20 picks, 2 leave the cell out, 2 give a `d` cell, 5 an empty cell and 11 a chip
        // of type 1 to 5; the last pick also locks its chip.
        const int pick = static_cast<int>(rng() % 20);
        std::string token = pick < 2   ? ".."
                            : pick < 4 ? "10d"
                            : pick < 9 ? "10"
                                       : "10c" + std::to_string(1 + rng() % 5);
        if (pick == 19) token += "l";
        row += token + " ";
      }
      rows.push_back(row);
    }
    LoadBoard(rows);
    // Make holes: a third of the chips die.
    int chips = 0;
    for (int i = 0; i < field->GetCellCount(); ++i) {
      if (!field->HasChip(i)) continue;
      if (rng() % 3 == 0 && State(i) == CChipsField::CELL_OCCUPIED) field->SetChipState(i, DEAD, true);
    }
    Step(1.0f);
    // Counted after the dying chips are gone. The boards have no generators, so gravity must end
    // with exactly this number.
    for (int i = 0; i < field->GetCellCount(); ++i) chips += field->HasChip(i) ? 1 : 0;

    int rounds = 0;
    while (field->ApplyGravity()) {
      EXPECT_TRUE(field->IsMovesDirty());
      EXPECT_TRUE(field->IsHintDirty());
      Step(1.0f);
      // Gravity that never settles fails here instead of looping for ever.
      ASSERT_LT(++rounds, 50) << "round " << round;
    }
    Step(0.02f);

    int after = 0;
    const int width = field->GetWidth();
    // The bounds come before the cell is read: column -1 would otherwise turn into the last cell
    // of the row above. The 6 is the number of rows built for each board.
    auto free = [&](int column, int row) {
      if (column < 0 || column >= width || row >= 6) return false;
      const CChipsField::Cell& cell = CellAt(column + row * width);
      return cell._cell_state == CChipsField::CELL_EMPTY && cell._open;
    };
    for (int i = 0; i < field->GetCellCount(); ++i) {
      const CChipsField::Cell& cell = CellAt(i);
      if (!cell._chip) continue;
      ++after;
      EXPECT_NE(cell._cell_state, CChipsField::CELL_MOVING);
      // Locked chips, and chips in cells that are not occupied, may rest above a free cell. The
      // others must have nothing free below them or on either diagonal below.
      if (cell._cell_state != CChipsField::CELL_OCCUPIED || cell._chip->IsLocked()) continue;
      const int column = i % width, row = i / width;
      EXPECT_FALSE(free(column, row + 1) || free(column - 1, row + 1) || free(column + 1, row + 1))
          << "round " << round << ": the chip in cell " << i << " could still move";
    }
    EXPECT_EQ(after, chips) << "round " << round;
  }
}

// --- Swaps ---

TEST_F(ChipsFallingTest, APlayersSwapPlaysItsSoundAtOnce) {
  SetSwapSettings();
  LoadBoard({"10c1 10c2 10c3", "10c2 10c3 10c1", "10c3 10c1 10c2"});
  receivers.media.sounds.clear();

  ASSERT_TRUE(field->StartSwap(0, 1, true));
  EXPECT_EQ(receivers.media.sounds, std::vector<std::string>{"swap"});
  EXPECT_EQ(Type(0), 2);
  EXPECT_EQ(Type(1), 1);
  EXPECT_EQ(State(0), CChipsField::CELL_MOVING);
  EXPECT_EQ(State(1), CChipsField::CELL_MOVING);
  // The chip now in cell 0 came from cell 1, so it travels left. At 96 per second for 0.5 s it
  // covers 48, the distance between the two cells.
  EXPECT_FLOAT_EQ(ChipAt(0).GetVelocity().x, -96.0f);
  EXPECT_FLOAT_EQ(ChipAt(0).GetMoveLeft(), 0.5f);

  Step(0.5f);
  EXPECT_EQ(State(0), CChipsField::CELL_OCCUPIED);
  // The false flag makes this the swap back: it plays the mismatch sound and takes the shorter
  // 0.25 s.
  ASSERT_TRUE(field->StartSwap(0, 1, false));
  EXPECT_EQ(receivers.media.sounds, (std::vector<std::string>{"swap", "mismatch"}));
  EXPECT_FLOAT_EQ(ChipAt(1).GetMoveLeft(), 0.25f);
}

TEST_F(ChipsFallingTest, ASwapOutsideTheFieldDoesNothing) {
  SetSwapSettings();
  LoadBoard({"10c1 10c2 10c3", "10c2 10c3 10c1", "10c3 10c1 10c2"});
  receivers.media.sounds.clear();
  // Cells run from 0 to 8. The pairs put a bad index first, then second, then in both places, so
  // each argument has to be checked before a chip, a cell state or a sound changes.
  for (const auto& pair : {std::make_pair(-1, 0), std::make_pair(0, 9), std::make_pair(9, -1)}) {
    EXPECT_FALSE(field->StartSwap(pair.first, pair.second, true));
    EXPECT_FALSE(field->SwapCells(pair.first, pair.second));
  }
  EXPECT_TRUE(receivers.media.sounds.empty());
  EXPECT_EQ(Type(0), 1);
  EXPECT_EQ(State(0), CChipsField::CELL_OCCUPIED);
}

// --- Twist ---

TEST_F(ChipsFallingTest, ATwistPathStartsAtTheShiverAndEndsAtTheTarget) {
  LoadBoard({"10 10 10", "10 10 10", "10 10 10"});
  const core::vec2 center = GetLevelDepot()->_field_center;
  // The paths run inward and outward, from a point to itself, and from a start only 5 units off
  // the centre, closer than the smallest inner radius.
  const core::vec2 ends[][2] = {
      {{100, 100}, {400, 300}}, {{400, 300}, {100, 100}}, {{0, 0}, {0, 0}}, {{center.x + 5, center.y}, {700, 40}}};
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    for (const auto& end : ends) {
      core::SeedRandom(seed);
      const std::vector<core::vec2> points = CChip::BuildTwistPath(end[0], end[1]);
      // The loop below starts at point 20, so a shorter path would skip the radius check without a
      // failure.
      ASSERT_GT(points.size(), 20u);
      // The first point shivers by at most 1.11 on each axis.
      EXPECT_LE(std::fabs(points.front().x - end[0].x), 1.11f);
      EXPECT_LE(std::fabs(points.front().y - end[0].y), 1.11f);
      EXPECT_EQ(points.back(), end[1]);
      // Past the shiver, it keeps at least the smallest inner radius from the centre (or
      // the target's distance, when that is less).
      const float closest = std::min(19.99f, std::hypot(end[1].x - center.x, end[1].y - center.y) - 0.01f);
      for (size_t i = 20; i < points.size(); ++i)
        EXPECT_GE(std::hypot(points[i].x - center.x, points[i].y - center.y), closest) << seed << " " << i;

      core::spline_path path(points, core::SplineMethod, 0.05f);
      const core::vec2 last = path.GetPoint(1.0f);
      EXPECT_NEAR(last.x, end[1].x, 0.01f);
      EXPECT_NEAR(last.y, end[1].y, 0.01f);
    }
  }
}

TEST_F(ChipsFallingTest, ATwistFollowsItsPathThroughTheEasingKeys) {
  SetSwapSettings();
  LoadBoard({"10c1 10c2 10c3", "10c2 10c3 10c1", "10c3 10c1 10c2"});
  receivers.media.sounds.clear();
  // Cells 0 and 8 are not neighbours. The type 1 chip flies to cell 8 and the type 2 chip to cell
  // 0, with no swap sound.
  ASSERT_TRUE(field->SwapCells(0, 8));
  EXPECT_TRUE(receivers.media.sounds.empty());
  CChip& chip = ChipAt(8);
  ASSERT_TRUE(chip.GetPath());
  EXPECT_EQ(State(8), CChipsField::CELL_MOVING);
  EXPECT_FLOAT_EQ(chip.GetMoveTime(), 1.0f);
  // A twist leaves the counters alone.
  EXPECT_EQ(chip.GetMoves(), 0);
  // Copied, because the chip drops its path when the twist ends; the expected points are taken
  // from this copy.
  core::spline_path path = *chip.GetPath();

  // Each pair is a share of the move time and the share of the path covered by then. The twist
  // lasts 1 s, so the first number is also the clock: at 0.4 s the chip must be at path point 0.2.
  const float keys[][2] = {{0.01f, 0.0001f}, {0.02f, 0.0002f}, {0.03f, 0.0003f}, {0.04f, 0.0004f}, {0.05f, 0.0005f},
                           {0.06f, 0.0006f}, {0.07f, 0.0007f}, {0.08f, 0.0008f}, {0.09f, 0.0009f}, {0.1f, 0.001f},
                           {0.15f, 0.0015f}, {0.2f, 0.003f},   {0.25f, 0.03f},   {0.3f, 0.06f},    {0.35f, 0.12f},
                           {0.4f, 0.2f},     {0.5f, 0.5f},     {0.6f, 0.69f},    {0.7f, 0.83f},    {0.8f, 0.93f},
                           {0.85f, 0.965f},  {0.9f, 0.985f},   {0.95f, 0.995f}};
  float elapsed = 0.0f;
  for (const auto& key : keys) {
    // `Step` takes the time to add, not the clock to reach, so only the difference from the last
    // key is passed.
    Step(key[0] - elapsed);
    elapsed = key[0];
    const core::vec2 expected = path.GetPoint(key[1]);
    const core::vec2 shown = chip.GetChipObject().GetPosition();
    EXPECT_NEAR(shown.x, expected.x, 0.05f) << key[0];
    EXPECT_NEAR(shown.y, expected.y, 0.05f) << key[0];
  }
  // Goes from 0.95 s past the end of the twist, where the chip must stand exactly on the cell's
  // centre, not just near it.
  Step(0.1f);
  EXPECT_EQ(chip.GetChipObject().GetPosition(), CellAt(8)._center);
  EXPECT_FALSE(chip.GetPath());
  EXPECT_EQ(State(8), CChipsField::CELL_OCCUPIED);
  EXPECT_EQ(Type(8), 1);
  EXPECT_EQ(Type(0), 2);
}

// --- Landing ---

TEST_F(ChipsFallingTest, ChipsThatArrivedLandOnce) {
  LoadBoard({"10c1 10c4 10c5", "10c2 10c3 10c1", "10c3 10c2 10c3"});
  field->SetChipState(4, DEAD, true);
  Step(1.0f);
  ASSERT_TRUE(field->FallColumn(1, false));
  receivers.media.sounds.clear();
  // Still moving: nothing lands.
  field->LandChips();
  EXPECT_EQ(ChipAt(4).GetChipObject().GetState(), DEFAULT);

  Step(1.0f);
  field->LandChips();
  EXPECT_EQ(ChipAt(4).GetChipObject().GetState(), STOP);
  EXPECT_EQ(receivers.media.sounds, std::vector<std::string>{"queued land"});
  // Chips at rest since the load do not land.
  EXPECT_EQ(ChipAt(7).GetChipObject().GetState(), DEFAULT);
  // A landed chip lands only once.
  field->LandChips();
  EXPECT_EQ(receivers.media.sounds.size(), 1u);
  // The landing bounce holds STOP until it ends and leaves the chip.
  ASSERT_EQ(ChipAt(4).GetChipObject().GetEffectCount(), 1u);
  Step(0.02f);
  EXPECT_EQ(ChipAt(4).GetChipObject().GetState(), STOP);
  // The lone chip is the bottom row of its landing, so its delay is 0. With the default settings
  // the bounce takes 1.5 + 2 * 0.5 = 2.5 s.
  Step(CBounceEffect::TotalTime(0.0f));
  EXPECT_EQ(ChipAt(4).GetChipObject().GetEffectCount(), 0u);
  // The effect ends during the step before. It takes one more frame at rest for the chip to leave
  // STOP and clear its move counter.
  Step(0.02f);
  EXPECT_EQ(ChipAt(4).GetChipObject().GetState(), DEFAULT);
  EXPECT_EQ(ChipAt(4).GetMoves(), 0);
}

TEST_F(ChipsFallingTest, ALandedChipsLockBouncesWithItAndTheRowsAboveWait) {
  LoadBoard({"10c1 10c4 10c5", "10c2 10c5 10c1", "10c3 10c1 10c3", "10c4 10c2 10c4"});
  field->SetChipState(10, DEAD, true);
  Step(1.0f);
  // The column's three chips fall one cell together and land with row 3 at the bottom.
  ASSERT_TRUE(field->FallColumn(1, false));
  Step(1.0f);
  // Locked only after the fall, since a locked chip would neither fall nor let the one above it
  // through.
  ChipAt(7).SetLock(1);
  field->LandChips();

  for (int index : {4, 7, 10}) EXPECT_EQ(ChipAt(index).GetChipObject().GetEffectCount(), 1u) << index;
  EXPECT_EQ(ChipAt(7).GetLockObject().GetEffectCount(), 1u);
  const float row_delay = CBounceEffect::GetSettings().row_delay;
  // With a row delay of 0.1 s the bounces end at 2.5 s for cell 10, 2.6 s for cell 7 and 2.7 s for
  // cell 4. The extra millisecond puts each check just past an end, clear of rounding.
  Step(CBounceEffect::TotalTime(0.0f) + 0.001f);
  EXPECT_EQ(ChipAt(10).GetChipObject().GetEffectCount(), 0u) << "the bottom row ends first";
  EXPECT_EQ(ChipAt(7).GetChipObject().GetEffectCount(), 1u) << "the row above waits one row delay";
  EXPECT_EQ(ChipAt(7).GetLockObject().GetEffectCount(), 1u);
  Step(row_delay);
  EXPECT_EQ(ChipAt(7).GetChipObject().GetEffectCount(), 0u);
  EXPECT_EQ(ChipAt(7).GetLockObject().GetEffectCount(), 0u) << "chip and lock end together";
  EXPECT_EQ(ChipAt(4).GetChipObject().GetEffectCount(), 1u);
  Step(row_delay);
  EXPECT_EQ(ChipAt(4).GetChipObject().GetEffectCount(), 0u);
}

// --- Refill ---

TEST_F(ChipsFallingTest, AGeneratorGrowsANewChipOnlyWhenFree) {
  LoadBoard({"10g 10g 10g", "10c1 10c2 10c3", "10c2 10c3 10c1"});
  // The instant initial fill: no fade, no fall counted.
  for (int index : {0, 1, 2}) {
    ASSERT_TRUE(field->HasChip(index));
    EXPECT_EQ(ChipAt(index).GetChipObject().GetState(), DEFAULT);
    EXPECT_EQ(ChipAt(index).GetChipObject().GetEffectCount(), 0u);
  }
  EXPECT_FALSE(field->RefillGenerators(false));

  field->SetChipState(1, DEAD, true);
  Step(1.0f);
  ASSERT_TRUE(field->RefillGenerators(false));
  CChip& chip = ChipAt(1);
  EXPECT_EQ(chip.GetChipObject().GetState(), CREATE);
  EXPECT_EQ(chip.GetChipObject().GetEffectCount(), 1u);
  EXPECT_EQ(chip.GetFalls(), 1);
  EXPECT_EQ(State(1), CChipsField::CELL_OCCUPIED);
  EXPECT_GE(chip.GetType(), 1);
  EXPECT_LE(chip.GetType(), 5);
}

TEST_F(ChipsFallingTest, PuzzleBallProbabilities) {
  struct Case {
    const char* settings;
    bool instant;
    bool puzzle;
  };
  // The two settings do not mix: the plain probability counts only for chips made during play, the
  // one at the start only for instant ones. At 100 each must work in its own mode and leave the
  // other untouched.
  const Case cases[] = {
      {"puzzle_ball_probability 100\n", false, true},         {"puzzle_ball_probability 100\n", true, false},
      {"puzzle_ball_probability_at_start 100\n", true, true}, {"puzzle_ball_probability_at_start 100\n", false, false},
      {"puzzle_ball_probability 0\n", false, false},
  };
  for (const Case& c : cases) {
    // There are no cells below the generators, so each new chip stays where it was made and its
    // type can be read there.
    LoadBoard({"10g 10g 10g", ".. .. ..", ".. .. .."}, c.settings);
    for (int round = 0; round < 30; ++round) {
      for (int index : {0, 1, 2}) {
        field->SetChipState(index, DEAD, true);
        Step(1.0f);
        field->CreateChipAtGenerator(index, c.instant);
        ASSERT_TRUE(field->HasChip(index));
        if (c.puzzle)
          EXPECT_EQ(Type(index), kPuzzleBall) << c.settings;
        else
          EXPECT_NE(Type(index), kPuzzleBall) << c.settings;
      }
    }
  }
}

TEST_F(ChipsFallingTest, TheProbabilityIsDrawnWhateverItIs) {
  // A probability that never comes true leaves the same types as none at all.
  std::vector<int> created[2];
  const char* const settings[] = {"puzzle_ball_probability 0\n", "puzzle_ball_probability 0.0001\n"};
  for (int k = 0; k < 2; ++k) {
    LoadBoard({"10g 10g 10g", ".. .. ..", ".. .. .."}, settings[k]);
    // Seeded after the load, so both runs start from the same random state whatever the load has
    // drawn.
    core::SeedRandom(99);
    for (int round = 0; round < 20; ++round) {
      for (int index : {0, 1, 2}) {
        field->SetChipState(index, DEAD, true);
        Step(1.0f);
        field->CreateChipAtGenerator(index, false);
        created[k].push_back(Type(index));
      }
    }
  }
  // If a probability of 0 skipped its draw, the two runs would use the random sequence differently
  // and their types would drift apart.
  EXPECT_EQ(created[0], created[1]);
  EXPECT_EQ(std::set<int>(created[0].begin(), created[0].end()), (std::set<int>{1, 2, 3, 4, 5}));
}

TEST_F(ChipsFallingTest, WithoutAPuzzleBallKindAPuzzleDrawTakesALevelType) {
  // The depot is taken down and built again around the change, so that the new one is made from
  // this list of kinds, which has no puzzle ball.
  DestroyChipsDepot();
  fs->files["Settings/Scenes/Game/game_balls.xml"] =
      "<Balls><Ball type='1' available='1'/><Ball type='2' available='1'/><Ball type='3' available='1'/></Balls>";
  CreateChipsDepot();
  Load(
      "use_ball_types 1 2 3\npuzzle_ball_probability 100\npuzzle_ball_probability_at_start 100\nboard\n"
      "10g 10g 10g\n10 10 10\n10 10 10\n");
  // The check comes before the kill: the first round looks at the initial fill, the later ones at
  // refills during play. Both probabilities are 100, so both ways of making a chip must fall back
  // to types 1 to 3.
  for (int round = 0; round < 100; ++round) {
    for (int i = 0; i < field->GetCellCount(); ++i) {
      ASSERT_TRUE(field->HasChip(i)) << i;
      EXPECT_GE(Type(i), 1);
      EXPECT_LE(Type(i), 3);
    }
    for (int index : {0, 1, 2}) field->SetChipState(index, DEAD, true);
    Step(1.0f);
    field->RefillGenerators(false);
  }
}

TEST_F(ChipsFallingTest, WithoutChipTypesGeneratorsStayEmpty) {
  // Neither type gives the generators anything to create, so the load must come to an end with an
  // empty field, and both kinds of refill must report that nothing changed.
  Load("use_ball_types 90 91\nboard\n10g 10g 10g\n10 10 10\n10 10 10\n");
  for (int i = 0; i < field->GetCellCount(); ++i) EXPECT_FALSE(field->HasChip(i)) << i;
  EXPECT_FALSE(field->RefillGenerators(false));
  EXPECT_FALSE(field->RefillGenerators(true));
  for (int i = 0; i < field->GetCellCount(); ++i) EXPECT_FALSE(field->HasChip(i)) << i;
}

// --- The initial fill ---

TEST_F(ChipsFallingTest, TheInitialFillLeavesNoLineAndNothingToDo) {
  std::string board = "use_ball_types 1 2 3 4 5\nboard\n";
  board += "10g 10g 10g 10g 10g 10g 10g 10g 10g\n";
  // The gaps in row 4 cut columns 2 and 6 in two. The cells below them cannot be reached by
  // falling straight down, only by slides from the side.
  for (int row = 1; row < 9; ++row) board += row == 4 ? "10 10 .. 10 10 10 .. 10 10\n" : "10 10 10 10 10 10 10 10 10\n";
  for (uint32_t seed = 1; seed <= 1000; ++seed) {
    core::SeedRandom(seed);
    Load(board);
    ASSERT_FALSE(HasAnyLine()) << "seed " << seed;
    // Run after the line check, because it would change the board. A false result means that one
    // more round finds nothing to fall, slide or refill.
    ASSERT_FALSE(InstantRoundMoves()) << "seed " << seed;
    int empty = 0;
    for (int i = 0; i < field->GetCellCount(); ++i) empty += State(i) == CChipsField::CELL_EMPTY ? 1 : 0;
    ASSERT_EQ(empty, 0) << "seed " << seed;
    calls.clear();
    receivers.media.sounds.clear();
  }
  EXPECT_TRUE(FillWarnings().empty());
}

// Every level we ship, fresh as a new player starts it, with our own chip kinds.
TEST_F(ChipsFallingTest, ShippedLevelsFillWithoutReachingThePassCap) {
  auto read = [](const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  };
  const std::filesystem::path data(test::InBuildTree(ZANT_DATA_DIR));
  DestroyChipsDepot();
  fs->files["Settings/Scenes/Game/game_balls.xml"] = read(data / "Settings/Scenes/Game/game_balls.xml");
  CreateChipsDepot();
  std::vector<std::filesystem::path> levels;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data / "Settings/Scenes/Game/Levels"))
    if (entry.path().extension() == ".xml") levels.push_back(entry.path());
  // A wrong or empty folder would leave the loop below with nothing to check, and the test would
  // pass.
  ASSERT_GE(levels.size(), 6u);
  for (const std::filesystem::path& level : levels) {
    const std::string text = read(level);
    for (uint32_t seed = 1; seed <= 1000; ++seed) {
      core::SeedRandom(seed);
      LoadText(text, true);
      ASSERT_FALSE(HasAnyLine()) << level << " seed " << seed;
      ASSERT_FALSE(InstantRoundMoves()) << level << " seed " << seed;
      ASSERT_TRUE(FillWarnings().empty()) << level << " seed " << seed;
      // What the doubles record would only pile up over eleven thousand loads.
      calls.clear();
      receivers.media.sounds.clear();
    }
  }
}

TEST_F(ChipsFallingTest, OneChipTypeEndsTheFillWithAWarning) {
  HangWatchdog watchdog("loading a one-colour level");
  // With a single type every full row is a line, so the fill has to give up: it keeps the lines,
  // leaves no cell empty and warns once.
  Load("use_ball_types 1\nboard\n10g 10g 10g 10g\n10 10 10 10\n10 10 10 10\n10 10 10 10\n");
  for (int i = 0; i < field->GetCellCount(); ++i) EXPECT_EQ(Type(i), 1) << i;
  EXPECT_EQ(FillWarnings().size(), 1u);
}

TEST_F(ChipsFallingTest, RefillsThatAlwaysMakeLinesAreRecolouredAfterTheCap) {
  HangWatchdog watchdog("loading a level whose refills always make lines");
  // Every chip of the fill is a puzzle ball: every refill makes lines again.
  Load(
      "use_ball_types 1 2\npuzzle_ball_probability_at_start 100\nboard\n"
      "10g 10g 10g 10g\n10 10 10 10\n10 10 10 10\n10 10 10 10\n");
  // Two types are enough to colour the board without lines, so the recolouring must succeed and no
  // warning is due.
  EXPECT_FALSE(HasAnyLine());
  EXPECT_TRUE(FillWarnings().empty());
  std::set<int> types;
  for (int i = 0; i < field->GetCellCount(); ++i) types.insert(Type(i));
  // At least one chip must have one of the level's own types, since a board left with nothing but
  // puzzle balls would mean that no recolouring took place.
  EXPECT_TRUE(types.count(1) || types.count(2));
}

TEST_F(ChipsFallingTest, AMultiBallBesideOneColourForcesLines) {
  HangWatchdog watchdog("loading a level of one colour and the multi ball");
  // The multi ball matches any type, so no mix of 1 and 21 can avoid a line. As with a single
  // type, the field is filled all the same and one warning is given.
  Load("use_ball_types 1 21\nboard\n10g 10g 10g\n10 10 10\n10 10 10\n");
  EXPECT_EQ(FillWarnings().size(), 1u);
  for (int i = 0; i < field->GetCellCount(); ++i) EXPECT_TRUE(field->HasChip(i)) << i;
}

}  // namespace
