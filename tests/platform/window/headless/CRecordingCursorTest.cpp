/*
 * Checks the headless cursor, which writes each call down as text and also keeps the current shape
 * and visibility. Two tests drive fresh cursors through the two setters, then compare the recorded
 * strings or the visibility that results. The last goes through the backend factory and checks
 * which concrete type it hands out.
 */
#include "platform/window/headless/CRecordingCursor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Backends.h"

namespace {

using namespace zant::platform;
using Strings = std::vector<std::string>;

TEST(CRecordingCursorTest, RecordsEveryCallInOrder) {
  CRecordingCursor cursor;
  cursor.SetCursorShape(3);
  cursor.ShowCursor(false);
  cursor.ShowCursor(false);
  cursor.SetCursorShape(42);
  cursor.ShowCursor(true);
  EXPECT_EQ((Strings{"SetCursorShape(3)", "ShowCursor(false)", "ShowCursor(false)", "SetCursorShape(42)",
                     "ShowCursor(true)"}),
            cursor.Take());
  // Take() handed the list out and emptied it, so nothing is left here; the shape kept beside the
  // list is not reset.
  EXPECT_EQ(Strings{}, cursor.Calls());
  // A value that is no shape changes nothing.
  EXPECT_EQ(3, cursor.GetShape());
}

TEST(CRecordingCursorTest, HiddenAndNoImageEachHideTheCursor) {
  struct Case {
    bool show;
    int shape;
    bool visible;
  };
  // Shape 0 has no image, so a row is visible only with show true and a nonzero shape.
  const std::vector<Case> cases = {
      {true, 1, true}, {false, 1, false}, {true, 0, false}, {false, 0, false}, {true, 10, true},
  };
  for (const Case& c : cases) {
    CRecordingCursor cursor;
    cursor.ShowCursor(c.show);
    cursor.SetCursorShape(c.shape);
    EXPECT_EQ(c.visible, cursor.IsVisible()) << c.show << " " << c.shape;
    // The order of the two calls does not matter.
    CRecordingCursor reversed;
    reversed.SetCursorShape(c.shape);
    reversed.ShowCursor(c.show);
    EXPECT_EQ(c.visible, reversed.IsVisible()) << c.show << " " << c.shape;
  }
}

TEST(CRecordingCursorTest, HeadlessBackendMakesARecordingCursor) {
  const std::unique_ptr<IPlatformCursor> cursor = CreateCursor(Backend::Headless);
  ASSERT_NE(nullptr, dynamic_cast<CRecordingCursor*>(cursor.get()));
  EXPECT_NE(nullptr, CreateCursor(Backend::Real));
}

}  // namespace
