// Local time and message boxes (os::sys).
#pragma once

#include "os/SystemTime.h"

namespace zant {

class IOsSys {
public:
  virtual void GetLocalTime(SystemTime* time) = 0;
  // kind 2 is an error box. Returns when the box is closed; never blocks headless,
  // under CI or without a display.
  virtual void ShowMessage(int kind, const char* text, const char* caption) = 0;

  virtual ~IOsSys() = default;
};

}  // namespace zant
