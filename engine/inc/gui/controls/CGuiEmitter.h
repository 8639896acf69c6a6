// EMITTER: a particle emitter of the particles system at the control's position. It
// never takes the mouse. The game's progress emitter derives from it.
#pragma once

#include <memory>
#include <string>

#include "gui/controls/CGuiControl.h"
#include "gui/controls/GuiControlCreator.h"

namespace zant {

class AEffect;
class AEmitter;

class CGuiEmitter : public CGuiControl, public GuiControlCreator<CGuiEmitter> {
public:
  CGuiEmitter(const CXmlNode& node, IGuiEventReceiver* receiver);
  ~CGuiEmitter() override;

  using AWidget::Start;

  // Each does nothing (or answers false) without an emitter.
  void Kill();
  void Start(bool restart);
  bool IsEmitting() const;
  void SetScale(float scale);
  void SetLoop(bool loop);
  void SetTransparency(float transparency);
  // A clone of the effect is attached.
  void AddEffect(const std::shared_ptr<AEffect>& effect);
  void RemoveAllEffects();
  const std::shared_ptr<AEmitter>& GetEmitter() const { return _emitter; }

  bool OnMoving(float& x, float& y) override;
  bool ContainsPoint(float, float) override { return false; }
  bool DoUpdate(float dt) override;
  void DoRender() override;
  // The 20 × 20 square around the position.
  core::rect GetBounds() override;
  std::string Describe(CXmlNode* node) override;

private:
  std::shared_ptr<AEmitter> _emitter;
};

}  // namespace zant
