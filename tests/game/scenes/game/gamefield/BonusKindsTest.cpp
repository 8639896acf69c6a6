// The hammer, the bomb, the chariot, the time bonus and the lightning, each played on a board
// picture through the driver: where it applies, what it breaks and what that earns, with
// emitters that run for their own durations on the loop clock.
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BonusKindsFixture.h"
#include "FieldRulesFixture.h"
#include "TimedTestEmitter.h"
#include "core/random.h"
#include "objects/AEmitter.h"
#include "scenes/game/depots/bonus_data_source.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_bonuses.h"
#include "scenes/game/depots/game_data_bonuses_impl/chariot_bonus.h"
#include "scenes/game/depots/game_data_bonuses_impl/lightning_bonus.h"
#include "scenes/game/depots/game_data_bonuses_impl/strike_selection.h"
#include "scenes/game/depots/game_data_bonuses_impl/time_bonus.h"
#include "scenes/game/depots/game_data_level.h"
#include "scenes/game/gamefield/bonus_selection.h"

namespace zant::test {
namespace {

// The bonus emitters with their durations in seconds (below 0: looped); every other alias
// goes to the fixture's one-shot particles. Every emitter made is kept, in order.
class BonusKindsParticles final : public IParticles {
public:
  explicit BonusKindsParticles(FakeParticles& inner) : _inner(inner) {}
  using IParticles::CreateEmitter;
  std::shared_ptr<AEmitter> CreateEmitter(const char* name, float x, float y, bool start) override {
    const auto found = durations.find(name);
    if (found == durations.end()) {
      std::shared_ptr<AEmitter> emitter = _inner.CreateEmitter(name, x, y, start);
      if (emitter) _inner.last->emitting = false;
      return emitter;
    }
    auto emitter = std::make_shared<TimedTestEmitter>(name, x, y, found->second);
    made.push_back({name, emitter});
    return emitter;
  }

  std::map<std::string, float> durations = {{"hit", 0.1f},  {"blast", 0.1f}, {"chariot", 0.0f},
                                            {"ice", 10.0f}, {"bolt", 0.3f},  {"spark", 0.1f}};
  std::vector<std::pair<std::string, std::shared_ptr<TimedTestEmitter>>> made;

private:
  FakeParticles& _inner;
};

// Plain chips score 10: R and G credit resource 1, B resource 2, Y resource 3, P resource
// 0; a bonus ball charging the hammer; a prize ball whose Shape is a plus of power 1
// without its centre, worth 50 points and 4 of resource 2 itself.
const char* const kBonusKindsChips =
    "<Balls>"
    "<Ball type='1' available='1' score='10'><ResCredit type='1' amount='1'/></Ball>"
    "<Ball type='2' available='1' score='10'><ResCredit type='1' amount='1'/></Ball>"
    "<Ball type='3' available='1' score='10'><ResCredit type='2' amount='1'/></Ball>"
    "<Ball type='4' available='1' score='10'><ResCredit type='3' amount='1'/></Ball>"
    "<Ball type='5' available='1' score='10'><ResCredit type='0' amount='1'/></Ball>"
    "<BonusBall type='11' available='1' score='4'><ResCredit type='10' amount='1'/></BonusBall>"
    "<PrizeBall type='30' score='50'><ResCredit type='2' amount='4'/>"
    "<Shape><Cell dx='-1' dy='0' power='1'/><Cell dx='1' dy='0' power='1'/>"
    "<Cell dx='0' dy='-1' power='1'/><Cell dx='0' dy='1' power='1'/></Shape></PrizeBall>"
    "</Balls>";

const char* const kBonusKindsShape3x3 =
    "<Shape><Cell dx='-1' dy='-1' power='1'/><Cell dx='0' dy='-1' power='1'/><Cell dx='1' dy='-1' power='1'/>"
    "<Cell dx='-1' dy='0' power='1'/><Cell dx='0' dy='0' power='1'/><Cell dx='1' dy='0' power='1'/>"
    "<Cell dx='-1' dy='1' power='1'/><Cell dx='0' dy='1' power='1'/><Cell dx='1' dy='1' power='1'/></Shape>";

// The five kinds with test emitters; parts can be swapped for a row's needs.
struct BonusKindsXml {
  std::string bomb_shape = kBonusKindsShape3x3;
  std::string chariot =
      "expl_alias='hit' power='10' move_sound='rumble' move_speed='350' appear_offset='100'"
      " appear_distance='50'";
  std::string chariot_emitters = "left_emitter='chariot' offset_to_kill_chip='0'";
  std::string time = "freeze_time='7' freeze_delay='0' freeze_sound='brr'";
  std::string flight = "emitter='ice' duration='0' at_end_duration='0' disappear_duration='0'";
  std::string lightning = "expl_alias='bolt' total_kills='10' puzzle_kills='1' start_disperse='1' hit_delay='0.2'";

  std::string Text() const {
    return "<Bonuses><Common bonus_unselect_sound='unselect'>"
           "<BonusUnselectFlight><Movement duration='1' short_distance_speed='1000'/></BonusUnselectFlight></Common>"
           "<Hammer cursor='bonus_hammer' sound='hammer' expl_alias='hit'/>"
           "<Bomb cursor='bonus_bomb' sound='bomb' expl_alias='blast'>" +
           bomb_shape + "</Bomb><Chariot cursor='bonus_chariot' sound='chariot' " + chariot + "><Emitters " +
           chariot_emitters + "/></Chariot><Time sound='time' " + time + "><Flight " + flight +
           "/></Time><Lightning sound='lightning' " + lightning + "/></Bonuses>";
  }
};

class BonusKindsTest : public BonusKindsFixture {
protected:
  BonusKindsTest() {
    StartKinds(kBonusKindsChips, emitters);
    UseBonuses(BonusKindsXml());
  }

  void UseBonuses(const BonusKindsXml& xml) { UseBonusesText(xml.Text()); }
  void PlayPicture(const std::vector<std::string>& rows) {
    Play(BonusKindsBoard(rows));
    Record().added.clear();
    Record().reset_bonuses.clear();
    emitters.made.clear();
  }
  int HostCalls(const std::string& call) const {
    return static_cast<int>(std::count(driver->Host().calls.begin(), driver->Host().calls.end(), call));
  }
  const CChip* Chip(int cell) {
    const CChipsField::Cell* slot = Field().GetChips().GetCell(cell);
    return slot ? slot->_chip.get() : nullptr;
  }
  unsigned LockCount(int cell) {
    const CChipsField::Cell* slot = Field().GetChips().GetCell(cell);
    return slot && slot->_chip ? slot->_chip->GetLockCount() : 0u;
  }
  int PuzzlesBroken() { return Field().GetStatistics().puzzle_statistics.n_puzzles_broke; }
  // The frame (from 1) in which each cell's chip started dying, until the bonus ended.
  std::map<int, int> BreakFrames(int max_frames) {
    std::map<int, int> seen;
    for (int frame = 1; frame <= max_frames && Field().GetBonusSelection().HasActive(); ++frame) {
      driver->Step(kSixtieth);
      if (!Field().GetBonusSelection().HasActive()) break;
      for (int cell : DyingCells()) seen.emplace(cell, frame);
    }
    return seen;
  }

  BonusKindsParticles emitters{particles};
};

const std::vector<std::string> kHammerPicture = {"R G B", "G R++ Y@1", "B Y $"};

// The hammer arms, then breaks its one cell in the update after the click and finishes.
TEST_F(BonusKindsTest, TheHammerBreaksOneCell) {
  struct Row {
    const char* what;
    int column, row;
    std::vector<int> dying;
    unsigned locks_after;  // of the R++
    std::vector<std::pair<int, int>> credits;
    int puzzles;
  };
  const Row rows[] = {
      {"a lock of two", 1, 1, {}, 1, {}, 0},
      {"a chip on a puzzle tile", 2, 1, {5}, 2, {}, 1},
      {"a prize ball: its Shape scores, not itself", 2, 2, {8, 7, 5}, 2, {{4, 10}, {3, 1}, {4, 10}, {3, 1}}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    PlayPicture(kHammerPicture);
    ASSERT_TRUE(driver->SelectBonus(0));
    EXPECT_EQ(Field().GetSelectedBonus(), 0) << "it needs a cell, so it arms";
    const int cell = CellAt(row.column, row.row);
    const int puzzles = PuzzlesBroken();
    Click(cell);
    EXPECT_EQ(Field().GetSelectedBonus(), -1);
    EXPECT_FALSE(Field().GetBonusSelection().HasActive()) << "acts and ends in one update";
    std::vector<int> dying = DyingCells();
    std::vector<int> expected = row.dying;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dying, expected);
    EXPECT_EQ(LockCount(4), row.locks_after);
    EXPECT_EQ(Field().GetChipType(4), 1) << "R+ stays unless hit";
    EXPECT_EQ(PuzzlesBroken() - puzzles, row.puzzles);
    EXPECT_EQ(Record().added, row.credits);
    ASSERT_EQ(emitters.made.size(), 1u);
    EXPECT_EQ(emitters.made[0].first, "hit");
    EXPECT_EQ(emitters.made[0].second->GetPosition(), driver->CellCenter(cell));
    StepUntilIdle();
  }
  EXPECT_EQ(driver->BoardString().find("10c30"), std::string::npos) << "the prize ball is gone";
}

// A bonus ball breaks without flying home or charging anything; in blitz the hit buys the
// chip's kill time even when it only took a lock.
TEST_F(BonusKindsTest, TheHammerOnABonusBallAndInBlitz) {
  PlayPicture({"R G B", "G h Y", "B Y P"});
  ASSERT_TRUE(driver->SelectBonus(0));
  Click(4);
  EXPECT_TRUE(Dying(4));
  StepUntilIdle();
  EXPECT_TRUE(Record().added.empty());
  EXPECT_EQ(Field().GetChipType(4) == 11, false);
  EXPECT_EQ(HostCallsStarting("AddFlyingChip"), 0) << "no flight";

  Record().game_mode = GAME_MODE_BLITZ;
  PlayPicture(kHammerPicture);
  ASSERT_TRUE(driver->SelectBonus(0));
  Host().calls.clear();
  Click(4);
  EXPECT_EQ(HostCalls("AddLevelTime 5"), 1) << "kill_time 0.5 x score 10 x rate 1";
  EXPECT_TRUE(Record().added.empty());
}

// A frozen, an empty and a missing cell take no hammer: it stays armed.
TEST_F(BonusKindsTest, TheHammerRefusesWhatItCannotBreak) {
  PlayPicture({"R . B", "G ~1 Y", "B # P"});
  ASSERT_TRUE(driver->SelectBonus(0));
  for (int cell : {1, 4, 7, 9}) {
    SCOPED_TRACE(cell);
    EXPECT_FALSE(Field().CanApplySelectedBonusAt(cell));
    TakeSounds();
    Click(cell);
    EXPECT_EQ(Field().GetSelectedBonus(), 0);
    EXPECT_TRUE(TakeSounds().empty());
  }
  EXPECT_TRUE(Field().GetStatistics().bonus_uses.empty());
}

const std::vector<std::string> kBombPicture = {"R G B Y", "G B Y R", "B ~1 R G"};

// The bomb's 3 x 3 around the clicked cell: only the ready cells inside the field, never
// through its edge into the next row, never the frozen one.
TEST_F(BonusKindsTest, TheBombBreaksItsShapeAroundTheCell) {
  struct Row {
    int column, row;
    std::vector<int> affected;
  };
  const Row rows[] = {
      {3, 0, {2, 3, 6, 7}},
      {1, 1, {0, 1, 2, 4, 5, 6, 8, 10}},
  };
  for (const Row& row : rows) {
    PlayPicture(kBombPicture);
    const int cell = CellAt(row.column, row.row);
    SCOPED_TRACE(cell);
    ASSERT_TRUE(driver->SelectBonus(1));
    Hover(cell);
    std::vector<int> expected = row.affected;
    expected.push_back(cell);  // the field marks the hovered cell last
    std::vector<int> affected = driver->AffectedCells();
    EXPECT_EQ(std::set<int>(affected.begin(), affected.end()), std::set<int>(expected.begin(), expected.end()));
    EXPECT_EQ(affected.back(), cell);
    Click(cell);
    EXPECT_EQ(DyingCells(), row.affected);
    EXPECT_FALSE(Field().GetBonusSelection().HasActive());
    EXPECT_TRUE(Record().added.empty()) << "a bonus earns nothing";
    ASSERT_EQ(emitters.made.size(), 1u);
    EXPECT_EQ(emitters.made[0].second->GetPosition(), driver->CellCenter(cell));
    EXPECT_FALSE(Dying(9)) << "the frozen cell";
    StepUntilIdle();
  }
}

// Shapes from the file: empty (only the explosion), without its centre (the neighbours),
// and one cell twice on a locked chip (the lock, then the chip).
TEST_F(BonusKindsTest, TheBombFollowsItsShapeEntryByEntry) {
  struct Row {
    const char* what;
    std::string shape;
    std::vector<std::string> board;
    std::vector<int> dying;
    bool locked_after;
  };
  const Row rows[] = {
      {"empty", "<Shape/>", kBombPicture, {}, false},
      {"without the centre",
       "<Shape><Cell dx='-1' dy='0' power='1'/><Cell dx='1' dy='0' power='1'/></Shape>",
       kBombPicture,
       {4, 6},
       false},
      {"one cell twice",
       "<Shape><Cell dx='0' dy='0' power='1'/><Cell dx='0' dy='0' power='1'/></Shape>",
       {"R G B Y", "G R+ Y R", "B G R G"},
       {5},
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    BonusKindsXml xml;
    xml.bomb_shape = row.shape;
    UseBonuses(xml);
    PlayPicture(row.board);
    ASSERT_TRUE(driver->SelectBonus(1));
    Click(5);
    EXPECT_EQ(DyingCells(), row.dying);
    EXPECT_EQ(Field().IsChipLocked(5), row.locked_after);
    EXPECT_FALSE(Field().GetBonusSelection().HasActive()) << "finished";
    ASSERT_EQ(emitters.made.size(), 1u) << "the explosion at the target still";
    EXPECT_EQ(emitters.made[0].second->GetPosition(), driver->CellCenter(5));
    StepUntilIdle();
  }
}

const std::vector<std::string> kChariotPicture = {"R G B Y P", "G # Y R++ B", "B Y R G Y"};

// The chariot crosses the whole row whichever cell was clicked: the gap breaks nothing,
// power 10 takes both locks and the chip; the field holds still until it has arrived.
TEST_F(BonusKindsTest, TheChariotCrossesTheRow) {
  for (int column : {3, 0}) {
    SCOPED_TRACE(column);
    PlayPicture(kChariotPicture);
    ASSERT_TRUE(driver->SelectBonus(2));
    const int cell = CellAt(column, 1);
    Hover(cell);
    if (column == 3) {
      EXPECT_EQ(driver->AffectedCells(), (std::vector<int>{7, 5, 9, 8}));
    }
    TakeSounds();
    Click(cell);
    EXPECT_TRUE(Field().GetBonusSelection().IsBusy());
    const std::map<int, int> breaks = BreakFrames(600);
    EXPECT_FALSE(Field().GetBonusSelection().HasActive());
    std::vector<int> broken;
    for (const auto& [c, frame] : breaks) broken.push_back(c);
    EXPECT_EQ(broken, (std::vector<int>{5, 7, 8, 9}));
    EXPECT_LT(breaks.at(5), breaks.at(7));
    EXPECT_LT(breaks.at(8), breaks.at(9));
    EXPECT_TRUE(Record().added.empty());
    EXPECT_EQ(emitters.made.front().first, "chariot");
    StepUntilIdle();
    EXPECT_NE(Field().GetChipType(8), 0) << "refilled after the run";
  }
}

// The kill point trails the chariot by offset_to_kill_chip: 60 against -60 breaks every
// chip 120 px of driving later.
TEST_F(BonusKindsTest, TheChariotsKillPointFollowsItsOffset) {
  std::map<int, int> frames[2];
  const char* const offsets[2] = {"-60", "60"};
  for (int i = 0; i < 2; ++i) {
    BonusKindsXml xml;
    xml.chariot_emitters = std::string("left_emitter='chariot' offset_to_kill_chip='") + offsets[i] + "'";
    UseBonuses(xml);
    PlayPicture(kChariotPicture);
    ASSERT_TRUE(driver->SelectBonus(2));
    Click(CellAt(2, 1));
    frames[i] = BreakFrames(600);
  }
  ASSERT_EQ(frames[0].size(), 4u);
  ASSERT_EQ(frames[1].size(), 4u);
  const float later = 120.0f / 350.0f * 60.0f;
  for (const auto& [cell, frame] : frames[0]) {
    SCOPED_TRACE(cell);
    EXPECT_NEAR(static_cast<float>(frames[1].at(cell) - frame), later, 1.0f);
  }
}

// Without its emitter the chariot breaks nothing and ends in the next update.
TEST_F(BonusKindsTest, AChariotWithoutItsEmitterEndsAtOnce) {
  BonusKindsXml xml;
  xml.chariot_emitters = "left_emitter='no_such_emitter'";
  UseBonuses(xml);
  PlayPicture(kChariotPicture);
  ASSERT_TRUE(driver->SelectBonus(2));
  Click(CellAt(2, 1));  // applied in the click's frame; its update in that frame ends it
  EXPECT_FALSE(Field().GetBonusSelection().HasActive());
  EXPECT_TRUE(DyingCells().empty());
}

// With every duration 0 the stages follow frame by frame: the flight ends, the freeze, the
// fade starts, the end.
TEST_F(BonusKindsTest, TheTimeBonusFreezesAfterTheFlight) {
  PlayPicture(kHammerPicture);
  TakeSounds();
  ASSERT_TRUE(driver->SelectBonus(3));
  EXPECT_EQ(Field().GetSelectedBonus(), -1) << "applied at once";
  auto time = std::dynamic_pointer_cast<CTimeBonus>(Running());
  ASSERT_TRUE(time);
  ASSERT_TRUE(time->GetEmitter());
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{"time"});
  std::vector<int> stages;
  int freeze_frame = -1;
  for (int frame = 1; frame <= 10 && Field().GetBonusSelection().HasActive(); ++frame) {
    Step();
    stages.push_back(time->GetStage());
    if (freeze_frame == -1 && HostCalls("FreezeTime 7") == 1) freeze_frame = frame;
  }
  EXPECT_EQ(stages, (std::vector<int>{1, 2, 3, 3}));
  EXPECT_EQ(freeze_frame, 2) << "one frame after the flight ended";
  EXPECT_EQ(HostCallsStarting("FreezeTime"), 1);
  EXPECT_EQ(TakeSounds(), std::vector<std::string>{"brr"});
  EXPECT_FALSE(Field().GetBonusSelection().HasActive());
}

// The ice flies a curve whose middle point lies 8/10 of the way across and r times the
// height, r drawn from 1.3 to 1.5.
TEST_F(BonusKindsTest, TheIceFliesASeededCurve) {
  BonusKindsXml xml;
  xml.flight = "emitter='ice' duration='1' start_offset='0 0' end_offset='0 0'";
  UseBonuses(xml);
  PlayPicture(kHammerPicture);
  const core::vec2 start = FieldTestHost::BonusButtonPosition(3);
  const core::vec2 end = driver->Host().GetTimeTargetPosition();
  core::SeedRandom(7);
  const float r = core::RandomFloat(1.3f, 1.5f);
  core::SeedRandom(7);
  ASSERT_TRUE(driver->SelectBonus(3));
  auto time = std::dynamic_pointer_cast<CTimeBonus>(Running());
  ASSERT_TRUE(time);
  EXPECT_FLOAT_EQ(time->GetMiddlePoint().x, start.x + (end.x - start.x) * 0.8f);
  EXPECT_FLOAT_EQ(time->GetMiddlePoint().y, start.y + (end.y - start.y) * r);
  EXPECT_EQ(time->GetEmitter()->GetPosition(), start);
}

// A flight without its emitter counts as landed: the freeze still comes, and the bonus ends.
TEST_F(BonusKindsTest, TheTimeBonusEndsWithoutItsEmitter) {
  BonusKindsXml xml;
  xml.flight = "emitter='no_such_emitter'";
  UseBonuses(xml);
  PlayPicture(kHammerPicture);
  ASSERT_TRUE(driver->SelectBonus(3));
  Step();
  Step();
  EXPECT_EQ(HostCalls("FreezeTime 7"), 1);
  EXPECT_TRUE(driver->StepUntilBonusDone(kFrame, 10));
}

// The field's reset during the ice flight drops it before any freeze; closing the field
// does not stop it.
TEST_F(BonusKindsTest, TheTimeBonusAndTheFieldsEnd) {
  BonusKindsXml xml;
  xml.flight = "emitter='ice' duration='2'";
  UseBonuses(xml);
  PlayPicture(kHammerPicture);
  ASSERT_TRUE(driver->SelectBonus(3));
  Step();
  Field().BeginClosing();
  Step();
  EXPECT_TRUE(Field().GetBonusSelection().HasActive()) << "closing leaves the ice flying";
  Field().ResetLevelEffects();
  EXPECT_FALSE(Field().GetBonusSelection().HasActive());
  for (int i = 0; i < 200; ++i) Step();
  EXPECT_EQ(HostCallsStarting("FreezeTime"), 0);
}

// Ten distinct cells, at least one on a puzzle tile, never the prize ball; each hits after
// its own start delay and the hit delay.
TEST_F(BonusKindsTest, TheLightningStrikesTenCells) {
  for (uint32_t seed : {1u, 2u, 3u, 42u}) {
    SCOPED_TRACE(seed);
    PlayPicture(kLightningPicture);
    core::SeedRandom(seed);
    ASSERT_TRUE(driver->SelectBonus(4));
    auto lightning = std::dynamic_pointer_cast<CLightningBonus>(Running());
    ASSERT_TRUE(lightning);
    const std::vector<int> cells = lightning->GetStrikeCells();
    ASSERT_EQ(cells.size(), 10u);
    EXPECT_EQ(std::set<int>(cells.begin(), cells.end()).size(), 10u);
    const std::set<int> puzzle_cells = {0, 8, 23};
    EXPECT_TRUE(puzzle_cells.count(cells[0])) << "the puzzle strike is drawn first";
    for (int cell : cells) EXPECT_NE(cell, 16) << "never the prize ball";
    std::vector<uint32_t> due;
    for (const StrikeRecord& strike : lightning->GetStrikes()) due.push_back(strike.timer.GetDuration() + 200);
    // A strike has hit once it strikes and its timer stopped.
    std::vector<int> hit_at(cells.size(), 0);
    for (int frame = 1; frame <= 200 && Field().GetBonusSelection().HasActive(); ++frame) {
      driver->Step(kSixtieth);
      for (size_t i = 0; i < cells.size(); ++i) {
        const StrikeRecord& strike = lightning->GetStrikes()[i];
        if (!hit_at[i] && strike.state >= StrikeRecord::STRIKING && strike.timer.IsStopped()) hit_at[i] = frame;
      }
    }
    EXPECT_FALSE(Field().GetBonusSelection().HasActive());
    for (size_t i = 0; i < cells.size(); ++i) {
      SCOPED_TRACE(cells[i]);
      const float ms = static_cast<float>(hit_at[i]) * 1000.0f / 60.0f;
      EXPECT_GE(ms, static_cast<float>(due[i]));
      EXPECT_LE(ms, static_cast<float>(due[i]) + 3 * 1000.0f / 60.0f) << "its delay, the hit delay, a frame or two";
    }
    StepUntilIdle();
  }
}

// What the strikes break counts its puzzle layers and earns nothing. (The chips under the
// top row are frozen, so nothing falls and no match follows.)
TEST_F(BonusKindsTest, TheLightningsHitsEarnNothing) {
  PlayPicture({"R@1 G B@1 Y", "G~1 B~1 Y~1 R~1", "B~1 Y~1 R~1 G~1"});
  const int puzzles = PuzzlesBroken();
  ASSERT_TRUE(driver->SelectBonus(4));
  std::vector<int> cells;
  ASSERT_TRUE(GetBonusStrikeCells(*Running(), cells));
  EXPECT_EQ(std::set<int>(cells.begin(), cells.end()), (std::set<int>{0, 1, 2, 3}));
  EXPECT_TRUE(cells[0] == 0 || cells[0] == 2);
  Step();
  EXPECT_FALSE(Field().IsIdle()) << "a running lightning keeps the field from idling, though it is not busy";
  EXPECT_FALSE(Field().GetBonusSelection().IsBusy());
  EXPECT_TRUE(driver->StepUntilBonusDone(kSixtieth, 200));
  StepUntilIdle();
  EXPECT_EQ(PuzzlesBroken() - puzzles, 2);
  EXPECT_TRUE(Record().added.empty());
  for (int cell : {0, 1, 2, 3}) EXPECT_EQ(Field().GetChipType(cell), 0) << cell;
}

// Seed 42 strikes these cells in this order; a change to the generator or to the order of
// its draws shows here.
TEST_F(BonusKindsTest, TheLightningsSeededStrikes) {
  PlayPicture(kLightningPicture);
  core::SeedRandom(42);
  ASSERT_TRUE(driver->SelectBonus(4));
  std::vector<int> cells;
  ASSERT_TRUE(GetBonusStrikeCells(*Running(), cells));
  EXPECT_EQ(cells, (std::vector<int>{8, 10, 23, 22, 2, 6, 0, 5, 20, 7}));
}

// The counts: more puzzle kills than kills, fewer candidates than kills, no disperse; and
// negative counts from a file, which count as 0.
TEST_F(BonusKindsTest, TheLightningsCounts) {
  struct Row {
    const char* lightning;
    std::vector<std::string> board;
    size_t strikes;
    size_t on_puzzles;
  };
  const std::vector<std::string> five = {"R@1 G #", "B # Y", "# P #"};
  const Row rows[] = {
      {"total_kills='3' puzzle_kills='5'", kLightningPicture, 3, 3},
      {"total_kills='10' puzzle_kills='1'", five, 5, 1},
      {"total_kills='10' puzzle_kills='-3'", kLightningPicture, 10, 0},
      {"total_kills='-1' puzzle_kills='1'", kLightningPicture, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.lightning);
    BonusKindsXml xml;
    xml.lightning = std::string("expl_alias='bolt' start_disperse='0' hit_delay='0' ") + row.lightning;
    UseBonuses(xml);
    PlayPicture(row.board);
    ASSERT_TRUE(driver->SelectBonus(4));
    auto lightning = std::dynamic_pointer_cast<CLightningBonus>(Running());
    ASSERT_TRUE(lightning);
    const std::vector<int> cells = lightning->GetStrikeCells();
    ASSERT_EQ(cells.size(), row.strikes);
    size_t on_puzzles = 0;
    for (int cell : cells) on_puzzles += Field().GetTilePuzzleCount(cell) != 0;
    EXPECT_GE(on_puzzles, row.on_puzzles);
    for (size_t i = 0; i < row.on_puzzles; ++i) EXPECT_NE(Field().GetTilePuzzleCount(cells[i]), 0);
    Step();
    for (const StrikeRecord& strike : lightning->GetStrikes())
      EXPECT_GE(strike.state, StrikeRecord::STRIKING) << "every strike started in the first update";
    EXPECT_TRUE(driver->StepUntilBonusDone(kFrame, 100));
    StepUntilIdle();
  }
}

// A strike's emitter advances only once it strikes, and is drawn only then.
TEST_F(BonusKindsTest, AStrikesEmitterWaitsForItsStrike) {
  BonusKindsXml xml;
  xml.lightning = "expl_alias='bolt' total_kills='1' puzzle_kills='0' start_disperse='0' hit_delay='0.1'";
  UseBonuses(xml);
  PlayPicture(kLightningPicture);
  ASSERT_TRUE(driver->SelectBonus(4));
  ASSERT_EQ(emitters.made.size(), 1u);
  auto bolt = emitters.made[0].second;
  EXPECT_TRUE(bolt->IsEmitting()) << "created started";
  Field().RenderBonusSelection(BONUS_LAYER_SCENE);
  EXPECT_EQ(bolt->renders, 0) << "still waiting";
  Step();
  Field().RenderBonusSelection(BONUS_LAYER_SCENE);
  EXPECT_EQ(bolt->renders, 1);
  EXPECT_TRUE(driver->StepUntilBonusDone(kSixtieth, 60));
  EXPECT_FALSE(bolt->IsEmitting()) << "its 0.3 s ran in the strike";
}

// "field" draws with the field (layer 0); "scene", an empty and a missing render_over over
// the scene (layer 1); nothing draws once the field is no longer open.
TEST_F(BonusKindsTest, ARunningBonusDrawsOnItsLayer) {
  struct Row {
    const char* attribute;
    int layer;
  };
  const Row rows[] = {{"render_over='field'", 0}, {"render_over='scene'", 1}, {"render_over=''", 1}, {"", 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.attribute);
    BonusKindsXml xml;
    xml.time = std::string("freeze_time='7' ") + row.attribute;
    xml.flight = "emitter='ice' duration='5'";
    UseBonuses(xml);
    PlayPicture(kHammerPicture);
    driver->render = false;
    ASSERT_TRUE(driver->SelectBonus(3));
    auto ice = emitters.made.at(0).second;
    Field().RenderBonusSelection(row.layer);
    EXPECT_EQ(ice->renders, 1);
    Field().RenderBonusSelection(1 - row.layer);
    EXPECT_EQ(ice->renders, 1) << "not on the other layer";
    ForceClose(Field());
    const int renders = ice->renders;
    Field().RenderBonusSelection(row.layer);
    EXPECT_EQ(ice->renders, renders) << "the field is closed";
    Field().ResetLevelEffects();
    driver->render = true;
  }
}

// Two clones of one prototype: running one leaves the other and the prototype's next
// clone without a strike.
TEST_F(BonusKindsTest, ClonesOfAKindRunApart) {
  PlayPicture(kLightningPicture);
  const std::shared_ptr<IBonus> first = GetBonusDepot()->CreateBonus(4, &Field());
  const std::shared_ptr<IBonus> second = GetBonusDepot()->CreateBonus(4, &Field());
  ASSERT_TRUE(first->Apply(-1));
  std::vector<int> cells;
  ASSERT_TRUE(GetBonusStrikeCells(*first, cells));
  EXPECT_EQ(cells.size(), 10u);
  first->Update(kSixtieth);
  EXPECT_FALSE(second->IsActive());
  ASSERT_TRUE(GetBonusStrikeCells(*second, cells));
  EXPECT_TRUE(cells.empty());
  ASSERT_TRUE(GetBonusStrikeCells(*GetBonusDepot()->CreateBonus(4, &Field()), cells));
  EXPECT_TRUE(cells.empty());
  EXPECT_TRUE(second->Apply(-1)) << "the other starts on its own";
  first->Finish();
  second->Finish();
}

// While the chariot runs the broken cells stay empty and nothing above them falls; in the
// frame it ends the field refills.
TEST_F(BonusKindsTest, TheChariotHoldsTheRefillUntilItEnds) {
  PlayPicture(kChariotPicture);
  ASSERT_TRUE(driver->SelectBonus(2));
  Click(CellAt(2, 1));
  const CChip* above = Chip(CellAt(0, 0));
  int frames = 0;
  while (Field().GetBonusSelection().HasActive() && frames < 600) {
    ASSERT_EQ(Chip(CellAt(0, 0)), above) << "nothing falls while it runs";
    ASSERT_TRUE(Field().IsChipReady(CellAt(0, 0)));
    driver->Step(kSixtieth);
    ++frames;
  }
  ASSERT_FALSE(Field().GetBonusSelection().HasActive());
  EXPECT_FALSE(Field().IsChipReady(CellAt(0, 0))) << "the fall began in the frame the run ended";
  StepUntilIdle();
  EXPECT_EQ(Chip(CellAt(0, 1)), above) << "the chip above fell into the emptied cell";
}

}  // namespace
}  // namespace zant::test
