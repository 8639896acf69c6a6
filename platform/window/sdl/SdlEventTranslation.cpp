#include "platform/window/sdl/SdlEventTranslation.h"

#include <SDL.h>

namespace zant::platform {
namespace {

// The full scan-code table comes with the keyboard; until then only the keys the
// programs test for by name are known, and other keys translate to None.
bool ToSet1(SDL_Scancode scancode, uint8_t& code) {
  switch (scancode) {
    case SDL_SCANCODE_ESCAPE: code = kScanEscape; return true;
    default: return false;
  }
}

WindowEvent Typed(WindowEventType type) {
  WindowEvent result;
  result.type = type;
  return result;
}

WindowEvent TranslateWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: return Typed(WindowEventType::Close);
    case SDL_WINDOWEVENT_FOCUS_GAINED: return Typed(WindowEventType::FocusGained);
    case SDL_WINDOWEVENT_FOCUS_LOST: return Typed(WindowEventType::FocusLost);
    default: return {};
  }
}

WindowEvent TranslateKey(const SDL_KeyboardEvent& event) {
  WindowEvent result;
  if (!ToSet1(event.keysym.scancode, result.scan_code)) return result;
  result.type = event.type == SDL_KEYDOWN ? WindowEventType::KeyDown : WindowEventType::KeyUp;
  result.repeated = event.repeat != 0;
  return result;
}

}  // namespace

WindowEvent TranslateSdlEvent(const SDL_Event& event, uint32_t window_id) {
  switch (event.type) {
    // SDL turns SIGINT and SIGTERM into this, so a terminated program closes cleanly.
    case SDL_QUIT: return Typed(WindowEventType::Close);
    case SDL_WINDOWEVENT:
      return event.window.windowID == window_id ? TranslateWindowEvent(event.window) : WindowEvent{};
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return event.key.windowID == window_id ? TranslateKey(event.key) : WindowEvent{};
    default: return {};
  }
}

}  // namespace zant::platform
