// The single widget: the open-state machine with its hooks and what its container is
// told, Load, the rectangle and moves, the focus and hover chains up a tree, the input
// steps of one widget, and its lifetime in a container.
#include "gui/AWidget.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RecordingWidgets.h"
#include "support/DebugCapture.h"
#include "support/RecordingLog.h"
#include "support/ScriptedInput.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

namespace zant::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using State = AWidget::OpenState;

// The calls a row can make. The switch in the table test has no default, so a value without a case
// there would reach the checks with nothing called.
enum class Op { Open, OpenNow, Close, CloseNow, CompleteOpening, CompleteClosing };

// A row reads as: bring a new widget into start, set the hook answers, make one call, then compare
// the state, the hooks and the container's modal child. Rows are filled by position, so the field
// order has to match the braces in the table.
struct StateCase {
  const char* name;
  State start;
  Op op;
  // One flag feeds all four answers, because a row's call asks at most one of them. The OpenNow
  // and CloseNow rows set it to true and still end in Opened or Closed, which shows that the
  // immediate calls do not ask.
  bool answer;  // BeginOpening/BeginClosing, or IsOpeningDone/IsClosingDone
  State end;
  // The widget's own journal lines in order; an empty list means that the call must leave the
  // hooks alone.
  std::vector<std::string> hooks;
  // True in exactly those rows whose end state is not Closed: a widget that is still closing stays
  // the modal child until the closing completes.
  bool modal_after;  // the parent names the widget its modal child afterwards
};

// The widget is modal and sits in an opened container, so every parent call shows in
// the container's modal child.
class OpenStateTest : public ::testing::Test {
protected:
  // Gives a widget in the wanted state by the public calls. Opened and Closed come straight from
  // the constructor; Opening and Closing need a call whose Begin hook answers true. The widget is
  // made modal before it joins, so the container meets it as a modal child.
  std::shared_ptr<TestWidget> Reach(State start) {
    // A transition starts from the opposite end, so a widget meant to be Closing has to be
    // constructed Opened, and one meant to be Opening starts Closed.
    const bool opened = start == State::Opened || start == State::Closing;
    auto widget = std::make_shared<TestWidget>(journal, "w", 0, 1, opened ? State::Opened : State::Closed);
    widget->SetModal(true);
    parent->AddChild(widget);
    if (start == State::Opening) {
      // Without this answer Open() would go straight on to Opened, as the row "open closed" shows.
      widget->begin_opening = true;
      widget->Open();
    } else if (start == State::Closing) {
      widget->begin_closing = true;
      widget->Close();
    }
    // Drops the lines written by joining and by the preparing call, so that only the call under
    // test is compared.
    journal->Take();
    return widget;
  }

  // Has to stay above parent, whose initializer uses it; members are initialized in the order of
  // their declaration.
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  std::shared_ptr<TestContainer> parent = std::make_shared<TestContainer>(journal, "p", 1, 1, State::Opened);
};

TEST_F(OpenStateTest, EachOperationFromEachStateGivesTheStateHooksAndParentCalls) {
  // DoOpen and DoClose belong to the request, OnOpened and OnClosed to the completion of a
  // transition. A request for a state already held or under way writes nothing. "open now opening"
  // expects a DoOpen although the Open() in Reach has already run one: finishing at once counts as
  // a request of its own.
  const StateCase cases[] = {
      {"open closed", State::Closed, Op::Open, false, State::Opened, {"w:BeginOpening", "w:DoOpen"}, true},
      {"open closed, transition", State::Closed, Op::Open, true, State::Opening, {"w:BeginOpening", "w:DoOpen"}, true},
      {"open closing", State::Closing, Op::Open, false, State::Opened, {"w:BeginOpening", "w:DoOpen"}, true},
      {"open opening", State::Opening, Op::Open, false, State::Opening, {}, true},
      {"open opened", State::Opened, Op::Open, false, State::Opened, {}, true},
      {"open now closed", State::Closed, Op::OpenNow, true, State::Opened, {"w:DoOpen"}, true},
      {"open now opening", State::Opening, Op::OpenNow, true, State::Opened, {"w:DoOpen"}, true},
      {"open now opened", State::Opened, Op::OpenNow, true, State::Opened, {}, true},
      {"close opened", State::Opened, Op::Close, false, State::Closed, {"w:BeginClosing", "w:DoClose"}, false},
      {"close opened, transition",
       State::Opened,
       Op::Close,
       true,
       State::Closing,
       {"w:BeginClosing", "w:DoClose"},
       true},
      {"close opening, transition",
       State::Opening,
       Op::Close,
       true,
       State::Closing,
       {"w:BeginClosing", "w:DoClose"},
       true},
      {"close closing", State::Closing, Op::Close, false, State::Closing, {}, true},
      {"close closed", State::Closed, Op::Close, false, State::Closed, {}, false},
      {"close now closing", State::Closing, Op::CloseNow, true, State::Closed, {"w:DoClose"}, false},
      {"close now opened", State::Opened, Op::CloseNow, true, State::Closed, {"w:DoClose"}, false},
      {"close now closed", State::Closed, Op::CloseNow, true, State::Closed, {}, false},
      {"complete opening, done", State::Opening, Op::CompleteOpening, true, State::Opened, {"w:OnOpened"}, true},
      {"complete opening, not done", State::Opening, Op::CompleteOpening, false, State::Opening, {}, true},
      {"complete opening, opened", State::Opened, Op::CompleteOpening, true, State::Opened, {}, true},
      {"complete closing, done", State::Closing, Op::CompleteClosing, true, State::Closed, {"w:OnClosed"}, false},
      {"complete closing, not done", State::Closing, Op::CompleteClosing, false, State::Closing, {}, true},
      {"complete closing, closed", State::Closed, Op::CompleteClosing, true, State::Closed, {}, false},
  };
  for (const StateCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The container is shared by all rows. The widget of the row before has to go, or it could
    // still be the modal child when this row is checked.
    parent->RemoveAllChildren();
    auto widget = Reach(c.start);
    // Stops at a row that did not reach its start state, since its later results would say nothing
    // about the call.
    ASSERT_EQ(widget->GetOpenState(), c.start);
    // Set only after Reach, which needs true answers of its own. "open closing" enters Closing
    // with begin_closing true and then has both Begin answers turned to false here.
    widget->begin_opening = widget->begin_closing = c.answer;
    widget->opening_done = widget->closing_done = c.answer;
    switch (c.op) {
      case Op::Open:
        widget->Open();
        break;
      case Op::OpenNow:
        widget->OpenNow();
        break;
      case Op::Close:
        widget->Close();
        break;
      case Op::CloseNow:
        widget->CloseNow();
        break;
      case Op::CompleteOpening:
        widget->CompleteOpening();
        break;
      case Op::CompleteClosing:
        widget->CompleteClosing();
        break;
    }
    EXPECT_EQ(widget->GetOpenState(), c.end);
    // The container writes into the same journal, so only lines that start with "w:" are kept for
    // the comparison.
    std::vector<std::string> hooks;
    for (const std::string& line : journal->Take())
      if (line.rfind("w:", 0) == 0) hooks.push_back(line);
    EXPECT_THAT(hooks, ElementsAreArray(c.hooks));
    // Compares addresses, so another modal child in the container would not pass for this one.
    EXPECT_EQ(parent->GetModalChild() == widget.get(), c.modal_after);
    // The container counts as modal itself exactly as long as it has this modal child.
    EXPECT_EQ(parent->IsModal(), c.modal_after);
  }
}

// With no container to take focus and hover away, the widget has to do it itself, and only after
// DoClose has run. Focus goes before hover.
TEST_F(OpenStateTest, ClosingWithoutParentDropsFocusAndHover) {
  // The two numbers are the keyboard and the mouse mode. Keyboard mode 2 matters here, as a widget
  // with mode 1 refuses SetFocus.
  auto widget = std::make_shared<TestWidget>(journal, "w", 2, 1, State::Opened);
  widget->SetFocus();
  widget->MouseEnter();
  journal->Take();
  widget->Close();
  EXPECT_THAT(journal->Take(), ElementsAre("w:BeginClosing", "w:DoClose", "w:OnKillFocus", "w:OnMouseLeave"));
  EXPECT_FALSE(widget->IsFocused());
  EXPECT_FALSE(widget->IsHovered());
}

TEST_F(OpenStateTest, ClosedWidgetsAreNotUpdatedOrDrawnWhileClosingOnesAre) {
  auto widget = std::make_shared<TestWidget>(journal, "w", 0, 1, State::Opened);
  // Holds the widget in Closing; with a false answer Close() would end in Closed and the first
  // half would test nothing.
  widget->begin_closing = true;
  widget->Close();
  EXPECT_TRUE(widget->Update(0.1f));
  widget->Render();
  EXPECT_EQ(widget->updates, 1);
  EXPECT_EQ(widget->renders, 1);
  EXPECT_FALSE(widget->HitTestVisible({0, 0}));  // no mouse while closing
  // Ends the transition. From here Update answers false and both counters have to stay at 1, which
  // shows that Update and Render stop before they reach the widget's own work.
  widget->CompleteClosing();
  EXPECT_FALSE(widget->Update(0.1f));
  widget->Render();
  EXPECT_EQ(widget->updates, 1);
  EXPECT_EQ(widget->renders, 1);
}

// The state handed to the constructor against the state found once the same constructor has read
// the element.
struct LoadCase {
  const char* name;
  const char* xml;  // null: an invalid node
  State constructed;
  State expected;
};

// A missing node or attribute keeps the constructor's state, while a present attribute decides in
// both directions. Of the texts tried only "true" and "1" open the widget; "True" closes one that
// was constructed Opened, so an unknown text is not the same as no attribute.
TEST(WidgetLoadTest, VisibleFollowsTheAttributeOrTheConstructorsState) {
  const LoadCase cases[] = {
      {"invalid node, opened", nullptr, State::Opened, State::Opened},
      {"invalid node, closed", nullptr, State::Closed, State::Closed},
      {"no visible, opened", "<W/>", State::Opened, State::Opened},
      {"no visible, closed", "<W/>", State::Closed, State::Closed},
      {"True is not a true", "<W visible='True'/>", State::Opened, State::Closed},
      {"true", "<W visible='true'/>", State::Closed, State::Opened},
      {"1", "<W visible='1'/>", State::Closed, State::Opened},
      {"0", "<W visible='0'/>", State::Opened, State::Closed},
  };
  auto journal = std::make_shared<Journal>();
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Invalid as constructed, which is what the rows with a null xml pass on.
    CXmlNode node;
    // Declared outside the if so that the parsed document is still there when the widget reads its
    // node.
    std::unique_ptr<CXmlFile> file;
    if (c.xml != nullptr) {
      file = std::make_unique<CXmlFile>(c.xml, true);
      node = file->GetNode("W");
      ASSERT_TRUE(node.IsValid());
    }
    TestWidget widget(journal, "w", node, 2, 1, c.constructed);
    EXPECT_EQ(widget.GetOpenState(), c.expected);
    EXPECT_THAT(journal->Take(), IsEmpty());  // no hook runs
  }
}

// Shows what a widget has when there is no element to read: the modes 2 and 1 passed in, the
// default rectangle, enabled, and a hold delay of 0.6.
TEST(WidgetLoadTest, AnInvalidNodeKeepsTheConstructorsValues) {
  auto journal = std::make_shared<Journal>();
  TestWidget widget(journal, "w", CXmlNode(), 2, 1, State::Closed);
  EXPECT_EQ(widget.GetOwnKeyboardMode(), 2);
  EXPECT_EQ(widget.GetOwnMouseMode(), 1);
  EXPECT_EQ(widget.GetRect(), core::rect());
  EXPECT_TRUE(widget.IsEnabled());
  EXPECT_FLOAT_EQ(widget.GetMouseHoldDelay(), 0.6f);
}

// The enabled flag and the hold delay differ from the values kept without a node, so an attribute
// that was not read would show.
TEST(WidgetLoadTest, TheCommonAttributesAreRead) {
  CXmlFile file(
      "<W id='ok' order='7' left='10' top='20' width='30.5' height='40' enabled='0' modal='true'"
      " mouse_hold_delay='1.5'/>",
      true);
  auto journal = std::make_shared<Journal>();
  TestWidget widget(journal, "w", file.GetNode("W"), 2, 1, State::Opened);
  EXPECT_EQ(widget.GetId(), "ok");
  EXPECT_EQ(widget.GetOrder(), 7);
  // The rectangle holds edges, not a size: 10 + 30.5 gives the right edge 40.5 and 20 + 40 the
  // bottom edge 60. The fraction is kept.
  EXPECT_EQ(widget.GetRect(), core::rect(10, 20, 40.5f, 60));
  EXPECT_FALSE(widget.IsEnabled());
  EXPECT_TRUE(widget.IsModal());
  EXPECT_FLOAT_EQ(widget.GetMouseHoldDelay(), 1.5f);
}

TEST(WidgetGeometryTest, IsInsideRectIncludesItsEdges) {
  auto journal = std::make_shared<Journal>();
  // The last four numbers are left, top, width and height, so the widget covers 10 to 40 across
  // and 20 to 60 down.
  auto widget = MakeAt<TestWidget>(journal, "w", 0, 1, 10, 20, 30, 40);
  // Four corners and the centre are inside; the other four points lie 0.1 beyond one edge each.
  const struct {
    float x, y;
    bool inside;
  } points[] = {{10, 20, true},    {40, 60, true},     {40, 20, true},     {10, 60, true},    {25, 40, true},
                {9.9f, 20, false}, {40.1f, 60, false}, {25, 19.9f, false}, {25, 60.1f, false}};
  for (const auto& p : points) EXPECT_EQ(widget->IsInsideRect(p.x, p.y), p.inside) << p.x << "," << p.y;
  // A negative size is never hit.
  widget->SetSize(-5, -5);
  EXPECT_FALSE(widget->IsInsideRect(10, 20));
  // With size -5 the edges cross: right is 10 - 5 = 5 and bottom 20 - 5 = 15. The point 7,17 lies
  // between the crossed edges and still must not count as a hit.
  EXPECT_FALSE(widget->IsInsideRect(7, 17));
}

TEST(WidgetGeometryTest, SetPositionAsksOnMovingOnlyForAChange) {
  auto journal = std::make_shared<Journal>();
  // Leaves no hook name in the quiet list, so that OnMoving shows in the journal and an empty
  // journal really means that it was not asked.
  journal->quiet.clear();
  auto widget = MakeAt<TestWidget>(journal, "w", 0, 1, 10, 20, 30, 40);
  journal->Take();
  widget->SetPosition(10, 20);
  EXPECT_THAT(journal->Take(), IsEmpty());
  // A refused move still asks once, but the widget stays where it was: GetX remains 10 below.
  widget->moving_answer = false;
  widget->SetPosition(50, 60);
  EXPECT_THAT(journal->Take(), ElementsAre("w:OnMoving"));
  EXPECT_EQ(widget->GetX(), 10);
  widget->moving_answer = true;
  widget->MoveBy({5, -5});
  EXPECT_THAT(journal->Take(), ElementsAre("w:OnMoving"));
  // MoveBy asks the same question as SetPosition. The position becomes 10 + 5 = 15 and 20 - 5 =
  // 15, and the size of 30 by 40 is unchanged, which gives the edges 45 and 55.
  EXPECT_EQ(widget->GetRect(), core::rect(15, 15, 45, 55));
}

TEST(WidgetGeometryTest, AContainerMovesItsChildrenAlong) {
  auto journal = std::make_shared<Journal>();
  auto box = MakeAt<TestContainer>(journal, "box", 1, 1, 100, 100, 50, 50);
  auto child = MakeAt<TestWidget>(journal, "c", 0, 1, 110, 120, 5, 5);
  box->AddChild(child);
  // Children keep absolute positions, so the container has to shift them by its own change: +100
  // across and -50 down take the child from 110,120 to 210,70.
  box->SetPosition(200, 50);
  EXPECT_EQ(child->GetX(), 210);
  EXPECT_EQ(child->GetY(), 70);
}

// root > mid > leaf, all opened and focusable.
class ChainTest : public ::testing::Test {
protected:
  // The members below are built before this body runs; it only joins them and then drops the lines
  // that joining wrote.
  ChainTest() {
    root->AddChild(mid);
    mid->AddChild(leaf);
    mid->AddChild(other);
    journal->Take();
  }
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  std::shared_ptr<TestContainer> root = MakeAt<TestContainer>(journal, "root", 2, 1, 0, 0, 100, 100);
  // Keyboard mode 1, unlike the other three. It still joins the focus chain when a widget below it
  // takes the focus.
  std::shared_ptr<TestContainer> mid = MakeAt<TestContainer>(journal, "mid", 1, 1, 0, 0, 50, 50);
  std::shared_ptr<TestWidget> leaf = MakeAt<TestWidget>(journal, "leaf", 2, 1, 0, 0, 10, 10);
  std::shared_ptr<TestWidget> other = MakeAt<TestWidget>(journal, "other", 2, 1, 20, 0, 10, 10);
};

// Gaining runs from the root down to the leaf and losing runs back up. Each container names only
// its direct child, so the root points to mid and never to the leaf itself. Dropping the focus at
// the leaf clears the whole chain.
TEST_F(ChainTest, FocusRunsUpTheTreeAndIsDroppedUpward) {
  leaf->SetFocus();
  EXPECT_THAT(journal->Take(), ElementsAre("root:OnSetFocus", "mid:OnSetFocus", "leaf:OnSetFocus"));
  EXPECT_EQ(mid->GetFocusedChild(), leaf.get());
  EXPECT_EQ(root->GetFocusedChild(), mid.get());
  leaf->KillFocus();
  EXPECT_THAT(journal->Take(), ElementsAre("leaf:OnKillFocus", "mid:OnKillFocus", "root:OnKillFocus"));
  EXPECT_EQ(mid->GetFocusedChild(), nullptr);
  EXPECT_EQ(root->GetFocusedChild(), nullptr);
  EXPECT_FALSE(root->IsFocused());
}

TEST_F(ChainTest, FocusMovesBetweenSiblings) {
  leaf->SetFocus();
  journal->Take();
  other->SetFocus();
  EXPECT_TRUE(other->IsFocused());
  EXPECT_FALSE(leaf->IsFocused());
  EXPECT_EQ(mid->GetFocusedChild(), other.get());
  EXPECT_TRUE(root->IsFocused());
  // Only the first and the last line are pinned: the old widget loses the focus before the new one
  // has it. What the containers write in between is left open.
  EXPECT_EQ(journal->lines.front(), "leaf:OnKillFocus");
  EXPECT_EQ(journal->lines.back(), "other:OnSetFocus");
}

// Mode 1 on the widget itself makes SetFocus a call without effect: no hook runs, not even in the
// containers above it.
TEST_F(ChainTest, KeyboardModeOneTakesNoFocus) {
  auto listener = MakeAt<TestWidget>(journal, "listener", 1, 1, 0, 0, 1, 1);
  mid->AddChild(listener);
  journal->Take();
  listener->SetFocus();
  EXPECT_FALSE(listener->IsFocused());
  EXPECT_THAT(journal->Take(), IsEmpty());
}

TEST_F(ChainTest, HoverRunsUpTheTreeAndASiblingTakesItOver) {
  leaf->MouseEnter();
  EXPECT_THAT(journal->Take(), ElementsAre("root:OnMouseEnter", "mid:OnMouseEnter", "leaf:OnMouseEnter"));
  EXPECT_EQ(root->GetHoveredChild(), mid.get());
  // Both leaves share mid, so only they write lines; mid and root stay hovered and are not told
  // again.
  other->MouseEnter();
  EXPECT_THAT(journal->Take(), ElementsAre("leaf:OnMouseLeave", "other:OnMouseEnter"));
  EXPECT_EQ(mid->GetHoveredChild(), other.get());
  // Leaving at the top clears the chain below as well, the deepest widget first.
  root->MouseLeave();
  EXPECT_THAT(journal->Take(), ElementsAre("other:OnMouseLeave", "mid:OnMouseLeave", "root:OnMouseLeave"));
  EXPECT_EQ(root->GetHoveredChild(), nullptr);
}

TEST_F(ChainTest, ActiveInHierarchyNeedsEveryAncestorActive) {
  EXPECT_TRUE(leaf->IsActiveInHierarchy());
  // IsActive looks at the widget alone and stays true for the leaf; only the hierarchy check sees
  // the disabled container above it.
  mid->Disable();
  EXPECT_TRUE(leaf->IsActive());
  EXPECT_FALSE(leaf->IsActiveInHierarchy());
}

// Leaving for no parent still ends with OnAttached, so that hook must not assume that there is a
// parent. The fixture's own pointer keeps the leaf alive while no container holds it.
TEST_F(ChainTest, SetParentNoneDetachesThenAttaches) {
  leaf->SetParent(nullptr);
  EXPECT_THAT(journal->Take(), ElementsAre("leaf:OnDetached", "leaf:OnAttached"));
  EXPECT_EQ(leaf->GetParent(), nullptr);
  EXPECT_EQ(mid->FindWidget("leaf"), nullptr);
  // No parent to no parent is not a change, so neither hook runs.
  leaf->SetParent(nullptr);
  EXPECT_THAT(journal->Take(), IsEmpty());
  leaf->SetParent(root.get());
  EXPECT_THAT(journal->Take(), ElementsAre("leaf:OnAttached"));
  EXPECT_EQ(root->FindWidget("leaf"), leaf);
}

TEST(WidgetLifetimeTest, JoiningWithoutAnOwningPointerIsReportedAndChangesNothing) {
  ScopedRecordingLog log;
  DebugCapture debug;
  auto journal = std::make_shared<Journal>();
  auto parent = std::make_shared<TestContainer>(journal, "p", 1, 1, State::Opened);
  // Lives on the stack, so no shared pointer exists that a container could share. The join has to
  // be refused, or the container would hold a widget it cannot own.
  TestWidget loose(journal, "loose", 0, 1, State::Opened);
  // The report names the widget by its id, which is checked below.
  loose.SetId("loose");
  loose.SetParent(parent.get());
  EXPECT_EQ(loose.GetParent(), nullptr);
  EXPECT_EQ(parent->GetChildCount(), 0u);
  // Asserted because the next line reads the first entry.
  ASSERT_EQ(debug.Lines().size(), 1u);
  EXPECT_THAT(debug.Lines()[0], ::testing::HasSubstr("widget 'loose' is not held by a shared pointer"));
}

TEST(WidgetLifetimeTest, AWidgetLeavingFromItsOwnHandlerLivesToTheEndOfIt) {
  auto journal = std::make_shared<Journal>();
  auto parent = std::make_shared<TestContainer>(journal, "p", 1, 1, State::Opened);
  // Watches without owning; a shared pointer kept here would hide a widget freed too early or too
  // late.
  std::weak_ptr<TestWidget> watch;
  {
    auto widget = std::make_shared<TestWidget>(journal, "w", 0, 1, State::Opened);
    parent->AddChild(widget);
    watch = widget;
  }
  // The pointer from lock() is gone at the end of this statement, so the container remains the
  // only owner.
  TestWidget* raw = watch.lock().get();
  raw->on_detached = [&] { EXPECT_FALSE(watch.expired()); };
  // The running handler is stored in the widget itself, so freeing the widget during the call
  // would take the handler away as well.
  raw->on_update = [raw] { raw->DetachFromParent(); };  // the container held the last pointer
  parent->UpdateChildren(0.1f);
  // Gone as soon as the update has returned: the reference that kept the widget alive must not
  // outlast the walk.
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(parent->GetChildCount(), 0u);
}

// The walk visits its children without a reference of its own: children removed under
// it, the one it is in among them, must live until the walk has ended, and no longer.
TEST(WidgetLifetimeTest, ChildrenRemovedDuringAWalkLiveToItsEnd) {
  auto journal = std::make_shared<Journal>();
  auto parent = std::make_shared<TestContainer>(journal, "p", 1, 1, State::Opened);
  std::vector<std::weak_ptr<TestWidget>> watch;
  for (const char* name : {"a", "b", "c"}) {
    auto widget = std::make_shared<TestWidget>(journal, name, 0, 1, State::Opened);
    parent->AddChild(widget);
    watch.push_back(widget);
  }
  TestWidget* first = watch[0].lock().get();
  // Runs in the first child visited. It removes all three and finds b and c, which the walk has
  // not reached yet, still alive too.
  first->on_update = [&] {
    parent->RemoveAllChildren();
    for (const auto& w : watch) EXPECT_FALSE(w.expired());
  };
  parent->UpdateChildren(0.1f);
  for (const auto& w : watch) EXPECT_TRUE(w.expired());
  EXPECT_EQ(parent->GetChildCount(), 0u);
}

// One widget alone, fed scripted frames.
class WidgetInputTest : public ::testing::Test {
protected:
  // Puts the pointer at 15,15, inside the widget's 10 to 30 square. The two quiet hooks would
  // otherwise add lines to the mouse steps compared below.
  WidgetInputTest() {
    journal->quiet = {"OnMouseMove", "OnMouseProcessed"};
    input.MoveTo(15, 15);
    input.Frame();
  }
  ScriptedInput input;
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  std::shared_ptr<TestWidget> widget = MakeAt<TestWidget>(journal, "w", 2, 1, 10, 10, 20, 20);
};

// The keyboard step comes before the mouse step, even for a widget without focus. A press over the
// widget brings enter, then focus, then the button, so OnLeftDown can rely on having the focus. A
// press outside gives leave and loss of focus but no button hook.
TEST_F(WidgetInputTest, APressOverTheWidgetFocusesItAndOneOutsideTakesTheFocusAway) {
  input.Hold(0);
  input.Frame();
  widget->ProcessInput(0.1f);
  EXPECT_THAT(journal->Take(),
              ElementsAre("w:OnKeyboard", "w:OnKeyboardDone", "w:OnMouseEnter", "w:OnSetFocus", "w:OnLeftDown"));
  // The button has to be let go in a frame of its own, because only a new press counts. Holding it
  // while the pointer moves out would be no press outside.
  input.Hold(0, false);
  input.Frame();
  input.MoveTo(100, 100);
  input.Frame();
  input.Hold(0);
  input.Frame();
  widget->ProcessInput(0.1f);
  EXPECT_THAT(journal->Take(), ElementsAre("w:OnKeyboard", "w:OnKeyboardDone", "w:OnMouseLeave", "w:OnKillFocus"));
}

TEST_F(WidgetInputTest, TheFocusedWidgetGetsTheTypedCharactersInOrder) {
  // The focus has to be there before the keyboard step, as the typed characters go to the focused
  // widget.
  widget->SetFocus();
  input.Type('a');
  input.Type('b');
  input.Frame();
  journal->Take();
  widget->ProcessInput(0.1f);
  EXPECT_THAT(journal->Take(),
              ElementsAre("w:OnKeyboard", "w:OnChar a", "w:OnChar b", "w:OnKeyboardDone", "w:OnMouseEnter"));
}

TEST_F(WidgetInputTest, ButtonEdgesAndTheWheelReachTheMouseStep) {
  // ProcessMouse is called directly here, so the hover is set by hand beforehand and no enter line
  // mixes with the button lines.
  widget->MouseEnter();
  input.Hold(0);
  input.Hold(1);
  input.Wheel(2);
  input.Frame();
  journal->Take();
  widget->ProcessMouse(0.1f);
  EXPECT_THAT(journal->Take(), ElementsAre("w:OnLeftDown", "w:OnRightDown", "w:OnMouseWheel 2"));
  input.Hold(0, false);
  input.Hold(1, false);
  input.Frame();
  widget->ProcessMouse(0.1f);
  // The wheel's 2 belonged to the frame before and is not reported again.
  EXPECT_THAT(journal->Take(), ElementsAre("w:OnLeftUp", "w:OnRightUp"));
}

TEST_F(WidgetInputTest, ADisabledOrClosedWidgetGetsNoSteps) {
  input.Hold(0);
  input.Frame();
  widget->Disable();
  journal->Take();
  widget->ProcessInput(0.1f);
  // The single steps refuse on their own as well, so calling them without ProcessInput does not
  // get round the disabled state.
  EXPECT_FALSE(widget->ProcessKeyboard());
  EXPECT_FALSE(widget->ProcessMouse(0.1f));
  EXPECT_THAT(journal->Take(), IsEmpty());
  EXPECT_FALSE(widget->IsActive());
  widget->Enable();
  // Second half: the widget is enabled again but closed, which alone is enough to stop the input.
  widget->CloseNow();
  journal->Take();
  widget->ProcessInput(0.1f);
  EXPECT_THAT(journal->Take(), IsEmpty());
}

TEST_F(WidgetInputTest, DisablingAWidgetWithoutParentDropsFocusAndHover) {
  widget->SetFocus();
  widget->MouseEnter();
  journal->Take();
  // OnDisable runs first, while the widget still has focus and hover; both are then dropped in the
  // same order as on closing.
  widget->Disable();
  EXPECT_THAT(journal->Take(), ElementsAre("w:OnDisable", "w:OnKillFocus", "w:OnMouseLeave"));
}

}  // namespace
}  // namespace zant::test
