/*
 * Gives graphics tests a window whose device creation, mode switch and close follow fields the
 * test sets. Size and mode requests are logged as text, and the mode switch and the close both
 * reach their callbacks through Dispatch.
 */
#include "support/FakeGraphicsWindow.h"

#include <algorithm>

namespace zant::test {

std::unique_ptr<platform::IGraphicsDevice> FakePlatformWindow::CreateGraphicsDevice(std::string* why) {
  if (refuse_device) {
    if (why != nullptr) *why = "no context for this window";
    return nullptr;
  }
  auto made = std::make_unique<platform::CRecordingGraphicsDevice>(DrawableSize(), this);
  made->SetFacts(facts);
  // The caller owns the device; this raw pointer is valid only while the caller keeps it.
  device = made.get();
  return made;
}

void FakeWindow::SetWindowed(bool value) {
  events.push_back("SetWindowed " + std::to_string(value ? 1 : 0));
  // Index 1 is windowed and 2 full screen: with available[2] false, SetWindowed(false) is logged
  // but changes nothing and runs no callback.
  if (value == windowed || !available[value ? 1 : 2]) return;
  windowed = value;
  Dispatch(window_callback_mode_changed);
}

void FakeWindow::SetSize(int mode, int width, int height) {
  events.push_back("SetSize " + std::to_string(mode) + " " + std::to_string(width) + "x" + std::to_string(height));
  sizes[Mode(mode)][0] = width;
  sizes[Mode(mode)][1] = height;
}

void FakeWindow::OffCallback(int kind, WindowCallback callback) {
  auto& list = callbacks[kind];
  const auto found = std::find(list.begin(), list.end(), callback);
  if (found != list.end()) list.erase(found);
}

bool FakeWindow::Dispatch(int kind) {
  // Walks a copy, so a callback may add or remove callbacks without invalidating the loop.
  const std::vector<WindowCallback> list = callbacks[kind];
  for (const WindowCallback& callback : list)
    if (callback()) return true;
  return false;
}

void FakeWindow::SendClose() {
  // With no close callbacks the close is accepted at once; otherwise one of them must answer true.
  if (!callbacks[window_callback_close].empty() && !Dispatch(window_callback_close)) return;
  closed = true;
}

bool FakeWindow::GetWorkArea(core::int_rect* area) const {
  if (!has_work_area) return false;
  *area = work_area;
  return true;
}

void FakeWindow::SetSizes(int windowed_w, int windowed_h, int full_w, int full_h) {
  sizes[1][0] = windowed_w;
  sizes[1][1] = windowed_h;
  sizes[2][0] = full_w;
  sizes[2][1] = full_h;
}

}  // namespace zant::test
