/*
 * Checks that packing a colour and reading its channels undo each other, with alpha in the top
 * byte, then red, green and blue.
 */
#include <gtest/gtest.h>

#include "core/color.h"

namespace {

using namespace zant::core;

TEST(ColorTest, ChannelsOfAColour) {
  struct Case {
    uint32_t colour, a, r, g, b;
  } cases[] = {
      {0x00000000u, 0x00, 0x00, 0x00, 0x00}, {0xFFFFFFFFu, 0xFF, 0xFF, 0xFF, 0xFF},
      {0x80FF4010u, 0x80, 0xFF, 0x40, 0x10}, {0x01020304u, 0x01, 0x02, 0x03, 0x04},
      {0xFF000000u, 0xFF, 0x00, 0x00, 0x00}, {0x000000FFu, 0x00, 0x00, 0x00, 0xFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetAlpha(c.colour), c.a) << std::hex << c.colour;
    EXPECT_EQ(GetRed(c.colour), c.r) << std::hex << c.colour;
    EXPECT_EQ(GetGreen(c.colour), c.g) << std::hex << c.colour;
    EXPECT_EQ(GetBlue(c.colour), c.b) << std::hex << c.colour;
    EXPECT_EQ(MakeColor(c.a, c.r, c.g, c.b), c.colour) << std::hex << c.colour;
  }
}

TEST(ColorTest, SetAlphaReplacesOnlyTheAlphaByte) {
  struct Case {
    uint32_t colour, alpha, result;
  } cases[] = {
      {0xFF123456u, 0x00, 0x00123456u},
      {0x00123456u, 0x80, 0x80123456u},
      {0xABCDEF01u, 0xFF, 0xFFCDEF01u},
  };
  for (const Case& c : cases) EXPECT_EQ(SetAlpha(c.colour, c.alpha), c.result) << std::hex << c.colour;
}

// Channels are not masked: green 0x100 shifted by 8 bits is 0x00010000, a red of 1, and blue 0x1FF
// leaves 0xFF in blue and 1 in green.
TEST(ColorTest, MakeColorAddsChannelsSoAnOversizedOneCarries) {
  EXPECT_EQ(MakeColor(0, 0, 0x100, 0), 0x00010000u);
  EXPECT_EQ(MakeColor(0, 0, 0, 0x1FF), 0x000001FFu);
}

}  // namespace
