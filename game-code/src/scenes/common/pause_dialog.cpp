#include "scenes/common/pause_dialog.h"

CPauseDialog::CPauseDialog(const zant::CXmlNode& node) : CGuiDialogEx(node, nullptr, Closed) {}
CPauseDialog::~CPauseDialog() = default;

void CPauseDialog::SetModeView(GameMode) {}
void CPauseDialog::SetShopView() {}
