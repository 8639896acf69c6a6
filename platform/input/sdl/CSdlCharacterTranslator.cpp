#include "platform/input/sdl/CSdlCharacterTranslator.h"

#include <SDL.h>

#include <cstring>

#include "platform/input/sdl/SdlScanCodes.h"

namespace zant::platform {
namespace {

// The characters a key gives by itself; printable text comes from text events. Ctrl
// with a letter types nothing: text fields take no control characters.
int KeyCharacter(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_BACKSPACE:
      return 8;
    case SDL_SCANCODE_TAB:
      return 9;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return 13;
    case SDL_SCANCODE_ESCAPE:
      return 27;
    default:
      return 0;
  }
}

// Decodes UTF-8 leniently: a malformed sequence loses its first byte and decoding goes
// on. Calls `emit` with each code point.
template <typename Emit>
void DecodeUtf8(const char* text, size_t length, Emit emit) {
  size_t i = 0;
  while (i < length) {
    const auto lead = static_cast<unsigned char>(text[i]);
    uint32_t code_point = 0;
    size_t count = 0;
    uint32_t minimum = 0;
    if (lead < 0x80) {
      code_point = lead;
      count = 1;
    } else if ((lead & 0xE0) == 0xC0) {
      code_point = lead & 0x1F;
      count = 2;
      minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      code_point = lead & 0x0F;
      count = 3;
      minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      code_point = lead & 0x07;
      count = 4;
      minimum = 0x10000;
    } else {
      ++i;
      continue;
    }
    bool valid = i + count <= length;
    for (size_t k = 1; valid && k < count; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80)
        valid = false;
      else
        code_point = (code_point << 6) | (next & 0x3F);
    }
    if (valid && count > 1 && code_point < minimum) valid = false;  // overlong
    if (valid && ((code_point >= 0xD800 && code_point <= 0xDFFF) || code_point > 0x10FFFF)) valid = false;
    if (!valid) {
      ++i;
      continue;
    }
    emit(code_point);
    i += count;
  }
}

}  // namespace

bool CSdlCharacterTranslator::IsSystemKey(const SDL_Event& key_event) {
  const SDL_Keysym& keysym = key_event.key.keysym;
  return (keysym.mod & KMOD_LALT) != 0 || keysym.scancode == SDL_SCANCODE_LALT;
}

void CSdlCharacterTranslator::Translate(const SDL_Event& event, std::vector<TypedKey>& out) {
  if (event.type == SDL_KEYDOWN) {
    const bool system = IsSystemKey(event);
    _alt_key_down = system;
    Set1Key key;
    if (!SdlScancodeToSet1(event.key.keysym.scancode, key)) return;
    TypedKey typed;
    typed.scan_code = key.code;
    typed.extended = key.extended;
    typed.repeated = event.key.repeat != 0;
    typed.system = system;
    if (!system) typed.character = KeyCharacter(event.key.keysym.scancode);
    out.push_back(typed);
    return;
  }
  if (event.type != SDL_TEXTINPUT || _alt_key_down) return;
  const size_t length = strnlen(event.text.text, sizeof(event.text.text));
  DecodeUtf8(event.text.text, length, [&out](uint32_t code_point) {
    // A key delivers one UTF-16 unit and cannot form a surrogate pair.
    if (code_point > 0xFFFF) return;
    TypedKey typed;
    typed.character = static_cast<int>(code_point);
    out.push_back(typed);
  });
}

}  // namespace zant::platform
