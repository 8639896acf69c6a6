// The kernel demo's command line: `kernel_demo [--frames N] [--echo-input]`.
#pragma once

#include <string>

namespace zant::demo {

struct KernelDemoOptions {
  unsigned frames = 0;      // 0: run until Esc or a close
  bool echo_input = false;  // one stdout line per input event
};

// False with a reason in `error` for anything but the usage above.
bool ParseKernelDemoOptions(int argc, const char* const* argv, KernelDemoOptions& options, std::string& error);

}  // namespace zant::demo
