/*
 * Builds SDL events by hand in zeroed storage, for feeding to the translation or to SDL's own
 * queue. Each maker creates a SyntheticSdlEvent, writes the type and the fields it needs through
 * Edit(), and returns the object by value; what it does not write stays zero. Get() then lends the
 * finished event to the reader, while PushSdlEvent hands SDL a copy. Only the push needs SDL's
 * event queue to be running.
 */
#include "platform/window/sdl/SyntheticSdlEvent.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zant::platform {

// The header cannot see SDL_Event and spells its size out, so this ties the two together: with
// another size, the casts in Get and Edit would reach past the storage or leave part of it unused.
static_assert(sizeof(SDL_Event) == 56, "SyntheticSdlEvent's storage must hold exactly one SDL_Event");

namespace {

// Aborting with the name on stderr makes a misspelt key stop the test at once rather than pass on
// as an unknown scan code.
SDL_Scancode NamedScancode(const std::string& name) {
  const SDL_Scancode scancode = SDL_GetScancodeFromName(name.c_str());
  if (scancode == SDL_SCANCODE_UNKNOWN) {
    std::fprintf(stderr, "SyntheticSdlEvent: SDL knows no key named '%s'\n", name.c_str());
    std::abort();
  }
  return scancode;
}

// A US layout's symbol: characters for the keys that type them, else SDL's own code.
SDL_Keycode UsSymbol(SDL_Scancode scancode, const std::string& name) {
  // SDL's key codes for letters are the lowercase characters, so "A" gives 'a' (65 - 65 + 97 =
  // 97); digits stand for themselves. Longer names such as "F1" go on to the switch.
  if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9'))) {
    return name[0] >= 'A' && name[0] <= 'Z' ? name[0] - 'A' + 'a' : name[0];
  }
  switch (scancode) {
    case SDL_SCANCODE_RETURN:
      return SDLK_RETURN;
    case SDL_SCANCODE_ESCAPE:
      return SDLK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE:
      return SDLK_BACKSPACE;
    case SDL_SCANCODE_TAB:
      return SDLK_TAB;
    case SDL_SCANCODE_SPACE:
      return SDLK_SPACE;
    default:
      return SDL_SCANCODE_TO_KEYCODE(scancode);
  }
}

// One side is enough for Shift and Ctrl, since the translation tests masks that cover both. The
// Alts must keep their sides: kModAltGr becomes right Alt and translates back to kModAltGr.
Uint16 SdlModifiers(uint8_t modifiers) {
  Uint16 mod = KMOD_NONE;
  if ((modifiers & kModShift) != 0) mod |= KMOD_LSHIFT;
  if ((modifiers & kModCtrl) != 0) mod |= KMOD_LCTRL;
  if ((modifiers & kModAlt) != 0) mod |= KMOD_LALT;
  if ((modifiers & kModAltGr) != 0) mod |= KMOD_RALT;
  return mod;
}

}  // namespace

SyntheticSdlEvent::SyntheticSdlEvent() { std::memset(_storage, 0, sizeof(_storage)); }

// The reference points into this object, so it must not outlive it; a temporary event lasts only
// to the end of its full expression.
const SDL_Event& SyntheticSdlEvent::Get() const { return *reinterpret_cast<const SDL_Event*>(_storage); }

SDL_Event& SyntheticSdlEvent::Edit() { return *reinterpret_cast<SDL_Event*>(_storage); }

int SdlScancodeFromName(const std::string& key) { return NamedScancode(key); }

SyntheticSdlEvent MakeSdlQuit() {
  SyntheticSdlEvent made;
  made.Edit().type = SDL_QUIT;
  return made;
}

SyntheticSdlEvent MakeSdlWindowEvent(uint32_t window_id, SdlWindowChange change) {
  SyntheticSdlEvent made;
  SDL_Event& event = made.Edit();
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = window_id;
  switch (change) {
    case SdlWindowChange::FocusGained:
      event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
      break;
    case SdlWindowChange::FocusLost:
      event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
      break;
    case SdlWindowChange::Minimized:
      event.window.event = SDL_WINDOWEVENT_MINIMIZED;
      break;
    case SdlWindowChange::Restored:
      event.window.event = SDL_WINDOWEVENT_RESTORED;
      break;
    case SdlWindowChange::Exposed:
      event.window.event = SDL_WINDOWEVENT_EXPOSED;
      break;
    case SdlWindowChange::Close:
      event.window.event = SDL_WINDOWEVENT_CLOSE;
      break;
    // The translation has no case for a move, so this makes a window event that should yield
    // nothing.
    case SdlWindowChange::Moved:
      event.window.event = SDL_WINDOWEVENT_MOVED;
      break;
  }
  return made;
}

SyntheticSdlEvent MakeSdlKey(uint32_t window_id, bool down, const std::string& key, uint8_t modifiers, bool repeat,
                             int32_t symbol) {
  SyntheticSdlEvent made;
  SDL_Event& event = made.Edit();
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.windowID = window_id;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.scancode = NamedScancode(key);
  // Zero cannot be asked for as a symbol, as it selects the US one.
  event.key.keysym.sym = symbol != 0 ? symbol : UsSymbol(event.key.keysym.scancode, key);
  // Holds just what the caller passes: pressing "Left Shift" with modifiers 0 leaves the Shift bit
  // clear.
  event.key.keysym.mod = SdlModifiers(modifiers);
  return made;
}

SyntheticSdlEvent MakeSdlText(uint32_t window_id, const std::string& utf8) {
  SyntheticSdlEvent made;
  SDL_Event& event = made.Edit();
  event.type = SDL_TEXTINPUT;
  event.text.windowID = window_id;
  // Copies one byte less than the array holds, so the last zero from the constructor ends the
  // text. Longer input is cut by bytes, even inside a character.
  std::strncpy(event.text.text, utf8.c_str(), sizeof(event.text.text) - 1);
  return made;
}

SyntheticSdlEvent MakeSdlMotion(uint32_t window_id, int x, int y) {
  SyntheticSdlEvent made;
  SDL_Event& event = made.Edit();
  event.type = SDL_MOUSEMOTION;
  event.motion.windowID = window_id;
  event.motion.x = x;
  event.motion.y = y;
  return made;
}

SyntheticSdlEvent MakeSdlButton(uint32_t window_id, bool down, MouseButton button, int clicks, int x, int y) {
  SyntheticSdlEvent made;
  SDL_Event& event = made.Edit();
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = window_id;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  switch (button) {
    case MouseButton::Left:
      event.button.button = SDL_BUTTON_LEFT;
      break;
    case MouseButton::Right:
      event.button.button = SDL_BUTTON_RIGHT;
      break;
    case MouseButton::Middle:
      event.button.button = SDL_BUTTON_MIDDLE;
      break;
    case MouseButton::X1:
      event.button.button = SDL_BUTTON_X1;
      break;
    case MouseButton::X2:
      event.button.button = SDL_BUTTON_X2;
      break;
  }
  // The translation does not read the click count, so a press with clicks 2 becomes the same
  // message as one with 1.
  event.button.clicks = static_cast<Uint8>(clicks);
  event.button.x = x;
  event.button.y = y;
  return made;
}

SyntheticSdlEvent MakeSdlWheel(uint32_t window_id, int sdl_steps, bool flipped, int x, int y) {
  SyntheticSdlEvent made;
  SDL_Event& event = made.Edit();
  event.type = SDL_MOUSEWHEEL;
  event.wheel.windowID = window_id;
  event.wheel.y = sdl_steps;
  event.wheel.preciseY = static_cast<float>(event.wheel.y);
  // Sets the flag without touching the steps: -1 with flipped is a scroll whose translated delta
  // is 120.
  event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  event.wheel.mouseX = x;
  event.wheel.mouseY = y;
  return made;
}

bool PushSdlEvent(const SyntheticSdlEvent& event) {
  SDL_Event copy = event.Get();
  // SDL_PushEvent takes a non-const pointer, hence the copy. It returns 1 when queued, 0 when
  // filtered out and a negative number on error; the last two both count as refused.
  return SDL_PushEvent(&copy) == 1;
}

}  // namespace zant::platform
