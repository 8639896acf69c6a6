// Publishes the tool's os::io and kernel::log for its lifetime and puts back whatever
// was published before, so the tool's commands can also run inside a test.
#pragma once

#include "StdioIo.h"
#include "ToolLog.h"
#include "core/singleton_ptr.h"

namespace zant::zpak {

class ToolServices {
public:
  ToolServices();
  ~ToolServices();
  ToolServices(const ToolServices&) = delete;
  ToolServices& operator=(const ToolServices&) = delete;

  ToolLog& log() { return _log; }

private:
  StdioIo _io;
  ToolLog _log;
  bool _alive = true;
  core::singleton_ptr<IOsIo> _previous_io;
  core::singleton_ptr<ILog> _previous_log;
};

}  // namespace zant::zpak
