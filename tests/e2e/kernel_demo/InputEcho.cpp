/*
 * Builds one frame's text by polling each input source in a fixed order, not in order of arrival.
 * Only PopChar changes anything here; the edge and wheel queries are const reads.
 */
#include "InputEcho.h"

namespace zant::demo {

std::vector<std::string> EchoFrameInput(IKeyboard& keyboard, const IMouse& mouse) {
  std::vector<std::string> lines;
  // A key with both edges in one frame gives two lines, down before up, whichever happened first.
  for (int key = 0; key < 256; ++key) {
    if (keyboard.IsKeyPressed(key)) lines.push_back("key " + std::to_string(key) + " down");
    if (keyboard.IsKeyReleased(key)) lines.push_back("key " + std::to_string(key) + " up");
  }
  while (keyboard.HasChars()) {
    const uint32_t c = keyboard.PopChar();
    if (c == 0) break;  // HasChars and PopChar disagreeing must not hang the frame
    lines.push_back("char " + std::to_string(c));
  }
  for (int button = 0; button < 3; ++button) {
    if (mouse.IsButtonPressed(button)) lines.push_back("button " + std::to_string(button) + " down");
    if (mouse.IsButtonReleased(button)) lines.push_back("button " + std::to_string(button) + " up");
  }
  if (const int wheel = mouse.GetWheel(); wheel != 0) lines.push_back("wheel " + std::to_string(wheel));
  return lines;
}

}  // namespace zant::demo
