/*
 * Runs the demo's frames one after another: each pass empties the event queue, draws and presents,
 * then sleeps out what is left of the frame. Events come first, so a close or Escape ends the loop
 * before that frame is drawn. The four device calls run in order and stop at the first one
 * refused, which Check names in the report.
 */
#include "DemoLoop.h"

namespace zant::demo {
namespace {

using platform::DeviceResult;
using platform::WindowEvent;
using platform::WindowEventType;

// Empties the event queue; true when the demo should end.
bool HandleEvents(platform::IPlatformWindow& window, std::ostream& report) {
  bool quit = false;
  WindowEvent event;
  // Keeps draining after a quit event, so events queued behind a close are still reported.
  while (window.PollEvent(event)) {
    switch (event.type) {
      case WindowEventType::Close:
        report << "window_demo: close" << std::endl;
        quit = true;
        break;
      case WindowEventType::FocusGained:
        report << "window_demo: focus gained" << std::endl;
        break;
      case WindowEventType::FocusLost:
        report << "window_demo: focus lost" << std::endl;
        break;
      case WindowEventType::KeyDown:
        // Escape's scan code with the extended flag set does not quit.
        if (event.scan_code == platform::kScanEscape && !event.extended) {
          report << "window_demo: escape" << std::endl;
          quit = true;
        }
        break;
      default:
        break;
    }
  }
  return quit;
}

bool Check(DeviceResult result, const char* call, std::ostream& report) {
  if (result == DeviceResult::Ok) return true;
  report << "window_demo: " << call << " failed: " << platform::DeviceResultName(result) << std::endl;
  return false;
}

}  // namespace

int RunDemoLoop(platform::IPlatformOs& os, platform::IPlatformWindow& window, platform::IGraphicsDevice& device,
                const DemoOptions& options, std::ostream& report) {
  for (unsigned frame = 0; options.frames == 0 || frame < options.frames; ++frame) {
    const uint32_t start = os.NowMs();
    if (HandleEvents(window, report)) return 0;
    if (!Check(device.BeginScene(), "BeginScene", report) ||
        !Check(device.Clear(platform::kClearTarget, kDemoColour, 1.0f, 0), "Clear", report) ||
        !Check(device.EndScene(), "EndScene", report) || !Check(device.Present(), "Present", report)) {
      return 1;
    }
    // Unsigned difference: right across the clock's wrap.
    const uint32_t spent = os.NowMs() - start;
    // A frame that took 5 ms sleeps 11; at 16 or more the test skips the subtraction, which would
    // wrap.
    if (spent < kFrameMs) os.SleepMs(kFrameMs - spent);
  }
  report << "window_demo: " << options.frames << " frames" << std::endl;
  return 0;
}

}  // namespace zant::demo
