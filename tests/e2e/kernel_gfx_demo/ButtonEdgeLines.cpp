/*
 * Polls three buttons and flushes after each line, so a reader on a pipe sees the edge at once.
 */
#include "ButtonEdgeLines.h"

#include <ostream>

#include "kernel/IMouse.h"

namespace zant::demo {

void PrintButtonEdges(const IMouse& mouse, std::ostream& out) {
  for (int button = 0; button < 3; ++button) {
    if (mouse.IsButtonPressed(button)) out << "mouse_down button=" << button << std::endl;
    if (mouse.IsButtonReleased(button)) out << "mouse_up button=" << button << std::endl;
  }
}

}  // namespace zant::demo
