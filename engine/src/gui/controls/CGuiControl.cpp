/*
 * Links a widget to an IGuiEventReceiver and passes mouse events on to it; without a receiver the
 * events are dropped. Derived controls call the Report methods from their own button handlers, and
 * DescribeControl builds their short text description.
 */
#include "gui/controls/CGuiControl.h"

#include "gui/IGuiEventReceiver.h"
#include "gui/controls/GuiControlHelpers.h"
#include "xml/CXmlNode.h"

namespace zant {

CGuiControl::CGuiControl(const CXmlNode& node, IGuiEventReceiver* receiver, int keyboard_mode, int mouse_mode)
    : AWidget(node, keyboard_mode, mouse_mode, Opened),
      _receiver(receiver),
      _mouse_transparency(node.GetAttributeInt("mouse_transparency", 0)) {}

CGuiControl::CGuiControl(int keyboard_mode, int mouse_mode, IGuiEventReceiver* receiver, int mouse_transparency)
    : AWidget(keyboard_mode, mouse_mode, Opened), _receiver(receiver), _mouse_transparency(mouse_transparency) {}

// Derived parts are already gone here, so an OnDestroy override in a derived class would not run
// from this call.
CGuiControl::~CGuiControl() { OnDestroy(); }

void CGuiControl::OnMouseEnter() {
  if (_receiver != nullptr) _receiver->OnMouseEnter(this);
}

void CGuiControl::OnMouseLeave() {
  if (_receiver != nullptr) _receiver->OnMouseLeave(this);
}

void CGuiControl::OnMouseHold() {
  if (_receiver != nullptr) _receiver->OnMouseHold(this);
}

void CGuiControl::ReportButtonDown(int button) {
  if (_receiver != nullptr) _receiver->OnButtonDown(this, button);
}

void CGuiControl::ReportButtonUp(int button) {
  if (_receiver != nullptr) _receiver->OnButtonUp(this, button);
}

void CGuiControl::ReportLeftRelease() {
  if (_receiver == nullptr) return;
  // The release is reported wherever the mouse is, the click only if it is still over the control.
  // This object is used again after OnRelease, so the receiver must not destroy it there.
  _receiver->OnRelease(this);
  if (HitTestAtMouse(*this)) _receiver->OnClick(this);
}

void CGuiControl::ReportRightRelease() {
  ReportButtonUp(1);
  if (_receiver != nullptr && HitTestAtMouse(*this)) _receiver->OnButtonClick(this, 1);
}

// A "kind" of "big" on a "checkbox" tag gives: checkbox kind="big". A null node or an empty
// attribute gives the tag alone.
std::string DescribeControl(const char* tag, const char* attribute, const CXmlNode* node) {
  std::string text = tag;
  if (node == nullptr) return text;
  const std::string value = node->GetAttribute(attribute);
  if (!value.empty()) text += std::string(" ") + attribute + "=\"" + value + "\"";
  return text;
}

}  // namespace zant
