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

  // The same clock in microseconds, not wrapping: NowMs() reads the low 32 bits of
  // NowUs() / 1000. A clock without a finer reading leaves this default.
  virtual uint64_t NowUs() { return uint64_t{NowMs()} * 1000u; }
  // Sleeps until NowUs() reaches deadline_us (at once when it has). False, without
  // sleeping, when the clock cannot sleep to a deadline; the caller then paces on SleepMs.
  virtual bool SleepUntilUs(uint64_t deadline_us) {
    (void)deadline_us;
    return false;
  }
};

}  // namespace zant::platform
