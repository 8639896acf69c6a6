/*
 * Examines an event file in two ways: the depot loads it and its events and trophies are printed,
 * then the XML itself is searched for traps. The search is needed because an event the loader
 * drops leaves nothing to print. It walks the UserEvent nodes in file order and hands the If and
 * Then nodes to helpers that append to one shared list of lines. Event names mentioned by actions
 * are gathered on the way and looked up after the walk, when the kept ids are known. The length of
 * the list is the result of the check.
 */
#include "EventFileCheck.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "core/parse.h"
#include "kernel/IReadData.h"
#include "user/user_event_depot.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

namespace zant::events {
namespace {

// A read-only stream over a text the check holds.
class EventTextData : public IReadData, public core::referrable {
public:
  // Takes the text over, so the pointer from GetData and the reads do not depend on what becomes
  // of the caller's string.
  explicit EventTextData(std::string text) : _text(std::move(text)) {}
  // IReadData's counting is answered by the referrable base, so holders of the interface share its
  // one count.
  int AddRef() override { return referrable::AddRef(); }
  int Release() override { return referrable::Release(); }
  const void* GetData() override { return _text.data(); }
  unsigned GetSize() override { return static_cast<unsigned>(_text.size()); }
  unsigned GetPosition() override { return _pos; }
  void Cache(bool) override {}
  // An origin other than begin or current counts from the end. A target outside 0..size is refused
  // and the position stays: in a text of 10 bytes at position 8, +3 from current gives 11 and
  // fails, while -3 from the end gives 7. The size itself is allowed, as the end of the text.
  bool Seek(long offset, int origin) override {
    const long base = origin == sys::seek_begin     ? 0
                      : origin == sys::seek_current ? static_cast<long>(_pos)
                                                    : static_cast<long>(_text.size());
    const long at = base + offset;
    if (at < 0 || at > static_cast<long>(_text.size())) return false;
    _pos = static_cast<unsigned>(at);
    return true;
  }
  unsigned Read(void* out, unsigned size) override {
    // Cannot wrap below zero, because Seek and Read keep _pos at or under the size. With 10 bytes
    // and _pos 8, a read of 5 copies 2 and answers 2; the next read answers 0.
    const unsigned left = static_cast<unsigned>(_text.size()) - _pos;
    const unsigned n = size < left ? size : left;
    std::copy(_text.data() + _pos, _text.data() + _pos + n, static_cast<char*>(out));
    _pos += n;
    return n;
  }

private:
  std::string _text;
  unsigned _pos = 0;
};

// The words a file may write. They are searched, not indexed, so their order carries no meaning.
const char* const kEventModeWords[] = {"adventure", "tourney", "blitz", "extras", "puzzle", "any"};
const char* const kEventLifespanWords[] = {"session", "game", "profile", "eternity"};
// Indexed by the loaded mode number, so the order counts and differs from the word list: blitz is
// index 3 here and 2 there.
const char* const kEventModeNames[] = {"any", "adventure", "tourney", "blitz", "extras", "puzzle"};
// Index 0 is a filler: PrintEvents looks up 1..4 and prints ? for other values.
const char* const kEventLifespanNames[] = {"", "session", "game", "profile", "eternity"};

// The array length is deduced, so a word added to a list is searched without another change. The
// match is exact, case included: Blitz is not blitz.
template <std::size_t N>
bool IsEventWord(const char* const (&words)[N], const std::string& text) {
  for (const char* word : words)
    if (text == word) return true;
  return false;
}

bool IsResourceCondition(int type) {
  return type == IF_PLAYER_GET_RESOURCE_IN_LEVEL || type == IF_PLAYER_GET_RESOURCE || type == IF_PLAYER_HAS_RESOURCE;
}

bool IsShowAction(int type) { return type == THEN_SHOW_HINT || type == THEN_SHOW_TUTORIAL; }

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// The traps of one If.
void ConditionTraps(const std::string& id, const CXmlNode& node, std::vector<std::string>& traps) {
  // Comes before the attributes are read, as there is no element to take them from.
  if (!node.IsValid()) {
    traps.push_back(id + ": no If: the event is dropped");
    return;
  }
  const std::string type_text = node.GetAttribute("type");
  const int type = ParseIfType(type_text);
  if (type == IF_UNKNOWN) {
    traps.push_back(id + ": If type " + Quoted(type_text) + " is not a condition: the event is dropped");
    // Without a known type the id and amount cannot be judged, so the range tests are left out.
    return;
  }
  // A missing id counts as 0: a bonus-ready condition without one is reported, being outside
  // 10..19, while a resource condition without one passes as slot 0.
  const int number = node.GetAttributeInt("id", 0);
  if (type == IF_TEST || type == IF_PLAYER_MAKE_COMBO_SERIES || type == IF_GAME_MULTI_BALL_APPEAR)
    traps.push_back(id + ": " + type_text + " never passes");
  if (type == IF_GAME_BONUS_READY && (number < 10 || number > 19))
    traps.push_back(id + ": IF_GAME_BONUS_READY id " + std::to_string(number) +
                    " is not a bonus resource 10..19: it never passes");
  if (IsResourceCondition(type) && (number < 0 || number > 19))
    traps.push_back(id + ": resource slot " + std::to_string(number) + " is outside 0..19");
  // The limit itself is let through: 240 minutes are exactly four hours, 241 give the line.
  if (type == IF_PLAYER_SESSION_TIME && node.GetAttributeInt("amount", 0) > 240)
    traps.push_back(id + ": IF_PLAYER_SESSION_TIME amount " + std::to_string(node.GetAttributeInt("amount", 0)) +
                    " is in minutes: over four hours of play");
}

// The traps of the Then elements.
void ActionTraps(const std::string& id, const CXmlNodeList& actions, std::vector<std::string>& traps,
                 std::vector<std::pair<std::string, std::string>>& named_events) {
  for (unsigned i = 0; i < actions.GetCount(); ++i) {
    // Counted from 1, while PrintEvents numbers the slots from 0: the file's second Then is "Then
    // 2" here and "then 1" there.
    const std::string where = id + ": Then " + std::to_string(i + 1);
    if (i >= static_cast<unsigned>(kUserEventActionCount)) {
      traps.push_back(where + " is beyond the fifth: ignored");
      continue;
    }
    const CXmlNode node = actions.GetNode(i);
    const std::string type_text = node.GetAttribute("type");
    const int type = ParseThenType(type_text);
    if (type == THEN_UNKNOWN) {
      traps.push_back(where + " type " + Quoted(type_text) + " is not an action: its slot stays empty");
      continue;
    }
    // What the id means depends on the type: a hint type, a mode word, a list of events or a
    // resource slot, which is read again as an integer.
    const std::string text = node.GetAttribute("id");
    if (IsShowAction(type)) {
      const std::string scene = node.GetAttribute("scene");
      // A missing scene is no trap; EventActionText prints it as current.
      if (!scene.empty() && scene != "Game" && scene != "Menu" && scene != "Shop")
        traps.push_back(where + " scene " + Quoted(scene) +
                        " is not Game, Menu or Shop: no scene shows the hint and its slot stays taken");
      if (ParseHintType(text) == HINT_UNKNOWN) traps.push_back(where + " hint type " + Quoted(text) + " is unknown");
    } else if (type == THEN_PLAYER_ADD_RESOURCE || type == THEN_PLAYER_ADD_RESOURCE_PER_LEVEL) {
      const int slot = node.GetAttributeInt("id", 0);
      if (slot < 0 || slot > 19)
        traps.push_back(where + " resource slot " + std::to_string(slot) + " is outside 0..19");
    } else if (type == THEN_GAME_MODE_AVAILABLE) {
      if (text != "blitz" && text != "tourney")
        traps.push_back(where + " mode " + Quoted(text) + " is not blitz or tourney: it does nothing");
    } else if (type == THEN_USER_EVENT_AVAILABLE) {
      std::vector<std::string> pieces;
      core::Split(text, pieces, " ,");
      if (pieces.empty()) traps.push_back(where + " names no event");
      // Whether the event exists cannot be told yet, since it may stand later in the file. The
      // place goes along so that the later message can point back to this action.
      for (const std::string& piece : pieces) named_events.emplace_back(where, piece);
    }
  }
}

std::string EventConditionText(const UserEventCondition& c) {
  std::ostringstream text;
  text << IfTypeName(c.type) << " (id " << c.id << ", text " << Quoted(c.text_id) << ", amount " << c.amount
       << ", length " << c.length << ", time " << c.time << "), kinds";
  const int* kinds = IfTypeKinds(c.type);
  if (kinds[0] == 0) text << " none";
  // The list ends at the first 0 or at kUserEventKindsPerType, whichever comes first. The bound is
  // tested before the element, so a full list without a closing 0 is not read past its end.
  for (int k = 0; k < kUserEventKindsPerType && kinds[k] != 0; ++k) text << (k ? ", " : " ") << kinds[k];
  return text.str();
}

std::string EventActionText(const UserEventAction& a) {
  std::ostringstream text;
  text << ThenTypeName(a.type);
  // A type without a case of its own is printed by name alone.
  switch (a.type) {
    case THEN_SHOW_HINT:
    case THEN_SHOW_TUTORIAL:
      text << " " << HintTypeName(a.id) << ", scene " << (a.scene.empty() ? "current" : Quoted(a.scene)) << ", page "
           << a.page << ", delay " << a.delay << ", offset (" << a.offset[0] << ", " << a.offset[1] << ")";
      break;
    case THEN_PLAYER_ADD_TROPHY:
    case THEN_GAME_MODE_AVAILABLE:
      text << " " << Quoted(a.text_id);
      break;
    case THEN_PLAYER_ADD_RESOURCE:
    case THEN_PLAYER_ADD_RESOURCE_PER_LEVEL:
      text << " resource " << a.id << ", amount " << a.amount;
      break;
    case THEN_GAME_CHANGE_CHIP_WEIGHT:
      text << " chip " << a.id << ", amount " << a.amount;
      break;
    case THEN_CITY_UPGRADE_BUILDING:
      text << " " << Quoted(a.text_id) << ", upgrade " << a.upgrade;
      break;
    case THEN_USER_EVENT_AVAILABLE:
      text << " " << Quoted(a.text_id) << ", available " << (a.available ? 1 : 0);
      break;
    case THEN_WAS_GAME_ELEMENT:
      text << " element " << a.id;
      break;
    default:
      break;
  }
  return text.str();
}

}  // namespace

std::vector<std::string> FindEventFileTraps(const CXmlFile& document) {
  std::vector<std::string> traps;
  std::map<std::string, int> seen;
  std::set<std::string> kept;
  std::vector<std::pair<std::string, std::string>> named_events;
  const CXmlNodeList events = document.GetNodes("//UserEvents/UserEvent");
  for (unsigned n = 0; n < events.GetCount(); ++n) {
    const CXmlNode node = events.GetNode(n);
    const std::string id = node.GetAttribute("id");
    // The label serves the messages; the count and the kept set below use the real id, so events
    // without one share the empty key. The third event without an id is called "event 3".
    const std::string label = id.empty() ? "event " + std::to_string(n + 1) : id;
    if (id.empty()) traps.push_back(label + ": no id: its state is saved under the empty id");
    // Tested for exactly 2, so an id used by five events gives one line, at the second of them.
    if (++seen[id] == 2) traps.push_back(label + ": the id is not unique: only the first event of it is saved");
    std::string unused;
    if (!node.QueryAttribute("available_by_default", unused))
      traps.push_back(label + ": available_by_default missing: the event waits until another makes it available");
    const std::string mode = node.GetAttribute("mode");
    if (mode.empty()) {
      traps.push_back(label + ": mode missing: an adventure event (write mode=\"any\" for every mode)");
    } else if (!IsEventWord(kEventModeWords, mode)) {
      traps.push_back(label + ": mode " + Quoted(mode) + " is not a mode word: an adventure event");
    }
    const std::string lifespan = node.GetAttribute("lifespan");
    if (lifespan.empty()) {
      traps.push_back(label + ": lifespan missing: profile");
    } else if (!IsEventWord(kEventLifespanWords, lifespan)) {
      traps.push_back(label + ": lifespan " + Quoted(lifespan) + " is not a lifespan word: profile");
    }
    const CXmlNode condition = node.GetNode("If");
    ConditionTraps(label, condition, traps);
    // Repeats the two tests on which ConditionTraps calls an event dropped. They must stay in
    // step, or an action naming a dropped event would go unreported.
    if (condition.IsValid() && ParseIfType(condition.GetAttribute("type")) != IF_UNKNOWN) kept.insert(id);
    ActionTraps(label, node.GetNodes("Then"), traps, named_events);
  }
  // Runs after the walk, so an action may name an event further down. These lines therefore follow
  // those of the walk, whatever event they belong to.
  for (const auto& [where, name] : named_events) {
    if (!kept.count(name)) traps.push_back(where + " names " + Quoted(name) + ", which is no event of the file");
  }
  return traps;
}

void PrintEvents(const CUserEventDepot& depot, std::ostream& out) {
  out << depot.GetEvents().size() << " events, " << depot.GetTrophies().size() << " trophies\n";
  for (const UserEventData& e : depot.GetEvents()) {
    out << "event " << Quoted(e.id) << ": mode " << (e.mode >= 0 && e.mode <= 5 ? kEventModeNames[e.mode] : "?")
        << ", lifespan " << (e.lifespan >= 1 && e.lifespan <= 4 ? kEventLifespanNames[e.lifespan] : "?") << ", levels "
        << e.from_level << ".." << e.to_level << ", available " << (e.is_available ? 1 : 0) << "\n";
    out << "  if " << EventConditionText(e.condition) << "\n";
    for (int i = 0; i < kUserEventActionCount; ++i) {
      // Empty slots are skipped but keep their number, so the printed numbers can have gaps.
      if (e.then[i].type != THEN_UNKNOWN) out << "  then " << i << ": " << EventActionText(e.then[i]) << "\n";
    }
  }
  for (const auto& [name, trophy] : depot.GetTrophies())
    out << "trophy " << Quoted(name) << ": " << trophy.coins << " coins\n";
}

int CheckEventFile(const std::string& path, std::ostream& out) {
  // Binary, so the parser gets the bytes without line-end translation.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out << "cannot read " << path << "\n";
    return -1;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  CXmlFile document;
  // The forgiving form: a file that does not parse is the wrapper's warning, not a crash.
  if (!document.LoadData(path.c_str(), read_data_ptr(new EventTextData(std::move(text))))) {
    out << "not an event file: " << path << "\n";
    // Negative, to stay apart from 0, which means a file that loaded and gave no traps.
    return -1;
  }
  // Trophy times are not shown: any clock does.
  const CUserEventDepot depot(document, [] { return int64_t{0}; });
  PrintEvents(depot, out);
  const std::vector<std::string> traps = FindEventFileTraps(document);
  for (const std::string& trap : traps) out << "warning: " << trap << "\n";
  out << traps.size() << " warnings\n";
  return static_cast<int>(traps.size());
}

}  // namespace zant::events
