#include "scenes/common/info_dialog.h"

#include "core/format.h"
#include "gui/controls/CGuiPageControl.h"
#include "xml/CXmlNode.h"

CInfoDialog::CInfoDialog(const zant::CXmlNode& node)
    : CGuiDialogEx(node, nullptr, Closed),
      _pages(FindWidget<zant::CGuiPageControl>("ID_PAGES")),
      _offset(node.GetAttributeVec2("offset", zant::core::vec2())) {}

CInfoDialog::~CInfoDialog() = default;

std::shared_ptr<zant::AWidgetContainer> CInfoDialog::SelectPage(const std::string& name, int index) {
  if (!_pages) return {};
  int page = -1;
  if (index != -1) page = _pages->GetPageIndex(zant::core::FormatString("%s_%d", name.c_str(), index));
  if (page == -1) page = _pages->GetPageIndex(name);
  if (page != -1) _pages->SetPage(page);
  return _pages->GetCurrentPage();
}

void CInfoDialog::ShowAt(const std::string& name, const zant::core::vec2& anchor, int index) {
  SelectPage(name, index);
  SetPosition(anchor.x + _offset.x, anchor.y + _offset.y);
  Open();
}

void CInfoDialog::ShowAtCurrentPosition(const std::string& name, int index) { ShowAt(name, {GetX(), GetY()}, index); }

void CInfoDialog::Hide() { Close(); }

void CInfoDialog::OnButtonDown(zant::AWidget* /*control*/, int button) {
  if (button != 0) Hide();
}
