#include "scenes/common/game_top_panel.h"

AGameTopPanel::AGameTopPanel(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver)
    : CGuiDialogEx(node, receiver, Closed) {}
AGameTopPanel::~AGameTopPanel() = default;

void AGameTopPanel::SetLevelTime(float) {}
void AGameTopPanel::UpdateDanger(float, bool) {}
void AGameTopPanel::StopDangerCycle() {}
bool AGameTopPanel::IsDangerRunning() const { return false; }
bool AGameTopPanel::WasDangerSoundStarted() { return false; }
zant::core::vec2 AGameTopPanel::GetResourceIconPosition(int) const { return {}; }
void AGameTopPanel::ShowMultipliers(int, float) {}
void AGameTopPanel::HideMultipliers(bool) {}
