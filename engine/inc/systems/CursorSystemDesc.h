// What the cursor system is made with.
#pragma once

#include <string>

#include "kernel/Backend.h"

namespace zant {

struct CursorSystemDesc {
  std::string default_cursor;       // alias in the cursor cache
  bool custom_cursor = false;       // draw the cursor instead of the system's
  Backend backend = Backend::Real;  // whose OS cursor is shown
};

}  // namespace zant
