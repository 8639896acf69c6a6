// Manager of the input devices.
#pragma once

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "kernel/IInput.h"
#include "kernel/IInputInternal.h"
#include "kernel/IKeyboard.h"
#include "kernel/IMouse.h"

namespace zant::kernel_impl {

// Access point to the input system's four interfaces. Each getter returns a singleton_ptr, whose
// holder can ask whether the object is still alive before using it.
class IInputManager : public core::ISingleton {
public:
  virtual core::singleton_ptr<IInput> GetInput() = 0;
  virtual core::singleton_ptr<IInputInternal> GetInputInternal() = 0;
  virtual core::singleton_ptr<IMouse> GetMouse() = 0;
  virtual core::singleton_ptr<IKeyboard> GetKeyboard() = 0;
};

}  // namespace zant::kernel_impl
