// The chips field and the tiles layer played through the driver that stands in for the
// game field's frame: its board line, its swaps, and the soak over a shipped level.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ChipsFieldDriver.h"
#include "scenes/game/gamefield/tiles_field.h"
#include "support/BuildTreePath.h"
#include "support/ChipsFieldFixture.h"
#include "support/SoakLevel.h"

namespace {

using namespace zant;

// Floors 1 and 2 and the two puzzle looks, which crack when a layer breaks.
const char* const kSoakTileLooks =
    "<Tiles>"
    "<Tile type='1' default_emitter='glint'><State name='DEFAULT'/></Tile>"
    "<Tile type='2' default_emitter='glint'><State name='DEFAULT'/></Tile>"
    "<Tile type='10' default_emitter='glint'><State name='DEFAULT'/>"
    "<State name='DEAD' switch_sound='crumble' switch_effect='rubble'/></Tile>"
    "<Tile type='11' default_emitter='glint'><State name='DEFAULT'/>"
    "<State name='DEAD' switch_sound='crumble' switch_effect='rubble'/></Tile>"
    "</Tiles>";

// The chips timings of our content, brisk enough for long runs.
const char* const kBriskCommon =
    "<Common ball_fall_time_per_cell='0.12' ball_grow_time='0.25' ball_die_time='0.25' chest_die_time='0.4'"
    " twist_time='1.5' min_moves_count_at_start='3' delay_after_break_freeze='0.1' delay_after_break_lock='0.1'"
    " delay_after_fly_away='0.1'><UserSwapBalls time='0.2' back_time='0.2' swap_sound='swap'"
    " mismatch_sound='mismatch'/></Common>";

constexpr int kSoakMulti = 21;
constexpr int kPrizes[] = {30, 31};

class ChipsFieldDriverTest : public test::ChipsFieldTest {
protected:
  ChipsFieldDriverTest() {
    fs->files["tiles.xml"] = kSoakTileLooks;
    CreateFieldTilesDepot("tiles.xml");
    CGameField::LoadSettings(test::XmlRoot(kBriskCommon));
  }
  ~ChipsFieldDriverTest() override {
    driver.reset();
    DestroyFieldTilesDepot();
  }

  // A fresh driver over the level text: a level file (the depot chooses its chip kinds,
  // which may replace the file's) or a kept level (the file's kinds stay).
  void Play(const std::string& level_text, uint32_t pick_seed = 1, bool fresh = false) {
    driver.reset();
    driver = std::make_unique<gamedata::ChipsFieldDriver>(pick_seed);
    document = test::XmlRoot(level_text);
    std::string reason;
    ASSERT_TRUE(driver->Load(document, fresh, reason)) << reason;
  }

  std::unique_ptr<gamedata::ChipsFieldDriver> driver;
  CXmlNode document;
};

// The moves of a board counted apart from the field's code: every swap of right or lower
// neighbours (different types, neither locked) that leaves a window of three matchable
// chips of one type; a multi ball takes any type, a prize ball takes none.
int OracleMoves(const LevelData& board) {
  const int width = board.width;
  const int count = board.width * board.height;
  std::vector<int> types(static_cast<size_t>(count), -1);
  std::vector<bool> locked(static_cast<size_t>(count), false);
  for (const LevelCellData& cell : board.cells) {
    types[static_cast<size_t>(cell.x + cell.y * width)] = cell.ball.chip_type;
    locked[static_cast<size_t>(cell.x + cell.y * width)] = cell.ball.lock != 0;
  }
  const auto is_prize = [](int type) { return type == kPrizes[0] || type == kPrizes[1]; };
  const auto window = [&](const std::vector<int>& t, int first, int step) {
    int kind = -1;
    for (int k = 0; k < 3; ++k) {
      const int type = t[static_cast<size_t>(first + k * step)];
      if (type <= 0 || is_prize(type)) return false;
      if (type == kSoakMulti) continue;
      if (kind != -1 && kind != type) return false;
      kind = type;
    }
    return true;
  };
  const auto has_line = [&](const std::vector<int>& t) {
    for (int i = 0; i < count; ++i) {
      if (i % width + 3 <= width && window(t, i, 1)) return true;
      if (i / width + 3 <= board.height && window(t, i, width)) return true;
    }
    return false;
  };
  int moves = 0;
  for (int i = 0; i < count; ++i) {
    for (const int n : {i % width + 1 < width ? i + 1 : -1, i + width < count ? i + width : -1}) {
      if (n < 0 || types[static_cast<size_t>(i)] <= 0 || types[static_cast<size_t>(n)] <= 0) continue;
      if (locked[static_cast<size_t>(i)] || locked[static_cast<size_t>(n)]) continue;
      if (types[static_cast<size_t>(i)] == types[static_cast<size_t>(n)]) continue;
      std::vector<int> swapped = types;
      std::swap(swapped[static_cast<size_t>(i)], swapped[static_cast<size_t>(n)]);
      moves += has_line(swapped) ? 1 : 0;
    }
  }
  return moves;
}

TEST_F(ChipsFieldDriverTest, TheBoardLineSpeaksTheBoardsTokens) {
  // Generators on top, a locked chip, a frozen cell over a cover, puzzle layers, an
  // inactive decorative tile, a cell without a tile.
  const std::string board =
      "use_ball_types 1 2 3\npuzzle 10 0\npuzzle 11 0\nboard\n"
      "10g  10g   10g  ..\n"
      "11c1 12c2l 10c3 10i\n"
      "10c2 10dF  10c1 10c3\n";
  SetMinMovesAtStart(0);
  Play(WriteLevelText(Board(board)));
  // The generators' chips are the refill's, golden for the fixture's seed.
  EXPECT_EQ(driver->BoardString(), "10gc2 10gc3 10gc2 .. 11c1 12c2l 10c3 10i 10c2 10F 10c1 10c3");
  // The same tokens as the printed grid, row by row.
  EXPECT_EQ(gamedata::PrintBoardGrid(driver->BoardData()),
            "10gc2 10gc3 10gc2 ..\n11c1 12c2l 10c3 10i\n10c2 10F 10c1 10c3\n");
}

TEST_F(ChipsFieldDriverTest, ASwapWithoutALineGoesBackAndOneWithALineBreaks) {
  SetMinMovesAtStart(0);
  // Swapping 3 and 4 lines up three 2s in the middle row; 0 and 1 make nothing.
  Play(
      WriteLevelText(Board("use_ball_types 1 2 3\nboard\n"
                           "10c1 10c3 10c1\n"
                           "10c2 10c1 10c2\n"
                           "10c3 10c2 10c3\n")));
  ASSERT_TRUE(driver->StepUntilRest(gamedata::ChipsFieldDriver::kFrame, 100));
  receivers.media.sounds.clear();
  const std::string before = driver->BoardString();
  ASSERT_TRUE(driver->Swap(0, 1));
  EXPECT_FALSE(driver->Swap(0, 1));  // one swap at a time
  ASSERT_TRUE(driver->StepUntilRest(gamedata::ChipsFieldDriver::kFrame, 200));
  EXPECT_EQ(driver->BoardString(), before);
  EXPECT_EQ(receivers.media.sounds, (std::vector<std::string>{"swap", "mismatch"}));
  EXPECT_EQ(driver->Moves(), 0);

  ASSERT_TRUE(driver->Swap(4, 7));
  ASSERT_TRUE(driver->StepUntilRest(gamedata::ChipsFieldDriver::kFrame, 400));
  EXPECT_EQ(driver->Moves(), 1);
  EXPECT_EQ(driver->Statistics().n_matches, 1);
  // The middle row broke and nothing refills it: three cells without a chip.
  EXPECT_EQ(driver->BoardString(), "10 10 10 10c1 10c3 10c1 10c3 10c1 10c3");
  // Each broken chip's switch effect at its cell's centre.
  EXPECT_EQ(driver->Explosions(),
            (std::vector<std::string>{"burst at 24.0 72.0 x0", "burst at 72.0 72.0 x0", "burst at 120.0 72.0 x0"}));
}

TEST_F(ChipsFieldDriverTest, RestThatDoesNotComeInTheBudgetIsReported) {
  SetMinMovesAtStart(1);
  Play(WriteLevelText(Board("use_ball_types 1 2 3\nboard\n10g 10g 10g 10g\n10 10 10 10\n10 10 10 10\n")));
  ASSERT_TRUE(driver->StepUntilRest(gamedata::ChipsFieldDriver::kFrame, 100));
  int a = -1;
  int b = -1;
  ASSERT_TRUE(driver->PickMove(a, b));
  ASSERT_TRUE(driver->Swap(a, b));
  // A swap of 0.2 s does not end in three frames.
  EXPECT_FALSE(driver->StepUntilRest(gamedata::ChipsFieldDriver::kFrame, 3));
  EXPECT_TRUE(driver->StepUntilRest(gamedata::ChipsFieldDriver::kFrame, 1000));
  EXPECT_EQ(driver->Moves(), 1);
}

struct SoakRecord {
  std::vector<std::string> boards;
  std::vector<std::string> sounds;
  std::vector<std::string> explosions;
  int reloads = 0;
  // What broke over the whole run.
  int layers_broken = 0;
  int locks_broken = 0;
  int freezes_broken = 0;
};

bool AtLeast(const PuzzleStatistics& now, const PuzzleStatistics& before) {
  return now.n_puzzles >= before.n_puzzles && now.n_puzzle_cells >= before.n_puzzle_cells &&
         now.n_puzzles_broke >= before.n_puzzles_broke && now.n_puzzle_cells_broke >= before.n_puzzle_cells_broke;
}

bool AtLeast(const LockStatistics& now, const LockStatistics& before) {
  return now.n_locks >= before.n_locks && now.n_locked_chips >= before.n_locked_chips &&
         now.n_freezes >= before.n_freezes && now.n_locks_broke >= before.n_locks_broke &&
         now.n_locked_chips_broke >= before.n_locked_chips_broke && now.n_freezes_broke >= before.n_freezes_broke;
}

class ChipsFieldSoakTest : public ChipsFieldDriverTest {
protected:
  // moves seeded random legal moves, each stepped to rest, checked after every rest.
  SoakRecord Soak(uint32_t seed, int moves) {
    SoakRecord record;
    const std::string level = test::SoakLevelText();
    // The chips depot keeps what it chose for a level: each run starts from a new one.
    DestroyChipsDepot();
    CreateChipsDepot();
    core::SeedRandom(seed);
    receivers.media.sounds.clear();
    Play(level, seed, true);
    EXPECT_TRUE(driver->StepUntilRest(gamedata::ChipsFieldDriver::kFrame, kRestBudget));
    for (int move = 0; move < moves && !HasFatalFailure(); ++move) {
      int a = -1;
      int b = -1;
      if (!driver->PickMove(a, b)) {
        // No move left: recorded, and the level starts again with the next seed.
        ++record.reloads;
        record.boards.push_back("no moves: " + driver->BoardString());
        core::SeedRandom(++seed);
        Play(level, seed, true);
        EXPECT_TRUE(driver->StepUntilRest(gamedata::ChipsFieldDriver::kFrame, kRestBudget));
        continue;
      }
      const PuzzleStatistics puzzles = driver->Statistics().puzzle_statistics;
      const LockStatistics locks = driver->Statistics().lock_statistics;
      EXPECT_TRUE(driver->Swap(a, b)) << a << " " << b;
      if (!driver->StepUntilRest(gamedata::ChipsFieldDriver::kFrame, kRestBudget)) {
        ADD_FAILURE() << "no rest after move " << move << " (" << a << ", " << b << ")";
        break;
      }
      record.boards.push_back(driver->BoardString());
      CheckRest(puzzles, locks, move);
      const LevelPlayStatistics& now = driver->Statistics();
      record.layers_broken += now.puzzle_statistics.n_puzzles_broke - puzzles.n_puzzles_broke;
      record.locks_broken += now.lock_statistics.n_locks_broke - locks.n_locks_broke;
      record.freezes_broken += now.lock_statistics.n_freezes_broke - locks.n_freezes_broke;
      calls.clear();  // the fake emitters' call list would grow with every frame
    }
    record.sounds = receivers.media.sounds;
    record.explosions = driver->Explosions();
    return record;
  }

  void CheckRest(const PuzzleStatistics& puzzles, const LockStatistics& locks, int move) {
    CChipsField& chips = driver->Chips();
    for (int i = 0; i < chips.GetCellCount(); ++i) {
      EXPECT_FALSE(chips.HasMatchAt(i)) << "a line is left at " << i << " after move " << move;
      if (chips.HasChip(i)) {
        EXPECT_GT(chips.GetChipType(i), 0) << "cell " << i << " after move " << move;
      }
    }
    EXPECT_EQ(chips.GetMoveCount(), OracleMoves(driver->BoardData())) << "after move " << move;
    const LevelPlayStatistics& now = driver->Statistics();
    EXPECT_TRUE(AtLeast(now.puzzle_statistics, puzzles)) << "after move " << move;
    EXPECT_TRUE(AtLeast(now.lock_statistics, locks)) << "after move " << move;
    EXPECT_LE(now.puzzle_statistics.n_puzzles_broke, now.puzzle_statistics.n_puzzles);
    EXPECT_LE(now.puzzle_statistics.n_puzzle_cells_broke, now.puzzle_statistics.n_puzzle_cells);
    EXPECT_LE(now.lock_statistics.n_locks_broke, now.lock_statistics.n_locks);
    EXPECT_LE(now.lock_statistics.n_locked_chips_broke, now.lock_statistics.n_locked_chips);
    EXPECT_LE(now.lock_statistics.n_freezes_broke, now.lock_statistics.n_freezes);
  }

  // Far above a move with its cascades (a few seconds of play); a hang fails, it does not
  // time out.
  static constexpr int kRestBudget = 6000;
};

TEST_F(ChipsFieldSoakTest, TwoThousandMovesOnTheLevelWithEveryObstacle) {
  constexpr int kSoakMoves = 2000;
  const SoakRecord first = Soak(11, kSoakMoves);
  ASSERT_FALSE(HasFailure());
  EXPECT_GE(first.boards.size(), static_cast<size_t>(kSoakMoves));
  // Something of every kind happened: layers, locks and freezes broke.
  EXPECT_GT(first.layers_broken, 0);
  EXPECT_GT(first.locks_broken, 0);
  EXPECT_GT(first.freezes_broken, 0);
  const SoakRecord second = Soak(11, kSoakMoves);
  EXPECT_EQ(first.boards, second.boards);
  EXPECT_EQ(first.sounds, second.sounds);
  EXPECT_EQ(first.explosions, second.explosions);
}

}  // namespace
