// A window on data: events come from a script that tests fill, the drawable is the
// requested size (the desktop size in full screen), and its device records.
#pragma once

#include <deque>

#include "platform/window/IPlatformWindow.h"

namespace zant::platform {

inline constexpr WindowSize kHeadlessDesktopSize{1920, 1080};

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

private:
  WindowDesc _desc;
  WindowSize _desktop;
  std::deque<WindowEvent> _events;
};

}  // namespace zant::platform
