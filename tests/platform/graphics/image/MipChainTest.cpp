/*
 * Checks the mip code from one filter step up to a whole chain. BoxFilterLevel is held to averages
 * worked out by hand, then serves as the reference for BoxFilterInto on pitched memory. Level
 * counts and the sizes in a finished chain are tested apart from the filter's arithmetic.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/image/MipChain.h"

namespace {

using namespace zant::platform;

std::vector<uint8_t> Pixels(std::initializer_list<uint8_t> bytes) { return bytes; }

TEST(MipChainTest, BoxFilterAveragesEachChannelWithRounding) {
  struct Case {
    const char* name;
    int width, height;
    std::vector<uint8_t> source;
    std::vector<uint8_t> expected;
  };
  // In the pairs case 10 and 11 average 10.5 and give 11, while 0 and 255 give 128. In the 3x1
  // case only 0 and 100 count, giving 50; the 255 has no partner.
  const Case cases[] = {
      // Per channel: sums 3 → 1, 2 → 1 (halves round up), 1 → 0, 1020 → 255.
      {"2x2", 2, 2, Pixels({0, 0, 0, 255, 1, 0, 0, 255, 1, 1, 0, 255, 1, 1, 1, 255}), Pixels({1, 1, 0, 255})},
      {"4x1 pairs", 4, 1, Pixels({10, 20, 30, 40, 11, 21, 31, 41, 0, 0, 0, 0, 255, 255, 255, 255}),
       Pixels({11, 21, 31, 41, 128, 128, 128, 128})},
      {"1x2", 1, 2, Pixels({100, 0, 0, 0, 201, 0, 0, 0}), Pixels({151, 0, 0, 0})},
      {"3x1 drops the last column", 3, 1, Pixels({0, 0, 0, 0, 100, 100, 100, 100, 255, 255, 255, 255}),
       Pixels({50, 50, 50, 50})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BoxFilterLevel(c.source.data(), c.width, c.height), c.expected) << c.name;
  }
}

// Pitched memory (a texture's locked levels) filters like packed rows, and the bytes past
// each target row stay as they were.
TEST(MipChainTest, BoxFilterIntoPitchedMemoryMatchesPackedRows) {
  constexpr int kWidth = 6, kHeight = 5;  // odd height: the last source row is dropped
  constexpr size_t kSourcePitch = kWidth * 4 + 8, kTargetPitch = 3 * 4 + 4;
  std::vector<uint8_t> packed(kWidth * kHeight * 4);
  // The 0xEE filler lies between the source rows, so stepping by the wrong pitch would pull it
  // into the averages.
  std::vector<uint8_t> pitched(kSourcePitch * kHeight, 0xEE);
  for (int y = 0; y < kHeight; ++y)
    for (int i = 0; i < kWidth * 4; ++i)
      packed[y * kWidth * 4 + i] = pitched[y * kSourcePitch + i] = static_cast<uint8_t>(y * 37 + i * 11);
  const std::vector<uint8_t> expected = BoxFilterLevel(packed.data(), kWidth, kHeight);  // 3 × 2
  // Rows are 16 bytes apart but hold 12 bytes of pixels; the other 4 must still read 0x77
  // afterwards.
  std::vector<uint8_t> target(kTargetPitch * 2, 0x77);
  BoxFilterInto(pitched.data(), kWidth, kHeight, kSourcePitch, target.data(), kTargetPitch);
  for (int y = 0; y < 2; ++y) {
    const uint8_t* row = target.data() + y * kTargetPitch;
    EXPECT_EQ(std::vector<uint8_t>(row, row + 12), std::vector<uint8_t>(&expected[y * 12], &expected[y * 12] + 12));
    EXPECT_EQ(std::vector<uint8_t>(row + 12, row + kTargetPitch), std::vector<uint8_t>(4, 0x77));
  }
}

TEST(MipChainTest, LevelCountRunsToOnePixelOnTheLongerSide) {
  // Halving rounds down: 300, 150, 75, 37, 18, 9, 4, 2, 1 makes 9 levels.
  const struct { int width, height, levels; } cases[] = {{1, 1, 1}, {2, 1, 2}, {8, 2, 4}, {512, 256, 10}, {1, 300, 9}};
  for (const auto& c : cases) EXPECT_EQ(MipLevelCount(c.width, c.height), c.levels) << c.width << "x" << c.height;
}

TEST(MipChainTest, ChainHalvesEachSideUntilOnePixel) {
  DecodedImage image;
  image.width = 8;
  image.height = 2;
  // A uniform image averages to itself, so the last level must still be 200 throughout.
  image.levels.push_back(std::vector<uint8_t>(8 * 2 * 4, 200));
  AppendMipChain(&image);
  ASSERT_EQ(image.levels.size(), 4u);  // 8×2, 4×1, 2×1, 1×1
  EXPECT_EQ(image.levels[1].size(), 4u * 4u);
  EXPECT_EQ(image.levels[2].size(), 2u * 4u);
  EXPECT_EQ(image.levels[3], std::vector<uint8_t>(4, 200));
}

}  // namespace
