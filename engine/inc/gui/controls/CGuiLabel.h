// LABEL: a localised text of the current language in a layout. Takes neither keys nor
// the mouse; the owner reaches the label for texts, parameters and colours.
#pragma once

#include <string>

#include "gui/controls/CGuiControl.h"
#include "gui/controls/GuiControlCreator.h"
#include "objects/CLabel.h"

namespace zant {

class CGuiLabel : public CGuiControl, public GuiControlCreator<CGuiLabel> {
public:
  CGuiLabel(const CXmlNode& node, IGuiEventReceiver* receiver);
  ~CGuiLabel() override;

  CLabel& GetLabel() { return _label; }

  bool OnMoving(float& x, float& y) override;
  bool ContainsPoint(float x, float y) override;
  bool DoUpdate(float dt) override;
  void DoRender() override;
  core::rect GetBounds() override;
  std::string Describe(CXmlNode* node) override;
  std::string DescribeAttributes() override;

private:
  CLabel _label;
};

}  // namespace zant
