// What a window's SDL events come from, for a wait between frames: on X11 the display
// connection's socket. Elsewhere (the offscreen driver, Wayland) there is none to wait on.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace zant::platform {

class SdlEventSource {
public:
  explicit SdlEventSource(SDL_Window* window);

  bool CanWait() const { return _fd >= 0; }
  // Returns when an event may be pending or timeout_us has passed; at once when one is
  // already queued. A signal ends it early: the caller polls and waits again.
  void Wait(uint32_t timeout_us) const;

private:
  void* _display = nullptr;  // the X11 Display
  int _fd = -1;
};

}  // namespace zant::platform
