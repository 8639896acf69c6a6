// The user events' actions and pending hints: what a fired event does to the player's
// record, the chips, the city view and other events, the hint slots and their posts, and
// the operations the scenes call on hints (one table), with the trace line beside it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scenes/city/ICityDepot.h"
#include "scenes/game/depots/game_data_chips.h"
#include "user/UserEventTriggerFixture.h"

namespace zant::test {
namespace {

// Stands in for the city view and writes both kinds of call into one list, so a row can check
// which call was made, its arguments and how many there were.
class UserActionsCityDepot : public ICityDepot {
public:
  void SetConstructionLevel(const std::string& name, int level, bool flag) override {
    calls.push_back("level " + name + " " + std::to_string(level) + (flag ? " quick" : " animated"));
  }
  void QueueUpgrade(const std::string& name, int level) override {
    calls.push_back("queue " + name + " " + std::to_string(level));
  }
  std::vector<std::string> calls;
};

// Publishes a recording city view for its lifetime.
class UserActionsScopedCity {
public:
  // The global holds the view's address together with the address of a flag, both inside this
  // object. The destructor therefore clears it, and copying is disabled because a copy's
  // destructor would clear the global while the original is still in use.
  UserActionsScopedCity() { city_depot = {&city, &_alive}; }
  ~UserActionsScopedCity() { city_depot = {}; }
  UserActionsScopedCity(const UserActionsScopedCity&) = delete;
  UserActionsScopedCity& operator=(const UserActionsScopedCity&) = delete;
  UserActionsCityDepot city;

private:
  bool _alive = true;
};

// Public: the table's rows act and observe through it.
class UserEventActionTest : public UserEventTriggerTest {
public:
  using GameDepotTest::log;
  using UserEventTriggerTest::depot;

  // Makes the event waiting and raises its trigger (every event here waits on the move hint).
  void Fire(const std::string& id) {
    // The order matters: an event has to be available before the trigger is raised. OnHintShown
    // addresses no event in particular, so other available events waiting on the same trigger can
    // react too.
    depot->SetEventAvailable(id, true);
    depot->OnHintShown();
  }

  // The occupied slots as "slot:kind/hint/page/event/then", free ones as "slot:-".
  std::string Slots() const {
    std::string out;
    for (unsigned slot = 0; slot < depot->GetHintSlotCount(); ++slot) {
      const UserEventHintData& hint = depot->GetHint(slot);
      if (!out.empty()) out += " ";
      out += std::to_string(slot) + ":";
      // Compared by address, not by content. GetHint returns the shared empty hint for a free
      // slot, while a slot that still exists but was blanked in place prints its values, as
      // "0:0/0/-1//-1" in the skipped tutorials row.
      if (&hint == &EmptyUserEventHint()) {
        out += "-";
        continue;
      }
      out += std::to_string(hint.kind) + "/" + std::to_string(hint.hint) + "/" + std::to_string(hint.page) + "/" +
             hint.event_id + "/" + std::to_string(hint.then_index);
    }
    return out;
  }

  // Joins the posts in the order they were made, each as its slot, a space and the scene. A hint
  // without a scene therefore leaves a trailing space, as in "0 ,1 Game".
  std::string Posts() const {
    std::string out;
    for (const std::string& post : HintPosts()) out += (out.empty() ? "" : ",") + post;
    return out;
  }

  // Gives each id followed by 1 or 0 and a space, so the expected texts end in a space as well.
  std::string Acquired(std::initializer_list<const char*> ids) {
    std::string out;
    for (const char* id : ids) out += std::string(id) + (depot->GetEvent(id).is_acquired ? "1 " : "0 ");
    return out;
  }

  UserActionsScopedCity city;
  // The flag the table loop publishes along with the view. It belongs to the fixture, so it
  // outlives each row.
  bool city_alive = true;
  std::string note;  // what a row saw midway
};

// A waiting-on-the-move-hint event, unavailable until Fire makes it so.
std::string UserActionsEvent(const std::string& id, const std::string& thens) {
  return UserEventXml(id, "type='IF_GAME_SHOW_MOVE_HINT'", thens, "mode='any'");
}

// Shows up in Slots as kind 3, hint 1, page 0, and in Posts with an empty scene.
const std::string kUserActionsHint = "<Then type='THEN_SHOW_HINT' id='HINT_INFO'/>";
// Shows up in Slots as kind 1, hint 5, page 2, and in Posts with the scene Game.
const std::string kUserActionsTutorial = "<Then type='THEN_SHOW_TUTORIAL' id='HINT_ARROW' page='2' scene='Game'/>";

// One scenario: the events are loaded, act drives them, and observe condenses the outcome into a
// single string compared with expected. The callbacks get the fixture as a parameter because the
// table is built without capturing it.
struct UserActionRow {
  const char* name;
  std::string events;
  std::function<void(UserEventActionTest&)> act;
  std::function<std::string(UserEventActionTest&)> observe;
  std::string expected;
};

TEST_F(UserEventActionTest, ActionsAndHints) {
  const std::vector<UserActionRow> rows = {
      {"hint, resource 1 x 50, tutorial: two slots, two posts, the resource between",
       UserActionsEvent("go", kUserActionsHint + "<Then type='THEN_PLAYER_ADD_RESOURCE' id='1' amount='50'/>" +
                                  kUserActionsTutorial),
       [](UserEventActionTest& t) {
         // Each hint writes a trace line while the event's actions are still running, so this
         // callback samples the resource at those moments. That is how the row proves the actions
         // run in listed order, which the final amount of 50 could not show.
         t.log->on_entry = [](const LogEntry& entry) {
           if (entry.kind == "Trace") GetUser()->_resource_aux[0] += GetUser()->GetResource(1) + 1;
         };
         t.Fire("go");
         // The log outlasts the row, so a callback left in place would go on changing the user
         // record in later rows.
         t.log->on_entry = nullptr;
       },
       [](UserEventActionTest& t) {
         // aux 0 sums (resource 1 + 1) at each trace: 1 before the gain, 51 after it.
         return t.Slots() + " | " + t.Posts() + " | " + std::to_string(GetUser()->_resource_aux[0]) + " " +
                std::to_string(GetUser()->GetResource(1));
       },
       "0:3/1/0/go/0 1:1/5/2/go/2 | 0 ,1 Game | 52 50"},
      {"the lowest free slot, then a new one",
       UserActionsEvent("a", kUserActionsHint) + UserActionsEvent("b", kUserActionsHint) +
           UserActionsEvent("c", kUserActionsHint) + UserActionsEvent("d", kUserActionsHint) +
           UserActionsEvent("e", kUserActionsHint),
       [](UserEventActionTest& t) {
         for (const char* id : {"a", "b", "c"}) t.Fire(id);
         // Slots 0 to 2 are taken by a, b and c. Freeing 1 lets d reuse it, and e then finds no
         // gap and opens slot 3, which gives the posts 0, 1, 2, 1, 3.
         t.depot->ClearHint(1);
         t.Fire("d");
         t.Fire("e");
       },
       [](UserEventActionTest& t) { return t.Slots() + " | " + t.Posts(); },
       "0:3/1/0/a/0 1:3/1/0/d/0 2:3/1/0/c/0 3:3/1/0/e/0 | 0 ,1 ,2 ,1 ,3 "},
      {"GetHint of slot 7 when three exist, and of a cleared slot",
       UserActionsEvent("a", kUserActionsHint) + UserActionsEvent("b", kUserActionsHint) +
           UserActionsEvent("c", kUserActionsHint),
       [](UserEventActionTest& t) {
         for (const char* id : {"a", "b", "c"}) t.Fire(id);
         t.depot->ClearHint(2);
         t.depot->ClearHint(9);  // ignored
       },
       [](UserEventActionTest& t) {
         // A slot that was never created and one that was cleared must read alike: kind 0, action
         // index -1. Callers can thus ask for a slot number without checking the count first. The
         // cleared slot 2 still counts, so Slots prints it as "2:-".
         const UserEventHintData& far = t.depot->GetHint(7);
         const UserEventHintData& cleared = t.depot->GetHint(2);
         return std::to_string(far.kind) + " " + std::to_string(far.then_index) + " " + std::to_string(far.page) + " " +
                std::to_string(cleared.kind) + " " + std::to_string(cleared.then_index) + " | " + t.Slots();
       },
       "0 -1 -1 0 -1 | 0:3/1/0/a/0 1:3/1/0/b/0 2:-"},
      {"events listed with a comma, a blank and an empty piece become unavailable; unknown names are skipped",
       UserActionsEvent("go", "<Then type='THEN_USER_EVENT_AVAILABLE' id='a, b,,c nobody' available='false'/>") +
           UserEventXml("a", "type='IF_GAME_SHOW_MOVE_HINT' amount='9'") +
           UserEventXml("b", "type='IF_GAME_SHOW_MOVE_HINT' amount='9'") +
           UserEventXml("c", "type='IF_GAME_SHOW_MOVE_HINT' amount='9'") +
           UserEventXml("d", "type='IF_GAME_SHOW_MOVE_HINT' amount='9'"),
       [](UserEventActionTest& t) { t.Fire("go"); },
       [](UserEventActionTest& t) {
         std::string out;
         // The untouched d still reads 1, which shows that the zeros of a, b and c come from the
         // action and not from the events' starting state.
         for (const char* id : {"a", "b", "c", "d"}) out += t.depot->GetEvent(id).is_available ? "1" : "0";
         return out;
       },
       "0001"},
      {"an event made available is tested by the next trigger",
       UserActionsEvent("go", "<Then type='THEN_USER_EVENT_AVAILABLE' id='next'/>") +
           UserActionsEvent("next", kUserActionsHint),
       [](UserEventActionTest& t) {
         // Firing "go" makes "next" available, and the separate OnHintShown afterwards is the
         // trigger that lets it fire.
         t.Fire("go");
         t.depot->OnHintShown();
       },
       [](UserEventActionTest& t) {
         return t.Acquired({"go", "next"});
       },
       "go1 next1 "},
      {"modes: blitz and tourney open, extras and Blitz do nothing",
       UserActionsEvent("go",
                        "<Then type='THEN_GAME_MODE_AVAILABLE' id='extras'/>"
                        "<Then type='THEN_GAME_MODE_AVAILABLE' id='Blitz'/>") +
           UserActionsEvent("blitz", "<Then type='THEN_GAME_MODE_AVAILABLE' id='blitz'/>") +
           UserActionsEvent("tourney", "<Then type='THEN_GAME_MODE_AVAILABLE' id='tourney'/>"),
       [](UserEventActionTest& t) {
         t.Fire("go");
         // The spare resource fields keep snapshots taken between the steps, with blitz as the
         // tens digit and tourney as the ones digit: 0 after the two ids without effect, 10 after
         // blitz, 11 after tourney.
         GetUser()->_resource_aux[0] = GetUser()->_blz_is_enabled * 10 + GetUser()->_trn_is_enabled;
         t.Fire("blitz");
         GetUser()->_resource_aux[1] = GetUser()->_blz_is_enabled * 10 + GetUser()->_trn_is_enabled;
         t.Fire("tourney");
       },
       [](UserEventActionTest&) {
         const CUser& user = *GetUser();
         return std::to_string(user._resource_aux[0]) + " " + std::to_string(user._resource_aux[1]) + " " +
                std::to_string(user._blz_is_enabled * 10 + user._trn_is_enabled);
       },
       "0 10 11"},
      {"a city upgrade 0 buys the construction and queues its first level",
       UserActionsEvent("go", "<Then type='THEN_CITY_UPGRADE_BUILDING' id='mill'/>"),
       [](UserEventActionTest& t) { t.Fire("go"); },
       [](UserEventActionTest& t) {
         // Reads as bought, upgrade level, first view call, number of calls. With no upgrade
         // attribute the action works as upgrade 0. The count of 1 also rules out a
         // SetConstructionLevel call beside the queued one.
         return std::to_string(GetUser()->IsConstructionBought("mill")) + " " +
                std::to_string(GetUser()->GetConstructionUpgrade("mill")) + " " + t.city.city.calls.at(0) + " " +
                std::to_string(t.city.city.calls.size());
       },
       "1 0 queue mill 0 1"},
      {"a city upgrade 2 only sets the level, animated",
       UserActionsEvent("go", "<Then type='THEN_CITY_UPGRADE_BUILDING' id='mill' upgrade='2'/>"),
       [](UserEventActionTest& t) { t.Fire("go"); },
       [](UserEventActionTest& t) {
         // The leading 0 is the point here: raising the level to 2 does not mark the construction
         // as bought.
         return std::to_string(GetUser()->IsConstructionBought("mill")) + " " +
                std::to_string(GetUser()->GetConstructionUpgrade("mill")) + " " + t.city.city.calls.at(0) + " " +
                std::to_string(t.city.city.calls.size());
       },
       "0 2 level mill 2 animated 1"},
      {"without a city view the record still changes",
       UserActionsEvent("go",
                        "<Then type='THEN_CITY_UPGRADE_BUILDING' id='mill'/>"
                        "<Then type='THEN_CITY_UPGRADE_BUILDING' id='gate' upgrade='3'/>"),
       [](UserEventActionTest& t) {
         // Withdraws the view that the loop has just published. The loop sets it again before the
         // next row, so the change stays local.
         city_depot = {};
         t.Fire("go");
       },
       [](UserEventActionTest&) {
         return std::to_string(GetUser()->IsConstructionBought("mill")) + " " +
                std::to_string(GetUser()->GetConstructionUpgrade("gate"));
       },
       "1 3"},
      {"skipped tutorials: a tutorial-only event is acquired and never fires; a tutorial and resource event keeps "
       "its resource",
       UserActionsEvent("only", kUserActionsTutorial) +
           UserActionsEvent("both",
                            kUserActionsTutorial + "<Then type='THEN_PLAYER_ADD_RESOURCE' id='2' amount='7'/>") +
           UserActionsEvent("shown", kUserActionsTutorial) + UserActionsEvent("info", kUserActionsHint),
       [](UserEventActionTest& t) {
         // Fills slot 0 with a tutorial and slot 1 with a plain hint, so that skipping has one of
         // each to deal with.
         t.Fire("shown");
         t.Fire("info");
         t.depot->SkipTutorials();
         // Taken right after the skip, before anything else fires: "only" has nothing left to do
         // and counts as acquired at once, while "both" still has its resource to give.
         t.note = t.Acquired({"only", "both"});
         t.Fire("only");
         t.Fire("both");
       },
       [](UserEventActionTest& t) {
         // Slot 0 is blanked but kept, so the plain hint stays in slot 1. The posts remain the two
         // made before the skip: firing "both" adds 7 of resource 2 and shows no tutorial.
         return t.note + "| " + t.Slots() + " | " + t.Acquired({"only", "both"}) +
                std::to_string(GetUser()->GetResource(2)) + " | " + t.Posts();
       },
       "only1 both0 | 0:0/0/-1//-1 1:3/1/0/info/0 | only1 both1 7 | 0 Game,1 "},
      {"prize resources, chip weights and game elements",
       UserActionsEvent("go",
                        "<Then type='THEN_PLAYER_ADD_RESOURCE_PER_LEVEL' id='3' amount='4'/>"
                        "<Then type='THEN_PLAYER_ADD_RESOURCE_PER_LEVEL' id='20' amount='4'/>"
                        "<Then type='THEN_GAME_CHANGE_CHIP_WEIGHT' id='3' amount='60'/>"
                        "<Then type='THEN_WAS_GAME_ELEMENT' id='5'/>"),
       [](UserEventActionTest& t) { t.Fire("go"); },
       [](UserEventActionTest&) {
         // The action with id 20 comes second in the event. The chip weight of 60 and the met
         // element show that the actions after it still run.
         return std::to_string(GetUser()->_adv_prize_resources[3]) + " " +
                std::to_string(GetChipsDepot()->FindChip(3)->credit_amount) + " " +
                std::to_string(GetUser()->HasMetGameElement(static_cast<GameElement>(5)));
       },
       "4 60 1"},
      {"an action runs once: a re-armed hint brings back only its own action",
       UserActionsEvent("go", kUserActionsHint + "<Then type='THEN_PLAYER_ADD_RESOURCE' id='1' amount='5'/>"),
       [](UserEventActionTest& t) {
         t.Fire("go");
         // Slot 0 stays occupied while its action waits again, so the next trigger puts the
         // repeated hint in slot 1. The resource stays at 5; running the whole event again would
         // make it 10.
         t.depot->RearmHint(0);
         t.depot->RearmHint(5);  // out of range: nothing
         t.depot->OnHintShown();
       },
       [](UserEventActionTest& t) { return t.Slots() + " | " + std::to_string(GetUser()->GetResource(1)); },
       "0:3/1/0/go/0 1:3/1/0/go/0 | 5"},
  };
  // Written before the loop because each pass creates the chips depot anew, and the chip weight
  // row looks up chip 3.
  fs->files["Settings/Scenes/Game/game_balls.xml"] = "<Balls><Ball type='3'/><Ball type='4'/></Balls>";
  for (const UserActionRow& row : rows) {
    SCOPED_TRACE(row.name);
    CreateChipsDepot();
    Enter({});
    // Cleared after Enter and before Load, so that what a row observes starts with its own events.
    receivers.observers.events.clear();
    city.city.calls.clear();
    // Published anew for each row, since one of them removes the view.
    city_depot = {&city.city, &city_alive};
    Load(row.events);
    note.clear();
    row.act(*this);
    EXPECT_EQ(row.expected, row.observe(*this));
    DestroyChipsDepot();
    // Resources, constructions and game modes live in the user record, so it is replaced after
    // each row; otherwise amounts such as the 50 of resource 1 would carry over. The chips depot
    // is dropped for the same reason, as a row changes a chip's weight.
    DestroyUser();
    CreateUser();
  }
}

TEST_F(UserEventActionTest, AHintIsTracedWithItsSceneTypeAndPage) {
  // The second action has an empty scene and no page, which the trace reports as "current" and
  // page 0.
  Load(UserActionsEvent("go", kUserActionsTutorial + "<Then type='THEN_SHOW_HINT' id='HINT_TROPHY' scene=''/>"));
  Fire("go");
  const std::vector<std::string> lines = log->Lines("Trace");
  const std::vector<std::string> expected = {"User event: show hint (scene Game, type 5, page 2)",
                                             "User event: show hint (scene current, type 3, page 0)"};
  std::vector<std::string> shown;
  for (const std::string& line : lines) {
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test. It drops other trace lines before the comparison.
    if (line.rfind("User event: show hint", 0) == 0) shown.push_back(line);
  }
  EXPECT_EQ(expected, shown);
  // The hint points at its event's condition, which lives as long as the depot.
  EXPECT_EQ(&depot->GetEvent("go").condition, &depot->GetHint(0).condition);
}

TEST_F(UserEventActionTest, AnEventFiresOnceThoughItsActionsRaiseItsOwnTrigger) {
  Enter({});
  Load(UserEventXml("loop", "type='IF_PLAYER_GET_RESOURCE' id='1' amount='1'",
                    "<Then type='THEN_PLAYER_ADD_RESOURCE' id='1' amount='5'/>"
                    "<Then type='THEN_PLAYER_ADD_RESOURCE' id='1' amount='5'/>"));
  // The 1 added here fires the event, and its first gain of 5 raises the same trigger while the
  // actions are still running. The total is 1 + 5 + 5 = 11; one more firing would already give 21.
  // The event must therefore stop reacting before its first action runs, not after the last.
  User().AddResource(1, 1);
  EXPECT_EQ(11, User().GetResource(1));
  EXPECT_TRUE(depot->GetEvent("loop").is_acquired);
}

}  // namespace
}  // namespace zant::test
