/*
 * Checks that the common depot answers level, multiplier and prize questions by passing them to
 * the depot of the game mode in play. The fixture builds the common depot and four mode depots
 * whose numbers all differ, so an answer reveals its source. The mode comes from the published
 * player record unless a level question names one. A mode without a depot, or no record at all,
 * must give neutral answers: no levels, the empty level file and zero scores.
 */
#include <gtest/gtest.h>

#include <string>

#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_common.h"
#include "support/GameDepotFixture.h"

namespace {

using namespace zant;

// Given for any level number when the mode has no level list, so a caller still gets a file name.
const std::string kCommonEmptyLevel = "Settings/Scenes/Game/Levels/level_empty.xml";

// Each mode's scoring differs so the answer shows which depot was asked.
std::string ModeXml(const char* name, const char* folder, int levels, int match) {
  // All scoring values grow from one number. With match 2 the line multiplier is 2, the combo 3,
  // the long match prize 32 and the series prize 42, so no two modes share an answer to the same
  // question.
  std::string xml = std::string("<") + name + "><Levels folder='" + folder + "'>";
  for (int i = 1; i <= levels; ++i) xml += "<Level id='" + std::to_string(i) + "' file='l" + std::to_string(i) + "'/>";
  xml += "</Levels><Score><Match><Line size='3' multiplier='" + std::to_string(match) + "'/></Match>";
  xml += "<Combo><Line count='2' multiplier='" + std::to_string(match + 1) + "'/></Combo></Score>";
  xml += "<LongMatchPrizes><Prize match_size='4' prize_ball_type='" + std::to_string(match + 30) + "'/>";
  xml += "</LongMatchPrizes><MatchSeriesPrizes><Prize match_count='3' resource_type='1' prize_ball_type='" +
         std::to_string(match + 40) + "'/></MatchSeriesPrizes>";
  // Only Blitz gets a second prize table. Its 99 lies outside the other values, so it can't be
  // mistaken for the normal prize.
  if (std::string(name) == "Blitz")
    xml += "<SuperModeLongMatchPrizes><Prize match_size='4' prize_ball_type='99'/></SuperModeLongMatchPrizes>";
  return xml + "</" + name + ">";
}

class CommonDepotTest : public test::GameDepotTest {
protected:
  // Static because it runs as the initialiser of a member, before the rest of the fixture exists.
  static CGameCommonDepot& CreateAll() {
    CreateCommonDepot(test::XmlRoot("<Common cell_w='48' cell_h='40' start_lives='5' min_line_for_match='4'/>"));
    CreateAdventureDepot(test::XmlRoot(ModeXml("Adventure", "adv", 5, 2)));
    CreateTourneyDepot(test::XmlRoot(ModeXml("Tourney", "trn", 1, 3)));
    CreateBlitzDepot(test::XmlRoot(ModeXml("Blitz", "blz", 3, 4)));
    CreateExtrasDepot(test::XmlRoot(ModeXml("Extras", "ext", 2, 5)));
    return *GetCommonDepot();
  }
  // The mode depots live in global holders and would otherwise carry over into the next test.
  ~CommonDepotTest() override {
    DestroyCommonDepot();
    DestroyAdventureDepot();
    DestroyBlitzDepot();
    DestroyTourneyDepot();
    DestroyExtrasDepot();
  }

  // Refers to the object owned by the global holder, so it must not be used once
  // DestroyCommonDepot has run.
  CGameCommonDepot& common = CreateAll();
  test::ScopedPlayerRecord player;
};

TEST_F(CommonDepotTest, ReadsItsAttributes) {
  EXPECT_EQ(common.cell_w, 48.0f);
  EXPECT_EQ(common.cell_h, 40.0f);
  EXPECT_EQ(common.start_lives, 5);
  EXPECT_EQ(common.min_line_for_match, 4);
  EXPECT_EQ(common.n_backgrounds, 0);
  // An element without attributes shows the defaults: cells of 36 by 36, 3 lives and a shortest
  // line of 3.
  const CGameCommonDepot empty(test::XmlRoot("<Common/>"));
  EXPECT_EQ(empty.cell_w, 36.0f);
  EXPECT_EQ(empty.cell_h, 36.0f);
  EXPECT_EQ(empty.start_lives, 3);
  EXPECT_EQ(empty.min_line_for_match, 3);
}

TEST_F(CommonDepotTest, ForwardsEveryModeToItsDepot) {
  struct Case {
    GameMode mode;
    unsigned count;
    std::string file_2;
    int match, combo, long_prize, series_prize;
    bool series_ball;
  };
  // The tourney's own XML has one level in folder trn, yet 5 levels from adv are expected, which
  // proves the levels come from the adventure while the scoring stays its own.
  const Case cases[] = {
      {GAME_MODE_ANY, 0, kCommonEmptyLevel, 0, 0, 0, 0, false},
      {GAME_MODE_ADVENTURE, 5, "adv/l2", 2, 3, 32, 42, true},
      {GAME_MODE_TOURNEY, 5, "adv/l2", 3, 4, 33, 43, true},  // adventure levels, own scoring
      {GAME_MODE_BLITZ, 3, "blz/l2", 4, 5, 34, 44, true},
      {GAME_MODE_EXTRAS, 2, "ext/l2", 5, 6, 35, 45, true},
      {GAME_MODE_PUZZLE, 0, kCommonEmptyLevel, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    player->game_mode = c.mode;
    EXPECT_EQ(common.GetLevelCount(), c.count) << c.mode;
    EXPECT_EQ(common.GetLevelCount(c.mode), c.count) << c.mode;
    EXPECT_EQ(common.GetLevelFile(2), c.file_2) << c.mode;
    EXPECT_EQ(common.GetMatchMultiplier(3), c.match) << c.mode;
    EXPECT_EQ(common.GetComboMultiplier(2), c.combo) << c.mode;
    EXPECT_EQ(common.GetLongMatchPrize(4), c.long_prize) << c.mode;
    EXPECT_EQ(common.GetMatchSeriesPrize(3, 1), c.series_prize) << c.mode;
    // The modes without scoring answer 0 even for a multiplier of an unlisted size.
    EXPECT_EQ(common.GetMatchMultiplier(2), c.match ? 1 : 0) << c.mode;
    // The modes without scoring ask about prize 0 here, which must not pass for a prize ball.
    EXPECT_EQ(common.IsMatchSeriesPrizeBall(c.series_prize), c.series_ball) << c.mode;
  }
  // The level questions name their mode; the scoring ones always follow the player.
  player->game_mode = GAME_MODE_ADVENTURE;
  EXPECT_EQ(common.GetLevelFile(1, GAME_MODE_EXTRAS), "ext/l1");
  EXPECT_EQ(common.GetLevelCount(GAME_MODE_BLITZ), 3u);
}

TEST_F(CommonDepotTest, TheBlitzLongMatchPrizeFollowsTheSuperMode) {
  player->game_mode = GAME_MODE_BLITZ;
  EXPECT_EQ(common.GetLongMatchPrize(4), 34);
  player->super_mode = true;
  EXPECT_EQ(common.GetLongMatchPrize(4), 99);
  // A size missing from the prize table gives -1, unlike the 0 of a mode that has no depot.
  EXPECT_EQ(common.GetLongMatchPrize(3), -1);
  player->game_mode = GAME_MODE_ADVENTURE;
  // The super mode is still on, so this shows that it affects Blitz alone among these two modes.
  EXPECT_EQ(common.GetLongMatchPrize(4), 32);
}

// The depot disappears after the common one was built, so it has to be looked up at the time of
// the question. The fixture later destroys it a second time, which must do nothing.
TEST_F(CommonDepotTest, AMissingModeDepotAnswersLikeModeZero) {
  DestroyExtrasDepot();
  player->game_mode = GAME_MODE_EXTRAS;
  EXPECT_EQ(common.GetLevelCount(), 0u);
  EXPECT_EQ(common.GetLevelFile(1), kCommonEmptyLevel);
  EXPECT_EQ(common.GetMatchMultiplier(3), 0);
  EXPECT_FALSE(common.IsMatchSeriesPrizeBall(45));
}

TEST_F(CommonDepotTest, WithoutAPlayerTheModeIsZero) {
  SetPlayerRecord(nullptr);
  EXPECT_EQ(common.GetLevelCount(), 0u);
  EXPECT_EQ(common.GetLevelFile(1), kCommonEmptyLevel);
  // Naming the mode avoids the player record, so the adventure's file is found even without one.
  EXPECT_EQ(common.GetLevelFile(1, GAME_MODE_ADVENTURE), "adv/l1");
  EXPECT_EQ(common.GetComboMultiplier(2), 0);
}

}  // namespace
