/*
 * Checks how a back buffer is fitted into a drawable of another size, and how points are converted
 * between the two. A table pins the scale, offsets and size that ComputePresentation returns; the
 * other tests feed its result to DrawableToBackBuffer and BackBufferToDrawable. Points outside the
 * image are converted like the rest, not clamped.
 */
#include "platform/window/Presentation.h"

#include <gtest/gtest.h>

namespace {

using namespace zant::platform;

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct PresentationCase {
  const char* name;
  WindowSize back_buffer;
  WindowSize drawable;
  Presentation expected;
};

// GoogleTest finds this through the type's namespace and prints the name in place of raw bytes.
void PrintTo(const PresentationCase& c, std::ostream* out) { *out << c.name; }

class PresentationMapping : public ::testing::TestWithParam<PresentationCase> {};

TEST_P(PresentationMapping, PlacesTheBackBuffer) {
  const Presentation p = ComputePresentation(GetParam().back_buffer, GetParam().drawable);
  EXPECT_FLOAT_EQ(p.scale, GetParam().expected.scale);
  EXPECT_EQ(p.offset_x, GetParam().expected.offset_x);
  EXPECT_EQ(p.offset_y, GetParam().expected.offset_y);
  EXPECT_EQ(p.width, GetParam().expected.width);
  EXPECT_EQ(p.height, GetParam().expected.height);
}

// The smaller of the two ratios is the scale. For WideDrawable these are 1280/1024 = 1.25 and
// 720/768 = 0.9375, so the width is 1024 * 0.9375 = 960 and the left bar (1280 - 960) / 2 = 160.
// OddBar has 101 pixels left over: 50 go left and 51 right.
INSTANTIATE_TEST_SUITE_P(
    Table, PresentationMapping,
    ::testing::Values(PresentationCase{"EqualSizes", {1024, 768}, {1024, 768}, {1.0f, 0, 0, 1024, 768}},
                      // Bars left and right.
                      PresentationCase{"WideDrawable", {1024, 768}, {1280, 720}, {0.9375f, 160, 0, 960, 720}},
                      PresentationCase{"LargerWide", {1024, 768}, {1920, 1080}, {1.40625f, 240, 0, 1440, 1080}},
                      // Bars above and below.
                      PresentationCase{"TallDrawable", {1280, 720}, {1024, 768}, {0.8f, 0, 96, 1024, 576}},
                      PresentationCase{"SameAspectLarger", {800, 600}, {1600, 1200}, {2.0f, 0, 0, 1600, 1200}},
                      // An odd leftover goes right of the image.
                      PresentationCase{"OddBar", {100, 100}, {201, 100}, {1.0f, 50, 0, 100, 100}},
                      // Minimised: nothing shows, and nothing divides by zero.
                      PresentationCase{"EmptyDrawable", {1024, 768}, {0, 0}, {1.0f, 0, 0, 1024, 768}}),
    [](const ::testing::TestParamInfo<PresentationCase>& info) { return std::string(info.param.name); });

// The table runs as Table/PresentationMapping, so plain tests can share the suite name.
TEST(PresentationMapping, EqualSizesMapPixelsToThemselves) {
  const Presentation p = ComputePresentation({640, 480}, {640, 480});
  for (int v : {-3, 0, 1, 320, 639, 700}) {
    int x = 0;
    int y = 0;
    // Using v + 1 for y makes swapped axes show.
    DrawableToBackBuffer(p, v, v + 1, &x, &y);
    EXPECT_EQ(x, v);
    EXPECT_EQ(y, v + 1);
    BackBufferToDrawable(p, v, v + 1, &x, &y);
    EXPECT_EQ(x, v);
    EXPECT_EQ(y, v + 1);
  }
}

TEST(PresentationMapping, LetterboxedPointsLandWhereTheImageIs) {
  const Presentation p = ComputePresentation({1024, 768}, {1280, 720});
  int x = 0;
  int y = 0;
  DrawableToBackBuffer(p, 160, 0, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  // The last image pixel, 160 + 960 - 1. Its column gives 959 / 0.9375 = 1022.93, so cutting off
  // the fraction would miss 1023.
  DrawableToBackBuffer(p, 1119, 719, &x, &y);
  EXPECT_EQ(x, 1023);
  EXPECT_EQ(y, 767);
  DrawableToBackBuffer(p, 640, 360, &x, &y);
  EXPECT_EQ(x, 512);
  EXPECT_EQ(y, 384);
  // The bars lie outside the back buffer: the wide-screen decorator draws there.
  DrawableToBackBuffer(p, 0, 0, &x, &y);
  // -160 / 0.9375 is -170.67; truncating towards zero would give -170.
  EXPECT_EQ(x, -171);
  DrawableToBackBuffer(p, 1279, 0, &x, &y);
  EXPECT_EQ(x, 1194);
  BackBufferToDrawable(p, 0, 0, &x, &y);
  EXPECT_EQ(x, 160);
  EXPECT_EQ(y, 0);
  BackBufferToDrawable(p, 1023, 767, &x, &y);
  EXPECT_EQ(x, 1119);
  EXPECT_EQ(y, 719);
}

// From the coarser grid to the finer and back returns the starting pixel, in both
// directions of scale: a warp lands on the pixel asked for, a click on a
// letterbox-shrunk image finds the pixel under it.
TEST(PresentationMapping, RoundTripsFromTheCoarserGrid) {
  struct Sizes {
    WindowSize back_buffer;
    WindowSize drawable;
  };
  // The scales are 0.9375, 1.40625 and 1.28, so both branches below run.
  const Sizes cases[] = {{{1024, 768}, {1280, 720}}, {{1024, 768}, {1920, 1080}}, {{800, 600}, {1366, 768}}};
  for (const Sizes sizes : cases) {
    const Presentation p = ComputePresentation(sizes.back_buffer, sizes.drawable);
    const bool drawable_coarser = p.scale < 1.0f;
    // Only this direction is exact: going from the finer grid, several pixels share one coarse
    // pixel and cannot all come back.
    const WindowSize coarse = drawable_coarser ? sizes.drawable : sizes.back_buffer;
    for (int v = -20; v < coarse.width + 20; v += 3) {
      // Keeps y within one height. The remainder keeps the sign of v, so -20 stays -20 and points
      // above the image are tried too.
      const int w = v % coarse.height;
      int fine_x = 0;
      int fine_y = 0;
      int x = 0;
      int y = 0;
      if (drawable_coarser) {
        DrawableToBackBuffer(p, v, w, &fine_x, &fine_y);
        BackBufferToDrawable(p, fine_x, fine_y, &x, &y);
      } else {
        BackBufferToDrawable(p, v, w, &fine_x, &fine_y);
        DrawableToBackBuffer(p, fine_x, fine_y, &x, &y);
      }
      ASSERT_EQ(x, v) << sizes.drawable.width << "x" << sizes.drawable.height;
      ASSERT_EQ(y, w);
    }
  }
}

}  // namespace
