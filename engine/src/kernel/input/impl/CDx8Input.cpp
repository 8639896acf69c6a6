/*
 * Owns the platform input with one mouse and one keyboard, and updates both at the start of a
 * frame. The mouse and keyboard objects exist even when the platform input is missing, so queries
 * and getters need no null checks. Reacquire opens a short window that BeginFrame passes on to the
 * keyboard. CreateInputSystem wraps the whole in a singleton seen as IInputManager.
 */
#include "kernel/input/impl/CDx8Input.h"

#include "kernel/SafeLog.h"
#include "kernel/input/impl/InputLog.h"
#include "kernel/kernel.h"
#include "platform/Backends.h"

namespace zant::kernel_impl {

CDx8Input::CDx8Input(const Desc& desc, std::unique_ptr<platform::IPlatformInput> input)
    : _window(kernel::window.IsAlive() ? kernel::window->GetHandle() : nullptr) {
  // Made before the check on input, because the other methods dereference both pointers
  // unconditionally.
  _mouse = std::make_unique<CDx8Mouse>(_window);
  _keyboard = std::make_unique<CDx8Keyboard>();

  log::Trace("Input system (DirectInput 8.1) creating...");
  if (!input) {
    WarnInput("Error: failed to create DirectInput (error code %X).", platform::InputResult::NoDevice);
    return;
  }
  _input = std::move(input);
  // A window in the description takes precedence for cooperation only; the mouse was still
  // constructed with the engine window.
  const window_handle cooperation_window = desc.window != nullptr ? desc.window : _window;

  _mouse->CreateDevice(*_input, cooperation_window);
  _mouse->SetSpeed(desc.mouse_speed);
  // 0 leaves the buttons as they are, 1 sets them unswapped and any other value swaps them.
  if (desc.mouse_buttons != 0) _mouse->SetButtonsSwapped(desc.mouse_buttons != 1);

  _keyboard->CreateDevice(*_input, cooperation_window);
}

CDx8Input::~CDx8Input() {
  log::Trace("Input system (DirectInput 8.1) destroying...");
  // The devices go before the input system that made them.
  _mouse.reset();
  _keyboard.reset();
  _input.reset();
}

bool CDx8Input::IsAnyPressed() const { return _mouse->IsAnyButtonPressed() || _keyboard->IsAnyKeyPressed(); }

bool CDx8Input::IsAnyDown() const { return _mouse->IsAnyButtonDown() || _keyboard->IsAnyKeyDown(); }

// Each call starts the 100 ms over, so repeated calls extend the window.
void CDx8Input::Reacquire() { _reacquire.Restart(kReacquireMs); }

void CDx8Input::BeginFrame() {
  // The mouse is updated even without a platform input; the keyboard is not.
  _mouse->Update();
  if (!_input) return;
  bool reacquiring = false;
  if (_reacquire.IsRunning() && !_reacquire.IsExpired()) {
    reacquiring = true;
  } else {
    // Reached when the window has run out or was never opened; later frames then count as normal
    // polling.
    _reacquire.Stop();
  }
  _keyboard->Update(reacquiring);
}

core::singleton_ptr<IInput> CDx8Input::GetInput() { return {static_cast<IInput*>(this), AliveFlag()}; }

core::singleton_ptr<IInputInternal> CDx8Input::GetInputInternal() {
  return {static_cast<IInputInternal*>(this), AliveFlag()};
}

// The handle carries this object's alive flag, as the mouse lives exactly as long as the input
// system.
core::singleton_ptr<IMouse> CDx8Input::GetMouse() { return {static_cast<IMouse*>(_mouse.get()), AliveFlag()}; }

core::singleton_ptr<IKeyboard> CDx8Input::GetKeyboard() {
  return {static_cast<IKeyboard*>(_keyboard.get()), AliveFlag()};
}

core::singleton_ptr<IInputManager> CreateInputSystem(const InputPartDesc& desc) {
  return CreateInputSystem(desc, platform::CreateInput(desc.backend));
}

core::singleton_ptr<IInputManager> CreateInputSystem(const InputPartDesc& desc,
                                                     std::unique_ptr<platform::IPlatformInput> input) {
  return core::singleton<CDx8Input>::Create<IInputManager>(desc, std::move(input));
}

}  // namespace zant::kernel_impl
