/*
 * Maps a cursor shape number to the SDL system cursor shown for it. The lookup is a plain switch
 * with no state.
 */
#include "platform/window/sdl/SdlCursorShapes.h"

#include <SDL.h>

namespace zant::platform {

// The header writes these numbers out without seeing SDL, so a value that differs from SDL's stops
// the build here. The two negative enumerators have no SDL constant to match.
static_assert(static_cast<int>(SdlCursor::arrow) == SDL_SYSTEM_CURSOR_ARROW);
static_assert(static_cast<int>(SdlCursor::ibeam) == SDL_SYSTEM_CURSOR_IBEAM);
static_assert(static_cast<int>(SdlCursor::wait) == SDL_SYSTEM_CURSOR_WAIT);
static_assert(static_cast<int>(SdlCursor::sizenwse) == SDL_SYSTEM_CURSOR_SIZENWSE);
static_assert(static_cast<int>(SdlCursor::sizenesw) == SDL_SYSTEM_CURSOR_SIZENESW);
static_assert(static_cast<int>(SdlCursor::sizewe) == SDL_SYSTEM_CURSOR_SIZEWE);
static_assert(static_cast<int>(SdlCursor::sizens) == SDL_SYSTEM_CURSOR_SIZENS);
static_assert(static_cast<int>(SdlCursor::sizeall) == SDL_SYSTEM_CURSOR_SIZEALL);
static_assert(static_cast<int>(SdlCursor::hand) == SDL_SYSTEM_CURSOR_HAND);

SdlCursor SdlCursorForShape(int shape) {
  switch (shape) {
    case 0:
      return SdlCursor::none;
    case 1:
      return SdlCursor::arrow;
    case 2:
      return SdlCursor::arrow;
    case 3:
      return SdlCursor::ibeam;
    case 4:
      return SdlCursor::wait;
    case 5:
      return SdlCursor::hand;
    case 6:
      return SdlCursor::sizeall;
    case 7:
      return SdlCursor::sizenesw;
    case 8:
      return SdlCursor::sizens;
    case 9:
      return SdlCursor::sizenwse;
    case 10:
      return SdlCursor::sizewe;
    // Numbers outside 0 to 10 end here. The result differs from shape 0's none, so an unknown
    // number does not hide the cursor.
    default:
      return SdlCursor::unchanged;
  }
}

}  // namespace zant::platform
