// The user events in a player's file. Only the player's state is saved; the events
// themselves always come from the event file, so a file stays readable when it changes.
#include "user/user_event_record.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "user/archive/archive.h"
#include "user/user_event_depot.h"
#include "user/user_event_state.h"

namespace {

// The least a saved event takes: an id's length, then its body without a preamble.
constexpr std::size_t kSavedUserEventMinBytes = 4 + 16;

bool IsSavedHintAction(const UserEventAction& action) {
  return action.type == THEN_SHOW_HINT || action.type == THEN_SHOW_TUTORIAL;
}

}  // namespace

void Serialize(save::Archive& ar, UserEventData& event) {
  ar("is_available", event.is_available);
  ar("is_acquired", event.is_acquired);
  ar("if_counter", event.if_counter);
  ar("if_condition", event.if_condition);
  ar("if_times", event.if_times);
  for (UserEventAction& action : event.then) ar("then_active", action.active);
}

void Serialize(save::Archive& ar, CUserEventDepot& depot) {
  if (ar.IsSaving()) {
    // One pair per distinct id: that is the count a reader must find.
    auto events_count = static_cast<uint32_t>(depot._event_ids.size());
    ar.Count("ar_events_count", events_count, kSavedUserEventMinBytes);
    for (const auto& [id, index] : depot._event_ids) {
      std::string name = id;
      ar("user_event_id", name);
      ar("event", depot._events[index]);
    }
    auto hints_count = static_cast<uint32_t>(depot._hints.size());
    ar.Count("ar_hints_count", hints_count, 1);
    for (const std::shared_ptr<const UserEventHintData>& hint : depot._hints) {
      bool has_hint = hint != nullptr;
      ar("has_hint_to_show", has_hint);
      if (!has_hint) continue;
      std::string event_id = hint->event_id;
      int32_t then_index = hint->then_index;
      ar("hint_event_id", event_id);
      ar("hint_then_index", then_index);
    }
    return;
  }
  uint32_t events_count = 0;
  ar.Count("ar_events_count", events_count, kSavedUserEventMinBytes);
  // Which events the file gave a state; the others, new events and the duplicates of an id
  // (which no file can reach), go back to their defaults so no earlier player's state
  // stays behind.
  std::vector<bool> read(depot._events.size(), false);
  UserEventData scratch;
  for (uint32_t n = 0; n < events_count; ++n) {
    std::string id;
    ar("user_event_id", id);
    const auto found = depot._event_ids.find(id);
    if (found != depot._event_ids.end() && !read[found->second]) {
      read[found->second] = true;
      ar("event", depot._events[found->second]);
    } else {
      ar("event", scratch);
    }
  }
  for (std::size_t i = 0; i < read.size(); ++i) {
    if (!read[i]) depot._events[i] = depot._default_events[i];
  }
  depot.RefreshPending();

  uint32_t hints_count = 0;
  ar.Count("ar_hints_count", hints_count, 1);
  depot._hints.clear();
  depot._hints.reserve(hints_count);
  for (uint32_t j = 0; j < hints_count; ++j) {
    depot._hints.emplace_back();
    bool has_hint = false;
    ar("has_hint_to_show", has_hint);
    if (!has_hint) continue;
    std::string event_id;
    int32_t then_index = -1;
    ar("hint_event_id", event_id);
    ar("hint_then_index", then_index);
    const auto found = depot._event_ids.find(event_id);
    // An index from the file picks an action only when it names a hint action of that
    // event; anything else is the empty hint its scene discards.
    if (found == depot._event_ids.end() || then_index < 0 || then_index >= kUserEventActionCount ||
        !IsSavedHintAction(depot._events[found->second].then[then_index])) {
      depot._hints.back() = std::make_shared<UserEventHintData>();
      continue;
    }
    const UserEventData& event = depot._events[found->second];
    const UserEventAction& action = event.then[then_index];
    auto hint = std::make_shared<UserEventHintData>(event.condition);
    hint->kind = action.type == THEN_SHOW_TUTORIAL ? UserEventHintData::KIND_TUTORIAL : UserEventHintData::KIND_HINT;
    hint->hint = action.id;
    hint->page = action.page;
    hint->offset[0] = action.offset[0];
    hint->offset[1] = action.offset[1];
    hint->delay = action.delay;
    hint->event_id = std::move(event_id);
    hint->then_index = then_index;
    depot._hints.back() = std::move(hint);
  }
}

void CUserEventDepot::SaveGameStates(GameMode mode, std::vector<UserEventStateData>& out) {
  out.clear();
  for (const UserEventData& event : _events) {
    if ((event.mode != mode && event.mode != 0) || event.lifespan != LIFESPAN_GAME) continue;
    UserEventStateData state;
    state.id = event.id;
    state.is_available = event.is_available;
    state.is_acquired = event.is_acquired;
    state.if_counter = event.if_counter;
    state.if_condition = event.if_condition;
    state.if_times = event.if_times;
    for (int i = 0; i < kUserEventActionCount; ++i) state.then_active[i] = event.then[i].active;
    out.push_back(std::move(state));
  }
}

void CUserEventDepot::RestoreGameStates(const std::vector<UserEventStateData>& states) {
  for (const UserEventStateData& state : states) {
    const auto found = _event_ids.find(state.id);
    if (found == _event_ids.end()) continue;
    UserEventData& event = _events[found->second];
    event.is_available = state.is_available;
    event.is_acquired = state.is_acquired;
    event.if_counter = state.if_counter;
    event.if_condition = state.if_condition;
    event.if_times = state.if_times;
    for (int i = 0; i < kUserEventActionCount; ++i) event.then[i].active = state.then_active[i];
  }
  // A restored event may be waiting again: a flag left clear would hide it.
  RefreshPending();
}

int CUserEventDepot::GetTrophyCoins(const std::string& name) const {
  const auto found = _trophies.find(name);
  return found == _trophies.end() ? 0 : found->second.coins;
}
