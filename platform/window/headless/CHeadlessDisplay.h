// A display on data: its desktop facts are set by tests (a 1920×1080 desktop until
// then), its start and window creation can be made to fail, and its windows are
// CHeadlessWindow, host windows included.
#pragma once

#include <memory>
#include <string>

#include "platform/window/IPlatformDisplay.h"
#include "platform/window/headless/CHeadlessWindow.h"

namespace zant::platform {

// 1920×1080×32 at 60 Hz, the work area the whole screen, 96 dpi, one monitor, and a
// list of common 32-bit modes up to the desktop's.
DesktopFacts DefaultHeadlessDesktop();

class CHeadlessDisplay final : public IPlatformDisplay {
public:
  CHeadlessDisplay() : _desktop(DefaultHeadlessDesktop()) {}

  bool Start(std::string* why) override;
  DesktopFacts GetDesktop() override { return _desktop; }
  // Windows see the desktop size set at the time they are made.
  std::unique_ptr<IPlatformWindow> CreateWindow(const WindowDesc& desc, std::string* why) override;

  void SetDesktop(const DesktopFacts& desktop) { _desktop = desktop; }
  // A non-empty reason makes Start, or CreateWindow, fail with it from now on.
  void SetStartFailure(const std::string& why) { _start_failure = why; }
  void SetCreateFailure(const std::string& why) { _create_failure = why; }
  bool Started() const { return _started; }
  // The window made last, so tests can script it while its owner holds it; null before
  // the first and once that window is gone.
  CHeadlessWindow* LastWindow() const;

private:
  DesktopFacts _desktop;
  std::string _start_failure;
  std::string _create_failure;
  bool _started = false;
  CHeadlessWindow* _last_window = nullptr;
  std::weak_ptr<const void> _last_window_life;
};

}  // namespace zant::platform
