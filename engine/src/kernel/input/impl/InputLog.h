// The input devices' log lines, written only while the log exists.
#pragma once

#include "platform/input/InputTypes.h"

namespace zant::kernel_impl {

// A warning whose format takes the result's code as %X.
void WarnInput(const char* format, platform::InputResult result);
void TraceInput(const char* format, platform::InputResult result);
// The error box of a device that cannot cooperate: "Error <code> is <name>".
void ShowInputError(platform::InputResult result);

}  // namespace zant::kernel_impl
