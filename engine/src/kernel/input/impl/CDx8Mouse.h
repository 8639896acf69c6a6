// Runs on platform::IPlatformInput: SDL2 input or the fake devices; no DirectInput is involved.
// The mouse: the position from the system cursor over the engine window, converted to the
// logical screen; buttons and wheel from the polled device. Owns the system mouse speed
// while the cursor is over the window and puts the user's back when it leaves.
#pragma once

#include <memory>

#include "kernel/IMouse.h"
#include "kernel/KernelDesc.h"
#include "platform/input/IPlatformInput.h"

namespace zant::kernel_impl {

class CDx8Mouse final : public IMouse {
public:
  // Reads the system speed, button setting and cursor; no device yet.
  explicit CDx8Mouse(window_handle window);
  // Puts back the user's speed when the game's differs, and releases the device.
  ~CDx8Mouse() override;
  CDx8Mouse(const CDx8Mouse&) = delete;
  CDx8Mouse& operator=(const CDx8Mouse&) = delete;

  // Makes, formats, sets up (background) and acquires the device; failures are logged
  // and leave it absent.
  void CreateDevice(platform::IPlatformInput& input, window_handle cooperation_window);
  // Once a frame: position, speed, buttons and wheel.
  void Update();

  void SetSpeed(int speed) override;
  int GetSpeed() const override { return _speed; }
  bool IsInWindow() const override { return _inside; }
  void SetButtonsSwapped(bool swapped) override;
  void SetPosition(int x, int y) override;
  core::vec2 GetPosition() const override;
  void GetPosition(int* x, int* y) const override;
  int GetX() const override { return _x; }
  int GetY() const override { return _y; }
  void GetMovement(int* dx, int* dy) const override;
  int GetDeltaX() const override { return _dx; }
  int GetDeltaY() const override { return _dy; }
  int GetWheel() const override { return _wheel; }
  bool IsButtonPressed(int button) const override;
  bool IsAnyButtonPressed() const override;
  bool IsButtonReleased(int button) const override;
  bool IsAnyButtonReleased() const override;
  bool IsButtonDown(int button) const override;
  bool IsAnyButtonDown() const override;

private:
  static constexpr int kButtons = 3;

  void ReadCursor();
  void UpdateSpeed();
  static void SwapButtons(platform::MouseState& state);

  std::unique_ptr<platform::IPlatformInputDevice> _device;
  bool _acquired = false;
  window_handle _window;
  int _x = 0;
  int _y = 0;
  int _dx = 0;
  int _dy = 0;
  int _wheel = 0;
  int _speed = 0;        // the game's, 1..20
  int _saved_speed = 0;  // the user's, put back when the cursor leaves
  bool _swapped = false;
  bool _inside = false;
  bool _was_inside = false;  // inside as of the last update
  platform::MouseState _previous;
  platform::MouseState _current;
};

}  // namespace zant::kernel_impl
