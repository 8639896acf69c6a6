// The wrapping millisecond clock and the sleep. A part that only paces (the frame loop)
// takes this much of the OS; IPlatformOs is one.
#pragma once

#include <cstdint>

namespace zant::platform {

class IPlatformClock {
public:
  virtual ~IPlatformClock() = default;

  // Milliseconds since an arbitrary start; wraps every 2^32 ms (about 49.7 days), so
  // callers compare times by unsigned difference, never by order.
  virtual uint32_t NowMs() = 0;
  virtual void SleepMs(uint32_t ms) = 0;
};

}  // namespace zant::platform
