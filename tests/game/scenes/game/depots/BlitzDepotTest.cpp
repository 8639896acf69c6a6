/*
 * Checks how the blitz depot turns its XML into answers about difficulty, cups and prizes, and how
 * scores pick their suffix. Most tests share one small document through a fixture that builds a
 * new depot for each test; the cup edge cases build their own. Difficulties are numbered 1 to 3
 * for Easy, Normal and Hard, while 0 means the player's current choice. Much of the checking
 * concerns fallbacks, which differ between a difficulty that was read without some setting and a
 * number that names no difficulty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/game/depots/game_data_blitz.h"
#include "support/GameDepotFixture.h"

namespace {

using namespace zant;

// Easy is filled in while Normal and Hard are left sparse on purpose, so that one document covers
// both read values and the defaults of absent attributes and child elements.
const char* const kBlitzXml =
    "<Blitz><Difficulty>"
    "<Easy start_time='60' max_time='90' slow_time='5' slow_time_coeff='2'>"
    "<TimeRate at_20='2' at_50='3' at_100='4' at_200='5' at_300='6'/>"
    "<ExtraPuzzleBallProbability at_0='0.5' at_100='1' at_200='1.5' at_300='2'/>"
    "<SuperMode activation_complete_moves='8' duration='12'/></Easy>"
    "<Normal start_time='50'/>"
    "<Hard start_time='40' kill_time='0.25'/>"
    "</Difficulty>"
    "<SuperModeLongMatchPrizes><Prize match_size='4' prize_ball_type='32'/></SuperModeLongMatchPrizes>"
    "<Cups><Cup id='cup_01' n_wins='0' start_level='1' ready_bonuses='0'/>"
    "<Cup id='cup_02' n_wins='10' start_level='11' ready_bonuses='2'/>"
    "<Cup id='cup_03' n_wins='30' start_level='31' ready_bonuses='3'/></Cups></Blitz>";

class BlitzDepotTest : public test::GameDepotTest {
protected:
  CGameBlitzDepot depot{test::XmlRoot(kBlitzXml)};
};

TEST_F(BlitzDepotTest, TheTimeRateIsLinearBetweenItsKnotsWithoutJumps) {
  struct Case {
    unsigned level;
    double rate;
  };
  // Between knots the rate is interpolated: level 75 lies halfway from 50 to 100, so 3 + 25/50 =
  // 3.5. Below 20 the line runs through 1.0 at level 1 with slope 1/19, and level 0 continues it
  // to about 0.947 instead of stopping at 1. Past the last knot the rate stays at 6.
  const Case cases[] = {
      {1, 1.0},
      {20, 2.0},
      {21, 2.0 + 1.0 / 30},
      {50, 3.0},
      {75, 3.5},
      {100, 4.0},
      {300, 6.0},
      {400, 6.0},
      {0, 2.0 - 20.0 / 19},
      {10, 2.0 - 10.0 / 19},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(depot.GetTimeRate(c.level, 1), static_cast<float>(c.rate)) << c.level;
  EXPECT_EQ(depot.GetTimeRate(50, 2), 1.0f);  // no TimeRate: 1.0 everywhere
  EXPECT_EQ(depot.GetTimeRate(50, 4), 1.0f);
}

TEST_F(BlitzDepotTest, TheExtraPuzzleBallChanceIsAStepFunction) {
  // The highest threshold not above the level decides, with no blending: 299 still gets the value
  // of at_200.
  const std::pair<unsigned, float> cases[] = {{99, 0.5f}, {100, 1.0f}, {299, 1.5f}, {300, 2.0f}};
  for (const auto& c : cases) EXPECT_EQ(depot.GetExtraPuzzleBallProbability(c.first, 1), c.second) << c.first;
  // Normal was read but lacks the element, which gives 0. Number 9 is no difficulty at all, which
  // gives the neutral 1.
  EXPECT_EQ(depot.GetExtraPuzzleBallProbability(0, 2), 0.0f);
  EXPECT_EQ(depot.GetExtraPuzzleBallProbability(0, 9), 1.0f);
}

TEST_F(BlitzDepotTest, DifficultyZeroFollowsThePlayerAndOtherwiseGivesTheDefaults) {
  struct Case {
    const char* what;
    bool has_player;
    int player_difficulty;
    float start_time;
    float slow_coeff;
  };
  // Normal has no slow_time_coeff and so reads 0, whereas a player with no valid difficulty gets
  // the coefficient 1. The two columns together tell these cases apart.
  const Case cases[] = {
      {"player on normal", true, 2, 50, 0},
      {"player without a difficulty", true, 0, 0, 1},
      {"player out of range", true, 7, 0, 1},
      {"no player", false, 0, 0, 1},
  };
  for (const Case& c : cases) {
    test::ScopedPlayerRecord player;
    if (!c.has_player) SetPlayerRecord(nullptr);
    player->blitz_difficulty = c.player_difficulty;
    EXPECT_EQ(depot.GetStartTime(0), c.start_time) << c.what;
    EXPECT_EQ(depot.GetSlowTimeCoeff(0), c.slow_coeff) << c.what;
  }
}

TEST_F(BlitzDepotTest, NoDifficultyAnswersOneForCoefficientsAndZeroForTheRest) {
  EXPECT_EQ(depot.GetStartTime(4), 0.0f);
  EXPECT_EQ(depot.GetMaxTime(4), 0.0f);
  EXPECT_EQ(depot.GetMatchTime(4), 0.0f);
  EXPECT_EQ(depot.GetKillTime(4), 0.0f);
  EXPECT_EQ(depot.GetBombBallTime(4), 0.0f);
  EXPECT_EQ(depot.GetUseBonusTime(4), 0.0f);
  EXPECT_EQ(depot.GetSlowTime(4), 0.0f);
  EXPECT_EQ(depot.GetSlowTimeCoeff(4), 1.0f);
  EXPECT_EQ(depot.GetSuperModeMoveSpeed(4), 0.0f);
  EXPECT_EQ(depot.GetSuperModeStartMoves(4), 0);
  EXPECT_EQ(depot.GetSuperModeCompleteMoves(4), 0);
  EXPECT_EQ(depot.GetSuperModePenaltyMoves(4), 0);
  EXPECT_EQ(depot.GetSuperModeDuration(4), 0.0f);
  // A read difficulty without SuperMode takes the element's own defaults.
  EXPECT_EQ(depot.GetSuperModeMoveSpeed(2), 1.5f);
  EXPECT_EQ(depot.GetSuperModeStartMoves(2), 10);
  EXPECT_EQ(depot.GetSuperModeCompleteMoves(1), 8);
  EXPECT_EQ(depot.GetSuperModePenaltyMoves(2), 25);
  EXPECT_EQ(depot.GetSuperModeDuration(1), 12.0f);
  EXPECT_EQ(depot.GetKillTime(3), 0.25f);
  // The argument here is a match size, not a difficulty. Size 4 is listed with prize 32; an
  // unlisted size gives -1.
  EXPECT_EQ(depot.GetSuperModeLongMatchPrize(4), 32);
  EXPECT_EQ(depot.GetSuperModeLongMatchPrize(3), -1);
}

TEST_F(BlitzDepotTest, CupsAreFoundFromTheLast) {
  // The last cup whose n_wins does not exceed the wins is chosen, so 29 wins still give index 1
  // and 30 would give 2.
  const std::pair<unsigned, int> indices[] = {{9, 0}, {10, 1}, {29, 1}, {100, 2}, {0, 0}};
  for (const auto& c : indices) EXPECT_EQ(depot.FindCupIndex(c.first), c.second) << c.first;
  EXPECT_EQ(depot.FindCup(0), "cup_01");
  EXPECT_EQ(depot.FindCup(35), "cup_03");
  // The largest unsigned value passes every threshold, yet it is answered with no cup rather than
  // the last one.
  EXPECT_EQ(depot.FindCup(static_cast<unsigned>(-1)), "");
  // Only the exact win count of a cup is a threshold; 11 is within cup_02 but does not start it.
  EXPECT_TRUE(depot.IsCupThreshold(10));
  EXPECT_FALSE(depot.IsCupThreshold(11));
  // These getters take the zero-based index. Index 3 is one past the last cup and falls back to
  // level 1 and no bonuses.
  EXPECT_EQ(depot.GetCupStartLevel(1), 11);
  EXPECT_EQ(depot.GetCupStartLevel(3), 1);
  EXPECT_EQ(depot.GetCupReadyBonuses(2), 3);
  EXPECT_EQ(depot.GetCupReadyBonuses(3), 0);
  // This lookup counts from one and keeps 0 for "not found", unlike FindCupIndex, which counts
  // from zero and uses -1. The results are not interchangeable.
  EXPECT_EQ(depot.FindCupById("cup_02"), 2);
  EXPECT_EQ(depot.FindCupById(""), 0);
  EXPECT_EQ(depot.FindCupById("cup_09"), 0);
}

TEST(BlitzCupsTest, WithoutACupAtZeroWinsNothingIsFound) {
  const CGameBlitzDepot depot(test::XmlRoot(
      "<Blitz><Cups><Cup id='a' n_wins='10'/><Cup id='dup' n_wins='20'/><Cup id='dup' n_wins='30'/></Cups></Blitz>"));
  EXPECT_EQ(depot.FindCupIndex(0), -1);
  EXPECT_EQ(depot.FindCup(0), "");
  EXPECT_EQ(depot.FindCupById("dup"), 3);  // the last of equal ids
  const CGameBlitzDepot empty(test::XmlRoot("<Blitz/>"));
  EXPECT_EQ(empty.GetCupStartLevel(0), 1);
  EXPECT_EQ(empty.FindCupIndex(5), -1);
}

TEST(ScoreAbbreviationTest, TheSuffixCountIsClampedAndCapped) {
  const std::vector<std::string> three{"K", "M", "B"};
  struct Case {
    int value;
    int digits;
    const char* suffix;
  };
  // The expected suffixes follow from the digits beyond the limit, divided by three and rounded
  // up. 1050000 has 7 digits, 4 over a limit of 3, so two steps give "M". A limit of -2 makes 1234
  // count as 6 over, also two steps. Negative values get no suffix.
  const Case cases[] = {
      {999, 3, ""},        {1234, 3, "K"},       {1050000, 3, "M"}, {2147483647, 3, "B"},
      {5, 0, "K"},         {1500000000, 0, "B"}, {1234, -2, "M"},   {1500000000, 12, "K"},
      {999999999, 12, ""}, {-5, 3, ""},          {-5, 0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetScoreAbbreviation(c.value, c.digits, three), c.suffix) << c.value << " " << c.digits;
  EXPECT_EQ(ScoreSuffixCount(1500000000, 0, 3), 3u);
  EXPECT_EQ(ScoreSuffixCount(1500000000, 9, 3), 1u);  // 12 digits count as 9
  EXPECT_EQ(ScoreSuffixCount(1500000000, 12, 3), 1u);
  EXPECT_EQ(ScoreSuffixCount(1234, -2, 3), 2u);
  const std::vector<std::string> two{"K", "M"};
  // Seven digits over would need three steps, but the list has only two suffixes, so the count
  // stops at the last.
  EXPECT_EQ(ScoreSuffixCount(1500000000, 3, 2), 2u);
  EXPECT_EQ(GetScoreAbbreviation(1500000000, 3, two), "M");
}

}  // namespace
