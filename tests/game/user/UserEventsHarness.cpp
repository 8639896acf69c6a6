/*
 * Builds a user event depot from a text and looks for broken rules in it, once as loaded and once
 * after its state has been saved and read into a second depot. Bytes go into RunUserEventsText,
 * which fills the depot with made-up state, writes it, reads it back and compares the two written
 * forms. The same depot check serves both stages; a flag tells it which rule the pending flags
 * must follow. Results travel as strings: an empty one means no problem was found, otherwise it
 * names the first one met. A separate function supplies named starting texts.
 */
#include "UserEventsHarness.h"

#include <exception>
#include <memory>
#include <set>

#include "core/crush_exception.h"
#include "support/DebugCapture.h"
#include "support/MemoryFileSystem.h"
#include "support/RecordingLog.h"
#include "support/SilentFailures.h"
#include "user/archive/input_archive.h"
#include "user/archive/output_archive.h"
#include "user/user_event_depot.h"
#include "user/user_event_record.h"
#include "xml/CXmlFile.h"

namespace zant::test {
namespace {

// As loaded, every listed kind is pending; after a saved state was read, exactly the kinds
// with a waiting event.
std::string UserEventsDepotProblem(const CUserEventDepot& depot, bool as_loaded) {
  const std::vector<UserEventData>& events = depot.GetEvents();
  if (events.size() != depot.GetDefaultEvents().size()) return "the two event lists differ in length";
  std::set<std::string> seen;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const UserEventData& e = events[i];
    const auto found = depot.GetEventIds().find(e.id);
    if (found == depot.GetEventIds().end()) return "event " + std::to_string(i) + " has no id entry";
    // Ids may repeat, and the id table must then hold the first index. With "gold" at 1 and 3 the
    // entry must be 1; the second insert fails, so index 3 is not compared.
    if (seen.insert(e.id).second && found->second != static_cast<int>(i)) return "an id keeps a later index";
    // This range test must stay ahead of the IfTypeKinds call below, which is given the type.
    if (e.condition.type <= IF_UNKNOWN || e.condition.type >= kUserEventIfTypeCount) return "a dropped type kept";
    if (e.mode < 0 || e.mode > 5 || e.lifespan < 1 || e.lifespan > 4) return "a mode or lifespan outside its words";
    for (const UserEventAction& action : e.then) {
      if (action.type < 0 || action.type >= kUserEventThenTypeCount) return "an action type outside the table";
      if ((action.type == THEN_SHOW_HINT || action.type == THEN_SHOW_TUTORIAL) &&
          (action.id < 0 || action.id >= kUserEventHintTypeCount))
        return "a hint type outside the table";
      if (action.type == THEN_PLAYER_ADD_TROPHY && depot.GetTrophies().count(action.text_id) == 0)
        return "a trophy missing from the table";
    }
    const int* kinds = IfTypeKinds(e.condition.type);
    for (int kind = 0; kind < kUserEventTriggerCount; ++kind) {
      bool named = false;
      // A zero ends the kinds of a type early, so kind 0 is never named and its trigger list must
      // hold no event.
      for (int k = 0; k < kUserEventKindsPerType && kinds[k] != 0; ++k) named = named || kinds[k] == kind;
      const std::vector<int>& list = depot.GetTriggerList(kind);
      const bool listed = std::find(list.begin(), list.end(), static_cast<int>(i)) != list.end();
      if (named != listed)
        return "event " + std::to_string(i) + " misplaced in the list of kind " + std::to_string(kind);
    }
  }
  for (int kind = 0; kind < kUserEventTriggerCount; ++kind) {
    const std::vector<int>& list = depot.GetTriggerList(kind);
    // The indexes are checked before the next loop uses them to reach into events.
    for (const int index : list) {
      if (index < 0 || static_cast<std::size_t>(index) >= events.size()) return "a trigger list points outside";
    }
    bool waiting = false;
    for (const int index : list) {
      const UserEventData& e = events[static_cast<std::size_t>(index)];
      // As loaded, one entry is enough; later, an entry counts only if it is available and not yet
      // acquired. An empty list leaves waiting false in both cases, so its kind must not be
      // pending.
      waiting = waiting || as_loaded || (e.is_available && !e.is_acquired);
    }
    if (depot.IsPending(kind) != waiting) return "a pending flag disagrees with its list";
  }
  return std::string();
}

std::vector<uint8_t> UserEventsSavedState(CUserEventDepot& depot) {
  std::vector<uint8_t> bytes;
  save::OutputArchive ar(bytes);
  ar("UserEvents", depot);
  return bytes;
}

}  // namespace

// Returns an empty string if the text passes each step, else the first problem. Exceptions of the
// two caught types become text too; others reach the caller.
std::string RunUserEventsText(const std::string& text) {
  try {
    CXmlFile document;
    // As the event check reads a file: a text that does not parse is an empty document.
    document.LoadData("user_events.xml", read_data_ptr(new StringReadData(text)));
    // The callable gives the same value on each call, so nothing the depot takes from it differs
    // between runs.
    CUserEventDepot depot(document, [] { return int64_t{1700000000}; });
    std::string problem = UserEventsDepotProblem(depot, true);
    if (!problem.empty()) return problem;

    // Some state and a hint per event, so the record has something to carry.
    int n = 0;
    for (const UserEventData& event : depot.GetEvents()) {
      // The lookup is by id, so events sharing an id share one record here and the last pass wins.
      UserEventData& current = depot.GetEvent(event.id);
      // The values vary with n: event 0 is acquired with no times, event 1 is open with counter 1
      // and one time, event 2 is acquired with two times, and event 3 has none again. These direct
      // writes may leave pending flags behind, so only the depot read back is checked afterwards.
      current.is_acquired = (n % 2) == 0;
      current.if_counter = n;
      current.if_times.assign(static_cast<std::size_t>(n % 3), 1.5f);
      for (int i = 0; i < kUserEventActionCount; ++i) {
        if (current.then[i].type != THEN_SHOW_HINT && current.then[i].type != THEN_SHOW_TUTORIAL) continue;
        auto hint = std::make_shared<UserEventHintData>(current.condition);
        hint->kind = UserEventHintData::KIND_HINT;
        hint->event_id = current.id;
        hint->then_index = i;
        depot.StoreHint(std::move(hint));
      }
      ++n;
    }
    const std::vector<uint8_t> written = UserEventsSavedState(depot);
    // Built from the same document, so the saved state meets the same event definitions.
    CUserEventDepot again(document);
    save::InputArchive in(written.data(), written.size());
    in("UserEvents", again);
    // Bytes left over mean the reader took less than the writer produced.
    if (in.Left() != 0) return "the saved state does not read to its end";
    problem = UserEventsDepotProblem(again, false);
    if (!problem.empty()) return "after reading: " + problem;
    for (unsigned slot = 0; slot < again.GetHintSlotCount(); ++slot) {
      const UserEventHintData& hint = again.GetHint(slot);
      // An index of -1 is accepted as well as the action positions.
      if (hint.then_index < -1 || hint.then_index >= kUserEventActionCount) return "a hint's index outside";
    }
    // Comparing bytes also catches a value that was read with the right length but lost or altered
    // on the way.
    if (UserEventsSavedState(again) != written) return "the saved state changes when read and written again";
  } catch (const core::crush_exception& failure) {
    return std::string("a fatal report: ") + failure.what();
  } catch (const std::exception& failure) {
    return std::string("an exception: ") + failure.what();
  }
  return std::string();
}

std::string CheckUserEventsInput(const uint8_t* data, std::size_t size) {
  // The three guards need names: unnamed temporaries would be gone before the run starts.
  ScopedRecordingLog log;
  DebugCapture quiet;
  ScopedSilentFailures silent;
  // Passing the size keeps zero bytes inside the input and needs no terminator.
  return RunUserEventsText(std::string(reinterpret_cast<const char*>(data), size));
}

std::vector<std::pair<std::string, std::string>> UserEventsSeeds() {
  std::vector<std::pair<std::string, std::string>> seeds;
  // Besides varied conditions and actions, this text repeats the id "gold", names two ids in one
  // attribute and leaves out some attributes.
  seeds.emplace_back("machinery.xml",
                     "<?xml version=\"1.0\"?>\n<UserEvents>\n"
                     "<UserEvent id=\"tut\" mode=\"any\" lifespan=\"session\" from_level=\"1\" to_level=\"1\" "
                     "available_by_default=\"1\">\n"
                     "  <If type=\"IF_GAME_SHOW_MOVE_HINT\" amount=\"1\"/>\n"
                     "  <Then type=\"THEN_SHOW_TUTORIAL\" id=\"HINT_ARROW\" page=\"2\" scene=\"Game\" delay=\"0.5\" "
                     "offset=\"10,20\"/>\n"
                     "  <Then type=\"THEN_SHOW_HINT\" id=\"HINT_INFO\"/>\n</UserEvent>\n"
                     "<UserEvent id=\"gold\" lifespan=\"game\" available_by_default=\"true\">\n"
                     "  <If type=\"IF_PLAYER_COMPLETE_LEVELS\" amount=\"3\"/>\n"
                     "  <Then type=\"THEN_PLAYER_ADD_TROPHY\" id=\"gold_cup\" coins=\"25\"/>\n"
                     "  <Then type=\"THEN_PLAYER_ADD_RESOURCE\" id=\"4\" amount=\"500\"/>\n"
                     "  <Then type=\"THEN_PLAYER_ADD_RESOURCE_PER_LEVEL\" id=\"2\" amount=\"5\"/>\n"
                     "  <Then type=\"THEN_GAME_CHANGE_CHIP_WEIGHT\" id=\"3\" amount=\"2\"/>\n"
                     "  <Then type=\"THEN_CITY_UPGRADE_BUILDING\" id=\"mill\" upgrade=\"2\"/>\n</UserEvent>\n"
                     "<UserEvent id=\"blitz\" mode=\"adventure\" lifespan=\"eternity\">\n"
                     "  <If type=\"IF_PLAYER_MAKE_MATCH_SERIES\" id=\"1\" length=\"4\" amount=\"3\"/>\n"
                     "  <Then type=\"THEN_GAME_MODE_AVAILABLE\" id=\"blitz\"/>\n"
                     "  <Then type=\"THEN_USER_EVENT_AVAILABLE\" id=\"gold, tut\" available=\"0\"/>\n"
                     "  <Then type=\"THEN_WAS_GAME_ELEMENT\" id=\"3\"/>\n</UserEvent>\n"
                     "<UserEvent id=\"gold\" mode=\"blitz\"><If type=\"IF_PLAYER_SESSION_TIME\" amount=\"30\" "
                     "time=\"5\" min_length=\"3\"/></UserEvent>\n"
                     "</UserEvents>\n");
  std::string deep = "<UserEvents><UserEvent id=\"d\"><If type=\"IF_TEST\"/>";
  for (int i = 0; i < 64; ++i) deep += "<Then type=\"THEN_SHOW_HINT\" id=\"HINT_INFO\">";
  // Must close as many elements as the loop above opens; otherwise the text would not parse and
  // would count as an empty document.
  for (int i = 0; i < 64; ++i) deep += "</Then>";
  deep +=
      "</UserEvent><Group><UserEvents><UserEvent id=\"e\"><If type=\"IF_GAME_FIELD_IDLE\" time=\"4\"/>"
      "</UserEvent></UserEvents></Group></UserEvents>";
  seeds.emplace_back("deep.xml", deep);
  return seeds;
}

}  // namespace zant::test
