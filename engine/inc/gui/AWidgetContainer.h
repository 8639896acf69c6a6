// A widget that holds child widgets in z-order (ascending; the last child is on top),
// finds them by identifier and routes input, update and render down the tree: the
// captured child gets the mouse first, then the modal child, then the topmost child
// under the pointer; the keyboard goes to the modal child, then the focused child, then
// the children that listen without focus.
//
// The children vector and the identifier map hold the only owning pointers; the
// modal, focused, hovered, captured and saved-focus pointers always name current
// children or none. Children may join or leave from inside any walk (update, render,
// input, ForEachChild, nested or not): every running walk is a cursor registered with
// the container that insertion and erasure adjust, and the child being called is held
// alive for the call.
//
// GetWidget and GetWidget<T> report a missing or mistyped child as the engine's fatal
// error; FindWidget answers empty silently and FindWidgetLogged answers empty with a
// warning in the log.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "gui/AWidget.h"

namespace zant {

class AWidgetContainer : public AWidget {
public:
  // Keyboard mode 2, mouse mode 1, closed (scenes).
  AWidgetContainer();
  AWidgetContainer(int keyboard_mode, int mouse_mode, OpenState state);
  AWidgetContainer(const CXmlNode& node, int keyboard_mode, int mouse_mode, OpenState state);
  ~AWidgetContainer() override;

  // The child's SetParent with this container; nothing for an empty pointer.
  void AddChild(const std::shared_ptr<AWidget>& child);
  void RemoveAllChildren();

  // The child entered under `id`; a missing one is a crash report.
  std::shared_ptr<AWidget> GetWidget(const std::string& id) const;
  // The same lookup, empty when missing, without a word.
  std::shared_ptr<AWidget> FindWidget(const std::string& id) const;
  // The same lookup, empty when missing, with a warning entry in the log.
  std::shared_ptr<AWidget> FindWidgetLogged(const std::string& id) const;

  template <class T>
  std::shared_ptr<T> GetWidget(const std::string& id) const {
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(GetWidget(id));
    if (!typed) ReportWrongType(id, typeid(T), true);
    return typed;
  }
  template <class T>
  std::shared_ptr<T> FindWidget(const std::string& id) const {
    return std::dynamic_pointer_cast<T>(FindWidget(id));
  }
  template <class T>
  std::shared_ptr<T> FindWidgetLogged(const std::string& id) const {
    std::shared_ptr<AWidget> found = FindWidgetLogged(id);
    if (!found) return nullptr;
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(found);
    if (!typed) ReportWrongType(id, typeid(T), false);
    return typed;
  }

  // Calls `visit` with each child in order (a shared pointer). Children the functor
  // adds or removes are handled as in the update walk.
  template <class F>
  void ForEachChild(F&& visit) {
    Walk walk(*this);
    for (walk.position = 0; !walk.stopped && walk.position < static_cast<long>(_children.size()); ++walk.position) {
      const std::shared_ptr<AWidget> child = _children[static_cast<size_t>(walk.position)];
      visit(child);
    }
  }

  size_t GetChildCount() const { return _children.size(); }
  const std::shared_ptr<AWidget>& GetChild(size_t index) const { return _children[index]; }
  AWidget* GetModalChild() const { return _modal_child; }
  AWidget* GetFocusedChild() const { return _focused_child; }
  AWidget* GetHoveredChild() const { return _hovered_child; }
  AWidget* GetCapturedChild() const { return _captured_child; }

  // Bookkeeping the widget calls; not for users.
  void InsertChild(const std::shared_ptr<AWidget>& child);
  void EraseChild(AWidget* child);
  void RenameChild(const std::string& old_id, AWidget* child);
  void SortChildren();
  void ActivateModal(AWidget* child);
  void DeactivateModal(AWidget* child);
  void OnChildOpened(AWidget* child);
  void OnChildClosing(AWidget* child);
  void UpdateModalChild(AWidget* child);
  void SetHoveredChild(AWidget* child);

  void UpdateChildren(float dt);
  void RenderChildren();
  // +1 forward, -1 backward (wrapping), 0 keeps the focused child.
  void MoveFocus(int direction);

  bool Update(float dt) override;
  void Render() override;

  void SetPosition(float x, float y) override;
  bool IsModal() const override { return AWidget::IsModal() || _modal_child != nullptr; }
  int GetKeyboardMode() const override { return _effective_keyboard_mode; }
  int GetMouseMode() const override { return _effective_mouse_mode; }
  bool HitTestVisible(const core::vec2& point) override;
  // Its own rectangle joined with its children's boxes.
  bool GetHitBox(core::rect& box) override;
  bool HasCapture() const override { return _captured_child != nullptr; }
  bool ProcessKeyboard() override;
  void KillFocus() override;
  bool ProcessMouse(float dt) override;
  void MouseLeave() override;
  void ReleaseCapture() override;
  void SaveFocus() override;

  virtual bool PostUpdate(float /*dt*/) { return true; }
  virtual void PostRender() {}
  virtual bool HitTestTree(const core::vec2& point) { return HitTestTree(point.x, point.y); }
  virtual bool HitTestTree(float x, float y);

private:
  friend class AWidget;

  // A running walk over the children, forward or from the top down: registered for
  // its lifetime so that insertion and erasure keep `position` on the child being
  // visited. An insertion at or below it moves it up, a removal below it moves it
  // down, a removal at it leaves it (so a forward walk skips the child sliding into
  // the place of one that removed itself). -1 when not started.
  struct Walk {
    explicit Walk(AWidgetContainer& owner);
    ~Walk();
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    AWidgetContainer& owner;
    long position = -1;
    bool stopped = false;         // the children it walked were all removed
    AWidget* visiting = nullptr;  // kept across a re-sort
    Walk* next = nullptr;
  };

  void ReportWrongType(const std::string& id, const std::type_info& type, bool fatal) const;
  // Recounts the modes without `leaving` when it held a maximum.
  void RecountModes(AWidget* leaving);
  // The hold check of the hovered child.
  void CheckHold(float dt);
  // Keyboard step 5: every active child with keyboard mode 1, from the top down.
  void KeyboardListeners();
  AWidget* FindFocusTarget(int direction) const;
  void ForgetChild(AWidget* child);
  // The children's hit boxes joined, built again when the layout version moved on; false
  // when a child cannot tell or there is none.
  bool ChildrenHitBox(core::rect& box);
  // Whether no child can be hit at the point: it lies outside their box and none is modal.
  bool ChildrenMiss(const core::vec2& point);

  std::vector<std::shared_ptr<AWidget>> _children;
  std::map<std::string, std::shared_ptr<AWidget>> _ids;
  int _child_keyboard_mode = 0;
  int _child_mouse_mode = 0;
  int _effective_keyboard_mode;
  int _effective_mouse_mode;
  int _focus_navigation = 1;
  bool _removing_all = false;
  AWidget* _modal_child = nullptr;
  AWidget* _focused_child = nullptr;
  AWidget* _hovered_child = nullptr;
  AWidget* _captured_child = nullptr;
  AWidget* _saved_focus = nullptr;
  float _hover_time = 0.0f;
  Walk* _walks = nullptr;
  // Children removed while a walk runs, held until the last walk ends: the update and
  // render walks visit a child without taking a reference to it.
  std::vector<std::shared_ptr<AWidget>> _parked;
  core::rect _children_box;
  unsigned _children_box_version = 0;
  bool _children_box_built = false;
  bool _children_box_known = false;
};

}  // namespace zant
