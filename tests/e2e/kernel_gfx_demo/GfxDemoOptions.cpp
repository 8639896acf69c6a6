/*
 * Walks the arguments once, filling a local set of options, then checks the one rule that joins
 * two of them. The caller's options are assigned only when everything has passed, so a refusal
 * leaves them as they were.
 */
#include "GfxDemoOptions.h"

#include <cstring>

#include "DemoOptions.h"

namespace zant::demo {

bool ParseGfxDemoOptions(int argc, const char* const* argv, GfxDemoOptions& options, std::string& error) {
  GfxDemoOptions parsed;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool has_value = i + 1 < argc;
    if (argument == "--frames" && has_value) {
      if (!ParseFrameCount(argv[++i], parsed.frames, error)) return false;
    } else if (argument == "--screenshot" && has_value) {
      parsed.screenshot = argv[++i];
    } else if (argument == "--fullscreen") {
      parsed.fullscreen = true;
    } else if (argument == "--bridge") {
      parsed.bridge = true;
    } else if (argument == "--print-probes") {
      parsed.print_probes = true;
    } else {
      error = "unknown or incomplete argument '" + argument + "'";
      return false;
    }
  }
  // Checked after the loop because the two flags may come in either order.
  if (!parsed.screenshot.empty() && parsed.frames == 0) {
    error = "--screenshot needs --frames N: the shot is taken at the last frame";
    return false;
  }
  options = parsed;
  return true;
}

}  // namespace zant::demo
