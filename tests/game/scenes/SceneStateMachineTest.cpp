// The scene state machine over a tiny owner whose two handlers note each call (sub-step
// and saved status) and then do what the row says, for both running statuses; and the
// waits the flows poll, on a widget with real opening and closing transitions.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "controls/screen_fader.h"
#include "gui/AResultable.h"
#include "gui/AWidget.h"
#include "scenes/scene_state_machine.h"
#include "scenes/scene_waits.h"

namespace zant::test {
namespace {

// Replays a table of short frame scripts on BasicSceneStateMachine and compares the call log,
// status, saved status, step and handler each script leaves. Rows builds the table for one running
// status, and the typed test runs it for 1 and for 3 with a new TinyOwner per row, so no row
// depends on another. A handler writes its log line before it runs the row's callback, so the line
// holds the step and saved status the call began with. The later tests use scene_waits alone, on a
// widget, a fader and a result holder.
template <int Running>
struct TinyOwner {
  using Machine = BasicSceneStateMachine<TinyOwner, Running>;

  void First() {
    calls.push_back("first " + std::to_string(machine.step) + " saved " + std::to_string(machine.saved_status));
    // An empty std::function throws when called, so a row that passes `nothing` gets a handler
    // that only logs.
    if (first_does) first_does(machine);
  }
  void Follower() {
    calls.push_back("follower " + std::to_string(machine.step) + " saved " + std::to_string(machine.saved_status));
    if (follower_does) follower_does(machine);
  }

  // The machine is built with this owner's address, so the test keeps each Owner in one place and
  // never copies it.
  Machine machine{this};
  std::vector<std::string> calls;
  std::function<void(Machine&)> first_does;
  std::function<void(Machine&)> follower_does;
};

// Pins the plain scene alias to running status 1; the splash alias below uses 3. These are the two
// values the typed suite runs with.
static_assert(std::is_same_v<SceneStateMachine<TinyOwner<1>>, BasicSceneStateMachine<TinyOwner<1>, 1>>);
static_assert(SplashStateMachine<TinyOwner<3>>::kRunning == 3);

// In a row's expectations: the machine's running status, whichever it is.
constexpr int kRun = -1;

// The machine's own status codes stay clear of both running values.
template <int Running>
struct Row {
  using Owner = TinyOwner<Running>;
  using Machine = typename Owner::Machine;

  const char* what;
  // Copied into the owner before the frames run; called inside First after its log line.
  std::function<void(Machine&)> first_does;
  std::function<void(Machine&)> follower_does;
  // The frames: the scene's dispatch (the case's own calls), then Run, as a scene does.
  std::function<void(Owner&)> frames;
  // The whole log in order, so an extra call fails a row just as a lost one does.
  std::vector<std::string> calls;
  // Either a literal code or kRun, which the test replaces by the suite's running status.
  int status;
  int saved_status;
  int step;
  // 0 none, 1 First, 2 Follower.
  int handler;
};

template <int Running>
std::vector<Row<Running>> Rows() {
  using Owner = TinyOwner<Running>;
  using Machine = typename Owner::Machine;
  // The lambdas below outlive this function inside the returned rows, so they capture these member
  // pointers by value.
  const auto first = &Owner::First;
  const auto follower = &Owner::Follower;
  const auto nothing = std::function<void(Machine&)>();
  return {
      {"a started handler runs its sub-step 0 in the same frame and then once a frame",
       nothing,
       nothing,
       [=](Owner& o) {
         // Two Runs give two log lines, so Start by itself calls no handler.
         o.machine.Start(first);
         o.machine.Run();
         o.machine.Run();
       },
       {"first 0 saved 0", "first 0 saved 0"},
       kRun,
       0,
       0,
       1},
      {"a sub-step set by the handler runs in the next frame",
       [](Machine& m) { m.SetStep(m.step + 1); },
       nothing,
       [=](Owner& o) {
         // The first Run logs step 0 and sets 1, the second logs 1 and sets 2, hence the final
         // step of 2.
         o.machine.Start(first);
         o.machine.Run();
         o.machine.Run();
       },
       {"first 0 saved 0", "first 1 saved 0"},
       kRun,
       0,
       2,
       1},
      {"Start while a handler runs is ignored and the step kept",
       nothing,
       nothing,
       [=](Owner& o) {
         o.machine.Start(first);
         // With a handler already started, SetStep takes effect before the first Run, so the log
         // begins at step 2 and never shows a 0.
         o.machine.SetStep(2);
         // Tried both before the first Run and between two Runs; First stays the handler and step
         // 2 is kept.
         o.machine.Start(follower);
         o.machine.Run();
         o.machine.Start(follower);
         o.machine.Run();
       },
       {"first 2 saved 0", "first 2 saved 0"},
       kRun,
       0,
       2,
       1},
      {"Finish with a code and no handler only sets the status",
       nothing,
       nothing,
       [](Owner& o) {
         o.machine.SetStatus(5);
         // Replaces the 5 at once. The saved status stays 0, because only a started handler saves
         // one.
         o.machine.Finish(7);
         o.machine.Run();
       },
       {},
       7,
       0,
       0,
       0},
      {"a handler that finishes with a code leaves it, and Run calls nothing more",
       [](Machine& m) { m.Finish(4); },
       nothing,
       [=](Owner& o) {
         // Start saves this 2, and Finish(4) leaves it in saved_status while the status becomes 4.
         o.machine.SetStatus(2);
         o.machine.Start(first);
         o.machine.Run();
         o.machine.Run();
       },
       {"first 0 saved 2"},
       4,
       2,
       0,
       0},
      {"a finish without a code goes back to the saved status",
       [](Machine& m) { m.FinishNoCode(); },
       nothing,
       [=](Owner& o) {
         o.machine.SetStatus(6);
         o.machine.Start(first);
         o.machine.Run();
       },
       {"first 0 saved 6"},
       6,
       6,
       0,
       0},
      {"a follower started after FinishNoCode runs its sub-step 0 in the same frame with the first's saved status",
       [=](Machine& m) {
         // The order matters: Start is ignored while a handler runs, so First must finish before
         // it hands over. FinishNoCode also puts the status back to 6, which is what the
         // follower's Start saves again.
         m.FinishNoCode();
         m.Start(follower);
       },
       [](Machine& m) { m.SetStep(1); },
       [=](Owner& o) {
         o.machine.SetStatus(6);
         o.machine.Start(first);
         o.machine.Run();
       },
       {"first 0 saved 6", "follower 0 saved 6"},
       kRun,
       6,
       1,
       2},
      {"a follower that finishes with a code in its first call ends the frame",
       [=](Machine& m) {
         m.FinishNoCode();
         m.Start(follower);
       },
       [](Machine& m) { m.Finish(9); },
       [=](Owner& o) {
         o.machine.Start(first);
         o.machine.Run();
         // The follower's Finish(9) cleared the handler, so this second Run adds nothing to the
         // log.
         o.machine.Run();
       },
       {"first 0 saved 0", "follower 0 saved 0"},
       9,
       0,
       0,
       0},
      {"SetStep outside a handler changes nothing",
       [](Machine& m) { m.Finish(2); },
       nothing,
       [=](Owner& o) {
         // The handler still logs step 0, so the 3 set before Start never reaches it; the 5 set
         // after the finish leaves the step at 0 too.
         o.machine.SetStep(3);
         o.machine.Start(first);
         o.machine.Run();
         o.machine.SetStep(5);
       },
       {"first 0 saved 0"},
       2,
       0,
       0,
       0},
      {"SetStatus while a handler runs changes nothing",
       nothing,
       nothing,
       [=](Owner& o) {
         o.machine.Start(first);
         o.machine.SetStatus(9);
         o.machine.Run();
       },
       {"first 0 saved 0"},
       kRun,
       0,
       0,
       1},
      {"Start after a finish saves the code left behind",
       [](Machine& m) { m.Finish(8); },
       nothing,
       [=](Owner& o) {
         o.machine.Start(first);
         o.machine.Run();
         // The status is 8 by now, left by First, and the follower logs it as its saved status.
         o.machine.Start(follower);
         o.machine.Run();
       },
       {"first 0 saved 0", "follower 0 saved 8"},
       kRun,
       8,
       0,
       2},
  };
}

// T is an integral_constant that carries the running status. The fixture is empty because each row
// builds its own owner.
template <class T>
class SceneStateMachineTest : public ::testing::Test {};

using RunningStatuses = ::testing::Types<std::integral_constant<int, 1>, std::integral_constant<int, 3>>;
TYPED_TEST_SUITE(SceneStateMachineTest, RunningStatuses);

TYPED_TEST(SceneStateMachineTest, Table) {
  constexpr int kRunning = TypeParam::value;
  using Owner = TinyOwner<kRunning>;
  for (const Row<kRunning>& row : Rows<kRunning>()) {
    SCOPED_TRACE(std::string(row.what) + ", running status " + std::to_string(kRunning));
    Owner owner;
    owner.first_does = row.first_does;
    owner.follower_does = row.follower_does;
    // A new machine has status 0, which is why rows that set no status expect a saved status of 0.
    EXPECT_EQ(0, owner.machine.status);
    row.frames(owner);
    EXPECT_EQ(row.calls, owner.calls);
    EXPECT_EQ(row.status == kRun ? kRunning : row.status, owner.machine.status);
    EXPECT_EQ(row.saved_status, owner.machine.saved_status);
    EXPECT_EQ(row.step, owner.machine.step);
    // Indexed by the row's handler number, so the order must match 0 none, 1 First, 2 Follower.
    const typename Owner::Machine::Handler handlers[] = {nullptr, &Owner::First, &Owner::Follower};
    EXPECT_TRUE(handlers[row.handler] == owner.machine.handler);
    // Checked in both directions: true for kRun rows and false for rows that end on a code.
    EXPECT_EQ(row.status == kRun, owner.machine.IsRunning());
  }
}

// A widget that stays between its resting states until told to complete.
class SlowWidget : public AWidget {
public:
  SlowWidget() : AWidget(0, 0, Closed) {}

protected:
  // With true from both Begin methods the widget stays in its transition until the test calls
  // CompleteOpening or CompleteClosing.
  bool BeginOpening() override { return true; }
  bool BeginClosing() override { return true; }
  bool DoUpdate(float) override { return true; }
  void DoRender() override {}
};

TEST(SceneWaitsTest, EachTransitionAnswersItsWaits) {
  auto widget = std::make_shared<SlowWidget>();
  const std::shared_ptr<AWidget> as_widget = widget;
  struct Answers {
    bool opening, closing, moving, shown;
  };
  const auto expect = [&](const char* what, Answers answers) {
    SCOPED_TRACE(what);
    EXPECT_EQ(answers.opening, scene_waits::IsOpening(as_widget));
    EXPECT_EQ(answers.closing, scene_waits::IsClosing(as_widget));
    EXPECT_EQ(answers.moving, scene_waits::IsMoving(as_widget));
    EXPECT_EQ(answers.shown, scene_waits::IsShown(as_widget));
  };
  expect("closed", {false, false, false, false});
  widget->Open();
  // A widget counts as shown through both transitions, not only when opened; of the states tried
  // here only closed answers false.
  expect("opening", {true, false, true, true});
  widget->CompleteOpening();
  expect("opened", {false, false, false, true});
  widget->Close();
  expect("closing", {false, true, true, true});
  widget->CompleteClosing();
  expect("closed again", {false, false, false, false});
}

TEST(SceneWaitsTest, AnAbsentWidgetOrFaderHoldsNothing) {
  const std::shared_ptr<AWidget> none;
  EXPECT_FALSE(scene_waits::IsOpening(none));
  EXPECT_FALSE(scene_waits::IsClosing(none));
  EXPECT_FALSE(scene_waits::IsMoving(none));
  EXPECT_FALSE(scene_waits::IsShown(none));
  EXPECT_FALSE(scene_waits::IsFading(std::shared_ptr<CScreenFader>()));
}

TEST(SceneWaitsTest, AFaderIsWaitedOnUntilItsFadeEnds) {
  auto fader = std::make_shared<CScreenFader>(100, 0, 255.0f);
  EXPECT_FALSE(scene_waits::IsFading(fader));
  fader->FadeUp(0, 255);
  EXPECT_TRUE(scene_waits::IsFading(fader));
  // The fade is still on after 0.5 and over once the updates add up to 1.1.
  fader->Update(0.5f);
  EXPECT_TRUE(scene_waits::IsFading(fader));
  fader->Update(0.6f);
  EXPECT_FALSE(scene_waits::IsFading(fader));
}

TEST(SceneWaitsTest, TakingAResultReadsItOnce) {
  AResultable dialog;
  dialog.SetResult(3);
  EXPECT_EQ(3, scene_waits::TakeResult(dialog));
  // The first take cleared the result, so a flow that polls again in a later frame does not act
  // twice on one answer.
  EXPECT_EQ(0, scene_waits::TakeResult(dialog));
  EXPECT_EQ(0, dialog.GetResult());
}

}  // namespace
}  // namespace zant::test
