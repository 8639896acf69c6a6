/*
 * Takes the library's log events and hands their text to the engine log at the matching level.
 */
#include "kernel/graphics3d/impl/CIrrLogForwarder.h"

#include "kernel/SafeLog.h"

namespace zant::kernel_impl {

bool CIrrLogForwarder::OnEvent(const irr::SEvent& event) {
  if (event.EventType != irr::EET_LOG_TEXT_EVENT) return false;
  const char* text = event.LogEvent.Text ? event.LogEvent.Text : "";
  switch (event.LogEvent.Level) {
    case irr::ELL_ERROR:
      // The text is an argument, not the format, so percent signs in it print unchanged.
      log::Error("%s", text);
      break;
    case irr::ELL_WARNING:
      log::Warning("%s", text);
      break;
    case irr::ELL_INFORMATION:
      log::Message("%s", text);
      break;
    case irr::ELL_DEBUG:
      log::Debug("%s", text);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace zant::kernel_impl
