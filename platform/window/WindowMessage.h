// One window message, in the terms of the messages the engine's window procedure handles
// (activation, close, paint, set-cursor, mouse, keys). Each back end translates its own
// events into these; the headless one takes them from a script.
#pragma once

#include <cstdint>

namespace zant::platform {

enum class MessageType : uint8_t {
  None,         // an event this back end does not translate
  Activate,     // focus gained or lost, minimised or restored: active, minimized
  ActivateApp,  // the application as a whole gained or lost the user: active
  Close,        // the close button, or the system asking the program to quit
  Paint,        // the window was exposed
  SetCursor,    // the pointer moved over the window: in_client
  MouseMove,
  MouseButton,  // mouse_kind 1..6
  MouseWheel,   // wheel_delta
  KeyDown,
  KeyUp,
  SysKeyDown,  // a key pressed with Alt held (not AltGr)
  SysKeyUp,
};

// The mouse kinds of the window's mouse events.
enum MouseKind : int {
  kMouseMove = 0,
  kMouseRightDown = 1,
  kMouseMiddleDown = 2,
  kMouseLeftDown = 3,
  kMouseRightUp = 4,
  kMouseMiddleUp = 5,
  kMouseLeftUp = 6,
  kMouseWheel = 10,
};

struct WindowMessage {
  MessageType type = MessageType::None;
  // Activate / ActivateApp.
  bool active = false;
  bool minimized = false;
  // SetCursor: the pointer is over the client area.
  bool in_client = false;
  // Mouse messages: position in back-buffer pixels (through the presentation mapping).
  int x = 0;
  int y = 0;
  int mouse_kind = kMouseMove;
  // MouseWheel: steps × 120, positive away from the user.
  int wheel_delta = 0;
  // Key messages: PC set-1 scan code without the extended bit; the extended bit apart.
  int scan_code = 0;
  bool extended = false;
  bool repeated = false;
  // A UTF-16 unit typed with this key, or 0. Typed text arrives as KeyDown messages with
  // scan code 0 and the character; Backspace 8, Tab 9, Enter 13 and Esc 27 come with
  // their key-downs, repeats included (platform/input/sdl/CSdlCharacterTranslator).
  int character = 0;
  // SysKeyDown: the key is Enter (Alt+Enter toggles the window mode).
  bool is_return = false;
};

}  // namespace zant::platform
