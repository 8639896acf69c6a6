/*
 * Runs a table of shape numbers through the mapping to SDL cursors: 0 gives none, 1 to 10 each
 * give a cursor, and values outside that range, such as -1 or 11, give unchanged.
 */
#include "platform/window/sdl/SdlCursorShapes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using zant::platform::SdlCursor;
using zant::platform::SdlCursorForShape;

TEST(SdlCursorShapesTest, EachShapeHasItsSdlCursorAndOtherValuesChangeNothing) {
  struct Case {
    int shape;
    SdlCursor cursor;
  };
  const std::vector<Case> cases = {
      {0, SdlCursor::none},       {1, SdlCursor::arrow},      {2, SdlCursor::arrow},  // SDL has no help cursor
      {3, SdlCursor::ibeam},      {4, SdlCursor::wait},       {5, SdlCursor::hand},          {6, SdlCursor::sizeall},
      {7, SdlCursor::sizenesw},   {8, SdlCursor::sizens},     {9, SdlCursor::sizenwse},      {10, SdlCursor::sizewe},
      {11, SdlCursor::unchanged}, {-1, SdlCursor::unchanged}, {32512, SdlCursor::unchanged},
  };
  // The shape is printed on failure because all rows share this line.
  for (const Case& c : cases) EXPECT_EQ(c.cursor, SdlCursorForShape(c.shape)) << c.shape;
}

}  // namespace
