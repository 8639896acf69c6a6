// The graphics demo's command line:
// `kernel_gfx_demo [--frames N] [--screenshot FILE.png] [--fullscreen] [--print-probes]`.
#pragma once

#include <string>

namespace zant::demo {

struct GfxDemoOptions {
  unsigned frames = 0;     // 0: run until the window is closed
  std::string screenshot;  // saved at the last frame's Present when set (needs --frames)
  bool fullscreen = false;
  bool print_probes = false;  // print the pattern's probe pixels and leave
  bool bridge = false;        // draw a lit pyramid through the 3D device bridge too
};

// False with a reason in `error` for anything but the usage above.
bool ParseGfxDemoOptions(int argc, const char* const* argv, GfxDemoOptions& options, std::string& error);

}  // namespace zant::demo
