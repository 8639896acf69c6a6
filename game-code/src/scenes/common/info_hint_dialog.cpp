#include "scenes/common/info_hint_dialog.h"

CInfoHintDialog::CInfoHintDialog(const zant::CXmlNode& node) : CGuiDialogEx(node, nullptr, Closed) {}
CInfoHintDialog::~CInfoHintDialog() = default;

void CInfoHintDialog::SetPage(int) {}
