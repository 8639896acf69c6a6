#include "scenes/common/info_hint_dialog.h"

#include <string>

#include "gui/controls/CGuiPageControl.h"

CInfoHintDialog::CInfoHintDialog(const zant::CXmlNode& node) : CGuiDialogEx(node, nullptr, Closed) {}
CInfoHintDialog::~CInfoHintDialog() = default;

void CInfoHintDialog::SetPage(int page) {
  if (const auto hints = FindWidgetLogged<zant::CGuiPageControl>("ID_HINTS")) hints->SetPage(page);
}

void CInfoHintDialog::OnClick(zant::AWidget* control) {
  if (!control) return;
  const std::string& id = control->GetId();
  if (id == "ID_OK")
    SetResult(2);
  else if (id == "ID_PUBLISH")
    SetResult(4);
  else if (id == "ID_GET_GAMES")
    SetResult(5);
}
