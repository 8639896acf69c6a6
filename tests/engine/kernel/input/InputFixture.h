// The input system over the fake platform input, with the doubles it talks to: a
// window that keeps keyboard listeners, a graphics device that halves back-buffer
// pixels, an OS mouse that records speed calls, a recording log and a hand-driven
// system clock.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/IGraphics.h"
#include "kernel/IWindow.h"
#include "kernel/IWindowInternal.h"
#include "kernel/input/impl/CDx8Input.h"
#include "platform/input/headless/FakeInputScript.h"
#include "support/FakeClocks.h"
#include "support/FakeOsServices.h"
#include "support/RecordingLog.h"
#include "support/StubEngineWindow.h"

namespace zant::test {

// The OS mouse: speed calls and cursor moves recorded, the cursor set by the test.
class RecordingOsMouse final : public IOsMouse {
public:
  int GetMouseSpeed() override { return speed; }
  void SetMouseSpeed(int value) override {
    speed = value;
    calls.push_back("SetMouseSpeed " + std::to_string(value));
  }
  bool IsLeftButtonPrimary() override { return left_primary; }
  core::point GetCursorPos(window_handle, bool* in) override {
    if (in != nullptr) *in = inside;
    return cursor;
  }
  void SetCursorPos(window_handle window, const core::point& position) override;

  int speed = 10;
  bool left_primary = true;
  core::point cursor;
  bool inside = true;
  std::vector<std::string> calls;
};

// The engine window as the input sees it: a handle and keyboard listeners.
class ListeningWindow final : public StubEngineWindow {
public:
  window_handle GetHandle() const override { return const_cast<int*>(&_marker); }
  void AddKeyboardListener(WindowKeyListener listener) override { listeners.push_back(listener); }
  void RemoveKeyboardListener(WindowKeyListener listener) override;

  // A key message as the window hands it to its listeners.
  void Key(int kind, int scan_code, int character);

  std::vector<WindowKeyListener> listeners;

private:
  int _marker = 0;
};

class InputFixture : public ::testing::Test {
protected:
  InputFixture();
  ~InputFixture() override;

  // Creates the input system over the fake input (or none when `with_input` is false).
  kernel_impl::CDx8Input& Create(const kernel_impl::InputPartDesc& desc = {}, bool with_input = true);
  void Destroy();
  void Frame() { input->BeginFrame(); }
  IMouse& Mouse() { return *kernel_mouse.ptr; }
  IKeyboard& Keyboard() { return *kernel_keyboard.ptr; }
  platform::FakeDeviceScript& MouseScript() { return script->mouse; }
  platform::FakeDeviceScript& KeyboardScript() { return script->keyboard; }
  bool Logged(const std::string& kind, const std::string& text) const;

  ScopedRecordingLog log;
  ScopedOsServices os;
  RecordingOsMouse os_mouse;
  ListeningWindow window;
  FakeClocks clocks;
  std::shared_ptr<platform::FakeInputScript> script = std::make_shared<platform::FakeInputScript>();
  kernel_impl::CDx8Input* input = nullptr;
  core::singleton_ptr<IMouse> kernel_mouse;
  core::singleton_ptr<IKeyboard> kernel_keyboard;

private:
  bool _alive = true;
  std::unique_ptr<IGraphics> _graphics;
  core::singleton_ptr<kernel_impl::IInputManager> _manager;
};

}  // namespace zant::test
