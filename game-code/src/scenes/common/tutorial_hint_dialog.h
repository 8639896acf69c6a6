// Points the player at one place of the screen: darkens everything but an opening round
// the target, puts its text panel beside it where it fits best, rings it and makes the
// target's own pictures grow, pulse and shrink. Answers 2 on continue, 3 when the skip
// box is ticked. The owning scene opens, polls and closes it.
#pragma once

#include "gui/CGuiDialogEx.h"
#include "scenes/game/depots/hint_arrow_data.h"

class CTutorialHintDialog : public zant::CGuiDialogEx {
public:
  explicit CTutorialHintDialog(const zant::CXmlNode& node);
  ~CTutorialHintDialog() override;

  // False, changing nothing, for a place target without a position.
  bool SetTarget(const HintArrowData& target);
  void SetPage(int page);
  void ResetSkip();
};
