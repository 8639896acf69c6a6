// The pause: one view per place it shows in, each with the music and sound volume bars
// and its own buttons. Answers by result (4 menu, 5 tourney, 6 blitz, 7 help, 8 restart,
// 9 back or Escape); a test sound plays once the sound volume has stood still 200 ms.
#pragma once

#include "gui/CGuiDialogEx.h"
#include "user/game_modes.h"

class CPauseDialog : public zant::CGuiDialogEx {
public:
  explicit CPauseDialog(const zant::CXmlNode& node);
  ~CPauseDialog() override;

  void SetModeView(GameMode mode);
  void SetShopView();
};
