// A window on data: events come from a script that tests fill, the drawable is the
// requested size (the desktop size in full screen), its device records, and the cursor
// is scripted (warps are recorded).
#pragma once

#include <deque>
#include <optional>

#include "platform/window/IPlatformWindow.h"

namespace zant::platform {

inline constexpr WindowSize kHeadlessDesktopSize{1920, 1080};

struct CursorWarp {
  int x = 0;
  int y = 0;
};

class CHeadlessWindow final : public IPlatformWindow {
public:
  explicit CHeadlessWindow(const WindowDesc& desc, WindowSize desktop = kHeadlessDesktopSize);

  bool PollEvent(WindowEvent& event) override;
  WindowSize DrawableSize() const override;
  std::unique_ptr<IGraphicsDevice> CreateGraphicsDevice(std::string* why) override;
  CursorPosition GetCursorPosition() override;
  void SetCursorPosition(int x, int y) override;

  // Queues an event behind those already scripted.
  void Push(const WindowEvent& event) { _events.push_back(event); }
  // What GetCursorPosition answers from now on.
  void SetCursor(const CursorPosition& cursor) { _cursor = cursor; }
  // The last SetCursorPosition; none before the first.
  const std::optional<CursorWarp>& LastWarp() const { return _last_warp; }

  // Not yet implemented: answers failure.
  bool PollMessage(WindowMessage&) override { return false; }
  void SetMode(bool, int, int, int, int) override {}
  bool IsFullscreen() const override { return false; }
  void Destroy() override {}
  bool IsDestroyed() const override { return false; }
  void SetBackBufferSize(WindowSize) override {}
  Presentation GetPresentation() const override { return {}; }

private:
  WindowDesc _desc;
  WindowSize _desktop;
  std::deque<WindowEvent> _events;
  CursorPosition _cursor;
  std::optional<CursorWarp> _last_warp;
};

}  // namespace zant::platform
