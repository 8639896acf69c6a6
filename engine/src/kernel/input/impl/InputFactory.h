// Where the input system gets its platform input when the caller gives it none: the
// real (SDL) one, unless a test, a tool or the kernel wiring sets another factory.
#pragma once

#include <memory>

#include "platform/input/IPlatformInput.h"

namespace zant::kernel_impl {

using input_factory = std::unique_ptr<platform::IPlatformInput> (*)();

// Null puts back the real input.
void SetInputFactory(input_factory factory);
input_factory GetInputFactory();

// An input system from the factory; null when the factory made none.
std::unique_ptr<platform::IPlatformInput> MakeInput();

}  // namespace zant::kernel_impl
