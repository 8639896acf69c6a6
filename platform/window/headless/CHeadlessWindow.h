// A window on data: events and messages come from a script that tests fill, the drawable
// is the requested size (the desktop size in full screen) unless a test sets it, its
// device records, and the cursor is scripted (warps are recorded). Any host window is
// accepted, so child windows can be tested here.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "platform/window/IPlatformWindow.h"

namespace zant::platform {

inline constexpr WindowSize kHeadlessDesktopSize{1920, 1080};

struct CursorWarp {
  int x = 0;
  int y = 0;
};

// One SetMode call as it was made.
struct WindowModeRecord {
  bool fullscreen = false;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

inline bool operator==(const WindowModeRecord& a, const WindowModeRecord& b) {
  return a.fullscreen == b.fullscreen && a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

class CHeadlessWindow final : public IPlatformWindow {
public:
  explicit CHeadlessWindow(const WindowDesc& desc, WindowSize desktop = kHeadlessDesktopSize);
  CHeadlessWindow(const CHeadlessWindow&) = delete;
  CHeadlessWindow& operator=(const CHeadlessWindow&) = delete;

  bool PollMessage(WindowMessage& message) override;
  bool PollEvent(WindowEvent& event) override;
  // Records the call; the drawable becomes the desktop's size or the windowed size.
  void SetMode(bool fullscreen, int x, int y, int width, int height) override;
  bool IsFullscreen() const override { return _fullscreen; }
  void Destroy() override;
  bool IsDestroyed() const override { return _destroyed; }
  WindowSize DrawableSize() const override { return _drawable; }
  void SetBackBufferSize(WindowSize size) override { _back_buffer = size; }
  Presentation GetPresentation() const override;
  std::unique_ptr<IGraphicsDevice> CreateGraphicsDevice(std::string* why) override;
  CursorPosition GetCursorPosition() override;
  void SetCursorPosition(int x, int y) override;

  // Queues an event or a message behind those already scripted. Once the window is
  // destroyed, messages are dropped.
  void Push(const WindowEvent& event) { _events.push_back(event); }
  void Push(const WindowMessage& message);
  // What DrawableSize answers until the next SetMode (a window manager that chose
  // another size).
  void SetDrawableSize(WindowSize size) { _drawable = size; }
  // What GetCursorPosition answers from now on.
  void SetCursor(const CursorPosition& cursor) { _cursor = cursor; }
  // The last SetCursorPosition; none before the first.
  const std::optional<CursorWarp>& LastWarp() const { return _last_warp; }
  // The record the window was made with, and every SetMode since, in order.
  const WindowDesc& Desc() const { return _desc; }
  const std::vector<WindowModeRecord>& Modes() const { return _modes; }
  // Expires when this object is destroyed (CHeadlessDisplay::LastWindow uses it).
  std::weak_ptr<const void> LifeToken() const { return _life; }

private:
  WindowDesc _desc;
  WindowSize _desktop;
  WindowSize _drawable;
  WindowSize _back_buffer;  // none set: the drawable's own size
  bool _fullscreen;
  bool _destroyed = false;
  std::deque<WindowEvent> _events;
  std::deque<WindowMessage> _messages;
  std::vector<WindowModeRecord> _modes;
  CursorPosition _cursor;
  std::optional<CursorWarp> _last_warp;
  std::shared_ptr<const void> _life;
};

}  // namespace zant::platform
