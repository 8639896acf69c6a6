// The states the input devices answer when polled, and the results of their calls.
#pragma once

#include <array>
#include <cstdint>

namespace zant::platform {

inline constexpr uint8_t kInputDown = 0x80;  // a button or key byte with this bit is held

// Immediate mouse state: movement since the last poll, the wheel and four button bytes
// (left, right, middle, X1). 16 bytes, as the engine's mouse keeps it.
struct MouseState {
  int32_t dx = 0;
  int32_t dy = 0;
  int32_t wheel = 0;  // 120 per step, + away from the user
  std::array<uint8_t, 4> buttons{};
};

// One byte per PC set-1 scan code; extended keys at code + 0x80.
using KeyboardState = std::array<uint8_t, 256>;

// The system device a device object reads; also the data format it is set to.
enum class InputDevice : uint8_t { Mouse, Keyboard };

// Cooperation flags: foreground devices answer only while the program has the user.
enum InputCooperation : uint8_t {
  kInputForeground = 1,
  kInputBackground = 2,
  kInputNonExclusive = 4,
  kInputExclusive = 8,
};

enum class InputResult : int32_t {
  Ok = 0,
  NotAcquired = 1,                  // never acquired, or unacquired: acquire and poll again
  InputLost = 2,                    // taken away (the program lost the user): reacquire
  OtherApplicationHasPriority = 3,  // a foreground device while another program has the user
  NoDevice = 4,                     // the system has no such device, or the input system is down
  InvalidArgument = 5,              // a call the device's format or set-up does not allow
};

// A fixed name for each result ("unknown input error" for other values).
const char* InputResultName(InputResult result);

}  // namespace zant::platform
