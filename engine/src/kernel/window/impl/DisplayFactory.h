// Where the window system gets its display when the caller gives it none: the real (SDL)
// display, unless a test, a tool or the kernel wiring sets another factory.
#pragma once

#include <memory>

#include "platform/window/IPlatformDisplay.h"

namespace zant::kernel_impl {

using display_factory = std::unique_ptr<platform::IPlatformDisplay> (*)();

// Null puts back the real display.
void SetDisplayFactory(display_factory factory);
display_factory GetDisplayFactory();

// A display from the factory; null when the factory made none.
std::unique_ptr<platform::IPlatformDisplay> MakeDisplay();

}  // namespace zant::kernel_impl
