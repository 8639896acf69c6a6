/*
 * Checks how a chips depot loads ball kinds from XML, keeps their changing state and picks the
 * kinds for a level. A fixture publishes a player record, builds the depot from the shared ball
 * list and sends failure reports into a global list. Tests set the mode, level and completed
 * levels in that record, drive the depot, then read the kinds back through lookups. Choices are
 * random, so the generator is seeded before a draw whose exact list matters. Later tests check
 * that chosen kinds obey the mode's rules over many seeds, that adventure state survives saving
 * and restoring, and that a level depot resolves its kinds through the globally held chips depot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/failure.h"
#include "core/random.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_chips.h"
#include "scenes/game/depots/game_data_level.h"
#include "support/DebugCapture.h"
#include "support/GameDepotFixture.h"

namespace {

using namespace zant;

// Six balls over resources 0 to 3 (6 not available, its analog 2, whose analog is 3),
// three bonus balls (13 not available), and the three special kinds.
const char* const kBalls =
    "<Balls>"
    "<Ball type='1' available='1' score='10'><ResCredit type='1' amount='1'/></Ball>"
    "<Ball type='2' available='1' analog='3'><ResCredit type='2' amount='2'/></Ball>"
    "<Ball type='3' available='1'><ResCredit type='3' amount='1'/></Ball>"
    "<Ball type='4' available='1'><ResCredit type='1' amount='3'/></Ball>"
    "<Ball type='5' available='1'/>"
    "<Ball type='6' available='0' analog='2'><ResCredit type='2' amount='1'/></Ball>"
    "<BonusBall type='11' available='1' analog='12'><ResCredit type='10' amount='1'/>"
    "<ResRange min_amount='1' max_amount='5'/></BonusBall>"
    "<BonusBall type='12' available='1'><ResCredit type='11' amount='1'/></BonusBall>"
    "<BonusBall type='13' available='0'><ResCredit type='12' amount='1'/></BonusBall>"
    "<PuzzleBall type='20' available='1'/><PuzzleBall type='22'/><MultiBall type='21'/>"
    "<PrizeBall type='30' chest='1'><ResCredit type='1' amount='5'/><Shape><Cell dx='1' dy='-1' power='2'/>"
    "<Cell/></Shape></PrizeBall>"
    "<PrizeBall type='31'/>"
    "</Balls>";

// Reduces a choice to its type numbers in the order chosen, so a whole result can be compared with
// a literal list, order included.
std::vector<int> Types(const std::vector<ChipDesc>& chips) {
  std::vector<int> types;
  for (const ChipDesc& chip : chips) types.push_back(chip.type);
  return types;
}

struct Report {
  int kind;
  bool is_assert;
  std::string file;
  std::string text;
};
// Global because the failure handler is a plain function with no context argument, so it has no
// other way to reach the running test. Entries would leak from one test into the next if the
// fixture did not clear the list.
std::vector<Report> g_reports;
// Returns normally after storing the report, so the code that failed its check carries on and its
// corrected result can be tested too. Null strings become empty ones, since building a std::string
// from a null pointer is undefined.
void RecordReport(int kind, bool is_assert, const char* file, int, const char* text) {
  g_reports.push_back({kind, is_assert, file ? file : "", text ? text : ""});
}

class ChipsDepotTest : public test::GameDepotTest {
protected:
  // The body runs after the members are built, so anything reported while the depot member loads
  // goes to the earlier handler and is not recorded here.
  ChipsDepotTest() {
    previous = core::GetFailureHandler();
    core::SetFailureHandler(&RecordReport);
    g_reports.clear();
  }
  // Puts the earlier handler back before the global depots go. The destroy calls also run after
  // tests that created none of these depots, so they have to accept that case.
  ~ChipsDepotTest() override {
    core::SetFailureHandler(previous);
    DestroyChipsDepot();
    DestroyAdventureDepot();
    DestroyExtrasDepot();
  }

  // Seeds right before the draw, so nothing done earlier in the test can shift the random
  // sequence. The depot itself is not reset: use counts and urgency left by earlier calls still
  // influence the result, and the same seed may give another list the second time.
  std::vector<int> Select(unsigned allow_chip_types, unsigned allow_bonus_types, uint32_t seed) {
    core::SeedRandom(seed);
    std::vector<ChipDesc> out;
    depot.SelectLevelChips(out, allow_chip_types, allow_bonus_types);
    return Types(out);
  }

  core::failure_handler previous;
  test::DebugCapture quiet;
  // Must stay declared before the depot. Loading bonus balls writes their resource limits into the
  // published record, so the record has to exist by then, and reverse destruction keeps it alive
  // until the depot is gone.
  test::ScopedPlayerRecord player;
  CChipsDepot depot{test::XmlRoot(kBalls)};
};

// A credit counts only when both its resource and its amount are usable. Resource 4 lies outside
// what a plain ball may credit and an amount of 0 credits nothing, so both end as 0 and 0, the
// same as a missing element. Amounts may be hexadecimal: 0x10 loads as 16.
TEST_F(ChipsDepotTest, CreditsAreNormalised) {
  struct Case {
    const char* credit;
    int resource, amount;
  };
  const Case cases[] = {
      {"<ResCredit type='4' amount='7'/>", 0, 0},
      {"<ResCredit type='2' amount='0'/>", 0, 0},
      {"", 0, 0},
      {"<ResCredit type='3' amount='0x10'/>", 3, 16},
  };
  for (const Case& c : cases) {
    const CChipsDepot one(test::XmlRoot(std::string("<Balls><Ball type='1'>") + c.credit + "</Ball></Balls>"));
    const ChipDescEx* ball = one.FindChip(1);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->resource, c.resource) << c.credit;
    EXPECT_EQ(ball->credit_amount, c.amount) << c.credit;
    // The credit is held twice, as two plain fields and as a pair, and the two copies must agree
    // after normalising.
    EXPECT_EQ(ball->res_credit.type, c.resource) << c.credit;
    EXPECT_EQ(ball->res_credit.amount, c.amount) << c.credit;
  }
}

TEST_F(ChipsDepotTest, LoadsEveryKindAndAnswersLookups) {
  const ChipDescEx* ball = depot.FindChip(1);
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->kind, CHIP_KIND_BALL);
  EXPECT_EQ(ball->score, 10);
  // An available kind starts at level 1, so level 0 does not reach it in the modes that compare
  // levels.
  EXPECT_EQ(ball->bt_avail_at_level, 1u);
  EXPECT_TRUE(ball->adv_is_avail);
  // An unavailable kind gets the largest 32-bit unsigned value as its level, which keeps it out of
  // reach in comparisons of the form level >= bt_avail_at_level without a separate flag.
  EXPECT_EQ(depot.FindChip(6)->bt_avail_at_level, 4294967295u);
  EXPECT_FALSE(depot.FindChip(6)->adv_is_avail);
  EXPECT_EQ(depot.FindChip(6)->analog, 2);
  EXPECT_EQ(depot.FindChip(11)->kind, CHIP_KIND_BONUS_BALL);
  EXPECT_EQ(depot.FindChip(20)->kind, CHIP_KIND_PUZZLE_BALL);
  EXPECT_EQ(depot.FindChip(22), nullptr);  // only the first puzzle ball counts
  EXPECT_EQ(depot.FindChip(21)->kind, CHIP_KIND_MULTI_BALL);
  EXPECT_EQ(depot.FindChip(30)->kind, CHIP_KIND_PRIZE_BALL);
  EXPECT_EQ(depot.FindChip(99), nullptr);
  EXPECT_EQ(depot.FindChip(-1), nullptr);

  EXPECT_TRUE(depot.IsPrizeBall(30));
  EXPECT_TRUE(depot.IsPrizeBall(31));
  EXPECT_FALSE(depot.IsPrizeBall(1));
  EXPECT_TRUE(depot.IsChest(30));
  EXPECT_FALSE(depot.IsChest(31));
  // Type 30 lists two cells, the second without attributes; it still counts as a cell. A prize
  // ball without a Shape element and a ball of another kind both answer with an empty shape.
  ASSERT_EQ(depot.GetPrizeShape(30).size(), 2u);
  EXPECT_EQ(depot.GetPrizeShape(30)[0].dx, 1);
  EXPECT_EQ(depot.GetPrizeShape(30)[0].dy, -1);
  EXPECT_EQ(depot.GetPrizeShape(30)[0].power, 2);
  EXPECT_TRUE(depot.GetPrizeShape(31).empty());
  EXPECT_TRUE(depot.GetPrizeShape(1).empty());
  EXPECT_TRUE(depot.FindChip(1)->shape.empty());

  EXPECT_TRUE(depot.IsChipAvailable(1));
  EXPECT_FALSE(depot.IsChipAvailable(6));
  EXPECT_FALSE(depot.IsChipAvailable(99));
  EXPECT_EQ(depot.GetChipCredit(4).type, 1);
  EXPECT_EQ(depot.GetChipCredit(4).amount, 3);
  // An unknown type answers with a zero credit instead of failing, so callers need no lookup
  // first.
  EXPECT_EQ(depot.GetChipCredit(99).type, 0);
  EXPECT_EQ(depot.GetChipCredit(99).amount, 0);
  EXPECT_EQ(depot.GetLastUsedBonus(), -1);
}

// The map goes from resource to its lowest and highest amount. Type 11 brings its own range of 1
// to 5, while 12 and 13 have none and get 0 to 200. Type 13 sets its limit although it is not
// available.
TEST_F(ChipsDepotTest, BonusBallsSetTheirResourceLimits) {
  // The depot was made with the record published: each bonus ball's normalised resource.
  EXPECT_EQ(player.record.limits, (std::map<int, std::pair<int, int>>{{10, {1, 5}}, {11, {0, 200}}, {12, {0, 200}}}));
  SetPlayerRecord(nullptr);
  const CChipsDepot without(test::XmlRoot(kBalls));  // no record: nothing to tell, no crash
  EXPECT_NE(without.FindChip(11), nullptr);
  SetPlayerRecord(&player.record);
}

// The last argument decides whether the analog changes as well. The chain here is 6 to 2 to 3:
// with false only 6 changes, with true 2 follows, and 3 keeps its amount because the step is not
// repeated. An unknown type is ignored.
TEST_F(ChipsDepotTest, CreditChangesReachTheAnalogOnce) {
  depot.SetCreditAmount(6, 9, false);
  EXPECT_EQ(depot.FindChip(6)->credit_amount, 9);
  EXPECT_EQ(depot.FindChip(2)->credit_amount, 2);
  depot.SetCreditAmount(6, 7, true);
  EXPECT_EQ(depot.FindChip(2)->credit_amount, 7);
  EXPECT_EQ(depot.FindChip(3)->credit_amount, 1);  // the analog's analog
  depot.SetCreditAmount(99, 7, true);
}

// The level stored is the completed levels plus one, and it can only go down: 5 completed gives 6,
// then 2 gives 3, and then 8 would give 9 but 3 stays.
TEST_F(ChipsDepotTest, MakingAvailableKeepsTheLowerLevelAndReachesTheAnalogOnce) {
  player->completed_levels = 5;
  depot.MakeChipAvailable(6, false);
  // A reference into the depot, so the later calls show through it without another lookup.
  const ChipDescEx& six = *depot.FindChip(6);
  EXPECT_TRUE(six.adv_is_avail);
  EXPECT_TRUE(six.adv_urgency);
  EXPECT_EQ(six.bt_avail_at_level, 6u);
  player->completed_levels = 2;
  depot.MakeChipAvailable(6, false);
  EXPECT_EQ(six.bt_avail_at_level, 3u);
  player->completed_levels = 8;
  depot.MakeChipAvailable(6, false);
  EXPECT_EQ(six.bt_avail_at_level, 3u);
  // The player record is told on all three calls, including the last one, which left the level as
  // it was.
  EXPECT_EQ(player->made_available, (std::vector<int>{2, 2, 2}));
  // With false as the last argument the analog's urgency is untouched, even after three calls.
  EXPECT_FALSE(depot.FindChip(2)->adv_urgency);

  depot.MakeChipAvailable(6, true);
  EXPECT_TRUE(depot.FindChip(2)->adv_urgency);   // the analog
  EXPECT_FALSE(depot.FindChip(3)->adv_urgency);  // never the analog's analog
  depot.MakeChipAvailable(99, true);
}

// Starting a new bonus ball at the average keeps it level with those already in use. A kind with a
// count of 0 is left out of the average.
TEST_F(ChipsDepotTest, ANewBonusBallTakesTheAverageUseCountOfTheUsedOnes) {
  CChipsDepot bonuses(
      test::XmlRoot("<Balls><BonusBall type='11' available='1'/><BonusBall type='12' available='1'/>"
                    "<BonusBall type='13' available='1'/><BonusBall type='14'/></Balls>"));
  bonuses.MakeChipAvailable(14, false);  // no bonus used yet
  EXPECT_EQ(bonuses.FindChip(14)->adv_use_count, 0);
  EXPECT_EQ(bonuses.FindChip(14)->bt_use_count, 0);
  // The last field is the adventure use count. Type 11 has 0 and does not take part, so the
  // average is (4 + 6) / 2 = 5; dividing by all three would give 3.
  bonuses.RestoreState({{11, 0, true, false, 0}, {12, 0, true, false, 4}, {13, 0, true, false, 6}});
  bonuses.MakeChipAvailable(14, false);
  EXPECT_EQ(bonuses.FindChip(14)->adv_use_count, 5);
  EXPECT_EQ(bonuses.FindChip(14)->bt_use_count, 5);
  // A negative count still counts as used because it is not zero: (-3 + 4) / 2 is cut to 0, where
  // skipping it would give 4. The earlier counts of 13 and 14, both missing from this list, must
  // not enter the sum either.
  bonuses.RestoreState({{11, 0, true, false, -3}, {12, 0, true, false, 4}});
  bonuses.MakeChipAvailable(14, false);
  EXPECT_EQ(bonuses.FindChip(14)->adv_use_count, 0);  // signed: 1 / 2
}

// For a plain ball, use in the adventure clears the urgency and counts nothing, while use in
// another mode leaves the urgency and raises bt_use_count. A bonus ball raises bt_use_count in
// both and adv_use_count in the adventure alone. Puzzle and prize balls change nothing.
TEST_F(ChipsDepotTest, UsingAKindCountsByKindAndMode) {
  struct Case {
    GameMode mode;
    int type;
    bool urgency;
    int adv_use_count, bt_use_count;
  };
  const Case cases[] = {
      {GAME_MODE_ADVENTURE, 1, false, 0, 0}, {GAME_MODE_BLITZ, 1, true, 0, 1},
      {GAME_MODE_ANY, 1, true, 0, 1},        {GAME_MODE_ADVENTURE, 12, false, 1, 1},
      {GAME_MODE_TOURNEY, 12, true, 0, 1},   {GAME_MODE_ADVENTURE, 20, true, 0, 0},
      {GAME_MODE_EXTRAS, 30, true, 0, 0},
  };
  for (const Case& c : cases) {
    // A new depot for each case, so the expected counts start from 0.
    CChipsDepot fresh(test::XmlRoot(kBalls));
    // Sets the urgency first; otherwise a cleared flag could not be told from one that was never
    // set.
    fresh.MakeChipAvailable(c.type, false);
    player->game_mode = c.mode;
    fresh.OnChipUsed(c.type, false);
    const ChipDescEx& used = *fresh.FindChip(c.type);
    EXPECT_EQ(used.adv_urgency, c.urgency) << c.mode << " " << c.type;
    EXPECT_EQ(used.adv_use_count, c.adv_use_count) << c.mode << " " << c.type;
    EXPECT_EQ(used.bt_use_count, c.bt_use_count) << c.mode << " " << c.type;
    // With false as the second argument even a used bonus ball is not remembered as the last one.
    EXPECT_EQ(fresh.GetLastUsedBonus(), -1);
  }
  player->game_mode = GAME_MODE_BLITZ;
  // With true the analog is counted too, here 12, but the remembered type stays the one passed in.
  depot.OnChipUsed(11, true);
  EXPECT_EQ(depot.GetLastUsedBonus(), 11);  // the first type, not its analog's
  EXPECT_EQ(depot.FindChip(12)->bt_use_count, 1);
  depot.OnChipUsed(2, true);
  EXPECT_EQ(depot.FindChip(3)->bt_use_count, 1);
  depot.OnChipUsed(99, true);
  depot.ResetLastUsedBonus();
  EXPECT_EQ(depot.GetLastUsedBonus(), -1);
}

// Bonus balls take places out of the total rather than adding to it: blitz with 4 kinds and 1
// bonus gives three balls and then 12. The balls come first in the list.
TEST_F(ChipsDepotTest, LevelChipsFromFixedSeeds) {
  // Golden lists worked out from the generator's formula, seed 1234.
  struct Case {
    const char* name;
    GameMode mode;
    PlayMode play_mode;
    unsigned allow_chip_types, allow_bonus_types;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"adventure timed", GAME_MODE_ADVENTURE, PLAY_MODE_TIMED, 5, 1, {4, 2, 3, 1, 12}},
      {"tourney", GAME_MODE_TOURNEY, PLAY_MODE_TIMELESS, 5, 0, {4, 2, 3, 1}},  // 5 allowed: 4 balls
      {"tourney with its bonus", GAME_MODE_TOURNEY, PLAY_MODE_TIMELESS, 5, 1, {4, 2, 3, 1, 12}},
      {"blitz", GAME_MODE_BLITZ, PLAY_MODE_TIMED, 4, 1, {1, 4, 2, 12}},
      {"extras", GAME_MODE_EXTRAS, PLAY_MODE_TIMED, 3, 1, {1, 4, 12}},
  };
  for (const Case& c : cases) {
    // Choosing changes use counts and the last bonus, so a shared depot would make each list
    // depend on the cases before it.
    CChipsDepot fresh(test::XmlRoot(kBalls));
    player->game_mode = c.mode;
    player->play_mode = c.play_mode;
    // Picks the bonus ball in the tourney: 12 is the one whose resource is 11.
    player->tourney_resource = 11;
    core::SeedRandom(1234);
    std::vector<ChipDesc> out;
    fresh.SelectLevelChips(out, c.allow_chip_types, c.allow_bonus_types);
    EXPECT_EQ(Types(out), c.expected) << c.name;
  }

  // The timeless adventure prefers the scarcest resource's kinds; 6 was just made available.
  player->game_mode = GAME_MODE_ADVENTURE;
  player->play_mode = PLAY_MODE_TIMELESS;
  // Types 2 and 6 both credit resource 2, so these are the kinds the choice should favour.
  player->scarcest = 2;
  depot.MakeChipAvailable(6, false);
  EXPECT_EQ(Select(5, 0, 1234), (std::vector<int>{4, 6, 3, 2, 1}));
  EXPECT_FALSE(depot.FindChip(6)->adv_urgency);  // shown now

  // Blitz twice: the use counts of the first level steer the second.
  CChipsDepot blitz(test::XmlRoot(kBalls));
  player->game_mode = GAME_MODE_BLITZ;
  std::vector<ChipDesc> out;
  core::SeedRandom(1234);
  blitz.SelectLevelChips(out, 4, 1);
  EXPECT_EQ(Types(out), (std::vector<int>{1, 4, 2, 12}));
  // The seed differs as well, so a change in either the generator or the counting can alter this
  // second list.
  core::SeedRandom(1235);
  // The list still holds the first level's four kinds. Four are expected again, so the call has to
  // replace the contents, not append to them.
  blitz.SelectLevelChips(out, 4, 1);
  EXPECT_EQ(Types(out), (std::vector<int>{2, 4, 1, 11}));
  EXPECT_EQ(blitz.GetLastUsedBonus(), 11);

  // No record: every ball is a candidate, the unavailable 6 too, and no bonus ball.
  SetPlayerRecord(nullptr);
  CChipsDepot none(test::XmlRoot(kBalls));
  core::SeedRandom(1234);
  none.SelectLevelChips(out, 4, 1);
  // One bonus ball was allowed but none can be chosen without a record, so its place goes to a
  // fourth ball instead of staying empty.
  EXPECT_EQ(Types(out), (std::vector<int>{4, 2, 3, 1}));
  core::SeedRandom(1234);
  none.SelectLevelChips(out, 10, 1);
  EXPECT_EQ(Types(out).size(), 6u);
  SetPlayerRecord(&player.record);
  EXPECT_TRUE(g_reports.empty());
}

// A ball without a credit has resource 0, so a step that spreads the choice evenly over resources
// passes it by. Both balls here are of that sort and must still fill the two places.
TEST_F(ChipsDepotTest, BallsOfResourceZeroComeOnlyByPriority) {
  CChipsDepot plain(test::XmlRoot("<Balls><Ball type='7' available='1'/><Ball type='8' available='1'/></Balls>"));
  player->game_mode = GAME_MODE_BLITZ;
  std::vector<ChipDesc> out;
  plain.SelectLevelChips(out, 2, 0);
  EXPECT_EQ(out.size(), 2u);  // the even step took nothing; priority took both
  // More kinds allowed than there are: every candidate ball and the allowed bonus balls.
  EXPECT_EQ(Select(9, 1, 77).size(), 6u);
  // Runs on the state left by the call before it, so the same seed need not give the same list.
  // The checks below hold for either: 6 is unavailable, and the single bonus ball stands last.
  std::vector<int> types = Select(9, 1, 77);
  EXPECT_EQ(std::count(types.begin(), types.end(), 6), 0);
  EXPECT_TRUE(types.back() == 11 || types.back() == 12);
}

// A total of 0 becomes 3 and a bonus count of 5 becomes 1, but only after each has been reported,
// in this order.
TEST_F(ChipsDepotTest, BadCountsAreReportedThenCorrected) {
  player->game_mode = GAME_MODE_BLITZ;
  const std::vector<int> types = Select(0, 5, 9);
  ASSERT_EQ(g_reports.size(), 2u);
  // The text is the checked expression itself, so renaming a parameter of SelectLevelChips breaks
  // this comparison.
  EXPECT_EQ(g_reports[0].text, "allow_chip_types > 0");
  EXPECT_EQ(g_reports[1].text, "allow_bonus_types <= allow_chip_types");
  for (const Report& report : g_reports) {
    EXPECT_EQ(report.kind, core::failure_error);
    EXPECT_TRUE(report.is_assert);
    // Looks for the bare name because the directory part of the reported path depends on the
    // build.
    EXPECT_NE(report.file.find("game_data_chips"), std::string::npos) << report.file;
  }
  EXPECT_EQ(types.size(), 3u);  // 3 kinds, 1 of them a bonus ball
  EXPECT_TRUE(types.back() == 11 || types.back() == 12);
  g_reports.clear();
  // Two bonus balls out of three kinds is legal, so the counts pass unchanged and nothing is
  // reported.
  EXPECT_EQ(Select(3, 2, 9).size(), 3u);  // within the counts: nothing reported
  EXPECT_TRUE(g_reports.empty());
}

// An extras list without levels compares the level as it is.
TEST_F(ChipsDepotTest, ExtrasWithoutLevelsTakeTheLevelAsItIs) {
  // The adventure has a level and the extras have none, so no ratio between the two can be formed
  // and level 3 has to be compared as 3.
  CreateAdventureDepot(test::XmlRoot("<Adventure><Levels><Level id='1' file='a.xml'/></Levels></Adventure>"));
  CreateExtrasDepot(test::XmlRoot("<Extras/>"));
  player->completed_levels = 2;
  depot.MakeChipAvailable(6, false);  // from level 3
  player->game_mode = GAME_MODE_EXTRAS;
  player->level = 3;
  std::vector<int> types = Select(10, 0, 5);
  // The order depends on the draw. With 10 places for at most six balls all candidates are taken,
  // so the sorted list shows exactly who qualified.
  std::sort(types.begin(), types.end());
  EXPECT_EQ(types, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  player->level = 2;
  types = Select(10, 0, 5);
  std::sort(types.begin(), types.end());
  EXPECT_EQ(types, (std::vector<int>{1, 2, 3, 4, 5}));
}

// Checks rules instead of fixed lists. The same depot serves all seeds, so use counts build up
// along the way, and repeating a failure may need the earlier rounds as well as the printed seed.
TEST_F(ChipsDepotTest, EveryChoiceKeepsTheCountsAndTheCandidates) {
  CreateAdventureDepot(
      test::XmlRoot("<Adventure><Levels><Level id='1' file='a'/><Level id='2' file='b'/>"
                    "<Level id='3' file='c'/><Level id='4' file='d'/></Levels></Adventure>"));
  CreateExtrasDepot(
      test::XmlRoot("<Extras><Levels><Level id='1' file='e'/><Level id='2' file='f'/></Levels></Extras>"));
  player->completed_levels = 3;
  player->tourney_resource = 10;
  player->scarcest = 1;
  depot.MakeChipAvailable(6, false);   // from level 4
  depot.MakeChipAvailable(13, false);  // the bonus too
  // The settings below are remainders by 6, 4, 7, 5, 8 and 3, so their combinations repeat after
  // 840 seeds. 2000 rounds cover the whole cycle twice.
  for (uint32_t seed = 1; seed <= 2000; ++seed) {
    const GameMode mode = static_cast<GameMode>(seed % 6);
    player->game_mode = mode;
    player->play_mode = seed % 4 < 2 ? PLAY_MODE_TIMED : PLAY_MODE_TIMELESS;
    player->level = static_cast<int>(seed % 7);
    player->adventure_completed = seed % 5 == 0;
    const unsigned allow_chip_types = 1 + seed % 8;
    // The second remainder keeps the bonus count within the total, as a larger one would be
    // reported. Seed 8 allows 1 kind, and 8 % 3 = 2 becomes 2 % 2 = 0.
    const unsigned allow_bonus_types = seed % 3 % (allow_chip_types + 1);
    const std::vector<int> types = Select(allow_chip_types, allow_bonus_types, seed);
    // An upper bound only: at level 0 no ball qualifies in tourney, blitz or extras, so the list
    // may be short or empty.
    ASSERT_LE(types.size(), allow_chip_types) << seed;
    ASSERT_EQ(std::set<int>(types.begin(), types.end()).size(), types.size()) << seed;
    unsigned bonus_balls = 0;
    const uint32_t level = static_cast<uint32_t>(player->level);
    for (const int type : types) {
      const ChipDescEx& kind = *depot.FindChip(type);
      if (kind.kind == CHIP_KIND_BONUS_BALL) {
        ++bonus_balls;
        // Bonus balls in the adventure go by availability even once it is completed. In the extras
        // their level counts six times: 13, available from level 4, already qualifies at level 1.
        // In the two remaining modes no bonus ball may appear.
        const bool candidate = mode == GAME_MODE_ADVENTURE ? kind.adv_is_avail
                               : mode == GAME_MODE_TOURNEY ? kind.resource == 10
                               : mode == GAME_MODE_BLITZ   ? level >= kind.bt_avail_at_level
                               : mode == GAME_MODE_EXTRAS  ? level * 6 >= kind.bt_avail_at_level
                                                           : false;
        ASSERT_TRUE(candidate) << seed << " bonus " << type;
      } else {
        ASSERT_EQ(kind.kind, CHIP_KIND_BALL) << seed;
        // A completed adventure switches the balls from availability to the level comparison. The
        // extras double the level here, with four adventure levels against two extras levels, so
        // ball 6 from level 4 qualifies at extras level 2.
        const bool candidate = mode == GAME_MODE_ADVENTURE
                                   ? (player->adventure_completed ? level >= kind.bt_avail_at_level : kind.adv_is_avail)
                               : mode == GAME_MODE_TOURNEY || mode == GAME_MODE_BLITZ ? level >= kind.bt_avail_at_level
                               : mode == GAME_MODE_EXTRAS ? level * 2 >= kind.bt_avail_at_level
                                                          : true;
        ASSERT_TRUE(candidate) << seed << " mode " << mode << " ball " << type;
      }
    }
    ASSERT_LE(bonus_balls, allow_bonus_types) << seed;
    // The balls stand before the bonus balls.
    ASSERT_TRUE(std::is_partitioned(types.begin(), types.end(), [&](int type) {
      return depot.FindChip(type)->kind == CHIP_KIND_BALL;
    })) << seed;
  }
  EXPECT_TRUE(g_reports.empty());
}

TEST_F(ChipsDepotTest, AnUnavailableKindIsNeverChosenOutsideTheAdventure) {
  // Far above the level of the available kinds, yet still far below the value that marks 6 as
  // unavailable.
  player->level = 1000;
  for (const GameMode mode : {GAME_MODE_TOURNEY, GAME_MODE_BLITZ, GAME_MODE_EXTRAS}) {
    player->game_mode = mode;
    for (uint32_t seed = 1; seed <= 50; ++seed) {
      const std::vector<int> types = Select(8, 1, seed);
      EXPECT_EQ(std::count(types.begin(), types.end(), 6), 0) << mode << " " << seed;
      EXPECT_EQ(std::count(types.begin(), types.end(), 13), 0) << mode << " " << seed;
    }
  }
}

// Resetting undoes the adventure's side, meaning credits, availability, urgency and adventure use
// counts, while bt_avail_at_level and bt_use_count stay.
TEST_F(ChipsDepotTest, SavingAndRestoringTheAdventureState) {
  player->completed_levels = 4;
  depot.MakeChipAvailable(6, false);
  depot.SetCreditAmount(1, 9, false);
  player->game_mode = GAME_MODE_ADVENTURE;
  depot.OnChipUsed(11, true);
  depot.ResetState();
  EXPECT_EQ(depot.GetLastUsedBonus(), -1);
  EXPECT_EQ(depot.FindChip(1)->credit_amount, 1);
  EXPECT_EQ(depot.FindChip(11)->adv_use_count, 0);
  EXPECT_EQ(depot.FindChip(6)->bt_avail_at_level, 5u);  // kept
  EXPECT_EQ(depot.FindChip(11)->bt_use_count, 1);       // kept
  std::vector<ChipStateData> saved;
  // Type 6 was made available before the reset and is missing from the saved list, which shows
  // that the reset took its availability back.
  depot.SaveState(saved);
  std::vector<int> types;
  for (const ChipStateData& record : saved) types.push_back(record.type);
  EXPECT_EQ(types, (std::vector<int>{1, 2, 3, 4, 5, 11, 12}));  // exactly the kinds loaded as available

  depot.MakeChipAvailable(6, false);
  // The list already holds seven records and ends with eight, so saving replaces the old contents.
  depot.SaveState(saved);
  ASSERT_EQ(saved.size(), 8u);
  EXPECT_EQ(saved[5].type, 6);
  EXPECT_TRUE(saved[5].adv_urgency);
  // The fields are type, credit amount, availability, urgency and adventure use count.
  saved.push_back({99, 5, true, true, 3});
  saved.push_back({13, 4, true, false, 2});
  depot.RestoreState(saved);  // the unknown type is skipped
  EXPECT_TRUE(depot.FindChip(6)->adv_urgency);
  EXPECT_EQ(depot.FindChip(13)->credit_amount, 4);
  EXPECT_EQ(depot.FindChip(13)->adv_use_count, 2);
  EXPECT_TRUE(depot.IsChipAvailable(13));
  // Restoring does not merge with the present state: a kind missing from the list loses the
  // availability it had gained.
  depot.RestoreState({});
  EXPECT_FALSE(depot.IsChipAvailable(6));
}

// The holder's depot is separate from the fixture's own. The path must match the key in the
// fixture's file table exactly, and the chest lookup shows that the content was really parsed.
TEST_F(ChipsDepotTest, TheHolderOpensTheShippedFileName) {
  fs->files["Settings/Scenes/Game/game_balls.xml"] = kBalls;
  EXPECT_EQ(GetChipsDepot(), nullptr);
  CreateChipsDepot();
  ASSERT_NE(GetChipsDepot(), nullptr);
  EXPECT_TRUE(GetChipsDepot()->IsChest(30));
  DestroyChipsDepot();
  EXPECT_EQ(GetChipsDepot(), nullptr);
}

// Level depots turn type numbers into chip descriptions through the held chips depot, so that one
// must exist before a level is built. It is made in the constructor body, when the player record
// member is already in place.
class LevelChipKindsTest : public test::GameDepotTest {
protected:
  LevelChipKindsTest() {
    fs->files["Settings/Scenes/Game/game_balls.xml"] = kBalls;
    CreateChipsDepot();
  }
  ~LevelChipKindsTest() override {
    DestroyLevelDepot();
    DestroyChipsDepot();
  }
  static std::string Level(const std::string& use_ball_types) {
    return "<Level><Settings allow_ball_types='3' use_ball_types='" + use_ball_types +
           "'/><Field width='3' height='3'/></Level>";
  }
  test::ScopedPlayerRecord player;
};

// Commas and spaces both separate, and empty pieces between them are dropped without a warning.
// The kinds keep the order of the text, not the numeric order.
TEST_F(LevelChipKindsTest, UseBallTypesNamesTheKindsInOrder) {
  const CLevelDepot level(test::XmlRoot(Level(" 4,,2  11 ,")));
  ASSERT_EQ(Types(level._chip_kinds), (std::vector<int>{4, 2, 11}));
  const ChipDesc& four = level._chip_kinds[0];
  EXPECT_EQ(four.kind, CHIP_KIND_BALL);
  EXPECT_EQ(four.resource, 1);
  EXPECT_EQ(four.credit_amount, 3);
  EXPECT_EQ(level._chip_kinds[2].kind, CHIP_KIND_BONUS_BALL);
  EXPECT_TRUE(CLevelDepot(test::XmlRoot(Level("")))._chip_kinds.empty());
  EXPECT_TRUE(Warnings().empty());
}

// One bad number costs only itself: 1 and 3 on either side of it are kept.
TEST_F(LevelChipKindsTest, AnUnknownChipTypeIsSkippedWithAWarning) {
  const CLevelDepot level(test::XmlRoot(Level("1, 99 ,3")));
  EXPECT_EQ(Types(level._chip_kinds), (std::vector<int>{1, 3}));
  EXPECT_EQ(Warnings(), (std::vector<std::string>{"Level depot: unknown chip type 99 in use_ball_types, skipped."}));
}

// Starts from the two kinds named in the XML and ends with three, so the random choice replaces
// the loaded list.
TEST_F(LevelChipKindsTest, SelectChipsTakesTheChipsDepotsChoice) {
  CreateLevelDepot(test::XmlRoot(Level("1 2")));
  player->game_mode = GAME_MODE_BLITZ;
  core::SeedRandom(1234);
  GetLevelDepot()->SelectChips();
  // 3 kinds allowed, 1 of them a bonus ball (every level allows one).
  ASSERT_EQ(GetLevelDepot()->_chip_kinds.size(), 3u);
  EXPECT_EQ(GetLevelDepot()->_chip_kinds[2].kind, CHIP_KIND_BONUS_BALL);
}

}  // namespace
