#include "ToolServices.h"

#include "kernel/kernel.h"
#include "os/os.h"

namespace zant::zpak {

ToolServices::ToolServices() : _previous_io(os::io.Slot()), _previous_log(kernel::log.Slot()) {
  os::io.Set({&_io, &_alive});
  kernel::log.Set({&_log, &_alive});
}

ToolServices::~ToolServices() {
  os::io.Set(_previous_io);
  kernel::log.Set(_previous_log);
}

}  // namespace zant::zpak
