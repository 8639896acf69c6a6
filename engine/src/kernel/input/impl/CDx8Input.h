// Runs on platform::IPlatformInput: SDL2 input or the fake devices; no DirectInput is involved.
// The input system: owns the platform input, the mouse and the keyboard, polls them at
// the start of every frame and publishes them. Created after the graphics device (the
// mouse position needs it) and the window (the keyboard listens to its keys).
#pragma once

#include <memory>

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "core/timer.h"
#include "kernel/IInput.h"
#include "kernel/IInputInternal.h"
#include "kernel/KernelPartDescs.h"
#include "kernel/input/IInputManager.h"
#include "kernel/input/impl/CDx8Keyboard.h"
#include "kernel/input/impl/CDx8Mouse.h"
#include "platform/input/IPlatformInput.h"

namespace zant::kernel_impl {

class CDx8Input : public IInput,
                  public IInputInternal,
                  public core::singleton_provider<CDx8Input, IInputManager>,
                  public core::singleton<CDx8Input> {
public:
  using Desc = InputPartDesc;

  // A null `input` is an input system that could not start: logged, no devices.
  CDx8Input(const Desc& desc, std::unique_ptr<platform::IPlatformInput> input);
  ~CDx8Input() override;

  // IInput
  bool IsAnyPressed() const override;
  bool IsAnyDown() const override;

  // IInputInternal
  void Reacquire() override;
  void BeginFrame() override;
  void EndFrame() override {}

  // IInputManager
  core::singleton_ptr<IInput> GetInput() override;
  core::singleton_ptr<IInputInternal> GetInputInternal() override;
  core::singleton_ptr<IMouse> GetMouse() override;
  core::singleton_ptr<IKeyboard> GetKeyboard() override;

private:
  static constexpr uint32_t kReacquireMs = 100;

  window_handle _window;  // the engine window's handle
  std::unique_ptr<platform::IPlatformInput> _input;
  std::unique_ptr<CDx8Mouse> _mouse;
  std::unique_ptr<CDx8Keyboard> _keyboard;
  core::system_timer _reacquire;
};

// Creates the input system over the platform input of desc.backend.
core::singleton_ptr<IInputManager> CreateInputSystem(const InputPartDesc& desc);
// Creates it over the given platform input (tests, demos, a kernel that picks its back
// end); null is an input system that failed to start.
core::singleton_ptr<IInputManager> CreateInputSystem(const InputPartDesc& desc,
                                                     std::unique_ptr<platform::IPlatformInput> input);

}  // namespace zant::kernel_impl
