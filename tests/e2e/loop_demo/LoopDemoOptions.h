// The loop demo's command line: `loop_demo --frames N [--fps F] [--colour RRGGBB]`, or
// `loop_demo --widgets [--fps F]`.
#pragma once

#include <cstdint>
#include <string>

namespace zant::demo {

struct LoopDemoOptions {
  unsigned frames = 0;         // frames to present before Update answers false; required
  float fps = 60.0f;           // the loop's limit (0: none, negative: unpaced)
  uint32_t colour = 0x2060A0;  // RGB the screen is cleared to
  bool widgets = false;        // two widget halves until Escape, instead of frames and colour
};

// False with a reason in `error` for anything but the usage above.
bool ParseLoopDemoOptions(int argc, const char* const* argv, LoopDemoOptions& options, std::string& error);

}  // namespace zant::demo
