// SDL events into our window events. Pure: no SDL call is made.
#pragma once

#include <cstdint>

#include "platform/window/WindowEvent.h"

union SDL_Event;

namespace zant::platform {

// Events of other windows (SDL window ids other than `window_id`) translate to None.
WindowEvent TranslateSdlEvent(const SDL_Event& event, uint32_t window_id);

}  // namespace zant::platform
