/*
 * Shows one hint dialog at a time, chosen by control id from the Hint nodes that Load gathered.
 * ShowHint builds and opens the dialog, Update drives it and drops it once it is invisible, and
 * Render draws it. The listener hears of both showing and updating.
 */
#include "gui/CGuiHinter.h"

#include "gui/CGuiDialogEx.h"
#include "gui/IGuiHintListener.h"
#include "xml/CXmlNodeList.h"

namespace zant {

CGuiHinter::CGuiHinter(const CXmlNode& dialog_node) { Load(dialog_node); }

CGuiHinter::~CGuiHinter() = default;

void CGuiHinter::Load(const CXmlNode& dialog_node) {
  const CXmlNodeList hints = dialog_node.GetNodes("Hint");
  for (unsigned i = 0; i < hints.GetCount(); ++i) {
    const CXmlNode hint = hints.GetNode(i);
    _hints.emplace(hint.GetAttribute("control_id"), hint);
  }
}

// An unknown id returns before _hint is touched, so the hint already on screen stays.
void CGuiHinter::ShowHint(const std::string& control_id) {
  const auto found = _hints.find(control_id);
  if (found == _hints.end()) return;
  // The previous hint goes at once, whatever its state.
  _hint = std::make_shared<CGuiDialogEx>(found->second, nullptr, AWidget::Closed);
  const std::shared_ptr<CGuiDialogEx> hint = _hint;
  hint->Open();
  if (_listener) _listener->OnHintShown(control_id, hint);
}

bool CGuiHinter::Update(float dt) {
  if (!_hint) return true;
  if (!_hint->IsVisible()) {
    _hint.reset();
    return true;
  }
  // The listener may show another hint and so replace _hint during the call.
  const std::shared_ptr<CGuiDialogEx> hint = _hint;
  if (_listener) _listener->OnHintUpdate(hint, dt);
  return hint->Update(dt);
}

// The local copy keeps the dialog alive even if _hint is replaced while it renders.
void CGuiHinter::Render() {
  const std::shared_ptr<CGuiDialogEx> hint = _hint;
  if (hint) hint->Render();
}

}  // namespace zant
