// The OS cursor for tests and tools: records every call in order and keeps the state a
// real cursor would show.
#pragma once

#include <string>
#include <vector>

#include "platform/window/IPlatformCursor.h"

namespace zant::platform {

class CRecordingCursor final : public IPlatformCursor {
public:
  // "ShowCursor(true)", "SetCursorShape(3)", ...
  void ShowCursor(bool show) override;
  void SetCursorShape(int shape) override;

  const std::vector<std::string>& Calls() const { return _calls; }
  // The calls since the last Take, and forgets them.
  std::vector<std::string> Take();
  // Shown while neither hidden nor without an image.
  bool IsVisible() const { return !_hidden && _shape != kCursorShapeNone; }
  // The last shape set (the arrow before any); values that change nothing are not kept.
  int GetShape() const { return _shape; }

private:
  std::vector<std::string> _calls;
  bool _hidden = false;
  int _shape = 1;
};

}  // namespace zant::platform
