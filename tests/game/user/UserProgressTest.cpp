// The player's progress per mode: a level's results applied once, the level-complete
// bonus, advancing with a skip, blitz games with their cups and save points, adventure
// and extras starts, epochs and their restart, and the reports to the hiscores and user
// events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/failure.h"
#include "scenes/game/depots/game_data_adventure.h"
#include "scenes/game/depots/game_data_chips.h"
#include "scenes/game/depots/game_data_common.h"
#include "user/UserProgressFixture.h"

namespace {

using namespace zant;
using test::UserProgressTest;

// Collects what reaches the assertion handler.
std::vector<std::string> g_user_progress_failures;
// The failure handler is a plain function pointer and cannot carry state, so the text goes into
// the file-level list. A null file or text becomes an empty string, and the two are joined as
// "file: text", the exact form that the test of other modes compares.
void UserProgressRecordFailure(int, bool, const char* file, int, const char* text) {
  g_user_progress_failures.push_back(std::string(file ? file : "") + ": " + (text ? text : ""));
}

// Puts the recording handler in place for one scope and gives the earlier one back at its end,
// even when an ASSERT leaves the test early.
class ScopedUserProgressFailures {
public:
  // The initializer reads the old handler before the body replaces it; the other way round the
  // destructor would restore the recorder itself. The list is cleared here, so lines from an
  // earlier test do not count.
  ScopedUserProgressFailures() : _previous(core::GetFailureHandler()) {
    g_user_progress_failures.clear();
    core::SetFailureHandler(&UserProgressRecordFailure);
  }
  ~ScopedUserProgressFailures() { core::SetFailureHandler(_previous); }

private:
  core::failure_handler _previous;
};

// An adventure at the level, in timed play, with slots 1..3 available and a level in play.
void UserProgressPlayAdventureLevel(CUser& user, int level) {
  // This must come first: a fresh start sets the level to 1 and clears the availability flags, so
  // the writes below would be lost if they came before it.
  user.StartAdventure(false, PLAY_MODE_TIMED);
  user.SetGameMode(GAME_MODE_ADVENTURE);
  // The flags are written directly rather than through the unlocking call, so no chip or unlock
  // level is involved in what the tests measure.
  for (int slot = 1; slot <= 3; ++slot) user._adv_resource_avails[slot] = true;
  user._adv_level = level;
  // Comes last because completing and leaving a level act only while one is in play.
  user.StartPlayingLevel();
}

// CompleteLevel moves the playing state to completed, and that state is what makes a second call
// do nothing. Each counter, report and payment is therefore checked after two calls with the same
// statistics.
TEST_F(UserProgressTest, ALevelIsCompletedOnceOnly) {
  UserProgressPlayAdventureLevel(user, 5);
  // A prize collected during the level. Completing adds it to the level's bonus array and to the
  // statistics, and FinishPlayingLevel later moves it into the real resources.
  user._adv_prize_resources[2] = 7;
  LevelPlayStatistics stats;
  stats.time = 33.0f;
  stats.time_left = 40.0f;
  user.CompleteLevel(stats);
  // Copied between the two calls, so the comparison below shows that the second one told the user
  // events nothing, whatever the first one reported.
  const std::vector<std::string> first_events = events.calls;
  user.CompleteLevel(stats);

  EXPECT_EQ(user._adv_playing_level_state, CUser::PLAYING_LEVEL_COMPLETED);
  // 33.0 s is recorded in hundredths, hence 3300; a repeated report would add a second entry.
  EXPECT_EQ(hiscores.calls, std::vector<std::string>{"adventure 5 3300"});
  EXPECT_EQ(events.calls, first_events);
  EXPECT_EQ(user._adv_level_bonus_resources[2], 7);  // the prize is paid in once
  EXPECT_EQ(stats.resources[2], 7);
  // This number follows the level reached, so finishing level 5 gives 5, while the session counter
  // below counts levels finished and gives 1.
  EXPECT_EQ(user._adv_n_completed_levels, 5);
  EXPECT_EQ(user._trn_max_avail_level, 5);
  EXPECT_EQ(user._adv_session_completed_levels, 1);

  // Leaving the level pays the bonus in, without limits, and only while a level is in play.
  const int before = user._adv_resources[2];
  // Moves the 7 into slot 2 and empties the bonus slot. After this no level is in play.
  user.FinishPlayingLevel();
  EXPECT_EQ(user._adv_resources[2], before + 7);
  EXPECT_EQ(user._adv_level_bonus_resources[2], 0);
  // Planted after the level was left: the second call must not pay it, so slot 2 stays at 7 above
  // its old amount.
  user._adv_level_bonus_resources[2] = 9;
  user.FinishPlayingLevel();
  EXPECT_EQ(user._adv_resources[2], before + 7);
}

// The base is time left times time_multiplier, raised by the level's share of the level count when
// level_multiplier is set. Level 5 with 40 s left has a base of 40 * 0.5 = 20 and ends at 23. With
// level_multiplier 0 only the rounding shows: 22.5 becomes 22 and 23.5 becomes 24, where rounding
// halves up would give 23 and 24.
TEST_F(UserProgressTest, TheLevelBonusGrowsWithTheLevelAndTheTimeLeft) {
  struct Case {
    const char* name;
    int level;
    float level_multiplier;
    float time_left;
    int amount;
  };
  // time_multiplier 0.5 throughout; the rounding takes the even neighbour of a half.
  const Case cases[] = {
      {"level 5 of 60, multiplier 2", 5, 2.0f, 40.0f, 23},
      {"a half rounds down to even", 1, 0.0f, 45.0f, 22},
      {"a half rounds up to even", 1, 0.0f, 47.0f, 24},
      {"no time left", 30, 2.0f, 0.0f, 0},
  };
  for (const Case& c : cases) {
    // A new record for each case, since a completed level leaves counters and resources behind.
    // The depot is shared, so its multipliers are set again on each pass.
    CUser record;
    GetAdventureDepot()->level_multiplier = c.level_multiplier;
    GetAdventureDepot()->time_multiplier = 0.5f;
    UserProgressPlayAdventureLevel(record, c.level);
    // Set after the helper, because starting an adventure zeroes the resources. Slots 2 and 3 tie
    // at 10 and the lower slot is chosen, so the expected type is 2.
    record._adv_resources[1] = 50;
    record._adv_resources[2] = 10;  // the scarcest
    record._adv_resources[3] = 10;
    LevelPlayStatistics stats;
    stats.time_left = c.time_left;
    record.CompleteLevel(stats);
    EXPECT_EQ(stats.bonus_resource_type, 2) << c.name;
    EXPECT_EQ(stats.bonus_resource_amount, c.amount) << c.name;
    // The bonus reaches the resources only here; in the first case slot 2 goes from 10 to 33.
    record.FinishPlayingLevel();
    EXPECT_EQ(record._adv_resources[2], 10 + c.amount) << c.name;
  }
}

// Two ways to miss a normal bonus. Timeless play gives none and clears the fields, while timed
// play with no available slot still computes an amount but names slot 0 as its type.
TEST_F(UserProgressTest, TheLevelBonusNeedsTimedPlayAndAnAvailableResource) {
  GetAdventureDepot()->time_multiplier = 0.5f;
  UserProgressPlayAdventureLevel(user, 5);
  // Changed while the level is already in play: CompleteLevel looks at the play mode at the moment
  // of completion, not at the one the level began with.
  user._play_mode = PLAY_MODE_TIMELESS;
  LevelPlayStatistics timeless;
  // Callers may reuse a statistics object, so the 3 and 99 must be overwritten with zeros even
  // though no bonus is granted. Otherwise an old bonus would be shown or paid again.
  timeless.bonus_resource_type = 3;  // left from an earlier level
  timeless.bonus_resource_amount = 99;
  timeless.time_left = 40.0f;
  user.CompleteLevel(timeless);
  EXPECT_EQ(timeless.bonus_resource_type, 0);
  EXPECT_EQ(timeless.bonus_resource_amount, 0);
  EXPECT_TRUE(hiscores.calls.empty());  // level times are kept for timed play only

  CUser none_available;
  none_available.StartAdventure(false, PLAY_MODE_TIMED);
  none_available.SetGameMode(GAME_MODE_ADVENTURE);
  // A fresh adventure makes slot 1 available, so it has to be switched off to leave the choice of
  // the scarcest resource empty.
  none_available._adv_resource_avails[1] = false;
  none_available.StartPlayingLevel();
  LevelPlayStatistics stats;
  stats.time_left = 40.0f;
  none_available.CompleteLevel(stats);
  EXPECT_EQ(stats.bonus_resource_type, 0);
  EXPECT_GT(stats.bonus_resource_amount, 0);
  // The amount is parked in slot 0 of the bonus array, which matches the type 0 reported in the
  // statistics.
  EXPECT_EQ(none_available._adv_level_bonus_resources[0], stats.bonus_resource_amount);
}

// With no levels in the depot, the level's share of the level count has nothing to divide by, so
// level_multiplier 2 is left out and 40 * 0.5 = 20 remains. Slots 1 to 3 all hold zero, and the
// tie goes to slot 1.
TEST_F(UserProgressTest, WithoutAdventureLevelsTheBonusIsTheTimeAlone) {
  // The fixture has already made an adventure depot with 60 levels; it is removed before the one
  // without a Levels element takes its place.
  DestroyAdventureDepot();
  CreateAdventureDepot(
      test::XmlRoot("<Adventure><LevelComplete time_multiplier='0.5' level_multiplier='2'/></Adventure>"));
  UserProgressPlayAdventureLevel(user, 5);
  LevelPlayStatistics stats;
  stats.time_left = 40.0f;
  user.CompleteLevel(stats);
  EXPECT_EQ(stats.bonus_resource_type, 1);
  EXPECT_EQ(stats.bonus_resource_amount, 20);
}

// The two modes treat the time differently. A tourney time is cut to whole seconds, so 12.9 s
// arrives as 12 s and is recorded as 1200, while an extras time keeps its fraction and 7.25 s is
// recorded as 725.
TEST_F(UserProgressTest, TourneyAndExtrasResultsReachTheHiscores) {
  user.SetGameMode(GAME_MODE_TOURNEY);
  user.StartTourneyLevel(4);
  user.StartPlayingLevel();
  LevelPlayStatistics stats;
  stats.time = 12.9f;
  user.CompleteLevel(stats);

  user.StartExtras();
  user.SetGameMode(GAME_MODE_EXTRAS);
  user.StartPlayingLevel();
  stats.time = 7.25f;
  user.CompleteLevel(stats);

  EXPECT_EQ(hiscores.calls, (std::vector<std::string>{"tourney 4 1200", "extras 1 725"}));
  // Both levels are told to the user events, but with type 0 and amount 0, since the level bonus
  // belongs to the adventure.
  EXPECT_EQ(events.calls, (std::vector<std::string>{"level completed 0 0", "level completed 0 0"}));
}

// A save point moves when a won level lifts the win count to a cup not reached before. Win 1
// reaches cup 0 and saves 100, win 2 stays within that cup and saves nothing, win 3 reaches cup 1
// and saves 300. Time left above zero is what makes a level won.
TEST_F(UserProgressTest, ABlitzSavePointNeedsAWonLevelReachingANewCup) {
  user.SetBlitzDifficulty(2);
  user.StartBlitz(false);
  user.SetGameMode(GAME_MODE_BLITZ);
  // A reference into the record's own array, indexed by difficulty, so it shows what each call
  // changes without being read again.
  CUser::BlitzData& data = user._blz_data[2];
  ASSERT_EQ(data.n_wins, 0);
  struct Step {
    float time_left;
    int score;
    int n_wins;
    int save_point;
    int save_score;
  };
  // Cups from 0, 3 and 6 wins: the first won level already reaches cup 0.
  const Step steps[] = {
      {5.0f, 100, 1, 0, 100}, {0.0f, 150, 1, 0, 100},  // lost: nothing moves
      {5.0f, 200, 2, 0, 100}, {5.0f, 300, 3, 1, 300},  // a new cup
      {5.0f, 400, 4, 1, 300}, {0.0f, 500, 4, 1, 300},
  };
  for (const Step& step : steps) {
    user.StartPlayingLevel();
    // The score is written before CompleteLevel because that call copies it to the save point; a
    // later value would not be seen.
    data.resources[CUser::RESOURCE_SCORE] = step.score;
    LevelPlayStatistics stats;
    stats.time_left = step.time_left;
    user.CompleteLevel(stats);
    // Needed on each pass: it closes the level so that the next StartPlayingLevel opens a new one
    // that can be completed.
    user.FinishPlayingLevel();
    EXPECT_EQ(data.n_wins, step.n_wins) << step.score;
    EXPECT_EQ(data.save_point, step.save_point) << step.score;
    EXPECT_EQ(data.save_score, step.save_score) << step.score;
  }
  // Cup 1 starts at level 4, so a restart goes there and not to the level being played when the
  // cup was reached. The restart score is the 300 saved with the cup.
  EXPECT_EQ(data.restart_level, 4);
  EXPECT_EQ(data.restart_resources[CUser::RESOURCE_SCORE], 300);
  EXPECT_EQ(events.calls.size(), 6u);  // told of every completed level, won or lost
}

// The skip is added to the ordinary step of one, and the sum is held at the mode's last level.
// From 55 a skip of 10 would reach 66 and stops at 60; extras from 10 with 25 would reach 36 and
// stops at 30. The pending skip is set to zero afterwards.
TEST_F(UserProgressTest, ASkipIsCappedAtTheLastLevelAndClearedByAnyMode) {
  user._adv_level = 55;
  user._levels_to_skip = 10;
  user.AdvanceLevel(GAME_MODE_ADVENTURE);
  EXPECT_EQ(user._adv_level, 60);
  EXPECT_EQ(user._levels_to_skip, 0);
  user.AdvanceLevel(GAME_MODE_ADVENTURE);
  EXPECT_EQ(user._adv_level, 61);  // without a skip the level is not capped

  // The tourney makes no use of a skip but must still clear it, or it would leak into the next
  // mode that advances.
  user._levels_to_skip = 25;
  user.AdvanceLevel(GAME_MODE_TOURNEY);
  EXPECT_EQ(user._levels_to_skip, 0);

  user._ext_level = 10;
  user._levels_to_skip = 25;
  user.AdvanceLevel(GAME_MODE_EXTRAS);
  EXPECT_EQ(user._ext_level, 30);

  user.SetBlitzDifficulty(1);
  user.StartBlitz(false);
  user._levels_to_skip = 10;
  user.AdvanceLevel(GAME_MODE_BLITZ);
  // Level 1, the usual step and ten skipped levels give 12.
  EXPECT_EQ(user._blz_data[1].level, 12);  // blitz has no last level
  int min = 0, max = 0;
  user.GetResourceLimits(CUser::RESOURCE_LAST_CHANCE, min, max);
  // After an advance in blitz the last-chance slot stands at its upper limit.
  EXPECT_EQ(user._blz_data[1].resources[CUser::RESOURCE_LAST_CHANCE], max);
}

// The save point decides where a game begins. Without one the game starts at level 1 with no
// score; with one, the cup supplies the start level, the win count and the number of ready
// bonuses, and the saved score is brought back.
TEST_F(UserProgressTest, ABlitzGameStartsFromItsSavePointOrFromTheFirstLevel) {
  user.SetBlitzDifficulty(3);
  CUser::BlitzData& data = user._blz_data[3];
  // A saved score alone must not matter, since the save point still says that no cup was reached.
  data.save_score = 777;  // never reached a cup: the score is not restored
  user.StartBlitz(true);
  EXPECT_EQ(data.start_level, 1);
  EXPECT_EQ(data.level, 1);
  EXPECT_EQ(data.n_wins, 0);
  EXPECT_EQ(data.resources[CUser::RESOURCE_SCORE], 0);
  EXPECT_TRUE(data.resource_avails[CUser::RESOURCE_SCORE]);
  EXPECT_TRUE(data.resource_avails[CUser::RESOURCE_LAST_CHANCE]);
  EXPECT_EQ(data.restart_level, 1);

  // From cup 1 (start level 4, two bonuses ready) with bonuses 0, 2 and 3 unlocked.
  for (int slot : {10, 12, 13}) user._was_resource_avail_levels[slot] = 1;
  data.save_point = 1;
  data.save_score = 500;
  // The second argument names the difficulty. Two ready bonuses go to the first two unlocked ones
  // in slot order, so slots 10 and 12 are filled and 13 is not. Counting slot numbers instead
  // would have picked 10 and the locked 11.
  user.StartBlitz(true, 3);
  EXPECT_EQ(data.start_level, 4);
  EXPECT_EQ(data.n_wins, 3);
  EXPECT_EQ(data.resources[CUser::RESOURCE_SCORE], 500);
  int min = 0, max = 0;
  user.GetResourceLimits(10, min, max);
  EXPECT_EQ(data.resources[10], max);
  EXPECT_EQ(data.resources[12], max);
  EXPECT_EQ(data.resources[13], 0);  // past the cup's two ready bonuses
  EXPECT_FALSE(data.resource_avails[11]);
  EXPECT_EQ(data.restart_resources[CUser::RESOURCE_SCORE], 500);

  // A restart goes back to the same point after the game moved on.
  data.level = 9;
  data.resources[CUser::RESOURCE_SCORE] = 900;
  // Level and score were moved on to 9 and 900 above; the restart brings back 4 and 500 from the
  // values kept when the game started.
  user.RestartBlitz();
  EXPECT_EQ(data.level, 4);
  EXPECT_EQ(data.n_wins, 3);
  EXPECT_EQ(data.resources[CUser::RESOURCE_SCORE], 500);
  EXPECT_EQ(data.resources[10], max);
}

// A start level of -1 marks that no game runs, and FinishBlitz returns at once on it. Otherwise it
// reports to the hiscores if there are wins, then clears the game whether or not it reported.
TEST_F(UserProgressTest, FinishingABlitzGameEntersItsResultOnlyWithWins) {
  user.SetBlitzDifficulty(1);
  CUser::BlitzData& data = user._blz_data[1];

  data.level = 5;  // no game runs (start level -1): nothing at all
  data.n_wins = 4;
  user.FinishBlitz();
  EXPECT_EQ(data.level, 5);
  EXPECT_EQ(data.n_wins, 4);

  user.StartBlitz(false);
  user.FinishBlitz();  // no wins: no result
  EXPECT_TRUE(hiscores.calls.empty());
  EXPECT_EQ(data.start_level, -1);

  user.StartBlitz(false);
  user.SetGameMode(GAME_MODE_BLITZ);
  user.StartPlayingLevel();
  // Set after StartBlitz, which gives the game its own win count and score and would overwrite
  // these.
  data.n_wins = 2;
  data.resources[CUser::RESOURCE_SCORE] = 640;
  user.FinishBlitz(1);
  EXPECT_EQ(hiscores.calls, std::vector<std::string>{"blitz 1 2 640"});
  // The game ended with a level still in play, so finishing must close that level too; otherwise
  // it would still count as being played with no game behind it.
  EXPECT_EQ(data.playing_level_state, CUser::PLAYING_LEVEL_NONE);
  EXPECT_EQ(data.start_level, -1);
  EXPECT_EQ(data.level, -1);
  EXPECT_EQ(data.n_wins, 0);
}

// The first argument chooses between a fresh start and one that keeps the city. Both reset the
// level, resources, prizes and completed count. Plans, trophies, available slots, chips, epoch and
// the intro flag survive only when it is true.
TEST_F(UserProgressTest, AnAdventureStartsAfreshOrKeepsTheCityAndTrophies) {
  user._adv_is_started = true;
  user._adv_level = 9;
  // A running adventure blocks the start, so the level stays at 9. The flag has to be cleared
  // before a start can have an effect.
  user.StartAdventure(false, PLAY_MODE_TIMELESS);  // one is running: nothing happens
  EXPECT_EQ(user._adv_level, 9);
  user._adv_is_started = false;

  for (const bool keep : {false, true}) {
    CUser record;
    record._was_intro_shown = true;
    record._adv_resource_avails[2] = true;
    record._adv_resources[1] = 40;
    record._adv_prize_resources[3] = 2;
    record._adv_n_completed_levels = 12;
    record._i_epoch = 1;
    record.GivePlan("mill");
    record.AddTrophy("first", {});
    record._media_level = 8;
    // The chips depot outlives the record made in each pass, so it is put back to its initial
    // state before chip 4 is given. Without this, one pass could decide the result of the next.
    GetChipsDepot()->ResetState();
    GetChipsDepot()->MakeChipAvailable(4, false);
    // Cleared after the setup, so that the reports and notifications checked below come from
    // StartAdventure alone.
    events.calls.clear();
    receivers.observers.events.clear();

    record.StartAdventure(keep, PLAY_MODE_TIMELESS);
    const char* name = keep ? "kept" : "fresh";
    EXPECT_EQ(record._play_mode, PLAY_MODE_TIMELESS) << name;
    EXPECT_EQ(record._adv_level, 1) << name;
    EXPECT_EQ(record._adv_resources[1], 0) << name;
    EXPECT_EQ(record._adv_resources[CUser::RESOURCE_LIVES], 3) << name;
    EXPECT_EQ(record._adv_prize_resources[3], 0) << name;
    EXPECT_EQ(record._adv_n_completed_levels, 0) << name;
    EXPECT_EQ(record._adv_cur_scene, CUser::RESUME_SCENE_GAME) << name;
    EXPECT_TRUE(record._adv_is_started) << name;
    EXPECT_EQ(Observed(103).size(), 1u) << name;
    EXPECT_EQ(record._adv_start_epoch_level, 1) << name;
    EXPECT_EQ(record._was_intro_shown, keep) << name;
    EXPECT_EQ(record._adv_resource_avails[2], keep) << name;
    // A fresh start switches this slot on. A kept one leaves the flags as they were, and this
    // record never had it set.
    EXPECT_EQ(record._adv_resource_avails[CUser::RESOURCE_LIVES_FOR_SCORE], !keep) << name;
    EXPECT_EQ(record._i_epoch, keep ? 1 : 0) << name;
    EXPECT_EQ(record.HasConstructionPlan("mill"), keep) << name;
    EXPECT_EQ(record.HasTrophy("first"), keep) << name;
    // A fresh start opens the first epoch's look, beginning at level 1; a kept one opens no look
    // and leaves 0.
    EXPECT_EQ(record._media_level, keep ? 0 : 1) << name;
    EXPECT_EQ(GetChipsDepot()->IsChipAvailable(4), keep) << name;
    // The lifespan reset must be the first thing told to the user events on a fresh start, and
    // must not lead the calls on a kept one. The empty check guards front().
    const bool reset = !events.calls.empty() && events.calls.front() == "reset lifespan 1";
    EXPECT_EQ(reset, !keep) << name;
  }
}

// Each regular epoch adds one entry to the media history, while the epoch index runs on to the
// number of regular epochs, here 2, and stops there.
TEST_F(UserProgressTest, AFreshAdventureOpensTheFirstEpochsLook) {
  user.StartAdventure(false, PLAY_MODE_TIMED);
  ASSERT_EQ(user._media_history.size(), 1u);
  EXPECT_EQ(user._media_history[0].level, 1);
  EXPECT_EQ(user._media_history[0].background, 4);
  EXPECT_EQ(user._media_history[0].music, "tune_a");

  user._adv_level = 6;
  user.OpenNextEpoch();
  EXPECT_EQ(user._i_epoch, 1);
  ASSERT_EQ(user._media_history.size(), 2u);
  // The new look begins with the level after the current one: level 6 is played, so the entry says
  // 7.
  EXPECT_EQ(user._media_history[1].level, 7);
  EXPECT_EQ(user._media_history[1].background, 5);

  user.OpenNextEpoch();  // into the final stage: no epoch brings a look
  EXPECT_EQ(user._i_epoch, 2);
  EXPECT_EQ(user._media_history.size(), 2u);
  EXPECT_TRUE(user.AreAllEpochsPassed());
  user.OpenNextEpoch();
  EXPECT_EQ(user._i_epoch, 2);
}

// OpenNextEpoch takes a snapshot of the progress, and RestartEpoch puts it back. The test sets one
// group of values before the epoch opens and a different one after it, so each check tells the
// snapshot from the later state.
TEST_F(UserProgressTest, RestartingAnEpochReturnsToItsStart) {
  // The recorder hands out these two states when the epoch opens, which is why the restart must
  // return two of them.
  events.states.resize(2);
  user.StartAdventure(false, PLAY_MODE_TIMED);
  user._adv_level = 6;
  user._adv_n_completed_levels = 5;
  user._adv_n_lives_delta = -2;
  user._adv_resources[1] = 30;
  user._adv_resource_avails[2] = true;
  user._adv_prize_resources[1] = 4;
  user.GivePlan("mill");
  user.AddTrophy("first", {});
  const int media_level = user._media_level;  // the epoch's own look comes after the snapshot
  // The dividing line of the test: what was set above belongs to the snapshot, what follows must
  // be undone.
  user.OpenNextEpoch();
  ASSERT_NE(user._media_level, media_level);

  user._adv_level = 11;
  user._adv_n_completed_levels = 10;
  user._adv_n_lives_delta = -5;
  user._adv_resources[1] = 90;
  user._adv_resources[CUser::RESOURCE_LIVES] = 0;
  user._adv_resource_avails[3] = true;
  user._adv_prize_resources[1] = 8;
  user.BuyConstruction("mill");
  // Buying the mill in timed play gives chip 3. This must hold first, or finding the chip missing
  // after the restart would prove nothing.
  ASSERT_TRUE(GetChipsDepot()->IsChipAvailable(3));
  user.AddTrophy("second", {});
  // Cleared so that the check at the end shows the restart setting it again.
  user._adv_is_started = false;
  events.calls.clear();
  receivers.observers.events.clear();

  user.RestartEpoch();
  EXPECT_EQ(user._adv_level, 6);
  EXPECT_EQ(user._adv_n_completed_levels, 5);
  EXPECT_EQ(user._adv_n_lives_delta, -2);
  EXPECT_EQ(user._adv_resources[1], 30);
  EXPECT_EQ(user._adv_resources[CUser::RESOURCE_LIVES], 3);
  EXPECT_FALSE(user._adv_resource_avails[3]);
  EXPECT_TRUE(user._adv_resource_avails[2]);
  EXPECT_EQ(user._adv_prize_resources[1], 4);
  EXPECT_TRUE(user.HasConstructionPlan("mill"));
  EXPECT_FALSE(user.IsConstructionBought("mill"));
  // Chip availability lives in the chips depot and not in the record, so restoring the record's
  // fields alone would leave this chip behind.
  EXPECT_FALSE(GetChipsDepot()->IsChipAvailable(3));  // the chip bought since is taken back
  EXPECT_TRUE(user.HasTrophy("first"));
  EXPECT_FALSE(user.HasTrophy("second"));
  EXPECT_FALSE(user._has_not_shown_trophies);
  EXPECT_EQ(user._media_level, media_level);
  EXPECT_EQ(user._media_history.size(), 3u);  // the history itself stays
  EXPECT_EQ(events.calls, std::vector<std::string>{"restore states 2"});
  EXPECT_EQ(Observed(103).size(), 1u);
  EXPECT_TRUE(user._adv_is_started);
  EXPECT_EQ(user._adv_cur_scene, CUser::RESUME_SCENE_GAME);
}

// Once the adventure has been completed, the snapshot is no longer put back: level 20 and the 70
// in slot 1 stay. Lives return to the starting 3, their counted change to 0, and no event 103 is
// posted, but the adventure counts as started again.
TEST_F(UserProgressTest, AfterTheAdventureWasCompletedARestartOnlyResetsTheLives) {
  user.StartAdventure(false, PLAY_MODE_TIMED);
  user._adv_level = 20;
  user._adv_n_lives_delta = -4;
  user._adv_resources[CUser::RESOURCE_LIVES] = 1;
  user._adv_resources[1] = 70;
  user.CompleteAdventure();
  ASSERT_TRUE(user._adv_was_completed);
  receivers.observers.events.clear();

  user.RestartEpoch();
  EXPECT_EQ(user._adv_level, 20);
  EXPECT_EQ(user._adv_resources[1], 70);
  EXPECT_EQ(user._adv_n_lives_delta, 0);
  EXPECT_EQ(user._adv_resources[CUser::RESOURCE_LIVES], 3);
  EXPECT_TRUE(Observed(103).empty());
  EXPECT_TRUE(user._adv_is_started);
  EXPECT_FALSE(user._adv_is_finished);
}

// A bonus slot opens in extras when its recorded unlock level lies within the adventure's levels,
// as 40 of 60 does; -1 fails. Slots 1 to 6 are open whatever the record says.
TEST_F(UserProgressTest, ExtrasStartWithTheBonusesTheAdventureUnlocked) {
  user._was_resource_avail_levels[11] = 40;  // within the 60 adventure levels
  user._was_resource_avail_levels[12] = -1;  // never
  user.StartExtras();
  EXPECT_EQ(user._ext_level, 1);
  EXPECT_TRUE(user._ext_resource_avails[11]);
  EXPECT_FALSE(user._ext_resource_avails[12]);
  for (int slot = 1; slot <= 6; ++slot) EXPECT_TRUE(user._ext_resource_avails[slot]) << slot;
  EXPECT_EQ(user._ext_resources[CUser::RESOURCE_LIVES], 3);
  EXPECT_EQ(user._ext_cur_scene, CUser::RESUME_SCENE_GAME);
  user.CompleteExtras();
  EXPECT_TRUE(user._ext_was_completed);
  EXPECT_FALSE(user._ext_is_started);
}

// Starting a tourney level without an argument takes the stored choice, or level 1 when there is
// none. It empties the resources except the score and leaves only the chosen bonus slot available.
TEST_F(UserProgressTest, TheTourneyLevelKeepsItsChoiceAndOneResource) {
  user.StartTourneyLevel();
  EXPECT_EQ(user._trn_level, 1);  // none chosen
  user.SetTourneyChoice(0, 3, 3, 15.5f);
  user.SetTourneyBonus(12);
  user.SetTourneyBonus(20);  // past the slots: logged and ignored
  EXPECT_EQ(user.GetTourneyResourceType(), 12);
  user._trn_resources[CUser::RESOURCE_SCORE] = 55;
  user._trn_resources[1] = 9;
  user.StartTourneyLevel();
  EXPECT_EQ(user._trn_level, 3);
  EXPECT_EQ(user._trn_resources[1], 0);
  EXPECT_EQ(user._trn_resources[CUser::RESOURCE_SCORE], 55);
  for (int slot = 0; slot < CUser::kResourceCount; ++slot) {
    // The score slot is left out because the test makes no claim about its flag.
    if (slot == CUser::RESOURCE_SCORE) continue;
    EXPECT_EQ(user._trn_resource_avails[slot], slot == 12) << slot;
  }
}

// Modes without progress of their own go through the invalid-mode report instead of touching
// another mode's data. Queries still answer, with -1 and false.
TEST_F(UserProgressTest, OtherModesAreReportedAndChangeNothing) {
  // Must be declared before the calls, or the reports would go to the handler in place until then.
  const ScopedUserProgressFailures failures;
  LevelPlayStatistics stats;
  for (const GameMode mode : {GAME_MODE_ANY, GAME_MODE_PUZZLE, static_cast<GameMode>(9)}) {
    user.SetLevel(4, mode);
    user.StartPlayingLevel(mode);
    user.CompleteLevel(stats, mode);
    user.FinishPlayingLevel(mode);
    user.AdvanceLevel(mode);
    EXPECT_EQ(user.GetLevel(mode), -1) << mode;
    EXPECT_FALSE(user.IsPlayingLevel(mode)) << mode;
  }
  // Three modes times the five changing calls make 15, so GetLevel and IsPlayingLevel answer
  // without a report.
  ASSERT_EQ(g_user_progress_failures.size(), 15u);
  for (const std::string& line : g_user_progress_failures)
    EXPECT_EQ(line, "game-code/src/user/user: User: invalid game mode.");
  EXPECT_EQ(user._adv_level, 1);
  EXPECT_EQ(user._ext_level, -1);
  EXPECT_TRUE(hiscores.calls.empty());
  EXPECT_TRUE(events.calls.empty());
}

// The difficulty is used as an index into the blitz array, so each call has to check it first.
// With 7 nothing is read or written there, and the errors go to the log.
TEST_F(UserProgressTest, ABadBlitzDifficultyChangesNothing) {
  // Written straight into the field, because SetBlitzDifficulty would refuse it.
  user._blz_difficulty = 7;  // as a damaged save may hold it
  user.SetGameMode(GAME_MODE_BLITZ);
  user.StartPlayingLevel();
  user.AdvanceLevel();
  user.StartBlitz(false);
  user.RestartBlitz();
  user.FinishBlitz();
  EXPECT_EQ(user.GetLevel(), -1);
  EXPECT_FALSE(user.IsPlayingLevel());
  EXPECT_EQ(user.GetBlitzShownCup(), "");
  user.SetBlitzShownCup("cup_01", 5);
  EXPECT_EQ(user.GetBlitzShownCup(5), "");
  for (const CUser::BlitzData& data : user._blz_data) {
    EXPECT_EQ(data.level, -1);
    EXPECT_EQ(data.start_level, -1);
  }
  EXPECT_FALSE(log->Lines("Error").empty());
}

// The amount told is the change that took place, not the one asked for: the score stops at its
// maximum of 99999999, so a request for 100000000 is reported as 99999999.
TEST_F(UserProgressTest, OnlyResourceGainsReachTheUserEvents) {
  user.SetGameMode(GAME_MODE_EXTRAS);
  user.AddResource(1, 5);
  user.AddResource(1, -2);  // a loss is silent
  user.AddResource(1, 0);
  user.AddResource(CUser::RESOURCE_SCORE, 100000000);  // only the part that fits
  user.SetGameMode(GAME_MODE_ANY);
  user.AddResource(1, 5);  // no mode: no change, nothing told
  EXPECT_EQ(events.calls, (std::vector<std::string>{"gained 1 5", "gained 4 99999999"}));
}

// Hiscores and user events are optional, so each place that reports to them must cope with a null
// pointer. The calls below pass through those places in turn.
TEST_F(UserProgressTest, WithNothingPluggedInTheRecordStillPlays) {
  SetPlayerHiscores(nullptr);
  SetPlayerUserEvents(nullptr);
  UserProgressPlayAdventureLevel(user, 3);
  LevelPlayStatistics stats;
  stats.time_left = 10.0f;
  user.CompleteLevel(stats);
  user.FinishPlayingLevel();
  user.OpenNextEpoch();
  user.RestartEpoch();
  user.SetBlitzDifficulty(1);
  user.StartBlitz(false);
  // Wins are needed for FinishBlitz to reach the hiscores step; with none it would skip it and the
  // null case would go untried.
  user._blz_data[1].n_wins = 3;
  user.FinishBlitz();
  user.AddResource(1, 5);
  EXPECT_EQ(user._adv_n_completed_levels, 3);
  // With no user events to ask, the epoch's snapshot holds no states, and the restart had none to
  // give back.
  EXPECT_TRUE(user._adv_start_epoch_user_events.empty());
  EXPECT_EQ(user._blz_data[1].start_level, -1);
  EXPECT_TRUE(hiscores.calls.empty());
  EXPECT_TRUE(events.calls.empty());
}

}  // namespace
