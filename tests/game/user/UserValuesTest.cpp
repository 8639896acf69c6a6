// The game values that publish the player's record: the slot names, the values the
// record creates and what an indicator reads of them frame by frame.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/systems/values/ScopedValuesSystem.h"
#include "scenes/game/depots/depot_providers.h"
#include "support/FakeLoop.h"
#include "support/RecordingLog.h"
#include "systems/CGameValue.h"
#include "systems/IValues.h"
#include "systems/engine.h"
#include "user/resource_value_names.h"
#include "user/user.h"

namespace {

using namespace zant;

// An entry's position in the list is its slot number, so the blanks at 0, 6 to 9 and 18 are slots
// that must answer with an empty name. Inserting or dropping an entry shifts the slots after it.
TEST(UserValueNamesTest, EachSlotHasItsNameAndTheRestNone) {
  const std::vector<std::string> expected = {"",
                                             "GV_RESOURCE_1",
                                             "GV_RESOURCE_2",
                                             "GV_RESOURCE_3",
                                             "GV_RESOURCE_4",
                                             "GV_LIVES",
                                             "",
                                             "",
                                             "",
                                             "",
                                             "GV_BNS_HAMMER",
                                             "GV_BNS_BOMB",
                                             "GV_BNS_FIREBALL",
                                             "GV_BNS_TIME",
                                             "GV_BNS_LIGHTNING",
                                             "GV_BNS_SUPERBOMB",
                                             "GV_BNS_MIXER",
                                             "GV_BNS_STAR",
                                             "",
                                             "GV_BNS_MAGNIFIER"};
  for (unsigned slot = 0; slot < expected.size(); ++slot)
    EXPECT_EQ(expected[slot], CUser::GetResourceValueName(slot)) << slot;
  // 20 is the first index past the list, and UINT_MAX is what -1 becomes when it is converted to
  // unsigned. Both must give an empty name.
  for (const unsigned index : {20u, 21u, UINT_MAX}) EXPECT_EQ("", CUser::GetResourceValueName(index)) << index;
}

// GoogleTest constructs the members before SetUp and destroys them after TearDown. The record is
// therefore created and destroyed while the fake loop and the values system are alive, and each
// test starts with new ones.
class UserValuesTest : public ::testing::Test {
protected:
  void SetUp() override { CreateUser(); }
  void TearDown() override { DestroyUser(); }

  CGameValue* Value(const char* name) const { return values->FindValue(name); }

  test::ScopedRecordingLog log;
  test::ScopedFakeLoop loop;
  test::ScopedValuesSystem values;
};

TEST_F(UserValuesTest, TheRecordCreatesOneValuePerNamedSlotWithItsLimits) {
  struct Case {
    const char* name;
    int max;
  };
  // Three groups of limits are sampled: 999 for levels and lives, 200 for the GV_BNS names, and
  // 9999999 for resources except slot 4, which has one more digit.
  const Case cases[] = {{"GV_LEVEL", 999},          {"GV_TRN_PAGE_LEVEL", 999},  {"GV_RESOURCE_1", 9999999},
                        {"GV_RESOURCE_3", 9999999}, {"GV_RESOURCE_4", 99999999}, {"GV_LIVES", 999},
                        {"GV_BNS_HAMMER", 200},     {"GV_BNS_TIME", 200},        {"GV_BNS_MAGNIFIER", 200}};
  for (const Case& c : cases) {
    const CGameValue* value = Value(c.name);
    // An assertion that stops the test, because the next lines dereference the pointer.
    ASSERT_NE(nullptr, value) << c.name;
    EXPECT_EQ(0, value->GetMin().GetInt()) << c.name;
    EXPECT_EQ(c.max, value->GetMax().GetInt()) << c.name;
  }
  CUser& user = *GetUser();
  // Unnamed slots own no value, and neither do the out-of-range 20 and -1. All of them must answer
  // null.
  for (const int slot : {0, 6, 7, 8, 9, 18, 20, -1}) EXPECT_EQ(nullptr, user.GetResourceValue(slot)) << slot;
  // Pointers are compared here: the slot must lead to the very object found by name, not to an
  // equal one.
  EXPECT_EQ(Value("GV_RESOURCE_4"), user.GetResourceValue(4));
  EXPECT_EQ(Value("GV_BNS_STAR"), user.GetResourceValue(17));
}

TEST_F(UserValuesTest, ValuesFollowTheCurrentModeFromTheNextFrame) {
  CUser& user = *GetUser();
  // The two modes hold different numbers for the same slot and level, so each reading shows which
  // set it came from.
  user._adv_resources[5] = 3;
  user._ext_resources[5] = 7;
  user._adv_level = 12;
  user._ext_level = 4;
  user.SetGameMode(GAME_MODE_ADVENTURE, 0);
  loop.NextFrame();
  CGameValue* lives = Value("GV_LIVES");
  CGameValue* level = Value("GV_LEVEL");
  lives->GetChanges();
  level->GetChanges();
  EXPECT_EQ(3, lives->GetValueVariant().GetInt());
  EXPECT_EQ(12, level->GetValueVariant().GetInt());
  user.SetGameMode(GAME_MODE_EXTRAS, 0);
  loop.NextFrame();
  // The mask picks out one flag, since GetChanges may report others in the same result. Lives go
  // from 3 to 7 with the mode switch, although neither array was written again.
  EXPECT_EQ(CGameValue::value_changed, lives->GetChanges() & CGameValue::value_changed);
  level->GetChanges();
  EXPECT_EQ(7, lives->GetValueVariant().GetInt());
  EXPECT_EQ(4, level->GetValueVariant().GetInt());
}

TEST_F(UserValuesTest, AuxiliaryNumbersReachTheFirstFourSlotsValues) {
  CUser& user = *GetUser();
  user.SetGameMode(GAME_MODE_ADVENTURE, 0);
  user.SetResourceAux(2, 9);
  // Slot 5 gets the same number as slot 2, yet the lives value must keep index 0 and raise no
  // index flag.
  user.SetResourceAux(5, 9);
  loop.NextFrame();
  CGameValue* resource = Value("GV_RESOURCE_2");
  CGameValue* lives = Value("GV_LIVES");
  EXPECT_EQ(CGameValue::index_changed, resource->GetChanges() & CGameValue::index_changed);
  EXPECT_EQ(9, resource->_index);
  EXPECT_EQ(0, lives->GetChanges() & CGameValue::index_changed);
  EXPECT_EQ(0, lives->_index);
  loop.NextFrame();
  // Nothing was set since the last frame, so the flag must be gone: a change is reported once, not
  // for as long as the number stays.
  EXPECT_EQ(0, resource->GetChanges() & CGameValue::index_changed);
}

// Limits set between frames (the chips depot's at start-up) must still reach an
// indicator that reads the value in the following frame.
TEST_F(UserValuesTest, LimitsChangedBetweenFramesAreSeenByTheNextFramesReader) {
  CUser& user = *GetUser();
  CGameValue* bonus = Value("GV_BNS_BOMB");
  loop.NextFrame();
  // Reading here takes up the changes pending since creation, so the limits flag checked below
  // comes from SetResourceLimits.
  bonus->GetChanges();
  // Slot 11 is GV_BNS_BOMB in the name list. Both limits move away from their initial 0 and 200.
  user.SetResourceLimits(11, 1, 50);
  loop.NextFrame();
  const int changes = bonus->GetChanges();  // the frame's first read: the indicator's
  EXPECT_EQ(CGameValue::limits_changed, changes & CGameValue::limits_changed);
  EXPECT_EQ(1, bonus->GetMin().GetInt());
  EXPECT_EQ(50, bonus->GetMax().GetInt());
  // A slot without a name stores its limits only.
  user.SetResourceLimits(18, 0, 3);
  // Both start at 0, so max can become 3 only if the call writes it.
  int min = 0, max = 0;
  user.GetResourceLimits(18, min, max);
  EXPECT_EQ(3, max);
}

TEST_F(UserValuesTest, ValuesReadZeroOnceTheRecordIsGoneAndServeTheNextOne) {
  CUser& first = *GetUser();
  first.SetGameMode(GAME_MODE_ADVENTURE, 0);
  first._adv_resources[1] = 5;
  loop.NextFrame();
  // The pointer is kept and used after DestroyUser, which works because the value belongs to the
  // values system and outlives the record.
  CGameValue* resource = Value("GV_RESOURCE_1");
  resource->GetChanges();
  EXPECT_EQ(5, resource->GetValueVariant().GetInt());

  DestroyUser();
  loop.NextFrame();
  resource->GetChanges();
  EXPECT_EQ(0, resource->GetValueVariant().GetInt());

  CreateUser();  // its values exist already: the first ones serve it
  GetUser()->SetGameMode(GAME_MODE_ADVENTURE, 0);
  GetUser()->_adv_resources[1] = 8;
  loop.NextFrame();
  resource->GetChanges();
  EXPECT_EQ(8, resource->GetValueVariant().GetInt());
  // The second record must have taken over the existing object instead of registering another
  // under the same name. Indicators holding the old pointer then show the new record's 8.
  EXPECT_EQ(resource, Value("GV_RESOURCE_1"));
}

// A plain TEST without the fixture, so neither a fake loop nor a values system exists while the
// record is created, used and destroyed.
TEST(UserWithoutEngineTest, WorksWithoutTheValuesAndObserversSystems) {
  // Checked first, since a values system still alive from elsewhere would make the rest of the
  // test meaningless.
  ASSERT_FALSE(engine::values.IsAlive());
  CreateUser();
  CUser& user = *GetUser();
  EXPECT_EQ(nullptr, user.GetResourceValue(1));
  user._play_mode = PLAY_MODE_TIMED;
  user.SetGameMode(GAME_MODE_ADVENTURE, 0);
  // The slot starts at 0, so adding 2 must give 2 in the slot and 2 in the lives delta, even with
  // nobody to receive an event.
  user.AddResource(5, 2);  // would post an event
  EXPECT_EQ(2, user.GetResource(5));
  EXPECT_EQ(2, user._adv_n_lives_delta);
  DestroyUser();

  // A values system created afterwards holds none of the record's names.
  test::ScopedValuesSystem values;
  EXPECT_EQ(nullptr, values->FindValue("GV_LIVES"));
}

}  // namespace
