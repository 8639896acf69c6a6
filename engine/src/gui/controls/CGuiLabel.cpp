/*
 * Wraps a label object as a control: LoadGuiLabel fills it from the node, and moving, hit testing,
 * updating and drawing are forwarded to it.
 */
#include "gui/controls/CGuiLabel.h"

#include "gui/controls/GuiControlHelpers.h"
#include "xml/CXmlNode.h"

namespace zant {

CGuiLabel::CGuiLabel(const CXmlNode& node, IGuiEventReceiver* receiver) : CGuiControl(node, receiver, 0, 0) {
  LoadGuiLabel(_label, node, *this);
}

CGuiLabel::~CGuiLabel() = default;

bool CGuiLabel::OnMoving(float& x, float& y) {
  _label.SetPosition(x, y);
  return true;
}

bool CGuiLabel::ContainsPoint(float x, float y) {
  // A negative threshold becomes 0, since casting -1 to unsigned would give a huge one.
  return _label.HitTest(x, y, static_cast<unsigned>(_mouse_transparency < 0 ? 0 : _mouse_transparency));
}

bool CGuiLabel::DoUpdate(float dt) {
  _label.Update(dt);
  return true;
}

void CGuiLabel::DoRender() {
  if (_label.IsVisible()) _label.Render();
}

core::rect CGuiLabel::GetBounds() { return _label.GetBounds(); }

std::string CGuiLabel::Describe(CXmlNode* node) { return DescribeGuiLabel(node); }

std::string CGuiLabel::DescribeAttributes() { return DescribeGuiLabelAngle(_label.GetAngle()); }

}  // namespace zant
