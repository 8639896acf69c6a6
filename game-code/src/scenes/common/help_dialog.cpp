#include "scenes/common/help_dialog.h"

CHelpDialog::CHelpDialog(const zant::CXmlNode& node) : CGuiDialogEx(node, nullptr, Closed) {}
CHelpDialog::~CHelpDialog() = default;

void CHelpDialog::UpdatePageControls() {}
