/*
 * Holds the lookups, pending flags and hint slots that the trigger checks and actions share.
 * CheckCondition returns at once when a kind's flag is clear, so whatever makes an event wait
 * again must call MarkPending, as SetEventAvailable and RearmHint do. FireEvent stores a hint and
 * sends out its slot number, which GetHint later resolves.
 */
#include "user/user_event_depot.h"

#include <ctime>
#include <utility>

const char* const kUserEventsFile = "Settings/user_events.xml";

CUserEventDepot::CUserEventDepot(const std::string& file, UserEventWallClock wall_clock)
    : _wall_clock(std::move(wall_clock)) {
  Load(file);
}

CUserEventDepot::CUserEventDepot(const zant::CXmlFile& document, UserEventWallClock wall_clock)
    : _wall_clock(std::move(wall_clock)) {
  Load(document);
}

void CUserEventDepot::PlugIn() {
  SetFieldUserEvents(this);
  SetPlayerUserEvents(this);
}

void CUserEventDepot::Unplug() {
  if (GetFieldUserEvents() == this) SetFieldUserEvents(nullptr);
  if (GetPlayerUserEvents() == this) SetPlayerUserEvents(nullptr);
}

// Runs after main returns when the holder still holds it: no engine service here.
CUserEventDepot::~CUserEventDepot() { Unplug(); }

int64_t CUserEventDepot::Now() const { return _wall_clock ? _wall_clock() : static_cast<int64_t>(std::time(nullptr)); }

UserEventData& CUserEventDepot::GetEvent(const std::string& id) {
  const auto found = _event_ids.find(id);
  if (found == _event_ids.end()) {
    // Whatever a caller wrote into it is gone by the next miss.
    _unknown_event = UserEventData();
    return _unknown_event;
  }
  return _events[found->second];
}

const std::vector<int>& CUserEventDepot::GetTriggerList(int kind) const {
  // Static, so the returned reference stays valid for a kind out of range.
  static const std::vector<int> none;
  return kind >= 0 && kind < kUserEventTriggerCount ? _triggers[kind] : none;
}

bool CUserEventDepot::IsPending(int kind) const { return kind >= 0 && kind < kUserEventTriggerCount && _pending[kind]; }

void CUserEventDepot::MarkPending(const UserEventData& event) {
  if (!event.is_available || event.is_acquired) return;
  const int* kinds = IfTypeKinds(event.condition.type);
  // One event can wait on up to four kinds, and each needs its flag.
  for (int k = 0; k < kUserEventKindsPerType && kinds[k] != 0; ++k) _pending[kinds[k]] = true;
}

void CUserEventDepot::RefreshPending() {
  // MarkPending only sets flags, so stale ones must be cleared first.
  _pending.fill(false);
  for (const UserEventData& event : _events) MarkPending(event);
}

const UserEventHintData& CUserEventDepot::GetHint(unsigned slot) const {
  if (slot >= _hints.size() || !_hints[slot]) return EmptyUserEventHint();
  return *_hints[slot];
}

unsigned CUserEventDepot::StoreHint(std::shared_ptr<const UserEventHintData> hint) {
  // Freed slots are reused in place and never erased, because slot numbers already handed out must
  // keep pointing at their own hints.
  for (std::size_t i = 0; i < _hints.size(); ++i) {
    if (!_hints[i]) {
      _hints[i] = std::move(hint);
      return static_cast<unsigned>(i);
    }
  }
  _hints.push_back(std::move(hint));
  return static_cast<unsigned>(_hints.size() - 1);
}
