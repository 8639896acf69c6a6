/*
 * Starts and stops SDL's video subsystem, which SDL counts: each successful start needs one stop.
 */
#include "platform/window/sdl/SdlVideo.h"

#include <SDL.h>

namespace zant::platform {

bool StartSdlVideo(std::string* why) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  if (why != nullptr) *why = SDL_GetError();
  return false;
}

void StopSdlVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

}  // namespace zant::platform
