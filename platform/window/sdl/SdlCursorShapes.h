// Which of SDL's system cursors stands for each of our cursor shapes. Kept apart from
// CSdlCursor so the table is checked without a display.
#pragma once

namespace zant::platform {

// SDL's system cursors that the shapes use, with SDL's values (checked where SDL is seen).
enum class SdlCursor : int {
  unchanged = -2,  // not a shape: nothing changes
  none = -1,       // no image
  arrow = 0,
  ibeam = 1,
  wait = 2,
  sizenwse = 5,
  sizenesw = 6,
  sizewe = 7,
  sizens = 8,
  sizeall = 9,
  hand = 11,
};

// SDL has no help cursor: help shows the arrow.
SdlCursor SdlCursorForShape(int shape);

}  // namespace zant::platform
