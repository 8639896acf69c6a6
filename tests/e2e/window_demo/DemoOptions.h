// The window demo's command line: `window_demo [--frames N]`.
#pragma once

#include <string>

namespace zant::demo {

struct DemoOptions {
  unsigned frames = 0;  // 0: run until the window is closed or Esc is pressed
};

// False with a reason in `error` for anything but the usage above; N is 1 or more.
bool ParseDemoOptions(int argc, const char* const* argv, DemoOptions& options, std::string& error);

// A frame count of 1 or more, digits only; false with a reason in `error`.
bool ParseFrameCount(const char* text, unsigned& count, std::string& error);

}  // namespace zant::demo
