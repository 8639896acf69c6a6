// One mouse cursor: the sprite and emitter that draw it and the system cursor that
// stands for it. Default-made it is the system arrow with nothing drawn.
#pragma once

#include <string>

#include "core/vec2.h"

namespace zant {

namespace cursor_flags {
// sprite_mode
inline constexpr int TAILED = 1;  // no effect
inline constexpr int ANIMATE = 2;
inline constexpr int ANIMATEIDLE = 4;
// emitter_mode
inline constexpr int ONTOP = 1;
inline constexpr int MOVEASWHOLE = 2;
}  // namespace cursor_flags

// The system cursors: 0 none, 1 arrow, 2 help, 3 I-beam, 4 wait, 5 hand, 6 size-all,
// 7 size NE/SW, 8 size N/S, 9 size NW/SE, 10 size W/E.
namespace system_cursor {
inline constexpr int NONE = 0;
inline constexpr int ARROW = 1;
inline constexpr int HELP = 2;
inline constexpr int IBEAM = 3;
inline constexpr int WAIT = 4;
inline constexpr int HAND = 5;
inline constexpr int SIZEALL = 6;
inline constexpr int SIZENESW = 7;
inline constexpr int SIZENS = 8;
inline constexpr int SIZENWSE = 9;
inline constexpr int SIZEWE = 10;
}  // namespace system_cursor

struct CursorDesc {
  std::string sprite;  // sprite alias; empty: none
  int sprite_mode = 0;
  float ani_pause = 0.0f;  // seconds
  std::string emitter;     // emitter name; empty: none
  int emitter_mode = 0;
  core::vec2 emitter_offset;
  int system = system_cursor::ARROW;
};

}  // namespace zant
