// Widgets and containers that write each hook they get into one shared journal as
// "name:Hook", answer what the test sets, and run a test's action from inside a hook
// (to leave or join a container mid-walk).
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "gui/AWidget.h"
#include "gui/AWidgetContainer.h"

namespace zant::test {

// Widgets of one test share a single journal through a shared_ptr, so the lines also show the
// order of hooks between different widgets.
struct Journal {
  std::vector<std::string> lines;
  // Hooks that run every frame and would drown the rest; a test clears it to see them.
  std::set<std::string> quiet{"OnMouseMove", "OnMouseProcessed", "OnKeyboard", "OnKeyboardDone",
                              "DoRender",    "DoUpdate",         "OnMoving"};

  // The hook is compared with `quiet` as a whole, argument included: a wheel step of 120 arrives
  // as "OnMouseWheel 120", so an entry "OnMouseWheel" would not silence it.
  void Add(const std::string& name, const std::string& hook) {
    if (quiet.count(hook) == 0) lines.push_back(name + ":" + hook);
  }
  // Hands over the lines and leaves the journal empty, so each call gives only what was written
  // since the one before.
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// Adds recording to either a widget or a container. Apart from ProcessMouse the overrides do not
// call Base's version, so whatever Base itself does in those hooks does not happen here.
template <class Base>
class Recording : public Base {
public:
  // `name` is only the journal's prefix and is separate from the widget's id; MakeAt gives both
  // the same text. The remaining arguments go to Base's constructor.
  template <class... Args>
  Recording(std::shared_ptr<Journal> journal, std::string name, Args&&... args)
      : Base(std::forward<Args>(args)...), _journal(std::move(journal)), _name(std::move(name)) {}

  // Answers and actions the test sets.
  bool begin_opening = false;
  bool begin_closing = false;
  bool opening_done = true;
  bool closing_done = true;
  bool moving_answer = true;
  bool update_answer = true;
  // The actions are optional: an empty std::function is skipped, since calling one would throw.
  std::function<void()> on_update;
  std::function<void()> on_process_mouse;
  std::function<void()> on_detached;
  std::function<void()> on_left_down;
  // Counted even while the hook is in the journal's quiet set.
  int updates = 0;
  int renders = 0;

  const std::string& Name() const { return _name; }

  void OnAttached() override { Note("OnAttached"); }
  // The line is written before the action runs, so whatever the action causes comes after its
  // cause in the journal.
  void OnDetached() override {
    Note("OnDetached");
    if (on_detached) on_detached();
  }
  bool BeginOpening() override {
    Note("BeginOpening");
    return begin_opening;
  }
  bool IsOpeningDone() override { return opening_done; }
  void OnOpened() override { Note("OnOpened"); }
  void DoOpen() override { Note("DoOpen"); }
  bool BeginClosing() override {
    Note("BeginClosing");
    return begin_closing;
  }
  bool IsClosingDone() override { return closing_done; }
  void OnClosed() override { Note("OnClosed"); }
  void DoClose() override { Note("DoClose"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnModalChanged() override { Note("OnModalChanged"); }
  void OnSetFocus() override { Note("OnSetFocus"); }
  void OnKillFocus() override { Note("OnKillFocus"); }
  void OnMouseEnter() override { Note("OnMouseEnter"); }
  void OnMouseLeave() override { Note("OnMouseLeave"); }
  void OnMouseHold() override { Note("OnMouseHold"); }
  void OnCaptureLost() override { Note("OnCaptureLost"); }
  void OnKeyboard() override { Note("OnKeyboard"); }
  // The character code becomes a one-letter string: 65 is written as "OnChar A".
  void OnChar(int character) override { Note("OnChar " + std::string(1, static_cast<char>(character))); }
  void OnKeyboardDone() override { Note("OnKeyboardDone"); }
  void OnLeftDown() override {
    Note("OnLeftDown");
    if (on_left_down) on_left_down();
  }
  void OnLeftUp() override { Note("OnLeftUp"); }
  void OnRightDown() override { Note("OnRightDown"); }
  void OnRightUp() override { Note("OnRightUp"); }
  void OnMouseWheel(int delta) override { Note("OnMouseWheel " + std::to_string(delta)); }
  void OnMouseMove(const core::vec2&, const core::vec2&) override { Note("OnMouseMove"); }
  void OnMouseProcessed() override { Note("OnMouseProcessed"); }
  bool OnMoving(float&, float&) override {
    Note("OnMoving");
    return moving_answer;
  }
  // Leaves no line in the journal. The action runs before Base's mouse step, so that step still
  // works on this object after the action has detached it.
  bool ProcessMouse(float dt) override {
    if (on_process_mouse) on_process_mouse();
    return Base::ProcessMouse(dt);
  }
  // The count goes up before the action, so an action sees 1 in the first update. The answer is
  // read after it, so an action that sets update_answer to false changes the answer of this same
  // update.
  bool DoUpdate(float) override {
    Note("DoUpdate");
    ++updates;
    if (on_update) on_update();
    return update_answer;
  }
  void DoRender() override {
    Note("DoRender");
    ++renders;
  }

private:
  void Note(const std::string& hook) { _journal->Add(_name, hook); }

  std::shared_ptr<Journal> _journal;
  std::string _name;
};

using TestWidget = Recording<AWidget>;
using TestContainer = Recording<AWidgetContainer>;

// A widget or container named `name`, opened, at (x, y) with size (w, h).
template <class T>
std::shared_ptr<T> MakeAt(const std::shared_ptr<Journal>& journal, const std::string& name, int keyboard_mode,
                          int mouse_mode, float x, float y, float w, float h) {
  // T needs Recording's constructor arguments, which a subclass gets by inheriting the
  // constructors. Id, position and size are set while the widget has no parent; joining a
  // container is left to the caller.
  auto widget = std::make_shared<T>(journal, name, keyboard_mode, mouse_mode, AWidget::Opened);
  widget->SetId(name);
  widget->AssignPosition(x, y);
  widget->SetSize(w, h);
  return widget;
}

}  // namespace zant::test
