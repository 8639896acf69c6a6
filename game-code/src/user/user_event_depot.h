// The user events: the game's tutorial, hint and reward rules read from the event file,
// with the current player's state of each. Other parts raise triggers (a kind and a
// predicate over the trigger's data); an event whose predicate passes fires its actions.
// The field and the player's record reach it through the interfaces it implements, once
// it is plugged into their accessors (the holder does that); it unplugs before it goes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "scenes/game/gamefield/field_user_events.h"
#include "user/IPlayerUserEvents.h"
#include "user/user.h"
#include "user/user_event_data.h"

namespace save {
class Archive;
}
namespace zant {
class CXmlFile;
}

// Where the game keeps its events.
extern const char* const kUserEventsFile;

// Seconds since 1970: trophies' times. Tests inject a fixed one.
using UserEventWallClock = std::function<int64_t()>;

// The current player's mode and level of that mode (0 and -1 without a record).
GameMode GetCurGameMode();
int GetCurLevel();

class CUserEventDepot final : public IFieldUserEvents, public IPlayerUserEvents {
public:
  // Loads file (a missing one gives no events). An empty clock reads the system clock.
  explicit CUserEventDepot(const std::string& file = kUserEventsFile, UserEventWallClock wall_clock = {});
  // From a parsed document (tools and tests parse with the forgiving form).
  explicit CUserEventDepot(const zant::CXmlFile& document, UserEventWallClock wall_clock = {});
  ~CUserEventDepot() override;
  CUserEventDepot(const CUserEventDepot&) = delete;
  CUserEventDepot& operator=(const CUserEventDepot&) = delete;

  // Into the field's and the player's record's accessors, and out (only where it is the
  // one plugged in).
  void PlugIn();
  void Unplug();

  // Event file and lookups (user_event_loader.cpp, user_event_depot.cpp).
  // Through the XML wrapper: a missing file gives no events, a malformed one is fatal.
  void Load(const std::string& file);
  void Load(const zant::CXmlFile& document);
  // The current event; an unknown id gives a default event living as long as the depot.
  UserEventData& GetEvent(const std::string& id);
  const std::vector<UserEventData>& GetEvents() const { return _events; }
  const std::vector<UserEventData>& GetDefaultEvents() const { return _default_events; }
  const std::map<std::string, TrophyData>& GetTrophies() const { return _trophies; }
  const std::map<std::string, int>& GetEventIds() const { return _event_ids; }
  const std::vector<int>& GetTriggerList(int kind) const;
  bool IsPending(int kind) const override;
  int64_t Now() const;

  // Pending flags (user_event_depot.cpp).
  // Sets the flags of the event's kinds when it is available and not acquired.
  void MarkPending(const UserEventData& event);
  // Every flag from the current events.
  void RefreshPending();

  // Hint slots (user_event_depot.cpp).
  // The slot's hint; the empty hint for a free slot or one out of range.
  const UserEventHintData& GetHint(unsigned slot) const;
  std::size_t GetHintSlotCount() const { return _hints.size(); }
  // Puts the hint in the lowest free slot (a new one when none is free); answers the slot.
  unsigned StoreHint(std::shared_ptr<const UserEventHintData> hint);

  // Checks (user_event_triggers.cpp): runs predicate(UserEventData&) on the kind's
  // waiting events of the current mode and level range; a passing event fires.
  template <class Predicate>
  void CheckCondition(UserEventTrigger kind, Predicate predicate);
  void CheckSessionTime() override;
  // A plan puzzle was solved.
  void OnPlanSolved(const std::string& name);

  // What the field raises (user_event_triggers.cpp).
  void OnHintShown() override;
  void OnMove(const MoveStatData& move) override;
  void OnFieldStatistics(const LevelPlayStatistics& statistics) override;
  void OnBonusApplied() override;
  void OnIdle(float seconds) override;
  void OnPrizeBall(int chip_type) override;

  // What the player's record raises and asks (user_event_triggers.cpp).
  void OnResourceGained(int slot, int gain) override;
  void OnLevelCompleted(const LevelPlayStatistics& statistics) override;
  void OnConstructionBuilt(const std::string& name) override;
  void OnConstructionUpgraded(const std::string& name, int upgrade) override;
  void ResetLifespan(GameMode mode) override;

  // Snapshots of the game-lifespan events (user_event_record.cpp).
  void SaveGameStates(GameMode mode, std::vector<UserEventStateData>& out) override;
  void RestoreGameStates(const std::vector<UserEventStateData>& states) override;
  int GetTrophyCoins(const std::string& name) const override;

  // Actions and hints (user_event_actions.cpp).
  void FireEvent(UserEventData& event);
  // Unknown ids are ignored.
  void SetEventAvailable(const std::string& id, bool available);
  void ClearHint(unsigned slot);
  // Lets the hint's event fire again (its action active, its state cleared).
  void RearmHint(unsigned slot);
  void SkipTutorials();

private:
  friend void Serialize(save::Archive& ar, CUserEventDepot& depot);

  // 1. As loaded; only copied from.
  std::vector<UserEventData> _default_events;
  // 2. The player's events, index for index the default ones. Never resized after the
  // load: hints refer to their events' conditions.
  std::vector<UserEventData> _events;
  // 3. Trophy id to its coins and the load's time.
  std::map<std::string, TrophyData> _trophies;
  // 4. Event id to its index; a duplicate id keeps its first index.
  std::map<std::string, int> _event_ids;
  // 5. The event indices of each trigger kind.
  std::array<std::vector<int>, kUserEventTriggerCount> _triggers;
  // 6. A clear flag: no event of the kind is waiting.
  std::array<bool, kUserEventTriggerCount> _pending{};
  // 7. A null pointer is a free slot.
  std::vector<std::shared_ptr<const UserEventHintData>> _hints;

  UserEventWallClock _wall_clock;
  // What GetEvent answers for an unknown id.
  UserEventData _unknown_event;
};

template <class Predicate>
void CUserEventDepot::CheckCondition(UserEventTrigger kind, Predicate predicate) {
  if (kind < 0 || kind >= kUserEventTriggerCount || !_pending[kind]) return;
  const GameMode mode = GetCurGameMode();
  const int level = GetCurLevel();
  _pending[kind] = false;
  // By index: firing may run nested checks, of this kind too.
  const std::vector<int>& list = _triggers[kind];
  for (std::size_t i = 0; i < list.size(); ++i) {
    UserEventData& event = _events[list[i]];
    if (!event.is_available || event.is_acquired) continue;
    _pending[kind] = true;
    if (event.mode != 0 && event.mode != mode) continue;
    if (event.from_level != 0 && level < event.from_level) continue;
    if (event.to_level != 0 && event.to_level < level) continue;
    if (predicate(event)) FireEvent(event);
  }
}
