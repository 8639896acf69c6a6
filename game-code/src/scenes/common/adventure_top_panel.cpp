#include "scenes/common/adventure_top_panel.h"

CAdventureTopPanel::CAdventureTopPanel(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver)
    : AGameTopPanel(node, receiver), AObserver(101, 102, 103) {}
CAdventureTopPanel::~CAdventureTopPanel() = default;

void CAdventureTopPanel::SetupForGame() {}
void CAdventureTopPanel::SetupForShop() {}
void CAdventureTopPanel::StartNoResourceBlink(const std::set<int>&) {}
void CAdventureTopPanel::StopNoResourceBlink() {}
void CAdventureTopPanel::ShowTrophyRoomGlare() {}
void CAdventureTopPanel::StartDanger() {}
void CAdventureTopPanel::StopDanger() {}
bool CAdventureTopPanel::IsDangerEnabled() const { return false; }
void CAdventureTopPanel::OnNotify(int, const zant::core::variant&, const zant::core::variant&) {}
