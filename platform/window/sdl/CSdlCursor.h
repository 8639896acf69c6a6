// The OS cursor on SDL. SDL keeps one visibility, so "hidden" and "no image" are kept
// apart here and the cursor shows only while neither holds. Each SDL cursor is made on
// first use and freed with this object.
#pragma once

#include <array>

#include "platform/window/IPlatformCursor.h"

struct SDL_Cursor;

namespace zant::platform {

class CSdlCursor final : public IPlatformCursor {
public:
  CSdlCursor() = default;
  ~CSdlCursor() override;
  CSdlCursor(const CSdlCursor&) = delete;
  CSdlCursor& operator=(const CSdlCursor&) = delete;

  void ShowCursor(bool show) override;
  void SetCursorShape(int shape) override;

  // What SDL holds now (for tests): its visibility, whether its cursor is the one made
  // for the shape, and how many cursors were made.
  static bool IsShownBySdl();
  bool IsSdlCursorFor(int shape) const;
  int MadeCount() const;

private:
  void ApplyVisibility();

  bool _hidden = false;
  bool _no_image = false;
  std::array<SDL_Cursor*, 16> _cursors{};  // by SDL's system cursor number
};

}  // namespace zant::platform
