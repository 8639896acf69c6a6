// One window event in our own terms, as IPlatformWindow::PollEvent hands it out.
#pragma once

#include <cstdint>

namespace zant::platform {

enum class WindowEventType : uint8_t {
  None,   // an event was taken that this back end does not translate
  Close,  // the close button, or the system asking the program to quit
  FocusGained,
  FocusLost,
  KeyDown,
  KeyUp,
  MouseMove,
  MouseButtonDown,
  MouseButtonUp,
  MouseWheel,
  Text,
};

enum class MouseButton : uint8_t { Left, Right, Middle, X1, X2 };

// Modifier bits held when a key or mouse event happened.
enum KeyModifier : uint8_t {
  kModShift = 1,
  kModCtrl = 2,
  kModAlt = 4,  // the left Alt; AltGr is kModAltGr, not Alt
  kModAltGr = 8,
};

struct WindowEvent {
  WindowEventType type = WindowEventType::None;
  // KeyDown / KeyUp: PC set-1 scan code without the extended bit, which is apart.
  uint8_t scan_code = 0;
  bool extended = false;
  bool repeated = false;
  uint8_t modifiers = 0;
  // Mouse events: client-area position in pixels; the button; wheel steps (+ away from
  // the user).
  int x = 0;
  int y = 0;
  MouseButton button = MouseButton::Left;
  int wheel_steps = 0;
  // Text: one Unicode code point.
  char32_t character = 0;
};

// Set-1 scan codes the programs test for by name.
inline constexpr uint8_t kScanEscape = 0x01;

}  // namespace zant::platform
