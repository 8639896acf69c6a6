// The real input system over the fake platform devices, published as kernel::mouse and
// kernel::keyboard, so widget tests script frames as a player makes them: move the
// pointer, hold buttons and keys, type, then Frame() polls once. Positions are logical
// pixels (no graphics device: client = screen).
#pragma once

#include <memory>

#include "core/singleton_ptr.h"
#include "kernel/input/IInputManager.h"
#include "platform/input/headless/FakeInputScript.h"
#include "support/FakeClocks.h"
#include "support/FakeOsServices.h"
#include "support/StubEngineWindow.h"

namespace zant::test {

// A window that keeps the keyboard's character listener, as the engine window does.
class KeyListeningWindow final : public StubEngineWindow {
public:
  void AddKeyboardListener(WindowKeyListener listener) override { _key_listener = listener; }
  void RemoveKeyboardListener(WindowKeyListener listener) override {
    if (listener == _key_listener) _key_listener = {};
  }
  void SendKey(const WindowKeyEvent& event) const {
    if (_key_listener) _key_listener(event);
  }

private:
  WindowKeyListener _key_listener;
};

class ScriptedInput {
public:
  ScriptedInput();
  ~ScriptedInput();
  ScriptedInput(const ScriptedInput&) = delete;
  ScriptedInput& operator=(const ScriptedInput&) = delete;

  void MoveTo(int x, int y);
  void Hold(int button, bool down = true);  // 0 left, 1 right, 2 middle
  void HoldKey(int key, bool down = true);  // a set-1 scan code
  void Type(int character);                 // a key message with a character
  void Wheel(int steps);                    // this frame only
  // Polls the devices: edges are this frame's against the previous one.
  void Frame();

private:
  ScopedOsServices _os;
  KeyListeningWindow _window;
  FakeClocks _clocks;
  bool _alive = true;
  std::shared_ptr<platform::FakeInputScript> _script = std::make_shared<platform::FakeInputScript>();
  core::singleton_ptr<kernel_impl::IInputManager> _manager;
};

}  // namespace zant::test
