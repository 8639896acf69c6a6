// The event file through the real loader: the words, the defaults, what is dropped or
// left empty, the trophy table, the trigger lists and pending flags, and damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UserEventsHarness.h"
#include "platform/os/fuzz/ByteMutator.h"
#include "support/RecordingLog.h"
#include "user/user_event_depot.h"
#include "xml/CXmlFile.h"

namespace {

// Feeds small event files to the depot's constructor and checks what it holds afterwards: parsed
// words, defaults, dropped events, action slots, trophies, trigger lists and flags. Most loader
// cases sit in one table, where each row pairs XML text with a function that inspects the
// resulting depot and the recorded log. Other tests cover a missing file, lookups of unknown ids,
// a second load into the same depot and mutated input. The load time is this constant, handed in
// as a clock function, so a trophy's time can be compared exactly.
constexpr int64_t kUserEventFileNow = 1700000000;

std::unique_ptr<CUserEventDepot> UserEventFileLoad(const std::string& events) {
  const zant::xml_file_ptr document(new zant::CXmlFile("<UserEvents>" + events + "</UserEvents>", true));
  return std::make_unique<CUserEventDepot>(*document, [] { return kUserEventFileNow; });
}

// The list holds positions in GetEvents, not ids, so the caller passes the event's index after
// dropped events have been left out.
bool UserEventFileListed(const CUserEventDepot& depot, int kind, int index) {
  const std::vector<int>& list = depot.GetTriggerList(kind);
  return std::find(list.begin(), list.end(), index) != list.end();
}

class UserEventFileTest : public ::testing::Test {
protected:
  // gtest builds a new fixture for each test, so messages do not carry over between tests. A loop
  // inside one test has to clear the log itself.
  zant::test::ScopedRecordingLog log;
};

TEST_F(UserEventFileTest, TheTypeWordsAreExactAndCaseSensitive) {
  struct Case {
    int (*parse)(const std::string&);
    const char* text;
    int expected;
  };
  const Case cases[] = {
      {ParseIfType, "IF_PLAYER_MAKE_MATCH", IF_PLAYER_MAKE_MATCH},
      {ParseIfType, "IF_GAME_CONSTRUCTION_PUZZLE_ENTER", IF_GAME_CONSTRUCTION_PUZZLE_ENTER},
      {ParseIfType, "IF_TEST", IF_TEST},
      {ParseIfType, "if_player_make_match", 0},
      {ParseIfType, "IF_PLAYER_MAKE_MATCH ", 0},
      {ParseIfType, "", 0},
      {ParseThenType, "THEN_WAS_GAME_ELEMENT", THEN_WAS_GAME_ELEMENT},
      {ParseThenType, "THEN_SHOW_TUTORIAL", THEN_SHOW_TUTORIAL},
      {ParseThenType, "Then_Show_Hint", 0},
      {ParseHintType, "HINT_VIDEO", HINT_VIDEO},
      {ParseHintType, "HINT_ARROW", HINT_ARROW},
      {ParseHintType, "HINT_Info", 0},
  };
  // An expected 0 means the word was not recognised. Lower case and a trailing blank end there
  // just as empty text does, so nothing is trimmed or folded before the comparison.
  for (const Case& c : cases) EXPECT_EQ(c.parse(c.text), c.expected) << c.text;
  // Every row's name reads back as its own number.
  for (int type = 1; type < kUserEventIfTypeCount; ++type) EXPECT_EQ(ParseIfType(IfTypeName(type)), type);
  // Starts at 1 because 0 is what the parser gives for any unknown word, so reading 0 back would
  // prove nothing about the table.
  for (int type = 1; type < kUserEventThenTypeCount; ++type) EXPECT_EQ(ParseThenType(ThenTypeName(type)), type);
  for (int type = 1; type < kUserEventHintTypeCount; ++type) EXPECT_EQ(ParseHintType(HintTypeName(type)), type);
}

TEST_F(UserEventFileTest, ModeAndLifespanWordsDefaultWithATraceOnlyForUnknownWords) {
  struct Case {
    // std::function<int(...)> accepts any parser whose result converts to int, so mode and
    // lifespan parsers can share one table.
    std::function<int(const std::string&)> parse;
    const char* text;
    int expected;
    // Null means that the word must be read without a trace.
    const char* trace;
  };
  const char* const kMode = "User events: undefined game mode encountered.";
  const char* const kLifespan = "User events: undefined lifespan encountered.";
  const Case cases[] = {
      {ParseUserEventMode, "adventure", 1, nullptr},
      {ParseUserEventMode, "tourney", 2, nullptr},
      {ParseUserEventMode, "blitz", 3, nullptr},
      {ParseUserEventMode, "extras", 4, nullptr},
      {ParseUserEventMode, "puzzle", 5, nullptr},
      {ParseUserEventMode, "any", 0, nullptr},
      {ParseUserEventMode, "", 1, nullptr},
      {ParseUserEventMode, "Blitz", 1, kMode},
      {ParseUserEventMode, "0", 1, kMode},
      {ParseUserEventLifespan, "session", 1, nullptr},
      {ParseUserEventLifespan, "game", 2, nullptr},
      {ParseUserEventLifespan, "profile", 3, nullptr},
      {ParseUserEventLifespan, "eternity", 4, nullptr},
      {ParseUserEventLifespan, "", 3, nullptr},
      {ParseUserEventLifespan, "forever", 3, kLifespan},
  };
  for (const Case& c : cases) {
    // One recorder serves the whole loop. Without the clear, the trace from "Blitz" would still be
    // there when "0" is checked and the list would hold two lines.
    log->Clear();
    EXPECT_EQ(c.parse(c.text), c.expected) << c.text;
    const std::vector<std::string> traces = log->Lines("Trace");
    // Empty text and an unknown word end at the same default; only the trace tells them apart. For
    // example "" and "Blitz" both give mode 1, but only "Blitz" leaves a line.
    if (c.trace) {
      EXPECT_EQ(traces, std::vector<std::string>{c.trace}) << c.text;
    } else {
      EXPECT_TRUE(traces.empty()) << c.text;
    }
  }
}

TEST_F(UserEventFileTest, TheTypeTablesListTheirTriggerKinds) {
  struct Case {
    int type;
    std::vector<int> kinds;
  };
  const Case cases[] = {
      {IF_UNKNOWN, {}},
      {IF_TEST, {}},
      {IF_PLAYER_MAKE_MATCH, {3}},
      {IF_PLAYER_MAKE_MATCH_SERIES, {1, 3}},
      {IF_PLAYER_GET_RESOURCE_IN_LEVEL, {1, 4}},
      {IF_PLAYER_COMPLETE_LEVELS_WITHOUT_HINT_USE, {1, 9, 17}},
      {IF_PLAYER_CREATE_CHESTS, {5, 9}},
      {IF_GAME_PRIZE_BALL_APPEAR_INSTANT, {22}},
      {IF_GAME_FIELD_IDLE, {21}},
      {IF_GAME_CONSTRUCTION_PUZZLE_ENTER, {11}},
      {kUserEventIfTypeCount, {}},
      {-1, {}},
  };
  for (const Case& c : cases) {
    // The last two rows ask for types just outside the table, the count itself and -1. The result
    // is read below without a null check, so even those must yield a readable, empty list.
    const int* kinds = IfTypeKinds(c.type);
    std::vector<int> listed;
    // A row ends at its first 0 or when it is full. The bound is tested before the element, so a
    // row using all its places needs no closing 0.
    for (int k = 0; k < kUserEventKindsPerType && kinds[k] != 0; ++k) listed.push_back(kinds[k]);
    EXPECT_EQ(listed, c.kinds) << c.type;
  }
}

// The loader's edge cases, each a file and what the depot holds after loading it.
TEST_F(UserEventFileTest, TheLoaderKeepsWhatTheFileMeans) {
  struct Case {
    const char* name;
    std::string events;
    // The depot is passed without const because GetEvent is called on it and returns an event that
    // can be changed. The log comes along for the rows that expect a warning or a trace.
    std::function<void(CUserEventDepot&, zant::test::RecordingLog&)> check;
  };
  // Stops inside the amount attribute, so each use adds the number and the closing quote:
  // appending "3'/>" gives a complete action with amount 3.
  const std::string resource = "<Then type='THEN_PLAYER_ADD_RESOURCE' id='1' amount='";
  const Case cases[] = {
      {"only IF_UNKNOWN", "<UserEvent id='a' available_by_default='1'><If type='IF_UNKNOWN'/></UserEvent>",
       [](CUserEventDepot& d, zant::test::RecordingLog&) {
         // Being available by default does not save the event: without a known condition it is
         // dropped, and its id is not registered either.
         EXPECT_TRUE(d.GetEvents().empty());
         EXPECT_TRUE(d.GetEventIds().empty());
       }},
      {"no If, a misspelt If, an If without type",
       "<UserEvent id='a'/><UserEvent id='b'><If type='IF_PLAYER_MAKE_MACTH'/></UserEvent>"
       "<UserEvent id='c'><If amount='3'/></UserEvent><UserEvent id='d'><If type='IF_TEST'/></UserEvent>",
       [](CUserEventDepot& d, zant::test::RecordingLog&) {
         ASSERT_EQ(d.GetEvents().size(), 1u);
         EXPECT_EQ(d.GetEvents()[0].id, "d");
         // "d" is the fourth event in the text but has index 0, since indices count only the
         // events that were kept.
         EXPECT_EQ(d.GetEventIds().at("d"), 0);
       }},
      {"seven Then keep the first five",
       "<UserEvent id='a'><If type='IF_TEST'/>" + resource + "1'/>" + resource + "2'/>" + resource + "3'/>" + resource +
           "4'/>" + resource + "5'/>" + resource + "6'/>" + resource + "7'/></UserEvent>",
       [](CUserEventDepot& d, zant::test::RecordingLog&) {
         const UserEventData& e = d.GetEvent("a");
         // The amounts run from 1 to 7 in file order, so slots 0 to 4 must hold 1 to 5, and the
         // actions with 6 and 7 are gone.
         for (int i = 0; i < kUserEventActionCount; ++i) {
           EXPECT_EQ(e.then[i].type, THEN_PLAYER_ADD_RESOURCE);
           EXPECT_EQ(e.then[i].amount, i + 1);
         }
       }},
      {"an unknown second Then leaves its slot fresh",
       "<UserEvent id='a'><If type='IF_TEST'/>" + resource + "1'/><Then type='THEN_GIVE_CAKE' amount='2' page='4'/>" +
           resource + "3'/>" + resource + "4'/>" + resource + "5'/></UserEvent>",
       [](CUserEventDepot& d, zant::test::RecordingLog&) {
         const UserEventData& e = d.GetEvent("a");
         EXPECT_EQ(e.then[0].amount, 1);
         // The unknown action uses up its place without its attributes being read: amount 2 and
         // page 4 do not show up. Later actions do not move forward, so amount 3 is found in slot
         // 2.
         EXPECT_EQ(e.then[1].type, THEN_UNKNOWN);
         EXPECT_EQ(e.then[1].amount, 0);
         EXPECT_EQ(e.then[1].page, -1);
         EXPECT_EQ(e.then[1].id, -1);
         EXPECT_TRUE(e.then[1].active);
         EXPECT_EQ(e.then[2].amount, 3);
         EXPECT_EQ(e.then[3].amount, 4);
         EXPECT_EQ(e.then[4].amount, 5);
       }},
      {"min_length, and length winning over it",
       "<UserEvent id='a'><If type='IF_PLAYER_MAKE_MATCH' min_length='4'/></UserEvent>"
       "<UserEvent id='b'><If type='IF_PLAYER_MAKE_MATCH' min_length='4' length='5'/></UserEvent>"
       "<UserEvent id='c'><If type='IF_PLAYER_MAKE_MATCH'/></UserEvent>",
       [](CUserEventDepot& d, zant::test::RecordingLog&) {
         EXPECT_EQ(d.GetEvent("a").condition.length, 4);
         // With min_length 4 and length 5 both given, the result is 5. With neither, as in "c", it
         // is 0.
         EXPECT_EQ(d.GetEvent("b").condition.length, 5);
         EXPECT_EQ(d.GetEvent("c").condition.length, 0);
       }},
      {"duplicate ids: both checked, the first addressed, a warning",
       "<UserEvent id='a' available_by_default='1'><If type='IF_PLAYER_GET_SCORE' amount='10'/></UserEvent>"
       "<UserEvent id='b'><If type='IF_TEST'/></UserEvent>"
       "<UserEvent id='a' available_by_default='1'><If type='IF_PLAYER_GET_SCORE' amount='20'/></UserEvent>",
       [](CUserEventDepot& d, zant::test::RecordingLog& log) {
         // Both events called "a" stay in the list, while the id map has one entry for the name
         // and points to the first.
         ASSERT_EQ(d.GetEvents().size(), 3u);
         EXPECT_EQ(d.GetEvent("a").condition.amount, 10);
         EXPECT_EQ(d.GetEventIds().size(), 2u);
         // Indices 0 and 2 are the two events named "a", so the second is still checked on its
         // trigger although GetEvent cannot reach it.
         EXPECT_EQ(d.GetTriggerList(TRIGGER_RESOURCE_GAINED), (std::vector<int>{0, 2}));
         EXPECT_EQ(log.Lines("Warning"),
                   std::vector<std::string>{"User events: duplicate event id 'a'; only the first is saved."});
       }},
      {"a series event not available stands in kinds 1 and 3, both pending",
       "<UserEvent id='s'><If type='IF_PLAYER_MAKE_MATCH_SERIES' length='4' amount='3'/></UserEvent>",
       [](CUserEventDepot& d, zant::test::RecordingLog&) {
         EXPECT_FALSE(d.GetEvent("s").is_available);
         for (int kind = 0; kind < kUserEventTriggerCount; ++kind) {
           const bool listed = kind == TRIGGER_LEVEL_START || kind == TRIGGER_MATCH;
           EXPECT_EQ(UserEventFileListed(d, kind, 0), listed) << kind;
           // Directly after loading, the flags follow the condition types alone, so an event that
           // is not available still raises them. RefreshPending is the step that takes
           // availability into account.
           EXPECT_EQ(d.IsPending(kind), listed) << kind;
         }
       }},
      {"Blitz is not a mode word",
       "<UserEvent id='a' mode='Blitz'><If type='IF_TEST'/></UserEvent>"
       "<UserEvent id='b' mode='blitz'><If type='IF_TEST'/></UserEvent>",
       [](CUserEventDepot& d, zant::test::RecordingLog& log) {
         EXPECT_EQ(d.GetEvent("a").mode, GAME_MODE_ADVENTURE);
         EXPECT_EQ(d.GetEvent("b").mode, GAME_MODE_BLITZ);
         // Exactly one trace for two events: the misspelt word falls back to adventure and reports
         // it, while the lower-case word is read silently.
         EXPECT_EQ(log.Lines("Trace"), std::vector<std::string>{"User events: undefined game mode encountered."});
       }},
      {"attribute defaults of an event",
       "<UserEvent id='a'><If type='IF_PLAYER_HAS_RESOURCE'/></UserEvent>"
       "<UserEvent id='b' mode='any' lifespan='game' from_level='5' to_level='7' available_by_default='true'>"
       "<If type='IF_PLAYER_BUILT_CONSTRUCTION' id='mill' amount='2' time='9'/></UserEvent>",
       [](CUserEventDepot& d, zant::test::RecordingLog& log) {
         // "a" gives only its id and condition type, so these values are the defaults: adventure
         // mode, profile lifespan, no level limits, not available.
         const UserEventData& a = d.GetEvent("a");
         EXPECT_EQ(a.mode, GAME_MODE_ADVENTURE);
         EXPECT_EQ(a.lifespan, LIFESPAN_PROFILE);
         EXPECT_EQ(a.from_level, 0);
         EXPECT_EQ(a.to_level, 0);
         EXPECT_FALSE(a.is_available);
         EXPECT_EQ(a.condition.id, 0);
         EXPECT_EQ(a.condition.text_id, "");
         const UserEventData& b = d.GetEvent("b");
         EXPECT_EQ(b.mode, GAME_MODE_ANY);
         EXPECT_EQ(b.lifespan, LIFESPAN_GAME);
         EXPECT_EQ(b.from_level, 5);
         EXPECT_EQ(b.to_level, 7);
         // The word "true" is accepted for a flag as well as "1", which other events here use.
         EXPECT_TRUE(b.is_available);
         EXPECT_FALSE(b.is_acquired);
         // The id is read twice: a number where it is one, and the text.
         EXPECT_EQ(b.condition.id, 0);
         // "mill" is no number, so the numeric id stays 0 and the text is the usable form. The
         // same attribute as "10" on another event gives the number 10.
         EXPECT_EQ(b.condition.text_id, "mill");
         EXPECT_EQ(b.condition.amount, 2);
         EXPECT_EQ(b.condition.time, 9);
         EXPECT_TRUE(log.Lines("Trace").empty());
       }},
      {"action attributes by type",
       "<UserEvent id='a'><If type='IF_GAME_BONUS_READY' id='10'/>"
       "<Then type='THEN_SHOW_TUTORIAL' id='HINT_ARROW' scene='Game' delay='1.5' offset='3,-4' percent='7'/>"
       "<Then type='THEN_SHOW_HINT' id='HINT_NOPE'/>"
       "<Then type='THEN_CITY_UPGRADE_BUILDING' id='mill' upgrade='2' page='5'/>"
       "<Then type='THEN_USER_EVENT_AVAILABLE' id='b, c'/>"
       "<Then type='THEN_USER_EVENT_AVAILABLE' id='d' available='0'/></UserEvent>",
       [](CUserEventDepot& d, zant::test::RecordingLog&) {
         const UserEventData& e = d.GetEvent("a");
         EXPECT_EQ(e.condition.id, 10);
         // For hint and tutorial actions the id is a word from the hint table, turned into its
         // number at load.
         EXPECT_EQ(e.then[0].id, HINT_ARROW);
         // No page was given. A hint action then reads 0, which differs from the -1 of a slot
         // whose page is not read at all.
         EXPECT_EQ(e.then[0].page, 0);
         EXPECT_EQ(e.then[0].scene, "Game");
         EXPECT_FLOAT_EQ(e.then[0].delay, 1.5f);
         EXPECT_FLOAT_EQ(e.then[0].offset[0], 3.0f);
         EXPECT_FLOAT_EQ(e.then[0].offset[1], -4.0f);
         EXPECT_EQ(e.then[0].percent, 7);
         EXPECT_EQ(e.then[1].type, THEN_SHOW_HINT);
         // An unknown hint word keeps the action and its type and only makes the id HINT_UNKNOWN.
         // An unknown action type, by contrast, leaves the entire slot fresh.
         EXPECT_EQ(e.then[1].id, HINT_UNKNOWN);
         EXPECT_EQ(e.then[2].text_id, "mill");
         EXPECT_EQ(e.then[2].upgrade, 2);
         EXPECT_EQ(e.then[2].page, -1);  // only hints read a page
         // The list of ids is stored as written, with its comma and blank; loading does not split
         // it.
         EXPECT_EQ(e.then[3].text_id, "b, c");
         // Making the event available is the default; only the second action, with available='0',
         // asks for the opposite.
         EXPECT_TRUE(e.then[3].available);
         EXPECT_FALSE(e.then[4].available);
       }},
      {"the trophy table: the first coins win, the time is the load's",
       "<UserEvent id='a'><If type='IF_TEST'/><Then type='THEN_PLAYER_ADD_TROPHY' id='gold' coins='30'/></UserEvent>"
       "<UserEvent id='b'><If type='IF_UNKNOWN'/><Then type='THEN_PLAYER_ADD_TROPHY' id='lost' coins='1'/></UserEvent>"
       "<UserEvent id='c'><If type='IF_TEST'/><Then type='THEN_PLAYER_ADD_TROPHY' id='gold' coins='99'/>"
       "<Then type='THEN_PLAYER_ADD_TROPHY' id='tin'/></UserEvent>",
       [](CUserEventDepot& d, zant::test::RecordingLog&) {
         // "gold" and "tin" remain. "lost" belongs to an event with an unknown condition, and a
         // dropped event adds no trophies.
         ASSERT_EQ(d.GetTrophies().size(), 2u);
         EXPECT_EQ(d.GetTrophies().at("gold").coins, 30);
         EXPECT_EQ(d.GetTrophies().at("gold").time, kUserEventFileNow);
         EXPECT_EQ(d.GetTrophies().at("tin").coins, 0);
         EXPECT_EQ(d.GetTrophyCoins("gold"), 30);
         // An unknown trophy also yields 0 coins, the same as "tin", which has none. To tell the
         // two apart, look in the table, as the size check does.
         EXPECT_EQ(d.GetTrophyCoins("lost"), 0);
         // The coins stay out of the action.
         EXPECT_EQ(d.GetEvent("a").then[0].amount, 0);
         EXPECT_EQ(d.GetEvent("a").then[0].text_id, "gold");
       }},
      {"the default list is the current one as loaded",
       "<UserEvent id='a' available_by_default='1'><If type='IF_PLAYER_GET_SCORE' amount='3'/></UserEvent>",
       [](CUserEventDepot& d, zant::test::RecordingLog&) {
         // The default list is a separate record of the events as loaded, with availability
         // included, so it can be compared with the current list later.
         ASSERT_EQ(d.GetDefaultEvents().size(), 1u);
         EXPECT_EQ(d.GetDefaultEvents()[0].condition.amount, 3);
         EXPECT_TRUE(d.GetDefaultEvents()[0].is_available);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Warnings and traces of the row before would otherwise be counted in this one, and the exact
    // comparisons in the checks would fail.
    log->Clear();
    auto depot = UserEventFileLoad(c.events);
    c.check(*depot, log.log());
  }
}

TEST_F(UserEventFileTest, AMissingFileGivesNoEventsAndTheWrappersWarning) {
  // This constructor takes a path. A file that cannot be opened does not throw; the depot is
  // simply empty and usable.
  CUserEventDepot depot("Settings/no_such_events.xml");
  EXPECT_TRUE(depot.GetEvents().empty());
  for (int kind = 0; kind < kUserEventTriggerCount; ++kind) EXPECT_FALSE(depot.IsPending(kind));
  EXPECT_EQ(log->Lines("Warning"),
            std::vector<std::string>{"Error: failed to open xml file 'Settings/no_such_events.xml'!"});
}

TEST_F(UserEventFileTest, AnUnknownIdGivesOneDefaultEventForTheDepotsLife) {
  auto depot = UserEventFileLoad("<UserEvent id='a'><If type='IF_TEST'/></UserEvent>");
  UserEventData& first = depot->GetEvent("nobody");
  EXPECT_EQ(first.id, "");
  EXPECT_EQ(first.condition.type, IF_UNKNOWN);
  // Leaves a mark on the shared default event to see whether the next lookup wipes it.
  first.if_counter = 9;
  UserEventData& second = depot->GetEvent("somebody");
  // Both unknown ids get the same object, reset on each lookup: the counter goes from 9 back to 0.
  // A caller must not keep state there or hold the reference across another lookup.
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(second.if_counter, 0);
  EXPECT_NE(&depot->GetEvent("a"), &first);
}

TEST_F(UserEventFileTest, ALoadAgainStartsFromNothing) {
  auto depot = UserEventFileLoad(
      "<UserEvent id='a' available_by_default='1'><If type='IF_PLAYER_GET_SCORE'/>"
      "<Then type='THEN_PLAYER_ADD_TROPHY' id='gold' coins='3'/></UserEvent>");
  // This hint refers to the condition of event "a", which the second load removes. The slot
  // therefore has to go with the event, or it would refer to a condition that no longer exists.
  depot->StoreHint(std::make_shared<UserEventHintData>(depot->GetEvent("a").condition));
  const zant::xml_file_ptr other(new zant::CXmlFile(
      "<UserEvents><UserEvent id='b'><If type='IF_GAME_FIELD_IDLE'/></UserEvent></UserEvents>", true));
  // Loads into the same depot instead of building a new one, so anything left over from the first
  // file would show in the checks below.
  depot->Load(*other);
  EXPECT_EQ(depot->GetHintSlotCount(), 0u);
  EXPECT_TRUE(depot->GetTrophies().empty());
  EXPECT_EQ(depot->GetEventIds().size(), 1u);
  EXPECT_FALSE(depot->IsPending(TRIGGER_RESOURCE_GAINED));
  EXPECT_TRUE(depot->IsPending(TRIGGER_FIELD_IDLE));
  EXPECT_TRUE(depot->GetTriggerList(TRIGGER_RESOURCE_GAINED).empty());
}

// Damaged event files, through the fuzz target's entry: every mutant loads into a depot
// whose lists and ids agree, and whose saved state reads back to the same bytes.
TEST_F(UserEventFileTest, MutatedEventFilesLoadIntoAConsistentDepot) {
  // A fixed start, raised by one for each seed text (52, 53 and so on), keeps the runs independent
  // of time or random state.
  uint32_t seed = 52;
  for (const auto& [name, text] : zant::test::UserEventsSeeds()) {
    SCOPED_TRACE(name);
    // The unchanged text goes first. An empty result means no complaint, so if this line passes, a
    // later failure comes from the mutation.
    EXPECT_EQ(zant::test::CheckUserEventsInput(reinterpret_cast<const uint8_t*>(text.data()), text.size()), "");
    zant::test::ByteMutator mutator(text, seed++);
    for (int i = 0; i < 250; ++i) {
      const std::string mutant = mutator.Next();
      // Stops at the first bad mutant. The seed's name from the scoped trace and the number
      // printed here identify the input to replay.
      ASSERT_EQ(zant::test::CheckUserEventsInput(reinterpret_cast<const uint8_t*>(mutant.data()), mutant.size()), "")
          << "mutant " << i;
    }
  }
}

}  // namespace
