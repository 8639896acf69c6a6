#include <memory>
#include <vector>

#include "core/parse.h"
#include "core/variant.h"
#include "kernel/SafeLog.h"
#include "scenes/city/ICityDepot.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_chips.h"
#include "systems/IObservers.h"
#include "systems/engine.h"
#include "user/user.h"
#include "user/user_event_depot.h"
#include "user/user_event_predicates.h"

namespace {

// Observers event: a new pending hint (slot, scene name; empty: whichever scene is current).
constexpr int kActionsHintEvent = 100;

void ActionsUpgradeBuilding(CUser* user, const UserEventAction& action) {
  const std::string& name = action.text_id;
  // The record's part runs without a city view; a view made later rebuilds from the record.
  const bool has_city = !city_depot.IsEmpty() && city_depot.IsAlive();
  if (action.upgrade == 0) {
    if (user) {
      user->BuyConstruction(name);
      user->SetConstructionUpgrade(name, 0);
    }
    if (has_city) city_depot->QueueUpgrade(name, 0);
  } else {
    if (user) user->SetConstructionUpgrade(name, action.upgrade);
    if (has_city) city_depot->SetConstructionLevel(name, action.upgrade, false);
  }
}

}  // namespace

void CUserEventDepot::FireEvent(UserEventData& event) {
  event.is_acquired = true;
  for (int i = 0; i < kUserEventActionCount; ++i) {
    UserEventAction& action = event.then[i];
    if (action.type == THEN_UNKNOWN || !action.active) continue;
    action.active = false;
    // Read through GetUser() each time: an action may run nested checks that change it.
    CUser* user = GetUser();
    switch (action.type) {
      case THEN_SHOW_HINT:
      case THEN_SHOW_TUTORIAL: {
        zant::log::Trace("User event: show hint (scene %s, type %d, page %d)",
                         action.scene.empty() ? "current" : action.scene.c_str(), action.id, action.page);
        auto hint = std::make_shared<UserEventHintData>(event.condition);
        hint->kind =
            action.type == THEN_SHOW_TUTORIAL ? UserEventHintData::KIND_TUTORIAL : UserEventHintData::KIND_HINT;
        hint->hint = action.id;
        hint->page = action.page;
        hint->offset[0] = action.offset[0];
        hint->offset[1] = action.offset[1];
        hint->delay = action.delay;
        hint->event_id = event.id;
        hint->then_index = i;
        const unsigned slot = StoreHint(std::move(hint));
        if (zant::engine::observers.IsAlive()) {
          zant::engine::observers->Notify(kActionsHintEvent, zant::core::variant(static_cast<int>(slot)),
                                          zant::core::variant(action.scene));
        }
        break;
      }
      case THEN_PLAYER_ADD_TROPHY:
        // The coins stay in the trophy table, where the record values its trophies.
        if (user) user->AddTrophy(action.text_id, TrophyData{0, Now()});
        CheckCondition(TRIGGER_TROPHY_ACQUIRED, TrophyAcquiredPredicate());
        break;
      case THEN_PLAYER_ADD_RESOURCE:
        // The record reports a gain back to us (trigger 4).
        if (user) user->AddResource(action.id, action.amount);
        break;
      case THEN_PLAYER_ADD_RESOURCE_PER_LEVEL:
        if (user) user->AddPrizeResource(action.id, action.amount);
        break;
      case THEN_GAME_CHANGE_CHIP_WEIGHT:
        if (CChipsDepot* chips = GetChipsDepot()) chips->SetCreditAmount(action.id, action.amount, true);
        break;
      case THEN_CITY_UPGRADE_BUILDING:
        ActionsUpgradeBuilding(user, action);
        break;
      case THEN_GAME_MODE_AVAILABLE:
        if (user && action.text_id == "blitz") user->_blz_is_enabled = true;
        if (user && action.text_id == "tourney") user->_trn_is_enabled = true;
        break;
      case THEN_USER_EVENT_AVAILABLE: {
        // Copied: making an event available may not touch this action, but keep it safe.
        const std::string list = action.text_id;
        const bool available = action.available;
        std::vector<std::string> ids;
        zant::core::Split(list, ids, " ,");
        for (const std::string& id : ids) {
          if (!id.empty()) SetEventAvailable(id, available);
        }
        break;
      }
      case THEN_WAS_GAME_ELEMENT:
        if (user) user->_was_game_elements.insert(static_cast<GameElement>(action.id));
        break;
      default:
        break;
    }
  }
}

void CUserEventDepot::SetEventAvailable(const std::string& id, bool available) {
  const auto found = _event_ids.find(id);
  if (found == _event_ids.end()) return;
  UserEventData& event = _events[found->second];
  event.is_available = available;
  MarkPending(event);
}

void CUserEventDepot::ClearHint(unsigned slot) {
  if (slot < _hints.size()) _hints[slot].reset();
}

void CUserEventDepot::RearmHint(unsigned slot) {
  if (slot >= _hints.size() || !_hints[slot]) return;
  const UserEventHintData& hint = *_hints[slot];
  const auto found = _event_ids.find(hint.event_id);
  if (found == _event_ids.end()) return;
  UserEventData& event = _events[found->second];
  if (hint.then_index >= 0 && hint.then_index < kUserEventActionCount) event.then[hint.then_index].active = true;
  event.is_acquired = false;
  event.if_counter = 0;
  event.if_condition = false;
  event.if_times.clear();
  // A clear flag would keep the re-armed event from ever being tested.
  MarkPending(event);
}

void CUserEventDepot::SkipTutorials() {
  for (UserEventData& event : _events) {
    if (event.is_acquired) continue;
    bool any_active = false;
    for (UserEventAction& action : event.then) {
      if (action.type == THEN_SHOW_TUTORIAL) action.active = false;
      // An empty slot is fresh, and a fresh action reads active: only real actions count.
      if (action.type != THEN_UNKNOWN && action.active) any_active = true;
    }
    if (!any_active) event.is_acquired = true;
  }
  for (std::shared_ptr<const UserEventHintData>& hint : _hints) {
    // Emptied in place: the scene that queued the slot still clears it.
    if (hint && hint->kind == UserEventHintData::KIND_TUTORIAL) hint = std::make_shared<UserEventHintData>();
  }
}
