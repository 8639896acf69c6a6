// The mouse (kernel::mouse): the system cursor in logical screen pixels, and buttons and
// wheel polled once a frame. Buttons: 0 left, 1 right, 2 middle; others answer false.
// Without a device the buttons answer false and the position still works.
#pragma once

#include "core/vec2.h"

namespace zant {

class IMouse {
public:
  // The system mouse speed while the cursor is over the window: 0 = the system's own,
  // else clamped to 1..20.
  virtual void SetSpeed(int speed) = 0;
  virtual int GetSpeed() const = 0;
  virtual bool IsInWindow() const = 0;
  virtual void SetButtonsSwapped(bool swapped) = 0;
  // Moves the system cursor to a logical point; the movement becomes 0.
  virtual void SetPosition(int x, int y) = 0;
  virtual core::vec2 GetPosition() const = 0;
  virtual void GetPosition(int* x, int* y) const = 0;
  virtual int GetX() const = 0;
  virtual int GetY() const = 0;
  // This frame's movement.
  virtual void GetMovement(int* dx, int* dy) const = 0;
  virtual int GetDeltaX() const = 0;
  virtual int GetDeltaY() const = 0;
  // This frame's wheel steps, + away from the user.
  virtual int GetWheel() const = 0;
  virtual bool IsButtonPressed(int button) const = 0;
  virtual bool IsAnyButtonPressed() const = 0;
  virtual bool IsButtonReleased(int button) const = 0;
  virtual bool IsAnyButtonReleased() const = 0;
  virtual bool IsButtonDown(int button) const = 0;
  virtual bool IsAnyButtonDown() const = 0;

  virtual ~IMouse() = default;
};

}  // namespace zant
