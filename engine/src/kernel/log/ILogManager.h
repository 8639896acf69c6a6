// Manager of the log (HTML or empty).
#pragma once

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "kernel/ILog.h"

namespace zant::kernel_impl {

class ILogManager : public core::ISingleton {
public:
  virtual core::singleton_ptr<ILog> GetLog() = 0;
};

}  // namespace zant::kernel_impl
