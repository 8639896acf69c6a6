// The operating-system primitives the frame loop and failure handling need: a wrapping
// millisecond clock, a sleep and a message box. Created by CreateOs (platform/Backends.h);
// the caller owns it. Main thread only. None of its calls fails: a box that cannot be
// shown becomes one stderr line, "caption: text".
#pragma once

#include <cstdint>
#include <string>

namespace zant::platform {

enum class MessageBoxIcon { Information, Warning, Error };

class IPlatformOs {
public:
  virtual ~IPlatformOs() = default;

  // Milliseconds since an arbitrary start; wraps every 2^32 ms (about 49.7 days), so
  // callers compare times by unsigned difference, never by order.
  virtual uint32_t NowMs() = 0;
  virtual void SleepMs(uint32_t ms) = 0;
  // Blocks until dismissed only where a person can dismiss it: never in the headless back
  // end, never when CI is set or no display is known.
  virtual void ShowMessageBox(MessageBoxIcon icon, const std::string& caption, const std::string& text) = 0;
};

}  // namespace zant::platform
