/*
 * Makes SDL mouse and keyboard devices, refusing while SDL's video subsystem is not running.
 */
#include "platform/input/sdl/CSdlInput.h"

#include <SDL.h>

#include "platform/input/sdl/CSdlInputDevice.h"

namespace zant::platform {

InputResult CSdlInput::CreateDevice(InputDevice kind, std::unique_ptr<IPlatformInputDevice>& device) {
  // Destroys any device the caller still held, even when creation then fails.
  device.reset();
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return InputResult::NoDevice;
  device = std::make_unique<CSdlInputDevice>(kind);
  return InputResult::Ok;
}

}  // namespace zant::platform
