#include "platform/window/headless/CHeadlessWindow.h"

#include "platform/graphics/headless/CRecordingGraphicsDevice.h"

namespace zant::platform {

CHeadlessWindow::CHeadlessWindow(const WindowDesc& desc, WindowSize desktop) : _desc(desc), _desktop(desktop) {}

bool CHeadlessWindow::PollEvent(WindowEvent& event) {
  if (_events.empty()) return false;
  event = _events.front();
  _events.pop_front();
  return true;
}

WindowSize CHeadlessWindow::DrawableSize() const { return _desc.fullscreen ? _desktop : _desc.size; }

std::unique_ptr<IGraphicsDevice> CHeadlessWindow::CreateGraphicsDevice(std::string* /*why*/) {
  return std::make_unique<CRecordingGraphicsDevice>(DrawableSize());
}

CursorPosition CHeadlessWindow::GetCursorPosition() { return _cursor; }

void CHeadlessWindow::SetCursorPosition(int x, int y) {
  // A warp moves the cursor; whether it is inside stays as scripted.
  _cursor.x = x;
  _cursor.y = y;
  _last_warp = CursorWarp{x, y};
}

}  // namespace zant::platform
