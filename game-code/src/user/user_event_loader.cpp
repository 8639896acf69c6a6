// The event file: one UserEvent element an event, in document order.
#include <utility>

#include "core/vec2.h"
#include "kernel/SafeLog.h"
#include "user/user_event_depot.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

namespace {

// The condition's id is kept both as a number and as text, because the rules differ in which they
// compare: chip and resource conditions use id, a bought construction uses text_id.
void ReadUserEventCondition(const zant::CXmlNode& node, UserEventCondition& condition) {
  condition.type = ParseIfType(node.GetAttribute("type"));
  condition.id = node.GetAttributeInt("id", 0);
  condition.text_id = node.GetAttribute("id");
  condition.amount = node.GetAttributeInt("amount", 0);
  // The min_length attribute is only a fallback: with min_length="4" alone the length is 4, and
  // with length="5" beside it the length is 5.
  condition.length = node.GetAttributeInt("length", node.GetAttributeInt("min_length", 0));
  condition.time = node.GetAttributeInt("time", 0);
}

// Answers the trophy's coins through coins (only for a trophy action).
void ReadUserEventAction(const zant::CXmlNode& node, UserEventAction& action, int& coins) {
  action.type = ParseThenType(node.GetAttribute("type"));
  // An unknown type leaves the rest of the action unread; Load sees the type and blanks the slot.
  if (action.type == THEN_UNKNOWN) return;
  action.amount = node.GetAttributeInt("amount", 0);
  action.percent = node.GetAttributeInt("percent", 0);
  switch (action.type) {
    case THEN_SHOW_HINT:
    case THEN_SHOW_TUTORIAL: {
      action.id = ParseHintType(node.GetAttribute("id"));
      action.page = node.GetAttributeInt("page", 0);
      action.scene = node.GetAttribute("scene");
      action.delay = node.GetAttributeFloat("delay", 0.0f);
      const zant::core::vec2 offset = node.GetAttributeVec2("offset", zant::core::vec2(0.0f, 0.0f));
      action.offset[0] = offset.x;
      action.offset[1] = offset.y;
      break;
    }
    case THEN_PLAYER_ADD_TROPHY:
      action.text_id = node.GetAttribute("id");
      coins = node.GetAttributeInt("coins", 0);
      break;
    case THEN_PLAYER_ADD_RESOURCE:
    case THEN_PLAYER_ADD_RESOURCE_PER_LEVEL:
    case THEN_GAME_CHANGE_CHIP_WEIGHT:
    case THEN_WAS_GAME_ELEMENT:
      action.id = node.GetAttributeInt("id", 0);
      break;
    case THEN_CITY_UPGRADE_BUILDING:
      action.text_id = node.GetAttribute("id");
      action.upgrade = node.GetAttributeInt("upgrade", 0);
      break;
    case THEN_GAME_MODE_AVAILABLE:
      action.text_id = node.GetAttribute("id");
      break;
    case THEN_USER_EVENT_AVAILABLE:
      action.text_id = node.GetAttribute("id");
      // An action without the attribute carries true, whereas an event without
      // available_by_default starts unavailable.
      action.available = node.GetAttributeBool("available", true);
      break;
    default:
      break;
  }
}

}  // namespace

void CUserEventDepot::Load(const std::string& file) {
  const zant::xml_file_ptr document(new zant::CXmlFile(file, false));
  Load(*document);
}

// Replaces all that an earlier load left, player progress included. Events are gathered in a local
// vector and installed at the end; the numbers put into _event_ids and _triggers are positions in
// that vector, so events must keep their order.
void CUserEventDepot::Load(const zant::CXmlFile& document) {
  // Hints first: they refer to the conditions of the events about to go.
  _hints.clear();
  _default_events.clear();
  _events.clear();
  _trophies.clear();
  _event_ids.clear();
  for (std::vector<int>& list : _triggers) list.clear();
  _pending.fill(false);

  const zant::CXmlNodeList nodes = document.GetNodes("//UserEvents/UserEvent");
  std::vector<UserEventData> events;
  events.reserve(nodes.GetCount());
  const int64_t now = Now();
  for (unsigned n = 0; n < nodes.GetCount(); ++n) {
    const zant::CXmlNode node = nodes.GetNode(n);
    UserEventData event;
    event.id = node.GetAttribute("id");
    event.mode = ParseUserEventMode(node.GetAttribute("mode"));
    event.lifespan = ParseUserEventLifespan(node.GetAttribute("lifespan"));
    event.from_level = node.GetAttributeInt("from_level", 0);
    event.to_level = node.GetAttributeInt("to_level", 0);
    event.is_available = node.GetAttributeBool("available_by_default", false);
    event.is_acquired = false;

    const zant::CXmlNode condition = node.GetNode("If");
    // Skipping happens before the event gets an index, so an event with a missing or unknown
    // condition leaves no gap in the numbering and registers no trophies.
    if (!condition.IsValid()) continue;
    ReadUserEventCondition(condition, event.condition);
    if (event.condition.type == IF_UNKNOWN) continue;

    const zant::CXmlNodeList actions = node.GetNodes("Then");
    // Elements beyond kUserEventActionCount are ignored.
    for (unsigned i = 0; i < actions.GetCount() && i < kUserEventActionCount; ++i) {
      int coins = 0;
      UserEventAction& action = event.then[i];
      ReadUserEventAction(actions.GetNode(i), action, coins);
      if (action.type == THEN_UNKNOWN) {
        // The slot stays in place, blank, so that later actions keep their document position.
        // Saved hints name an action by that position (then_index).
        action = UserEventAction();
        continue;
      }
      // The time was taken once before the loop, so trophies of one load share the same stamp.
      if (action.type == THEN_PLAYER_ADD_TROPHY) _trophies.emplace(action.text_id, TrophyData{coins, now});
    }

    const int index = static_cast<int>(events.size());
    // A duplicate still joins the event list and its triggers; only lookup by id leads to the
    // first one. With "a", "b", "a" the id "a" stays at index 0, while the third event lives at
    // index 2.
    if (!_event_ids.emplace(event.id, index).second) {
      zant::log::Warning("User events: duplicate event id '%s'; only the first is saved.", event.id.c_str());
    }
    const int* kinds = IfTypeKinds(event.condition.type);
    // The kinds end at the first 0 or at the full array length. One event may be listed under
    // several kinds, and each of them is marked pending so that its trigger has something to
    // check.
    for (int k = 0; k < kUserEventKindsPerType && kinds[k] != 0; ++k) {
      _triggers[kinds[k]].push_back(index);
      _pending[kinds[k]] = true;
    }
    events.push_back(std::move(event));
  }
  // Sized once: from here on the lists keep their length and their elements' addresses.
  _default_events = events;
  // The defaults are copied before this move empties the local list; reading a player's file takes
  // them for events which that file doesn't mention.
  _events = std::move(events);
}
