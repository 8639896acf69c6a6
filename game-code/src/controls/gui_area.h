// An invisible rectangle of a layout: it draws nothing, takes the mouse inside its
// rectangle (edges included) so the dialog hears enter, leave and hold, and marks a region
// a dialog can look up by id. Clicks are not reported.
#pragma once

#include <string>

#include "gui/controls/CGuiControl.h"
#include "gui/controls/GuiControlCreator.h"

class CGuiArea : public zant::CGuiControl, public zant::GuiControlCreator<CGuiArea> {
public:
  CGuiArea(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver);
  ~CGuiArea() override;

  bool DoUpdate(float dt) override;
  void DoRender() override {}
  std::string Describe(zant::CXmlNode* node) override;
  zant::core::rect GetBounds() override;
};
