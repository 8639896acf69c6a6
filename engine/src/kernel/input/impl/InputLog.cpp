/*
 * Reports a device result as a number in a log line or as a message box.
 */
#include "kernel/input/impl/InputLog.h"

#include <string>

#include "kernel/SafeLog.h"
#include "os/os.h"

namespace zant::kernel_impl {

namespace {

// The callers' formats print with %X, which takes an unsigned int.
unsigned Code(platform::InputResult result) { return static_cast<unsigned>(result); }

}  // namespace

void WarnInput(const char* format, platform::InputResult result) { log::Warning(format, Code(result)); }

void TraceInput(const char* format, platform::InputResult result) { log::Trace(format, Code(result)); }

void ShowInputError(platform::InputResult result) {
  if (!os::sys.IsAlive()) return;
  // The code is decimal here but hexadecimal in the log: 30 here is 1E there.
  const std::string text =
      "Error " + std::to_string(static_cast<int>(result)) + " is " + platform::InputResultName(result);
  constexpr int kErrorBox = 2;
  os::sys->ShowMessage(kErrorBox, text.c_str(), "Error info");
}

}  // namespace zant::kernel_impl
