// An emitter control whose particles show only over the filled part of a vertical
// progress bar of the same container (named by "progress_bar_id"): the clip's top edge is
// the fill line. The emitter stays where it is; only the clip moves. Nothing runs or
// shows while the container opens or closes, without a container, or without the bar.
#pragma once

#include <string>

#include "gui/controls/CGuiEmitter.h"
#include "gui/controls/GuiControlCreator.h"

class CGuiProgressEmitter : public zant::CGuiEmitter, public zant::GuiControlCreator<CGuiProgressEmitter> {
public:
  CGuiProgressEmitter(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver);
  ~CGuiProgressEmitter() override;

  const std::string& GetProgressBarId() const { return _progress_bar_id; }

  bool Update(float dt) override;
  void Render() override;
  std::string Describe(zant::CXmlNode* node) override;
  zant::core::rect GetBounds() override;

private:
  bool ParentSettled() const;

  std::string _progress_bar_id;
};
