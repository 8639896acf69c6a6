// The game field played for a long while through its driver, as a careless player plays:
// seeded random legal and wrong moves, clicks, drags, right clicks and hovers on a
// shipped level. Every rest is checked against the field's invariants, every tenth rest
// is stored and resumed, and one seed always plays the same game.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/random.h"
#include "scenes/game/depots/level_text.h"
#include "support/BuildTreePath.h"
#include "support/FieldDriverFixture.h"
#include "support/SoakLevel.h"

namespace {

using namespace zant;

constexpr float kSoakDt = 0.02f;
// An action's consequences (a cascade, the no-move kill and its refill) rest well within.
constexpr int kIdleBudget = 3000;

// What one run did, to compare two runs of one seed.
struct SoakLog {
  std::vector<std::string> lines;
  int moves = 0;
  int wrong_moves = 0;
  int resumes = 0;
  int reloads = 0;
};

class FieldSoakTest : public test::FieldDriverTest {
protected:
  FieldSoakTest() {
    // Time stands still for the soak: the level ends only when its puzzles are broken.
    Record().adventure_play_mode = PLAY_MODE_TIMELESS;
    Record().game_mode = GAME_MODE_ADVENTURE;
  }

  void Start(const std::string& level) {
    std::string reason;
    ASSERT_TRUE(driver->LoadText(level, 1003, &reason)) << reason;
    // The move hint searches around the hovered cell, and around a random cell while the
    // mouse is off the field: each game starts with the mouse on the field, so the frames
    // a reused field takes to rest draw no number.
    const core::vec2 at = driver->CellCenter(0);
    driver->Mouse().MoveTo(static_cast<int>(at.x), static_cast<int>(at.y));
    ASSERT_TRUE(driver->StepUntilIdle(kSoakDt, kIdleBudget));
    _last = Field().GetStatistics();
  }

  // A random cell, and a random neighbour of it (possibly outside the field).
  int AnyCell() { return Pick(0, Field().GetChips().GetCellCount() - 1); }
  int Neighbour(int cell) {
    const int width = Field().GetChips().GetWidth();
    const int step[] = {1, -1, width, -width};
    return cell + step[Pick(0, 3)];
  }
  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_pick); }

  // One action; its name for the log.
  std::string Act() {
    CChipsField& chips = Field().GetChips();
    const int kind = Pick(0, 9);
    if (kind <= 3) {
      // A legal move when one is left, by clicks or by a drag.
      const std::vector<int>& bits = chips.GetMoveBits();
      std::vector<std::pair<int, int>> moves;
      for (int i = 0; i < static_cast<int>(bits.size()); ++i) {
        if (bits[static_cast<size_t>(i)] & 1) moves.emplace_back(i, i + 1);
        if (bits[static_cast<size_t>(i)] & 2) moves.emplace_back(i, i + chips.GetWidth());
      }
      if (!moves.empty()) {
        const auto [a, b] = moves[static_cast<size_t>(Pick(0, static_cast<int>(moves.size()) - 1))];
        if (kind % 2 == 0) {
          driver->ClickCell(a);
          driver->ClickCell(b);
        } else {
          driver->Drag(a, b);
        }
        return "move " + std::to_string(a) + " " + std::to_string(b);
      }
    }
    const int a = AnyCell();
    switch (kind) {
      case 4:
      case 5: {
        const int b = Neighbour(a);
        driver->ClickCell(a);
        driver->ClickCell(b);
        return "pair " + std::to_string(a) + " " + std::to_string(b);
      }
      case 6: {
        const int b = Neighbour(a);
        driver->Drag(a, b);
        return "drag " + std::to_string(a) + " " + std::to_string(b);
      }
      case 7:
        driver->ClickCell(a);
        return "click " + std::to_string(a);
      case 8:
        driver->RightClick(a);
        return "right " + std::to_string(a);
      default:
        if (Pick(0, 1) == 0) {
          driver->HoverOutside();
          return "hover outside";
        }
        driver->Hover(a);
        return "hover " + std::to_string(a);
    }
  }

  void CheckRest(const std::string& after) {
    CChipsField& chips = Field().GetChips();
    for (int i = 0; i < chips.GetCellCount(); ++i)
      EXPECT_FALSE(chips.HasMatchAt(i)) << "a line is left at " << i << " after " << after;
    EXPECT_TRUE(chips.GetMoveCount() > 0 || !Field().GetNoMovesTimer().IsStopped())
        << "no move left and no kill coming after " << after;
    const LevelPlayStatistics& now = Field().GetStatistics();
    const PuzzleStatistics& p = now.puzzle_statistics;
    const LockStatistics& l = now.lock_statistics;
    EXPECT_LE(p.n_puzzles_broke, p.n_puzzles) << after;
    EXPECT_LE(p.n_puzzle_cells_broke, p.n_puzzle_cells) << after;
    EXPECT_LE(l.n_locks_broke, l.n_locks) << after;
    EXPECT_LE(l.n_locked_chips_broke, l.n_locked_chips) << after;
    EXPECT_LE(l.n_freezes_broke, l.n_freezes) << after;
    const PuzzleStatistics& lp = _last.puzzle_statistics;
    const LockStatistics& ll = _last.lock_statistics;
    const struct {
      const char* name;
      float now, before;
    } grown[] = {
        {"n_puzzles_broke", float(p.n_puzzles_broke), float(lp.n_puzzles_broke)},
        {"n_puzzle_cells_broke", float(p.n_puzzle_cells_broke), float(lp.n_puzzle_cells_broke)},
        {"n_locks_broke", float(l.n_locks_broke), float(ll.n_locks_broke)},
        {"n_locked_chips_broke", float(l.n_locked_chips_broke), float(ll.n_locked_chips_broke)},
        {"n_freezes_broke", float(l.n_freezes_broke), float(ll.n_freezes_broke)},
        {"n_chests_broke", float(l.n_chests_broke), float(ll.n_chests_broke)},
        {"n_matches", float(now.n_matches), float(_last.n_matches)},
        {"max_match_length", float(now.max_match_length), float(_last.max_match_length)},
        {"max_fall_sequence", float(now.max_fall_sequence), float(_last.max_fall_sequence)},
        {"time", now.time, _last.time},
    };
    for (const auto& g : grown) EXPECT_GE(g.now, g.before) << g.name << " fell after " << after;
    for (int r = 0; r < LevelPlayStatistics::kResourceCount; ++r)
      EXPECT_GE(now.resources[r], _last.resources[r]) << "resource " << r << " after " << after;
    _last = now;
  }

  // The resting field stored and resumed stores the same text again.
  void StoreAndResume(const std::string& after) {
    std::string text;
    LevelPlayStatistics statistics;
    ASSERT_TRUE(Field().SaveLevelState(text, statistics)) << after;
    std::string reason;
    ASSERT_TRUE(driver->Resume(text, statistics, &reason)) << reason << " after " << after;
    std::string again;
    LevelPlayStatistics statistics_again;
    ASSERT_TRUE(Field().SaveLevelState(again, statistics_again));
    EXPECT_EQ(again, text) << "stored, resumed and stored again after " << after;
    ASSERT_TRUE(driver->StepUntilIdle(kSoakDt, kIdleBudget)) << "no rest after resuming, after " << after;
  }

  SoakLog Soak(uint32_t seed, int actions) {
    SoakLog log;
    const std::string level = test::SoakLevelText();
    // A fresh driver starts its loop clock at 0: the light wave's pauses then draw their
    // numbers on the same frames in every run of one seed.
    driver.reset();
    driver = std::make_unique<FieldDriver>();
    Record().adventure_play_mode = PLAY_MODE_TIMELESS;
    Record().game_mode = GAME_MODE_ADVENTURE;
    core::SeedRandom(seed);
    _pick.seed(seed);
    Start(level);
    int rests = 0;
    for (int action = 0; action < actions && !HasFatalFailure(); ++action) {
      if (Field().IsFinished()) {
        ++log.reloads;
        log.lines.push_back("finished " + std::to_string(Field().GetResult()));
        Start(level);
      }
      const size_t events_before = Host().events.size();
      const std::string what = Act();
      if (!driver->StepUntilIdle(kSoakDt, kIdleBudget)) {
        ADD_FAILURE() << "no rest within " << kIdleBudget << " frames after action " << action << " (" << what << ")";
        break;
      }
      for (size_t e = events_before; e < Host().events.size(); ++e) {
        const HostUserEvent& event = Host().events[e];
        if (event.kind != IFieldUserEvents::KIND_MOVE) continue;
        log.moves += event.move.kind == MoveStatData::KIND_MOVE;
        log.wrong_moves += event.move.kind == MoveStatData::KIND_WRONG_MOVE;
        log.lines.push_back("report " + std::to_string(event.move.kind) + " " + std::to_string(event.move.cascade) +
                            " " + std::to_string(event.move.resources[4]));
      }
      log.lines.push_back(what + ": " + driver->BoardString());
      CheckRest(what);
      if (++rests % 10 == 0) {
        ++log.resumes;
        StoreAndResume(what);
      }
      // The recordings would grow with every frame of a long run.
      Host().events.clear();
      Host().calls.clear();
      calls.clear();
      receivers.media.sounds.clear();
    }
    return log;
  }

private:
  std::mt19937 _pick;
  LevelPlayStatistics _last;
};

TEST_F(FieldSoakTest, TwoThousandCarelessActionsKeepTheFieldsRulesAndItsStoredText) {
  const SoakLog log = Soak(11, 2000);
  // The run played: moves scored, wrong moves went back, rests were stored and resumed.
  EXPECT_GT(log.moves, 200);
  EXPECT_GT(log.wrong_moves, 50);
  EXPECT_GT(log.resumes, 100);
}

TEST_F(FieldSoakTest, OneSeedPlaysOneGame) {
  const SoakLog first = Soak(23, 300);
  const SoakLog second = Soak(23, 300);
  ASSERT_FALSE(first.lines.empty());
  EXPECT_EQ(first.lines, second.lines);
  EXPECT_NE(Soak(24, 300).lines, first.lines);
}

}  // namespace
