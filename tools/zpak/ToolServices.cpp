/*
 * Swaps the tool's services and log into the global slots, saving the old occupants first so the
 * destructor can restore them.
 */
#include "ToolServices.h"

#include "kernel/kernel.h"
#include "os/os.h"
#include "os/services/impl/CWin32Services.h"

namespace zant::zpak {

ToolServices::ToolServices()
    : _services(os_impl::CreateOsServices(Backend::Headless)),
      _previous_io(os::io.Slot()),
      _previous_log(kernel::log.Slot()) {
  os::io.Set(_services->GetIo());
  kernel::log.Set({&_log, &_alive});
}

ToolServices::~ToolServices() {
  // Restored before Destroy, so os::io never points at destroyed services.
  os::io.Set(_previous_io);
  kernel::log.Set(_previous_log);
  _services->Destroy();
}

}  // namespace zant::zpak
