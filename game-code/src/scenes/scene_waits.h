// The conditions a flow's sub-step waits on, polled once a frame, and the read of a
// dialog's result that every scene's dispatch makes. An absent widget never holds a flow.
#pragma once

#include <memory>

#include "controls/screen_fader.h"
#include "gui/AResultable.h"
#include "gui/AWidget.h"

namespace scene_waits {

inline bool IsOpening(const std::shared_ptr<zant::AWidget>& widget) { return widget && widget->IsOpening(); }

inline bool IsClosing(const std::shared_ptr<zant::AWidget>& widget) {
  return widget && widget->GetOpenState() == zant::AWidget::Closing;
}

// Opening or closing: the widget is between two resting states.
inline bool IsMoving(const std::shared_ptr<zant::AWidget>& widget) { return IsOpening(widget) || IsClosing(widget); }

// Anything but closed.
inline bool IsShown(const std::shared_ptr<zant::AWidget>& widget) { return widget && widget->IsVisible(); }

inline bool IsFading(const std::shared_ptr<CScreenFader>& fader) { return fader && fader->IsFading(); }

// The result, set back to 0 so it is acted on once.
inline int TakeResult(zant::AResultable& resultable) {
  const int result = resultable.GetResult();
  resultable.SetResult(0);
  return result;
}

}  // namespace scene_waits
