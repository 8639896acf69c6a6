// The user-events depot's own bookkeeping: the pending flags from the events' states, the
// hint slots, and its place in the field's and the player's record's accessors.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "scenes/game/gamefield/field_user_events.h"
#include "support/RecordingLog.h"
#include "user/IPlayerUserEvents.h"
#include "user/user_event_depot.h"
#include "xml/CXmlFile.h"

namespace {

// Builds user-event depots from inline XML and checks the flags that tell which trigger kinds have
// waiting events, the numbering of hint slots, and which object the two global accessors return.
// Tests change an event's state through GetEvent and then ask the depot again. Such edits do not
// move the flags by themselves: RefreshPending or MarkPending has to follow. The accessors are
// process-wide, so the plug-in test ends with both of them null.
std::unique_ptr<CUserEventDepot> UserEventDepotLoad(const std::string& events) {
  const zant::xml_file_ptr document(new zant::CXmlFile("<UserEvents>" + events + "</UserEvents>", true));
  return std::make_unique<CUserEventDepot>(*document);
}

// One event of kinds 1, 9 and 17, one of kind 4.
const char* const kUserEventDepotEvents =
    "<UserEvent id='hints'><If type='IF_PLAYER_COMPLETE_LEVELS_WITHOUT_HINT_USE'/></UserEvent>"
    "<UserEvent id='score'><If type='IF_PLAYER_GET_SCORE'/></UserEvent>";

// Walks the kinds in rising order, so an expected list must be sorted to compare equal.
std::vector<int> UserEventDepotPendingKinds(const CUserEventDepot& depot) {
  std::vector<int> kinds;
  for (int kind = 0; kind < kUserEventTriggerCount; ++kind) {
    if (depot.IsPending(kind)) kinds.push_back(kind);
  }
  return kinds;
}

class UserEventDepotTest : public ::testing::Test {
protected:
  zant::test::ScopedRecordingLog log;
};

TEST_F(UserEventDepotTest, OnlyWaitingEventsMarkTheirKindsPending) {
  struct Case {
    bool available;
    bool acquired;
    std::vector<int> pending;
  };
  const Case cases[] = {
      {true, false, {1, 9, 17}},
      {false, false, {}},
      {true, true, {}},
      {false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.available) + " " + std::to_string(c.acquired));
    // A new depot for each row, because the steps below leave "score" available and its kind
    // marked.
    auto depot = UserEventDepotLoad(kUserEventDepotEvents);
    UserEventData& event = depot->GetEvent("hints");
    event.is_available = c.available;
    event.is_acquired = c.acquired;
    // RefreshPending starts from clear flags: the loaded ones go.
    depot->RefreshPending();
    EXPECT_EQ(UserEventDepotPendingKinds(*depot), c.pending);
    // "score" is not available yet, so marking it adds nothing and kind 4 stays out of the list.
    depot->MarkPending(depot->GetEvent("score"));
    EXPECT_EQ(UserEventDepotPendingKinds(*depot), c.pending);
    depot->GetEvent("score").is_available = true;
    depot->MarkPending(depot->GetEvent("score"));
    // Marking adds to the flags already set: {1, 9, 17} becomes {1, 4, 9, 17}, and an empty list
    // becomes {4}.
    std::vector<int> with_score = c.pending;
    with_score.push_back(4);
    std::sort(with_score.begin(), with_score.end());
    EXPECT_EQ(UserEventDepotPendingKinds(*depot), with_score);
  }
}

TEST_F(UserEventDepotTest, AClearFlagNeverReachesThePredicate) {
  auto depot = UserEventDepotLoad(
      "<UserEvent id='score' mode='any' available_by_default='1'>"
      "<If type='IF_PLAYER_GET_SCORE'/></UserEvent>");
  int calls = 0;
  // The count rises once for each event the depot hands over, so it shows whether a check got as
  // far as the predicate.
  const auto counting = [&calls](UserEventData&) {
    ++calls;
    return false;
  };
  depot->CheckCondition(TRIGGER_RESOURCE_GAINED, counting);
  EXPECT_EQ(calls, 1);
  depot->GetEvent("score").is_available = false;
  depot->CheckCondition(TRIGGER_RESOURCE_GAINED, counting);
  // The check found nobody waiting and cleared the flag: the next costs nothing.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(depot->IsPending(TRIGGER_RESOURCE_GAINED));
  // Setting the field alone does not raise the flag again, so the next check still skips the
  // predicate. Only MarkPending brings the count to 2.
  depot->GetEvent("score").is_available = true;
  depot->CheckCondition(TRIGGER_RESOURCE_GAINED, counting);
  EXPECT_EQ(calls, 1);
  depot->MarkPending(depot->GetEvent("score"));
  depot->CheckCondition(TRIGGER_RESOURCE_GAINED, counting);
  EXPECT_EQ(calls, 2);
}

TEST_F(UserEventDepotTest, HintSlotsAreTakenLowestFirst) {
  auto depot = UserEventDepotLoad(kUserEventDepotEvents);
  EXPECT_EQ(depot->GetHint(0).kind, UserEventHintData::KIND_EMPTY);
  // Compares addresses: a slot that was never handed out answers with the one shared empty hint,
  // not with a copy or an error.
  EXPECT_EQ(&depot->GetHint(7), &EmptyUserEventHint());
  auto hint = std::make_shared<UserEventHintData>(depot->GetEvent("hints").condition);
  hint->kind = UserEventHintData::KIND_TUTORIAL;
  hint->page = 4;
  EXPECT_EQ(depot->StoreHint(hint), 0u);
  EXPECT_EQ(depot->StoreHint(std::make_shared<UserEventHintData>()), 1u);
  EXPECT_EQ(depot->GetHintSlotCount(), 2u);
  EXPECT_EQ(depot->GetHint(0).page, 4);
  // A hint refers to its event's condition and does not copy it, so the events must stay in place
  // for as long as the hint is used.
  EXPECT_EQ(&depot->GetHint(0).condition, &depot->GetEvent("hints").condition);
  EXPECT_EQ(&depot->GetHint(2), &EmptyUserEventHint());
}

// A depot answers the accessors only while it is the one plugged in: unplugging or dying
// leaves another implementation where it is.
class UserEventDepotOtherField : public IFieldUserEvents {
public:
  // The answers do not matter here; the test only compares this object's address with what the
  // accessor returns.
  bool IsPending(int) const override { return false; }
  void OnHintShown() override {}
  void OnMove(const MoveStatData&) override {}
  void OnFieldStatistics(const LevelPlayStatistics&) override {}
  void OnBonusApplied() override {}
  void OnIdle(float) override {}
  void OnPrizeBall(int) override {}
};

TEST_F(UserEventDepotTest, ADepotUnplugsOnlyItself) {
  {
    // The inner scope ends without a call to Unplug, so the null accessors after it come from the
    // depot's destructor.
    auto depot = UserEventDepotLoad(kUserEventDepotEvents);
    EXPECT_EQ(GetFieldUserEvents(), nullptr);
    depot->PlugIn();
    EXPECT_EQ(GetFieldUserEvents(), depot.get());
    EXPECT_EQ(GetPlayerUserEvents(), depot.get());
  }
  EXPECT_EQ(GetFieldUserEvents(), nullptr);
  EXPECT_EQ(GetPlayerUserEvents(), nullptr);

  UserEventDepotOtherField other;
  auto depot = UserEventDepotLoad(kUserEventDepotEvents);
  depot->PlugIn();
  // Replaces the field's accessor only. Unplug then finds the depot in the player's accessor,
  // which it clears, and a stranger in the field's, which it leaves.
  SetFieldUserEvents(&other);
  depot->Unplug();
  EXPECT_EQ(GetFieldUserEvents(), &other);
  EXPECT_EQ(GetPlayerUserEvents(), nullptr);
  // Clears the pointer before the local object dies; otherwise later tests in the process would
  // find a dangling accessor.
  SetFieldUserEvents(nullptr);
}

}  // namespace
