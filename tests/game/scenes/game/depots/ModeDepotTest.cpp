/*
 * Checks how the mode, adventure and extras depots turn XML settings into answers: a level's file,
 * multipliers, prizes, prices, defaults and a random background. A test parses a short inline XML
 * element, builds a depot from it, then queries the depot or reads its public fields. The expected
 * values pin down the edges, such as missing attributes, duplicate keys and numbers outside a
 * table.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/random.h"
#include "scenes/game/depots/game_data_adventure.h"
#include "scenes/game/depots/game_data_extras.h"
#include "scenes/game/depots/game_data_mode.h"
#include "support/GameDepotFixture.h"

namespace {

using namespace zant;

const std::string kModeEmptyLevel = "Settings/Scenes/Game/Levels/level_empty.xml";

CGameModeDepot ModeOf(const std::string& inner) { return CGameModeDepot(test::XmlRoot("<Mode>" + inner + "</Mode>")); }

TEST(ModeDepotTest, TheFolderGetsASeparatorOnlyWhenItLacksOne) {
  // A trailing slash or backslash is kept as it is. An empty folder gets no separator, since
  // "/a.xml" would be a rooted path.
  const std::pair<const char*, const char*> cases[] = {
      {"lv", "lv/a.xml"}, {"lv/", "lv/a.xml"}, {"lv\\", "lv\\a.xml"}, {"", "a.xml"}};
  for (const auto& c : cases) {
    const CGameModeDepot depot =
        ModeOf(std::string("<Levels folder='") + c.first + "'><Level id='1' file='a.xml'/></Levels>");
    EXPECT_EQ(depot.GetLevelFile(1), c.second) << c.first;
  }
}

TEST(ModeDepotTest, LevelFilesByNumber) {
  // A level's number is its place among the levels with a non-zero id, not the id itself: a, b and
  // c take places 1, 2 and 3, so number 2 finds b although its id is 7.
  const std::string three =
      "<Level id='1' file='a'/><Level id='0' file='zero'/><Level file='none'/>"
      "<Level id='7' file='b'/><Level id='3' file='c'/>";
  const CGameModeDepot plain = ModeOf("<Levels folder='f'>" + three + "</Levels>");
  // With cycled='1' the place is (level - 1) mod count: level 5 gives 4 mod 3 = 1, the second
  // file. Level 0 needs its own check, because 4294967295 mod 3 = 0 would give the first file, and
  // an empty list has no count to divide by.
  const CGameModeDepot cycled = ModeOf("<Levels folder='f' cycled='1'>" + three + "</Levels>");
  const CGameModeDepot cycled_empty = ModeOf("<Levels cycled='1'/>");
  struct Case {
    const char* what;
    const CGameModeDepot& depot;
    unsigned level;
    std::string file;
  };
  const Case cases[] = {
      {"id 0 and missing id take no place", plain, 2, "f/b"},
      {"level 0", plain, 0, kModeEmptyLevel},
      {"first", plain, 1, "f/a"},
      {"past the end", plain, 4, kModeEmptyLevel},
      {"level -1", plain, static_cast<unsigned>(-1), kModeEmptyLevel},
      {"cycled level 5 is the second", cycled, 5, "f/b"},
      {"cycled level 0", cycled, 0, kModeEmptyLevel},
      {"cycled level -1: 4294967294 mod 3", cycled, static_cast<unsigned>(-1), "f/c"},
      {"cycled with an empty list", cycled_empty, 5, kModeEmptyLevel},
  };
  for (const Case& c : cases) EXPECT_EQ(c.depot.GetLevelFile(c.level), c.file) << c.what;
  EXPECT_EQ(plain.GetLevelCount(), 3u);
  EXPECT_EQ(cycled_empty.GetLevelCount(), 0u);
}

TEST(ModeDepotTest, TableLookupTakesTheExactKeyOrTheGreatestBelowTheKey) {
  // A key above the greatest entry takes that entry's value, so 9 gives 5. A gap does not use the
  // entry below it, so 5 gives the default -9, as does 2, which lies before the first entry. Key
  // -1 gets the last entry's value, just as 9 does.
  const CGameModeDepot::ScoreTable table{{3, 1}, {4, 2}, {6, 5}};
  const std::pair<int, int> cases[] = {{3, 1}, {4, 2}, {5, -9}, {6, 5}, {9, 5}, {2, -9}, {-1, 5}};
  for (const auto& c : cases) EXPECT_EQ(CGameModeDepot::LookUp(table, c.first, -9), c.second) << c.first;
  EXPECT_EQ(CGameModeDepot::LookUp({}, 3, -9), -9);
}

TEST(ModeDepotTest, ScoringTablesKeepTheLaterEqualKeyAndTheirDefaults) {
  const CGameModeDepot depot = ModeOf(
      "<Score><Match><Line size='3' multiplier='1'/><Line size='3' multiplier='4'/><Line size='5'/></Match>"
      "<Combo><Line count='2' multiplier='3'/></Combo></Score>"
      "<LongMatchPrizes><Prize match_size='5' prize_ball_type='30'/><Prize match_size='7'/></LongMatchPrizes>"
      "<MatchSeriesPrizes><Prize match_count='4' resource_type='1' prize_ball_type='31'/>"
      "<Prize match_count='4' resource_type='2'/></MatchSeriesPrizes>");
  EXPECT_EQ(depot.GetMatchMultiplier(3), 4);
  EXPECT_EQ(depot.GetMatchMultiplier(5), 1);  // no multiplier attribute
  EXPECT_EQ(depot.GetMatchMultiplier(4), 1);  // between entries
  EXPECT_EQ(depot.GetComboMultiplier(9), 3);
  EXPECT_EQ(depot.GetLongMatchPrize(5), 30);
  EXPECT_EQ(depot.GetLongMatchPrize(8), -1);  // the greatest key's own -1
  EXPECT_EQ(depot.GetLongMatchPrize(4), -1);
  EXPECT_EQ(depot.GetMatchSeriesPrize(4, 1), 31);
  // There is no entry for (5, 1), and it does not fall back to the prize 31 of (4, 1).
  EXPECT_EQ(depot.GetMatchSeriesPrize(5, 1), -1);
  EXPECT_TRUE(depot.IsMatchSeriesPrizeBall(31));
  EXPECT_TRUE(depot.IsMatchSeriesPrizeBall(-1));  // a Prize without a type still counts
  EXPECT_FALSE(depot.IsMatchSeriesPrizeBall(30));
}

TEST(AdventureDepotTest, PricesTakeTheGreatestStepNotAboveTheLevel) {
  const CGameAdventureDepot depot(
      test::XmlRoot("<Adventure><BuyExtraTime add_time='30'><Level index='1' base_price='200' increment='50'/>"
                    "<Level index='10' base_price='400' increment='100'/></BuyExtraTime><BuyRestart/></Adventure>"));
  struct Case {
    int level;
    unsigned n;
    int price;
  };
  // The price is base + (n - 1) * increment, with n = 0 priced like n = 1. Level 9 still uses step
  // 1, so n = 3 costs 200 + 2 * 50 = 300. Levels below the first step use base 500 and increment
  // 100.
  const Case cases[] = {{9, 3, 300}, {10, 1, 400}, {0, 1, 500}, {-5, 2, 600}, {9, 0, 200}, {100, 2, 500}};
  for (const Case& c : cases) EXPECT_EQ(depot.GetExtraTimePrice(c.level, c.n), c.price) << c.level << " " << c.n;
  EXPECT_EQ(depot.GetRestartPrice(5, 0), 500);
  EXPECT_EQ(depot.add_time, 30.0f);
}

TEST(AdventureDepotTest, MissingElementsGiveTheDefaults) {
  const CGameAdventureDepot depot(test::XmlRoot("<Adventure/>"));
  EXPECT_EQ(depot.add_time, 60.0f);
  EXPECT_EQ(depot.score_per_life, 10000);
  EXPECT_EQ(depot.time_multiplier, 1.0f);
  EXPECT_EQ(depot.level_multiplier, 1.0f);
  EXPECT_TRUE(depot.level_complete_sound.empty());
  const CGameAdventureDepot read(test::XmlRoot(
      "<Adventure><Lives score_per_life='5000' add_life_sound='chime' lose_life_sound='buzz'/>"
      "<LevelComplete level_complete_sound='whoosh' final_move_sound='chime' time_multiplier='2'/></Adventure>"));
  EXPECT_EQ(read.score_per_life, 5000);
  EXPECT_EQ(read.add_life_sound, "chime");
  EXPECT_EQ(read.lose_life_sound, "buzz");
  EXPECT_EQ(read.level_complete_sound, "whoosh");
  EXPECT_EQ(read.final_move_sound, "chime");
  EXPECT_EQ(read.time_multiplier, 2.0f);
}

TEST(ExtrasDepotTest, RandomBackgroundsCoverEveryEntryAndAnEmptyListIsMinusOne) {
  // The fixed seed makes the draws repeatable, so the check that three entries turn up in 200
  // draws gives the same result on each run.
  core::SeedRandom(4242);
  const CGameExtrasDepot depot(
      test::XmlRoot("<Extras><Backgrounds><Background index='3'/><Background index='-1'/><Background index='5'/>"
                    "</Backgrounds></Extras>"));
  std::map<int, int> seen;
  for (int i = 0; i < 200; ++i) ++seen[depot.GetRandomBackground()];
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_TRUE(seen.count(3) && seen.count(-1) && seen.count(5));

  const CGameExtrasDepot none(test::XmlRoot("<Extras><Backgrounds/></Extras>"));
  EXPECT_EQ(none.GetRandomBackground(), -1);
  const CGameExtrasDepot unindexed(test::XmlRoot("<Extras><Backgrounds><Background/></Backgrounds></Extras>"));
  // A Background without an index still takes an entry, with the value -1. The ASSERT ends the
  // test before backgrounds[0] could be read from an empty list.
  ASSERT_EQ(unindexed.backgrounds.size(), 1u);
  EXPECT_EQ(unindexed.backgrounds[0], -1);
}

}  // namespace
