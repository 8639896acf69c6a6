/*
 * Reads the arguments left to right into a local copy and hands it over only once all were
 * accepted, so an error halfway leaves the caller's options as they were.
 */
#include "KernelDemoOptions.h"

#include "DemoOptions.h"

namespace zant::demo {

bool ParseKernelDemoOptions(int argc, const char* const* argv, KernelDemoOptions& options, std::string& error) {
  KernelDemoOptions parsed;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // A trailing --frames without a value falls through to the error branch.
    if (argument == "--frames" && i + 1 < argc) {
      if (!ParseFrameCount(argv[++i], parsed.frames, error)) return false;
    } else if (argument == "--echo-input") {
      parsed.echo_input = true;
    } else {
      error = "unknown or incomplete argument '" + argument + "'";
      return false;
    }
  }
  options = parsed;
  return true;
}

}  // namespace zant::demo
