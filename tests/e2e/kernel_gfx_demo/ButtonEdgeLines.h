// The "mouse_down button=B" and "mouse_up button=B" lines the GUI demos print with their
// events, in the frame whose input saw the edge (B: 0 left, 1 right, 2 middle). The input
// is read once a frame, so a press that comes and goes between two reads is never seen:
// a script holds a button until its line is printed instead of for a fixed while.
#pragma once

#include <iosfwd>

namespace zant {
class IMouse;
}

namespace zant::demo {

void PrintButtonEdges(const IMouse& mouse, std::ostream& out);

}  // namespace zant::demo
