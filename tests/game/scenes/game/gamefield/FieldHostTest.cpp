// The stand-in scene the field's suites, benchmark and demo run on: its level timer, its
// play clock and the statistics it writes, its player's record, and the driver's board
// and loading. The field's own rules are tested over it elsewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "HostLevelTimer.h"
#include "LevelBoard.h"
#include "core/clock.h"
#include "kernel/SafeLog.h"
#include "support/FieldDriverFixture.h"
#include "user/IPlayerRecord.h"

namespace {

using namespace zant;

// --- The level timer ---

struct TimerCase {
  // One row of settings made before a single step, and what the timer shows after that step.
  const char* name;
  float freeze;
  float super_time;
  float add;
  float dt;
  float time_left_after;  // started at 60 of 90
  bool freeze_ended;
};

TEST(HostLevelTimerTest, FreezeSuperTimeAndAddedTimeFollowTheTimersRules) {
  // Each row starts at 60 s of at most 90. In the first, a freeze of 0.5 s swallows the whole step
  // of 1 s, leaving 60 and not 59.5. Adding 50 would make 110 and stops at 90; adding -70 makes
  // -10, which the step raises to 0.
  const TimerCase cases[] = {
      {"a freeze shorter than the step ends in it and stops that step's countdown", 0.5f, 0.0f, 0.0f, 1.0f, 60.0f,
       true},
      {"time added while frozen is lost", 2.0f, 0.0f, 20.0f, 0.0f, 60.0f, false},
      {"time added while frozen in super time counts", 2.0f, 5.0f, 20.0f, 0.0f, 80.0f, false},
      {"added time stops at the maximum", 0.0f, 0.0f, 50.0f, 0.0f, 90.0f, false},
      {"a negative addition is clamped at 0 by the next step", 0.0f, 0.0f, -70.0f, 0.0f, 0.0f, false},
      {"super time does not stop the countdown", 0.0f, 5.0f, 0.0f, 1.0f, 59.0f, false},
  };
  for (const TimerCase& c : cases) {
    HostLevelTimer timer;
    timer.Start(90.0f, 60.0f);
    timer.Freeze(c.freeze);
    timer.SetSuperTime(c.super_time);
    // Comes after Freeze and SetSuperTime, because whether added time counts depends on both.
    timer.AddTime(c.add);
    // The second argument tells whether play is timeless; here the countdown is meant to run.
    timer.Update(c.dt, false);
    EXPECT_FLOAT_EQ(timer.GetTimeLeft(), c.time_left_after) << c.name;
    EXPECT_EQ(timer.FreezeEnded(), c.freeze_ended) << c.name;
    // Play time grows by the full step even when a freeze holds the countdown.
    EXPECT_FLOAT_EQ(timer.GetPlayTime(), c.dt) << c.name;
  }
}

TEST(HostLevelTimerTest, ASlowStartDividesTheCountdownUntilItsSecondsHavePassed) {
  HostLevelTimer timer;
  timer.Start(100.0f, 0.0f);  // not above 0: the full time
  EXPECT_FLOAT_EQ(timer.GetTimeLeft(), 100.0f);
  // For the first 10 s the countdown runs at a third of its speed.
  timer.SetTimeRate(10.0f, 3.0f);
  timer.Update(0.001f, false);
  // Near 100 neighbouring floats are about 7.6e-6 apart, so the tolerance is hardly wider than one
  // rounding step.
  EXPECT_NEAR(100.0f - timer.GetTimeLeft(), 0.001f / 3.0f, 1e-5f);
  // Another 10 s, which with the first 0.001 s takes the timer past the slow start, so the next
  // second counts in full.
  for (int i = 0; i < 1000; ++i) timer.Update(0.01f, false);
  const float before = timer.GetTimeLeft();
  timer.Update(1.0f, false);
  EXPECT_NEAR(before - timer.GetTimeLeft(), 1.0f, 1e-4f);

  HostLevelTimer plain;
  plain.Start(100.0f, 50.0f);
  plain.SetTimeRate(0.0f, 3.0f);  // no duration: no slow start, and no division by it
  plain.Update(1.0f, false);
  EXPECT_FLOAT_EQ(plain.GetTimeLeft(), 49.0f);
}

TEST(HostLevelTimerTest, TimelessPlayKeepsTheTimeLeftButCountsThePlayTime) {
  HostLevelTimer timer;
  timer.Start(30.0f, 30.0f);
  timer.Update(2.5f, true);
  EXPECT_FLOAT_EQ(timer.GetTimeLeft(), 30.0f);
  EXPECT_FLOAT_EQ(timer.GetPlayTime(), 2.5f);
}

TEST(HostLevelTimerTest, StartCutsARunningFreezeAndSuperTimeAndReportsThemEnded) {
  HostLevelTimer timer;
  timer.Start(30.0f, 30.0f);
  timer.Freeze(5.0f);
  timer.SetSuperTime(5.0f);
  timer.Start(30.0f, 30.0f);
  // Start itself raises both reports, with no update in between; the next update clears them.
  EXPECT_TRUE(timer.FreezeEnded());
  EXPECT_TRUE(timer.SuperEnded());
  timer.Update(0.1f, false);
  EXPECT_FALSE(timer.FreezeEnded());
  EXPECT_FALSE(timer.SuperEnded());
  // The full 0.1 s was counted, so nothing of the 5 s freeze survived the second Start.
  EXPECT_FLOAT_EQ(timer.GetTimeLeft(), 29.9f);
}

// --- The host and the driver ---

using FieldHostTest = test::FieldDriverTest;

// Four rows of four cells, 20 s of play and the board's corner at (100, 100). The tests below work
// their numbers out from these.
const char* const kSmallBoard =
    "play_time 20\n"
    "puzzle 10 0\n"
    "position 100 100\n"
    "board\n"
    "10gc1 10gc2 10gc3 10gc4\n"
    "10c3  10c4  10c1  10c2\n"
    "11c1  11c2  11c3  11c4\n"
    "11c4  11c1  11c2  11c3\n";

TEST_F(FieldHostTest, TheHostPublishesItsRecordUserEventsAndPlayClockWhileItLives) {
  EXPECT_EQ(GetPlayerRecord(), &Record());
  EXPECT_EQ(GetFieldUserEvents(), &Host());
  LoadBoard(kSmallBoard);
  // The clocks count milliseconds, so 1.25 s reads 1250. The paused second that follows reaches
  // the loop clock alone and makes it 2250.
  driver->Step(1.25f);
  EXPECT_EQ(core::play_clock::NowMs(), 1250u);
  Host().SetPaused(true);
  driver->Step(1.0f);
  EXPECT_EQ(core::play_clock::NowMs(), 1250u) << "a paused level's clock stands still";
  EXPECT_EQ(core::loop_clock::NowMs(), 2250u) << "the loop clock goes on";
  // Destroying the driver takes its host along, which must withdraw the globals and set the play
  // clock back to 0.
  driver.reset();
  EXPECT_EQ(GetPlayerRecord(), nullptr);
  EXPECT_EQ(GetFieldUserEvents(), nullptr);
  EXPECT_EQ(core::play_clock::NowMs(), 0u);
}

TEST_F(FieldHostTest, TheLevelTimeIsWrittenToTheStatisticsEachFrameAndStopsAtZero) {
  LoadBoard(kSmallBoard);
  EXPECT_FLOAT_EQ(Field().GetStatistics().time_left, 20.0f);
  driver->Step(0.5f);
  EXPECT_FLOAT_EQ(Field().GetStatistics().time, 0.5f);
  EXPECT_FLOAT_EQ(Field().GetStatistics().time_left, 19.5f);
  // Thirty seconds against the 19.5 left: the time left stops at 0 while the time played runs on
  // to 30.5.
  for (int i = 0; i < 30; ++i) driver->Step(1.0f);
  EXPECT_EQ(Field().GetStatistics().time_left, 0.0f) << "clamped, so the field's exact test holds";
  EXPECT_FLOAT_EQ(Field().GetStatistics().time, 30.5f);
}

TEST_F(FieldHostTest, TheEndOfSuperTimeEndsTheSuperModeOnce) {
  Record().game_mode = GAME_MODE_BLITZ;
  Record().blitz_difficulty = 1;
  LoadBoard(kSmallBoard);
  Host().StartSuperMode();
  EXPECT_TRUE(Record().IsBlitzSuperMode());
  EXPECT_FLOAT_EQ(Host().Timer().GetSuperTime(), 12.0f);
  // One step more than the 12 s of super time, so a second end, if there were one, would be in the
  // calls too.
  for (int i = 0; i < 13; ++i) driver->Step(1.0f);
  EXPECT_FALSE(Record().IsBlitzSuperMode());
  int ends = 0;
  // Adds 1 for each exact match, so repeated ends would be seen and not just the first.
  for (const std::string& call : Host().calls) ends += call == "EndSuperMode 0";
  EXPECT_EQ(ends, 1);
}

TEST_F(FieldHostTest, TheRecordClampsToItsLimitsAndEmptiesBonusCharges) {
  HostPlayerRecord& record = Record();
  record.SetResourceLimits(12, 0, 5);
  record.AddResource(12, 4);
  // 4 + 4 would be 8; the limit set above holds it at 5.
  record.AddResource(12, 4);
  EXPECT_EQ(record.GetResource(12), 5);
  // Bonus 2 keeps its charges in resource 12, so resetting the bonus empties that resource.
  record.ResetBonus(2);
  EXPECT_EQ(record.GetResource(12), 0);
  record.AddResource(25, 1);  // past the twenty resources: kept in the trace, changes nothing
  EXPECT_EQ(record.GetResource(25), 0);
  // Takes type 2 out of the choice, so the scarcest is 3 with its 4 against the 7 of type 1.
  record.available[2] = false;
  record.SetResource(1, 7);
  record.SetResource(3, 4);
  EXPECT_EQ(record.GetScarcestResource(), 3);
  EXPECT_EQ(record.GetPlayModeOf(GAME_MODE_TOURNEY), PLAY_MODE_TIMELESS);
}

TEST_F(FieldHostTest, ABoardLoadsAsPlacedOpensAndReadsBackAsItsOwnTokens) {
  LoadBoard(kSmallBoard);
  Settle();
  EXPECT_TRUE(Field().IsOpened());
  // The board was written with uneven spaces and line breaks; it reads back row by row with single
  // spaces, each token unchanged.
  EXPECT_EQ(driver->BoardString(),
            "10gc1 10gc2 10gc3 10gc4 10c3 10c4 10c1 10c2 11c1 11c2 11c3 11c4 11c4 11c1 11c2 11c3");
  const zant::core::vec2 first = driver->CellCenter(0);
  // The board's corner is at 100 and half a cell is 24, so cells are 48 wide.
  EXPECT_FLOAT_EQ(first.x, 100.0f + 24.0f);
  EXPECT_FLOAT_EQ(first.y, 100.0f + 24.0f);
  // An index off the board yields a point far outside the field instead of reading a cell that
  // does not exist.
  EXPECT_FLOAT_EQ(driver->CellCenter(-1).x, -1000.0f);
}

TEST_F(FieldHostTest, AResumeWithStatisticsCountsTheBoardsPuzzleLayersLocksAndIce) {
  LevelData data;
  std::string error;
  ASSERT_TRUE(gamedata::ParseLevelBoard(
      "play_time 40\npuzzle 10 0\nposition 0 0\nboard\n12c1l 10f 11c2L\n10 10F 10\n10 10 13\n", data, error))
      << error;
  const LevelPlayStatistics statistics = FieldDriver::ResumeStatistics(data);
  // The layers are the second digit of each token: 2 from 12c1l, 1 from 11c2L and 3 from 13 make
  // 6, on three cells.
  EXPECT_EQ(statistics.puzzle_statistics.n_puzzles, 6);
  EXPECT_EQ(statistics.puzzle_statistics.n_puzzle_cells, 3);
  // A small l is one lock and a capital L two, so two chips carry three locks. The letters f and F
  // add up to three freezes in the same way.
  EXPECT_EQ(statistics.lock_statistics.n_locks, 3);
  EXPECT_EQ(statistics.lock_statistics.n_locked_chips, 2);
  EXPECT_EQ(statistics.lock_statistics.n_freezes, 3);
  EXPECT_FLOAT_EQ(statistics.time_left, 40.0f);
  EXPECT_EQ(statistics.level_signature, -1);
}

TEST_F(FieldHostTest, AResumeCountsUpToTheLargestNumberWithoutOverflowing) {
  LevelData data;
  // Two cells at the largest int each: a plain sum would overflow, so the totals have to stop at
  // INT_MAX while the number of cells still reads 2.
  for (int i = 0; i < 2; ++i) {
    LevelCellData cell;
    cell.tile.type = 1;
    cell.tile.puzzle_count = INT_MAX;
    cell.ball.freeze = INT_MAX;
    data.cells.push_back(cell);
  }
  const LevelPlayStatistics statistics = FieldDriver::ResumeStatistics(data);
  EXPECT_EQ(statistics.puzzle_statistics.n_puzzles, INT_MAX);
  EXPECT_EQ(statistics.puzzle_statistics.n_puzzle_cells, 2);
  EXPECT_EQ(statistics.lock_statistics.n_freezes, INT_MAX);
}

TEST_F(FieldHostTest, StoredTextThatDoesNotParseIsRefusedWithoutALevel) {
  std::string reason;
  // The text breaks off inside a tag. The refusal must come with a reason and leave the field
  // without a level.
  EXPECT_FALSE(driver->Resume("<Level><Field", LevelPlayStatistics(), &reason));
  EXPECT_FALSE(reason.empty());
  EXPECT_FALSE(Field().HasLevel());
}

// --- The driver's log ---

TEST_F(FieldHostTest, TheDriverKeepsTheProblemsLoggedWhileItLivesAndPassesThemOn) {
  EXPECT_TRUE(driver->LoggedErrors().empty()) << "a driver keeps nothing unless asked";
  // Without this the new driver would be built while the old one still lives, because the
  // assignment below destroys the old one only afterwards.
  driver.reset();
  FieldDriver::Setup setup;
  setup.record_log = true;
  driver = std::make_unique<FieldDriver>(setup);
  // The second cell is frozen and names a chip as well, which brings about the warning looked for
  // below.
  LoadBoard(
      "play_time 20\n"
      "puzzle 10 0\n"
      "position 100 100\n"
      "board\n"
      "10c1  10fc2 10c3\n"
      "10c3  10c4  10c1\n"
      "11c1  11c2  11c4\n");
  zant::log::Error("the driver hears errors too");
  const std::string frozen = "ChipsField: cell 1 is frozen; its chip type 2 is ignored.";
  // The driver's lines carry their level in front, "Warning: " or "Error: ", while the fixture's
  // log is asked by level and returns the bare text.
  const std::vector<std::string> kept = driver->LoggedErrors();
  EXPECT_NE(std::find(kept.begin(), kept.end(), "Warning: " + frozen), kept.end());
  EXPECT_EQ(kept.back(), "Error: the driver hears errors too");
  const std::vector<std::string> passed_on = log->Lines("Warning");
  EXPECT_NE(std::find(passed_on.begin(), passed_on.end(), frozen), passed_on.end()) << "the log before it hears all";
  driver.reset();
  // Empties the earlier log once the driver has gone, so the one line written next must be all it
  // holds.
  log->Clear();
  zant::log::Warning("after the driver");
  EXPECT_EQ(log->Lines("Warning"), std::vector<std::string>{"after the driver"}) << "the log before it is back";
}

}  // namespace
