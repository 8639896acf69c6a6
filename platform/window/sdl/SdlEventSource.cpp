#include "platform/window/sdl/SdlEventSource.h"

#include <poll.h>

#include <ctime>

#include <SDL.h>
#include <SDL_syswm.h>

namespace zant::platform {

SdlEventSource::SdlEventSource(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  _display = info.info.x11.display;
  _fd = ConnectionNumber(info.info.x11.display);
#else
  (void)window;
#endif
}

void SdlEventSource::Wait(uint32_t timeout_us) const {
  if (_fd < 0) return;
#if defined(SDL_VIDEO_DRIVER_X11)
  // Events Xlib already read (along with a reply) wait in its queue and never wake the
  // socket; SDL's own queue takes events pushed from other threads.
  if (QLength(static_cast<Display*>(_display)) > 0 || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
#endif
  pollfd source{_fd, POLLIN, 0};
  const timespec timeout{static_cast<time_t>(timeout_us / 1000000u), static_cast<long>(timeout_us % 1000000u) * 1000};
  ppoll(&source, 1, &timeout, nullptr);
}

bool SdlEventSource::PumpDue() {
  if (_fd < 0) return true;
  const uint64_t now_ms = SDL_GetTicks64();
  bool due = now_ms - _pumped_ms >= kPumpIntervalMs || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
#if defined(SDL_VIDEO_DRIVER_X11)
  // XPending, as the pump starts: it flushes the requests Xlib holds and counts what
  // Xlib and its connection library have queued (events that came in with a reply never
  // wake the socket) besides what the socket holds.
  if (!due) due = XPending(static_cast<Display*>(_display)) > 0;
#endif
  if (due) _pumped_ms = now_ms;
  return due;
}

}  // namespace zant::platform
