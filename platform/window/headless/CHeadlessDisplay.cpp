/*
 * Stands in for a real display with a stored desktop and scripted failures. Start and CreateWindow
 * first look for a reason to fail, then act. The caller owns each window made, so the display
 * keeps only a raw pointer and a weak token that tells whether it is still valid.
 */
#include "platform/window/headless/CHeadlessDisplay.h"

namespace zant::platform {

DesktopFacts DefaultHeadlessDesktop() {
  DesktopFacts facts;
  facts.screen_width = kHeadlessDesktopSize.width;
  facts.screen_height = kHeadlessDesktopSize.height;
  facts.bits_per_pixel = 32;
  facts.refresh_rate = 60;
  facts.work_right = facts.screen_width;
  facts.work_bottom = facts.screen_height;
  facts.monitors = 1;
  facts.has_dpi = true;
  facts.dpi_x = 96;
  facts.dpi_y = 96;
  const WindowSize sizes[] = {{640, 480},   {800, 600},  {1024, 768}, {1280, 720},
                              {1280, 1024}, {1600, 900}, {1920, 1080}};
  for (const WindowSize size : sizes) facts.modes.push_back(DisplayMode{size.width, size.height, 60, kFormatX8R8G8B8});
  return facts;
}

bool CHeadlessDisplay::Start(std::string* why) {
  if (!_start_failure.empty()) {
    if (why != nullptr) *why = _start_failure;
    return false;
  }
  _started = true;
  return true;
}

std::unique_ptr<IPlatformWindow> CHeadlessDisplay::CreateWindow(const WindowDesc& desc, std::string* why) {
  // An invalid size is reported ahead of the scripted failure.
  std::string failure = CheckWindowDesc(desc);
  if (failure.empty()) failure = _create_failure;
  if (!failure.empty()) {
    if (why != nullptr) *why = failure;
    return nullptr;
  }
  auto window = std::make_unique<CHeadlessWindow>(desc, WindowSize{_desktop.screen_width, _desktop.screen_height});
  _last_window = window.get();
  _last_window_life = window->LifeToken();
  return window;
}

// The token expires with the object, not with Destroy, so a destroyed window its owner still holds
// is returned.
CHeadlessWindow* CHeadlessDisplay::LastWindow() const { return _last_window_life.expired() ? nullptr : _last_window; }

}  // namespace zant::platform
