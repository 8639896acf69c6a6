// The phoenix, the twist, the star, the last chance and the magnifier, each played on a
// board picture through the driver, with emitters that run their own durations.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BonusKindsFixture.h"
#include "FieldRulesFixture.h"
#include "RecordingBonusCursor.h"
#include "TimedTestEmitter.h"
#include "core/random.h"
#include "effects/COffsetEffect.h"
#include "objects/AEmitter.h"
#include "objects/CSprite.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_bonuses.h"
#include "scenes/game/depots/game_data_bonuses_impl/last_chance_bonus.h"
#include "scenes/game/depots/game_data_bonuses_impl/magnifier_bonus.h"
#include "scenes/game/depots/game_data_bonuses_impl/phoenix_bonus.h"
#include "scenes/game/depots/game_data_bonuses_impl/star_bonus.h"
#include "scenes/game/depots/game_data_bonuses_impl/twist_bonus.h"
#include "scenes/game/depots/game_data_level.h"
#include "scenes/game/gamefield/bonus_selection.h"
#include "systems/ICursor.h"

namespace zant::test {
namespace {

// The kinds' emitters by alias and duration; any other alias is unknown (no emitter), as
// the particle system answers a name it does not hold.
class SecondKindsParticles final : public IParticles {
public:
  using IParticles::CreateEmitter;
  std::shared_ptr<AEmitter> CreateEmitter(const char* name, float x, float y, bool) override {
    const auto found = durations.find(name);
    if (found == durations.end()) return nullptr;
    auto emitter = std::make_shared<TimedTestEmitter>(name, x, y, found->second);
    made.push_back({name, emitter});
    return emitter;
  }

  std::map<std::string, float> durations = {{"fire", 5.0f},  {"swirl", 5.0f},  {"splash", 1.0f},
                                            {"blast", 0.1f}, {"flight", 0.5f}, {"burst", 0.1f}};
  std::vector<std::pair<std::string, std::shared_ptr<TimedTestEmitter>>> made;
};

const char* const kSecondKindsChips =
    "<Balls>"
    "<Ball type='1' available='1' score='10'><ResCredit type='1' amount='1'/></Ball>"
    "<Ball type='2' available='1' score='10'><ResCredit type='1' amount='1'/></Ball>"
    "<Ball type='3' available='1' score='10'><ResCredit type='2' amount='1'/></Ball>"
    "<Ball type='4' available='1' score='10'><ResCredit type='3' amount='1'/></Ball>"
    "<Ball type='5' available='1' score='10'><ResCredit type='0' amount='1'/></Ball>"
    "<PrizeBall type='30' score='50'><ResCredit type='2' amount='4'/></PrizeBall>"
    "</Balls>";

const char* const kSecondKindsPlus =
    "<Shape><Cell dx='0' dy='0' power='1'/><Cell dx='-1' dy='0' power='1'/><Cell dx='1' dy='0' power='1'/>"
    "<Cell dx='0' dy='-1' power='1'/><Cell dx='0' dy='1' power='1'/></Shape>";

// The five kinds with test emitters; parts swapped for a row's needs.
struct SecondKindsXml {
  std::string phoenix =
      "stage_delay='0.5' expl_alias='fire'><Shapes><Shape><Cell dx='0' dy='0' power='1'/></Shape>"
      "<Shape><Cell dx='0' dy='0' power='1'/><Cell dx='-1' dy='0' power='1'/><Cell dx='1' dy='0' power='1'/>"
      "<Cell dx='0' dy='-1' power='1'/><Cell dx='0' dy='1' power='1'/></Shape>"
      "<Shape><Cell dx='-2' dy='0' power='1'/><Cell dx='2' dy='0' power='1'/><Cell dx='0' dy='-2' power='1'/>"
      "<Cell dx='0' dy='2' power='1'/></Shape></Shapes>";
  std::string twist = "expl_alias='swirl'";
  std::string star = "expl_alias='burst' expl_delay='1' duration='1'";
  std::string last_chance =
      "expl_alias='blast' total_kills='3' puzzle_kills='0' start_disperse='0.5'><Splash "
      "emitter='splash' offset='400 300'/>" +
      std::string(kSecondKindsPlus);
  std::string magnifier =
      "resource_multiplier='2' bonus_time='10'>"
      "<ResourceFlight1 emitter='flight' duration='0.5' start_offset='92 -20' end_offset='-110 -20'/>"
      "<ResourceFlight2 emitter='flight' duration='0.5'/>"
      "<ResourceFlight3 emitter='flight' duration='0.5'/>";

  std::string Text() const {
    return "<Bonuses><Common bonus_unselect_sound='unselect'>"
           "<BonusUnselectFlight><Movement duration='1' short_distance_speed='1000'/></BonusUnselectFlight></Common>"
           "<Hammer cursor='bonus_hammer' sound='hammer'/>"
           "<Phoenix cursor='bonus_phoenix' sound='phoenix' " +
           phoenix + "</Phoenix><Twist sound='twist' " + twist + "/><Star cursor='bonus_star' sound='star' " + star +
           "/><LastChance sound='last' " + last_chance + "</LastChance><Magnifier sound='magnifier' " + magnifier +
           "</Magnifier></Bonuses>";
  }
};

class BonusKindsSecondTest : public BonusKindsFixture {
protected:
  BonusKindsSecondTest() {
    StartKinds(kSecondKindsChips, emitters);
    UseBonuses(SecondKindsXml());
  }

  void UseBonuses(const SecondKindsXml& xml) { UseBonusesText(xml.Text()); }
  void PlayPicture(const std::vector<std::string>& rows) {
    Play(BonusKindsBoard(rows));
    Record().added.clear();
    emitters.made.clear();
  }
  // The frame (from 1 after the apply) in which each cell's chip started dying, and the
  // frame in which the bonus ended (0: it did not within max_frames).
  std::map<int, int> BreakFrames(int max_frames, int& finished) {
    std::map<int, int> seen;
    finished = 0;
    for (int frame = 1; frame <= max_frames; ++frame) {
      driver->Step(kSixtieth);
      for (int cell : DyingCells()) seen.emplace(cell, frame);
      if (!Field().GetBonusSelection().HasActive()) {
        finished = frame;
        break;
      }
    }
    return seen;
  }

  SecondKindsParticles emitters;
};

const std::vector<std::string> kSecondKindsFiveByFive = {"R G B Y P", "G B Y P R", "B Y P R G", "Y P R G B",
                                                         "P R G B Y"};

void ExpectFrameNear(int frame, int expected, const std::string& what) { EXPECT_NEAR(frame, expected, 1) << what; }

// Stage 0 at once, then one stage per half second and the end half a second after the
// last; the field holds still (nothing falls into the broken cells) while it burns.
TEST_F(BonusKindsSecondTest, ThePhoenixBurnsInStages) {
  PlayPicture(kSecondKindsFiveByFive);
  ASSERT_TRUE(driver->SelectBonus(5));
  EXPECT_EQ(Field().GetSelectedBonus(), 5) << "it needs a chip, so it arms";
  const int centre = CellAt(2, 2);
  Hover(centre);
  std::vector<int> affected = driver->AffectedCells();
  EXPECT_EQ(std::count(affected.begin(), affected.end(), centre), 3) << "once per stage, and the hover mark";
  Click(centre);
  EXPECT_EQ(DyingCells(), (std::vector<int>{centre})) << "stage 0 in the apply";
  EXPECT_TRUE(Field().GetBonusSelection().IsBusy());
  ASSERT_FALSE(emitters.made.empty());
  EXPECT_EQ(emitters.made[0].first, "fire");
  EXPECT_EQ(emitters.made[0].second->GetPosition(), driver->CellCenter(centre));
  int finished = 0;
  const std::map<int, int> frames = BreakFrames(200, finished);
  for (int cell : {CellAt(1, 2), CellAt(3, 2), CellAt(2, 1), CellAt(2, 3)})
    ExpectFrameNear(frames.at(cell), 30, "stage 1, cell " + std::to_string(cell));
  for (int cell : {CellAt(0, 2), CellAt(4, 2), CellAt(2, 0), CellAt(2, 4)})
    ExpectFrameNear(frames.at(cell), 60, "stage 2, cell " + std::to_string(cell));
  ExpectFrameNear(finished, 90, "finished");
  EXPECT_EQ(frames.size(), 9u) << "nothing else breaks";
  EXPECT_TRUE(Record().added.empty()) << "credits none";
  EXPECT_TRUE(Field().GetStatistics().bonus_uses.size() == 1u);
}

// No Shapes and no delay: nothing breaks and the bonus ends in the next frame.
TEST_F(BonusKindsSecondTest, APhoenixWithoutShapesEndsOneDelayLater) {
  SecondKindsXml xml;
  xml.phoenix = "stage_delay='0' expl_alias='fire'>";
  UseBonuses(xml);
  PlayPicture(kSecondKindsFiveByFive);
  ASSERT_TRUE(driver->SelectBonus(5));
  Click(CellAt(2, 2));
  EXPECT_TRUE(DyingCells().empty());
  int finished = 0;
  const std::map<int, int> frames = BreakFrames(10, finished);
  EXPECT_TRUE(frames.empty());
  EXPECT_EQ(finished, 1);
}

const std::vector<std::string> kTwistPicture = {"R G B Y", "G R+ R~ B", "B Y R G"};
constexpr uint32_t kTwistLineSeed = 109;

std::vector<int> TwistCells(const std::vector<std::pair<int, int>>& pairs) {
  std::vector<int> cells;
  for (const auto& pair : pairs) {
    cells.push_back(pair.first);
    if (pair.second != pair.first) cells.push_back(pair.second);
  }
  std::sort(cells.begin(), cells.end());
  return cells;
}

// Every movable chip once, in five pairs swapping from the first update; the locked and
// the frozen chip stay; the swirl's centre is the twisted chips' mean.
TEST_F(BonusKindsSecondTest, TheTwistSwapsEveryMovableChipOnce) {
  PlayPicture(kTwistPicture);
  std::vector<int> before = Types();
  ASSERT_TRUE(driver->SelectBonus(6));
  EXPECT_EQ(Field().GetSelectedBonus(), -1) << "applied at once";
  std::vector<std::pair<int, int>> pairs;
  ASSERT_TRUE(Running() && GetBonusTwistPairs(*Running(), pairs));
  ASSERT_EQ(pairs.size(), 5u);
  EXPECT_EQ(TwistCells(pairs), (std::vector<int>{0, 1, 2, 3, 4, 7, 8, 9, 10, 11}));
  double x = 0.0;
  double y = 0.0;
  for (int cell : {0, 1, 2, 3, 4, 7, 8, 9, 10, 11}) {
    x += driver->CellCenter(cell).x / 10.0;
    y += driver->CellCenter(cell).y / 10.0;
  }
  EXPECT_NEAR(GetLevelDepot()->_field_center.x, x, 1e-3);
  EXPECT_NEAR(GetLevelDepot()->_field_center.y, y, 1e-3);
  ASSERT_EQ(emitters.made.size(), 1u);
  EXPECT_NEAR(emitters.made[0].second->GetPosition().x, x, 1e-3);
  EXPECT_TRUE(Field().GetBonusSelection().IsBusy());

  driver->Step(kSixtieth);
  auto twist = std::dynamic_pointer_cast<CTwistBonus>(Running());
  ASSERT_TRUE(twist);
  for (const CTwistBonus::Entry& entry : twist->GetEntries())
    EXPECT_EQ(entry.state, CTwistBonus::Entry::SWAPPING) << "cell " << entry.cell;
  ASSERT_TRUE(driver->StepUntilBonusDone(kSixtieth, 600));
  StepUntilIdle();
  std::vector<int> after = Types();
  EXPECT_EQ(after[5], before[5]);
  EXPECT_TRUE(Field().IsChipLocked(5));
  EXPECT_EQ(after[6], before[6]);
  EXPECT_TRUE(Field().IsCellFrozen(6));
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before) << "the colours are only moved";
}

// Five movable chips: two pairs and one chip that swaps with itself; movable chips only in
// the left half put the centre there; an all-locked board twists nothing.
TEST_F(BonusKindsSecondTest, TheTwistsOddAndEmptyBoards) {
  PlayPicture({"R G+ B+ Y+", "G B+ Y+ P+", "B Y+ P+ R+", "Y P R+ G+"});
  ASSERT_TRUE(driver->SelectBonus(6));
  std::vector<std::pair<int, int>> pairs;
  ASSERT_TRUE(GetBonusTwistPairs(*Running(), pairs));
  EXPECT_EQ(TwistCells(pairs), (std::vector<int>{0, 4, 8, 12, 13}));
  ASSERT_EQ(pairs.size(), 3u);
  const auto lone = std::find_if(pairs.begin(), pairs.end(), [](const auto& p) { return p.first == p.second; });
  ASSERT_NE(lone, pairs.end());
  const int lone_cell = lone->first;
  const int lone_type = Field().GetChipType(lone_cell);
  double x = 0.0;
  for (int cell : {0, 4, 8, 12, 13}) x += driver->CellCenter(cell).x / 5.0;
  EXPECT_NEAR(GetLevelDepot()->_field_center.x, x, 1e-3) << "the left half's centre, not the field's";
  ASSERT_TRUE(driver->StepUntilBonusDone(kSixtieth, 600));
  EXPECT_EQ(Field().GetChipType(lone_cell), lone_type) << "ends where it began";

  const core::vec2 centre = GetLevelDepot()->_field_center;
  PlayPicture({"R+ G+ B+", "G+ B+ Y+", "B+ Y+ P+"});
  GetLevelDepot()->_field_center = centre;
  ASSERT_TRUE(driver->SelectBonus(6));
  ASSERT_TRUE(GetBonusTwistPairs(*Running(), pairs));
  EXPECT_TRUE(pairs.empty());
  EXPECT_EQ(GetLevelDepot()->_field_center, centre) << "no centre of no chips";
  EXPECT_TRUE(emitters.made.empty());
  driver->Step(kSixtieth);
  EXPECT_FALSE(Field().GetBonusSelection().HasActive()) << "finished in its first update";
}

// The cells of the lines of three or more on a board of that width (type 0: no chip).
std::set<int> LineCells(const std::vector<int>& types, int width) {
  std::set<int> cells;
  const int count = static_cast<int>(types.size());
  for (int cell = 0; cell < count; ++cell) {
    for (const int step : {1, width}) {
      if (step == 1 && cell % width > width - 3) continue;
      if (cell + 2 * step >= count || types[cell] == 0) continue;
      if (types[cell + step] == types[cell] && types[cell + 2 * step] == types[cell])
        cells.insert({cell, cell + step, cell + 2 * step});
    }
  }
  return cells;
}

// The seed's twist lines up three B in the bottom row. The field holds still until every
// pair has landed, then resolves that line as after any move.
TEST_F(BonusKindsSecondTest, TheFieldResolvesTheLineATwistMade) {
  PlayPicture(kTwistPicture);
  ASSERT_TRUE(LineCells(Types(), 4).empty());
  core::SeedRandom(kTwistLineSeed);
  ASSERT_TRUE(driver->SelectBonus(6));
  auto twist = std::dynamic_pointer_cast<CTwistBonus>(Running());
  ASSERT_TRUE(twist);
  int frames = 0;
  for (; Field().GetBonusSelection().HasActive() && frames < 600; ++frames) {
    EXPECT_TRUE(Field().GetBonusSelection().IsBusy());
    ASSERT_TRUE(DyingCells().empty()) << "frame " << frames << ": a line resolved while chips still swap";
    driver->Step(kSixtieth);
  }
  ASSERT_FALSE(Field().GetBonusSelection().HasActive());
  EXPECT_GT(frames, 10) << "the swaps take their time";
  for (const CTwistBonus::Entry& entry : twist->GetEntries()) {
    EXPECT_EQ(entry.state, CTwistBonus::Entry::DONE) << "cell " << entry.cell;
    EXPECT_TRUE(Field().IsChipReady(entry.cell) || Dying(entry.cell)) << "landed: cell " << entry.cell;
  }
  const std::set<int> line = LineCells(Types(), 4);
  ASSERT_FALSE(line.empty()) << "the seed's twist makes a line";
  std::set<int> resolved;
  for (int frame = 0; frame < 30 && resolved.size() < line.size(); ++frame) {
    for (int cell : DyingCells()) resolved.insert(cell);
    driver->Step(kSixtieth);
  }
  EXPECT_EQ(resolved, line);
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_TRUE(LineCells(Types(), 4).empty());
}

// The generator and the draw order show here.
TEST_F(BonusKindsSecondTest, TheTwistsSeededPairs) {
  PlayPicture(kTwistPicture);
  core::SeedRandom(42);
  ASSERT_TRUE(driver->SelectBonus(6));
  std::vector<std::pair<int, int>> pairs;
  ASSERT_TRUE(GetBonusTwistPairs(*Running(), pairs));
  std::string text;
  for (const auto& pair : pairs) text += std::to_string(pair.first) + "-" + std::to_string(pair.second) + " ";
  EXPECT_EQ(text, "0-7 1-11 2-9 3-8 4-10 ");
}

const std::vector<std::string> kStarPicture = {"G B R Y P", "B Y G P B", "G P R Y G", "P G R B Y", "Y B G P R"};

// The wave: delays by distance over the largest, each break the explosion delay later.
TEST_F(BonusKindsSecondTest, TheStarBreaksItsColourInAWave) {
  PlayPicture(kStarPicture);
  ASSERT_TRUE(driver->SelectBonus(7));
  const int target = CellAt(2, 2);
  Hover(target);
  std::vector<int> affected = driver->AffectedCells();
  std::sort(affected.begin(), affected.end());
  affected.erase(std::unique(affected.begin(), affected.end()), affected.end());
  EXPECT_EQ(affected, (std::vector<int>{CellAt(2, 0), target, CellAt(2, 3), CellAt(4, 4)}));
  Click(target);
  auto star = std::dynamic_pointer_cast<CStarBonus>(Running());
  ASSERT_TRUE(star);
  // The click's own update already set the target off: its delay was 0.
  std::map<int, std::pair<int, uint32_t>> timers;
  for (const CStarBonus::Hit& hit : star->GetHits()) timers[hit.cell] = {hit.state, hit.timer.GetDuration()};
  EXPECT_EQ(timers, (std::map<int, std::pair<int, uint32_t>>{{CellAt(2, 0), {CStarBonus::Hit::WAITING, 707}},
                                                             {target, {CStarBonus::Hit::EXPLODING, 1000}},
                                                             {CellAt(2, 3), {CStarBonus::Hit::WAITING, 353}},
                                                             {CellAt(4, 4), {CStarBonus::Hit::WAITING, 1000}}}));
  int finished = 0;
  const std::map<int, int> frames = BreakFrames(300, finished);
  ExpectFrameNear(frames.at(target), 60, "the target");
  ExpectFrameNear(frames.at(CellAt(2, 3)), 81, "next");
  ExpectFrameNear(frames.at(CellAt(2, 0)), 102, "two away");
  ExpectFrameNear(frames.at(CellAt(4, 4)), 120, "farthest");
  ExpectFrameNear(finished, 120, "finished");
  EXPECT_EQ(frames.size(), 4u);
  EXPECT_TRUE(Record().added.empty());
}

// A colour with a single ready chip: no wait, the break one explosion delay later. A chip of
// the colour still falling when the star goes is none of its hits and never breaks by it.
TEST_F(BonusKindsSecondTest, TheStarsEdges) {
  struct Row {
    const char* what;
    std::vector<std::string> picture;
    int target;
    int hole;  // broken before the star, so the R above it falls in; -1: none
  };
  const Row rows[] = {
      {"a single R", {"R G B", "G $ Y", "B Y G"}, 0, -1},
      {"the other R still falling", {"R G B Y", "B Y G P", "G R Y B"}, 9, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    PlayPicture(row.picture);
    const CChip* falling = nullptr;
    if (row.hole != -1) {
      ASSERT_TRUE(Field().DestroyCells(row.hole, 1, false));
      for (int frame = 0; frame < 100 && !falling; ++frame) {
        driver->Step(kSixtieth);
        if (Field().HasChip(row.hole) && !Field().IsChipReady(row.hole) && !Dying(row.hole))
          falling = Field().GetChips().GetCell(row.hole)->_chip.get();
      }
      ASSERT_TRUE(falling);
      ASSERT_EQ(Field().GetChipType(row.hole), 1) << "the R from above";
    }
    ASSERT_TRUE(driver->SelectBonus(7));
    Click(row.target);
    auto star = std::dynamic_pointer_cast<CStarBonus>(Running());
    ASSERT_TRUE(star);
    ASSERT_EQ(star->GetHits().size(), 1u);
    EXPECT_EQ(star->GetHits()[0].cell, row.target);
    EXPECT_EQ(star->GetHits()[0].state, CStarBonus::Hit::EXPLODING) << "no wait at all";
    int finished = 0;
    const std::map<int, int> frames = BreakFrames(200, finished);
    EXPECT_EQ(frames.size(), 1u) << "only the target";
    ExpectFrameNear(frames.count(row.target) ? frames.at(row.target) : 0, 60, "the explosion delay");
    ExpectFrameNear(finished, 60, "finished with the break");
    if (falling) {
      StepUntilIdle();
      ASSERT_TRUE(Field().GetChips().GetCell(row.hole)->_chip);
      EXPECT_EQ(Field().GetChips().GetCell(row.hole)->_chip.get(), falling) << "landed and left alone";
    }
  }
}

// A click on a prize ball leaves the star armed.
TEST_F(BonusKindsSecondTest, TheStarIsNoPrizeBallsBonus) {
  PlayPicture({"R G B", "G $ Y", "B Y G"});
  ASSERT_TRUE(driver->SelectBonus(7));
  EXPECT_FALSE(Field().CanApplySelectedBonusAt(4));
  Click(4);
  EXPECT_EQ(Field().GetSelectedBonus(), 7) << "still armed";
}

const std::vector<std::string> kLastChancePicture = {"R G B Y P", "G B Y P R", "B Y $ R G", "Y P R G B"};

// Nothing before the splash has ended; then each blast's plus after its own delay, never
// a prize ball; nothing credited.
TEST_F(BonusKindsSecondTest, TheLastChanceWaitsForItsSplash) {
  PlayPicture(kLastChancePicture);
  driver->UseLastChance();
  auto last = std::dynamic_pointer_cast<CLastChanceBonus>(Running());
  ASSERT_TRUE(last);
  EXPECT_EQ(last->GetValue(), 18);
  ASSERT_EQ(last->GetBlasts().size(), 3u);
  const std::vector<int> blasted = last->GetStrikeCells();
  const int prize = CellAt(2, 2);
  std::set<int> expected;
  for (int cell : blasted) {
    EXPECT_NE(cell, prize);
    const int column = cell % 5;
    const int row = cell / 5;
    for (const auto& d : {std::make_pair(0, 0), std::make_pair(-1, 0), std::make_pair(1, 0), std::make_pair(0, -1),
                          std::make_pair(0, 1)}) {
      const int x = column + d.first;
      const int y = row + d.second;
      if (x >= 0 && x < 5 && y >= 0 && y < 4 && CellAt(x, y) != prize) expected.insert(CellAt(x, y));
    }
  }
  int finished = 0;
  const std::map<int, int> frames = BreakFrames(300, finished);
  ASSERT_GT(finished, 0);
  std::set<int> broken;
  for (const auto& entry : frames) {
    broken.insert(entry.first);
    EXPECT_GE(entry.second, 59) << "cell " << entry.first << " broke before the splash ended";
  }
  EXPECT_EQ(broken, expected);
  // Each blast counts its own delay from the end of the splash, not from the apply.
  for (const StrikeRecord& blast : last->GetBlasts()) {
    const int due = 62 + static_cast<int>(blast.timer.GetDuration() * 60 / 1000);  // the splash ends in update 61
    EXPECT_NEAR(frames.at(blast.cell), due, 2) << "cell " << blast.cell << " delay " << blast.timer.GetDuration();
  }
  EXPECT_TRUE(Record().added.empty());
  EXPECT_EQ(HostCallsStarting("AddLevelTime"), 0);
}

// A splash that cannot be made holds nothing up; no candidates: the splash, then the end;
// an armed hammer goes home silently and keeps its charge.
TEST_F(BonusKindsSecondTest, TheLastChanceWithoutSplashOrCandidates) {
  SecondKindsXml xml;
  xml.last_chance = "expl_alias='blast' total_kills='3' start_disperse='0'><Splash emitter='unknown'/>" +
                    std::string(kSecondKindsPlus);
  UseBonuses(xml);
  PlayPicture(kLastChancePicture);
  driver->UseLastChance();
  driver->Step(kSixtieth);
  EXPECT_FALSE(DyingCells().empty()) << "the blasts break in the first update";
  ASSERT_TRUE(driver->StepUntilBonusDone(kSixtieth, 60));

  UseBonuses(SecondKindsXml());
  PlayPicture({"R~ G~ B~", "G~ B~ Y~", "B~ Y~ P~"});
  ASSERT_TRUE(driver->SelectBonus(0));
  TakeSounds();
  driver->UseLastChance();
  EXPECT_EQ(Field().GetSelectedBonus(), -1);
  EXPECT_EQ(TakeSounds(), (std::vector<std::string>{"last"})) << "the hammer goes without its sound";
  EXPECT_EQ(std::count(Record().reset_bonuses.begin(), Record().reset_bonuses.end(), 0), 0) << "charge kept";
  int finished = 0;
  BreakFrames(120, finished);
  ExpectFrameNear(finished, 61, "after the splash");
}

// On the lightning's board, the chips dying slowly so nothing falls while the blasts go:
// nothing breaks while the splash plays; then each blast blows up its plus after its own
// delay, its own cell only when the plus holds {0, 0}; never the prize ball, neither as a
// blast nor inside a plus. Nothing is credited, and in blitz the use buys no time (each hit
// still buys its chip's kill time).
TEST_F(BonusKindsSecondTest, TheLastChanceOnTheLightningsBoard) {
  struct Row {
    const char* what;
    bool centre;
    int total_kills;
    GameMode mode;
  };
  const Row rows[] = {
      {"ten pluses", true, 10, GAME_MODE_ADVENTURE},
      {"three pluses without their centres, in blitz", false, 3, GAME_MODE_BLITZ},
  };
  std::string slow_deaths = RulesCommonSettings();
  slow_deaths.replace(slow_deaths.find("ball_die_time='0.1'"), 19, "ball_die_time='5'");
  CGameField::LoadSettings(XmlRoot(slow_deaths));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<std::pair<int, int>> plus = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    std::string shape = "<Shape>";
    if (row.centre) plus.insert(plus.begin(), {0, 0});
    for (const auto& d : plus)
      shape += "<Cell dx='" + std::to_string(d.first) + "' dy='" + std::to_string(d.second) + "' power='1'/>";
    SecondKindsXml xml;
    xml.last_chance = "expl_alias='blast' total_kills='" + std::to_string(row.total_kills) +
                      "' puzzle_kills='1' start_disperse='0.5'><Splash emitter='splash' offset='400 300'/>" + shape +
                      "</Shape>";
    UseBonuses(xml);
    Record().game_mode = row.mode;
    PlayPicture(kLightningPicture);
    const int prize = CellAt(4, 2);
    core::SeedRandom(42);
    driver->UseLastChance();
    auto last = std::dynamic_pointer_cast<CLastChanceBonus>(Running());
    ASSERT_TRUE(last);
    ASSERT_EQ(last->GetBlasts().size(), static_cast<size_t>(row.total_kills));
    // Each cell breaks with the first blast whose plus holds it: the splash ends in update
    // 61, a blast's delay counts from the next.
    std::map<int, int> due;
    bool plus_on_prize = false;
    std::set<int> lone;  // blast cells no plus holds
    for (const StrikeRecord& blast : last->GetBlasts()) {
      EXPECT_NE(blast.cell, prize);
      lone.insert(blast.cell);
      const int frame = 62 + static_cast<int>(blast.timer.GetDuration() * 60 / 1000);
      for (const auto& d : plus) {
        const int x = blast.cell % 6 + d.first;
        const int y = blast.cell / 6 + d.second;
        if (x < 0 || x >= 6 || y < 0 || y >= 4) continue;
        const int cell = CellAt(x, y);
        plus_on_prize = plus_on_prize || cell == prize;
        if (cell == prize) continue;
        due[cell] = due.count(cell) ? std::min(due[cell], frame) : frame;
      }
    }
    for (const auto& entry : due) lone.erase(entry.first);
    if (row.centre) {
      ASSERT_TRUE(plus_on_prize) << "seed 42 blasts beside the prize ball";
    } else {
      ASSERT_FALSE(lone.empty()) << "seed 42 leaves a blast's own cell outside every plus";
    }

    int finished = 0;
    const std::map<int, int> frames = BreakFrames(300, finished);
    ASSERT_GT(finished, 0);
    std::vector<int> broken;
    for (const auto& entry : frames) {
      broken.push_back(entry.first);
      EXPECT_GE(entry.second, 62) << "cell " << entry.first << " broke while the splash played";
      if (due.count(entry.first)) {
        EXPECT_NEAR(entry.second, due.at(entry.first), 1) << "cell " << entry.first;
      }
    }
    std::vector<int> expected;
    for (const auto& entry : due) expected.push_back(entry.first);
    EXPECT_EQ(broken, expected);
    EXPECT_EQ(Field().GetChipType(prize), 30);
    EXPECT_FALSE(Dying(prize));
    EXPECT_TRUE(Record().added.empty()) << "credits none";
    EXPECT_EQ(HostCallsStarting("AddLevelTime 3"), 0) << "no bonus time";
    EXPECT_EQ(HostCallsStarting("AddLevelTime"), row.mode == GAME_MODE_BLITZ ? static_cast<int>(broken.size()) : 0)
        << "a kill time per hit, no more";
  }
}

// The flights' bends, the multiplier when they have landed, and the ends.
TEST_F(BonusKindsSecondTest, TheMagnifierGivesItsMultiplierOnLanding) {
  PlayPicture(kSecondKindsFiveByFive);
  ASSERT_TRUE(driver->SelectBonus(9));
  auto magnifier = std::dynamic_pointer_cast<CMagnifierBonus>(Running());
  ASSERT_TRUE(magnifier);
  const auto& path = magnifier->GetPath(0);
  EXPECT_NEAR(path[0].x, 900.0f, 1e-3);
  EXPECT_NEAR(path[0].y, 700.0f, 1e-3);
  EXPECT_NEAR(path[1].x, 568.19f, 0.01);
  EXPECT_NEAR(path[1].y, 522.96f, 0.01);
  EXPECT_NEAR(path[2].x, 359.43f, 0.01);
  EXPECT_NEAR(path[2].y, 201.14f, 0.01);
  EXPECT_NEAR(path[3].x, 100.0f, 1e-3);
  EXPECT_EQ(emitters.made.size(), 3u);
  driver->Step(kSixtieth);
  EXPECT_EQ(HostCallsStarting("ShowResourceMultiplier"), 0) << "not before landing";
  ASSERT_TRUE(driver->StepUntilBonusDone(kSixtieth, 120));
  EXPECT_EQ(HostCallsStarting("ShowResourceMultiplier 2 10"), 1);
}

TEST_F(BonusKindsSecondTest, TheMagnifiersShortCuts) {
  struct Row {
    const char* what;
    std::string flights;
    bool cancel;
    int given_in, finished_in;  // update numbers; 0: at once, -1: not within five
  };
  const Row rows[] = {
      {"cancelled in flight", "<ResourceFlight1 emitter='flight' duration='0.5'/>", true, 0, 0},
      {"no emitters", "<ResourceFlight1 emitter='none'/>", false, 1, 2},
      {"a flight of no time (its emitter burns on)", "<ResourceFlight1 emitter='flight' duration='0'/>", false, 1, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    SecondKindsXml xml;
    xml.magnifier = "resource_multiplier='2' bonus_time='10'>" + row.flights;
    UseBonuses(xml);
    PlayPicture(kSecondKindsFiveByFive);
    ASSERT_TRUE(driver->SelectBonus(9));
    if (row.cancel) Running()->Cancel();
    int given = row.cancel ? (HostCallsStarting("ShowResourceMultiplier 2 10") == 1 ? 0 : -1) : -1;
    int finished = row.cancel && !Running()->IsActive() ? 0 : -1;
    for (int update = 1; update <= 5 && (given < 0 || finished < 0); ++update) {
      driver->Step(kSixtieth);
      if (given < 0 && HostCallsStarting("ShowResourceMultiplier 2 10") == 1) given = update;
      if (finished < 0 && !Field().GetBonusSelection().HasActive()) finished = update;
    }
    EXPECT_EQ(given, row.given_in);
    EXPECT_EQ(finished, row.finished_in);
    EXPECT_EQ(HostCallsStarting("ShowResourceMultiplier"), 1) << "given once";
  }
}

// The two targeted kinds arm with their cursor gliding from the button; the three others
// apply at once without a cell, each use recorded once at the statistics' time.
TEST_F(BonusKindsSecondTest, SelectingTheSecondKinds) {
  RecordingBonusCursor cursor;
  cursor.picture_every_alias = true;
  cursor.pointer = core::vec2(400.0f, 300.0f);
  bool cursor_alive = true;
  engine::cursor.Set(core::singleton_ptr<ICursor>(&cursor, &cursor_alive));
  for (int index : {5, 7, 6, 8, 9}) {
    SCOPED_TRACE(index);
    PlayPicture(kSecondKindsFiveByFive);
    cursor.calls.clear();
    Field().GetStatistics().time = 12.5f;
    ASSERT_TRUE(driver->SelectBonus(index));
    const auto& uses = Field().GetStatistics().bonus_uses;
    int applied = 0;
    for (const HostUserEvent& event : driver->Host().events)
      applied += event.kind == IFieldUserEvents::KIND_BONUS_APPLIED;
    if (index == 5 || index == 7) {
      EXPECT_EQ(Field().GetSelectedBonus(), index);
      EXPECT_EQ(cursor.calls, std::vector<std::string>{index == 5 ? "set bonus_phoenix" : "set bonus_star"});
      ASSERT_TRUE(cursor.sprite);
      EXPECT_TRUE(std::dynamic_pointer_cast<COffsetEffect>(cursor.sprite->GetEffect(0))) << "the glide";
      EXPECT_TRUE(uses.empty());
      EXPECT_EQ(applied, 0);
      Field().UnselectBonus(false);
    } else {
      EXPECT_EQ(Field().GetSelectedBonus(), -1) << "never armed";
      EXPECT_TRUE(cursor.calls.empty());
      ASSERT_EQ(uses.size(), 1u);
      EXPECT_EQ(uses[0].bonus_type, 10 + index);
      EXPECT_FLOAT_EQ(uses[0].time, 12.5f);
      EXPECT_EQ(applied, 1);
      EXPECT_EQ(Record().reset_bonuses.back(), index);
      ASSERT_TRUE(driver->StepUntilBonusDone(kSixtieth, 600));
    }
  }
  engine::cursor.Reset();
}

// What a running bonus of these kinds has done and still waits for, as text.
std::string RunState(const IBonus& bonus) {
  std::string text = bonus.IsActive() ? "running" : "ended";
  if (const auto* phoenix = dynamic_cast<const CPhoenixBonus*>(&bonus))
    text += " stage " + std::to_string(phoenix->GetStage());
  if (const auto* twist = dynamic_cast<const CTwistBonus*>(&bonus))
    for (const CTwistBonus::Entry& entry : twist->GetEntries())
      text += " " + std::to_string(entry.cell) + ":" + std::to_string(entry.state);
  if (const auto* star = dynamic_cast<const CStarBonus*>(&bonus))
    for (const CStarBonus::Hit& hit : star->GetHits())
      text += " " + std::to_string(hit.cell) + ":" + std::to_string(hit.state);
  if (const auto* last = dynamic_cast<const CLastChanceBonus*>(&bonus)) {
    text += last->IsSplashing() ? " splashing" : "";
    for (const StrikeRecord& blast : last->GetBlasts())
      text += " " + std::to_string(blast.cell) + ":" + std::to_string(blast.state);
  }
  if (const auto* magnifier = dynamic_cast<const CMagnifierBonus*>(&bonus))
    text += " state " + std::to_string(magnifier->GetState());
  return text;
}

// The field's close cancels its running bonuses: only the magnifier changes, giving its
// multiplier and ending; the others run on as they were. No kind starts beside another
// (the selection refuses while one runs) but the last chance, which the game fires itself,
// so each kind is cancelled with a last chance beside it.
TEST_F(BonusKindsSecondTest, CancellingChangesOnlyTheMagnifier) {
  struct Row {
    int index;
    int column, row;  // the click; -1: applied at once
  };
  const Row rows[] = {{5, 2, 2}, {6, -1, -1}, {7, 0, 0}, {9, -1, -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.index);
    PlayPicture(kSecondKindsFiveByFive);
    ASSERT_TRUE(driver->SelectBonus(row.index));
    if (row.column != -1) Click(CellAt(row.column, row.row));
    driver->Step(kSixtieth);
    EXPECT_FALSE(driver->SelectBonus(0)) << "none beside a running one";
    driver->UseLastChance();
    const std::vector<std::shared_ptr<IBonus>> running = Field().GetBonusSelection().GetActive();
    ASSERT_EQ(running.size(), 2u) << "the kind and the last chance";
    ASSERT_EQ(running[0]->GetValue(), 10 + row.index);
    std::vector<std::string> before;
    for (const auto& bonus : running) before.push_back(RunState(*bonus));
    const std::vector<int> types = Types();
    const std::vector<int> dying = DyingCells();
    driver->Host().calls.clear();

    ForceClose(Field());
    const bool magnifier = row.index == 9;
    EXPECT_EQ(running[0]->IsActive(), !magnifier);
    if (!magnifier) {
      EXPECT_EQ(RunState(*running[0]), before[0]);
    }
    EXPECT_EQ(RunState(*running[1]), before[1]) << "the last chance";
    EXPECT_EQ(HostCallsStarting("ShowResourceMultiplier 2 10"), magnifier ? 1 : 0);
    EXPECT_EQ(Field().GetMultiplier(), magnifier ? 2 : 1);
    EXPECT_EQ(Types(), types);
    EXPECT_EQ(DyingCells(), dying);
    Field().ResetLevelEffects();
  }
}

// The multiplier doubles the resources of a match, not its score, and runs out on its own.
TEST_F(BonusKindsSecondTest, TheMagnifiersMultiplierRunsInTheField) {
  const std::vector<std::string> picture = {"R G R B Y", "G R G Y B", "B Y B P P", "Y P Y G R", "P B P R G"};
  std::vector<std::pair<int, int>> plain;
  for (bool magnified : {false, true}) {
    SCOPED_TRACE(magnified);
    PlayPicture(picture);
    if (magnified) {
      ASSERT_TRUE(driver->SelectBonus(9));
      ASSERT_TRUE(driver->StepUntilBonusDone(kSixtieth, 200));
      Record().added.clear();
    }
    driver->Drag(CellAt(1, 1), CellAt(1, 0));
    StepUntilIdle();
    if (!magnified) {
      plain = Record().added;
      continue;
    }
    // Resource 4 is the score.
    std::map<int, int> once, twice;
    for (const auto& credit : plain) once[credit.first] += credit.second;
    for (const auto& credit : Record().added) twice[credit.first] += credit.second;
    ASSERT_GT(once[1], 0);
    EXPECT_EQ(twice[1], 2 * once[1]);
    EXPECT_EQ(twice[4], once[4]) << "the score is not multiplied";
    driver->Host().calls.clear();
    for (int frame = 0; frame < 600; ++frame) driver->Step(kSixtieth);
    EXPECT_EQ(HostCallsStarting("EndResourceMultiplier 0"), 1);
  }
}

}  // namespace
}  // namespace zant::test
