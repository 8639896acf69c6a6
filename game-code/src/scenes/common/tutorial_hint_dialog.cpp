#include "scenes/common/tutorial_hint_dialog.h"

CTutorialHintDialog::CTutorialHintDialog(const zant::CXmlNode& node) : CGuiDialogEx(node, nullptr, Closed) {}
CTutorialHintDialog::~CTutorialHintDialog() = default;

bool CTutorialHintDialog::SetTarget(const HintArrowData&) { return false; }
void CTutorialHintDialog::SetPage(int) {}
void CTutorialHintDialog::ResetSkip() {}
