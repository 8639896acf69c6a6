// The game's help: pages of looping videos, the balls, the bonuses and the obstacles,
// each shown as available or not from the player's progress. Answers 4 back, 5 more games.
#pragma once

#include "gui/CGuiDialogEx.h"

class CHelpDialog : public zant::CGuiDialogEx {
public:
  explicit CHelpDialog(const zant::CXmlNode& node);
  ~CHelpDialog() override;

  // Enables the navigation for the current page and starts its videos.
  void UpdatePageControls();
};
