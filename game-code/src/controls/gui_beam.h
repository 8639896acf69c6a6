// An image that can appear animated: its picture fades in over twice the appear time
// while an emitter travels in a straight line between two screen points (they do not
// follow the widget), stops emitting at the end and is dropped once its particles die.
#pragma once

#include <memory>
#include <string>

#include "core/vec2.h"
#include "gui/controls/CGuiImage.h"
#include "gui/controls/GuiControlCreator.h"

namespace zant {
class AEmitter;
}

class CGuiBeam : public zant::CGuiImage, public zant::GuiControlCreator<CGuiBeam> {
public:
  CGuiBeam(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver);
  ~CGuiBeam() override;

  // Not visible closes without animation; visible and animated restarts the appearance.
  void Show(bool visible, bool animated);
  // Cuts the appearance short: the picture keeps the transparency it reached.
  void StopAppear();
  // The picture's fade or the emitter still runs.
  bool IsAppearing() const;
  const std::shared_ptr<zant::AEmitter>& GetAppearEmitter() const { return _emitter; }

  bool DoUpdate(float dt) override;
  void DoRender() override;

private:
  zant::core::vec2 PathPoint(float share) const;

  std::string _emitter_alias;
  zant::core::vec2 _offset;
  float _appear_time = 0.0f;
  zant::core::vec2 _start;
  zant::core::vec2 _end;
  std::shared_ptr<zant::AEmitter> _emitter;
  float _elapsed = 0.0f;
};
