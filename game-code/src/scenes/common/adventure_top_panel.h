// The adventure's top panel, shared by the game and shop scenes: lives or the timeless
// marker, the four resource counters, menu, city and trophy-room buttons (results 4, 5,
// 6), the lives feedback, the lack-of-resource blink and the trophy button's blink and
// glare.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "core/timer.h"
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
  // Whether the lacking counters are lit now.
  bool IsNoResourceHighlighted() const { return _no_resource_highlight; }

  // Written by the owners: the shop switches the trophy button's blink on, the game off.
  bool _trophy_blink_enabled = false;

  bool DoUpdate(float dt) override;
  void DoOpen() override;
  void OnClick(zant::AWidget* control) override;
  void OnHintShown(const std::string& control_id, std::shared_ptr<zant::CGuiDialogEx> hint) override;

protected:
  void StartDanger() override;
  void StopDanger() override;
  bool IsDangerEnabled() const override;
  void OnNotify(int event, const zant::core::variant& value1, const zant::core::variant& value2) override;

private:
  // Publishes each counter's look (size by the largest amount, lit while it lacks) as the
  // player's auxiliary number of that resource.
  void RefreshResourceStyles();
  void ShowAddLife();
  void ShowTrophyButton(bool has_trophies);
  // Opens or closes a control of the layout at once; a missing one is logged.
  void SetOpen(const char* id, bool open);

  std::set<int> _lacking_resources;
  int32_t _no_resource_half_period = 0;
  int32_t _no_resource_blink_count = 0;
  int32_t _no_resource_blink_step = 0;
  bool _no_resource_highlight = false;
  zant::core::timer _no_resource_timer;
  std::string _trophy_glare_sound;
  bool _trophy_glare_pending = false;
  int32_t _resource_font_middle = 10000;
  int32_t _resource_font_small = 1000000;
  zant::core::timer _trophy_blink_timer;
  std::string _trophy_blink_sound;
};
