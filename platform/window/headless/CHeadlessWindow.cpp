/*
 * Plays back two independent queues, messages and events, and answers size, mode and cursor
 * queries from stored fields. Destroy ends only part of this: messages stop, SetMode is ignored
 * and no device is made, while queued events and the cursor still work.
 */
#include "platform/window/headless/CHeadlessWindow.h"

#include "platform/graphics/headless/CRecordingGraphicsDevice.h"

namespace zant::platform {

CHeadlessWindow::CHeadlessWindow(const WindowDesc& desc, WindowSize desktop)
    : _desc(desc),
      _desktop(desktop),
      _drawable(desc.fullscreen ? desktop : desc.size),
      _fullscreen(desc.fullscreen),
      _life(std::make_shared<int>(0)) {}

bool CHeadlessWindow::PollMessage(WindowMessage& message) {
  if (_destroyed || _messages.empty()) return false;
  message = _messages.front();
  _messages.pop_front();
  return true;
}

void CHeadlessWindow::Push(const WindowMessage& message) {
  if (!_destroyed) _messages.push_back(message);
}

bool CHeadlessWindow::PollEvent(WindowEvent& event) {
  if (_events.empty()) return false;
  event = _events.front();
  _events.pop_front();
  return true;
}

void CHeadlessWindow::SetMode(bool fullscreen, int x, int y, int width, int height) {
  if (_destroyed) return;
  _modes.push_back(WindowModeRecord{fullscreen, x, y, width, height});
  _fullscreen = fullscreen;
  // Full screen ignores the given size, though the record keeps it.
  _drawable = fullscreen ? _desktop : WindowSize{width, height};
}

void CHeadlessWindow::Destroy() {
  _destroyed = true;
  _messages.clear();
}

Presentation CHeadlessWindow::GetPresentation() const {
  // Without a back buffer the drawable maps to itself at scale 1. For 800×600 on 1920×1080 the
  // scale is min(2.4, 1.8) = 1.8, giving a 1440×1080 image 240 pixels from the left.
  return ComputePresentation(_back_buffer.width > 0 && _back_buffer.height > 0 ? _back_buffer : _drawable, _drawable);
}

std::unique_ptr<IGraphicsDevice> CHeadlessWindow::CreateGraphicsDevice(std::string* why) {
  if (_destroyed) {
    if (why != nullptr) *why = "the window is destroyed";
    return nullptr;
  }
  return std::make_unique<CRecordingGraphicsDevice>(DrawableSize(), this);
}

CursorPosition CHeadlessWindow::GetCursorPosition() { return _cursor; }

void CHeadlessWindow::SetCursorPosition(int x, int y) {
  // A warp moves the cursor; whether it is inside stays as scripted.
  _cursor.x = x;
  _cursor.y = y;
  _last_warp = CursorWarp{x, y};
}

}  // namespace zant::platform
