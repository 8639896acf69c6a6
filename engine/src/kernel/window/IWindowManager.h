// Manager of the window.
#pragma once

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "kernel/IWindow.h"
#include "kernel/IWindowInternal.h"

namespace zant::kernel_impl {

// Gives access to the window through two interfaces, IWindow and IWindowInternal, each handed out
// as its own singleton_ptr.
class IWindowManager : public core::ISingleton {
public:
  virtual core::singleton_ptr<IWindow> GetWindow() = 0;
  virtual core::singleton_ptr<IWindowInternal> GetWindowInternal() = 0;
};

}  // namespace zant::kernel_impl
