// What the cursor system is made with.
#pragma once

#include <string>

namespace zant {

struct CursorSystemDesc {
  std::string default_cursor;  // alias in the cursor cache
  bool custom_cursor = false;  // draw the cursor instead of the system's
};

}  // namespace zant
