/*
 * Turns the mouse and keyboard state SDL keeps into the engine's layouts. Both GetState overloads
 * clear their output first and then ask CanRead, so a refused poll leaves nothing held.
 * SetDataFormat has to succeed before Acquire, and a foreground device that loses the focus must
 * be acquired again.
 */
#include "platform/input/sdl/CSdlInputDevice.h"

#include <SDL.h>

#include "platform/input/sdl/SdlScanCodes.h"
#include "platform/input/sdl/SdlWheel.h"

namespace zant::platform {

InputResult CSdlInputDevice::SetDataFormat(InputDevice format) {
  if (format != _kind) return InputResult::InvalidArgument;
  _format = format;
  _format_set = true;
  return InputResult::Ok;
}

InputResult CSdlInputDevice::SetCooperativeLevel(void* window, uint8_t flags) {
  const bool foreground = (flags & kInputForeground) != 0;
  const bool background = (flags & kInputBackground) != 0;
  // Exactly one of the two bits must be set: flags 5 (foreground, non-exclusive) pass, while 3
  // (both) and 4 (neither) are refused.
  if (window == nullptr || foreground == background) return InputResult::InvalidArgument;
  _foreground = foreground;
  return InputResult::Ok;
}

// SDL answers null when none of the program's windows has keyboard focus; the mouse goes by this
// test too.
bool CSdlInputDevice::HasUser() const { return SDL_GetKeyboardFocus() != nullptr; }

InputResult CSdlInputDevice::Acquire() {
  if (!_format_set) return InputResult::InvalidArgument;
  if (_foreground && !HasUser()) return InputResult::OtherApplicationHasPriority;
  _acquired = true;
  return InputResult::Ok;
}

InputResult CSdlInputDevice::CanRead(InputDevice format) {
  if (!_format_set || _format != format) return InputResult::InvalidArgument;
  // The acquisition is dropped, not just withheld, so regaining focus is not enough without a new
  // Acquire.
  if (_foreground && !HasUser()) _acquired = false;
  return _acquired ? InputResult::Ok : InputResult::NotAcquired;
}

InputResult CSdlInputDevice::GetState(MouseState& state) {
  state = MouseState{};
  // Each poll starts a new sum, read or not.
  const int wheel = TakeSdlWheel();
  const InputResult result = CanRead(InputDevice::Mouse);
  if (result != InputResult::Ok) return result;
  // SDL restarts its movement count at each call, so another caller of this function would take
  // movement away from this device.
  SDL_GetRelativeMouseState(&state.dx, &state.dy);
  const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
  // SDL numbers middle 2 and right 3.
  const Uint32 masks[4] = {SDL_BUTTON_LMASK, SDL_BUTTON_RMASK, SDL_BUTTON_MMASK, SDL_BUTTON_X1MASK};
  for (size_t i = 0; i < state.buttons.size(); ++i) state.buttons[i] = (buttons & masks[i]) != 0 ? kInputDown : 0;
  state.wheel = wheel;
  return InputResult::Ok;
}

InputResult CSdlInputDevice::GetState(KeyboardState& state) {
  state.fill(0);
  const InputResult result = CanRead(InputDevice::Keyboard);
  if (result != InputResult::Ok) return result;
  int count = 0;
  // The array belongs to SDL and must not be freed; it is indexed by SDL scancode.
  const Uint8* keys = SDL_GetKeyboardState(&count);
  for (int scancode = 0; scancode < count; ++scancode) {
    Set1Key key;
    // Held keys without a set-1 code are left out.
    if (keys[scancode] != 0 && SdlScancodeToSet1(scancode, key))
      state[static_cast<size_t>(Set1Index(key))] = kInputDown;
  }
  return InputResult::Ok;
}

}  // namespace zant::platform
