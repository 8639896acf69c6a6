// The loop demo's command line: `loop_demo --frames N [--fps F] [--colour RRGGBB]`.
#pragma once

#include <cstdint>
#include <string>

namespace zant::demo {

struct LoopDemoOptions {
  unsigned frames = 0;          // frames to present before Update answers false; required
  float fps = 60.0f;            // the loop's limit (0: none, negative: unpaced)
  uint32_t colour = 0x2060A0;   // RGB the screen is cleared to
  // A mode that puts widgets on the screen joins here as its own flag.
};

// False with a reason in `error` for anything but the usage above.
bool ParseLoopDemoOptions(int argc, const char* const* argv, LoopDemoOptions& options, std::string& error);

}  // namespace zant::demo
