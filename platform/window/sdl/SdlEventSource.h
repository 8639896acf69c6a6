// What a window's SDL events come from, for a wait between frames and a check before each
// pump: on X11 the display connection. Elsewhere (the offscreen driver, Wayland) there is
// none to wait on or check, and every poll pumps.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace zant::platform {

class SdlEventSource {
public:
  // The longest a quiet window goes without SDL's pump: the pump also runs SDL's timed
  // work, which no event announces (a focus change it holds back, a quit from a signal,
  // an input method's reply over D-Bus, the screen saver's keep-alive).
  static constexpr uint32_t kPumpIntervalMs = 20;

  explicit SdlEventSource(SDL_Window* window);

  bool CanWait() const { return _fd >= 0; }
  // Returns when an event may be pending or timeout_us has passed; at once when one is
  // already queued. A signal ends it early: the caller polls and waits again.
  void Wait(uint32_t timeout_us) const;

  // False when a pump now would find nothing: on X11, nothing in SDL's queue or Xlib's,
  // nothing readable on the connection (one non-blocking read, which also sends what
  // Xlib holds, as the pump would) and a pump ran within kPumpIntervalMs. Always true
  // without a connection. A true answer counts as the pump that follows.
  bool PumpDue();

private:
  void* _display = nullptr;  // the X11 Display
  int _fd = -1;
  uint64_t _pumped_ms = 0;  // SDL's ticks at the last pump
};

}  // namespace zant::platform
