// SDL's key and text events into key-down records with the character each one types.
// The one place characters are made: the window's key messages come from here. Pure: no
// SDL call is made. SDL sends text events only while text input is started, which the
// SDL window does when it is made.
#pragma once

#include <cstdint>
#include <vector>

union SDL_Event;

namespace zant::platform {

struct TypedKey {
  uint8_t scan_code = 0;  // PC set-1 without the extended bit; 0 for typed text
  bool extended = false;
  bool repeated = false;
  bool system = false;  // pressed with Alt held: never a character
  int character = 0;    // a UTF-16 unit, 0 when the key types none
};

class CSdlCharacterTranslator {
public:
  // Appends the records of `event`: one for the key-down of a key the set-1 table holds
  // (Backspace 8, Tab 9, Return and keypad Enter 13, Escape 27, repeats included; 0
  // otherwise, printable keys type through text events), one per UTF-16 unit of typed
  // text (code points beyond U+FFFF and malformed UTF-8 are dropped). Nothing while
  // Alt is held, and nothing for other events.
  void Translate(const SDL_Event& event, std::vector<TypedKey>& out);

  // The window lost or gained the user: an Alt held then is forgotten.
  void ForgetAlt() { _alt_key_down = false; }

  // A key event with Alt (the left one: the right one is AltGr where it types).
  static bool IsSystemKey(const SDL_Event& key_event);

private:
  // The last key went down with Alt held: the text it typed is not delivered.
  bool _alt_key_down = false;
};

}  // namespace zant::platform
