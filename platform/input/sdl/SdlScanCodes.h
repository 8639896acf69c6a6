// SDL scan codes (key positions) into PC set-1 codes, the codes the engine's keyboard
// code knows keys by. Pure: no SDL call is made.
#pragma once

#include <cstdint>

namespace zant::platform {

struct Set1Key {
  uint8_t code = 0;  // without the extended bit
  bool extended = false;
};

// False for keys the table does not hold; `key` is then left alone.
bool SdlScancodeToSet1(int sdl_scancode, Set1Key& key);

// The key's byte in a KeyboardState: the set-1 code, + 0x80 for extended keys.
inline int Set1Index(const Set1Key& key) { return key.code | (key.extended ? 0x80 : 0); }

// How many SDL scan codes there are (the table's size).
int SdlScancodeCount();

}  // namespace zant::platform
