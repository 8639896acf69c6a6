// The states the input devices answer when polled, in DirectInput's terms.
#pragma once

#include <array>
#include <cstdint>

namespace zant::platform {

inline constexpr uint8_t kInputDown = 0x80;  // a button or key byte with this bit is held

// Immediate mouse state: movement since the last poll and four button bytes (left,
// right, middle, X1).
struct MouseState {
  int32_t dx = 0;
  int32_t dy = 0;
  int32_t wheel = 0;  // 120 per step, + away from the user
  std::array<uint8_t, 4> buttons{};
};

// One byte per PC set-1 scan code; extended keys at code + 0x80.
using KeyboardState = std::array<uint8_t, 256>;

enum class InputDevice : uint8_t { Mouse, Keyboard };

enum class InputResult : uint8_t {
  Ok,
  NotAcquired,  // never acquired, or unacquired: acquire and poll again
  InputLost,  // taken away (our window lost the focus): reacquire
  OtherApplicationHasPriority,  // cannot be acquired while another window has it
};

}  // namespace zant::platform
