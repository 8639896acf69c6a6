// The container's routing, fed scripted input frames and checked against the recorded
// hooks: capture, modality, z-order ties and shields, the hold event, focus by press
// and by TAB, and the keyboard road.
#include "gui/AWidgetContainer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RecordingWidgets.h"
#include "kernel/Keys.h"
#include "support/ScriptedInput.h"

namespace zant::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using State = AWidget::OpenState;

// A 800×600 root, as a scene is, fed one input step a frame.
class RoutingTest : public ::testing::Test {
protected:
  // Keyboard hooks can come at each input step and would fill the expected lists, so they are
  // muted here; a test about the keyboard erases OnKeyboard from the quiet set first.
  RoutingTest() {
    journal->quiet.insert("OnKeyboard");
    journal->quiet.insert("OnKeyboardDone");
  }

  template <class T = TestWidget>
  std::shared_ptr<T> Add(const std::string& name, int keyboard_mode, int mouse_mode, float x, float y, float w, float h,
                         int order = 0, AWidgetContainer* parent = nullptr) {
    auto widget = MakeAt<T>(journal, name, keyboard_mode, mouse_mode, x, y, w, h);
    widget->SetOrder(order);
    (parent != nullptr ? parent : root.get())->AddChild(widget);
    journal->Take();
    return widget;
  }

  // One frame with the pointer at (x, y); hooks of the root itself are left out.
  std::vector<std::string> Frame(int x, int y, float dt = 0.1f) {
    // The pointer and the buttons set beforehand become one input frame, which the root then
    // routes. Reading the lines empties the journal, so the return value is the only record of
    // this frame.
    input.MoveTo(x, y);
    input.Frame();
    root->ProcessInput(dt);
    std::vector<std::string> lines;
    for (const std::string& line : journal->Take())
      if (line.rfind("root:", 0) != 0) lines.push_back(line);
    return lines;
  }
  // The button stays down after this frame until Release, so frames in between act as a drag.
  std::vector<std::string> Press(int x, int y, int button = 0) {
    input.Hold(button);
    return Frame(x, y);
  }
  std::vector<std::string> Release(int x, int y, int button = 0) {
    input.Hold(button, false);
    return Frame(x, y);
  }
  // Shift is pressed either one frame before TAB or in the same frame with it. The point (700,
  // 500) keeps the pointer off the children, and the last frame lets both keys go so that the next
  // call counts as a new press.
  void Tab(bool shift_held_before = false, bool shift_now = false) {
    if (shift_held_before) {
      input.HoldKey(keys::kLeftShift);
      Frame(700, 500);
    }
    if (shift_now) input.HoldKey(keys::kLeftShift);
    input.HoldKey(keys::kTab);
    Frame(700, 500);
    input.HoldKey(keys::kTab, false);
    input.HoldKey(keys::kLeftShift, false);
    Frame(700, 500);
  }

  ScriptedInput input;
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  std::shared_ptr<TestContainer> root = MakeAt<TestContainer>(journal, "root", 2, 1, 0, 0, 800, 600);
};

TEST_F(RoutingTest, TheCaptureHoldsUntilTheButtonIsReleased) {
  auto button = Add("b", 0, 1, 10, 10, 50, 50);
  Frame(20, 20);
  Press(20, 20);
  EXPECT_EQ(root->GetCapturedChild(), button.get());
  journal->Take();
  // Dragged outside: the button leaves the hover but keeps the mouse.
  EXPECT_THAT(Frame(300, 300), ElementsAre("b:OnMouseLeave"));
  EXPECT_EQ(root->GetCapturedChild(), button.get());
  input.Hold(0, false);
  // The release reaches the captured child although the pointer is far outside it, and the capture
  // ends after that hook.
  EXPECT_THAT(Frame(300, 300), ElementsAre("b:OnLeftUp", "b:OnCaptureLost"));
  EXPECT_EQ(root->GetCapturedChild(), nullptr);
}

TEST_F(RoutingTest, APressOutsideTheCapturedChildReleasesIt) {
  auto button = Add("b", 0, 1, 10, 10, 50, 50);
  auto other = Add("o", 0, 1, 300, 300, 50, 50);
  Frame(20, 20);
  Press(20, 20);
  Frame(310, 310);
  // A second button goes down over o, outside b's square from 10 to 60. This press ends b's
  // capture and is used up by that: o gets no hook until the next frame.
  input.Hold(1);  // the left button is still down
  EXPECT_THAT(Frame(310, 310), ElementsAre("b:OnCaptureLost"));
  EXPECT_EQ(root->GetCapturedChild(), nullptr);
  // The next frame routes normally again.
  EXPECT_THAT(Frame(311, 311), ElementsAre("o:OnMouseEnter"));
}

TEST_F(RoutingTest, AModalChildShieldsItsSiblingsAndItsParentsSiblings) {
  auto under = Add("under", 2, 1, 0, 0, 100, 100);
  // The layer is only 10 by 10 at (500, 500) and both its children lie outside it, so whatever it
  // catches elsewhere comes from the modal child and not from its rectangle.
  auto layer = Add<TestContainer>("layer", 1, 1, 500, 500, 10, 10, 1);
  auto peer = Add("peer", 2, 1, 300, 0, 100, 100, 0, layer.get());
  auto dialog = Add("dlg", 2, 1, 600, 0, 100, 100, 1, layer.get());
  dialog->SetModal(true);
  EXPECT_EQ(layer->GetModalChild(), dialog.get());
  EXPECT_EQ(root->GetModalChild(), layer.get());  // modality passes up
  EXPECT_TRUE(layer->HitTestVisible({0, 0}));     // everywhere
  journal->Take();

  // Over `under`, a sibling of the dialog's parent, then over `peer`, the dialog's
  // sibling: the layer takes the pointer and the dialog the keyboard, nobody else.
  EXPECT_THAT(Press(50, 50), ElementsAre("layer:OnSetFocus", "dlg:OnSetFocus", "layer:OnMouseEnter"));
  EXPECT_THAT(Release(50, 50), ElementsAre("layer:OnCaptureLost"));
  // The layer is still hovered and the dialog still focused from the first press, so a press over
  // peer changes nothing and gives no lines.
  EXPECT_THAT(Press(310, 10), IsEmpty());
  EXPECT_THAT(Release(310, 10), ElementsAre("layer:OnCaptureLost"));
  EXPECT_FALSE(under->IsHovered());
  EXPECT_FALSE(peer->IsHovered());

  input.Hold(0);
  EXPECT_THAT(Frame(650, 50), ElementsAre("dlg:OnMouseEnter", "dlg:OnLeftDown"));
}

struct SecondModalCase {
  const char* name;
  int second_order;
  const char* modal_after;
};

TEST_F(RoutingTest, OnlyAHigherOrderTakesModalityOver) {
  // m1 has order 5. A modal newcomer of order 4 or 5 leaves it in charge, and only 6 takes over.
  const SecondModalCase cases[] = {{"lower", 4, "m1"}, {"equal", 5, "m1"}, {"higher", 6, "m2"}};
  for (const SecondModalCase& c : cases) {
    SCOPED_TRACE(c.name);
    root->RemoveAllChildren();
    auto first = Add("m1", 2, 1, 0, 0, 10, 10, 5);
    first->SetModal(true);
    // Made by hand and not with Add, because m2 must already be modal when it joins: the container
    // has to compare orders on adding.
    auto second = MakeAt<TestWidget>(journal, "m2", 2, 1, 0, 0, 10, 10);
    second->SetOrder(c.second_order);
    second->SetModal(true);
    root->AddChild(second);
    ASSERT_NE(root->GetModalChild(), nullptr);
    EXPECT_EQ(root->GetModalChild()->GetId(), c.modal_after);
  }
}

TEST_F(RoutingTest, ClosingTheTopModalChildHandsModalityToTheHighestRemainingOne) {
  auto low = Add("low", 2, 1, 0, 0, 10, 10, 1);
  auto mid = Add("mid", 2, 1, 0, 0, 10, 10, 2);
  auto top = Add("top", 2, 1, 0, 0, 10, 10, 3);
  for (auto* w : {low.get(), mid.get(), top.get()}) w->SetModal(true);
  EXPECT_EQ(root->GetModalChild(), top.get());
  // Three ways to give up modality follow: Close, CloseNow and SetModal(false). After each, the
  // highest order still modal takes its place, 3 to 2 to 1 to none, and then the root is not modal
  // either.
  top->Close();
  EXPECT_EQ(root->GetModalChild(), mid.get());
  mid->CloseNow();
  EXPECT_EQ(root->GetModalChild(), low.get());
  low->SetModal(false);
  EXPECT_EQ(root->GetModalChild(), nullptr);
  EXPECT_FALSE(root->IsModal());
}

TEST_F(RoutingTest, AtEqualOrderTheLaterChildDrawsLastAndGetsTheMouseFirst) {
  auto first = Add("first", 0, 1, 0, 0, 100, 100, 3);
  auto second = Add("second", 0, 1, 0, 0, 100, 100, 3);
  // Added last but with order 1, so the order counts before the time of adding: it is drawn first
  // and gets no mouse.
  auto below = Add("below", 0, 1, 0, 0, 100, 100, 1);
  EXPECT_THAT(Frame(50, 50), ElementsAre("second:OnMouseEnter"));
  journal->quiet.erase("DoRender");
  root->Render();
  EXPECT_THAT(journal->Take(), ElementsAre("root:DoRender", "below:DoRender", "first:DoRender", "second:DoRender"));
}

TEST_F(RoutingTest, AChildOnTopThatTakesNoMouseShieldsTheOnesBelow) {
  auto button = Add("button", 2, 1, 0, 0, 100, 100, 0);
  // Mouse mode 0 and a higher order: the label covers the button's whole area and stops the search
  // for a target without taking the mouse itself.
  auto label = Add("label", 0, 0, 0, 0, 100, 100, 1);
  Press(50, 50);
  EXPECT_THAT(journal->Take(), IsEmpty());
  EXPECT_FALSE(button->IsHovered());
  Release(50, 50);
  // A disabled panel shields the same way.
  label->SetParent(nullptr);
  auto panel = Add("panel", 0, 1, 0, 0, 100, 100, 1);
  panel->Disable();
  Press(50, 50);
  EXPECT_THAT(journal->Take(), IsEmpty());
  Release(50, 50);
  panel->Enable();
  panel->SetParent(nullptr);
  journal->Take();
  EXPECT_THAT(Frame(50, 50), ElementsAre("button:OnMouseEnter"));
}

TEST_F(RoutingTest, TheHoldFiresOncePerRest) {
  auto a = Add("a", 0, 1, 0, 0, 100, 100);
  auto b = Add("b", 0, 1, 200, 0, 100, 100);
  a->SetMouseHoldDelay(0.5f);
  std::vector<std::string> seen;
  // Ten frames of 0.2 rest for 2.0, four times the delay of 0.5, and still give one hold.
  for (int frame = 0; frame < 10; ++frame)
    for (const std::string& line : Frame(50, 50, 0.2f)) seen.push_back(line);
  EXPECT_THAT(seen, ElementsAre("a:OnMouseEnter", "a:OnMouseHold"));
  EXPECT_THAT(Frame(250, 50, 0.2f), ElementsAre("a:OnMouseLeave", "b:OnMouseEnter"));
  // Coming back starts the rest from zero, with the frame of entry counted: 0.2, 0.4, then 0.6
  // passes 0.5 in the third frame.
  EXPECT_THAT(Frame(50, 50, 0.2f), ElementsAre("b:OnMouseLeave", "a:OnMouseEnter"));
  EXPECT_THAT(Frame(50, 50, 0.2f), IsEmpty());
  EXPECT_THAT(Frame(50, 50, 0.2f), ElementsAre("a:OnMouseHold"));
}

TEST_F(RoutingTest, AHoldFiresWhenTheRestLandsExactlyOnTheDelay) {
  auto a = Add("a", 0, 1, 0, 0, 100, 100);
  // 0.25 and 0.5 are exact in binary, so two frames add up to the delay without rounding; the two
  // frames after that must not fire again.
  a->SetMouseHoldDelay(0.5f);
  std::vector<std::string> seen;
  for (int frame = 0; frame < 4; ++frame)
    for (const std::string& line : Frame(50, 50, 0.25f)) seen.push_back(line);
  EXPECT_THAT(seen, ElementsAre("a:OnMouseEnter", "a:OnMouseHold"));
}

TEST_F(RoutingTest, AHoldDelayOfZeroOrLessNeverFires) {
  auto a = Add("a", 0, 1, 0, 0, 100, 100);
  for (const float delay : {0.0f, -1.0f}) {
    a->SetMouseHoldDelay(delay);
    // Moving off first makes each round begin with a new enter; otherwise the second delay would
    // find the widget already hovered.
    Frame(300, 300);
    journal->Take();
    std::vector<std::string> seen;
    for (int frame = 0; frame < 5; ++frame)
      for (const std::string& line : Frame(50, 50, 0.2f)) seen.push_back(line);
    EXPECT_THAT(seen, ElementsAre("a:OnMouseEnter")) << delay;
  }
}

TEST_F(RoutingTest, APressFocusesAFocusableChildWhileAListenerOnlyTakesTheFocusAway) {
  auto edit = Add("edit", 2, 1, 0, 0, 100, 100);
  auto listener = Add("listener", 1, 1, 200, 0, 100, 100);
  Press(50, 50);
  EXPECT_TRUE(edit->IsFocused());
  EXPECT_EQ(root->GetFocusedChild(), edit.get());
  Release(50, 50);
  journal->Take();
  Press(250, 50);
  // Mode 1 hears keys but cannot hold the focus, so pressing it leaves the root with no focused
  // child.
  EXPECT_FALSE(edit->IsFocused());
  EXPECT_FALSE(listener->IsFocused());
  EXPECT_EQ(root->GetFocusedChild(), nullptr);
  EXPECT_THAT(journal->lines, IsEmpty());
}

struct TabCase {
  const char* name;
  int focusable;  // children with keyboard mode 2 (a, b, c ...)
  const char* focused_before;
  bool shift_held_before;
  bool shift_now;
  const char* focused_after;  // "" none
};

TEST_F(RoutingTest, TabMovesTheFocusAndShiftHeldMovesItBack) {
  const TabCase cases[] = {
      {"no focusable child", 0, "", false, false, ""},
      {"one child, focused", 1, "a", false, false, "a"},
      {"one child, none focused", 1, "", false, false, "a"},
      {"three, none focused", 3, "", false, false, "a"},
      {"three, forward", 3, "a", false, false, "b"},
      {"three, wraps forward", 3, "c", false, false, "a"},
      {"three, shift held from an earlier frame", 3, "b", true, false, "a"},
      {"three, shift with the tab", 3, "b", false, true, "a"},
      {"three, shift wraps back", 3, "a", true, false, "c"},
  };
  for (const TabCase& c : cases) {
    SCOPED_TRACE(c.name);
    root->RemoveAllChildren();
    // A child of keyboard mode 1 is there in every case, and TAB must pass over it: with no mode 2
    // child nobody gets the focus.
    Add("listener", 1, 1, 0, 500, 10, 10);
    for (int i = 0; i < c.focusable; ++i) Add(std::string(1, static_cast<char>('a' + i)), 2, 1, i * 100.0f, 0, 50, 50);
    if (*c.focused_before != '\0') root->FindWidget(c.focused_before)->SetFocus();
    Tab(c.shift_held_before, c.shift_now);
    AWidget* focused = root->GetFocusedChild();
    EXPECT_EQ(focused != nullptr ? focused->GetId() : "", c.focused_after);
  }
}

TEST_F(RoutingTest, TabSkipsChildrenThatAreNotActive) {
  auto a = Add("a", 2, 1, 0, 0, 10, 10);
  auto b = Add("b", 2, 1, 100, 0, 10, 10);
  auto c = Add("c", 2, 1, 200, 0, 10, 10);
  a->SetFocus();
  // Disabled but still a child, so TAB from the first goes on to the third; with that one closed
  // as well, only the first is left.
  b->Disable();
  Tab();
  EXPECT_TRUE(c->IsFocused());
  c->CloseNow();
  Tab();
  EXPECT_TRUE(a->IsFocused());
}

TEST_F(RoutingTest, TheKeyboardGoesToTheFocusedChildElseToEveryListenerFromTheTopDown) {
  journal->quiet.erase("OnKeyboard");
  auto low = Add("low", 1, 1, 0, 0, 10, 10, 0);
  auto high = Add("high", 1, 1, 0, 0, 10, 10, 2);
  auto edit = Add("edit", 2, 1, 0, 0, 10, 10, 1);
  // edit has mode 2 but no focus, so it hears nothing; the two mode 1 children hear in falling
  // order, 2 then 0.
  EXPECT_THAT(Frame(700, 500), ElementsAre("high:OnKeyboard", "low:OnKeyboard"));
  edit->SetFocus();
  journal->Take();
  input.Type('x');
  EXPECT_THAT(Frame(700, 500), ElementsAre("edit:OnKeyboard", "edit:OnChar x"));
  // A focused child that stops being active hands the focus on.
  edit->Disable();
  // Emptied after Disable, so the lost focus seen next belongs to the input step, which then
  // serves the listeners in the same frame.
  journal->Take();
  EXPECT_THAT(Frame(700, 500), ElementsAre("edit:OnKillFocus", "high:OnKeyboard", "low:OnKeyboard"));
}

TEST_F(RoutingTest, AModalChildTakesTheKeyboardAndTheFocus) {
  journal->quiet.erase("OnKeyboard");
  auto listener = Add("listener", 1, 1, 0, 0, 10, 10, 0);
  auto dialog = Add("dlg", 2, 1, 0, 0, 10, 10, 1);
  dialog->SetModal(true);
  journal->Take();
  // The dialog gets the focus during the input step, before the keys, and the listener hears
  // nothing although no child was focused earlier.
  EXPECT_THAT(Frame(700, 500), ElementsAre("dlg:OnSetFocus", "dlg:OnKeyboard"));
}

TEST_F(RoutingTest, TheFocusSavedOnClosingComesBackAtTheNextKeyboardStep) {
  auto inner = Add<TestContainer>("inner", 1, 1, 0, 0, 100, 100);
  auto edit = Add("edit", 2, 1, 0, 0, 10, 10, 0, inner.get());
  edit->SetFocus();
  auto dialog = Add("dlg", 2, 1, 0, 0, 10, 10, 5);
  dialog->SetModal(true);  // takes the focus
  // Modality takes the focus from edit at once, but the dialog receives it only at the next input
  // step.
  EXPECT_FALSE(edit->IsFocused());
  Frame(700, 500);
  EXPECT_TRUE(dialog->IsFocused());
  dialog->Close();
  Frame(700, 500);
  EXPECT_TRUE(edit->IsFocused());
}

TEST_F(RoutingTest, ARemovedChildTakesItsFocusHoverAndCaptureWithIt) {
  auto a = Add("a", 2, 1, 0, 0, 100, 100);
  auto b = Add("b", 2, 1, 200, 0, 100, 100);
  Press(50, 50);
  ASSERT_EQ(root->GetCapturedChild(), a.get());
  journal->Take();
  a->DetachFromParent();
  // The focus moves on to b (the chain drops and takes the root's focus on the way),
  // then the hover and the capture go, and only then is a detached.
  EXPECT_THAT(journal->Take(), ElementsAre("a:OnKillFocus", "root:OnKillFocus", "root:OnSetFocus", "b:OnSetFocus",
                                           "a:OnMouseLeave", "a:OnCaptureLost", "root:OnCaptureLost", "a:OnDetached"));
  // These getters hand out plain pointers, so a removed child must be gone from all of them.
  EXPECT_EQ(root->GetCapturedChild(), nullptr);
  EXPECT_EQ(root->GetHoveredChild(), nullptr);
  EXPECT_EQ(root->GetFocusedChild(), b.get());
  EXPECT_EQ(root->GetKeyboardMode(), 2);
}

TEST_F(RoutingTest, RemovingTheLastFocusableChildRecountsTheModes) {
  // The box starts with modes 0 and 0 and takes the highest of its children: (2, 1) and (1, 0)
  // give 2 and 1, and once the first child is gone the other's 1 and 0 remain.
  auto listener_only = MakeAt<TestContainer>(journal, "box", 0, 0, 0, 0, 10, 10);
  auto a = MakeAt<TestWidget>(journal, "a", 2, 1, 0, 0, 1, 1);
  auto b = MakeAt<TestWidget>(journal, "b", 1, 0, 0, 0, 1, 1);
  listener_only->AddChild(a);
  listener_only->AddChild(b);
  EXPECT_EQ(listener_only->GetKeyboardMode(), 2);
  EXPECT_EQ(listener_only->GetMouseMode(), 1);
  a->DetachFromParent();
  EXPECT_EQ(listener_only->GetKeyboardMode(), 1);
  EXPECT_EQ(listener_only->GetMouseMode(), 0);
}

}  // namespace
}  // namespace zant::test
