// Opening web pages and documents with the desktop's handler (os::run). Nothing waits
// for the handler; both answer whether it could be started.
#pragma once

#include <string>

namespace zant {

class IOsRun {
public:
  // Only absolute http:// or https:// addresses are opened.
  virtual bool OpenUrl(const std::string& target) = 0;
  // Only an existing file or folder, given by an absolute path.
  virtual bool OpenPath(const char* path) = 0;

  virtual ~IOsRun() = default;
};

}  // namespace zant
