// A mouse a driver places by hand: a position and three buttons, with this frame's edges
// against the previous frame once Poll is called. Published through kernel::mouse while it
// lives, over whatever mouse was there before (put back at the end), so widgets take the
// driver's input under the headless engine as well as on bare doubles.
#pragma once

#include "core/accessor.h"
#include "core/singleton_ptr.h"
#include "kernel/IMouse.h"

class DriverMouse final : public zant::IMouse {
public:
  DriverMouse();
  ~DriverMouse() override;
  DriverMouse(const DriverMouse&) = delete;
  DriverMouse& operator=(const DriverMouse&) = delete;

  void MoveTo(int x, int y) {
    _x = x;
    _y = y;
  }
  void Hold(int button, bool down);
  // Starts a frame: edges and movement are this frame's.
  void Poll();

  void SetSpeed(int) override {}
  int GetSpeed() const override { return 0; }
  bool IsInWindow() const override { return true; }
  void SetButtonsSwapped(bool) override {}
  void SetPosition(int x, int y) override { MoveTo(x, y); }
  zant::core::vec2 GetPosition() const override;
  void GetPosition(int* x, int* y) const override;
  int GetX() const override { return _x; }
  int GetY() const override { return _y; }
  void GetMovement(int* dx, int* dy) const override;
  int GetDeltaX() const override { return _polled_x - _last_x; }
  int GetDeltaY() const override { return _polled_y - _last_y; }
  int GetWheel() const override { return 0; }
  bool IsButtonPressed(int button) const override;
  bool IsAnyButtonPressed() const override;
  bool IsButtonReleased(int button) const override;
  bool IsAnyButtonReleased() const override;
  bool IsButtonDown(int button) const override;
  bool IsAnyButtonDown() const override;

private:
  static bool Valid(int button) { return button >= 0 && button < 3; }

  int _x = -1000;
  int _y = -1000;
  int _polled_x = -1000;
  int _polled_y = -1000;
  int _last_x = -1000;
  int _last_y = -1000;
  bool _held[3] = {};
  bool _down[3] = {};  // as polled this frame
  bool _was_down[3] = {};
  bool _alive = true;
  zant::core::singleton_ptr<zant::IMouse> _previous;
};
