// The SDL cursor on a real display (SDL makes no cursors without video).
#include "platform/window/sdl/CSdlCursor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/window/sdl/CSdlDisplay.h"

namespace {

using namespace zant::platform;

class CSdlCursorTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string why;
    if (display.Start(&why)) return;
    // Without a display the tests are skipped, unless ZANT_REQUIRE_DISPLAY is exactly "1". Then
    // they fail, so a run that must have a display cannot pass by skipping everything.
    const char* required = std::getenv("ZANT_REQUIRE_DISPLAY");
    if (required != nullptr && std::strcmp(required, "1") == 0) FAIL() << "no display: " << why;
    GTEST_SKIP() << "no display: " << why;
  }

  // A member of the fixture, so it outlives the cursor, which is a local of the test body and goes
  // first.
  CSdlDisplay display;
};

TEST_F(CSdlCursorTest, ShowsOnlyWhileNeitherHiddenNorWithoutImage) {
  CSdlCursor cursor;
  cursor.SetCursorShape(1);
  EXPECT_TRUE(CSdlCursor::IsShownBySdl());
  cursor.SetCursorShape(0);
  EXPECT_FALSE(CSdlCursor::IsShownBySdl());
  cursor.ShowCursor(true);  // still without an image
  EXPECT_FALSE(CSdlCursor::IsShownBySdl());
  cursor.SetCursorShape(3);
  EXPECT_TRUE(CSdlCursor::IsShownBySdl());
  cursor.ShowCursor(false);
  EXPECT_FALSE(CSdlCursor::IsShownBySdl());
  cursor.SetCursorShape(5);  // a shape does not undo a hide
  EXPECT_FALSE(CSdlCursor::IsShownBySdl());
  cursor.ShowCursor(true);
  EXPECT_TRUE(CSdlCursor::IsShownBySdl());
}

TEST_F(CSdlCursorTest, EachSdlCursorIsMadeOnceAndValuesThatAreNoShapeChangeNothing) {
  CSdlCursor cursor;
  EXPECT_EQ(0, cursor.MadeCount());
  cursor.SetCursorShape(3);
  ASSERT_TRUE(cursor.IsSdlCursorFor(3));
  cursor.SetCursorShape(1);
  cursor.SetCursorShape(2);  // help is the arrow: nothing new is made
  cursor.SetCursorShape(3);
  cursor.SetCursorShape(1);
  // Shapes 3 and 1 made one cursor each. Shape 2 shares the arrow made for 1, and going back to 3
  // and 1 reuses what is there.
  EXPECT_EQ(2, cursor.MadeCount());
  EXPECT_TRUE(cursor.IsSdlCursorFor(2));
  cursor.SetCursorShape(99);
  // 99 is no shape, so the arrow set last is still the current one.
  EXPECT_TRUE(cursor.IsSdlCursorFor(1));
  EXPECT_TRUE(CSdlCursor::IsShownBySdl());
}

}  // namespace
