/*
 * Holds the mouse in three stages: what the driver sets now, what the last Poll took over, and
 * what the Poll before it had. Buttons and movement compare the last two, so they change only in
 * Poll, while the position getters give the set position at once.
 */
#include "DriverMouse.h"

#include "kernel/kernel.h"

DriverMouse::DriverMouse() : _previous(zant::kernel::mouse.Slot()) { zant::kernel::mouse.Set({this, &_alive}); }

DriverMouse::~DriverMouse() {
  _alive = false;
  zant::kernel::mouse.Set(_previous);
}

void DriverMouse::Hold(int button, bool down) {
  if (Valid(button)) _held[button] = down;
}

// The old snapshot must be saved before the new one is taken. A button held and let go between two
// polls leaves no edge at all; one held across a single poll reads as pressed until the next.
void DriverMouse::Poll() {
  _last_x = _polled_x;
  _last_y = _polled_y;
  _polled_x = _x;
  _polled_y = _y;
  for (int i = 0; i < 3; ++i) {
    _was_down[i] = _down[i];
    _down[i] = _held[i];
  }
}

zant::core::vec2 DriverMouse::GetPosition() const {
  return zant::core::vec2(static_cast<float>(_x), static_cast<float>(_y));
}

void DriverMouse::GetPosition(int* x, int* y) const {
  if (x) *x = _x;
  if (y) *y = _y;
}

void DriverMouse::GetMovement(int* dx, int* dy) const {
  if (dx) *dx = GetDeltaX();
  if (dy) *dy = GetDeltaY();
}

bool DriverMouse::IsButtonPressed(int button) const { return Valid(button) && _down[button] && !_was_down[button]; }

bool DriverMouse::IsAnyButtonPressed() const {
  for (int i = 0; i < 3; ++i)
    if (IsButtonPressed(i)) return true;
  return false;
}

bool DriverMouse::IsButtonReleased(int button) const { return Valid(button) && !_down[button] && _was_down[button]; }

bool DriverMouse::IsAnyButtonReleased() const {
  for (int i = 0; i < 3; ++i)
    if (IsButtonReleased(i)) return true;
  return false;
}

bool DriverMouse::IsButtonDown(int button) const { return Valid(button) && _down[button]; }

bool DriverMouse::IsAnyButtonDown() const { return _down[0] || _down[1] || _down[2]; }
