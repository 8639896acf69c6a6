#include "scenes/common/info_dialog.h"

CInfoDialog::CInfoDialog(const zant::CXmlNode& node) : CGuiDialogEx(node, nullptr, Closed) {}
CInfoDialog::~CInfoDialog() = default;

std::shared_ptr<zant::AWidgetContainer> CInfoDialog::SelectPage(const std::string&, int) { return {}; }
void CInfoDialog::ShowAt(const std::string&, const zant::core::vec2&, int) {}
void CInfoDialog::ShowAtCurrentPosition(const std::string&, int) {}
void CInfoDialog::Hide() {}
