/*
 * Checks the arithmetic behind display setup without creating a device: format lookups, the
 * letterbox and projection that place the logical screen on the back buffer, and the search for a
 * fullscreen mode. Most tests run a table of cases through one helper and name the row with
 * SCOPED_TRACE, so a failure shows which case broke. The expected numbers are worked out by hand
 * rather than taken from the helpers.
 */
#include "kernel/graphics/impl/GraphicsModes.h"

#include <gtest/gtest.h>

#include "support/RecordingLog.h"

namespace zant::kernel_impl {
namespace {

using platform::DisplayMode;

TEST(GraphicsModesTest, FormatTableNamesAndDepths) {
  struct Case {
    uint32_t format;
    int index;
    const char* name;
    int bits;
  };
  // Index 0 is the fallback for a format outside the table, and it still reports 16 bits, so the
  // bit depth alone can't tell an unlisted format from a real 16-bit one.
  const Case cases[] = {
      {platform::kFormatA8R8G8B8, 5, "A8R8G8B8", 32}, {platform::kFormatX8R8G8B8, 4, "X8R8G8B8", 32},
      {platform::kFormatA1R5G5B5, 3, "A1R5G5B5", 16}, {platform::kFormatX1R5G5B5, 2, "X1R5G5B5", 16},
      {platform::kFormatR5G6B5, 1, "R5G6B5", 16},     {platform::kFormatD24S8, 0, "UNKNOWN", 16},
      {platform::kFormatUnknown, 0, "UNKNOWN", 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FormatIndex(c.format), c.index);
    EXPECT_STREQ(FormatName(c.format), c.name);
    EXPECT_EQ(FormatBits(c.format), c.bits);
  }
}

TEST(GraphicsModesTest, LetterboxKeepsTheLogicalAspect) {
  struct Case {
    const char* name;
    int width, height, logical_width, logical_height;
    Letterbox expected;
  };
  // Offsets are in logical units. In the first row the scale is 0.5625 / 0.75 = 0.75, so 1024
  // units shrink to 768 and the spare 256 split into 128 a side, which is 160 pixels at 1280 /
  // 1024. In the second, 768 shrinks to 576 and leaves 96 above and below.
  const Case cases[] = {
      // r_c = 0.5625 < r = 0.75: bars of 160 pixels left and right.
      {"wider back buffer", 1280, 720, 1024, 768, {0.75f, 1.0f, 128.0f, 0.0f}},
      {"taller back buffer", 1024, 1024, 1024, 768, {1.0f, 0.75f, 0.0f, 96.0f}},
      {"same size", 1024, 768, 1024, 768, {1.0f, 1.0f, 0.0f, 0.0f}},
      {"same ratio, other size", 1600, 1200, 800, 600, {1.0f, 1.0f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from the default values on each row. The equal-ratio rows rely on them, because
    // ComputeLetterbox writes nothing in that case.
    Letterbox box;
    ComputeLetterbox(c.width, c.height, c.logical_width, c.logical_height, box);
    EXPECT_FLOAT_EQ(box.scale_x, c.expected.scale_x);
    EXPECT_FLOAT_EQ(box.scale_y, c.expected.scale_y);
    EXPECT_FLOAT_EQ(box.offset_x, c.expected.offset_x);
    EXPECT_FLOAT_EQ(box.offset_y, c.expected.offset_y);
  }
}

TEST(GraphicsModesTest, EqualRatiosLeaveAnEarlierRecordAlone) {
  // Both sizes have the ratio 4:3. The odd starting values would show any write, so a caller that
  // reuses a record keeps its old bars here.
  Letterbox box{0.5f, 0.25f, 3.0f, 4.0f};
  ComputeLetterbox(2048, 1536, 1024, 768, box);
  EXPECT_FLOAT_EQ(box.scale_x, 0.5f);
  EXPECT_FLOAT_EQ(box.scale_y, 0.25f);
  EXPECT_FLOAT_EQ(box.offset_x, 3.0f);
  EXPECT_FLOAT_EQ(box.offset_y, 4.0f);
}

TEST(GraphicsModesTest, LetterboxWorldScalesThenShifts) {
  const core::matrix world = LetterboxWorld({0.75f, 1.0f, 128.0f, 0.0f});
  // With row vectors the left matrix applies first, so the offset isn't scaled: x = 1024 becomes
  // 768 + 128 = 896, leaving 128 units for the right bar.
  EXPECT_EQ(world, core::matrix::Scaling(0.75f, 1.0f, 1.0f) * core::matrix::Translation(128.0f, 0.0f, 0.0f));
}

TEST(GraphicsModesTest, ProjectionPutsTheOriginTopLeft) {
  const core::matrix projection = ScreenProjection(1024, 768);
  // Row vector (x, y, 0, 1) × M, then Direct3D's viewport mapping, whose pixel centres lie
  // on whole screen coordinates.
  auto screen = [&](float x, float y) {
    // Row 2 is left out because z is 0.
    const float cx = x * projection.m[0][0] + y * projection.m[1][0] + projection.m[3][0];
    const float cy = x * projection.m[0][1] + y * projection.m[1][1] + projection.m[3][1];
    // Maps -1..1 to 1024 by 768 pixels with half sizes 512 and 384; y is flipped because clip
    // space points up and the screen points down.
    return std::pair{(cx + 1.0f) * 512.0f, (1.0f - cy) * 384.0f};
  };
  // The logical origin is the screen's top-left corner; logical half-integers are pixel centres.
  const auto top_left = screen(0, 0);
  // Pixel 0 spans -0.5 to 0.5 around its centre, so its outer edge, not its centre, is logical 0.
  EXPECT_NEAR(top_left.first, -0.5f, 1e-3f);
  EXPECT_NEAR(top_left.second, -0.5f, 1e-3f);
  const auto centre = screen(10.5f, 300.5f);
  EXPECT_NEAR(centre.first, 10.0f, 1e-3f);
  EXPECT_NEAR(centre.second, 300.0f, 1e-3f);
  const auto bottom_right = screen(1024, 768);
  EXPECT_NEAR(bottom_right.first, 1023.5f, 1e-3f);
  EXPECT_NEAR(bottom_right.second, 767.5f, 1e-3f);
}

// The refresh rate is the same throughout, so only size and format can decide a search.
DisplayMode Mode(int width, int height, uint32_t format = platform::kFormatX8R8G8B8) {
  return DisplayMode{width, height, 60, format};
}

TEST(GraphicsModesTest, FullscreenSearch) {
  struct Case {
    const char* name;
    std::vector<DisplayMode> modes;
    int width, height;
    bool want_16_bits;
    // resized means a mode was found, but not at the size asked for.
    bool found, resized;
    int chosen_width, chosen_height;
    uint32_t chosen_format;
  };
  using platform::kFormatA8R8G8B8;
  using platform::kFormatR5G6B5;
  using platform::kFormatX8R8G8B8;
  // The three formats in the second row put the winner in the middle, so neither the first nor the
  // last place explains the choice. Distortion also has a limit: a lone 200×1000 mode is refused
  // rather than taken for want of a better one. When 16 bits are wanted, a 32-bit mode is passed
  // over even at the exact size.
  const Case cases[] = {
      {"exact size", {Mode(800, 600), Mode(1024, 768)}, 1024, 768, false, true, false, 1024, 768, kFormatX8R8G8B8},
      {"exact size, the richer format wins",
       {Mode(1024, 768, kFormatX8R8G8B8), Mode(1024, 768, kFormatA8R8G8B8), Mode(1024, 768, kFormatX8R8G8B8)},
       1024,
       768,
       false,
       true,
       false,
       1024,
       768,
       kFormatA8R8G8B8},
      // |4/3 - 4/3| + 0.28/3 + 0.28/3 beats 1280×1024 (0.233) and 1280×720 (0.578).
      {"no exact size: least distorted",
       {Mode(1280, 720), Mode(1280, 1024), Mode(800, 600)},
       1024,
       768,
       false,
       true,
       true,
       800,
       600,
       kFormatX8R8G8B8},
      {"equal distortion: the first stays",
       {Mode(800, 600), Mode(800, 600)},
       1024,
       768,
       false,
       true,
       true,
       800,
       600,
       kFormatX8R8G8B8},
      {"every mode too distorted", {Mode(200, 1000)}, 1024, 768, false, false, false, 0, 0, 0},
      {"32-bit modes with 16 bits wanted", {Mode(1024, 768), Mode(800, 600)}, 1024, 768, true, false, false, 0, 0, 0},
      {"16-bit mode with 16 bits wanted",
       {Mode(1024, 768), Mode(1024, 768, kFormatR5G6B5)},
       1024,
       768,
       true,
       true,
       false,
       1024,
       768,
       kFormatR5G6B5},
      {"no modes", {}, 1024, 768, false, false, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FullscreenChoice choice = SearchFullscreenMode(c.modes, c.width, c.height, c.want_16_bits);
    EXPECT_EQ(choice.found, c.found);
    EXPECT_EQ(choice.resized, c.resized);
    // Without a match the mode is left unchecked; the zeros in those rows only fill the table.
    if (!c.found) continue;
    EXPECT_EQ(choice.mode.width, c.chosen_width);
    EXPECT_EQ(choice.mode.height, c.chosen_height);
    EXPECT_EQ(choice.mode.format, c.chosen_format);
  }
}

TEST(GraphicsModesTest, SearchLogsEveryCandidate) {
  test::ScopedRecordingLog log;
  // An exact match logs its own line and no distortion line for the 800×600 mode. The second
  // search has no exact match, so it logs 2 × 0.28 / 3 = 0.1867, shown as 0.187.
  SearchFullscreenMode({Mode(1024, 768), Mode(800, 600)}, 1024, 768, false);
  SearchFullscreenMode({Mode(800, 600)}, 1024, 768, false);
  EXPECT_EQ(log->Lines("Custom"),
            (std::vector<std::string>{
                "Appropriate fullscreen mode: 1024 x 768 x X8R8G8B8, refresh rate 60.",
                "Check fullscreen mode: 800 x 600 x X8R8G8B8, refresh rate 60, distortion value 0.187...",
            }));
}

}  // namespace
}  // namespace zant::kernel_impl
