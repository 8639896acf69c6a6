/*
 * Keeps the player's resources and answers questions about level, score, play mode and unlocks.
 * SetGameMode points _cur_resources and _cur_resource_avails at one mode's arrays, and the
 * resource methods work through these pointers, so AddResource does nothing until a mode is set.
 * The Check methods log a bad index once and let their callers back out. The constructor runs
 * Init, which sets the limits and then registers game values that pull their numbers from the
 * record when they refresh.
 */
#include "user/user.h"

#include <climits>
#include <cstdint>

#include "kernel/SafeLog.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_adventure.h"
#include "scenes/game/depots/game_data_chips.h"
#include "systems/CGameValue.h"
#include "systems/IObservers.h"
#include "systems/IValues.h"
#include "systems/engine.h"
#include "user/IPlayerUserEvents.h"
#include "user/resource_value_names.h"
#include "user/user_event_state.h"

namespace {

// Observers event: the adventure's lives changed, with the change.
constexpr int kUserLivesChangedEvent = 102;

// Saturates instead of wrapping, so sums made in 64 bits can be stored back in 32-bit fields.
int32_t UserClampToInt(int64_t n) {
  return static_cast<int32_t>(n < INT32_MIN ? INT32_MIN : n > INT32_MAX ? INT32_MAX : n);
}

// Logs the first time a value of this kind is found out of range.
bool UserIndexInRange(int index, int count, std::set<int>& logged, const char* what) {
  if (index >= 0 && index < count) return true;
  // insert reports true only for a value not yet in the set, so a repeated bad index stays silent.
  if (logged.insert(index).second) zant::log::Error("User: %s %d is out of range; ignored.", what, index);
  return false;
}

// The game values read the record through its holder, so a value outliving the record
// (the values system outlives it at exit) reads 0.
void UserRefreshLevelValue(zant::CGameValue* value) {
  const CUser* user = GetUser();
  value->SetValue(user ? user->GetLevel() : 0);
}

void UserRefreshTourneyPageLevelValue(zant::CGameValue* value) {
  const CUser* user = GetUser();
  value->SetValue(user ? user->_trn_choice_b : 0);
}

// The slot comes from the loop in CreateValues, 1 to 19, so it indexes the arrays unchecked. As
// _cur_resources follows the game mode, the same value shows another amount after a mode switch.
void UserRefreshResourceValue(zant::CGameValue* value, int slot) {
  const CUser* user = GetUser();
  if (!user) {
    value->SetValue(0);
    return;
  }
  value->SetValue(user->_cur_resources[slot]);
  // Copied here rather than when they change: a flag raised between frames would be
  // cleared by the next frame's first read before an indicator saw it.
  value->SetMin(user->_resource_limits[slot].min);
  value->SetMax(user->_resource_limits[slot].max);
  // Slots 1 to 4 also pass on their aux number; the flag is raised only on a real difference, so
  // an unchanged number reports nothing.
  if (slot <= CUser::RESOURCE_SCORE && value->_index != user->_resource_aux[slot]) {
    value->_index = user->_resource_aux[slot];
    value->_changes |= zant::CGameValue::index_changed;
  }
}

}  // namespace

int32_t CUser::s_scratch_resources[CUser::kResourceCount] = {};
bool CUser::s_scratch_resource_avails[CUser::kResourceCount] = {};
bool CUser::s_resource_avail_table[3][CUser::kResourceCount] = {};

CUser::CUser() { Init(); }

// Frees the containers only: the record may die after the engine is gone.
CUser::~CUser() = default;

void CUser::Init() {
  _uuid = boost::uuids::uuid{};

  // The table is shared by the whole program, so it is cleared before it is filled. The
  // PLAY_MODE_NONE row stays false throughout, which makes every slot unavailable in puzzle mode.
  for (auto& row : s_resource_avail_table)
    for (bool& allowed : row) allowed = false;
  for (int slot = 1; slot <= 6; ++slot) {
    s_resource_avail_table[PLAY_MODE_TIMED][slot] = true;
    s_resource_avail_table[PLAY_MODE_TIMELESS][slot] = true;
  }
  for (int slot = 10; slot <= 18; ++slot) s_resource_avail_table[PLAY_MODE_TIMED][slot] = true;
  // Slot 13, which is bonus 3, is withheld from timeless play, while slot 19 is open in timeless
  // play only.
  for (int slot = 10; slot <= 19; ++slot) s_resource_avail_table[PLAY_MODE_TIMELESS][slot] = slot != 13;

  for (int32_t& level : _was_resource_avail_levels) level = -1;
  // These four slots count as unlocked from level 1; the others wait for MakeResourceAvailable to
  // record a level.
  for (const int slot : {1, 4, 5, 6}) _was_resource_avail_levels[slot] = 1;

  for (const int slot : {1, 2, 3}) SetResourceLimits(slot, 0, 9999999);
  SetResourceLimits(RESOURCE_SCORE, 0, 99999999);
  SetResourceLimits(RESOURCE_LIVES, 0, 999);
  SetResourceLimits(RESOURCE_LIVES_FOR_SCORE, 0, 999);
  for (int slot = RESOURCE_FIRST_BONUS; slot < kResourceCount; ++slot) SetResourceLimits(slot, 0, 200);

  // Comes after the limits because each value is created with its slot's max.
  CreateValues();
}

void CUser::CreateValues() {
  // Tools and fuzz targets run without the values system: no values then.
  if (!zant::engine::values.IsAlive()) return;
  zant::IValues& values = *zant::engine::values.Get();
  values.CreateValue(kLevelValueName, UserRefreshLevelValue, 0, 0, 999);
  values.CreateValue(kTourneyPageLevelValueName, UserRefreshTourneyPageLevelValue, 0, 0, 999);
  for (int slot = 1; slot < kResourceCount; ++slot) {
    const std::string& name = GetResourceValueName(static_cast<unsigned>(slot));
    if (name.empty()) continue;
    values.CreateValue(
        name, [slot](zant::CGameValue* value) { UserRefreshResourceValue(value, slot); }, 0, 0,
        _resource_limits[slot].max);
  }
}

bool CUser::CheckSlot(int slot) const {
  return UserIndexInRange(slot, kResourceCount, _logged_bad_slots, "resource slot");
}

bool CUser::CheckBonus(int bonus) const { return UserIndexInRange(bonus, kBonusCount, _logged_bad_bonuses, "bonus"); }

bool CUser::CheckBlitzDifficulty(int difficulty) const {
  return UserIndexInRange(difficulty, kBlitzDataCount, _logged_bad_difficulties, "blitz difficulty");
}

bool CUser::CheckPlayMode(PlayMode play_mode) const {
  return UserIndexInRange(play_mode, 3, _logged_bad_play_modes, "play mode");
}

// Only the pointers move and nothing is copied, so each mode keeps its own amounts. Asking for the
// mode already set returns at once and ignores the difficulty; SetBlitzDifficulty changes it
// within a blitz.
void CUser::SetGameMode(GameMode mode, int difficulty) {
  if (mode == _game_mode) return;
  _game_mode = mode;
  switch (mode) {
    case GAME_MODE_ADVENTURE:
      _cur_resources = _adv_resources;
      _cur_resource_avails = _adv_resource_avails;
      break;
    case GAME_MODE_TOURNEY:
      _cur_resources = _trn_resources;
      _cur_resource_avails = _trn_resource_avails;
      break;
    case GAME_MODE_EXTRAS:
      _cur_resources = _ext_resources;
      _cur_resource_avails = _ext_resource_avails;
      break;
    case GAME_MODE_BLITZ:
      // A zero or bad difficulty leaves the stored one in force: with 2 stored, passing 0 selects
      // _blz_data[2].
      if (difficulty != 0 && CheckBlitzDifficulty(difficulty)) _blz_difficulty = difficulty;
      // Without a difficulty the arrays stay those of the previous mode.
      if (_blz_difficulty != 0 && CheckBlitzDifficulty(_blz_difficulty)) {
        _cur_resources = _blz_data[_blz_difficulty].resources;
        _cur_resource_avails = _blz_data[_blz_difficulty].resource_avails;
      }
      break;
    case GAME_MODE_ANY:
    case GAME_MODE_PUZZLE:
      // These modes have no arrays of their own; the scratch ones keep the pointers valid.
      _cur_resources = s_scratch_resources;
      _cur_resource_avails = s_scratch_resource_avails;
      break;
  }
}

// The difficulty is stored in any mode, but the pointers move only during a blitz; otherwise the
// current mode would lose sight of its own resources.
void CUser::SetBlitzDifficulty(int difficulty) {
  if (difficulty == 0) difficulty = 1;
  if (!CheckBlitzDifficulty(difficulty)) return;
  _blz_difficulty = difficulty;
  if (_game_mode != GAME_MODE_BLITZ) return;
  _cur_resources = _blz_data[difficulty].resources;
  _cur_resource_avails = _blz_data[difficulty].resource_avails;
}

int CUser::GetResource(int slot) const { return CheckSlot(slot) ? _cur_resources[slot] : 0; }

// Adds to the current mode's slot, clamps to its limits and passes on the change that really
// happened. The amount may be negative. With a max of 999, adding 5 to 997 stores 999 and gives a
// gain of 2.
void CUser::AddResource(int slot, int amount) {
  if (_game_mode == GAME_MODE_ANY || !CheckSlot(slot)) return;
  const int32_t old = _cur_resources[slot];
  int64_t sum = static_cast<int64_t>(old) + amount;
  if (sum < _resource_limits[slot].min) sum = _resource_limits[slot].min;
  if (sum > _resource_limits[slot].max) sum = _resource_limits[slot].max;
  const int32_t now = UserClampToInt(sum);
  _cur_resources[slot] = now;
  const int32_t gain = UserClampToInt(static_cast<int64_t>(now) - old);

  if (gain > 0) {
    if (IPlayerUserEvents* events = GetPlayerUserEvents()) events->OnResourceGained(slot, gain);
  }

  if (_game_mode != GAME_MODE_ADVENTURE) return;
  // RESOURCE_LIVES_FOR_SCORE remembers how many lives the score has already earned. If
  // score_per_life were 10000, a score of 20500 would earn 2; with 1 already granted, one life is
  // added. A missing depot or a rate of 0 earns none.
  if (slot == RESOURCE_SCORE && gain > 0) {
    const CGameAdventureDepot* adventure = GetAdventureDepot();
    const int per = adventure ? adventure->score_per_life : 0;
    const int earned = per != 0 ? now / per : 0;
    const int granted = _cur_resources[RESOURCE_LIVES_FOR_SCORE];
    if (earned > granted) {
      // Stored before AddLives, which re-enters AddResource and notifies others, so score added
      // from there cannot grant the same lives again.
      _cur_resources[RESOURCE_LIVES_FOR_SCORE] = earned;
      AddLives(earned - granted);
    }
  } else if (slot == RESOURCE_LIVES) {
    // The gain is the applied change, negative for lives taken. A change of 0 is still announced.
    _adv_n_lives_delta = UserClampToInt(static_cast<int64_t>(_adv_n_lives_delta) + gain);
    if (zant::engine::observers.IsAlive()) zant::engine::observers->Notify(kUserLivesChangedEvent, gain);
  }
}

void CUser::AddLives(int n) {
  if (_game_mode == GAME_MODE_ADVENTURE && _play_mode == PLAY_MODE_TIMED) AddResource(RESOURCE_LIVES, n);
}

// Negating INT_MIN would overflow, so it becomes INT_MAX; the slot's limits then bound the result.
void CUser::TakeLives(int n) {
  if (_game_mode == GAME_MODE_ADVENTURE && _play_mode == PLAY_MODE_TIMED)
    AddResource(RESOURCE_LIVES, n == INT_MIN ? INT_MAX : -n);
}

// Bonuses 0 to 9 map to slots 10 to 19. The slot is written directly, so the user events hear
// nothing of it.
void CUser::ResetBonus(int bonus) {
  if (_game_mode == GAME_MODE_ANY || !CheckBonus(bonus)) return;
  const int slot = RESOURCE_FIRST_BONUS + bonus;
  _cur_resources[slot] = _resource_limits[slot].min;
}

bool CUser::IsBonusFull(int bonus) const {
  if (!CheckBonus(bonus)) return false;
  const int slot = RESOURCE_FIRST_BONUS + bonus;
  return _cur_resources[slot] >= _resource_limits[slot].max;
}

// Both outputs become 0 even for a bad slot, so a caller never reads unset numbers.
void CUser::GetResourceLimits(int slot, int& min, int& max) const {
  min = max = 0;
  if (!CheckSlot(slot)) return;
  min = _resource_limits[slot].min;
  max = _resource_limits[slot].max;
}

// An amount already held is not clamped here; the next AddResource on the slot does that.
void CUser::SetResourceLimits(int slot, int min, int max) {
  if (!CheckSlot(slot)) return;
  // The slot's game value picks them up when it next refreshes.
  _resource_limits[slot].min = min;
  _resource_limits[slot].max = max;
}

// The slot must be granted in the current mode's array and allowed by the play mode's table row.
// The play_mode argument picks only the row, never another mode's grants.
bool CUser::IsResourceAvailable(PlayMode play_mode, int slot) const {
  if (play_mode == PLAY_MODE_NONE) play_mode = GetPlayModeOf(_game_mode);
  if (!CheckPlayMode(play_mode) || !CheckSlot(slot)) return false;
  return _cur_resource_avails[slot] && s_resource_avail_table[play_mode][slot];
}

void CUser::MakeResourceAvailable(int slot) {
  if (_game_mode == GAME_MODE_ANY || !CheckSlot(slot)) return;
  _cur_resource_avails[slot] = true;
  // The unlock level is the one after the completed levels, and it can only go down. With 4
  // completed, a slot at 9 moves to 5 and one at 3 stays. Compared unsigned, -1 is the largest
  // number, so a first unlock replaces it.
  const uint32_t next = static_cast<uint32_t>(_adv_n_completed_levels) + 1u;
  if (next < static_cast<uint32_t>(_was_resource_avail_levels[slot]))
    _was_resource_avail_levels[slot] = static_cast<int32_t>(next);
}

// Goes by the recorded unlock level, not by the granted flags, so it can answer for a level other
// than the current one. An unlock level of 5 gives false for 4 and true for 5.
bool CUser::IsResourceUnlocked(PlayMode play_mode, int slot, unsigned level) const {
  if (!CheckPlayMode(play_mode) || !CheckSlot(slot)) return false;
  if (!s_resource_avail_table[play_mode][slot]) return false;
  const uint32_t unlock = static_cast<uint32_t>(_was_resource_avail_levels[slot]);
  if (level == UINT_MAX) return unlock != UINT32_MAX;
  return level >= unlock;
}

// Reads the adventure arrays whatever the current mode. The strict comparison keeps the lower slot
// on a tie: amounts 7, 3, 3 give slot 2. Returns 0 when none of the three is available.
int CUser::GetScarcestResource() const {
  int found = 0;
  for (int slot = 1; slot <= 3; ++slot) {
    if (!_adv_resource_avails[slot]) continue;
    if (found == 0 || _adv_resources[slot] < _adv_resources[found]) found = slot;
  }
  return found;
}

// Prizes are counted apart from the spendable amounts, and the slot limits do not apply to them.
void CUser::AddPrizeResource(int slot, int amount) {
  if (!CheckSlot(slot)) return;
  _adv_prize_resources[slot] = UserClampToInt(static_cast<int64_t>(_adv_prize_resources[slot]) + amount);
}

void CUser::SetResourceAux(int slot, int value) {
  if (CheckSlot(slot)) _resource_aux[slot] = value;
}

int CUser::GetResourceAux(int slot) const { return CheckSlot(slot) ? _resource_aux[slot] : 0; }

// A negative slot turns into a huge unsigned index, gets the empty name and so returns null.
zant::CGameValue* CUser::GetResourceValue(int slot) const {
  const std::string& name = GetResourceValueName(static_cast<unsigned>(slot));
  if (name.empty() || !zant::engine::values.IsAlive()) return nullptr;
  return zant::engine::values->FindValue(name);
}

// The strings are built on the first call and last until exit, so returned references stay valid.
const std::string& CUser::GetResourceValueName(unsigned index) {
  static const std::string kEmpty;
  static const std::string kNames[kResourceValueNameCount] = {
      kResourceValueNames[0],  kResourceValueNames[1],  kResourceValueNames[2],  kResourceValueNames[3],
      kResourceValueNames[4],  kResourceValueNames[5],  kResourceValueNames[6],  kResourceValueNames[7],
      kResourceValueNames[8],  kResourceValueNames[9],  kResourceValueNames[10], kResourceValueNames[11],
      kResourceValueNames[12], kResourceValueNames[13], kResourceValueNames[14], kResourceValueNames[15],
      kResourceValueNames[16], kResourceValueNames[17], kResourceValueNames[18], kResourceValueNames[19]};
  return index < kResourceValueNameCount ? kNames[index] : kEmpty;
}

// Reads each mode's own array, not the current pointers, so the score of a mode not being played
// is available too.
int CUser::GetScore(GameMode mode, int difficulty) const {
  switch (mode) {
    case GAME_MODE_ADVENTURE:
      return _adv_resources[RESOURCE_SCORE];
    case GAME_MODE_TOURNEY:
      return _trn_resources[RESOURCE_SCORE];
    case GAME_MODE_EXTRAS:
      return _ext_resources[RESOURCE_SCORE];
    case GAME_MODE_BLITZ:
      if (difficulty == 0) difficulty = _blz_difficulty;
      return CheckBlitzDifficulty(difficulty) ? _blz_data[difficulty].resources[RESOURCE_SCORE] : 0;
    default:
      return 0;
  }
}

// The stored play mode counts only for the adventure and when no mode is set; tourney, blitz and
// extras have fixed ones.
PlayMode CUser::GetPlayModeOf(GameMode mode) const {
  switch (mode) {
    case GAME_MODE_ANY:
    case GAME_MODE_ADVENTURE:
      return _play_mode;
    case GAME_MODE_TOURNEY:
      return PLAY_MODE_TIMELESS;
    case GAME_MODE_BLITZ:
    case GAME_MODE_EXTRAS:
      return PLAY_MODE_TIMED;
    default:
      return PLAY_MODE_NONE;
  }
}

bool CUser::IsTimelessPlay() const { return GetPlayModeOf(_game_mode) == PLAY_MODE_TIMELESS; }

bool CUser::IsBlitzSuperMode() const {
  return CheckBlitzDifficulty(_blz_difficulty) && _blz_data[_blz_difficulty].is_super_mode;
}

float CUser::GetBlitzTimeRate() const {
  return CheckBlitzDifficulty(_blz_difficulty) ? _blz_data[_blz_difficulty].time_rate : 1.0f;
}

// When no mode is set, GAME_MODE_ANY resolves to itself and the default case answers -1.
int CUser::GetLevel(GameMode mode, int difficulty) const {
  if (mode == GAME_MODE_ANY) mode = _game_mode;
  switch (mode) {
    case GAME_MODE_ADVENTURE:
      return _adv_level;
    case GAME_MODE_TOURNEY:
      return _trn_level;
    case GAME_MODE_EXTRAS:
      return _ext_level;
    case GAME_MODE_BLITZ:
      if (difficulty == 0) difficulty = _blz_difficulty;
      return CheckBlitzDifficulty(difficulty) ? _blz_data[difficulty].level : -1;
    default:
      return -1;
  }
}

bool CUser::IsPuzzleSolved(const std::string& name) const { return _solved_puzzles.count(name) != 0; }

bool CUser::HasMetGameElement(GameElement element) const { return _was_game_elements.count(element) != 0; }
