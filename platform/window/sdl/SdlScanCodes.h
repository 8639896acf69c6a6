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

}  // namespace zant::platform
