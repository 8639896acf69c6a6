// Publishes the engine's OS services (os::io) and the tool's log (kernel::log) for its
// lifetime and puts back whatever was published before, so the tool's commands can
// also run inside a test.
#pragma once

#include "ToolLog.h"
#include "core/singleton_ptr.h"
#include "os/services/IOsServicesProvider.h"

namespace zant::zpak {

class ToolServices {
public:
  ToolServices();
  ~ToolServices();
  ToolServices(const ToolServices&) = delete;
  ToolServices& operator=(const ToolServices&) = delete;

  tools::ToolLog& log() { return _log; }

private:
  core::singleton_ptr<os_impl::IOsServicesProvider> _services;
  tools::ToolLog _log{"zpak"};
  bool _alive = true;
  core::singleton_ptr<IOsIo> _previous_io;
  core::singleton_ptr<ILog> _previous_log;
};

}  // namespace zant::zpak
