// This frame's input as text lines, the way the kernel demo echoes it: key edges, typed
// characters, mouse-button edges and wheel steps, in that order.
#pragma once

#include <string>
#include <vector>

#include "kernel/IKeyboard.h"
#include "kernel/IMouse.h"

namespace zant::demo {

// Pops the keyboard's characters. Keys 0..255 and buttons 0..2 are read.
std::vector<std::string> EchoFrameInput(IKeyboard& keyboard, const IMouse& mouse);

}  // namespace zant::demo
