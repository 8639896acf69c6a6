// The player's record: modes and their resource arrays, adding and clamping, lives for
// score, availability and unlocking, bad indices, and the record behind the rules' seam.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "engine/systems/observers/ScopedObserversSystem.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_chips.h"
#include "support/GameDepotFixture.h"
#include "support/RecordingLog.h"
#include "systems/IObserver.h"
#include "user/IPlayerRecord.h"
#include "user/user.h"

namespace {

using namespace zant;

// Every notification of the events the record posts, as (event, first value).
class UserResourcesObserver : public IObserver {
public:
  // Only the first value is kept, read as an integer; for event 102 it is the change in lives.
  void OnNotify(int event, const core::variant& value1, const core::variant&) override {
    events.emplace_back(event, value1.GetInt());
  }
  std::vector<std::pair<int, int>> events;
};

// Works on the one record held by CreateUser and DestroyUser, with an adventure depot that sets
// only the score per life. The log and observer system are members, so they exist before SetUp and
// last until after TearDown.
class UserResourcesTest : public ::testing::Test {
protected:
  void SetUp() override {
    observers->Subscribe(&observer, 102);
    // The depot is made before the record. A test that needs another score per life takes both
    // down and builds them again in this order.
    SetScorePerLife(1000);
    CreateUser();
    user = GetUser();
    ASSERT_NE(nullptr, user);
  }
  void TearDown() override {
    DestroyUser();
    DestroyAdventureDepot();
    observers->Unsubscribe(&observer, 0);
  }

  // Replaces the adventure depot with one that holds just this setting; the old one has to go
  // before the new one is created.
  static void SetScorePerLife(int per) {
    DestroyAdventureDepot();
    CreateAdventureDepot(test::XmlRoot("<Adventure><Lives score_per_life='" + std::to_string(per) + "'/></Adventure>"));
  }

  // An adventure in the given play mode with slots 1..6 available.
  void EnterAdventure(PlayMode play_mode = PLAY_MODE_TIMED) {
    // Calling this again while already in adventure changes just the play mode and the flags,
    // because setting the same game mode does nothing.
    user->_play_mode = play_mode;
    user->SetGameMode(GAME_MODE_ADVENTURE, 0);
    // Writing the flags directly leaves the recorded unlock levels alone, which the unlocking test
    // relies on when it calls MakeResourceAvailable itself.
    for (int slot = 1; slot <= 6; ++slot) user->_adv_resource_avails[slot] = true;
  }

  test::ScopedRecordingLog log;
  test::ScopedObserversSystem observers;
  UserResourcesObserver observer;
  // Not owned. It dangles after DestroyUser and must be fetched again whenever a test recreates
  // the record.
  CUser* user = nullptr;
};

// AddResource adds and then holds the sum within the slot's limits. Slots 0, 7, 8 and 9 have
// limits of 0 and 0, so they stay empty. Slot 12 grows although its flag is not set: adding does
// not ask whether a slot is available.
TEST_F(UserResourcesTest, AddingClampsToTheSlotsLimits) {
  EnterAdventure();
  struct Case {
    const char* name;
    int slot;
    int start;
    int amount;
    int expected;
  };
  // The INT_MAX row would overflow a plain int sum, since 9999999 + 2147483647 does not fit; a
  // wrapped negative result would then be clamped to 0 instead of the maximum.
  const Case cases[] = {
      {"slot 0 holds nothing", 0, 0, 5, 0},
      {"slot 7 holds nothing", 7, 0, 5, 0},
      {"slot 8 holds nothing", 8, 0, 5, 0},
      {"slot 9 holds nothing", 9, 0, 5, 0},
      {"a resource grows", 1, 10, 5, 15},
      {"a resource stops at its maximum", 2, 9999990, 100, 9999999},
      {"a loss stops at the minimum", 3, 4, -10, 0},
      {"the score stops at its larger maximum", 4, 99999989, 100, 99999999},
      {"a bonus stops at 200", 12, 199, 5, 200},
      {"an amount near INT_MAX does not wrap", 1, 9999999, INT_MAX, 9999999},
      {"an amount near INT_MIN does not wrap", 1, 5, INT_MIN, 0},
  };
  for (const Case& c : cases) {
    // Written directly so that each case begins at its exact value, whatever the previous case
    // left in the slot.
    user->_adv_resources[c.slot] = c.start;
    user->AddResource(c.slot, c.amount);
    EXPECT_EQ(c.expected, user->GetResource(c.slot)) << c.name;
  }
}

// With limits as wide as int itself, clamping cannot hide a sum computed in too narrow a type.
// INT_MAX plus INT_MIN is -1, the next INT_MIN would pass below the range and stops at INT_MIN,
// and the third stays there.
TEST_F(UserResourcesTest, WideLimitsStillAddWithoutOverflow) {
  EnterAdventure();
  user->SetResourceLimits(1, INT_MIN, INT_MAX);
  user->AddResource(1, INT_MAX);
  user->AddResource(1, INT_MAX);
  EXPECT_EQ(INT_MAX, user->GetResource(1));
  user->AddResource(1, INT_MIN);
  user->AddResource(1, INT_MIN);
  user->AddResource(1, INT_MIN);
  EXPECT_EQ(INT_MIN, user->GetResource(1));
}

// With no mode chosen, the current arrays are not those of any mode, so calls made then must leave
// the adventure's data as it was. An unlock level of -1 means never unlocked.
TEST_F(UserResourcesTest, WithoutACurrentModeNothingChanges) {
  user->AddResource(1, 5);
  user->MakeResourceAvailable(2);
  EXPECT_EQ(0, user->GetResource(1));
  EXPECT_EQ(0, user->_adv_resources[1]);
  EXPECT_FALSE(user->_adv_resource_avails[2]);
  EXPECT_EQ(-1, user->_was_resource_avail_levels[2]);
  user->SetGameMode(GAME_MODE_ADVENTURE, 0);
  user->_adv_resources[10] = 7;
  user->SetGameMode(GAME_MODE_ANY, 0);
  // Bonus 0 is slot 10. The adventure's array is no longer the current one, so its 7 survives.
  user->ResetBonus(0);
  EXPECT_EQ(7, user->_adv_resources[10]);
}

// Slot 6 remembers how many multiples of the score per life were already counted. From 2500 to
// 3100 the multiple goes from 2 to 3, so slot 6 becomes 3 and timed play gains one life. Timeless
// play counts the multiple as well but gives no life.
TEST_F(UserResourcesTest, ScoreGrantsEachLifeOnceInTimedPlayOnly) {
  struct Case {
    PlayMode play_mode;
    int lives_after;
  };
  for (const Case c : {Case{PLAY_MODE_TIMED, 4}, Case{PLAY_MODE_TIMELESS, 3}}) {
    EnterAdventure(c.play_mode);
    user->_adv_resources[4] = 2500;
    user->_adv_resources[5] = 3;
    user->_adv_resources[6] = 2;
    user->AddResource(4, 600);
    EXPECT_EQ(3100, user->GetResource(4));
    EXPECT_EQ(3, user->GetResource(6)) << "play mode " << c.play_mode;
    EXPECT_EQ(c.lives_after, user->GetResource(5)) << "play mode " << c.play_mode;
    // The same multiple reached again grants nothing more.
    user->AddResource(4, 100);
    EXPECT_EQ(c.lives_after, user->GetResource(5)) << "play mode " << c.play_mode;
  }
}

// The lives given are the difference between the new multiple and the one in slot 6: 3500 / 1000 =
// 3 against 0, so lives go from 1 to 4 in a single call.
TEST_F(UserResourcesTest, SeveralMultiplesAtOnceGrantSeveralLives) {
  EnterAdventure();
  user->_adv_resources[5] = 1;
  user->AddResource(4, 3500);
  EXPECT_EQ(3, user->GetResource(6));
  EXPECT_EQ(4, user->GetResource(5));
  EXPECT_EQ(3, user->_adv_n_lives_delta);
}

// A score per life of 0 switches the rule off; it must be tested before dividing by it.
TEST_F(UserResourcesTest, ScoreGrantsNoLifeWithoutScorePerLife) {
  DestroyUser();
  SetScorePerLife(0);
  CreateUser();
  // The pointer from SetUp belonged to the destroyed record, so it is fetched again before use.
  user = GetUser();
  EnterAdventure();
  user->AddResource(4, 50000);
  EXPECT_EQ(0, user->GetResource(6));
  EXPECT_EQ(0, user->GetResource(5));
}

// The posted value is the change after clamping, and a change of 0 is posted too. From 3 lives: 0,
// then -2 leaves 1, then -5 can take only 1, then +2. The counted total is 0 - 2 - 1 + 2 = -1.
TEST_F(UserResourcesTest, EveryLivesChangeInAdventureIsCountedAndPosted) {
  EnterAdventure();
  // A direct write is neither counted nor posted, so the sums start from zero.
  user->_adv_resources[5] = 3;
  user->AddResource(5, 0);
  user->AddResource(5, -2);
  user->AddResource(5, -5);  // only one was left
  user->AddResource(5, 2);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{102, 0}, {102, -2}, {102, -1}, {102, 2}}), observer.events);
  EXPECT_EQ(-1, user->_adv_n_lives_delta);
  EXPECT_EQ(2, user->GetResource(5));
}

// The counter and the event belong to the adventure; in extras the slot changes and nobody is
// told.
TEST_F(UserResourcesTest, LivesOutsideTheAdventureAreNotCounted) {
  user->SetGameMode(GAME_MODE_EXTRAS, 0);
  user->AddResource(5, 2);
  EXPECT_EQ(2, user->GetResource(5));
  EXPECT_TRUE(observer.events.empty());
  EXPECT_EQ(0, user->_adv_n_lives_delta);
}

// AddLives and TakeLives check both game mode and play mode, unlike AddResource, which changes the
// lives slot in extras as well.
TEST_F(UserResourcesTest, LivesAreGivenAndTakenOnlyInTimedAdventure) {
  EnterAdventure(PLAY_MODE_TIMELESS);
  user->AddLives(2);
  EXPECT_EQ(0, user->GetResource(5));
  EnterAdventure(PLAY_MODE_TIMED);
  user->AddLives(2);
  user->TakeLives(1);
  EXPECT_EQ(1, user->GetResource(5));
  // Negating INT_MIN does not fit in an int, so the reversal must not be done in that type. The
  // huge gain then stops at the limit of 999.
  user->TakeLives(INT_MIN);  // a negative take gives
  EXPECT_EQ(999, user->GetResource(5));
  user->SetGameMode(GAME_MODE_EXTRAS, 0);
  user->AddLives(2);
  EXPECT_EQ(0, user->GetResource(5));
}

// A different amount for each mode makes shared storage visible: had two modes used one array, the
// second would read the sum and not its own amount.
TEST_F(UserResourcesTest, EachModeHasItsOwnArrays) {
  struct Case {
    GameMode mode;
    int32_t* resources;
  };
  user->SetBlitzDifficulty(2);
  const Case cases[] = {{GAME_MODE_ADVENTURE, user->_adv_resources},
                        {GAME_MODE_TOURNEY, user->_trn_resources},
                        {GAME_MODE_BLITZ, user->_blz_data[2].resources},
                        {GAME_MODE_EXTRAS, user->_ext_resources},
                        {GAME_MODE_PUZZLE, CUser::s_scratch_resources}};
  int amount = 1;
  for (const Case& c : cases) {
    // A difficulty of 0 leaves the stored one, set to 2 above, in force for the blitz case.
    user->SetGameMode(c.mode, 0);
    user->AddResource(1, amount);
    EXPECT_EQ(amount, c.resources[1]) << "mode " << c.mode;
    EXPECT_EQ(amount, user->GetResource(1)) << "mode " << c.mode;
    ++amount;
  }
  // The scratch array used for puzzle is static and outlives the record, so it is emptied for the
  // tests that follow.
  CUser::s_scratch_resources[1] = 0;
}

// Changing the difficulty during blitz has to move the current arrays as well. SetGameMode does
// not do so when the mode stays the same, because it returns before it looks at its second
// argument.
TEST_F(UserResourcesTest, BlitzDifficultySwitchesOnlyThroughSetBlitzDifficulty) {
  user->_blz_data[1].resources[4] = 100;
  user->_blz_data[2].resources[4] = 200;
  user->SetGameMode(GAME_MODE_BLITZ, 1);
  EXPECT_EQ(100, user->GetResource(4));
  user->SetGameMode(GAME_MODE_BLITZ, 2);  // already blitz: nothing at all
  EXPECT_EQ(1, user->GetBlitzDifficulty());
  EXPECT_EQ(100, user->GetResource(4));
  user->SetBlitzDifficulty(2);
  EXPECT_EQ(200, user->GetResource(4));
  user->SetBlitzDifficulty(0);  // 0 means easy
  EXPECT_EQ(1, user->GetBlitzDifficulty());
  EXPECT_EQ(100, user->GetResource(4));
}

// Entering blitz with no difficulty known changes the mode but not the arrays, as there is no
// blitz entry to point at. The score read is therefore still the tourney's 42.
TEST_F(UserResourcesTest, BlitzWithoutADifficultyKeepsThePreviousArrays) {
  user->SetGameMode(GAME_MODE_TOURNEY, 0);
  user->_trn_resources[4] = 42;
  user->SetGameMode(GAME_MODE_BLITZ, 0);
  EXPECT_EQ(GAME_MODE_BLITZ, user->GetGameMode());
  EXPECT_EQ(42, user->GetResource(4));
  // Outside blitz, a difficulty is stored and used on entering.
  user->SetGameMode(GAME_MODE_ANY, 0);
  user->SetBlitzDifficulty(3);
  user->_blz_data[3].resources[4] = 300;
  user->SetGameMode(GAME_MODE_BLITZ, 0);
  EXPECT_EQ(300, user->GetResource(4));
}

// GetScore goes to the named mode's own array, so no current mode is needed. Without a second
// argument blitz uses the stored difficulty, here 2. Modes that keep no score give 0.
TEST_F(UserResourcesTest, ScoresAreReadPerModeWithoutSwitching) {
  user->_adv_resources[4] = 1;
  user->_trn_resources[4] = 2;
  user->_blz_data[2].resources[4] = 3;
  user->_blz_data[3].resources[4] = 4;
  user->_ext_resources[4] = 5;
  user->SetBlitzDifficulty(2);
  EXPECT_EQ(1, user->GetScore(GAME_MODE_ADVENTURE));
  EXPECT_EQ(2, user->GetScore(GAME_MODE_TOURNEY));
  EXPECT_EQ(3, user->GetScore(GAME_MODE_BLITZ));
  EXPECT_EQ(4, user->GetScore(GAME_MODE_BLITZ, 3));
  EXPECT_EQ(5, user->GetScore(GAME_MODE_EXTRAS));
  EXPECT_EQ(0, user->GetScore(GAME_MODE_ANY));
  EXPECT_EQ(0, user->GetScore(GAME_MODE_PUZZLE));
}

// Adventure, tourney and no mode follow the record's own play mode. Blitz and extras are timed
// whatever it says, and puzzle has none.
TEST_F(UserResourcesTest, PlayModeOfEachGameMode) {
  user->_play_mode = PLAY_MODE_TIMELESS;
  EXPECT_EQ(PLAY_MODE_TIMELESS, user->GetPlayModeOf(GAME_MODE_ANY));
  EXPECT_EQ(PLAY_MODE_TIMELESS, user->GetPlayModeOf(GAME_MODE_ADVENTURE));
  EXPECT_EQ(PLAY_MODE_TIMELESS, user->GetPlayModeOf(GAME_MODE_TOURNEY));
  EXPECT_EQ(PLAY_MODE_TIMED, user->GetPlayModeOf(GAME_MODE_BLITZ));
  EXPECT_EQ(PLAY_MODE_TIMED, user->GetPlayModeOf(GAME_MODE_EXTRAS));
  EXPECT_EQ(PLAY_MODE_NONE, user->GetPlayModeOf(GAME_MODE_PUZZLE));
  user->SetGameMode(GAME_MODE_TOURNEY, 0);
  EXPECT_TRUE(user->IsTimelessPlay());
  user->SetGameMode(GAME_MODE_EXTRAS, 0);
  EXPECT_FALSE(user->IsTimelessPlay());
}

// Two conditions must hold: the slot's flag in the current mode, and a fixed table that says which
// slots exist in which play mode. Slot 13 is for timed play only and slot 19 for timeless only.
TEST_F(UserResourcesTest, AvailabilityNeedsTheFlagAndThePlayModesTable) {
  EnterAdventure();
  // With each flag set, a false answer in the first checks can only come from the table.
  for (int slot = 0; slot < CUser::kResourceCount; ++slot) user->_adv_resource_avails[slot] = true;
  EXPECT_FALSE(user->IsResourceAvailable(PLAY_MODE_TIMED, 19));
  EXPECT_TRUE(user->IsResourceAvailable(PLAY_MODE_TIMED, 13));
  EXPECT_FALSE(user->IsResourceAvailable(PLAY_MODE_TIMELESS, 13));
  EXPECT_TRUE(user->IsResourceAvailable(PLAY_MODE_TIMELESS, 19));
  for (const int slot : {0, 7, 8, 9}) {
    EXPECT_FALSE(user->IsResourceAvailable(PLAY_MODE_TIMED, slot)) << slot;
    EXPECT_FALSE(user->IsResourceAvailable(PLAY_MODE_TIMELESS, slot)) << slot;
  }
  user->_adv_resource_avails[2] = false;
  EXPECT_FALSE(user->IsResourceAvailable(PLAY_MODE_TIMED, 2));
  // Play mode 0: that of the current game mode (timed adventure here).
  EXPECT_FALSE(user->IsResourceAvailable(PLAY_MODE_NONE, 19));
  EXPECT_TRUE(user->IsResourceAvailable(PLAY_MODE_NONE, 18));
  // Puzzle has no play mode: nothing is available.
  user->SetGameMode(GAME_MODE_PUZZLE, 0);
  // Switched on so that the missing play mode alone makes the answer false. These flags are
  // static, hence the loop that clears them afterwards.
  for (int slot = 0; slot < CUser::kResourceCount; ++slot) CUser::s_scratch_resource_avails[slot] = true;
  EXPECT_FALSE(user->IsResourceAvailable(PLAY_MODE_NONE, 1));
  for (bool& available : CUser::s_scratch_resource_avails) available = false;
}

// MakeResourceAvailable records the completed levels plus one, and the slot counts as unlocked
// from that level on. With 4 completed it records 5, so level 4 fails and level 5 passes.
TEST_F(UserResourcesTest, ASlotUnlocksFromTheLevelAfterTheCompletedOnes) {
  // UINT_MAX matters here: the recorded -1 turned into an unsigned number would equal it, so a
  // plain comparison would call the slot unlocked.
  for (const unsigned level : {1u, 5u, 60u, UINT_MAX})
    EXPECT_FALSE(user->IsResourceUnlocked(PLAY_MODE_TIMED, 2, level)) << level;
  EnterAdventure();
  user->_adv_n_completed_levels = 4;
  user->MakeResourceAvailable(2);
  EXPECT_TRUE(user->_adv_resource_avails[2]);
  EXPECT_FALSE(user->IsResourceUnlocked(PLAY_MODE_TIMED, 2, 4));
  EXPECT_TRUE(user->IsResourceUnlocked(PLAY_MODE_TIMED, 2, 5));
  EXPECT_TRUE(user->IsResourceUnlocked(PLAY_MODE_TIMED, 2, UINT_MAX));
  // Made available again later, the earlier level stands.
  user->_adv_n_completed_levels = 9;
  // With 9 completed this would record 10, but the 5 already there is kept, so a slot is not
  // locked again for levels where it was open.
  user->MakeResourceAvailable(2);
  EXPECT_EQ(5, user->_was_resource_avail_levels[2]);
  // The table still decides.
  user->MakeResourceAvailable(19);
  EXPECT_FALSE(user->IsResourceUnlocked(PLAY_MODE_TIMED, 19, 60));
  EXPECT_TRUE(user->IsResourceUnlocked(PLAY_MODE_TIMELESS, 19, 60));
  // Score and lives are unlocked from the first level.
  EXPECT_TRUE(user->IsResourceUnlocked(PLAY_MODE_TIMED, 4, 1));
  // The recorded level is 1, and level 0 lies below it.
  EXPECT_FALSE(user->IsResourceUnlocked(PLAY_MODE_TIMED, 4, 0));
}

// Compares the adventure's amounts among its available slots, with no current mode needed. Slot 2
// is the emptiest but not available, so it is passed over; 1 and 3 tie at 5 and the lower slot
// wins. With nothing available the answer is 0.
TEST_F(UserResourcesTest, ScarcestResourceAmongTheAvailableOnes) {
  EXPECT_EQ(0, user->GetScarcestResource());
  user->_adv_resource_avails[1] = true;
  user->_adv_resource_avails[3] = true;
  user->_adv_resources[1] = 5;
  user->_adv_resources[2] = 0;  // not available
  user->_adv_resources[3] = 5;
  EXPECT_EQ(1, user->GetScarcestResource());
  user->_adv_resources[3] = 4;
  EXPECT_EQ(3, user->GetScarcestResource());
}

// Bonus n lives in slot 10 + n, so bonus 3 is slot 13. Emptying means going to the slot's minimum,
// 2 here and not 0, and full means reaching its maximum.
TEST_F(UserResourcesTest, BonusesAreEmptiedAndFullAgainstTheirLimits) {
  EnterAdventure();
  user->SetResourceLimits(13, 2, 9);
  user->_adv_resources[13] = 9;
  EXPECT_TRUE(user->IsBonusFull(3));
  user->ResetBonus(3);
  EXPECT_EQ(2, user->GetResource(13));
  EXPECT_FALSE(user->IsBonusFull(3));
}

// Prizes have no slot limits, only the range of int: 10 plus INT_MAX stops at INT_MAX.
TEST_F(UserResourcesTest, PrizesAndAuxiliaryNumbersAreKeptBySlot) {
  user->AddPrizeResource(2, 7);
  user->AddPrizeResource(2, 3);
  EXPECT_EQ(10, user->_adv_prize_resources[2]);
  user->AddPrizeResource(2, INT_MAX);
  EXPECT_EQ(INT_MAX, user->_adv_prize_resources[2]);
  user->SetResourceAux(4, 12);
  EXPECT_EQ(12, user->GetResourceAux(4));
}

// Indices from content and saves: outside their range they change nothing and read 0.
TEST_F(UserResourcesTest, OutOfRangeIndicesChangeNothing) {
  EnterAdventure();
  user->SetBlitzDifficulty(1);
  // Flattens the state these calls could change into one list, so a single comparison finds a
  // stray write, including one that lands in a neighbouring array.
  const auto snapshot = [this] {
    std::vector<int> all;
    all.insert(all.end(), std::begin(user->_adv_resources), std::end(user->_adv_resources));
    all.insert(all.end(), std::begin(user->_adv_prize_resources), std::end(user->_adv_prize_resources));
    all.insert(all.end(), std::begin(user->_adv_level_bonus_resources), std::end(user->_adv_level_bonus_resources));
    all.insert(all.end(), std::begin(user->_was_resource_avail_levels), std::end(user->_was_resource_avail_levels));
    all.insert(all.end(), std::begin(user->_resource_aux), std::end(user->_resource_aux));
    for (const CUser::ResourceLimits& limits : user->_resource_limits) {
      all.push_back(limits.min);
      all.push_back(limits.max);
    }
    for (const bool available : user->_adv_resource_avails) all.push_back(available);
    all.push_back(user->_adv_n_completed_levels);
    all.push_back(user->_blz_difficulty);
    return all;
  };
  const std::vector<int> before = snapshot();
  // -1 and 20 lie just outside the 20 slots; the extremes catch a check that does arithmetic on
  // the index before testing it.
  for (const int slot : {-1, 20, INT_MIN, INT_MAX}) {
    user->AddResource(slot, 5);
    user->SetResourceLimits(slot, 1, 2);
    user->MakeResourceAvailable(slot);
    user->AddPrizeResource(slot, 5);
    user->SetResourceAux(slot, 5);
    EXPECT_EQ(0, user->GetResource(slot)) << slot;
    EXPECT_EQ(0, user->GetResourceAux(slot)) << slot;
    EXPECT_FALSE(user->IsResourceAvailable(PLAY_MODE_TIMED, slot)) << slot;
    EXPECT_FALSE(user->IsResourceUnlocked(PLAY_MODE_TIMED, slot, UINT_MAX)) << slot;
    // Starts at 7 so that a call which leaves its outputs untouched is told apart from one that
    // sets them to 0.
    int min = 7, max = 7;
    user->GetResourceLimits(slot, min, max);
    EXPECT_EQ(0, min);
    EXPECT_EQ(0, max);
  }
  for (const int bonus : {-1, 10}) {
    user->ResetBonus(bonus);
    EXPECT_FALSE(user->IsBonusFull(bonus)) << bonus;
  }
  // Difficulties run up to 3, so 4 is the first one past the end. The refused values must not be
  // stored either: the snapshot still holds difficulty 1.
  for (const int difficulty : {-1, 4}) {
    user->SetBlitzDifficulty(difficulty);
    EXPECT_EQ(-1, user->GetLevel(GAME_MODE_BLITZ, difficulty)) << difficulty;
    EXPECT_EQ(0, user->GetScore(GAME_MODE_BLITZ, difficulty)) << difficulty;
  }
  // Slot 1 is available and unlocked from level 1, so false here is due to the play mode alone.
  for (const int play_mode : {-1, 3}) {
    EXPECT_FALSE(user->IsResourceAvailable(static_cast<PlayMode>(play_mode), 1)) << play_mode;
    EXPECT_FALSE(user->IsResourceUnlocked(static_cast<PlayMode>(play_mode), 1, 1)) << play_mode;
  }
  EXPECT_EQ(before, snapshot());
}

// Slot 20 is used twice but logged once, whichever call met it, while 21 is a new value and gets
// its own line. Bonus 20 is logged separately from slot 20, as the two are different kinds of
// index.
TEST_F(UserResourcesTest, ABadIndexIsLoggedOncePerValue) {
  EnterAdventure();
  // Drops what the setup may have logged, since the whole list of errors is compared.
  log->Clear();
  user->GetResource(20);
  user->AddResource(20, 1);
  user->GetResource(21);
  user->ResetBonus(20);
  EXPECT_EQ((std::vector<std::string>{"User: resource slot 20 is out of range; ignored.",
                                      "User: resource slot 21 is out of range; ignored.",
                                      "User: bonus 20 is out of range; ignored."}),
            log->Lines("Error"));
}

// Slots 1, 4, 5 and 6 are unlocked from level 1; the others hold -1 until something unlocks them.
TEST_F(UserResourcesTest, ANewRecordStartsFromItsDefaults) {
  struct Case {
    int slot;
    int min;
    int max;
  };
  const Case limits[] = {{0, 0, 0}, {1, 0, 9999999}, {3, 0, 9999999}, {4, 0, 99999999}, {5, 0, 999}, {6, 0, 999},
                         {7, 0, 0}, {9, 0, 0},       {10, 0, 200},    {18, 0, 200},     {19, 0, 200}};
  for (const Case& c : limits) {
    int min = -1, max = -1;
    user->GetResourceLimits(c.slot, min, max);
    EXPECT_EQ(c.min, min) << c.slot;
    EXPECT_EQ(c.max, max) << c.slot;
  }
  for (int slot = 0; slot < CUser::kResourceCount; ++slot) {
    const bool from_start = slot == 1 || (slot >= 4 && slot <= 6);
    EXPECT_EQ(from_start ? 1 : -1, user->_was_resource_avail_levels[slot]) << slot;
  }
  // Saved with the record, so it must not be left to chance.
  EXPECT_EQ(0, user->_adv_start_epoch_media_level);
  EXPECT_EQ(GAME_MODE_ANY, user->GetGameMode());
  EXPECT_EQ(-1, user->GetLevel());
  // A new record points at the scratch array and not at null, so resource calls made before a mode
  // is chosen have somewhere to look.
  EXPECT_EQ(CUser::s_scratch_resources, user->_cur_resources);
}

// The record behind the rules' seam: the depots read and change the real record.
TEST(UserSeamTest, TheHolderPublishesTheRecordWhileItLives) {
  test::ScopedRecordingLog log;
  // The holder is global, so a record left by another test would make the checks below
  // meaningless.
  ASSERT_EQ(nullptr, GetUser());
  EXPECT_EQ(nullptr, GetPlayerRecord());
  CreateUser();
  ASSERT_NE(nullptr, GetUser());
  // The cast gives the address of the interface part, which need not equal the address of the
  // whole object.
  EXPECT_EQ(static_cast<IPlayerRecord*>(GetUser()), GetPlayerRecord());
  GetUser()->SetBlitzDifficulty(3);
  GetUser()->SetGameMode(GAME_MODE_BLITZ, 0);
  EXPECT_EQ(GAME_MODE_BLITZ, CurrentGameMode());
  EXPECT_EQ(3, CurrentBlitzDifficulty());

  std::vector<std::string> destroyed;
  // The lambda captures nothing, so that it can be passed as a plain function pointer, and reaches
  // the local list through this static pointer.
  static std::vector<std::string>* s_user_seam_destroyed = nullptr;
  // Assigned apart from the declaration: a static is initialized only once, and a repeated run
  // would otherwise keep the address of a list that is gone.
  s_user_seam_destroyed = &destroyed;
  SetDepotDestroyProbe([](const char* type) { s_user_seam_destroyed->push_back(type); });
  DestroyUser();
  // Taken out before the list goes out of scope, as the probe would still write to it.
  SetDepotDestroyProbe(nullptr);
  EXPECT_EQ(std::vector<std::string>{"CUser"}, destroyed);
  EXPECT_EQ(nullptr, GetUser());
  EXPECT_EQ(nullptr, GetPlayerRecord());
  EXPECT_EQ(GAME_MODE_ANY, CurrentGameMode());
  DestroyUser();  // again: nothing
  EXPECT_EQ(nullptr, GetPlayerRecord());
}

// Withdrawing must compare first: DestroyUser clears the published record only if it is its own.
// Clearing it regardless would remove the one published after it.
TEST(UserSeamTest, AnotherRecordPublishedMeanwhileIsLeftInPlace) {
  test::ScopedRecordingLog log;
  CreateUser();
  test::ScopedPlayerRecord fake;
  DestroyUser();
  EXPECT_EQ(&fake.record, GetPlayerRecord());
}

// The chip type and the slot it credits are different numbers: chip 11 credits slot 12, and chip
// 12 credits slot 13.
TEST(UserSeamTest, TheChipsDepotReadsAndChangesTheRecordThroughTheSeam) {
  test::ScopedRecordingLog log;
  // The record has to exist before the depot is built, because loading chip 11 writes its range of
  // 1 to 5 into the record as the limits of slot 12.
  CreateUser();
  CUser& user = *GetUser();
  CChipsDepot chips(test::XmlRoot(
      "<Balls><BonusBall type='11'><ResCredit type='12' amount='1'/><ResRange min_amount='1' max_amount='5'/>"
      "</BonusBall><BonusBall type='12' available='1'><ResCredit type='13' amount='1'/></BonusBall></Balls>"));
  int min = 0, max = 0;
  user.GetResourceLimits(12, min, max);
  EXPECT_EQ(1, min);
  EXPECT_EQ(5, max);

  user.SetGameMode(GAME_MODE_ADVENTURE, 0);
  user._play_mode = PLAY_MODE_TIMED;
  user._adv_n_completed_levels = 2;
  EXPECT_FALSE(chips.IsChipAvailable(11));
  // Making the chip available also makes its slot available in the record. Two levels are
  // completed, so the slot is recorded as unlocked from level 3.
  chips.MakeChipAvailable(11, false);
  EXPECT_TRUE(user.IsResourceAvailable(PLAY_MODE_TIMED, 12));
  EXPECT_EQ(3, user._was_resource_avail_levels[12]);

  // The bonus draw asks the record whether the bonus's slot is available: 12's is not.
  std::vector<ChipDesc> drawn;
  // Chip 12 is marked available in the depot, but its slot 13 is not available in the record, so
  // the draw must leave it out. Chip 11 passes both tests.
  chips.SelectLevelChips(drawn, 3, 2);
  bool has_11 = false, has_12 = false;
  for (const ChipDesc& chip : drawn) {
    has_11 = has_11 || chip.type == 11;
    has_12 = has_12 || chip.type == 12;
  }
  EXPECT_TRUE(has_11);
  EXPECT_FALSE(has_12);
  // The reference taken above is dead after this line, and the local depot is destroyed later than
  // the record.
  DestroyUser();
}

}  // namespace
