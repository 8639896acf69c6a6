// Captures the failure reporter's debug lines for the lifetime of the object.
#pragma once

#include <string>
#include <vector>

#include "core/failure.h"

namespace zant::test {

class DebugCapture {
public:
  DebugCapture();
  ~DebugCapture();
  DebugCapture(const DebugCapture&) = delete;
  DebugCapture& operator=(const DebugCapture&) = delete;

  const std::vector<std::string>& Lines() const;

private:
  core::debug_output _previous;
};

}  // namespace zant::test
