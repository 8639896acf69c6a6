/*
 * Feeds the input system from two shared sources, the fake OS cursor and a script of device state,
 * which tests edit between frames. Frame then has the system poll once.
 */
#include "support/ScriptedInput.h"

#include "kernel/input/impl/CDx8Input.h"
#include "kernel/kernel.h"
#include "platform/input/headless/CFakeInput.h"

namespace zant::test {

ScriptedInput::ScriptedInput() {
  kernel::window.Set({static_cast<IWindow*>(&_window), &_alive});
  kernel::window_internal.Set({static_cast<IWindowInternal*>(&_window), &_alive});
  // The fake device shares this script, so later edits reach it without another call.
  _manager = kernel_impl::CreateInputSystem({}, std::make_unique<platform::CFakeInput>(_script));
  kernel::input_internal.Set(_manager->GetInputInternal());
  kernel::mouse.Set(_manager->GetMouse());
  kernel::keyboard.Set(_manager->GetKeyboard());
}

ScriptedInput::~ScriptedInput() {
  kernel::keyboard.Reset();
  kernel::mouse.Reset();
  kernel::input_internal.Reset();
  _manager->Destroy();
  kernel::window_internal.Reset();
  kernel::window.Reset();
}

void ScriptedInput::MoveTo(int x, int y) { _os->cursor = {x, y}; }

void ScriptedInput::Hold(int button, bool down) {
  // Stays down over later frames until released with down = false.
  _script->mouse.mouse.buttons[static_cast<size_t>(button)] = down ? platform::kInputDown : 0;
}

void ScriptedInput::HoldKey(int key, bool down) {
  _script->keyboard.keys[static_cast<size_t>(key)] = down ? platform::kInputDown : 0;
}

void ScriptedInput::Type(int character) {
  WindowKeyEvent event;
  event.character = character;
  // Goes straight to the registered listener without waiting for Frame; with none registered it is
  // dropped.
  _window.SendKey(event);
}

// One wheel notch is 120 units, so -2 steps give -240.
void ScriptedInput::Wheel(int steps) { _script->mouse.mouse.wheel = steps * 120; }

void ScriptedInput::Frame() {
  kernel::input_internal->BeginFrame();
  // The wheel is a movement, not a state: left in place, it would turn again next frame.
  _script->mouse.mouse.wheel = 0;
}

}  // namespace zant::test
