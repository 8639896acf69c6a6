// Where the window system gets its display from when the kernel gives it none: a factory
// set by whoever chooses the back end (the kernel wiring, a test, a demo).
#pragma once

#include <memory>

#include "platform/window/IPlatformDisplay.h"

namespace zant::kernel_impl {

using display_factory = std::unique_ptr<platform::IPlatformDisplay> (*)();

// Null puts back the default, which makes no display.
void SetDisplayFactory(display_factory factory);
display_factory GetDisplayFactory();

// A display from the factory; null when there is no factory or it made none.
std::unique_ptr<platform::IPlatformDisplay> MakeDisplay();

}  // namespace zant::kernel_impl
