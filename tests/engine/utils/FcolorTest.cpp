/*
 * Checks the conversion between packed ARGB colours and float channels: each byte value must
 * survive the trip to float and back, although packing truncates a channel instead of rounding it.
 */
#include <gtest/gtest.h>

#include "core/color.h"

namespace zant::core {
namespace {

TEST(FcolorTest, EveryByteRoundTripsThroughFloats) {
  for (uint32_t byte = 0; byte < 256; ++byte) {
    const uint32_t argb = MakeColor(byte, 255 - byte, byte, (byte * 7) & 0xFF);
    EXPECT_EQ(argb, ToArgb(fcolor(argb))) << byte;
  }
}

TEST(FcolorTest, ChannelsAreBytesOver255AndPackTruncated) {
  const fcolor c(0x80FF4000u);
  EXPECT_FLOAT_EQ(128.0f / 255.0f, c.a);
  EXPECT_FLOAT_EQ(1.0f, c.r);
  EXPECT_FLOAT_EQ(64.0f / 255.0f, c.g);
  EXPECT_FLOAT_EQ(0.0f, c.b);
  // 0.5 x 255 = 127.5 truncates to 127.
  EXPECT_EQ(0x7F7F7F7Fu, ToArgb(fcolor(0.5f, 0.5f, 0.5f, 0.5f)));
}

}  // namespace
}  // namespace zant::core
