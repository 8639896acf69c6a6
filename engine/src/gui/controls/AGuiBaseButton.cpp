/*
 * Turns mouse, capture and enable events into one button state, plays the sounds and reports to
 * the receiver. State changes go through SetState, which calls the derived class's ApplyState only
 * when the state differs. A left press stores the earlier state, and the release uses it to tell
 * locking from unlocking. SetPushed drives the same states from code.
 */
#include "gui/controls/AGuiBaseButton.h"

#include "core/picture.h"
#include "gui/IGuiEventReceiver.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "systems/IMedia.h"
#include "systems/engine.h"
#include "utils/gui_parsers/GuiParsers.h"
#include "xml/CXmlNode.h"

namespace zant {

namespace {

void PlayButtonSound(const std::string& alias) {
  if (!alias.empty() && engine::media.IsAlive()) engine::media->PlaySound(alias);
}

}  // namespace

AGuiBaseButton::AGuiBaseButton(const CXmlNode& node, IGuiEventReceiver* receiver) : CGuiControl(node, receiver, 2, 1) {}

AGuiBaseButton::AGuiBaseButton(float x, float y, IGuiEventReceiver* receiver) : CGuiControl(2, 1, receiver, 0) {
  AssignPosition(x, y);
}

AGuiBaseButton::~AGuiBaseButton() = default;

// The kind's size is used only when both dimensions are 0, so a layout size of 0 by 40 is kept. A
// mode in the node overrides the kind's. The sounds are copied, so the strings behind the pointers
// need to live only for this call.
bool AGuiBaseButton::ApplyKind(const KindBase* kind, const CXmlNode* node) {
  if (kind == nullptr) {
    log::Warning("Button '%s': kind not set. Control ignored.", GetId().c_str());
    return false;
  }
  if (GetWidth() == 0.0f && GetHeight() == 0.0f) SetSize(kind->width, kind->height);
  _mode = kind->mode;
  if (node != nullptr) {
    const std::string mode = node->GetAttribute("mode");
    if (!mode.empty()) ParseButtonMode(mode, _mode);
  }
  _hover_sound = kind->hover_sound != nullptr ? *kind->hover_sound : std::string();
  _press_sound = kind->pressed_sound != nullptr ? *kind->pressed_sound : std::string();
  return true;
}

void AGuiBaseButton::SetState(int state) {
  core::picture::Changed();
  if (state == _state) return;
  _state = state;
  ApplyState(state);
}

// A LOCK button sounds on each press, including the one that will unlock it; in other modes an
// already pressed button stays silent.
void AGuiBaseButton::PlayPressSound(bool was_pressed) {
  if (_mode == LOCK || !was_pressed) PlayButtonSound(_press_sound);
}

void AGuiBaseButton::OnEnable() { SetState(IsHovered() ? HOVER : NORMAL); }

void AGuiBaseButton::OnDisable() { SetState(DISABLED); }

void AGuiBaseButton::OnMouseEnter() {
  // A pressed button keeps its look when the pointer returns, and makes no hover sound.
  const bool pressed = _state == PRESSED;
  if (!pressed) PlayButtonSound(_hover_sound);
  SetState(pressed ? PRESSED : HOVER);
  CGuiControl::OnMouseEnter();
}

void AGuiBaseButton::OnMouseLeave() {
  if (IsEnabled()) SetState(_state == PRESSED ? PRESSED : NORMAL);
  CGuiControl::OnMouseLeave();
}

// Losing the capture ends the press of a CLICK button. A locked button is left as it is, so it
// stays pressed.
void AGuiBaseButton::OnCaptureLost() {
  if (!IsEnabled()) return;
  if (_mode == CLICK) {
    SetState(IsHovered() ? HOVER : NORMAL);
  } else if (!_locked) {
    SetState(IsHovered() ? (_state == PRESSED ? PRESSED : HOVER) : NORMAL);
  }
}

void AGuiBaseButton::OnLeftDown() {
  if (!IsHovered() || (_mode != CLICK && _mode != LOCK && _mode != RADIO)) return;
  // Must be saved before SetState overwrites it: OnLeftUp learns from it whether the button was
  // already pressed.
  _saved_state = _state;
  PlayPressSound(_state == PRESSED);
  SetState(PRESSED);
  if (_receiver != nullptr) _receiver->OnPress(this);
}

void AGuiBaseButton::OnLeftUp() {
  if (_state != PRESSED) return;
  if (_receiver != nullptr) _receiver->OnRelease(this);
  const bool hovered = IsHovered();
  const bool was_pressed = _saved_state == PRESSED;
  switch (_mode) {
    case LOCK:
      // Releasing outside cancels the press: the earlier state returns, with no click or lock
      // reported.
      if (!hovered) {
        SetState(_saved_state);
        break;
      }
      // From NORMAL the first click leaves the button PRESSED and reports OnLock. The next press
      // saves PRESSED, so its release gives HOVER and OnUnlock.
      SetState(was_pressed ? HOVER : PRESSED);
      if (_receiver != nullptr) _receiver->OnClick(this);
      _locked = !was_pressed;
      if (_receiver != nullptr) {
        if (was_pressed)
          _receiver->OnUnlock(this);
        else
          _receiver->OnLock(this);
      }
      break;
    case RADIO:
      if (!hovered) {
        SetState(_saved_state);
        break;
      }
      // The button stays PRESSED after the click. Clicking a locked radio button reports the click
      // alone; SetPushed(false) is what unlocks it.
      if (_receiver != nullptr) _receiver->OnClick(this);
      if (!was_pressed) {
        _locked = true;
        if (_receiver != nullptr) _receiver->OnLock(this);
      }
      break;
    default:
      SetState(hovered ? HOVER : NORMAL);
      if (hovered && _receiver != nullptr) _receiver->OnClick(this);
      break;
  }
}

void AGuiBaseButton::OnRightDown() { ReportButtonDown(1); }

void AGuiBaseButton::OnRightUp() {
  ReportButtonUp(1);
  if (IsHovered() && _receiver != nullptr) _receiver->OnButtonClick(this, 1);
}

// Repeating the current pushed state reports nothing. The silent flag mutes only the sound; the
// receiver still gets its events.
void AGuiBaseButton::SetPushed(bool pushed, bool silent) {
  core::picture::Changed();
  if (pushed) {
    if (_state == PRESSED) return;
    if (_receiver != nullptr) _receiver->OnPress(this);
    SetState(PRESSED);
    if (!silent) PlayButtonSound(_press_sound);
    if (_mode == LOCK || _mode == RADIO) {
      _locked = true;
      if (_receiver != nullptr) _receiver->OnLock(this);
    }
    return;
  }
  if (_state != PRESSED) return;
  if (_receiver != nullptr) _receiver->OnRelease(this);
  // Releasing from code counts as a click only while the pointer is over the button.
  if (IsHovered()) {
    if (_receiver != nullptr) _receiver->OnClick(this);
    SetState(HOVER);
  } else {
    SetState(NORMAL);
  }
  if (_mode == LOCK || _mode == RADIO) {
    _locked = false;
    if (_receiver != nullptr) _receiver->OnUnlock(this);
  }
}

}  // namespace zant
