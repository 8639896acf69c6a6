// The shop's epochs catalogue: what it reads of epochs.xml and its defaults, the order its
// lookups search in, and what it answers for the current player at every stage of the
// epoch list, on the real player's record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/game/depots/depot_providers.h"
#include "scenes/shop/epochs_depot.h"
#include "support/GameDepotFixture.h"
#include "user/user.h"

namespace {

using namespace zant;

// Epoch 0: four constructions (one with a doubled price type, one without a price, one
// with only a no-plan icon, one with only a has-plan icon); epoch 1 has none; the final
// stage two; "shared" stands in epoch 0 and the blitz list, "final_only" only in the final.
const char* const kEpochsText =
    "<Epochs>"
    "<ResourceStrings><ResourceString alias='r1' color='FF112233'/><ResourceString alias='r2' color='0x80FFFFFF'/>"
    "</ResourceStrings>"
    "<Epoch title='first' background='3' music='m1'>"
    "<Construction id='shared' background='4' music='c1'>"
    "<Icon no_plan='plain'/><PlanAccess file='Plans/shared.xml'/>"
    "<Timed><Ball type='11'/><Price><Resource type='1' amount='10'/><Resource type='2' amount='5'/>"
    "<Resource type='1' amount='30'/></Price></Timed>"
    "<Timeless><Ball type='0x0C'/><Price><Resource type='3' amount='7'/></Price></Timeless></Construction>"
    "<Construction id='free'><Icon has_plan='planned'/></Construction>"
    "<Construction id='cheap'><Timed><Price><Resource type='2' amount='1'/></Price></Timed>"
    "<Timeless><Price/></Timeless></Construction>"
    "<Construction id='dear'><Timed><Price><Resource type='3' amount='1000'/></Price></Timed></Construction>"
    "</Epoch>"
    "<Epoch/>"
    "<FinalEpoch title='ignored' background='9'><Construction id='final_only'/><Construction id='final_2'/>"
    "</FinalEpoch>"
    "<TourneyEpoch><Construction id='tourney_statue_01' background='2'/></TourneyEpoch>"
    "<BlitzEpoch><Construction id='shared' background='8'/><Construction id='blitz_only'/></BlitzEpoch>"
    "</Epochs>";

class EpochsDepotTest : public test::GameDepotTest {
protected:
  EpochsDepotTest() {
    CreateUser();
    user = GetUser();
    user->SetGameMode(GAME_MODE_ADVENTURE);
    user->_play_mode = PLAY_MODE_TIMED;
  }
  ~EpochsDepotTest() override {
    DestroyEpochsDepot();
    DestroyUser();
    SetDepotDestroyProbe(nullptr);
  }

  void Resources(int r1, int r2, int r3) {
    user->_adv_resources[1] = r1;
    user->_adv_resources[2] = r2;
    user->_adv_resources[3] = r3;
  }

  const CEpochsDepot depot{test::XmlRoot(kEpochsText)};
  CUser* user = nullptr;
};

TEST_F(EpochsDepotTest, ReadsEveryListWithItsDefaults) {
  ASSERT_EQ(depot.GetEpochCount(), 2u);
  const EpochData& first = depot.GetEpoch(0);
  EXPECT_EQ(first.title, "first");
  EXPECT_EQ(first.background, 3);
  EXPECT_EQ(first.music, "m1");
  ASSERT_EQ(first.constructions.size(), 4u);
  const ConstructionData& shared = first.constructions[0];
  EXPECT_EQ(shared.id, "shared");
  EXPECT_EQ(shared.background, 4);
  EXPECT_EQ(shared.music, "c1");
  EXPECT_EQ(shared.plan_file, "Plans/shared.xml");
  EXPECT_EQ(shared.timed_ball, 11);
  EXPECT_EQ(shared.timeless_ball, 12);  // written in hexadecimal
  ASSERT_EQ(shared.timed_price.size(), 3u);
  EXPECT_EQ(shared.timed_price[2].type, 1);
  EXPECT_EQ(shared.timed_price[2].amount, 30);
  ASSERT_EQ(shared.timeless_price.size(), 1u);
  EXPECT_EQ(shared.timeless_price[0].amount, 7);

  // An Epoch without attributes: background -1; a Construction without them: 0.
  EXPECT_EQ(depot.GetEpoch(1).background, -1);
  EXPECT_EQ(depot.GetEpoch(1).title, "");
  EXPECT_TRUE(depot.GetEpoch(1).constructions.empty());
  EXPECT_EQ(first.constructions[1].background, 0);
  EXPECT_EQ(first.constructions[1].timed_ball, 0);
  EXPECT_EQ(first.constructions[1].plan_file, "");

  // The special lists keep only their constructions.
  EXPECT_EQ(depot.GetFinalEpoch().background, -1);
  EXPECT_EQ(depot.GetFinalEpoch().title, "");
  EXPECT_EQ(depot.GetFinalConstructionCount(), 2u);
  EXPECT_EQ(depot.GetTourneyConstruction(0).id, "tourney_statue_01");
  EXPECT_EQ(depot.GetTourneyConstruction(0).background, 2);
  EXPECT_EQ(depot.GetBlitzConstructionCount(), 2u);

  ASSERT_EQ(depot.GetResourceStringCount(), 2u);
  EXPECT_EQ(depot.GetResourceString(0).alias, "r1");
  EXPECT_EQ(depot.GetResourceString(0).color, 0xFF112233u);
  EXPECT_EQ(depot.GetResourceString(1).color, 0x80FFFFFFu);
  EXPECT_EQ(depot.GetResourceString(2).alias, "");
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(EpochsDepotTest, IconsDefaultToTheNoPlanSprite) {
  const std::vector<ConstructionData>& list = depot.GetEpoch(0).constructions;
  // Only no_plan: the same sprite in all three states.
  EXPECT_EQ(list[0].icon_no_plan, "plain");
  EXPECT_EQ(list[0].icon_has_plan, "plain");
  EXPECT_EQ(list[0].icon_bought, "plain");
  // Only has_plan: no-plan and bought stay empty.
  EXPECT_EQ(list[1].icon_no_plan, "");
  EXPECT_EQ(list[1].icon_has_plan, "planned");
  EXPECT_EQ(list[1].icon_bought, "");
}

TEST_F(EpochsDepotTest, LookupsSearchTheListsInOrderAndAnswerEmptyRecordsPastThem) {
  struct Case {
    const char* id;
    int group;
    int background;  // of the record found, telling which list answered
  };
  const Case cases[] = {
      {"shared", CONSTRUCTION_GROUP_EPOCH, 4},  // the regular epoch, not the blitz list
      {"final_only", CONSTRUCTION_GROUP_FINAL, 0}, {"tourney_statue_01", CONSTRUCTION_GROUP_MODE, 2},
      {"blitz_only", CONSTRUCTION_GROUP_MODE, 0},  {"nowhere", CONSTRUCTION_GROUP_FINAL, 0},
      {"", CONSTRUCTION_GROUP_FINAL, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(depot.GetConstructionGroup(c.id), c.group) << c.id;
    EXPECT_EQ(depot.FindConstruction(c.id).background, c.background) << c.id;
  }
  EXPECT_EQ(&depot.FindConstruction("nowhere"), &CEpochsDepot::EmptyConstruction());
  EXPECT_EQ(&depot.FindConstruction(""), &CEpochsDepot::EmptyConstruction());
  EXPECT_EQ(&depot.FindConstruction("shared"), &depot.GetEpoch(0).constructions[0]);
  EXPECT_EQ(&depot.GetEpoch(2), &CEpochsDepot::EmptyEpoch());
  EXPECT_EQ(&depot.GetFinalConstruction(2), &CEpochsDepot::EmptyConstruction());
  EXPECT_EQ(&depot.GetTourneyConstruction(1), &CEpochsDepot::EmptyConstruction());
  EXPECT_EQ(&depot.GetBlitzConstruction(~0u), &CEpochsDepot::EmptyConstruction());
  EXPECT_EQ(CEpochsDepot::EmptyConstruction().id, "");
  EXPECT_TRUE(CEpochsDepot::EmptyConstruction().timed_price.empty());
}

// The current player's reads at each stage of the list: e = 0 a regular epoch, 1 a
// regular epoch without constructions, 2 (the count) the final stage, 3 and -1 past it.
TEST_F(EpochsDepotTest, CurrentPlayerReadsFollowTheStageOfTheEpochList) {
  Resources(1000, 1000, 1000);
  struct Case {
    int epoch;
    unsigned count;
    const char* first_id;
    int price_type_2;  // of construction 0
    bool can_buy_0;
    bool buyable;
  };
  const Case cases[] = {
      {0, 4, "shared", 5, true, true}, {1, 0, "", 0, false, false},  {2, 2, "final_only", 1, true, false},
      {3, 0, "", 0, false, false},     {-1, 0, "", 0, false, false},
  };
  for (const Case& c : cases) {
    user->_i_epoch = c.epoch;
    EXPECT_EQ(depot.GetCurEpochConstructionCount(), c.count) << c.epoch;
    EXPECT_EQ(depot.GetCurEpochConstruction(0).id, c.first_id) << c.epoch;
    EXPECT_EQ(depot.GetCurEpochPrice(0, 2), c.price_type_2) << c.epoch;
    EXPECT_EQ(depot.CanBuyCurEpochConstruction(0), c.can_buy_0) << c.epoch;
    EXPECT_EQ(depot.HasBuyableConstruction(), c.buyable) << c.epoch;
  }
  // The final stage prices every type at 1 and sells even past its list.
  user->_i_epoch = 2;
  EXPECT_EQ(depot.GetCurEpochPrice(0, 4), 1);
  EXPECT_EQ(depot.GetCurEpochPrice(0, 0), 1);
  EXPECT_EQ(&depot.GetCurEpochConstruction(2), &CEpochsDepot::EmptyConstruction());
}

TEST_F(EpochsDepotTest, PricesComeFromThePlayModesListAndItsFirstEntryOfAType) {
  user->_i_epoch = 0;
  // Timed: type 1 appears twice; the price reads the first, the purchase checks both.
  EXPECT_EQ(depot.GetCurEpochPrice(0, 1), 10);
  EXPECT_EQ(depot.GetCurEpochPrice(0, 3), 0);
  Resources(20, 5, 0);
  EXPECT_FALSE(depot.CanBuyCurEpochConstruction(0));
  Resources(30, 5, 0);
  EXPECT_TRUE(depot.CanBuyCurEpochConstruction(0));
  Resources(30, 4, 0);
  EXPECT_FALSE(depot.CanBuyCurEpochConstruction(0));

  // Timeless reads the other list; an empty or missing price is free.
  user->_play_mode = PLAY_MODE_TIMELESS;
  EXPECT_EQ(depot.GetCurEpochPrice(0, 1), 0);
  EXPECT_EQ(depot.GetCurEpochPrice(0, 3), 7);
  Resources(0, 0, 6);
  EXPECT_FALSE(depot.CanBuyCurEpochConstruction(0));
  Resources(0, 0, 7);
  EXPECT_TRUE(depot.CanBuyCurEpochConstruction(0));
  EXPECT_TRUE(depot.CanBuyCurEpochConstruction(1));  // no Price element
  EXPECT_TRUE(depot.CanBuyCurEpochConstruction(2));  // an empty Price element
  EXPECT_EQ(depot.GetCurEpochPrice(1, 1), 0);

  // Without a chosen play mode the timed list is the one.
  user->_play_mode = PLAY_MODE_NONE;
  EXPECT_EQ(depot.GetCurEpochPrice(0, 1), 10);
}

TEST_F(EpochsDepotTest, IndicesPastTheCurrentListReadNothing) {
  Resources(1000, 1000, 1000);
  user->_i_epoch = 0;
  EXPECT_EQ(depot.GetCurEpochPrice(4, 1), 0);
  EXPECT_EQ(depot.GetCurEpochPrice(~0u, 1), 0);
  EXPECT_FALSE(depot.CanBuyCurEpochConstruction(4));
  EXPECT_FALSE(depot.CanBuyCurEpochConstruction(~0u));
  EXPECT_EQ(&depot.GetCurEpochConstruction(4), &CEpochsDepot::EmptyConstruction());
}

TEST_F(EpochsDepotTest, OnlyAffordableConstructionsNotYetBoughtAreBuyable) {
  user->_i_epoch = 0;
  Resources(0, 0, 0);
  // "free" has no price at all.
  EXPECT_TRUE(depot.HasBuyableConstruction());
  user->_city.constructions["free"].bought = true;
  EXPECT_FALSE(depot.HasBuyableConstruction());
  Resources(0, 1, 0);  // "cheap"
  EXPECT_TRUE(depot.HasBuyableConstruction());
  user->_city.constructions["cheap"].bought = true;
  EXPECT_FALSE(depot.HasBuyableConstruction());
  // A plan alone is not a purchase.
  user->_city.constructions["cheap"].bought = false;
  user->_city.constructions["cheap"].has_plan = true;
  EXPECT_TRUE(depot.HasBuyableConstruction());
}

TEST_F(EpochsDepotTest, TheHolderReadsTheFileAndTellsTheProbe) {
  EXPECT_EQ(GetEpochsDepot(), nullptr);
  fs->files[kEpochsFile] = kEpochsText;
  CreateEpochsDepot(kEpochsFile);
  ASSERT_NE(GetEpochsDepot(), nullptr);
  EXPECT_EQ(GetEpochsDepot()->GetEpochCount(), 2u);
  EXPECT_EQ(GetEpochsDepot()->GetConstructionGroup("blitz_only"), CONSTRUCTION_GROUP_MODE);
  static std::vector<std::string> destroyed;
  destroyed.clear();
  SetDepotDestroyProbe([](const char* name) { destroyed.push_back(name); });
  DestroyEpochsDepot();
  DestroyEpochsDepot();
  EXPECT_EQ(GetEpochsDepot(), nullptr);
  EXPECT_EQ(destroyed, std::vector<std::string>{"CEpochsDepot"});
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(EpochsDepotTest, AMissingOrBrokenFileGivesEmptyListsAndTheXmlLayersLine) {
  for (const char* text : {static_cast<const char*>(nullptr), "<Epochs><Epoch"}) {
    fs->files.erase(kEpochsFile);
    if (text) fs->files[kEpochsFile] = text;
    log->Clear();
    CreateEpochsDepot(kEpochsFile);
    ASSERT_NE(GetEpochsDepot(), nullptr);
    const CEpochsDepot& empty = *GetEpochsDepot();
    EXPECT_EQ(empty.GetEpochCount(), 0u);
    EXPECT_EQ(empty.GetFinalConstructionCount(), 0u);
    EXPECT_EQ(empty.GetResourceStringCount(), 0u);
    // Every player is then in the final stage of an empty list.
    user->_i_epoch = 0;
    EXPECT_EQ(empty.GetCurEpochConstructionCount(), 0u);
    EXPECT_FALSE(empty.HasBuyableConstruction());
    EXPECT_FALSE(log->Lines("Warning").empty() && log->Lines("Error").empty()) << (text ? text : "missing");
    DestroyEpochsDepot();
  }
}

TEST(EpochsDepotWithoutPlayerTest, CurrentPlayerReadsAnswerNothing) {
  const CEpochsDepot depot(test::XmlRoot(kEpochsText));
  ASSERT_EQ(GetUser(), nullptr);
  EXPECT_EQ(depot.GetCurEpochConstructionCount(), 0u);
  EXPECT_EQ(depot.GetCurEpochPrice(0, 1), 0);
  EXPECT_FALSE(depot.CanBuyCurEpochConstruction(0));
  EXPECT_FALSE(depot.HasBuyableConstruction());
  EXPECT_EQ(&depot.GetCurEpochConstruction(0), &CEpochsDepot::EmptyConstruction());
}

}  // namespace
