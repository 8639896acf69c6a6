// Manager of the OS services: one getter per published interface.
#pragma once

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "os/IOsIo.h"
#include "os/IOsKeyboard.h"
#include "os/IOsMouse.h"
#include "os/IOsRun.h"
#include "os/IOsSys.h"

namespace zant::os_impl {

class IOsServicesProvider : public core::ISingleton {
public:
  virtual core::singleton_ptr<IOsIo> GetIo() = 0;
  virtual core::singleton_ptr<IOsRun> GetRun() = 0;
  virtual core::singleton_ptr<IOsSys> GetSys() = 0;
  virtual core::singleton_ptr<IOsMouse> GetMouse() = 0;
  virtual core::singleton_ptr<IOsKeyboard> GetKeyboard() = 0;
};

}  // namespace zant::os_impl
