// SDL events made up for tests of the translation. Only platform/ may see SDL's types,
// so the events are built here and handed out as opaque storage. Linked by tests only
// (target zant_platform_synthetic_sdl_events).
#pragma once

#include <cstdint>
#include <string>

#include "platform/window/WindowEvent.h"

union SDL_Event;

namespace zant::platform {

class SyntheticSdlEvent {
public:
  SyntheticSdlEvent();
  const SDL_Event& Get() const;
  SDL_Event& Edit();

private:
  alignas(8) unsigned char _storage[56];
};

enum class SdlWindowChange : uint8_t { FocusGained, FocusLost, Minimized, Restored, Exposed, Close, Moved };

// SDL's scan code of a key named as for MakeSdlKey (an unknown name aborts).
int SdlScancodeFromName(const std::string& key);

SyntheticSdlEvent MakeSdlQuit();
SyntheticSdlEvent MakeSdlWindowEvent(uint32_t window_id, SdlWindowChange change);
// `key` is SDL's name of the key's position ("A", "Return", "Keypad Enter", "Left Alt",
// ...; an unknown name is a test error and aborts). `modifiers` are KeyModifier bits
// (kModAlt the left Alt, kModAltGr the right one). `symbol` is the layout's key code;
// 0 takes a US layout's.
SyntheticSdlEvent MakeSdlKey(uint32_t window_id, bool down, const std::string& key, uint8_t modifiers = 0,
                             bool repeat = false, int32_t symbol = 0);
// At most 31 bytes of UTF-8, as SDL delivers them.
SyntheticSdlEvent MakeSdlText(uint32_t window_id, const std::string& utf8);
SyntheticSdlEvent MakeSdlMotion(uint32_t window_id, int x, int y);
SyntheticSdlEvent MakeSdlButton(uint32_t window_id, bool down, MouseButton button, int clicks, int x, int y);
// `sdl_steps` as SDL reports them: with `flipped`, SDL has negated the user's direction.
SyntheticSdlEvent MakeSdlWheel(uint32_t window_id, int sdl_steps, bool flipped, int x, int y);

// Puts the event at the end of SDL's own queue, as a thread other than the window's does;
// false when SDL refuses it.
bool PushSdlEvent(const SyntheticSdlEvent& event);

}  // namespace zant::platform
