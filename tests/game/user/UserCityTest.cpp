// The player's city, the media history and its level in force, and the trophies.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/random.h"
#include "scenes/game/depots/game_data_chips.h"
#include "user/UserProgressFixture.h"

namespace {

using namespace zant;
using test::UserProgressTest;

// "level:background:music" entries, space-separated.
std::string UserCityHistoryText(const CUser& user) {
  // Entries come out in stored order, so the text checks order as well as content. Missing values
  // stay visible: an entry {3, -1, ""} reads "3:-1:", with nothing after the last colon.
  std::string text;
  for (const CUser::MediaHistory& entry : user._media_history) {
    if (!text.empty()) text += ' ';
    text += std::to_string(entry.level) + ':' + std::to_string(entry.background) + ':' + entry.music;
  }
  return text;
}

// Writes the two fields directly instead of going through AddMediaHistory, so a case can begin
// with planned entries above the media level or with a level that matches no entry.
void UserCitySetHistory(CUser& user, std::vector<CUser::MediaHistory> entries, int media_level) {
  user._media_history = std::move(entries);
  user._media_level = media_level;
}

// The reference point is the last entry starting at or below the media level. With entries at 1, 5
// and 9 and media level 3 that is 1:0:A, so a new entry at 5 replaces 5:1:B and leaves 9:2:C,
// while one at 2 slips in before both. With media level 0 there is no such entry, and adding 6
// drops 1 and 5 but keeps 9. Empty music and background -1 inherit from the entry in force; with
// nothing to inherit from they stay as given.
TEST_F(UserProgressTest, NewMediaEntriesMergeWithTheHistory) {
  struct Case {
    const char* name;
    std::vector<CUser::MediaHistory> history;
    int media_level;
    CUser::MediaHistory entry;
    const char* merged;
  };
  const std::vector<CUser::MediaHistory> one = {{1, 0, "A"}};
  const std::vector<CUser::MediaHistory> three = {{1, 0, "A"}, {5, 1, "B"}, {9, 2, "C"}};
  const Case cases[] = {
      {"into an empty history", {}, 0, {3, -1, ""}, "3:-1:"},
      {"a later level keeps the music", one, 1, {6, 2, ""}, "1:0:A 6:2:A"},
      {"the same level takes the new music", {{1, 0, "A"}, {6, 2, "A"}}, 6, {6, -1, "B"}, "1:0:A 6:2:B"},
      {"an equal look adds nothing", {{1, 0, "A"}, {6, 2, "B"}}, 6, {6, 2, "B"}, "1:0:A 6:2:B"},
      {"a planned entry at the level gives way", three, 3, {5, 3, "D"}, "1:0:A 5:3:D 9:2:C"},
      {"planned entries above the level stay", three, 3, {2, 3, ""}, "1:0:A 2:3:A 5:1:B 9:2:C"},
      {"an equal look keeps the planned entries", three, 3, {4, 0, "A"}, "1:0:A 5:1:B 9:2:C"},
      {"below the last change adds nothing", three, 9, {3, 7, "E"}, "1:0:A 5:1:B 9:2:C"},
      {"nothing at or below the last change", three, 0, {6, 4, ""}, "6:4: 9:2:C"},
  };
  for (const Case& c : cases) {
    CUser record;
    UserCitySetHistory(record, c.history, c.media_level);
    record.AddMediaHistory(c.entry);
    EXPECT_EQ(UserCityHistoryText(record), c.merged) << c.name;
    // The media level follows the new entry even when the history gains nothing, and it can go
    // down: the row that adds level 3 under media level 9 ends at 3.
    EXPECT_EQ(record._media_level, c.entry.level) << c.name;
  }
}

TEST_F(UserProgressTest, TheEntryInForceIsTheLastStartingAtOrBelowTheLevel) {
  user.SetGameMode(GAME_MODE_ADVENTURE);
  // With no history at all the getters fall back to empty music and background 0.
  EXPECT_EQ(user.GetLevelMusic(), "");
  EXPECT_EQ(user.GetLevelBackground(), 0);

  UserCitySetHistory(user, {{3, 1, "A"}, {6, 2, "B"}}, 6);
  struct Case {
    int level;
    const char* music;
    int background;
  };
  // Level 1 lies before the first entry, which starts at 3, and still gets that entry's look.
  // Level 60 is far past the last entry and stays with it.
  const Case cases[] = {{1, "A", 1}, {4, "A", 1}, {6, "B", 2}, {60, "B", 2}};
  for (const Case& c : cases) {
    user._adv_level = c.level;
    EXPECT_EQ(user.GetLevelMusic(), c.music) << c.level;
    EXPECT_EQ(user.GetLevelBackground(GAME_MODE_ADVENTURE), c.background) << c.level;
  }
}

TEST_F(UserProgressTest, ExtrasLevelsBorrowTheAdventuresLooks) {
  // 60 adventure levels, 30 extras levels, extras backgrounds not listed.
  UserCitySetHistory(user, {{1, 1, "A"}, {57, 2, "B"}, {59, 3, "C"}, {60, 4, "D"}, {61, 5, "E"}}, 61);
  user.SetGameMode(GAME_MODE_EXTRAS);
  struct Case {
    int level;
    const char* music;
  };
  // The expected values fit a scaling of 30 extras levels onto 60 adventure levels: (28-1)*2+1 =
  // 55 is still A, 29 gives 57 and B, 30 gives 59 and C. Levels past 30, and -1 too, read
  // adventure level 60, so the entry planned at 61 must not show up.
  const Case cases[] = {{1, "A"}, {28, "A"}, {29, "B"}, {30, "C"}, {31, "D"}, {500, "D"}, {-1, "D"}};
  for (const Case& c : cases) {
    user._ext_level = c.level;
    EXPECT_EQ(user.GetLevelMusic(), c.music) << c.level;
  }

  // Without extras levels every level reads the first adventure level's look.
  DestroyExtrasDepot();
  CreateExtrasDepot(test::XmlRoot("<Extras/>"));
  // The entry at level 0 tells a lookup at adventure level 1 from one that simply takes the first
  // entry: the latter would return Z and 9.
  UserCitySetHistory(user, {{0, 9, "Z"}, {1, 1, "A"}, {2, 2, "B"}}, 2);
  user._ext_level = 20;
  EXPECT_EQ(user.GetLevelMusic(GAME_MODE_EXTRAS), "A");
  EXPECT_EQ(user.GetLevelBackground(GAME_MODE_EXTRAS), 1);
}

TEST_F(UserProgressTest, ExtrasDrawTheirOwnBackgroundsWhenTheyListAny) {
  DestroyExtrasDepot();
  CreateExtrasDepot(test::XmlRoot(test::UserProgressModeXml(
      "Extras", 30, "<Backgrounds><Background index='8'/><Background index='9'/></Backgrounds>")));
  core::SeedRandom(77);
  UserCitySetHistory(user, {{1, 1, "A"}}, 1);
  user._ext_level = 3;
  std::set<int> seen;
  // Collecting 50 draws in a set checks two things at once: both listed backgrounds turn up, and
  // background 1 from the history does not. The seed makes the sequence repeatable.
  for (int i = 0; i < 50; ++i) seen.insert(user.GetLevelBackground(GAME_MODE_EXTRAS));
  EXPECT_EQ(seen, (std::set<int>{8, 9}));
  // The extras list must not leak into the adventure mode, which still reads its background from
  // the history.
  user._adv_level = 3;
  EXPECT_EQ(user.GetLevelBackground(GAME_MODE_ADVENTURE), 1);
}

TEST_F(UserProgressTest, VariedMediaComeFromTheHistoryOnly) {
  core::SeedRandom(5);
  user._adv_level = 7;
  for (int i = 0; i < 50; ++i) user.VaryLevelMedia();
  EXPECT_TRUE(user._media_history.empty());  // nothing to draw from

  UserCitySetHistory(user, {{1, 0, "A"}, {5, 3, "B"}}, 5);
  int changes = 0;
  for (int i = 0; i < 200; ++i) {
    user.VaryLevelMedia();
    // A varied entry starts at the current level 7, so repeated variations replace it rather than
    // pile up: two original entries plus one at most.
    ASSERT_LE(user._media_history.size(), 3u);
    // The size stays 2 while the draws equal the look in force, 5:3:B, because an equal look adds
    // no entry.
    if (user._media_history.size() == 3u) {
      const CUser::MediaHistory& varied = user._media_history.back();
      EXPECT_EQ(varied.level, 7);
      EXPECT_TRUE(varied.background == 0 || varied.background == 3) << varied.background;
      EXPECT_TRUE(varied.music == "A" || varied.music == "B") << varied.music;
      ++changes;
    }
  }
  // Guards against an empty pass: had no variation appeared, the checks inside the loop would not
  // have run. The count is of passes that saw a varied entry, not of distinct looks.
  EXPECT_GT(changes, 0);
}

TEST_F(UserProgressTest, AnEmptyCityHasNothingUpgraded) {
  EXPECT_FALSE(user.AreAllConstructionsBought());  // the final stage lists two
  EXPECT_FALSE(user.AreAllConstructionsUpgraded());
  // Setting the field directly announces nothing, so the event list checked below holds just the
  // two upgrades.
  user._city.constructions["tower"].bought = true;
  user._city.constructions["gate"].bought = true;
  EXPECT_TRUE(user.AreAllConstructionsBought());
  EXPECT_FALSE(user.AreAllConstructionsUpgraded());
  user.SetConstructionUpgrade("tower", 1);
  user.SetConstructionUpgrade("gate", 2);
  EXPECT_TRUE(user.AreAllConstructionsUpgraded());
  EXPECT_EQ(events.calls, (std::vector<std::string>{"upgraded tower 1", "upgraded gate 2"}));

  DestroyEpochsDepot();
  fs->files[kEpochsFile] = "<Epochs><FinalEpoch/></Epochs>";
  CreateEpochsDepot(kEpochsFile);
  // With a final stage that lists nothing, all bought holds trivially, yet all upgraded is still
  // false for a city without constructions.
  CUser empty;
  EXPECT_TRUE(empty.AreAllConstructionsBought());
  EXPECT_FALSE(empty.AreAllConstructionsUpgraded());
}

TEST_F(UserProgressTest, ReadingTheCityCreatesNoEntry) {
  EXPECT_FALSE(user.HasConstructionPlan("mill"));
  EXPECT_FALSE(user.IsConstructionBought("mill"));
  EXPECT_EQ(user.GetConstructionUpgrade("mill"), 0);
  // Guards the lookups above against inserting a default record, as operator[] on a map would.
  EXPECT_TRUE(user._city.constructions.empty());
  // GivePlan returns the stored record, so the upgrade written through it is what the getter reads
  // back. A plan with an upgrade is still not a purchase, hence the count of 0 below.
  user.GivePlan("mill").upgrade = 3;
  EXPECT_TRUE(user.HasConstructionPlan("mill"));
  EXPECT_EQ(user.GetConstructionUpgrade("mill"), 3);
  EXPECT_EQ(user.GetBoughtConstructionCount(), 0);
}

TEST_F(UserProgressTest, BuyingAConstructionBringsItsLookItsChipAndTheEvent) {
  for (const PlayMode play_mode : {PLAY_MODE_TIMED, PLAY_MODE_TIMELESS}) {
    // Chip availability lives in the shared depot, not in the record, so without the reset the
    // chip from the first play mode would still be available in the second pass.
    GetChipsDepot()->ResetState();
    CUser record;
    record._play_mode = play_mode;
    record._adv_level = 4;
    UserCitySetHistory(record, {{1, 4, "tune_a"}}, 1);
    events.calls.clear();
    record.BuyConstruction("mill");
    EXPECT_TRUE(record.IsConstructionBought("mill"));
    EXPECT_EQ(record.GetBoughtConstructionCount(), 1);
    // The new look starts at the level after the current one: bought at level 4, it begins at 5.
    // The purchase at level 8 below likewise lands at 9.
    EXPECT_EQ(UserCityHistoryText(record), "1:4:tune_a 5:7:tune_mill");
    EXPECT_EQ(GetChipsDepot()->IsChipAvailable(3), play_mode == PLAY_MODE_TIMED) << play_mode;
    EXPECT_EQ(GetChipsDepot()->IsChipAvailable(4), play_mode == PLAY_MODE_TIMELESS) << play_mode;
    EXPECT_EQ(events.calls, std::vector<std::string>{"built mill"});

    // A name the catalogue lacks brings its empty record: background 0, the music kept.
    record._adv_level = 8;
    record.BuyConstruction("shed");
    EXPECT_EQ(UserCityHistoryText(record), "1:4:tune_a 5:7:tune_mill 9:0:tune_mill");
  }
}

TEST_F(UserProgressTest, ATrophyWonAgainKeepsItsDataAndIsAnnouncedAgain) {
  user.AddTrophy("first", {5, 100});
  // Cleared between the two wins so that the later check can pass only if the second AddTrophy
  // sets it again.
  user._has_not_shown_trophies = false;
  user.AddTrophy("first", {9, 200});
  EXPECT_EQ(user._trophies.at("first").coins, 5);
  EXPECT_EQ(user._trophies.at("first").time, 100);
  EXPECT_TRUE(user._has_not_shown_trophies);
  const std::vector<test::ObservedEvent> announced = Observed(101);
  // Stops the test before announced[1] is read if the second win was not announced.
  ASSERT_EQ(announced.size(), 2u);
  EXPECT_EQ(announced[1].param.ToString(), "first");
  EXPECT_TRUE(user.HasTrophy("first"));
  EXPECT_FALSE(user.HasTrophy("second"));
}

TEST_F(UserProgressTest, TrophiesAreWorthTheCoinsOfTheEventsTable) {
  events.trophy_coins = {{"first", 5}, {"second", 7}};
  user.AddTrophy("first", {100, 0});  // the record's own coins do not count
  user.AddTrophy("second", {});
  user.AddTrophy("unlisted", {});
  // 5 + 7 from the table; the unlisted trophy adds nothing.
  EXPECT_EQ(user.GetTrophiesCoins(), 12);
  // The coin values come from the events object, so without one the total is 0 although the
  // trophies are still held.
  SetPlayerUserEvents(nullptr);
  EXPECT_EQ(user.GetTrophiesCoins(), 0);
}

}  // namespace
