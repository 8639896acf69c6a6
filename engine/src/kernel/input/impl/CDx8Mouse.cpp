/*
 * Turns the system cursor and a polled mouse device into the mouse state of one frame. Update
 * first reads the cursor into a logical-screen position and its deltas, then hands the system
 * speed over when the cursor crosses the window edge, and last polls buttons and wheel. Pressed
 * and released are edges between the previous and current button states, so both must stay in
 * step. Position and speed need no device; without one the buttons and wheel read as idle.
 */
#include "kernel/input/impl/CDx8Mouse.h"

#include <algorithm>
#include <utility>

#include "core/picture.h"
#include "kernel/input/impl/InputLog.h"
#include "kernel/input/impl/InputPoll.h"
#include "kernel/kernel.h"
#include "os/os.h"

namespace zant::kernel_impl {

namespace {

using platform::InputResult;

// Device wheel units per reported step. The integer division in Update drops the remainder: 240
// gives 2 steps and 100 gives 0.
constexpr int kWheelStep = 120;
constexpr int kMinSpeed = 1;
constexpr int kMaxSpeed = 20;

// Indexes without a range check, so callers test the button number first.
bool Down(const platform::MouseState& state, int button) {
  return (state.buttons[static_cast<size_t>(button)] & platform::kInputDown) != 0;
}

// Back-buffer pixels to the logical screen; unchanged while no graphics device exists.
core::vec2 ToScreen(const core::point& p) {
  const auto x = static_cast<float>(p.x);
  const auto y = static_cast<float>(p.y);
  return kernel::graphics.IsAlive() ? kernel::graphics->ClientToScreen(x, y) : core::vec2(x, y);
}

}  // namespace

CDx8Mouse::CDx8Mouse(window_handle window) : _window(window) {
  if (os::mouse.IsAlive()) {
    // Both speeds start equal, so the destructor writes nothing unless they have come to differ
    // since.
    _speed = _saved_speed = os::mouse->GetMouseSpeed();
    _swapped = !os::mouse->IsLeftButtonPrimary();
  }
  core::point p;
  if (os::mouse.IsAlive()) p = os::mouse->GetCursorPos(_window, &_inside);
  const core::vec2 v = ToScreen(p);
  _x = static_cast<int>(v.x);
  _y = static_cast<int>(v.y);
  // Counted as the first update: otherwise the first frame inside would take the game's
  // speed, set just after, for the user's, and the user's would never come back.
  _was_inside = _inside;
}

CDx8Mouse::~CDx8Mouse() {
  if (_speed != _saved_speed && os::mouse.IsAlive()) os::mouse->SetMouseSpeed(_saved_speed);
  if (_device) _device->Unacquire();
  _device.reset();
}

void CDx8Mouse::CreateDevice(platform::IPlatformInput& input, window_handle cooperation_window) {
  InputResult result = input.CreateDevice(platform::InputDevice::Mouse, _device);
  if (result != InputResult::Ok) {
    WarnInput("Error: failed to create mouse (error code %X).", result);
    _device.reset();
    return;
  }
  result = _device->SetDataFormat(platform::InputDevice::Mouse);
  if (result != InputResult::Ok) {
    WarnInput("Error: failed to set mouse data format (error code %X).", result);
    _device.reset();
    return;
  }
  result = _device->SetCooperativeLevel(cooperation_window, platform::kInputBackground | platform::kInputNonExclusive);
  if (result != InputResult::Ok) {
    WarnInput("Error: failed to set mouse cooperative level (error code %X).", result);
    ShowInputError(result);
    _device.reset();
    return;
  }
  // A failed acquire is only traced and the device is kept, because PollDevice tries to acquire
  // again whenever a read fails.
  result = _device->Acquire();
  if (result != InputResult::Ok)
    TraceInput("Debug: failed to acquire mouse (error code %X).", result);
  else
    _acquired = true;
}

void CDx8Mouse::ReadCursor() {
  core::point p;
  if (os::mouse.IsAlive()) p = os::mouse->GetCursorPos(_window, &_inside);
  const core::vec2 v = ToScreen(p);
  // Rounded half up, then truncated toward zero as an int conversion does.
  const int x = static_cast<int>(v.x + 0.5f);
  const int y = static_cast<int>(v.y + 0.5f);
  // The deltas need the old position, so they are taken before it is overwritten.
  _dx = x - _x;
  _dy = y - _y;
  _x = x;
  _y = y;
}

// Acts only on a crossing. Entering saves the system speed afresh, since the user may have changed
// it while the cursor was outside. With a user speed of 10 and a game speed of 14, entering saves
// 10 and sets 14, and leaving sets 10 again.
void CDx8Mouse::UpdateSpeed() {
  if (!os::mouse.IsAlive()) return;
  if (_inside && !_was_inside) {
    _saved_speed = os::mouse->GetMouseSpeed();
    os::mouse->SetMouseSpeed(_speed);
  } else if (!_inside && _was_inside) {
    os::mouse->SetMouseSpeed(_saved_speed);
  }
}

void CDx8Mouse::Update() {
  // Kept for the change test at the end, because _was_inside is overwritten before that test runs.
  const bool was_inside = _was_inside;
  ReadCursor();
  UpdateSpeed();
  _was_inside = _inside;

  // Must come before the poll, which overwrites _current even when it fails.
  _previous = _current;
  if (PollDevice(_device.get(), _current)) {
    // Only the new state is swapped; the previous one was already swapped when it was current.
    if (_swapped) SwapButtons(_current);
    _wheel = _current.wheel / kWheelStep;
  } else {
    // Nothing held and no edges; last frame's wheel steps must not repeat.
    _previous = _current = platform::MouseState{};
    _wheel = 0;
  }
  // What the player does with the mouse may change what the screen shows.
  if (_dx != 0 || _dy != 0 || _wheel != 0 || _inside != was_inside || _current.buttons != _previous.buttons)
    core::picture::Changed();
}

void CDx8Mouse::SwapButtons(platform::MouseState& state) { std::swap(state.buttons[0], state.buttons[1]); }

void CDx8Mouse::SetSpeed(int speed) {
  // Zero asks for the user's saved speed. Other values are clamped, so 25 becomes 20 and -3
  // becomes 1.
  if (speed == 0) speed = _saved_speed;
  speed = std::clamp(speed, kMinSpeed, kMaxSpeed);
  if (speed == _speed) return;
  _speed = speed;
  if (os::mouse.IsAlive()) os::mouse->SetMouseSpeed(speed);
}

void CDx8Mouse::SetButtonsSwapped(bool swapped) {
  if (swapped == _swapped) return;
  // Both states are swapped so that a held button makes no false edge: a button down at index 0 in
  // both states is then down at index 1 in both.
  SwapButtons(_previous);
  SwapButtons(_current);
  _swapped = swapped;
}

void CDx8Mouse::SetPosition(int x, int y) {
  const auto fx = static_cast<float>(x);
  const auto fy = static_cast<float>(y);
  const core::vec2 v = kernel::graphics.IsAlive() ? kernel::graphics->ScreenToClient(fx, fy) : core::vec2(fx, fy);
  if (os::mouse.IsAlive()) os::mouse->SetCursorPos(_window, core::point(static_cast<int>(v.x), static_cast<int>(v.y)));
  _x = x;
  _y = y;
  // The jump must not count as movement, and the next ReadCursor measures from the new position.
  _dx = _dy = 0;
}

core::vec2 CDx8Mouse::GetPosition() const { return {static_cast<float>(_x), static_cast<float>(_y)}; }

void CDx8Mouse::GetPosition(int* x, int* y) const {
  if (x != nullptr) *x = _x;
  if (y != nullptr) *y = _y;
}

void CDx8Mouse::GetMovement(int* dx, int* dy) const {
  if (dx != nullptr) *dx = _dx;
  if (dy != nullptr) *dy = _dy;
}

bool CDx8Mouse::IsButtonPressed(int button) const {
  // The range test comes first because Down would index outside the button array. A bad number
  // answers false.
  return button >= 0 && button < kButtons && !Down(_previous, button) && Down(_current, button);
}

bool CDx8Mouse::IsButtonReleased(int button) const {
  return button >= 0 && button < kButtons && Down(_previous, button) && !Down(_current, button);
}

bool CDx8Mouse::IsButtonDown(int button) const { return button >= 0 && button < kButtons && Down(_current, button); }

bool CDx8Mouse::IsAnyButtonPressed() const {
  for (int button = 0; button < kButtons; ++button)
    if (IsButtonPressed(button)) return true;
  return false;
}

bool CDx8Mouse::IsAnyButtonReleased() const {
  for (int button = 0; button < kButtons; ++button)
    if (IsButtonReleased(button)) return true;
  return false;
}

bool CDx8Mouse::IsAnyButtonDown() const {
  for (int button = 0; button < kButtons; ++button)
    if (IsButtonDown(button)) return true;
  return false;
}

}  // namespace zant::kernel_impl
