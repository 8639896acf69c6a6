/*
 * Checks the tourney depot: medals by time, lookup by button, and the default hiscore tables made
 * from the bots' medal quotas. The first tests only parse XML and query the result. The hiscore
 * tests also need an adventure depot and its level files, which their fixture sets up beforehand.
 * They seed the shared random generator, let MakeDefaultHiscores fill a table keyed by adventure
 * level, and compare the times with the medal limits around them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/random.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_tourney.h"
#include "support/GameDepotFixture.h"

namespace {

using namespace zant;

TEST(TourneyDepotTest, MedalsFloorTheTimeAndCompareBelowEachLimit) {
  const CGameTourneyDepot depot(test::XmlRoot(
      "<Tourney><Levels><Level button_id='B' adv_level='4' ace_time='20' gold_time='30' silver_time='40'"
      " bronze_time='50'/><Level button_id='A' adv_level='4' ace_time='15' gold_time='30' silver_time='40'"
      " bronze_time='50' page='1' page_level='2'/></Levels></Tourney>"));
  // Medals count 0 for gold, 1 for silver, 2 for bronze and 3 for none. A time equal to a limit
  // already misses that medal: 30 is silver, 39.99 counts as 39 and stays silver, and 50 wins
  // nothing.
  const std::pair<float, int> cases[] = {{29.7f, 0}, {30.0f, 1}, {39.99f, 1}, {40.0f, 2}, {50.0f, 3}, {-1.0f, 0}};
  for (const auto& c : cases) EXPECT_EQ(depot.GetMedal(4, c.first), c.second) << c.first;
  // An unknown level gives no medal however fast the time is.
  EXPECT_EQ(depot.GetMedal(5, 1.0f), 3);
  EXPECT_EQ(depot.GetAceTime(4), 15.0f);  // "A" comes before "B"
  EXPECT_EQ(depot.GetAceTime(5), 0.0f);
  EXPECT_EQ(depot.GetMedalTime(4, 1), 40.0f);
  EXPECT_EQ(depot.GetMedalTime(4, 3), 0.0f);
  EXPECT_TRUE(depot.HasLevel(4));
  EXPECT_FALSE(depot.HasLevel(5));
  EXPECT_EQ(depot.GetPageLevelByButton("A"), 2);
  EXPECT_EQ(depot.GetLevelByButton("C"), -1);
  EXPECT_EQ(depot.GetPageLevelByButton("C"), -1);
}

TEST(TourneyDepotTest, ALaterEqualButtonOverwritesTheEntry) {
  // Entries are keyed by button_id, so the second X replaces the first and only adv_level 2
  // remains. The ids are there for the mode's own list, which skips levels without one.
  const CGameTourneyDepot depot(test::XmlRoot(
      "<Tourney><Levels><Level id='1' button_id='X' adv_level='1'/><Level id='2' button_id='X' adv_level='2'/>"
      "</Levels></Tourney>"));
  EXPECT_EQ(depot.GetTourneyLevelCount(), 1u);
  EXPECT_EQ(depot.GetLevelByButton("X"), 2);
  EXPECT_EQ(depot.GetLevelCount(), 2u);  // the mode's own list keeps both
}

TEST(TourneyDepotTest, ResultsPerLevelIsAtLeastFive) {
  // The minimum of 5 applies to a value that was read, so 3 becomes 5; a missing attribute or
  // element gives 10.
  const std::pair<const char*, int> cases[] = {
      {"<Tourney><AutoHiscores results_per_level='3'/></Tourney>", 5},
      {"<Tourney><AutoHiscores results_per_level='7'/></Tourney>", 7},
      {"<Tourney><AutoHiscores/></Tourney>", 10},
      {"<Tourney/>", 10},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CGameTourneyDepot(test::XmlRoot(c.first)).results_per_level, c.second) << c.first;
}

TEST(TourneyDepotTest, ANonFiniteTimeCountsAsZeroWithAWarning) {
  // The log has to be in place before the depot is built, because the warnings come from parsing.
  // 1e40 exceeds the float range, so it counts as non-finite just like nan, and each of the two
  // attributes adds one warning.
  test::ScopedRecordingLog log;
  const CGameTourneyDepot depot(test::XmlRoot(
      "<Tourney><Levels><Level button_id='A' adv_level='1' gold_time='nan' bronze_time='1e40'/></Levels></Tourney>"));
  EXPECT_EQ(depot.GetMedalTime(1, 0), 0.0f);
  EXPECT_EQ(depot.GetMedalTime(1, 2), 0.0f);
  EXPECT_EQ(log->Lines("Warning").size(), 2u);
}

// Two full pages of three levels, times far enough apart that a time tells its medal.
const char* const kTourneyXml =
    "<Tourney><Levels>"
    "<Level button_id='TOURNEY_LEVEL_0_00' adv_level='1' page='1' page_level='1' ace_time='20' gold_time='30'"
    " silver_time='40' bronze_time='50'/>"
    "<Level button_id='TOURNEY_LEVEL_0_01' adv_level='2' page='1' page_level='2' ace_time='20' gold_time='30'"
    " silver_time='40' bronze_time='50'/>"
    "<Level button_id='TOURNEY_LEVEL_0_02' adv_level='3' page='1' page_level='3' ace_time='20' gold_time='30'"
    " silver_time='40' bronze_time='50'/>"
    "<Level button_id='TOURNEY_LEVEL_1_00' adv_level='4' page='2' page_level='1' ace_time='20' gold_time='30'"
    " silver_time='40' bronze_time='50'/>"
    "<Level button_id='TOURNEY_LEVEL_1_01' adv_level='5' page='2' page_level='2' ace_time='20' gold_time='30'"
    " silver_time='40' bronze_time='50'/>"
    "<Level button_id='TOURNEY_LEVEL_1_02' adv_level='1' page='2' page_level='3' ace_time='20' gold_time='30'"
    " silver_time='40' bronze_time='50'/>"
    "</Levels><AutoHiscores results_per_level='6'>"
    "<Bot name='Ada'><Page gold='3'/><Page gold='1' silver='1' bronze='1'/></Bot>"
    "<Bot name='Bo'><Page silver='1' bronze='1'/><Page/></Bot>"
    "<Bot name='Cy'><Page/><Page/></Bot>"
    "<Bot name='Di'><Page bronze='3'/></Bot>"
    "</AutoHiscores></Tourney>";

const char* const kAdventureXml =
    "<Adventure><Levels folder='Adv'><Level id='1' file='a1.xml'/><Level id='2' file='a2.xml'/>"
    "<Level id='3' file='a3.xml'/><Level id='4' file='a4.xml'/><Level id='5' file='a5.xml'/></Levels></Adventure>";

// Supplies what MakeDefaultHiscores needs besides the tourney depot: an adventure depot with
// levels 1 to 5, matching the adv_level values in kTourneyXml, and a file for each. Their
// play_time of 90 is the upper bound the tests expect for a time without a medal.
class DefaultHiscoresTest : public test::GameDepotTest {
protected:
  DefaultHiscoresTest() {
    for (int i = 1; i <= 5; ++i)
      fs->files["Adv/a" + std::to_string(i) + ".xml"] =
          "<Level><Settings play_time='90'/><Field width='3' height='3'/></Level>";
    CreateAdventureDepot(test::XmlRoot(kAdventureXml));
  }
  // This body runs before the members and the base fixture are destroyed, so the adventure depot
  // goes first, and the next test can create its own.
  ~DefaultHiscoresTest() override { DestroyAdventureDepot(); }

  // The fastest time of a name in a list, or -1.
  static float BestOf(const std::vector<HiscoreTimeRecord>& list, const std::string& name) {
    // A negative best means that no entry has matched yet, so the first match is taken whatever
    // its time.
    float best = -1;
    for (const HiscoreTimeRecord& entry : list)
      if (entry.name == name && (best < 0 || entry.time < best)) best = entry.time;
    return best;
  }

  // Built before the constructor's body runs, so parsing the tourney XML has to work without an
  // adventure depot.
  CGameTourneyDepot depot{test::XmlRoot(kTourneyXml)};
};

TEST_F(DefaultHiscoresTest, TablesFollowTheBotsQuotasAndAreSortedAndFull) {
  core::SeedRandom(12345);
  CGameTourneyDepot::HiscoreTables tables;
  depot.MakeDefaultHiscores(tables);
  ASSERT_EQ(tables.size(), 5u);  // adventure level 1 is on both pages and shares one list
  for (const auto& entry : tables) {
    const std::vector<HiscoreTimeRecord>& list = entry.second;
    // Level 1 collects results from two pages; 10 fits six results for one page plus one more from
    // each of the four bots for the other.
    EXPECT_EQ(list.size(), entry.first == 1 ? 10u : 6u) << entry.first;
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(),
                               [](const HiscoreTimeRecord& a, const HiscoreTimeRecord& b) { return a.time < b.time; }));
    // Times are whole seconds, so the limits checked below are exact: a time just above 20 is at
    // least 21.
    for (const HiscoreTimeRecord& record : list)
      EXPECT_EQ(record.time, static_cast<float>(static_cast<int>(record.time)));
  }
  // Ada's quota equals the page's level count: gold on all of page 1, then on page 2
  // gold, silver and bronze in button order.
  for (int level : {2, 3}) {
    const float ada = BestOf(tables[level], "Ada");
    EXPECT_GE(ada, 21.0f);
    EXPECT_LE(ada, 30.0f);
  }
  // Ada has two times on level 1, gold from page 1 and bronze as the third level of page 2. BestOf
  // picks the faster one, so only the gold limit is checked.
  EXPECT_LE(BestOf(tables[1], "Ada"), 30.0f);
  const float ada_4 = BestOf(tables[4], "Ada");
  const float ada_5 = BestOf(tables[5], "Ada");
  EXPECT_TRUE(ada_4 >= 21 && ada_4 <= 30) << ada_4;
  EXPECT_TRUE(ada_5 >= 31 && ada_5 <= 40) << ada_5;
  // Di takes bronze on all of page 1 and, without a second Page, no medal on page 2.
  for (int level : {2, 3}) {
    const float di = BestOf(tables[level], "Di");
    EXPECT_TRUE(di >= 41 && di <= 50) << di;
  }
  for (int level : {4, 5}) {
    const float di = BestOf(tables[level], "Di");
    // Without a medal the time lies past bronze_time 50 and within the level's play_time of 90.
    EXPECT_GE(di, 51.0f) << level;
    EXPECT_LE(di, 90.0f) << level;
  }
  // Cy never takes a medal.
  for (const auto& entry : tables) EXPECT_GT(BestOf(entry.second, "Cy"), 50.0f) << entry.first;
  // Each adventure file was read once.
  EXPECT_EQ(std::count(fs->reads.begin(), fs->reads.end(), "Adv/a1.xml"), 1);
}

TEST_F(DefaultHiscoresTest, AnEqualSeedGivesEqualTimesAndFreshVersionFourIds) {
  CGameTourneyDepot::HiscoreTables first, second;
  core::SeedRandom(12345);
  depot.MakeDefaultHiscores(first);
  // Seeding again restarts the random sequence, so the second run draws the same names and times.
  core::SeedRandom(12345);
  depot.MakeDefaultHiscores(second);
  ASSERT_EQ(first.size(), second.size());
  for (const auto& entry : first) {
    const std::vector<HiscoreTimeRecord>& other = second[entry.first];
    ASSERT_EQ(entry.second.size(), other.size());
    for (size_t i = 0; i < other.size(); ++i) {
      EXPECT_EQ(entry.second[i].time, other[i].time);
      EXPECT_EQ(entry.second[i].name, other[i].name);
      // The ids differ under an equal seed, so they must not be drawn from the seeded generator.
      EXPECT_NE(entry.second[i].uuid, other[i].uuid);
      EXPECT_EQ(entry.second[i].uuid.version(), boost::uuids::uuid::version_random_number_based);
    }
  }
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(DefaultHiscoresTest, WithoutBotsEveryLevelGetsAnEmptyListAndOneWarning) {
  CGameTourneyDepot lonely(
      test::XmlRoot("<Tourney><Levels><Level button_id='TOURNEY_LEVEL_0_00' adv_level='1' page='1' page_level='1'"
                    " bronze_time='50'/><Level button_id='TOURNEY_LEVEL_0_01' adv_level='2' page='1' page_level='2'/>"
                    "</Levels></Tourney>"));
  core::SeedRandom(7);
  CGameTourneyDepot::HiscoreTables tables;
  lonely.MakeDefaultHiscores(tables);
  // The size is checked before tables[1] and tables[2] are read, because operator[] would add a
  // missing level as an empty list and hide its absence.
  ASSERT_EQ(tables.size(), 2u);
  EXPECT_TRUE(tables[1].empty());
  EXPECT_TRUE(tables[2].empty());
  // Two levels lack results but there is one warning: it is given once per call, not per level.
  EXPECT_EQ(Warnings(), std::vector<std::string>{"Tourney: no bots for the default hiscores."});
}

TEST_F(DefaultHiscoresTest, ABotWithoutAPageStillGetsATimeThere) {
  CGameTourneyDepot depot_two(test::XmlRoot(
      "<Tourney><Levels><Level button_id='TOURNEY_LEVEL_0_00' adv_level='1' page='1' page_level='1' ace_time='20'"
      " gold_time='30' silver_time='40' bronze_time='50'/><Level button_id='TOURNEY_LEVEL_1_00' adv_level='2'"
      " page='2' page_level='1' ace_time='20' gold_time='30' silver_time='40' bronze_time='50'/></Levels>"
      "<AutoHiscores results_per_level='5'><Bot name='Solo'><Page gold='1'/></Bot></AutoHiscores></Tourney>"));
  core::SeedRandom(99);
  CGameTourneyDepot::HiscoreTables tables;
  depot_two.MakeDefaultHiscores(tables);
  EXPECT_LE(BestOf(tables[1], "Solo"), 30.0f);
  EXPECT_GE(BestOf(tables[2], "Solo"), 51.0f);
  // One bot is enough for a full list: the remaining four results are filled in up to
  // results_per_level.
  EXPECT_EQ(tables[2].size(), 5u);
}

}  // namespace
