// The player's progress per mode: levels and their playing state, level results, the
// adventure's epochs and their restart, the tourney choice, blitz games and extras.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/failure.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_adventure.h"
#include "scenes/game/depots/game_data_blitz.h"
#include "scenes/game/depots/game_data_chips.h"
#include "scenes/game/depots/game_data_common.h"
#include "scenes/game/level_play_statistics.h"
#include "scenes/shop/epochs_depot.h"
#include "systems/IObservers.h"
#include "systems/engine.h"
#include "user/IPlayerHiscores.h"
#include "user/IPlayerUserEvents.h"
#include "user/user.h"
#include "user/user_event_state.h"
#include "user/user_profiles.h"

namespace {

// Reported under the record's own name, wherever the caller is.
const char* const kUserProgressSource = "game-code/src/user/user";
// Tells the trophy room that the trophies were reset.
constexpr int kUserProgressTrophiesResetEvent = 103;

// Keeps the player's place in the adventure, tourney, blitz and extras. A level runs from
// StartPlayingLevel through CompleteLevel, which books its results, to FinishPlayingLevel, and
// AdvanceLevel moves the level number on. In these calls GAME_MODE_ANY means the current mode and
// blitz difficulty 0 the current one. The adventure also keeps a snapshot, written by
// SaveEpochStart and put back by RestartEpoch, while each blitz difficulty has its own save point
// and restart state. Absent depots and services are replaced by neutral values or skipped.
void UserProgressReportInvalidMode(int line) {
  zant::core::ReportFailure(zant::core::failure_error, true, kUserProgressSource, line, "User: invalid game mode.");
}

// Sums that content and saves can push past the int range stay at its ends.
int32_t UserProgressSaturatedSum(int64_t a, int64_t b) {
  // The sum of two 32-bit values always fits in 64 bits, so it is exact before it is cut to the
  // int range.
  const int64_t sum = a + b;
  return static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Gives 0 without the depot, and UserProgressCapLevel then caps every level to 0.
unsigned UserProgressLevelCount(GameMode mode) {
  const CGameCommonDepot* common = GetCommonDepot();
  return common ? common->GetLevelCount(mode) : 0;
}

int UserProgressStartLives() {
  const CGameCommonDepot* common = GetCommonDepot();
  return common ? common->start_lives : 0;
}

float UserProgressBlitzTimeRate(int level, int difficulty) {
  const CGameBlitzDepot* blitz = GetBlitzDepot();
  return blitz ? blitz->GetTimeRate(static_cast<unsigned>(level), static_cast<unsigned>(difficulty)) : 1.0f;
}

// The smaller of a level count and a level, compared unsigned as the saved levels are.
int32_t UserProgressCapLevel(unsigned count, int64_t level) {
  // A negative level turns into a huge unsigned one and ends at the count: with 60 levels, 12
  // stays 12 and -1 becomes 60. The 64-bit parameter lets callers add to a level without
  // overflowing first.
  const uint32_t as_unsigned = static_cast<uint32_t>(level);
  return static_cast<int32_t>(std::min<uint32_t>(count, as_unsigned));
}

// Rounds half to even in the default rounding mode; out-of-range and NaN amounts end at
// the int range (NaN at 0) instead of being undefined.
int32_t UserProgressRoundAmount(double amount) {
  if (std::isnan(amount)) return 0;
  // A double holds both int limits exactly, so the clamped amount fits the cast below. Halves go
  // to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  amount = std::clamp(amount, static_cast<double>(std::numeric_limits<int32_t>::min()),
                      static_cast<double>(std::numeric_limits<int32_t>::max()));
  return static_cast<int32_t>(std::nearbyint(amount));
}

// The current mode may itself have no levels, so callers test the result with
// UserProgressHasLevels before using it.
GameMode UserProgressModeOf(const CUser& user, GameMode mode) { return mode == GAME_MODE_ANY ? user._game_mode : mode; }

bool UserProgressHasLevels(GameMode mode) {
  return mode == GAME_MODE_ADVENTURE || mode == GAME_MODE_TOURNEY || mode == GAME_MODE_BLITZ ||
         mode == GAME_MODE_EXTRAS;
}

// The playing-level state of a mode with levels (mode resolved); null for a bad blitz
// difficulty, which the record has logged.
int32_t* UserProgressStateOf(CUser& user, GameMode mode, int difficulty) {
  switch (mode) {
    case GAME_MODE_ADVENTURE:
      return &user._adv_playing_level_state;
    case GAME_MODE_TOURNEY:
      return &user._trn_playing_level_state;
    case GAME_MODE_BLITZ: {
      CUser::BlitzData* data = user.GetBlitzData(difficulty);
      return data ? &data->playing_level_state : nullptr;
    }
    // Any mode not named above lands on extras, so callers must have ruled out modes without
    // levels first.
    default:
      return &user._ext_playing_level_state;
  }
}

// Follows the same rules as UserProgressStateOf: the mode is already resolved and checked, and
// null comes only from a bad blitz difficulty.
int32_t* UserProgressLevelOf(CUser& user, GameMode mode, int difficulty) {
  switch (mode) {
    case GAME_MODE_ADVENTURE:
      return &user._adv_level;
    case GAME_MODE_TOURNEY:
      return &user._trn_level;
    case GAME_MODE_BLITZ: {
      CUser::BlitzData* data = user.GetBlitzData(difficulty);
      return data ? &data->level : nullptr;
    }
    default:
      return &user._ext_level;
  }
}

// The cup's ready bonuses: the first that many available bonus slots, full.
void UserProgressFillReadyBonuses(const CUser& user, CUser::BlitzData& data, int cup) {
  const CGameBlitzDepot* blitz = GetBlitzDepot();
  int n = blitz ? blitz->GetCupReadyBonuses(static_cast<unsigned>(cup)) : 0;
  for (int slot = CUser::RESOURCE_FIRST_BONUS; slot < CUser::kResourceCount && n > 0; ++slot) {
    // A locked slot doesn't use up one of the cup's bonuses: with two to give and the first slot
    // locked, the next two available ones are filled. The caller must therefore have set
    // resource_avails before.
    if (!data.resource_avails[slot]) continue;
    data.resources[slot] = user._resource_limits[slot].max;
    --n;
  }
}

}  // namespace

// The pointer leads into this record's own array, so it must not outlive the record. Null means
// that the resolved difficulty didn't pass the check, and callers have to expect it.
CUser::BlitzData* CUser::GetBlitzData(int difficulty) {
  const int d = difficulty == 0 ? _blz_difficulty : difficulty;
  return CheckBlitzDifficulty(d) ? &_blz_data[d] : nullptr;
}

const CUser::BlitzData* CUser::GetBlitzData(int difficulty) const {
  const int d = difficulty == 0 ? _blz_difficulty : difficulty;
  return CheckBlitzDifficulty(d) ? &_blz_data[d] : nullptr;
}

// Changes the number alone: the playing state, blitz time rate and unlocked bonuses stay as they
// were, and the level isn't checked against the level count.
void CUser::SetLevel(int level, GameMode mode, int difficulty) {
  const GameMode m = UserProgressModeOf(*this, mode);
  // The line is taken here and not inside the helper, so the report points to the method that got
  // the bad mode.
  if (!UserProgressHasLevels(m)) return UserProgressReportInvalidMode(__LINE__);
  if (int32_t* field = UserProgressLevelOf(*this, m, difficulty)) *field = level;
}

bool CUser::IsPlayingLevel(GameMode mode, int difficulty) const {
  const GameMode m = UserProgressModeOf(*this, mode);
  // A mere question about a mode without levels is answered false and not reported, unlike the
  // calls that change state.
  if (!UserProgressHasLevels(m)) return false;
  // The cast only lets the shared helper be used from a const method; the state is read and not
  // written through the pointer.
  const int32_t* state = UserProgressStateOf(const_cast<CUser&>(*this), m, difficulty);
  return state && *state != PLAYING_LEVEL_NONE;
}

void CUser::StartPlayingLevel(GameMode mode, int difficulty) {
  const GameMode m = UserProgressModeOf(*this, mode);
  if (!UserProgressHasLevels(m)) return UserProgressReportInvalidMode(__LINE__);
  // Sets the state whatever it was before. CompleteLevel accepts results in this state only, so
  // without this call a level's results are dropped.
  if (int32_t* state = UserProgressStateOf(*this, m, difficulty)) *state = PLAYING_LEVEL_PLAYING;
}

void CUser::FinishPlayingLevel(GameMode mode, int difficulty) {
  const GameMode m = UserProgressModeOf(*this, mode);
  if (!UserProgressHasLevels(m)) return UserProgressReportInvalidMode(__LINE__);
  int32_t* state = UserProgressStateOf(*this, m, difficulty);
  if (!state) return;
  if (m == GAME_MODE_ADVENTURE) {
    // With no level running the gathered bonus stays where it is. A level that was started but not
    // completed does pass and gets whatever the bonus slots hold.
    if (*state == PLAYING_LEVEL_NONE) return;
    // The level bonus is paid in directly: it was earned, so no limit cuts it.
    for (int slot = 0; slot < kResourceCount; ++slot) {
      _adv_resources[slot] = UserProgressSaturatedSum(_adv_resources[slot], _adv_level_bonus_resources[slot]);
      // Emptied as it is paid, so the next level starts its bonus from zero and nothing is paid
      // twice.
      _adv_level_bonus_resources[slot] = 0;
    }
  }
  *state = PLAYING_LEVEL_NONE;
}

// Books a level's results for its mode. The statistics go in and out: the adventure adds its bonus
// and prizes to them, and the user events then get the completed version. Adventure gains are only
// gathered here; FinishPlayingLevel pays them into the player's resources.
void CUser::CompleteLevel(LevelPlayStatistics& stats, GameMode mode, int difficulty) {
  const GameMode m = UserProgressModeOf(*this, mode);
  if (!UserProgressHasLevels(m)) return UserProgressReportInvalidMode(__LINE__);
  int32_t* state = UserProgressStateOf(*this, m, difficulty);
  // A level's results apply once: a second call finds the state already 2.
  if (!state || *state != PLAYING_LEVEL_PLAYING) return;
  *state = PLAYING_LEVEL_COMPLETED;

  IPlayerHiscores* hiscores = GetPlayerHiscores();
  switch (m) {
    case GAME_MODE_ADVENTURE: {
      // Cleared first because the caller's values may be left from before. In an untimed game they
      // stay 0, and the addition further down then adds nothing to slot 0.
      stats.bonus_resource_type = 0;
      stats.bonus_resource_amount = 0;
      const bool timed = GetPlayModeOf(GAME_MODE_ADVENTURE) == PLAY_MODE_TIMED;
      if (timed) {
        int type = 0;
        // Picks the available resource among slots 1 to 3 that the player has least of; a tie goes
        // to the lower slot. With stocks of 5, 3 and 3 it takes slot 2. If none is available the
        // type stays 0.
        for (int slot = 1; slot <= 3; ++slot) {
          if (_adv_resource_avails[slot] && (type == 0 || _adv_resources[slot] < _adv_resources[type])) type = slot;
        }
        const CGameAdventureDepot* adventure = GetAdventureDepot();
        const float level_multiplier = adventure ? adventure->level_multiplier : 1.0f;
        const float time_multiplier = adventure ? adventure->time_multiplier : 1.0f;
        const unsigned count = UserProgressLevelCount(GAME_MODE_ADVENTURE);
        // Without levels the bonus is the time alone rather than a division by zero.
        const float f =
            count == 0 ? 1.0f : static_cast<float>(GetLevel()) * level_multiplier / static_cast<float>(count) + 1.0f;
        stats.bonus_resource_type = type;
        // The factor grows with the level. At level 10 of 50 with a level multiplier of 1 it is 10
        // / 50 + 1 = 1.2; with a time multiplier of 2 and 30.4 seconds left the bonus is 1.2 *
        // 60.8 = 72.96, rounded to 73.
        stats.bonus_resource_amount = UserProgressRoundAmount(f * (time_multiplier * stats.time_left));
      }
      // Prizes go both to the level bonus, which is paid later, and to the statistics, so that
      // those include them. The prize slots themselves aren't emptied here.
      for (int slot = 1; slot <= 4; ++slot) {
        _adv_level_bonus_resources[slot] =
            UserProgressSaturatedSum(_adv_level_bonus_resources[slot], _adv_prize_resources[slot]);
        stats.resources[slot] = UserProgressSaturatedSum(stats.resources[slot], _adv_prize_resources[slot]);
      }
      _adv_level_bonus_resources[stats.bonus_resource_type] =
          UserProgressSaturatedSum(_adv_level_bonus_resources[stats.bonus_resource_type], stats.bonus_resource_amount);
      _adv_n_completed_levels = _adv_level;
      // The tourney's highest open level follows the adventure but doesn't fall back: completing
      // level 7 when 12 is already open leaves 12.
      if (static_cast<uint32_t>(_adv_n_completed_levels) > static_cast<uint32_t>(_trn_max_avail_level))
        _trn_max_avail_level = _adv_n_completed_levels;
      if (timed && hiscores) hiscores->AddAdventureResult(_adv_level, stats.time);
      ++_adv_session_completed_levels;
      break;
    }
    case GAME_MODE_TOURNEY:
      // The tourney records whole seconds, while the adventure and extras pass on the time with
      // its fraction.
      if (hiscores) hiscores->AddTourneyResult(_trn_level, std::floor(stats.time));
      break;
    case GAME_MODE_BLITZ: {
      // Needs no null check: UserProgressStateOf has already found the data for this difficulty,
      // or the method would have returned above.
      BlitzData& data = *GetBlitzData(difficulty);
      // A blitz level counts as a win only with time left. Without it the level is still marked
      // completed, but wins and save point stay.
      if (stats.time_left > 0.0f) {
        data.n_wins = UserProgressSaturatedSum(data.n_wins, 1);
        const CGameBlitzDepot* blitz = GetBlitzDepot();
        const int cup = blitz ? blitz->FindCupIndex(static_cast<unsigned>(data.n_wins)) : -1;
        // The save point only moves to a higher cup. No save point is -1, which would be the
        // largest value in the unsigned comparison, so it is tested separately.
        if (cup != -1 &&
            (data.save_point == -1 || static_cast<uint32_t>(data.save_point) < static_cast<uint32_t>(cup))) {
          data.save_point = cup;
          data.save_score = data.resources[RESOURCE_SCORE];
          std::copy(std::begin(data.resources), std::end(data.resources), std::begin(data.restart_resources));
          // Wins and levels run one apart: after 10 wins play resumes at level 11, and
          // RestartBlitz turns that back into 10 wins.
          data.restart_level = UserProgressSaturatedSum(data.n_wins, 1);
        }
      }
      break;
    }
    case GAME_MODE_EXTRAS:
      if (hiscores) hiscores->AddExtrasResult(_ext_level, stats.time);
      break;
    default:
      break;
  }
  // Comes after the switch so that the conditions see the bonus and prizes the adventure adds to
  // the statistics.
  if (IPlayerUserEvents* events = GetPlayerUserEvents()) events->OnLevelCompleted(stats);
}

void CUser::AdvanceLevel(GameMode mode, int difficulty) {
  const GameMode m = UserProgressModeOf(*this, mode);
  if (!UserProgressHasLevels(m)) return UserProgressReportInvalidMode(__LINE__);
  const int32_t skip = _levels_to_skip;
  switch (m) {
    case GAME_MODE_ADVENTURE:
      _adv_level = UserProgressSaturatedSum(_adv_level, 1);
      // The skip comes on top of the normal step and only then is the level capped. With 60
      // levels, level 58 and a skip of 5, 59 + 5 = 64 becomes 60; without a skip, level 60 moves
      // on to 61.
      if (skip > 0)
        _adv_level = UserProgressCapLevel(UserProgressLevelCount(GAME_MODE_ADVENTURE), int64_t{_adv_level} + skip);
      break;
    case GAME_MODE_BLITZ: {
      // Resolved here because the time rate needs the actual difficulty, not the 0 that stands for
      // the current one.
      const int d = difficulty == 0 ? _blz_difficulty : difficulty;
      BlitzData* data = GetBlitzData(d);
      // Leaves before the skip is cleared, so it remains for the next advance.
      if (!data) return;
      data->level = UserProgressSaturatedSum(data->level, 1);
      if (skip > 0) data->level = UserProgressSaturatedSum(data->level, skip);
      // The rate and the unlocked bonuses follow from the level, so both are worked out after the
      // step and the skip.
      data->time_rate = UserProgressBlitzTimeRate(data->level, d);
      for (int slot = RESOURCE_FIRST_BONUS; slot < kResourceCount; ++slot)
        data->resource_avails[slot] = IsResourceUnlocked(PLAY_MODE_TIMED, slot, static_cast<unsigned>(data->level));
      data->resources[RESOURCE_LAST_CHANCE] = _resource_limits[RESOURCE_LAST_CHANCE].max;
      break;
    }
    case GAME_MODE_EXTRAS:
      _ext_level = UserProgressSaturatedSum(_ext_level, 1);
      if (skip > 0)
        _ext_level = UserProgressCapLevel(UserProgressLevelCount(GAME_MODE_EXTRAS), int64_t{_ext_level} + skip);
      break;
    default:  // the tourney only takes the skip
      break;
  }
  // A skip serves one advance. In the tourney it is cleared without moving the level.
  if (skip > 0) _levels_to_skip = 0;
}

// Starts the adventure at level 1 with empty resources and the starting lives. With keep_progress
// the epoch, city, trophies, unlocked resources and intro flags survive; otherwise they go back to
// a new player's. A running adventure is left alone, so FinishAdventure or CompleteAdventure has
// to come first.
void CUser::StartAdventure(bool keep_progress, PlayMode play_mode) {
  if (_adv_is_started) return;
  if (!keep_progress) {
    _was_intro_shown = false;
    _was_adv_first_epoch_opened = false;
    _was_menu_trophy_button_shown = false;
  }
  _play_mode = play_mode;
  // The list of players shows each one's mode without reading their files.
  if (CUserProfiles* profiles = GetUserProfiles()) profiles->SetCurUserPlayMode(play_mode);
  _adv_level = 1;
  _adv_playing_level_state = PLAYING_LEVEL_NONE;
  if (!keep_progress) {
    std::fill(std::begin(_adv_resource_avails), std::end(_adv_resource_avails), false);
    for (int slot : {1, int{RESOURCE_SCORE}, int{RESOURCE_LIVES}, int{RESOURCE_LIVES_FOR_SCORE}})
      _adv_resource_avails[slot] = true;
  }
  std::fill(std::begin(_adv_resources), std::end(_adv_resources), 0);
  std::fill(std::begin(_adv_prize_resources), std::end(_adv_prize_resources), 0);
  std::fill(std::begin(_adv_level_bonus_resources), std::end(_adv_level_bonus_resources), 0);
  // Has to follow the fill above, which sets the lives to 0 along with everything else.
  _adv_resources[RESOURCE_LIVES] = UserProgressStartLives();
  _adv_n_completed_levels = 0;
  _adv_n_lives_delta = 0;
  CChipsDepot* chips = GetChipsDepot();
  if (!keep_progress) {
    _i_epoch = 0;
    _city.constructions.clear();
    if (chips) chips->ResetState();
    if (IPlayerUserEvents* events = GetPlayerUserEvents()) events->ResetLifespan(GAME_MODE_ADVENTURE);
    _trophies.clear();
    _has_not_shown_trophies = false;
  } else if (chips) {
    chips->ResetLastUsedBonus();
  }
  if (zant::engine::observers.IsAlive()) zant::engine::observers->Notify(kUserProgressTrophiesResetEvent);
  // Taken after the resources, city and trophies are reset; earlier, a restart of the first epoch
  // would bring back those of the previous adventure.
  SaveEpochStart();
  _media_level = 0;
  if (!keep_progress) {
    const CEpochsDepot* epochs = GetEpochsDepot();
    const EpochData& epoch = epochs ? epochs->GetEpoch(static_cast<unsigned>(_i_epoch)) : CEpochsDepot::EmptyEpoch();
    AddMediaHistory({1, epoch.background, epoch.music});
  }
  _adv_cur_scene = RESUME_SCENE_GAME;
  _adv_is_started = true;
  _adv_is_finished = false;
  _adv_is_completed = false;
}

// The "was" flags record that it happened at least once. StartAdventure clears the "is" flags but
// not these.
void CUser::FinishAdventure() {
  if (!_adv_is_started) return;
  _adv_is_started = false;
  _adv_is_finished = true;
  _adv_was_finished = true;
  _adv_is_completed = false;
}

// Completing includes finishing, so both pairs of flags are set. _adv_was_completed also changes
// what RestartEpoch does from then on.
void CUser::CompleteAdventure() {
  if (!_adv_is_started) return;
  _adv_is_started = false;
  _adv_is_finished = true;
  _adv_is_completed = true;
  _adv_was_finished = true;
  _adv_was_completed = true;
}

// Without the epochs depot the count is 0 and every index counts as past the end, so OpenNextEpoch
// does nothing.
bool CUser::AreAllEpochsPassed() const {
  const CEpochsDepot* epochs = GetEpochsDepot();
  // A negative index from a damaged save counts as past every epoch.
  return static_cast<uint32_t>(_i_epoch) >= (epochs ? epochs->GetEpochCount() : 0u);
}

// Copies what RestartEpoch needs to return to this point. The level is derived from the completed
// levels and not from _adv_level: after 12 completed levels it is 13, and after the last of 60 it
// stays 60.
void CUser::SaveEpochStart() {
  _adv_start_epoch_level =
      UserProgressCapLevel(UserProgressLevelCount(GAME_MODE_ADVENTURE), int64_t{_adv_n_completed_levels} + 1);
  _adv_start_epoch_finished_levels = _adv_n_completed_levels;
  _adv_start_epoch_lives_delta = _adv_n_lives_delta;
  std::copy(std::begin(_adv_resources), std::end(_adv_resources), std::begin(_adv_start_epoch_resources));
  std::copy(std::begin(_adv_resource_avails), std::end(_adv_resource_avails),
            std::begin(_adv_start_epoch_resource_avails));
  std::copy(std::begin(_adv_prize_resources), std::end(_adv_prize_resources),
            std::begin(_adv_start_epoch_prize_resources));
  _adv_start_epoch_city = _city;
  // Cleared first so that without a chips depot the snapshot is empty and doesn't keep the
  // previous epoch's state.
  _adv_start_epoch_chips.clear();
  if (const CChipsDepot* chips = GetChipsDepot()) chips->SaveState(_adv_start_epoch_chips);
  _adv_start_epoch_trophies = _trophies;
  _adv_start_epoch_user_events.clear();
  if (IPlayerUserEvents* events = GetPlayerUserEvents())
    events->SaveGameStates(GAME_MODE_ADVENTURE, _adv_start_epoch_user_events);
  _adv_start_epoch_media_level = _media_level;
}

void CUser::OpenNextEpoch() {
  if (AreAllEpochsPassed()) return;
  // The snapshot doesn't hold the epoch index, so RestartEpoch puts the player back to the start
  // of the epoch that _i_epoch names after the step below.
  SaveEpochStart();
  ++_i_epoch;
  const CEpochsDepot* epochs = GetEpochsDepot();
  // After the last epoch the index equals the count. That is a valid state, the one
  // AreAllEpochsPassed looks for, but there is no epoch data to read for it.
  if (epochs && static_cast<uint32_t>(_i_epoch) < epochs->GetEpochCount()) {
    const EpochData& epoch = epochs->GetEpoch(static_cast<unsigned>(_i_epoch));
    // The new look starts with the level after the current one: opened at level 12, the entry is
    // for level 13.
    AddMediaHistory({UserProgressSaturatedSum(_adv_level, 1), epoch.background, epoch.music});
  }
}

void CUser::RestartEpoch() {
  // Once the epochs are passed or the adventure has been completed, a restart only renews the
  // lives. Level, city and trophies stay, since the snapshot would take away progress made since.
  if (AreAllEpochsPassed() || _adv_was_completed) {
    _adv_n_lives_delta = 0;
    _adv_resources[RESOURCE_LIVES] = UserProgressStartLives();
  } else {
    _adv_level = _adv_start_epoch_level;
    _adv_n_completed_levels = _adv_start_epoch_finished_levels;
    _adv_n_lives_delta = _adv_start_epoch_lives_delta;
    std::copy(std::begin(_adv_start_epoch_resources), std::end(_adv_start_epoch_resources), std::begin(_adv_resources));
    std::copy(std::begin(_adv_start_epoch_resource_avails), std::end(_adv_start_epoch_resource_avails),
              std::begin(_adv_resource_avails));
    std::copy(std::begin(_adv_start_epoch_prize_resources), std::end(_adv_start_epoch_prize_resources),
              std::begin(_adv_prize_resources));
    // Must come after the resources are copied back: a restart gives the full starting lives, not
    // the number left when the epoch began.
    _adv_resources[RESOURCE_LIVES] = UserProgressStartLives();
    _city = _adv_start_epoch_city;
    if (CChipsDepot* chips = GetChipsDepot()) chips->RestoreState(_adv_start_epoch_chips);
    _trophies = _adv_start_epoch_trophies;
    _has_not_shown_trophies = false;
    // Sent after the trophies are replaced, so that a listener reading them finds the restored
    // list.
    if (zant::engine::observers.IsAlive()) zant::engine::observers->Notify(kUserProgressTrophiesResetEvent);
    if (IPlayerUserEvents* events = GetPlayerUserEvents()) events->RestoreGameStates(_adv_start_epoch_user_events);
    // The history itself stays: later levels keep their planned looks.
    _media_level = _adv_start_epoch_media_level;
  }
  _adv_cur_scene = RESUME_SCENE_GAME;
  // Set in both branches, so a restart also reopens an adventure that had been finished.
  _adv_is_started = true;
  _adv_is_finished = false;
}

void CUser::StartTourneyLevel(int level) {
  // -1 keeps the level already chosen, for example by SetTourneyChoice; if none was ever chosen,
  // level 1 is played.
  if (level != -1) _trn_level = level;
  if (_trn_level == -1) _trn_level = 1;
  for (int slot = 0; slot < kResourceCount; ++slot) {
    // The score carries over from level to level. The other slots are emptied, and only the chosen
    // bonus is available, starting at 0.
    if (slot == RESOURCE_SCORE) continue;
    _trn_resources[slot] = 0;
    _trn_resource_avails[slot] = slot == _trn_resource_type;
  }
}

void CUser::SetTourneyBonus(int slot) {
  // An invalid slot is ignored and the earlier choice stays, so an index from this call is one
  // that passed the check.
  if (CheckSlot(slot)) _trn_resource_type = slot;
}

void CUser::SetTourneyChoice(int page, int page_level, int level, float time_before) {
  _trn_choice_a = page;
  _trn_choice_b = page_level;
  _trn_level = level;
  _trn_choice_time = time_before;
}

// Sets up a new blitz game, from the saved cup if asked, and stores the result as the first
// restart state. A difficulty other than 0 also becomes the current one.
void CUser::StartBlitz(bool from_save_point, int difficulty) {
  if (difficulty != 0) SetBlitzDifficulty(difficulty);
  const int d = _blz_difficulty;
  BlitzData* found = GetBlitzData(d);
  if (!found) return;
  BlitzData& data = *found;
  const int cup = from_save_point ? data.save_point : -1;
  const CGameBlitzDepot* blitz = GetBlitzDepot();
  data.start_level = blitz ? blitz->GetCupStartLevel(static_cast<unsigned>(cup)) : 1;
  data.level = data.start_level;
  // The levels before the start count as won, so a start at level 11 begins with 10 wins and the
  // next cup is reached at the right number.
  data.n_wins = data.start_level - 1;
  data.time_rate = UserProgressBlitzTimeRate(data.level, d);
  std::fill(std::begin(data.resources), std::end(data.resources), 0);
  std::fill(std::begin(data.resource_avails), std::end(data.resource_avails), false);
  for (int slot = RESOURCE_FIRST_BONUS; slot < kResourceCount; ++slot)
    data.resource_avails[slot] = IsResourceUnlocked(PLAY_MODE_TIMED, slot, static_cast<unsigned>(data.level));
  data.resource_avails[RESOURCE_SCORE] = true;
  // Without a save point there is no saved score to start from.
  data.resources[RESOURCE_SCORE] = cup != -1 ? data.save_score : 0;
  // Needs the availability flags and the emptied slots from above, because it fills only available
  // slots and leaves the others as they are.
  UserProgressFillReadyBonuses(*this, data, cup);
  data.resource_avails[RESOURCE_LAST_CHANCE] = true;
  data.resources[RESOURCE_LAST_CHANCE] = _resource_limits[RESOURCE_LAST_CHANCE].max;
  // Copied last, so that the restart state includes the score, the cup's bonuses and the last
  // chance. It holds until CompleteLevel reaches a higher cup.
  std::copy(std::begin(data.resources), std::end(data.resources), std::begin(data.restart_resources));
  data.restart_level = data.start_level;
}

// Returns to the latest restart state, set by StartBlitz or by a cup reached since. The unlocked
// bonuses and time rate aren't saved but worked out again from the restart level.
void CUser::RestartBlitz() {
  BlitzData* found = GetBlitzData(_blz_difficulty);
  if (!found) return;
  BlitzData& data = *found;
  data.level = data.restart_level;
  data.n_wins = data.restart_level - 1;
  data.time_rate = UserProgressBlitzTimeRate(data.level, _blz_difficulty);
  std::fill(std::begin(data.resource_avails), std::end(data.resource_avails), false);
  data.resource_avails[RESOURCE_SCORE] = true;
  data.resource_avails[RESOURCE_LAST_CHANCE] = true;
  for (int slot = RESOURCE_FIRST_BONUS; slot < kResourceCount; ++slot)
    data.resource_avails[slot] = IsResourceUnlocked(PLAY_MODE_TIMED, slot, static_cast<unsigned>(data.level));
  std::copy(std::begin(data.restart_resources), std::end(data.restart_resources), std::begin(data.resources));
  // Follows the copy, which would otherwise overwrite the filled slots, and tops up the cup's
  // bonuses even if they had been used when the cup was reached.
  UserProgressFillReadyBonuses(*this, data, data.save_point);
  data.resources[RESOURCE_LAST_CHANCE] = _resource_limits[RESOURCE_LAST_CHANCE].max;
}

void CUser::FinishBlitz(int difficulty) {
  const int d = difficulty == 0 ? _blz_difficulty : difficulty;
  BlitzData* data = GetBlitzData(d);
  // A start level of -1 means no game is open. The end of this method sets it, so a second call
  // doesn't record the result again.
  if (!data || data->start_level == -1) return;
  if (data->playing_level_state != PLAYING_LEVEL_NONE) FinishPlayingLevel(GAME_MODE_BLITZ, d);
  // A game without a single win leaves no record.
  if (data->n_wins > 0) {
    if (IPlayerHiscores* hiscores = GetPlayerHiscores())
      hiscores->AddBlitzResult(d, data->n_wins, data->resources[RESOURCE_SCORE]);
  }
  // Only the running game is closed: the save point, its score and the restart state remain, so
  // StartBlitz can still begin from the cup.
  data->start_level = -1;
  data->level = -1;
  data->n_wins = 0;
}

const std::string& CUser::GetBlitzShownCup(int difficulty) const {
  static const std::string kNoCup;
  const int d = difficulty == 0 ? _blz_difficulty : difficulty;
  // The unsigned comparison rejects negative numbers as well as those past the array. The answer
  // is then a shared empty name that lives as long as the program, so returning a reference to it
  // is fine.
  if (static_cast<uint32_t>(d) >= static_cast<uint32_t>(kBlitzDataCount)) return kNoCup;
  return _blz_data[d].shown_cup;
}

void CUser::SetBlitzShownCup(const std::string& cup, int difficulty) {
  const int d = difficulty == 0 ? _blz_difficulty : difficulty;
  // A difficulty outside the array is silently ignored.
  if (static_cast<uint32_t>(d) < static_cast<uint32_t>(kBlitzDataCount)) _blz_data[d].shown_cup = cup;
}

// Begins extras at level 1, unless they are already running. Nothing from an earlier run's
// resources is kept.
void CUser::StartExtras() {
  if (_ext_is_started) return;
  _ext_level = 1;
  _ext_playing_level_state = PLAYING_LEVEL_NONE;
  std::fill(std::begin(_ext_resource_avails), std::end(_ext_resource_avails), false);
  std::fill(std::begin(_ext_resources), std::end(_ext_resources), 0);
  // A bonus unlocked anywhere in the adventure is there in extras.
  const unsigned adventure_levels = UserProgressLevelCount(GAME_MODE_ADVENTURE);
  // Judged by the adventure's last level and not by the player's own, so the player needn't have
  // reached the level that unlocks a bonus.
  for (int slot = RESOURCE_FIRST_BONUS; slot < kResourceCount; ++slot)
    _ext_resource_avails[slot] = IsResourceUnlocked(PLAY_MODE_TIMED, slot, adventure_levels);
  // These slots are open from the start whatever has been unlocked; the fill above had closed
  // them.
  for (int slot = 1; slot <= RESOURCE_LIVES_FOR_SCORE; ++slot) _ext_resource_avails[slot] = true;
  _ext_resources[RESOURCE_LIVES] = UserProgressStartLives();
  _ext_cur_scene = RESUME_SCENE_GAME;
  _ext_is_started = true;
  _ext_is_finished = false;
  _ext_is_completed = false;
}

// Like the adventure's, the "was" flag outlasts later starts, while StartExtras clears the "is"
// flags.
void CUser::FinishExtras() {
  if (!_ext_is_started) return;
  _ext_is_started = false;
  _ext_is_finished = true;
  _ext_was_finished = true;
}

// Must be called while extras are still running: after FinishExtras the started flag is down and
// completion is no longer recorded.
void CUser::CompleteExtras() {
  if (!_ext_is_started) return;
  _ext_is_started = false;
  _ext_is_finished = true;
  _ext_is_completed = true;
  _ext_was_finished = true;
  _ext_was_completed = true;
}
