/*
 * Reads the loop demo's arguments into a local copy, with strict helpers for the fps and the
 * colour, then checks the rules between flags once all are known. The caller's options change only
 * on success.
 */
#include "LoopDemoOptions.h"

#include <cmath>
#include <cstdlib>

#include "DemoOptions.h"

namespace zant::demo {

namespace {

bool ParseFps(const char* text, float& fps, std::string& error) {
  char* end = nullptr;
  const float value = std::strtof(text, &end);
  // An unmoved end catches "fast" and empty text, a leftover character catches "60x", and the last
  // test catches "inf". Zero and negative numbers pass.
  if (end == text || *end != '\0' || !std::isfinite(value)) {
    error = "the fps must be a number, not '" + std::string(text) + "'";
    return false;
  }
  fps = value;
  return true;
}

bool ParseColour(const std::string& text, uint32_t& colour, std::string& error) {
  // Checking length and digits first keeps out signs and the 0x prefix that strtoul would accept,
  // and six digits cannot overflow.
  if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
    error = "the colour must be six hex digits RRGGBB, not '" + text + "'";
    return false;
  }
  colour = static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
  return true;
}

}  // namespace

bool ParseLoopDemoOptions(int argc, const char* const* argv, LoopDemoOptions& options, std::string& error) {
  LoopDemoOptions parsed;
  // Records that a flag was given, not its value, so --widgets with --colour 2060A0 is refused
  // although that is the default.
  bool plain_given = false;  // --frames or --colour
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool has_value = i + 1 < argc;
    if (argument == "--frames" && has_value) {
      plain_given = true;
      if (!ParseFrameCount(argv[++i], parsed.frames, error)) return false;
    } else if (argument == "--fps" && has_value) {
      if (!ParseFps(argv[++i], parsed.fps, error)) return false;
    } else if (argument == "--widgets") {
      parsed.widgets = true;
    } else if (argument == "--colour" && has_value) {
      plain_given = true;
      if (!ParseColour(argv[++i], parsed.colour, error)) return false;
    } else {
      error = "unknown or incomplete argument '" + argument + "'";
      return false;
    }
  }
  if (parsed.widgets && plain_given) {
    error = "--widgets runs until Escape and takes neither --frames nor --colour";
    return false;
  }
  // Also refuses a count of 0, which looks the same as no --frames.
  if (parsed.frames == 0 && !parsed.widgets) {
    error = "--frames N is required";
    return false;
  }
  options = parsed;
  return true;
}

}  // namespace zant::demo
