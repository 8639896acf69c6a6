// The adventure's top panel, shared by the game and shop scenes: lives or the timeless
// marker, the four resource counters, menu, city and trophy-room buttons (results 4, 5,
// 6), the lives feedback, the lack-of-resource blink and the trophy button's blink and
// glare.
#pragma once

#include <set>

#include "scenes/common/game_top_panel.h"
#include "systems/AObserver.h"

class CAdventureTopPanel : public AGameTopPanel, public zant::AObserver {
public:
  CAdventureTopPanel(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver);
  ~CAdventureTopPanel() override;

  void SetupForGame();
  void SetupForShop();
  void StartNoResourceBlink(const std::set<int>& resources);
  void StopNoResourceBlink();
  void ShowTrophyRoomGlare();

  // Written by the owners: the shop switches the trophy button's blink on, the game off.
  bool _trophy_blink_enabled = false;

protected:
  void StartDanger() override;
  void StopDanger() override;
  bool IsDangerEnabled() const override;
  void OnNotify(int event, const zant::core::variant& value1, const zant::core::variant& value2) override;
};
