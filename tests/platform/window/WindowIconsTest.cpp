/*
 * Checks that the game icon is found as a 32 x 32 opaque image, and that other ids are refused
 * with the image left empty.
 */
#include "platform/window/WindowIcons.h"

#include <gtest/gtest.h>

namespace {

using namespace zant::platform;

TEST(WindowIcons, TheGameIconIsAnOpaqueSquareWithABorder) {
  IconImage icon;
  ASSERT_TRUE(FindWindowIcon(kGameIconId, icon));
  EXPECT_EQ(icon.width, 32);
  EXPECT_EQ(icon.height, 32);
  ASSERT_EQ(icon.argb.size(), 32u * 32u);
  for (uint32_t pixel : icon.argb) EXPECT_EQ(pixel >> 24, 0xFFu) << "every pixel is opaque";
  // Compares the top left corner with row 16, column 16.
  EXPECT_NE(icon.argb[0], icon.argb[16 * 32 + 16]) << "the border differs from the centre";
}

TEST(WindowIcons, NoIconForZeroOrUnknownIds) {
  for (int id : {0, 1, 106, 108, -107}) {
    IconImage icon;
    EXPECT_FALSE(FindWindowIcon(id, icon)) << id;
    EXPECT_TRUE(icon.argb.empty());
  }
}

}  // namespace
