// The base of every GUI element: an identifier, a z-order, a rectangle, an open state
// with optional opening and closing transitions, enabled and modal flags, and keyboard
// and mouse modes. A widget lives in at most one container, which owns it by shared
// pointer and keeps the container-side bookkeeping of focus, hover, capture and
// modality; the widget keeps its own flags and tells its container of every change.
// Input steps read kernel::mouse and kernel::keyboard. Main thread only; no operation
// reports an error, those whose preconditions fail do nothing.
#pragma once

#include <memory>
#include <string>

#include "core/rect.h"
#include "core/vec2.h"
#include "systems/IRunnable.h"

namespace zant {

class AWidgetContainer;
class CXmlNode;

class AWidget : public IRunnable, public std::enable_shared_from_this<AWidget> {
public:
  enum OpenState : int { Closed = 0, Closing = 1, Opening = 2, Opened = 3 };

  // Keyboard modes: 0 takes no keys, 1 gets keyboard steps without focus, 2 can take
  // the focus. Mouse modes: 0 ignores the mouse, 1 takes it.
  AWidget(int keyboard_mode, int mouse_mode, OpenState state);
  // The same, then the common attributes of `node`; an invalid node reads nothing.
  AWidget(const CXmlNode& node, int keyboard_mode, int mouse_mode, OpenState state);
  ~AWidget() override;
  AWidget(const AWidget&) = delete;
  AWidget& operator=(const AWidget&) = delete;

  // The runnable's notifications: empty, and true for the window ones.
  void Start() override {}
  void Stop() override {}
  bool OnActivate() override { return true; }
  bool OnDeactivate() override { return true; }
  bool OnClose() override { return true; }
  bool OnDeviceRestored() override { return true; }

  const std::string& GetId() const { return _id; }
  // A parent re-keys its identifier map.
  void SetId(const std::string& id);
  int GetOrder() const { return _order; }
  // A parent re-sorts its children.
  void SetOrder(int order);

  float GetX() const { return _position.x; }
  float GetY() const { return _position.y; }
  float GetWidth() const { return _size.x; }
  float GetHeight() const { return _size.y; }
  core::rect GetRect() const;
  void SetSize(float width, float height);
  void MoveBy(const core::vec2& delta) { SetPosition(_position.x + delta.x, _position.y + delta.y); }
  // Stores the position without asking OnMoving or moving children.
  void AssignPosition(float x, float y);
  // Both edges count as inside.
  bool IsInsideRect(float x, float y) const;

  OpenState GetOpenState() const { return _open_state; }
  bool IsVisible() const { return _open_state != Closed; }
  bool IsClosing() const { return _open_state == Closing; }
  bool IsOpening() const { return _open_state == Opening; }
  bool IsOpened() const { return _open_state == Opened; }
  bool IsEnabled() const { return _enabled; }
  bool IsFocused() const { return _focused; }
  bool IsHovered() const { return _hovered; }
  float GetMouseHoldDelay() const { return _mouse_hold_delay; }
  void SetMouseHoldDelay(float seconds) { _mouse_hold_delay = seconds; }
  AWidgetContainer* GetParent() const { return _parent; }
  int GetOwnKeyboardMode() const { return _keyboard_mode; }
  int GetOwnMouseMode() const { return _mouse_mode; }

  // The open-state machine. The widget never polls a transition: a class that starts
  // one in BeginOpening/BeginClosing calls CompleteOpening/CompleteClosing itself.
  void Open();
  void OpenNow();
  void Close();
  void CloseNow();
  void CompleteOpening();
  void CompleteClosing();

  void Enable();
  void Disable();
  void SetModal(bool modal);

  // Joins `parent` (null: none), leaving the current one first. The widget must be
  // held by a shared pointer to join a container; otherwise the call is reported and
  // changes nothing.
  void SetParent(AWidgetContainer* parent);
  void DetachFromParent();

  void ProcessInput(float dt) override;
  bool Update(float dt) override;
  void Render() override;

  static bool LessByOrder(const std::shared_ptr<AWidget>& a, const std::shared_ptr<AWidget>& b) {
    return a->_order < b->_order;
  }

  virtual bool IsInside(const core::vec2& point) { return ContainsPoint(point.x, point.y); }
  virtual bool IsInside(float x, float y) { return ContainsPoint(x, y); }
  // Asked before a move; may change the target, false cancels the move.
  virtual bool OnMoving(float& /*x*/, float& /*y*/) { return true; }
  virtual bool ContainsPoint(float x, float y) { return IsInsideRect(x, y); }
  virtual void OnAttached() {}
  virtual void OnDetached() {}
  // True starts an opening transition: the state stays opening until CompleteOpening.
  virtual bool BeginOpening() { return false; }
  virtual bool IsOpeningDone() { return true; }
  virtual void OnOpened() {}
  virtual void DoOpen() {}
  virtual bool BeginClosing() { return false; }
  virtual bool IsClosingDone() { return true; }
  virtual void OnClosed() {}
  virtual void DoClose() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnModalChanged() {}
  virtual void OnSetFocus() {}
  virtual void OnKillFocus() {}
  virtual void OnMouseEnter() {}
  virtual void OnMouseLeave() {}
  virtual void OnMouseHold() {}
  virtual void OnCaptureLost() {}
  // Every keyboard step of an active widget, before its characters.
  virtual void OnKeyboard() {}
  virtual void OnChar(int /*character*/) {}
  virtual void OnKeyboardDone() {}
  virtual void OnLeftDown() {}
  virtual void OnLeftUp() {}
  virtual void OnRightDown() {}
  virtual void OnRightUp() {}
  virtual void OnMouseWheel(int /*delta*/) {}
  virtual void OnMouseMove(const core::vec2& /*position*/, const core::vec2& /*delta*/) {}
  virtual void OnMouseProcessed() {}
  virtual bool DoUpdate(float dt) = 0;
  virtual void BeginRender() {}
  virtual void DoRender() = 0;
  virtual void EndRender() {}
  // Skips an unchanged position (exact comparison); asks OnMoving.
  virtual void SetPosition(float x, float y);
  virtual bool IsModal() const { return _modal; }
  virtual bool IsActive() const { return _open_state == Opened && _enabled; }
  virtual bool IsActiveInHierarchy() const;
  virtual int GetKeyboardMode() const { return _keyboard_mode; }
  virtual int GetMouseMode() const { return _mouse_mode; }
  // Hits need the state opened: opening and closing widgets take no mouse.
  virtual bool HitTestVisible(const core::vec2& point) { return _open_state == Opened && HitTest(point); }
  virtual bool HasCapture() const { return false; }
  virtual bool ProcessKeyboard();
  virtual void SetFocus();
  virtual void KillFocus();
  virtual bool ProcessMouse(float dt);
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void MouseHold();
  virtual void ReleaseCapture();
  virtual void SaveFocus() {}
  virtual bool HitTest(const core::vec2& point) { return ContainsPoint(point.x, point.y); }
  virtual bool HitTest(float x, float y) { return ContainsPoint(x, y); }
  virtual std::string Describe(CXmlNode* /*node*/) { return std::string(); }
  virtual std::string DescribeAttributes() { return std::string(); }
  virtual core::rect GetBounds() { return GetRect(); }
  // A box holding every point at which HitTestVisible can answer true, so that a
  // container passes over children the point cannot reach; false when the widget cannot
  // tell. A widget is hit inside its rectangle only: one whose ContainsPoint, IsInside or
  // HitTest reaches beyond it answers false (the controls do: their hits follow their
  // graphics, which move by themselves).
  virtual bool GetHitBox(core::rect& box);

protected:
  // Reads the common attributes; `state` gives `visible` its default.
  void Load(const CXmlNode& node, OpenState state);

  // Steps of SetFocus/KillFocus/MouseEnter/MouseLeave/ReleaseCapture a container
  // shares with a plain widget.
  void SetFocusFlag();
  void ClearFocusFlag();
  void ClearHoverFlag();
  void LoseCapture();

private:
  friend class AWidgetContainer;

  // Without a parent, Close and CloseNow drop the widget's own focus and hover.
  void DropFocusAndHover();

  std::string _id;
  int _order = 0;
  int _keyboard_mode;
  int _mouse_mode;
  core::vec2 _position;
  core::vec2 _size;
  OpenState _open_state;
  bool _enabled = true;
  bool _focused = false;
  bool _modal = false;
  bool _hovered = false;
  float _mouse_hold_delay = 0.6f;
  AWidgetContainer* _parent = nullptr;

  // Raised by every change of any widget's place or size and of any container's
  // children: the containers keep their children's hit box for one version.
  static inline unsigned _layout_version = 0;
};

}  // namespace zant
