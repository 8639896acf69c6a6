// The user events' state in a player's file: the depot's record against hand-written
// bytes, what reading does when the event file changed, damaged indices and counts, the
// epoch snapshots, and the player's file of a game without events.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scenes/game/depots/game_data_chips.h"
#include "scenes/game/game_scene_state.h"
#include "support/GameDepotFixture.h"
#include "support/RecordingLog.h"
#include "user/SaveFixtureText.h"
#include "user/archive/archive_error.h"
#include "user/archive/input_archive.h"
#include "user/archive/output_archive.h"
#include "user/save_root.h"
#include "user/trophies_submit_state.h"
#include "user/trophy_room_state.h"
#include "user/user.h"
#include "user/user_event_depot.h"
#include "user/user_event_record.h"
#include "user/user_event_state.h"
#include "user/user_record.h"
#include "xml/CXmlFile.h"

namespace {

using UserEventStateBytes = std::vector<uint8_t>;

// "b" first in the file: the record orders by id, not by the file.
const char* const kUserEventStateB =
    "<UserEvent id='b' available_by_default='1'><If type='IF_PLAYER_GET_SCORE' amount='5'/></UserEvent>";
// The tests count on these positions: action 0 is a hint, 1 a tutorial, 2 a resource, and 3 and 4
// are not given. Moving an action changes which saved indices are valid and breaks the golden
// file's expectations.
const char* const kUserEventStateA =
    "<UserEvent id='a' available_by_default='1'><If type='IF_GAME_SHOW_MOVE_HINT'/>"
    "<Then type='THEN_SHOW_HINT' id='HINT_INFO' page='2' offset='4,5' delay='0.25'/>"
    "<Then type='THEN_SHOW_TUTORIAL' id='HINT_ARROW' page='3'/>"
    "<Then type='THEN_PLAYER_ADD_RESOURCE' id='1' amount='50'/></UserEvent>";

std::unique_ptr<CUserEventDepot> UserEventStateDepot(const std::string& events) {
  const zant::xml_file_ptr document(new zant::CXmlFile("<UserEvents>" + events + "</UserEvents>", true));
  return std::make_unique<CUserEventDepot>(*document, [] { return int64_t{1700000000}; });
}

// Rebuilds by hand the hint that belongs to one action of an event. The index must name a hint or
// tutorial action, because every type other than the tutorial is labelled KIND_HINT. Offset and
// delay are not copied, and the condition stays a reference into the depot, so the depot must
// outlive the hint.
std::shared_ptr<UserEventHintData> UserEventStateHint(CUserEventDepot& depot, const std::string& id, int index) {
  const UserEventData& event = depot.GetEvent(id);
  auto hint = std::make_shared<UserEventHintData>(event.condition);
  hint->kind =
      event.then[index].type == THEN_SHOW_TUTORIAL ? UserEventHintData::KIND_TUTORIAL : UserEventHintData::KIND_HINT;
  hint->hint = event.then[index].id;
  hint->page = event.then[index].page;
  hint->event_id = id;
  hint->then_index = index;
  return hint;
}

UserEventStateBytes UserEventStatePack(const std::string& text) {
  std::string error;
  // Turns the readable notation into bytes. A mistake in the notation is reported through error
  // and fails the test, so it is not mistaken for a failure of the archive.
  UserEventStateBytes bytes = zant::test::PackSaveFixtureText(text, &error);
  // EXPECT and not ASSERT: gtest's fatal assertions return without a value, which does not compile
  // in a function that returns bytes.
  EXPECT_EQ(error, "");
  return bytes;
}

// Declared early because UserEventStateFill reads a prepared record before the function's body
// appears.
std::string UserEventStateRead(const UserEventStateBytes& bytes, CUserEventDepot& depot);

// The state the golden file holds. The slots come from a record with no event states (the
// only way to a free slot between taken ones without the scenes); the events' state is set
// by hand after it.
void UserEventStateFill(CUserEventDepot& depot) {
  // Zero event states, then three slots: taken by action 0 of "a", free, and taken by action 1 of
  // "a".
  const UserEventStateBytes slots =
      UserEventStatePack("pre 0 100\nu32 0\nu32 3\nbool 1\nstr \"a\"\ni32 0\nbool 0\nbool 1\nstr \"a\"\ni32 1\n");
  // Has to come before the edits below, since reading puts events without a saved state back to
  // their defaults and would undo them.
  ASSERT_EQ(UserEventStateRead(slots, depot), "");
  UserEventData& a = depot.GetEvent("a");
  a.is_acquired = true;
  a.if_times = {1.5f};
  // Switches off actions 0 to 2 and leaves 3 and 4 active, so a reader that mixed up the order of
  // the flags would be noticed.
  for (int i = 0; i < 3; ++i) a.then[i].active = false;
  depot.GetEvent("b").if_counter = 2;
}

UserEventStateBytes UserEventStateWrite(CUserEventDepot& depot) {
  UserEventStateBytes bytes;
  save::OutputArchive ar(bytes);
  ar("UserEvents", depot);
  return bytes;
}

// Empty when the bytes read to their end; else the failure's text.
std::string UserEventStateRead(const UserEventStateBytes& bytes, CUserEventDepot& depot) {
  try {
    save::InputArchive ar(bytes.data(), bytes.size());
    ar("UserEvents", depot);
    // Reading without an exception is not enough. Bytes that remain mean the reader took less than
    // the writer put in, and this reports it as a failure.
    return ar.Left() == 0 ? std::string() : "bytes left";
  } catch (const std::exception& error) {
    // Turns an exception from the archive into text, so callers can compare failures with plain
    // string equality.
    return error.what();
  }
}

class UserEventStateTest : public ::testing::Test {
protected:
  zant::test::ScopedRecordingLog log;
};

TEST_F(UserEventStateTest, TheRecordMatchesTheHandWrittenBytesAndReadsBack) {
  auto depot = UserEventStateDepot(std::string(kUserEventStateB) + kUserEventStateA);
  UserEventStateFill(*depot);
  const UserEventStateBytes golden = zant::test::LoadSaveFixture("user_events_state.txt");
  ASSERT_EQ(UserEventStateWrite(*depot), golden);

  // A second depot from the same XML has none of the state set above, so whatever matches below
  // came from the bytes or from the event file.
  auto loaded = UserEventStateDepot(std::string(kUserEventStateB) + kUserEventStateA);
  ASSERT_EQ(UserEventStateRead(golden, *loaded), "");
  const UserEventData& a = loaded->GetEvent("a");
  EXPECT_TRUE(a.is_available);
  EXPECT_TRUE(a.is_acquired);
  EXPECT_EQ(a.if_times, std::vector<float>{1.5f});
  EXPECT_FALSE(a.then[0].active);
  EXPECT_FALSE(a.then[2].active);
  EXPECT_TRUE(a.then[3].active);
  EXPECT_EQ(loaded->GetEvent("b").if_counter, 2);
  EXPECT_FALSE(loaded->GetEvent("b").is_acquired);

  // The hints are rebuilt from the event file: the slots keep their numbers.
  ASSERT_EQ(loaded->GetHintSlotCount(), 3u);
  const UserEventHintData& hint = loaded->GetHint(0);
  EXPECT_EQ(hint.kind, UserEventHintData::KIND_HINT);
  EXPECT_EQ(hint.hint, HINT_INFO);
  // A saved slot holds only its taken flag, event id and action index. Page 2, offset 4,5 and
  // delay 0.25 are looked up in action 0 of "a".
  EXPECT_EQ(hint.page, 2);
  EXPECT_FLOAT_EQ(hint.offset[0], 4.0f);
  EXPECT_FLOAT_EQ(hint.offset[1], 5.0f);
  EXPECT_FLOAT_EQ(hint.delay, 0.25f);
  // The rebuilt hint must refer to the event in this depot, not to the depot that wrote the bytes.
  EXPECT_EQ(&hint.condition, &a.condition);
  EXPECT_EQ(hint.event_id, "a");
  EXPECT_EQ(hint.then_index, 0);
  EXPECT_EQ(loaded->GetHint(1).kind, UserEventHintData::KIND_EMPTY);
  EXPECT_EQ(loaded->GetHint(1).then_index, -1);
  EXPECT_EQ(loaded->GetHint(2).kind, UserEventHintData::KIND_TUTORIAL);
  EXPECT_EQ(loaded->GetHint(2).hint, HINT_ARROW);
  EXPECT_EQ(loaded->GetHint(2).then_index, 1);
  // Writing the loaded depot again gives the same bytes, so reading lost nothing that the record
  // stores, the free middle slot included.
  EXPECT_EQ(UserEventStateWrite(*loaded), golden);
}

// Reading the golden file into a depot whose event file changed since it was written.
TEST_F(UserEventStateTest, ReadingFollowsTheCurrentEventFile) {
  struct Case {
    const char* name;
    std::string events;
    // Optional step that dirties the depot before reading; null where the freshly loaded state
    // will do.
    std::function<void(CUserEventDepot&)> before;
    std::function<void(CUserEventDepot&)> check;
  };
  // The 8 is the length of page='3'. The position comes from an equal copy of the text, so it
  // fits. If the fixture stopped containing that attribute, find would give npos and replace would
  // throw.
  const std::string tutorial_page_9 =
      std::string(kUserEventStateA).replace(std::string(kUserEventStateA).find("page='3'"), 8, "page='9'");
  const Case cases[] = {
      {"an event added since the save is at its defaults",
       std::string(kUserEventStateB) + kUserEventStateA +
           "<UserEvent id='c'><If type='IF_PLAYER_GET_SCORE' amount='8'/></UserEvent>",
       [](CUserEventDepot& d) {
         // Changes "c" first, so that finding its defaults afterwards shows that the read reset it
         // and did not merely leave it alone.
         d.GetEvent("c").if_counter = 5;
         d.GetEvent("c").is_available = true;
         d.GetEvent("c").then[0].active = false;
       },
       [](CUserEventDepot& d) {
         const UserEventData& c = d.GetEvent("c");
         EXPECT_EQ(c.if_counter, 0);
         EXPECT_FALSE(c.is_available);
         EXPECT_TRUE(c.then[0].active);
         EXPECT_EQ(d.GetEvent("b").if_counter, 2);
       }},
      {"an event removed since the save is skipped, its hints empty", kUserEventStateB, nullptr,
       [](CUserEventDepot& d) {
         EXPECT_EQ(d.GetEvents().size(), 1u);
         EXPECT_EQ(d.GetEvent("b").if_counter, 2);
         ASSERT_EQ(d.GetHintSlotCount(), 3u);
         for (unsigned slot : {0u, 2u}) {
           EXPECT_EQ(d.GetHint(slot).kind, UserEventHintData::KIND_EMPTY);
           EXPECT_EQ(d.GetHint(slot).then_index, -1);
           // With event "a" gone there is no condition to refer to, so the emptied slot points to
           // the shared fresh one.
           EXPECT_EQ(&d.GetHint(slot).condition, &FreshUserEventCondition());
         }
         // The slots are still taken: their scenes clear them.
         EXPECT_EQ(d.StoreHint(std::make_shared<UserEventHintData>()), 1u);
         EXPECT_EQ(d.StoreHint(std::make_shared<UserEventHintData>()), 3u);
       }},
      {"the free slot stays free and is the next one taken", std::string(kUserEventStateB) + kUserEventStateA, nullptr,
       [](CUserEventDepot& d) {
         // The save has slots 0 and 2 taken and 1 free, so the first new hint gets 1 and the next
         // one goes to the end as 3.
         EXPECT_EQ(d.StoreHint(UserEventStateHint(d, "a", 0)), 1u);
         EXPECT_EQ(d.StoreHint(UserEventStateHint(d, "a", 0)), 3u);
       }},
      {"a tutorial takes the page the event file has now", std::string(kUserEventStateB) + tutorial_page_9, nullptr,
       [](CUserEventDepot& d) {
         EXPECT_EQ(d.GetHint(2).kind, UserEventHintData::KIND_TUTORIAL);
         // The page is not part of the save. The slot names action 1 of "a", and that action now
         // says 9.
         EXPECT_EQ(d.GetHint(2).page, 9);
       }},
      {"an acquired event stays acquired and is not checked", std::string(kUserEventStateB) + kUserEventStateA,
       [](CUserEventDepot& d) { d.GetEvent("a").is_acquired = false; },
       [](CUserEventDepot& d) {
         EXPECT_TRUE(d.GetEvent("a").is_acquired);
         EXPECT_FALSE(d.IsPending(TRIGGER_MOVE_HINT_SHOWN));
         // Reading works out the flags anew for each kind: "b" is still waiting for its score,
         // while the kind that only "a" used is clear.
         EXPECT_TRUE(d.IsPending(TRIGGER_RESOURCE_GAINED));
         int calls = 0;
         // The predicate would accept the event if it were asked, so a count of 0 means the check
         // never offered it one.
         d.CheckCondition(TRIGGER_MOVE_HINT_SHOWN, [&calls](UserEventData&) { return ++calls > 0; });
         EXPECT_EQ(calls, 0);
       }},
  };
  // The same bytes serve every row; only the event file differs.
  const UserEventStateBytes golden = zant::test::LoadSaveFixture("user_events_state.txt");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto depot = UserEventStateDepot(c.events);
    if (c.before) c.before(*depot);
    ASSERT_EQ(UserEventStateRead(golden, *depot), "");
    c.check(*depot);
  }
}

// Duplicate ids: one pair per distinct id is written and the count says so, so the file
// reads; the later events of the id cannot be reached and go back to their defaults.
TEST_F(UserEventStateTest, ADuplicateIdLeavesTheSaveReadable) {
  // The order is "a", "b", then the second "a", which puts the duplicate at index 2.
  const std::string events = std::string(kUserEventStateA) + kUserEventStateB +
                             "<UserEvent id='a' available_by_default='1'><If type='IF_PLAYER_GET_SCORE'/></UserEvent>";
  auto depot = UserEventStateDepot(events);
  EXPECT_EQ(log->Lines("Warning"),
            std::vector<std::string>{"User events: duplicate event id 'a'; only the first is saved."});
  UserEventStateFill(*depot);
  const UserEventStateBytes bytes = UserEventStateWrite(*depot);
  // The bytes equal those of a file without the duplicate, so the second "a" adds neither a pair
  // nor anything to the count.
  EXPECT_EQ(bytes, zant::test::LoadSaveFixture("user_events_state.txt"));

  auto loaded = UserEventStateDepot(events);
  // Whoever played before left state in the unreachable duplicate.
  const_cast<UserEventData&>(loaded->GetEvents()[2]).if_counter = 7;
  const_cast<UserEventData&>(loaded->GetEvents()[2]).is_acquired = true;
  ASSERT_EQ(UserEventStateRead(bytes, *loaded), "");
  EXPECT_EQ(loaded->GetEvent("b").if_counter, 2);
  // The duplicate has no entry in the bytes, yet it must be reset. Otherwise the counter of 7 from
  // the earlier player would carry over into this one's game.
  EXPECT_EQ(loaded->GetEvents()[2].if_counter, 0);
  EXPECT_FALSE(loaded->GetEvents()[2].is_acquired);
  EXPECT_TRUE(loaded->IsPending(TRIGGER_RESOURCE_GAINED));
}

// A hint's action index from the file picks an action only when it is a hint action of
// that event.
TEST_F(UserEventStateTest, AHintIndexFromTheFileIsChecked) {
  struct Case {
    const char* event_id;
    // Event "a" has a resource action at 2 and nothing at 3, while 5 and 7 lie past the five
    // slots. The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int
    // literal.
    int index;
    int kind;
  };
  const Case cases[] = {
      {"a", 0, UserEventHintData::KIND_HINT},   {"a", 1, UserEventHintData::KIND_TUTORIAL},
      {"a", 2, UserEventHintData::KIND_EMPTY},  {"a", 3, UserEventHintData::KIND_EMPTY},
      {"a", 5, UserEventHintData::KIND_EMPTY},  {"a", 7, UserEventHintData::KIND_EMPTY},
      {"a", -1, UserEventHintData::KIND_EMPTY}, {"a", -2147483647 - 1, UserEventHintData::KIND_EMPTY},
      {"zz", 0, UserEventHintData::KIND_EMPTY}, {"", 0, UserEventHintData::KIND_EMPTY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.event_id) + " " + std::to_string(c.index));
    // The smallest record with a hint: no event states and one taken slot that names the row's
    // event and index.
    const UserEventStateBytes bytes =
        UserEventStatePack("pre 0 100\nu32 0\nu32 1\nbool 1\nstr \"" + std::string(c.event_id) + "\"\ni32 " +
                           std::to_string(c.index) + "\n");
    auto depot = UserEventStateDepot(kUserEventStateA);
    ASSERT_EQ(UserEventStateRead(bytes, *depot), "");
    // The slot counts even when no hint could be built for it, so the numbers of any slots after
    // it would not shift.
    ASSERT_EQ(depot->GetHintSlotCount(), 1u);
    const UserEventHintData& hint = depot->GetHint(0);
    EXPECT_EQ(hint.kind, c.kind);
    if (c.kind == UserEventHintData::KIND_EMPTY) {
      // A rejected index leaves nothing half filled: the action index and page are back at -1 and
      // the condition is the shared fresh one.
      EXPECT_EQ(hint.then_index, -1);
      EXPECT_EQ(hint.page, -1);
      EXPECT_EQ(&hint.condition, &FreshUserEventCondition());
      // Taken until its scene clears it.
      EXPECT_EQ(depot->StoreHint(std::make_shared<UserEventHintData>()), 1u);
    } else {
      EXPECT_EQ(hint.then_index, c.index);
    }
  }
}

TEST_F(UserEventStateTest, CountsAndTruncationsFailAsStreamErrors) {
  auto depot = UserEventStateDepot(std::string(kUserEventStateB) + kUserEventStateA);
  UserEventStateFill(*depot);
  const UserEventStateBytes bytes = UserEventStateWrite(*depot);
  // Tries each proper prefix, from no bytes up to one byte short. The full length is left out
  // because it reads correctly.
  for (size_t size = 0; size < bytes.size(); ++size) {
    const UserEventStateBytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    // A new depot for each cut, so nothing a failed read stored can influence the next attempt.
    auto loaded = UserEventStateDepot(std::string(kUserEventStateB) + kUserEventStateA);
    ASSERT_EQ(UserEventStateRead(cut, *loaded), save::kStreamError) << size;
  }
  struct Case {
    // Each text breaks off after a count or length far larger than what follows: event states,
    // hint slots, the list of times, a string. The list row uses 1073741824; times four bytes per
    // float that is 2^32, which wraps to 0 in 32-bit arithmetic, so a size check must not multiply
    // in that width.
    const char* text;
  };
  const Case cases[] = {
      {"pre 0 100\nu32 4294967295\n"},
      {"pre 0 100\nu32 2147483648\n"},
      {"pre 0 100\nu32 0\nu32 4294967295\n"},
      {"pre 0 100\nu32 1\nstr \"a\"\npre 0 100\nbool 1\nbool 1\ni32 0\nbool 0\nu32 1073741824\n"},
      {"pre 0 100\nu32 1\nhex FF FF FF 7F\n"},
      {"pre 0 100\nu32 0\nu32 1\nbool 1\nhex FF FF FF 7F\n"},
  };
  for (const Case& c : cases) {
    auto loaded = UserEventStateDepot(std::string(kUserEventStateB) + kUserEventStateA);
    // A huge allocation that failed would come back through the same catch with a different text,
    // so the exact comparison also shows that the count was refused as a stream error.
    EXPECT_EQ(UserEventStateRead(UserEventStatePack(c.text), *loaded), save::kStreamError) << c.text;
  }
}

TEST_F(UserEventStateTest, TheEpochSnapshotHoldsTheModesGameLongEvents) {
  auto depot = UserEventStateDepot(
      "<UserEvent id='adv' mode='adventure' lifespan='game' available_by_default='1'>"
      "<If type='IF_PLAYER_GET_SCORE' amount='9'/></UserEvent>"
      "<UserEvent id='any' mode='any' lifespan='game'><If type='IF_GAME_FIELD_IDLE'/></UserEvent>"
      "<UserEvent id='blitz' mode='blitz' lifespan='game'><If type='IF_PLAYER_GET_SCORE'/></UserEvent>"
      "<UserEvent id='profile' mode='adventure' lifespan='profile'><If type='IF_PLAYER_GET_SCORE'/></UserEvent>"
      "<UserEvent id='session' mode='adventure' lifespan='session'><If type='IF_PLAYER_GET_SCORE'/></UserEvent>");
  UserEventData& adv = depot->GetEvent("adv");
  adv.if_counter = 4;
  adv.if_times = {1.0f, 2.0f};
  adv.then[3].active = false;
  // Starts with three blank entries. The result has two and not five, so saving replaces the
  // contents of the vector and does not add to them.
  std::vector<UserEventStateData> states(3);
  // Picks events with lifespan game whose mode is the given one or any. That leaves "adv" and
  // "any": "blitz" has another mode, and "profile" and "session" have other lifespans.
  depot->SaveGameStates(GAME_MODE_ADVENTURE, states);
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0].id, "adv");
  EXPECT_EQ(states[1].id, "any");
  EXPECT_TRUE(states[0].is_available);
  EXPECT_EQ(states[0].if_counter, 4);
  EXPECT_EQ(states[0].if_times, (std::vector<float>{1.0f, 2.0f}));
  EXPECT_FALSE(states[0].then_active[3]);
  EXPECT_TRUE(states[0].then_active[4]);

  // The restore copies back by id and makes a waiting event testable again.
  adv.is_acquired = true;
  adv.if_counter = 0;
  depot->RefreshPending();
  // "adv" is the only available event of this kind, so acquiring it clears the flag. This makes
  // the flag's return after the restore meaningful.
  EXPECT_FALSE(depot->IsPending(TRIGGER_RESOURCE_GAINED));
  UserEventStateData unknown;
  unknown.id = "gone";
  // An id that the depot does not know must be passed over without disturbing the entries before
  // it.
  states.push_back(unknown);
  depot->RestoreGameStates(states);
  EXPECT_FALSE(adv.is_acquired);
  EXPECT_EQ(adv.if_counter, 4);
  // The action flags come back along with the counter: slot 3 was switched off before the snapshot
  // and is off again.
  EXPECT_FALSE(adv.then[3].active);
  EXPECT_TRUE(depot->IsPending(TRIGGER_RESOURCE_GAINED));
}

TEST_F(UserEventStateTest, AnEpochSnapshotFromVersion18RestoresFourFlags) {
  // One state written as version 18: id, available, not acquired, counter 3, a flag, no times, and
  // then four action flags, one fewer than an event has slots today.
  const UserEventStateBytes bytes = UserEventStatePack(
      "pre 0 0\nu32 1\nu32 18\npre 0 18\nstr \"adv\"\nbool 1\nbool 0\ni32 3\nbool 0\nu32 0\nbool 0 x4\n");
  save::InputArchive ar(bytes.data(), bytes.size());
  std::vector<UserEventStateData> states;
  ar("_adv_start_epoch_user_events", states);
  // Nothing may remain: taking a fifth flag would run past the end, and taking fewer than four
  // would leave bytes over.
  EXPECT_EQ(ar.Left(), 0u);
  auto depot = UserEventStateDepot(
      "<UserEvent id='adv' lifespan='game'><If type='IF_PLAYER_GET_SCORE'/>"
      "<Then type='THEN_PLAYER_ADD_RESOURCE' id='1'/></UserEvent>");
  depot->RestoreGameStates(states);
  const UserEventData& adv = depot->GetEvent("adv");
  EXPECT_EQ(adv.if_counter, 3);
  // Checks slots 0 to 3 only, because the old record says nothing about slot 4.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(adv.then[i].active) << i;
}

// The two balls and one bonus ball of the new player's golden file.
const char* const kUserEventStateBalls =
    "<Balls>"
    "<Ball type='1' available='1'><ResCredit type='1' amount='1'/></Ball>"
    "<Ball type='2' available='0'><ResCredit type='2' amount='2'/></Ball>"
    "<BonusBall type='11' available='1'><ResCredit type='10' amount='1'/></BonusBall>"
    "</Balls>";

// Writes a whole player's file around a depot without events, then reads a file with events into
// that same depot.
TEST_F(UserEventStateTest, AGameWithAnEmptyEventFileWritesTheNewPlayersGoldenFile) {
  CUser user;
  CChipsDepot chips(zant::test::XmlRoot(kUserEventStateBalls));
  TrophyRoomState trophy_room;
  TrophiesSubmitState trophies_submit;
  GameSceneState game_scene;
  auto events = UserEventStateDepot("");
  SaveRoot root;
  // The root holds pointers to the parts and not copies, so the locals must live as long as it is
  // used, and one part can be swapped by changing its pointer.
  root.user = &user;
  root.chips = &chips;
  root.user_events = events.get();
  root.trophy_room = &trophy_room;
  root.trophies_submit = &trophies_submit;
  root.game_scene = &game_scene;
  // The archive appends to the vector, so these four bytes stay in front of the record, as in the
  // golden file.
  UserEventStateBytes bytes = {'Z', 'O', 'L', 'V'};
  save::OutputArchive ar(bytes);
  ar("ProfileData", root);
  EXPECT_EQ(bytes, zant::test::LoadSaveFixture("new_player.txt"));

  // And a player's file with events reads into it, keeping nothing it cannot place.
  auto full = UserEventStateDepot(std::string(kUserEventStateB) + kUserEventStateA);
  UserEventStateFill(*full);
  // Only the events differ between the two files; the user, chips, trophies and scene are the same
  // objects.
  root.user_events = full.get();
  UserEventStateBytes with_events = {'Z', 'O', 'L', 'V'};
  save::OutputArchive out(with_events);
  out("ProfileData", root);
  // Back to the depot without events before reading, so the saved events and hints find nothing to
  // attach to.
  root.user_events = events.get();
  // Skips the four leading bytes, which were put in by hand and are not part of what the archive
  // reads.
  save::InputArchive in(with_events.data() + 4, with_events.size() - 4);
  in("ProfileData", root);
  EXPECT_EQ(in.Left(), 0u);
  // All three slots survive although their event is unknown here. Slot 0 is an empty hint, so slot
  // numbers saved elsewhere keep their meaning.
  EXPECT_EQ(events->GetHintSlotCount(), 3u);
  EXPECT_EQ(events->GetHint(0).kind, UserEventHintData::KIND_EMPTY);
}

}  // namespace
