// The keyboard (kernel::keyboard), polled once a frame, and the characters typed since
// the previous frame. Keys are PC set-1 scan codes (extended keys + 0x80, 0..255) and
// the pseudo keys of key_code; other values answer false.
#pragma once

#include <cstdint>

namespace zant {

enum key_code : int {
  key_any_shift = 256,    // 42 or 54
  key_any_alt = 257,      // 56 or 184
  key_any_control = 258,  // 29 or 157
  key_any_windows = 259,  // 219 or 220
};

class IKeyboard {
public:
  virtual bool IsKeyPressed(int key) const = 0;  // went down this frame
  virtual bool IsAnyKeyPressed() const = 0;
  virtual bool IsKeyReleased(int key) const = 0;  // went up this frame
  virtual bool IsAnyKeyReleased() const = 0;
  virtual bool IsKeyDown(int key) const = 0;  // held
  virtual bool IsAnyKeyDown() const = 0;
  virtual bool HasChars() const = 0;
  // The next character typed (a UTF-16 unit), 0 when none is left.
  virtual uint32_t PopChar() = 0;

  virtual ~IKeyboard() = default;
};

}  // namespace zant
