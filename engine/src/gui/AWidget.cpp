/*
 * Runs the life of one widget: attributes read from XML, its place in a container, opening and
 * closing, and input turned into hook calls. Open and Close set the state, run their hook and then
 * inform the parent; if a transition is wanted, CompleteOpening or CompleteClosing must finish it
 * later. ProcessInput tests the pointer, settles hover and focus, then hands over to ProcessMouse.
 * Focus and hover are held both as a flag here and as a child pointer in the parent, so the two
 * must change together.
 */
#include "gui/AWidget.h"

#include "core/failure.h"
#include "core/picture.h"
#include "gui/AWidgetContainer.h"
#include "gui/PointerState.h"
#include "kernel/kernel.h"
#include "xml/CXmlNode.h"

namespace zant {

AWidget::AWidget(int keyboard_mode, int mouse_mode, OpenState state)
    : _keyboard_mode(keyboard_mode), _mouse_mode(mouse_mode), _open_state(state) {
  core::picture::Changed();
}

AWidget::AWidget(const CXmlNode& node, int keyboard_mode, int mouse_mode, OpenState state)
    : AWidget(keyboard_mode, mouse_mode, state) {
  Load(node, state);
}

// A listed widget is owned by its container, so it cannot die while listed: only the
// link is left to clear.
AWidget::~AWidget() {
  _parent = nullptr;
  core::picture::Changed();
}

void AWidget::SetSize(float width, float height) {
  core::picture::Changed();
  _size = {width, height};
  ++_layout_version;
}

void AWidget::AssignPosition(float x, float y) {
  core::picture::Changed();
  _position = {x, y};
  ++_layout_version;
}

void AWidget::Load(const CXmlNode& node, OpenState state) {
  core::picture::Changed();
  if (!node.IsValid()) return;
  _id = node.GetAttribute("id");
  _order = node.GetAttributeInt("order", 0);
  _position.x = node.GetAttributeFloat("left", 0.0f);
  _position.y = node.GetAttributeFloat("top", 0.0f);
  _size.x = node.GetAttributeFloat("width", 0.0f);
  _size.y = node.GetAttributeFloat("height", 0.0f);
  ++_layout_version;
  _enabled = node.GetAttributeBool("enabled", true);
  _modal = node.GetAttributeBool("modal", false);
  _mouse_hold_delay = node.GetAttributeFloat("mouse_hold_delay", 0.6f);
  // Set directly: no hook runs and no container is told.
  _open_state = node.GetAttributeBool("visible", state == Opened) ? Opened : Closed;
}

void AWidget::SetId(const std::string& id) {
  // The parent needs the former id to find the entry it has to rename.
  const std::string old_id = _id;
  _id = id;
  if (_parent != nullptr) _parent->RenameChild(old_id, this);
}

void AWidget::SetOrder(int order) {
  core::picture::Changed();
  _order = order;
  if (_parent != nullptr) _parent->SortChildren();
}

core::rect AWidget::GetRect() const { return {_position.x, _position.y, _position.x + _size.x, _position.y + _size.y}; }

bool AWidget::IsInsideRect(float x, float y) const {
  // All four edges count as inside, so widgets that touch share their common border.
  return _position.x <= x && x <= _position.x + _size.x && _position.y <= y && y <= _position.y + _size.y;
}

bool AWidget::GetHitBox(core::rect& box) {
  box = core::rect(_position.x, _position.y, _position.x + _size.x, _position.y + _size.y);
  return true;
}

bool AWidget::IsActiveInHierarchy() const {
  return IsActive() && (_parent == nullptr || _parent->IsActiveInHierarchy());
}

void AWidget::DropFocusAndHover() {
  KillFocus();
  MouseLeave();
}

void AWidget::Open() {
  // Marked before the early return, so opening an already open widget counts as a change too.
  core::picture::Changed();
  if (_open_state == Opened || _open_state == Opening) return;
  _open_state = BeginOpening() ? Opening : Opened;
  DoOpen();
  if (_parent == nullptr) return;
  // The state after DoOpen: a hook that closed the widget again must not make it modal.
  if (_open_state == Opening) {
    // A modal widget takes over as its transition starts; OnChildOpened follows from
    // CompleteOpening when it ends.
    if (IsModal() && IsVisible()) _parent->ActivateModal(this);
  } else if (_open_state == Opened) {
    _parent->OnChildOpened(this);
  }
}

void AWidget::OpenNow() {
  core::picture::Changed();
  // Only Opened returns here, so a widget still Opening is cut short and DoOpen runs again for it.
  if (_open_state == Opened) return;
  _open_state = Opened;
  DoOpen();
  if (_parent != nullptr && IsModal() && IsVisible()) _parent->ActivateModal(this);
}

void AWidget::Close() {
  core::picture::Changed();
  if (_open_state == Closed || _open_state == Closing) return;
  _open_state = BeginClosing() ? Closing : Closed;
  DoClose();
  if (_parent == nullptr) {
    DropFocusAndHover();
  } else if (_open_state == Closing) {
    // Stays the modal child until its transition ends.
    SaveFocus();
  } else if (_open_state == Closed) {
    _parent->OnChildClosing(this);
  }
}

void AWidget::CloseNow() {
  core::picture::Changed();
  // A widget in Closing goes on from here, which ends its transition at once and runs DoClose
  // again.
  if (_open_state == Closed) return;
  _open_state = Closed;
  DoClose();
  if (_parent == nullptr) {
    DropFocusAndHover();
  } else {
    SaveFocus();
    if (IsModal()) _parent->DeactivateModal(this);
  }
}

void AWidget::CompleteOpening() {
  core::picture::Changed();
  // Does nothing until the transition reports itself done, so it can be called repeatedly.
  // OnOpened still sees the state Opening.
  if (_open_state != Opening || !IsOpeningDone()) return;
  OnOpened();
  _open_state = Opened;
  if (_parent != nullptr) _parent->OnChildOpened(this);
}

void AWidget::CompleteClosing() {
  core::picture::Changed();
  if (_open_state != Closing || !IsClosingDone()) return;
  OnClosed();
  _open_state = Closed;
  if (_parent != nullptr) _parent->OnChildClosing(this);
}

void AWidget::Enable() {
  core::picture::Changed();
  if (_enabled) return;
  _enabled = true;
  OnEnable();
}

void AWidget::Disable() {
  core::picture::Changed();
  if (!_enabled) return;
  _enabled = false;
  OnDisable();
  // A container drops them at its next input step.
  if (_parent == nullptr) DropFocusAndHover();
}

void AWidget::SetModal(bool modal) {
  core::picture::Changed();
  if (modal == _modal) return;
  _modal = modal;
  // The hook runs while the container treats the widget as modal: after the update when turning
  // on, before it when turning off.
  if (modal) {
    if (_parent != nullptr) _parent->UpdateModalChild(this);
    OnModalChanged();
  } else {
    OnModalChanged();
    if (_parent != nullptr) _parent->UpdateModalChild(this);
  }
}

void AWidget::SetParent(AWidgetContainer* parent) {
  core::picture::Changed();
  if (parent == _parent) return;
  // The container's vector may hold the only owning pointer: leaving it from inside
  // one of our own hooks must not destroy us mid-call.
  const std::shared_ptr<AWidget> keep = weak_from_this().lock();
  // InsertChild takes a shared pointer, so a widget on the stack, or one still in its constructor,
  // cannot be attached. The old parent is kept in that case.
  if (parent != nullptr && keep == nullptr) {
    core::ReportFailure(core::failure_error, false, __FILE__, __LINE__,
                        "AWidget::SetParent: widget '" + _id + "' is not held by a shared pointer");
    return;
  }
  if (_parent != nullptr) {
    DetachFromParent();
  } else {
    if (_focused) KillFocus();
    if (_hovered) MouseLeave();
  }
  _parent = parent;
  if (parent != nullptr) parent->InsertChild(keep);
  OnAttached();
}

void AWidget::DetachFromParent() {
  core::picture::Changed();
  if (_parent == nullptr) return;
  // EraseChild may drop the last owning pointer, yet the link and the hook below still need this
  // object.
  const std::shared_ptr<AWidget> keep = weak_from_this().lock();
  _parent->EraseChild(this);
  _parent = nullptr;
  OnDetached();
}

bool AWidget::Update(float dt) {
  if (_open_state == Closed) return false;
  // A transition shows a little more of itself each frame.
  if (_open_state != Opened) core::picture::Changed();
  return DoUpdate(dt);
}

void AWidget::Render() {
  if (_open_state == Closed) return;
  BeginRender();
  // BeginRender may have closed the widget; then neither DoRender nor EndRender runs.
  if (_open_state == Closed) return;
  DoRender();
  EndRender();
}

void AWidget::SetPosition(float x, float y) {
  core::picture::Changed();
  if (x == _position.x && y == _position.y) return;
  // OnMoving can veto the move by returning false; AssignPosition moves without asking.
  if (OnMoving(x, y)) AssignPosition(x, y);
}

void AWidget::ProcessInput(float dt) {
  if (!IsActive()) return;
  if (GetKeyboardMode() > 0) ProcessKeyboard();
  if (GetMouseMode() < 1) return;
  const core::vec2 position = pointer_state::Position();
  if (!HitTestVisible(position)) {
    if (_hovered) MouseLeave();
    // A press outside drops focus, but only once hover is really gone.
    if (!_hovered && _focused && pointer_state::AnyButtonPressed()) KillFocus();
    // With capture the mouse is still processed outside the hit box, so a drag can go on there.
    if (!HasCapture()) return;
  } else {
    if (!_hovered) MouseEnter();
    // Focus is settled before ProcessMouse, so OnLeftDown already sees the result of this press.
    if (_hovered && !_focused && pointer_state::AnyButtonPressed()) SetFocus();
  }
  ProcessMouse(dt);
}

bool AWidget::ProcessKeyboard() {
  if (!IsActive() || GetKeyboardMode() <= 0) return false;
  OnKeyboard();
  // Focus is checked before each character: once one (Enter) drops it, the rest of the
  // frame's characters stay behind for the keyboard's next poll to discard.
  if (kernel::keyboard.IsAlive()) {
    while (_focused && kernel::keyboard->HasChars()) {
      const uint32_t c = kernel::keyboard->PopChar();
      if (c == 0) break;
      OnChar(static_cast<int>(c));
    }
  }
  OnKeyboardDone();
  return true;
}

bool AWidget::ProcessMouse(float) {
  if (!IsActive() || GetMouseMode() <= 0) return false;
  if (kernel::mouse.IsAlive()) {
    IMouse& mouse = *kernel::mouse.Get();
    // For each button a press wins: if both are reported in one step, only the down hook runs.
    if (mouse.IsButtonPressed(0))
      OnLeftDown();
    else if (mouse.IsButtonReleased(0))
      OnLeftUp();
    if (mouse.IsButtonPressed(1))
      OnRightDown();
    else if (mouse.IsButtonReleased(1))
      OnRightUp();
    if (mouse.GetWheel() != 0) OnMouseWheel(mouse.GetWheel());
    const core::vec2 position(static_cast<float>(mouse.GetX()), static_cast<float>(mouse.GetY()));
    const core::vec2 delta(static_cast<float>(mouse.GetDeltaX()), static_cast<float>(mouse.GetDeltaY()));
    if (delta.x != 0.0f || delta.y != 0.0f) OnMouseMove(position, delta);
  }
  OnMouseProcessed();
  return true;
}

void AWidget::SetFocusFlag() {
  core::picture::Changed();
  _focused = true;
  if (_parent != nullptr) {
    // Killing the sibling's focus also clears the parent's link and passes KillFocus up to the
    // parent. The new link and the parent's SetFocus must therefore come after it, or they would
    // be undone.
    if (_parent->_focused_child != nullptr) _parent->_focused_child->KillFocus();
    _parent->_focused_child = this;
    _parent->SetFocus();
  }
  OnSetFocus();
}

void AWidget::SetFocus() {
  // Only keyboard mode 2 takes focus. The test of _focused also ends the climb through parents at
  // the first one already focused.
  if (_focused || GetKeyboardMode() != 2 || !IsActive()) return;
  SetFocusFlag();
}

void AWidget::ClearFocusFlag() {
  core::picture::Changed();
  _focused = false;
  OnKillFocus();
  // The flag and the link are cleared before the parent is told, so a call coming back here finds
  // nothing left to drop.
  if (_parent != nullptr && _parent->_focused_child == this) {
    _parent->_focused_child = nullptr;
    _parent->KillFocus();
  }
}

void AWidget::KillFocus() {
  if (!_focused) return;
  ClearFocusFlag();
}

void AWidget::MouseEnter() {
  core::picture::Changed();
  if (_hovered || GetMouseMode() == 0 || !IsActive()) return;
  _hovered = true;
  if (_parent != nullptr) _parent->SetHoveredChild(this);
  OnMouseEnter();
}

void AWidget::ClearHoverFlag() {
  core::picture::Changed();
  _hovered = false;
  OnMouseLeave();
  // If the container already points at another child, its link and hover time belong to that child
  // and stay.
  if (_parent != nullptr && _parent->_hovered_child == this) {
    _parent->_hovered_child = nullptr;
    _parent->_hover_time = 0.0f;
  }
}

void AWidget::MouseLeave() {
  core::picture::Changed();
  if (!_hovered) return;
  ClearHoverFlag();
}

void AWidget::MouseHold() {
  if (_hovered) OnMouseHold();
}

void AWidget::LoseCapture() {
  OnCaptureLost();
  // Release climbs the chain: each parent that held this child as captured unlinks it, then gives
  // up its own capture.
  if (_parent != nullptr && _parent->_captured_child == this) {
    _parent->_captured_child = nullptr;
    _parent->ReleaseCapture();
  }
}

void AWidget::ReleaseCapture() {
  // Under a parent only the captured child may release; a widget without one always runs
  // LoseCapture.
  if (_parent != nullptr && _parent->_captured_child != this) return;
  LoseCapture();
}

}  // namespace zant
