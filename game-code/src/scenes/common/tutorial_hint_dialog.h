// Points the player at one place of the screen: darkens everything but an opening round
// the target, puts its text panel beside it where it fits best, rings it and makes the
// target's own pictures grow, pulse and shrink. Answers 2 on continue, 3 when the skip
// box is ticked. The owning scene opens, polls and closes it.
#pragma once

#include <memory>

#include "gui/CGuiDialogEx.h"
#include "scenes/game/depots/hint_arrow_data.h"

class CScreenFaderEx;

namespace zant {
class AEmitter;
}

class CTutorialHintDialog : public zant::CGuiDialogEx {
public:
  explicit CTutorialHintDialog(const zant::CXmlNode& node);
  ~CTutorialHintDialog() override;

  // False, changing nothing, for a place target without a position.
  bool SetTarget(const HintArrowData& target);
  void SetPage(int page);
  void ResetSkip();

  // The target pictures' animation: 0 growing, 1 pulsing, 2 shrinking, 3 done.
  int GetEffectsPhase() const { return _effects_phase; }
  const HintArrowData& GetTarget() const { return _target; }
  const CScreenFaderEx& GetFader() const { return *_fader; }
  const std::shared_ptr<zant::AEmitter>& GetHighlightEmitter() const { return _highlight_emitter; }

  // Opening and closing last as long as the fade.
  bool BeginOpening() override;
  bool IsOpeningDone() override;
  bool BeginClosing() override;
  bool IsClosingDone() override;
  void BeginRender() override;
  bool Update(float dt) override;
  void OnClick(zant::AWidget* control) override;

private:
  void PlaceRing();
  void ResetHighlight();
  void StepEffectsPhase();

  float _distance_to_target = 0.0f;
  float _base_emitter_size = 180.0f;
  std::unique_ptr<CScreenFaderEx> _fader;
  std::shared_ptr<zant::AEmitter> _highlight_emitter;
  HintArrowData _target;
  int _effects_phase = 0;
};
