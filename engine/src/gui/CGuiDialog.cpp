#include "gui/CGuiDialog.h"

#include "core/picture.h"
#include "gui/CGuiDialogEx.h"
#include "systems/IControls.h"
#include "systems/engine.h"
#include "xml/CXmlNode.h"
#include "xml/CXmlNodeList.h"

namespace zant {

CGuiDialog::CGuiDialog(const CXmlNode& node, IGuiEventReceiver* outer_receiver, OpenState state)
    : AWidgetContainer(node, 1, 1, Closed), _outer_receiver(outer_receiver), _hinter(node) {
  _hinter.SetListener(this);
  _controls_loaded = LoadControls(node);
  if (state == Opened) OpenNow();
}

CGuiDialog::~CGuiDialog() { RemoveAllControls(); }

bool CGuiDialog::LoadControls(const CXmlNode& node) {
  if (!node.IsValid()) return false;
  if (!engine::controls.IsAlive()) return true;
  // Direct children only: a page's own controls belong to the page.
  const CXmlNodeList elements = node.GetNodes("Control");
  for (unsigned i = 0; i < elements.GetCount(); ++i) {
    AWidget* made = engine::controls->CreateControl(elements.GetNode(i), Receiver());
    if (!made) continue;
    const std::shared_ptr<AWidget> control(made);
    control->SetParent(this);
  }
  return true;
}

void CGuiDialog::RemoveAllControls() {
  core::picture::Changed();
  RemoveAllChildren();
  _controls_loaded = false;
}

bool CGuiDialog::Update(float dt) {
  const bool answer = AWidgetContainer::Update(dt);
  _hinter.Update(dt);
  return answer;
}

void CGuiDialog::Render() {
  AWidgetContainer::Render();
  _hinter.Render();
}

void CGuiDialog::OnLeftUp() {
  if (IsHovered()) Receiver()->OnDialogClick(this);
}

void CGuiDialog::OnRightUp() {
  if (IsHovered()) Receiver()->OnDialogButtonClick(this, 1);
}

void CGuiDialog::OnMouseHold(AWidget* control) {
  if (control) _hinter.ShowHint(control->GetId());
}

void CGuiDialog::OnMouseLeave(AWidget* /*control*/) {
  const std::shared_ptr<CGuiDialogEx> hint = _hinter.GetHint();
  if (!hint) return;
  // A reversible opening is completed so the close turns it back; any other opening is
  // left to the widget's Close, which plays the closing transition or closes at once.
  if (hint->IsOpening() && hint->IsReversibleTransformation()) hint->CompleteOpening();
  static_cast<AWidget&>(*hint).Close();
}

}  // namespace zant
