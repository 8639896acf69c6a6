// A winder that shows its count as a time: "m:ss", or "h:mm:ss" from an hour up (hours
// unbounded). The label's string takes the text through one %s parameter. Only whole
// seconds are shown; a value below 0 shows 0:00.
#pragma once

#include "gui/controls/CGuiWinder.h"
#include "gui/controls/GuiControlCreator.h"

class CGuiTimeWinder : public zant::CGuiWinder, public zant::GuiControlCreator<CGuiTimeWinder> {
public:
  CGuiTimeWinder(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver);
  ~CGuiTimeWinder() override;

  // The text for a count of seconds (rounded ties to even; below 0 or NaN as 0).
  static int WholeSeconds(float value);
  static std::string FormatTime(int seconds);

protected:
  void ShowValue() override;

private:
  int _last_shown_seconds = -1;
};
