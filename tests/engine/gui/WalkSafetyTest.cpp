// Children joining and leaving from inside the container's walks: who is visited this
// frame, and that nothing is freed while it is being called (run under ASan).
#include "gui/AWidgetContainer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RecordingWidgets.h"
#include "support/ScriptedInput.h"

namespace zant::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using State = AWidget::OpenState;

// Children a, b, c at orders 0, 2, 4; only the container's vector owns them.
class WalkTest : public ::testing::Test {
public:
  // Update lines are what these tests compare, so DoUpdate leaves the quiet set. The final Take
  // drops the lines from joining, and each test starts with an empty journal.
  WalkTest() {
    journal->quiet.erase("DoUpdate");
    for (const auto& [name, order] : {std::pair<const char*, int>{"a", 0}, {"b", 2}, {"c", 4}}) {
      auto child = MakeAt<TestWidget>(journal, name, 1, 1, 0, 0, 10, 10);
      child->SetOrder(order);
      root->AddChild(child);
    }
    journal->Take();
  }
  // The id must belong to a present child, as the pointer is not checked. The reference does not
  // keep the widget alive.
  TestWidget& Child(const char* id) { return *root->FindWidget<TestWidget>(id); }
  std::vector<std::string> Updates() {
    root->Update(0.1f);
    return journal->Take();
  }
  // Sets the order before the widget joins. The caller must add it or keep the pointer, since
  // nothing else owns it.
  std::shared_ptr<TestWidget> Extra(const char* name, int order) {
    auto extra = MakeAt<TestWidget>(journal, name, 1, 1, 0, 0, 10, 10);
    extra->SetOrder(order);
    return extra;
  }

  // Must stay above root, whose initializer uses it.
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  std::shared_ptr<TestContainer> root = MakeAt<TestContainer>(journal, "root", 1, 1, 0, 0, 100, 100);
};

TEST_F(WalkTest, AChildRemovingItselfLivesOnAndTheNextOneMissesTheFrame) {
  // A plain reference, which dangles once b's update is over; after the first Updates call only
  // the weak pointer may be used.
  TestWidget& b = Child("b");
  std::weak_ptr<AWidget> watch = b.shared_from_this();
  b.on_update = [&b, &watch] {
    b.DetachFromParent();
    EXPECT_FALSE(watch.expired());  // held for the rest of its own update
  };
  EXPECT_THAT(Updates(), ElementsAre("root:DoUpdate", "a:DoUpdate", "b:DoUpdate", "b:OnDetached"));
  // The container held the last lasting reference, so b must be gone when the walk ends. In that
  // frame c got no update: it moved into b's place, which the walk had already passed. The next
  // frame reaches it again.
  EXPECT_TRUE(watch.expired());
  EXPECT_THAT(Updates(), ElementsAre("root:DoUpdate", "a:DoUpdate", "c:DoUpdate"));
}

struct ChangeCase {
  const char* name;
  std::function<void(WalkTest&)> change;  // run from b's update
  // The journal expected for the whole frame, hook lines of the change included, without the
  // leading line of root.
  std::vector<std::string> updated;
};

TEST_F(WalkTest, ChangesAroundThePositionSkipAndDoubleNothing) {
  // The walk goes up by order, and b stands at 2 when the change happens. A newcomer at -1 or 1
  // lands below b and waits for the next frame, while one at 3 lies between b and c and is updated
  // at once. Raising b to 9 moves c into the place just passed, so c misses the frame and b is not
  // updated again.
  const std::vector<ChangeCase> cases = {
      {"remove before",
       [](WalkTest& t) { t.Child("a").DetachFromParent(); },
       {"a:DoUpdate", "b:DoUpdate", "a:OnDetached", "c:DoUpdate"}},
      {"remove after",
       [](WalkTest& t) { t.Child("c").DetachFromParent(); },
       {"a:DoUpdate", "b:DoUpdate", "c:OnDetached"}},
      {"insert below",
       [](WalkTest& t) { t.root->AddChild(t.Extra("x", -1)); },
       {"a:DoUpdate", "b:DoUpdate", "x:OnAttached", "c:DoUpdate"}},
      {"insert right below",
       [](WalkTest& t) { t.root->AddChild(t.Extra("x", 1)); },
       {"a:DoUpdate", "b:DoUpdate", "x:OnAttached", "c:DoUpdate"}},
      {"insert above",
       [](WalkTest& t) { t.root->AddChild(t.Extra("x", 3)); },
       {"a:DoUpdate", "b:DoUpdate", "x:OnAttached", "x:DoUpdate", "c:DoUpdate"}},
      {"raise itself to the top", [](WalkTest& t) { t.Child("b").SetOrder(9); }, {"a:DoUpdate", "b:DoUpdate"}},
      {"remove all",
       [](WalkTest& t) { t.root->RemoveAllChildren(); },
       {"a:DoUpdate", "b:DoUpdate", "a:OnDetached", "b:OnDetached", "c:OnDetached"}},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case leaves different children behind, so all are removed and a, b and c are made anew.
    root->RemoveAllChildren();
    for (const auto& [name, order] : {std::pair<const char*, int>{"a", 0}, {"b", 2}, {"c", 4}})
      root->AddChild(Extra(name, order));
    // Lets the change happen once only. Should b be updated twice, the second visit would show as
    // an extra line rather than as a second change. The action refers to this pass's locals, so b
    // must not be updated after the pass.
    bool once = true;
    Child("b").on_update = [this, &c, &once] {
      if (once) c.change(*this);
      once = false;
    };
    // Drops the lines that removing and adding the children have just written.
    journal->Take();
    root->Update(0.1f);
    std::vector<std::string> lines = journal->Take();
    lines.erase(lines.begin());  // root:DoUpdate
    EXPECT_THAT(lines, ElementsAreArray(c.updated));
  }
}

// The inner walk runs while the outer one stands at b. At a it adds x with order 5, above c, so
// both walks still come to x. At c it removes a, which lies below both positions, and neither walk
// may lose its place by that.
TEST_F(WalkTest, AForEachChildNestedInAnUpdateKeepsBothWalksRight) {
  std::vector<std::string> visited;
  Child("b").on_update = [this, &visited] {
    root->ForEachChild([this, &visited](const std::shared_ptr<AWidget>& child) {
      visited.push_back(child->GetId());
      if (child->GetId() == "a") root->AddChild(Extra("x", 5));  // behind both walks
      if (child->GetId() == "c") Child("a").DetachFromParent();  // below both walks
    });
  };
  // The inner walk writes no update lines of its own; the attach and detach lines between b and c
  // come from its two changes.
  EXPECT_THAT(Updates(), ElementsAre("root:DoUpdate", "a:DoUpdate", "b:DoUpdate", "x:OnAttached", "a:OnDetached",
                                     "c:DoUpdate", "x:DoUpdate"));
  EXPECT_THAT(visited, ElementsAre("a", "b", "c", "x"));
}

// The keyboard walk goes from the highest order down: top at 9, then c, b and a, and root last. c
// leaves before its turn and so has no OnKeyboard line.
TEST_F(WalkTest, ListenersRemovedDuringTheKeyboardWalkAreNotVisitedTwiceOrLost) {
  ScriptedInput input;
  input.Frame();
  journal->quiet.erase("OnKeyboard");
  // The top listener removes the one below it and itself; the bottom one still hears.
  struct Remover : TestWidget {
    using TestWidget::TestWidget;
    // Recording offers no action for this hook, so the local type adds one.
    std::function<void()> on_keyboard;
    void OnKeyboard() override {
      TestWidget::OnKeyboard();
      if (on_keyboard) on_keyboard();
    }
  };
  auto top = std::make_shared<Remover>(journal, "top", 1, 1, State::Opened);
  top->SetOrder(9);
  root->AddChild(top);
  // The test's own `top` pointer keeps this widget alive through its removal; the next test covers
  // a listener without such a holder.
  top->on_keyboard = [this, &top] {
    Child("c").DetachFromParent();
    top->DetachFromParent();
  };
  journal->Take();
  root->ProcessKeyboard();
  EXPECT_THAT(journal->Take(), ElementsAre("top:OnKeyboard", "c:OnDetached", "top:OnDetached", "b:OnKeyboard",
                                           "a:OnKeyboard", "root:OnKeyboard"));
}

// The keyboard walk takes no reference of its own: a listener only the container holds
// lives through its own keyboard step after removing itself, and goes when the walk ends.
TEST_F(WalkTest, AListenerOnlyTheContainerHoldsOutlivesRemovingItselfInItsKeyboardStep) {
  ScriptedInput input;
  input.Frame();
  journal->quiet.erase("OnKeyboard");
  bool alive_after_removal = false;
  // After DetachFromParent the hook still reads two members, so a widget freed too early would be
  // touched here.
  struct SelfRemover : TestWidget {
    using TestWidget::TestWidget;
    std::weak_ptr<AWidget> self;
    // Points to a local of the test, because the widget itself is gone by the time the result is
    // checked.
    bool* alive_after_removal = nullptr;
    void OnKeyboard() override {
      TestWidget::OnKeyboard();
      DetachFromParent();
      *alive_after_removal = !self.expired();
    }
  };
  auto owned = std::make_shared<SelfRemover>(journal, "top", 1, 1, State::Opened);
  owned->SetOrder(9);
  owned->self = owned;
  owned->alive_after_removal = &alive_after_removal;
  root->AddChild(owned);
  const std::weak_ptr<AWidget> watch = owned;
  // From here the container is the only owner; `self` and `watch` are weak and do not prolong the
  // widget's life.
  owned.reset();
  journal->Take();
  root->ProcessKeyboard();
  EXPECT_TRUE(alive_after_removal);
  EXPECT_TRUE(watch.expired());
  EXPECT_THAT(journal->Take(), ElementsAre("top:OnKeyboard", "top:OnDetached", "c:OnKeyboard", "b:OnKeyboard",
                                           "a:OnKeyboard", "root:OnKeyboard"));
}

TEST_F(WalkTest, ACapturedChildDetachingItselfInItsMouseStepIsNotFreedEarly) {
  ScriptedInput input;
  root->RemoveAllChildren();
  auto owned = MakeAt<TestWidget>(journal, "cap", 0, 1, 0, 0, 50, 50);
  TestWidget* cap = owned.get();
  root->AddChild(owned);
  // Leaves the container as the only owner, with `cap` as a plain pointer that must not be
  // followed once the child has gone.
  owned.reset();
  // The point (10, 10) lies inside the child's 50 by 50 area, so holding button 0 there makes it
  // the captured child.
  input.MoveTo(10, 10);
  input.Hold(0);
  input.Frame();
  root->ProcessInput(0.1f);
  ASSERT_EQ(root->GetCapturedChild(), cap);
  // The action runs at the start of ProcessMouse, and Base's step then goes on with the same
  // object. The container must therefore hold the child until that step returns.
  cap->on_process_mouse = [cap] { cap->DetachFromParent(); };
  input.Frame();
  root->ProcessInput(0.1f);
  // Neither the captured nor the hovered child may still point to the removed widget.
  EXPECT_EQ(root->GetCapturedChild(), nullptr);
  EXPECT_EQ(root->GetHoveredChild(), nullptr);
  EXPECT_EQ(root->GetChildCount(), 0u);
}

// a's OnDetached adds a child while the removal is under way. Only the children present at the
// start are to go, so "late" is the one left.
TEST_F(WalkTest, AChildAddedByOnDetachedDuringRemoveAllStays) {
  Child("a").on_detached = [this] { root->AddChild(Extra("late", 1)); };
  root->RemoveAllChildren();
  ASSERT_EQ(root->GetChildCount(), 1u);
  auto late = root->FindWidget("late");
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->GetParent(), root.get());
  // `late` is held by the test and outlives its container, so the destructor has to clear the
  // parent pointer, which would otherwise dangle.
  root.reset();  // the destructor removes it again
  EXPECT_EQ(late->GetParent(), nullptr);
}

}  // namespace
}  // namespace zant::test
