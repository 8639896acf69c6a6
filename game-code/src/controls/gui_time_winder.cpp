#include "controls/gui_time_winder.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/variant.h"

CGuiTimeWinder::CGuiTimeWinder(const zant::CXmlNode& node, zant::IGuiEventReceiver* receiver)
    : zant::CGuiWinder(node, receiver) {
  // The label's %s takes a string from the start: a frame drawn before the first update
  // must not format it with the base's number.
  ShowValue();
}

CGuiTimeWinder::~CGuiTimeWinder() = default;

int CGuiTimeWinder::WholeSeconds(float value) {
  // A countdown that overshoots zero reads 0:00; nothing negative or endless reaches
  // the unsigned format.
  if (!(value > 0.0f)) return 0;
  const double rounded = std::nearbyint(static_cast<double>(value));
  return rounded >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(rounded);
}

std::string CGuiTimeWinder::FormatTime(int seconds) {
  const unsigned s = seconds < 0 ? 0u : static_cast<unsigned>(seconds);
  const unsigned h = s / 3600u;
  const unsigned m = (s / 60u) % 60u;
  const unsigned x = s % 60u;
  char text[64];
  if (h != 0)
    std::snprintf(text, sizeof text, "%u:%02u:%02u", h, m, x);
  else
    std::snprintf(text, sizeof text, "%u:%02u", m, x);
  return text;
}

void CGuiTimeWinder::ShowValue() {
  const int s = WholeSeconds(GetCurrentValue());
  if (s == _last_shown_seconds) return;
  GetLabel().SetParam(zant::core::variant(FormatTime(s)));
  _last_shown_seconds = s;
}
