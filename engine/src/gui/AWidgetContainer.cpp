/*
 * Keeps child widgets in one list sorted by order, lowest first, and hands updates, drawing, mouse
 * and keyboard on to them. Drawing runs up the list and the mouse search runs down it, so the
 * child drawn last is asked first. Raw pointers mark the modal, focused, hovered and captured
 * child, and must be cleared before that child leaves. Calls into children can change the list, so
 * such loops register a Walk whose index is adjusted, and children removed meanwhile are parked
 * until the last walk ends. Insertion and removal raise a layout version, against which the cached
 * hit box of the children is checked.
 */
#include "gui/AWidgetContainer.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "core/failure.h"
#include "core/picture.h"
#include "gui/PointerState.h"
#include "kernel/Keys.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"

namespace zant {

namespace {

// A listed child is owned by the children vector; the copy keeps it alive while we
// call into it, whatever it does to the vector.
std::shared_ptr<AWidget> Keep(AWidget* child) { return child->shared_from_this(); }

// g++'s typeid names are mangled ("N4zant9CGuiLabelE"); the report names the type as
// the code does.
std::string ReadableTypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
  // The demangler allocates its result with malloc, so it goes back through free, once the string
  // holds its own copy. After a failed call the pointer is null, which free accepts.
  std::free(demangled);
  return name;
}

std::string NotFoundText(const std::string& id, const std::string& container) {
  return "Widget '" + id + "' not found in container '" + container + "'!";
}

// The text is passed as an argument, not as the format, so a percent sign in a widget id is
// printed as it stands.
void LogWarning(const std::string& text) { log::Warning("%s", text.c_str()); }

}  // namespace

// Pushes itself on the front of the owner's list. Walks nest when a child's call starts another
// loop over the same container, and each one keeps its own index.
AWidgetContainer::Walk::Walk(AWidgetContainer& owner_) : owner(owner_), next(owner_._walks) { owner._walks = this; }

AWidgetContainer::Walk::~Walk() {
  // Follows the links rather than the nodes, so unlinking the head and unlinking a later walk are
  // the same step.
  for (Walk** link = &owner._walks; *link != nullptr; link = &(*link)->next) {
    if (*link == this) {
      *link = next;
      break;
    }
  }
  // The last walk out lets go of the children removed under it; their destructors may
  // walk again, so they go from a list of their own.
  if (owner._walks == nullptr && !owner._parked.empty()) {
    std::vector<std::shared_ptr<AWidget>> leaving;
    leaving.swap(owner._parked);
  }
}

// Keyboard mode 2 lets a widget take the focus, mode 1 only lets it listen while no child has the
// focus, and 0 leaves it out. Mouse mode 1 takes the mouse.
AWidgetContainer::AWidgetContainer() : AWidgetContainer(2, 1, Closed) {}

// The effective modes start at the container's own and are raised by children that ask for more.
AWidgetContainer::AWidgetContainer(int keyboard_mode, int mouse_mode, OpenState state)
    : AWidget(keyboard_mode, mouse_mode, state),
      _effective_keyboard_mode(keyboard_mode),
      _effective_mouse_mode(mouse_mode) {}

AWidgetContainer::AWidgetContainer(const CXmlNode& node, int keyboard_mode, int mouse_mode, OpenState state)
    : AWidget(node, keyboard_mode, mouse_mode, state),
      _effective_keyboard_mode(keyboard_mode),
      _effective_mouse_mode(mouse_mode) {}

AWidgetContainer::~AWidgetContainer() {
  if (!_children.empty()) RemoveAllChildren();
  // A child that an OnDetached hook added now must not keep a link to us.
  for (const std::shared_ptr<AWidget>& child : _children) child->_parent = nullptr;
}

void AWidgetContainer::AddChild(const std::shared_ptr<AWidget>& child) {
  core::picture::Changed();
  if (child) child->SetParent(this);
}

// Expects a list already sorted by order, as the binary search relies on it. A null child is
// ignored.
void AWidgetContainer::InsertChild(const std::shared_ptr<AWidget>& child) {
  if (!child) return;
  // After the last child of lower or equal order: equal orders keep their joining order.
  const auto at = std::upper_bound(_children.begin(), _children.end(), child, &AWidget::LessByOrder);
  // Taken before the insertion, which can move the vector's storage and leave the iterator
  // dangling.
  const long index = at - _children.begin();
  _children.insert(at, child);
  ++_layout_version;
  // Keeps a walk on the child it is visiting: with the walk at 2, an insertion at 2 pushes that
  // child to 3 and the index follows. An insertion at 3 leaves the index alone.
  for (Walk* walk = _walks; walk != nullptr; walk = walk->next)
    if (walk->position >= 0 && index <= walk->position) ++walk->position;

  // When two children share an id, the first one entered stays the one found, since emplace does
  // not replace an entry.
  if (!child->GetId().empty()) _ids.emplace(child->GetId(), child);

  // Joining can only raise the modes; lowering them is the work of RecountModes.
  const int keyboard = child->GetKeyboardMode();
  if (keyboard > _child_keyboard_mode) {
    _child_keyboard_mode = keyboard;
    _effective_keyboard_mode = std::max(_effective_keyboard_mode, keyboard);
  }
  const int mouse = child->GetMouseMode();
  if (mouse > _child_mouse_mode) {
    _child_mouse_mode = mouse;
    _effective_mouse_mode = std::max(_effective_mouse_mode, mouse);
  }

  if (child->IsModal() && child->IsVisible()) ActivateModal(child.get());
}

// Runs while the leaving child is still listed, hence the skip in the loop. With children of
// keyboard modes 2, 1 and 0, losing the 2 brings the children's mode down to 1, and the effective
// mode to the larger of that 1 and the container's own.
void AWidgetContainer::RecountModes(AWidget* leaving) {
  const int keyboard = leaving->GetKeyboardMode();
  const int mouse = leaving->GetMouseMode();
  // A child below both maxima, or at 0, cannot lower them by leaving, so the scan is saved.
  if (!((keyboard == _child_keyboard_mode && keyboard > 0) || (mouse == _child_mouse_mode && mouse > 0))) return;
  _effective_keyboard_mode = GetOwnKeyboardMode();
  _effective_mouse_mode = GetOwnMouseMode();
  _child_keyboard_mode = 0;
  _child_mouse_mode = 0;
  for (const std::shared_ptr<AWidget>& child : _children) {
    if (_child_keyboard_mode >= 2 && _child_mouse_mode >= 1) break;
    if (child.get() == leaving) continue;
    _child_keyboard_mode = std::max(_child_keyboard_mode, child->GetKeyboardMode());
    _child_mouse_mode = std::max(_child_mouse_mode, child->GetMouseMode());
  }
  _effective_keyboard_mode = std::max(_effective_keyboard_mode, _child_keyboard_mode);
  _effective_mouse_mode = std::max(_effective_mouse_mode, _child_mouse_mode);
}

// Clears the pointers without telling the child anything. EraseChild therefore calls it after the
// focus, hover and capture calls have had their turn.
void AWidgetContainer::ForgetChild(AWidget* child) {
  if (_modal_child == child) _modal_child = nullptr;
  if (_focused_child == child) _focused_child = nullptr;
  if (_hovered_child == child) _hovered_child = nullptr;
  if (_captured_child == child) _captured_child = nullptr;
  if (_saved_focus == child) _saved_focus = nullptr;
}

void AWidgetContainer::EraseChild(AWidget* child) {
  // RemoveAllChildren takes the whole list itself, so single removals are ignored while it runs.
  if (_removing_all || child == nullptr) return;
  // Searches afresh each time, because the calls further down may change the vector and make an
  // earlier iterator invalid.
  const auto listed = [&] {
    return std::find_if(_children.begin(), _children.end(),
                        [child](const std::shared_ptr<AWidget>& c) { return c.get() == child; });
  };
  if (listed() == _children.end()) return;
  // The list may hold the last reference, so this one keeps the child alive until the function
  // ends.
  const std::shared_ptr<AWidget> keep = *listed();

  if (child->IsModal()) DeactivateModal(child);
  RecountModes(child);
  if (child == _focused_child) {
    // When no other child can take the focus, the search returns this same child if it is still
    // active, and MoveFocus then does nothing. The explicit KillFocus covers that case.
    MoveFocus(+1);
    if (child == _focused_child) child->KillFocus();
  }
  if (child == _hovered_child) child->MouseLeave();
  if (child == _captured_child) child->ReleaseCapture();
  // Whatever the hooks above did, no pointer may outlive the child's place here.
  ForgetChild(child);

  // The hooks may have moved it, or removed it already.
  const auto at = listed();
  if (at == _children.end()) return;
  const long index = at - _children.begin();
  _children.erase(at);
  ++_layout_version;
  for (Walk* walk = _walks; walk != nullptr; walk = walk->next)
    if (index < walk->position) --walk->position;

  // Under a shared id the entry goes too, even when another child entered it first.
  if (!child->GetId().empty()) _ids.erase(child->GetId());
  // A walk may be inside it, holding no reference of its own.
  if (_walks != nullptr) _parked.push_back(keep);
}

// The child must already carry its new id, as the entry is made from GetId. If another child holds
// that id, its entry stays.
void AWidgetContainer::RenameChild(const std::string& old_id, AWidget* child) {
  if (!old_id.empty()) _ids.erase(old_id);
  if (!child->GetId().empty()) _ids.emplace(child->GetId(), Keep(child));
}

void AWidgetContainer::SortChildren() {
  // Each running walk stays on the child it is visiting.
  for (Walk* walk = _walks; walk != nullptr; walk = walk->next) {
    // An index outside the list has no child to follow, so that walk keeps its position through
    // the sort.
    const bool inside = walk->position >= 0 && walk->position < static_cast<long>(_children.size());
    walk->visiting = inside ? _children[static_cast<size_t>(walk->position)].get() : nullptr;
  }
  // The sort must be stable so that children of equal order stay in the order in which they
  // joined.
  std::stable_sort(_children.begin(), _children.end(), &AWidget::LessByOrder);
  for (Walk* walk = _walks; walk != nullptr; walk = walk->next) {
    if (walk->visiting == nullptr) continue;
    const AWidget* visiting = walk->visiting;
    const auto at = std::find_if(_children.begin(), _children.end(),
                                 [visiting](const std::shared_ptr<AWidget>& c) { return c.get() == visiting; });
    // With A, B, C sorted to C, A, B, a walk on B moves from 1 to 2. Left at 1, it would step to 2
    // next and call B a second time.
    walk->position = at - _children.begin();
  }
}

void AWidgetContainer::RemoveAllChildren() {
  core::picture::Changed();
  // Makes EraseChild return at once for as long as the children are being let go.
  _removing_all = true;
  // The pointers go first, while their children are still attached.
  _modal_child = nullptr;
  if (_focused_child != nullptr) _focused_child->KillFocus();
  _focused_child = nullptr;
  if (_captured_child != nullptr) _captured_child->ReleaseCapture();
  _captured_child = nullptr;
  if (_hovered_child != nullptr) _hovered_child->MouseLeave();
  _hovered_child = nullptr;
  _saved_focus = nullptr;
  _child_keyboard_mode = 0;
  _child_mouse_mode = 0;
  // With no children left, only the container's own modes count.
  _effective_keyboard_mode = GetOwnKeyboardMode();
  _effective_mouse_mode = GetOwnMouseMode();

  // Moved out first: an OnDetached hook that adds a child adds it to a fresh vector,
  // where it stays.
  std::vector<std::shared_ptr<AWidget>> leaving;
  leaving.swap(_children);
  ++_layout_version;
  _ids.clear();
  // The list these walks were indexing is gone, so they end even if a hook has put new children
  // in.
  for (Walk* walk = _walks; walk != nullptr; walk = walk->next) walk->stopped = true;
  for (const std::shared_ptr<AWidget>& child : leaving) child->DetachFromParent();
  _removing_all = false;
  if (_walks != nullptr) _parked.insert(_parked.end(), leaving.begin(), leaving.end());
}

// A missing id gives null here without a word; GetWidget crashes on it, and FindWidgetLogged
// writes a warning and returns null.
std::shared_ptr<AWidget> AWidgetContainer::FindWidget(const std::string& id) const {
  const auto found = _ids.find(id);
  return found == _ids.end() ? nullptr : found->second;
}

std::shared_ptr<AWidget> AWidgetContainer::GetWidget(const std::string& id) const {
  std::shared_ptr<AWidget> found = FindWidget(id);
  if (!found) ZANT_CRASH(NotFoundText(id, GetId()));
  return found;
}

std::shared_ptr<AWidget> AWidgetContainer::FindWidgetLogged(const std::string& id) const {
  std::shared_ptr<AWidget> found = FindWidget(id);
  if (!found) LogWarning(NotFoundText(id, GetId()));
  return found;
}

void AWidgetContainer::ReportWrongType(const std::string& id, const std::type_info& type, bool fatal) const {
  const std::string text = "Widget '" + id + "' can't be cast to type '" + ReadableTypeName(type) + "'!";
  if (fatal)
    ZANT_CRASH(text);
  else
    LogWarning(text);
}

// A modal child gives way only to one of higher order: with a modal at 5, a newcomer at 5 is
// ignored and one at 6 takes over. Activating the current one again changes nothing.
void AWidgetContainer::ActivateModal(AWidget* child) {
  if (_modal_child != nullptr && _modal_child->GetOrder() >= child->GetOrder()) return;
  // The focus is saved before the change, because the last line here takes it from every child but
  // the new modal one.
  if (_modal_child != nullptr)
    _modal_child->SaveFocus();
  else
    SaveFocus();
  // Read before the pointer is set, so that the parent and the hook hear only of the turn from not
  // modal to modal, not of one modal child replacing another.
  const bool was_modal = IsModal();
  _modal_child = child;
  if (!was_modal) {
    if (IsVisible() && GetParent() != nullptr) GetParent()->ActivateModal(this);
    OnModalChanged();
  }
  if (_captured_child != nullptr) _captured_child->ReleaseCapture();
  if (_hovered_child != nullptr && _hovered_child != child) _hovered_child->MouseLeave();
  if (_focused_child != nullptr && _focused_child != child) _focused_child->KillFocus();
}

// A child that is not the current modal one is ignored, so callers need not check first.
void AWidgetContainer::DeactivateModal(AWidget* child) {
  if (child == nullptr || child != _modal_child) return;
  AWidget* next = nullptr;
  // Searched from the top, so the highest visible modal child takes over. The leaving child is
  // skipped by pointer, since it may still count as modal and visible.
  for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
    AWidget* other = it->get();
    if (other != child && other->IsModal() && other->IsVisible()) {
      next = other;
      break;
    }
  }
  _modal_child = next;
  if (!IsModal()) {
    if (IsVisible() && GetParent() != nullptr) GetParent()->DeactivateModal(this);
    OnModalChanged();
  }
  if (child == _focused_child) child->KillFocus();
}

void AWidgetContainer::OnChildOpened(AWidget* child) {
  if (child->IsModal() && child->IsVisible()) ActivateModal(child);
}

void AWidgetContainer::OnChildClosing(AWidget* child) {
  // Must come before DeactivateModal, which may take the focus from the child and leave nothing to
  // save.
  child->SaveFocus();
  if (child->IsModal()) DeactivateModal(child);
}

// A child that is modal but hidden passes neither test and leaves the state as it is.
void AWidgetContainer::UpdateModalChild(AWidget* child) {
  if (child->IsModal() && child->IsVisible()) ActivateModal(child);
  if (!child->IsModal()) DeactivateModal(child);
}

// The old child is left before the new one is stored, and the hover time that CheckHold adds up
// starts again from 0.
void AWidgetContainer::SetHoveredChild(AWidget* child) {
  if (_hovered_child != nullptr && _hovered_child != child) _hovered_child->MouseLeave();
  _hovered_child = child;
  _hover_time = 0.0f;
  MouseEnter();
}

bool AWidgetContainer::Update(float dt) {
  if (GetOpenState() == Closed) return false;
  // A transition shows a little more of itself each frame, as a plain widget's does: a
  // still frame would hold a dialog half open.
  if (GetOpenState() != Opened) core::picture::Changed();
  // A false answer from DoUpdate skips the children and PostUpdate for this frame.
  if (!DoUpdate(dt)) return false;
  UpdateChildren(dt);
  return PostUpdate(dt);
}

// Indexes the list through a Walk instead of using iterators, since an updated child may add,
// remove or reorder its siblings. The size is read again at each step for the same reason.
void AWidgetContainer::UpdateChildren(float dt) {
  Walk walk(*this);
  for (walk.position = 0; !walk.stopped && walk.position < static_cast<long>(_children.size()); ++walk.position) {
    _children[static_cast<size_t>(walk.position)]->Update(dt);
  }
}

void AWidgetContainer::Render() {
  if (GetOpenState() == Closed) return;
  BeginRender();
  // Asked again because BeginRender may complete a closing transition, as CGuiDialogEx does, after
  // which there is nothing to draw.
  if (GetOpenState() == Closed) return;
  DoRender();
  RenderChildren();
  PostRender();
  EndRender();
}

void AWidgetContainer::RenderChildren() {
  Walk walk(*this);
  for (walk.position = 0; !walk.stopped && walk.position < static_cast<long>(_children.size()); ++walk.position) {
    _children[static_cast<size_t>(walk.position)]->Render();
  }
}

void AWidgetContainer::SetPosition(float x, float y) {
  core::picture::Changed();
  if (!OnMoving(x, y)) return;
  // Worked out before AssignPosition overwrites the old place. A move from (10, 20) to (15, 18)
  // shifts each child by (5, -2), so children keep their offsets from the container.
  const core::vec2 delta(x - GetX(), y - GetY());
  ForEachChild([&delta](const std::shared_ptr<AWidget>& child) { child->MoveBy(delta); });
  AssignPosition(x, y);
}

// An active modal container claims every point. Otherwise its own rectangle is tried first, then
// the joined box of the children as a cheap way out, and only then the children one by one, which
// may lie outside the container.
bool AWidgetContainer::HitTestVisible(const core::vec2& point) {
  if (!IsActive()) return false;
  if (IsModal() || IsInside(point)) return true;
  if (ChildrenMiss(point)) return false;
  for (size_t i = 0; i < _children.size(); ++i)
    if (_children[i]->HitTestVisible(point)) return true;
  return false;
}

namespace {

// Empty until joined; a NaN edge is never joined, as no point lies beside it.
void JoinHitBox(core::rect& box, const core::rect& other) {
  if (other.left < box.left) box.left = other.left;
  if (other.top < box.top) box.top = other.top;
  if (other.right > box.right) box.right = other.right;
  if (other.bottom > box.bottom) box.bottom = other.bottom;
}

// Edges inside, as a widget's rectangle holds its points.
bool HitBoxHolds(const core::rect& box, const core::vec2& point) {
  return box.left <= point.x && point.x <= box.right && box.top <= point.y && point.y <= box.bottom;
}

// Marks an empty box turned inside out, with left and top at plus infinity and right and bottom at
// minus infinity. It holds no point, and the first ordinary rectangle joined to it replaces all
// its edges.
constexpr float kNoHitEdge = std::numeric_limits<float>::infinity();

}  // namespace

// Returns false when there are no children or one of them cannot give a box; the box must not be
// used then. The result is kept until the layout version changes.
bool AWidgetContainer::ChildrenHitBox(core::rect& box) {
  if (!_children_box_built || _children_box_version != _layout_version) {
    _children_box = core::rect(kNoHitEdge, kNoHitEdge, -kNoHitEdge, -kNoHitEdge);
    _children_box_known = !_children.empty();
    core::rect child_box;
    for (size_t i = 0; i < _children.size() && _children_box_known; ++i) {
      _children_box_known = _children[i]->GetHitBox(child_box);
      JoinHitBox(_children_box, child_box);
    }
    // Read after the children: building theirs raises no version.
    _children_box_version = _layout_version;
    _children_box_built = true;
  }
  box = _children_box;
  return _children_box_known;
}

bool AWidgetContainer::GetHitBox(core::rect& box) {
  core::rect children;
  if (!AWidget::GetHitBox(box)) return false;
  if (_children.empty()) return true;
  if (!ChildrenHitBox(children)) return false;
  core::rect own = box;
  // Starts from the empty box rather than from the own one: a NaN edge already in place would lose
  // every comparison and never be replaced by a child's edge.
  box = core::rect(kNoHitEdge, kNoHitEdge, -kNoHitEdge, -kNoHitEdge);
  JoinHitBox(box, own);
  JoinHitBox(box, children);
  return true;
}

// True only when a miss is certain. An unknown box answers false, which sends the caller on to ask
// each child.
bool AWidgetContainer::ChildrenMiss(const core::vec2& point) {
  core::rect box;
  if (!ChildrenHitBox(box) || HitBoxHolds(box, point)) return false;
  // A modal container answers everywhere, whatever its box.
  for (size_t i = 0; i < _children.size(); ++i)
    if (_children[i]->IsModal()) return false;
  return true;
}

// Unlike HitTestVisible this ignores modality and counts children that are still opening or
// closing, leaving out only the closed ones.
bool AWidgetContainer::HitTestTree(float x, float y) {
  if (IsInside(x, y)) return true;
  for (size_t i = 0; i < _children.size(); ++i)
    if (_children[i]->GetOpenState() != Closed && _children[i]->HitTest(x, y)) return true;
  return false;
}

void AWidgetContainer::CheckHold(float dt) {
  if (_hovered_child == nullptr) return;
  const float before = _hover_time;
  _hover_time += dt;
  // Once, in the frame in which the rest first reaches the delay (a rest that lands on it
  // exactly must not skip it).
  const float delay = _hovered_child->GetMouseHoldDelay();
  // With a delay of 0.5, a step from 0.49 to 0.51 fires, and the next frame does not because its
  // earlier time is already past the delay. A delay of 0 never fires, as the time before is never
  // below it.
  if (_hover_time >= delay && delay > before) _hovered_child->MouseHold();
}

// Offers the mouse to the captured child, then to the modal one, then to the topmost child hit,
// and last to the container itself. The calls made on the way may change the hover, capture or
// list, so children are held by a reference and the pointers are compared again after them.
bool AWidgetContainer::ProcessMouse(float dt) {
  const core::vec2 position = pointer_state::Position();
  const bool pressed = pointer_state::AnyButtonPressed();

  if (_captured_child != nullptr) {
    const std::shared_ptr<AWidget> captured = Keep(_captured_child);
    if (captured->IsActive()) {
      const bool hit = captured->HitTestVisible(position) && captured->IsActive();
      if (hit && captured.get() != _hovered_child)
        captured->MouseEnter();
      else if (!hit && captured.get() == _hovered_child)
        captured->MouseLeave();
      // A fresh press outside the captured child ends the capture. That press is answered with
      // true and goes no further, so nothing beneath it reacts.
      if (captured.get() == _captured_child && pressed && !hit) captured->ReleaseCapture();
      const bool answer = captured.get() == _captured_child ? captured->ProcessMouse(dt) : true;
      // Comes after ProcessMouse, so the child still handles the frame in which the last button
      // goes up.
      if (captured.get() == _captured_child && !pointer_state::AnyButtonDown()) captured->ReleaseCapture();
      return answer;
    }
    // A captured child that is no longer active gives up hover and capture, and the mouse then
    // takes the ordinary path below.
    if (captured.get() == _hovered_child) captured->MouseLeave();
    captured->ReleaseCapture();
  }

  // While a modal child exists no sibling gets the mouse, even when the pointer is off the modal
  // one.
  if (_modal_child != nullptr) {
    const std::shared_ptr<AWidget> modal = Keep(_modal_child);
    if (modal->GetMouseMode() > 0 && modal->HitTestVisible(position) && modal->IsActive()) {
      if (modal.get() != _hovered_child) modal->MouseEnter();
      if (pressed) _captured_child = modal.get();
      CheckHold(dt);
      return modal->ProcessMouse(dt);
    }
    if (_hovered_child != nullptr) _hovered_child->MouseLeave();
    return false;
  }

  // The first child hit from the top ends the search, and shields everything below it
  // when it does not take the mouse.
  AWidget* hit = nullptr;
  for (size_t i = _children.size(); i-- > 0;) {
    if (_children[i]->HitTestVisible(position)) {
      hit = _children[i].get();
      break;
    }
  }
  if (hit != nullptr && hit->IsActive() && hit->GetMouseMode() == 1) {
    const std::shared_ptr<AWidget> keep = Keep(hit);
    if (hit != _hovered_child) {
      if (_hovered_child != nullptr) _hovered_child->MouseLeave();
      hit->MouseEnter();
    }
    if (pressed && _hovered_child != nullptr) {
      if (_captured_child != nullptr && _captured_child != _hovered_child) _captured_child->ReleaseCapture();
      _captured_child = _hovered_child;
      AWidget* hovered = _hovered_child;
      // Pressing a child of keyboard mode 1 takes the focus from its holder without claiming it,
      // and one of mode 0 leaves the focus alone. The hover is compared again because KillFocus
      // may have changed it.
      if (hovered != _focused_child && hovered->GetKeyboardMode() > 0) {
        if (_focused_child != nullptr) _focused_child->KillFocus();
        if (hovered->GetKeyboardMode() == 2 && hovered == _hovered_child) hovered->SetFocus();
      }
    }
    if (_hovered_child != nullptr) {
      const std::shared_ptr<AWidget> hovered = Keep(_hovered_child);
      CheckHold(dt);
      return hovered->ProcessMouse(dt);
    }
  }

  if (_hovered_child != nullptr) _hovered_child->MouseLeave();
  if (GetOwnMouseMode() > 0 && (AWidget::IsModal() || (AWidget::IsActive() && HitTest(position))))
    return AWidget::ProcessMouse(dt);
  return false;
}

// Keys go to one receiver at a time: a modal child shuts out everything else, and a focused child
// comes before the listeners and the container's own handling.
bool AWidgetContainer::ProcessKeyboard() {
  if (_modal_child != nullptr) {
    const std::shared_ptr<AWidget> modal = Keep(_modal_child);
    if (!modal->IsActive()) return false;
    if (modal.get() != _focused_child && modal->GetKeyboardMode() == 2) modal->SetFocus();
    return modal->GetKeyboardMode() > 0 ? modal->ProcessKeyboard() : false;
  }

  if (_saved_focus != nullptr) {
    AWidget* saved = _saved_focus;
    // Cleared before use, so a saved focus is tried once and dropped if its child is not active by
    // then.
    _saved_focus = nullptr;
    if (saved->IsActive()) saved->SetFocus();
  }

  if (_child_keyboard_mode == 2 && _focus_navigation == 1 && kernel::keyboard.IsAlive() &&
      kernel::keyboard->IsKeyPressed(keys::kTab)) {
    // Shift held, not only pressed this frame: shift is usually down before TAB.
    MoveFocus(kernel::keyboard->IsKeyDown(key_any_shift) ? -1 : +1);
  }

  if (_focused_child != nullptr) {
    // If nothing else can take the focus, MoveFocus leaves it empty, hence the second null test.
    if (!_focused_child->IsActive()) MoveFocus(+1);
    if (_focused_child != nullptr) return Keep(_focused_child)->ProcessKeyboard();
  }

  if (_child_keyboard_mode > 0) KeyboardListeners();

  return GetOwnKeyboardMode() > 0 ? AWidget::ProcessKeyboard() : false;
}

// Calls the active children of mode 1 from the top down; none of them can stop the others by its
// answer.
void AWidgetContainer::KeyboardListeners() {
  Walk walk(*this);
  for (walk.position = static_cast<long>(_children.size()) - 1; !walk.stopped && walk.position >= 0; --walk.position) {
    if (walk.position >= static_cast<long>(_children.size())) continue;
    AWidget* child = _children[static_cast<size_t>(walk.position)].get();
    if (!child->IsActive() || child->GetKeyboardMode() != 1) continue;
    // No reference of its own, as in the update walk: a child removed under the walk is
    // parked until the walk ends.
    child->ProcessKeyboard();
  }
}

AWidget* AWidgetContainer::FindFocusTarget(int direction) const {
  const long count = static_cast<long>(_children.size());
  const auto focusable = [](const AWidget* child) { return child->IsActive() && child->GetKeyboardMode() == 2; };
  long from = -1;
  for (long i = 0; i < count && _focused_child != nullptr; ++i)
    if (_children[static_cast<size_t>(i)].get() == _focused_child) from = i;

  // With no focus to start from, going forward finds the first focusable child and going backward
  // the last.
  if (from < 0) {
    for (long step = 0; step < count; ++step) {
      const long i = direction > 0 ? step : count - 1 - step;
      if (focusable(_children[static_cast<size_t>(i)].get())) return _children[static_cast<size_t>(i)].get();
    }
    return nullptr;
  }
  for (long step = 1; step < count; ++step) {
    // The remainder of a negative number is negative in C++, so count is added before the second
    // one. With 4 children, going back from 0 gives -1, then 3.
    const long i = ((from + direction * step) % count + count) % count;
    if (focusable(_children[static_cast<size_t>(i)].get())) return _children[static_cast<size_t>(i)].get();
  }
  return _focused_child->IsActive() ? _focused_child : nullptr;
}

// A direction of 0 does nothing. The old child loses the focus before the new one gets it, and
// with no target the focus is simply dropped.
void AWidgetContainer::MoveFocus(int direction) {
  AWidget* target = direction == 0 ? _focused_child : FindFocusTarget(direction);
  if (target == _focused_child) return;
  if (_focused_child != nullptr) _focused_child->KillFocus();
  if (target != nullptr) target->SetFocus();
}

void AWidgetContainer::KillFocus() {
  if (!IsFocused()) return;
  if (_focused_child != nullptr) _focused_child->KillFocus();
  // Asked again, since the child's KillFocus may already have cleared the flag here. MouseLeave
  // follows the same pattern.
  if (IsFocused()) ClearFocusFlag();
}

void AWidgetContainer::MouseLeave() {
  if (!IsHovered()) return;
  if (_hovered_child != nullptr) _hovered_child->MouseLeave();
  if (IsHovered()) ClearHoverFlag();
}

void AWidgetContainer::ReleaseCapture() {
  // The child's release clears our pointer and calls us again.
  if (_captured_child != nullptr) {
    _captured_child->ReleaseCapture();
    return;
  }
  LoseCapture();
}

// An earlier saved child is not overwritten. The call goes on down the focused children, so nested
// containers remember their own.
void AWidgetContainer::SaveFocus() {
  if (_focused_child == nullptr) return;
  if (_saved_focus == nullptr) _saved_focus = _focused_child;
  _focused_child->SaveFocus();
}

}  // namespace zant
