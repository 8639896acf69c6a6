// The player's city, the media history that picks each adventure level's background and
// music, and the trophies.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>

#include "core/random.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_chips.h"
#include "scenes/game/depots/game_data_common.h"
#include "scenes/game/depots/game_data_extras.h"
#include "scenes/shop/epochs_depot.h"
#include "systems/IObservers.h"
#include "systems/engine.h"
#include "user/IPlayerUserEvents.h"
#include "user/user.h"

namespace {

// Tells the game scene and the adventure top panel that a trophy was won, with its name.
constexpr int kUserCityTrophyWonEvent = 101;

// Looks a name up without inserting it, so asking about an unknown construction leaves the record
// unchanged. The writers below use operator[], which does create the entry.
const CUser::ConstructionState* UserCityFind(const CUser& user, const std::string& name) {
  const auto found = user._city.constructions.find(name);
  return found == user._city.constructions.end() ? nullptr : &found->second;
}

// The final stage's constructions; none without the catalogue.
std::vector<const ConstructionData*> UserCityFinalConstructions() {
  std::vector<const ConstructionData*> out;
  const CEpochsDepot* epochs = GetEpochsDepot();
  if (!epochs) return out;
  for (unsigned i = 0; i < epochs->GetFinalConstructionCount(); ++i) out.push_back(&epochs->GetFinalConstruction(i));
  return out;
}

// An extras level on the adventure's range of levels, so extras borrow the adventure's
// looks: (level - 1) * adventure count / extras count + 1, unsigned, capped at the
// adventure count. Without extras levels every level maps to the first.
uint32_t UserCityExtrasLevelOnAdventure(int level) {
  const CGameCommonDepot* common = GetCommonDepot();
  const uint64_t adventure_count = common ? common->GetLevelCount(GAME_MODE_ADVENTURE) : 0;
  const uint64_t extras_count = common ? common->GetLevelCount(GAME_MODE_EXTRAS) : 0;
  if (extras_count == 0) return 1;
  // Level 0 or below wraps to a huge unsigned value here and so ends at the cap. The 64-bit type
  // keeps the product below from wrapping at 32 bits.
  const uint64_t from_zero = static_cast<uint32_t>(int64_t{level} - 1);
  // With 100 adventure and 40 extras levels, extras level 11 gives 10 * 100 / 40 + 1 = 26. Level
  // 41, past the end, gives 101 and is capped to 100.
  const uint64_t mapped = from_zero * adventure_count / extras_count + 1;
  return static_cast<uint32_t>(std::min(mapped, adventure_count));
}

// The history entry in force at the mode's level: the last one starting at or below it,
// else the first; null for an empty history.
const CUser::MediaHistory* UserCityMediaInForce(const CUser& user, GameMode mode) {
  if (user._media_history.empty()) return nullptr;
  const GameMode m = mode == GAME_MODE_ANY ? user._game_mode : mode;
  const int level = user.GetLevel(m);
  const uint32_t wanted = m == GAME_MODE_EXTRAS ? UserCityExtrasLevelOnAdventure(level) : static_cast<uint32_t>(level);
  // Relies on entries in ascending level order, because the scan stops at the first one that
  // starts too late. With entries at 1, 5 and 9, level 7 stops at index 1.
  size_t i = 0;
  while (i + 1 < user._media_history.size() && static_cast<uint32_t>(user._media_history[i + 1].level) <= wanted) ++i;
  // Points into the history vector, so it must not be kept across AddMediaHistory, which replaces
  // the contents.
  return &user._media_history[i];
}

}  // namespace

bool CUser::HasConstructionPlan(const std::string& name) const {
  const ConstructionState* state = UserCityFind(*this, name);
  return state && state->has_plan;
}

bool CUser::IsConstructionBought(const std::string& name) const {
  const ConstructionState* state = UserCityFind(*this, name);
  return state && state->bought;
}

// 0 covers both a construction that was never upgraded and one with no entry at all.
int CUser::GetConstructionUpgrade(const std::string& name) const {
  const ConstructionState* state = UserCityFind(*this, name);
  return state ? state->upgrade : 0;
}

// Creates the entry when needed and leaves its bought flag and upgrade alone. The returned
// reference lets the caller change the same entry further.
CUser::ConstructionState& CUser::GivePlan(const std::string& name) {
  ConstructionState& state = _city.constructions[name];
  state.has_plan = true;
  return state;
}

// The record is written before the event goes out, because a listener may fire user events that
// read or change this player's state. It does not mark the construction as bought.
void CUser::SetConstructionUpgrade(const std::string& name, int upgrade) {
  _city.constructions[name].upgrade = upgrade;
  if (IPlayerUserEvents* events = GetPlayerUserEvents()) events->OnConstructionUpgraded(name, upgrade);
}

// The built event goes last, so the checks it triggers already see the purchase, the new media
// entry and the available chip.
void CUser::BuyConstruction(const std::string& name) {
  _city.constructions[name].bought = true;
  const CEpochsDepot* epochs = GetEpochsDepot();
  const ConstructionData& data = epochs ? epochs->FindConstruction(name) : CEpochsDepot::EmptyConstruction();
  // The next level shows the new construction's look and sound.
  const int32_t next_level = _adv_level == std::numeric_limits<int32_t>::max() ? _adv_level : _adv_level + 1;
  // A background of -1 or empty music means "keep the previous one"; AddMediaHistory fills it in
  // from the entry before.
  AddMediaHistory({next_level, data.background, data.music});
  if (CChipsDepot* chips = GetChipsDepot())
    chips->MakeChipAvailable(_play_mode == PLAY_MODE_TIMELESS ? data.timeless_ball : data.timed_ball, true);
  if (IPlayerUserEvents* events = GetPlayerUserEvents()) events->OnConstructionBuilt(name);
}

// Counts by flag rather than by map size, since entries also exist for constructions that only
// have a plan or an upgrade.
int CUser::GetBoughtConstructionCount() const {
  return static_cast<int>(std::count_if(_city.constructions.begin(), _city.constructions.end(),
                                        [](const auto& entry) { return entry.second.bought; }));
}

// An empty final list counts as all bought.
bool CUser::AreAllConstructionsBought() const {
  for (const ConstructionData* construction : UserCityFinalConstructions()) {
    if (!IsConstructionBought(construction->id)) return false;
  }
  return true;
}

bool CUser::AreAllConstructionsUpgraded() const {
  // A player with no constructions fails here, before an empty final list could let the loop pass.
  if (_city.constructions.empty()) return false;
  for (const ConstructionData* construction : UserCityFinalConstructions()) {
    const ConstructionState* state = UserCityFind(*this, construction->id);
    if (!state || !state->bought || state->upgrade == 0) return false;
  }
  return true;
}

// _media_level marks the last change, and entries above it are planned ones. With entries at 1, 5,
// 10 and 20, _media_level 5 and a new entry at 12, the result is 1, 5, 12, 20: the planned 10 is
// dropped and 20 survives. If the new look equals the one at 5, no entry is added, but 10 still
// goes and _media_level still becomes 12.
void CUser::AddMediaHistory(const MediaHistory& entry) {
  const uint32_t level = static_cast<uint32_t>(entry.level);
  if (_media_history.empty()) {
    _media_history.push_back(entry);
    _media_level = entry.level;
    return;
  }
  std::vector<MediaHistory> merged;
  size_t i = 0;
  // The entries up to the last change stay; the planned ones up to the new level give way.
  for (; i < _media_history.size() &&
         static_cast<uint32_t>(_media_history[i].level) <= static_cast<uint32_t>(_media_level);
       ++i)
    merged.push_back(_media_history[i]);
  while (i < _media_history.size() && static_cast<uint32_t>(_media_history[i].level) <= level) ++i;

  // Happens when even the first entry lies above the last change. There is nothing to inherit
  // from, so the entry is stored as given.
  if (merged.empty()) {
    merged.push_back(entry);
  } else {
    MediaHistory added = entry;
    MediaHistory& last = merged.back();
    // Gaps are filled before the comparison, so an entry that brings neither a background nor
    // music equals the last one and adds nothing.
    if (added.background == -1) added.background = last.background;
    if (added.music.empty()) added.music = last.music;
    if (last.background != added.background || last.music != added.music) {
      const uint32_t last_level = static_cast<uint32_t>(last.level);
      // Overwriting in place keeps two entries from sharing a level. VaryLevelMedia gets here when
      // the last kept entry starts at the player's current level.
      if (last_level == level) {
        last.background = added.background;
        last.music = added.music;
      } else if (last_level < level) {
        merged.push_back(added);
      }
    }
  }
  merged.insert(merged.end(), _media_history.begin() + static_cast<std::ptrdiff_t>(i), _media_history.end());
  _media_history.swap(merged);
  _media_level = entry.level;
}

std::string CUser::GetLevelMusic(GameMode mode) const {
  const MediaHistory* entry = UserCityMediaInForce(*this, mode);
  return entry ? entry->music : std::string();
}

int CUser::GetLevelBackground(GameMode mode) const {
  // Extras levels with their own backgrounds ask for a random one on each call, so a caller that
  // needs a stable picture must keep the result. Otherwise the history decides, as it does for
  // music.
  if ((mode == GAME_MODE_ANY ? _game_mode : mode) == GAME_MODE_EXTRAS) {
    const CGameExtrasDepot* extras = GetExtrasDepot();
    if (extras && !extras->backgrounds.empty()) return extras->GetRandomBackground();
  }
  const MediaHistory* entry = UserCityMediaInForce(*this, mode);
  return entry ? entry->background : 0;
}

// Starts from the media in force, so a half that is not rerolled carries over. The two rolls are
// independent: at 1 in 4 each, something is redrawn in 7 of 16 calls.
void CUser::VaryLevelMedia() {
  int background = GetLevelBackground(GAME_MODE_ADVENTURE);
  std::string music = GetLevelMusic(GAME_MODE_ADVENTURE);
  bool changed = false;
  if (zant::core::Random(1, 4) == 1) {
    // The set gives each distinct background the same chance: 3, 3, 3, 7 picks 7 half the time.
    // Music is drawn per entry instead, so a track that occurs often is likelier.
    std::set<int> backgrounds;
    for (const MediaHistory& entry : _media_history) backgrounds.insert(entry.background);
    if (!backgrounds.empty()) {
      background = *std::next(backgrounds.begin(), zant::core::Random(0, static_cast<int>(backgrounds.size()) - 1));
      changed = true;
    }
  }
  if (zant::core::Random(1, 4) == 1 && !_media_history.empty()) {
    music =
        _media_history[static_cast<size_t>(zant::core::Random(0, static_cast<int>(_media_history.size()) - 1))].music;
    changed = true;
  }
  // Recorded at the current level, not the next one as a purchase is. A draw that matches the last
  // kept entry adds nothing to the history.
  if (changed) AddMediaHistory({GetLevel(GAME_MODE_ADVENTURE), background, music});
}

// The unshown flag and the notification follow every call, even when the trophy was already held.
void CUser::AddTrophy(const std::string& name, TrophyData data) {
  _trophies.emplace(name, data);  // a trophy won again keeps its first data
  _has_not_shown_trophies = true;
  if (zant::engine::observers.IsAlive())
    zant::engine::observers->Notify(kUserCityTrophyWonEvent, zant::core::variant(name));
}

bool CUser::HasTrophy(const std::string& name) const { return _trophies.count(name) != 0; }

int CUser::GetTrophiesCoins() const {
  const IPlayerUserEvents* events = GetPlayerUserEvents();
  if (!events) return 0;
  int64_t sum = 0;
  // Values come from the event table by trophy name, not from the stored TrophyData, whose coins
  // FireEvent leaves at 0. The 64-bit sum is clamped so that a large total cannot wrap.
  for (const auto& trophy : _trophies) sum += events->GetTrophyCoins(trophy.first);
  return static_cast<int>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
