/*
 * Logs cursor calls as text, keeping hidden and shape apart.
 */
#include "platform/window/headless/CRecordingCursor.h"

#include <utility>

namespace zant::platform {

void CRecordingCursor::ShowCursor(bool show) {
  _calls.push_back(show ? "ShowCursor(true)" : "ShowCursor(false)");
  _hidden = !show;
}

void CRecordingCursor::SetCursorShape(int shape) {
  _calls.push_back("SetCursorShape(" + std::to_string(shape) + ")");
  // An out-of-range shape is logged, yet the previous shape and visibility stay.
  if (shape >= 0 && shape < kCursorShapeCount) _shape = shape;
}

std::vector<std::string> CRecordingCursor::Take() { return std::exchange(_calls, {}); }

}  // namespace zant::platform
