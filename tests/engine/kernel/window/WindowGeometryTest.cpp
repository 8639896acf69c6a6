/*
 * Checks how a window's size and place are worked out: a mode number gives a client size, fitting
 * shrinks it until client plus frame and caption fit the work area, and centring turns it into an
 * outer rectangle. The work area itself falls back to the full screen when the desktop facts hold
 * none.
 */
#include "kernel/window/impl/WindowGeometry.h"

#include <gtest/gtest.h>

namespace zant::kernel_impl {
namespace {

// Leaves the work area fields at their defaults, which ReadWorkArea rejects; a test that needs a
// work area sets them itself.
platform::DesktopFacts Desktop(int frame, int caption) {
  platform::DesktopFacts desktop;
  desktop.screen_width = 1000;
  desktop.screen_height = 700;
  desktop.frame_width = desktop.frame_height = frame;
  desktop.caption_height = caption;
  return desktop;
}

TEST(WindowGeometryTest, ModeSizes) {
  struct Case {
    int mode, width, height;
  };
  // Only modes 3 and 4 give 1024x768. Every other number listed, including 0 and negatives, falls
  // back to 800x600.
  const Case cases[] = {{1, 800, 600}, {2, 800, 600}, {3, 1024, 768}, {4, 1024, 768},
                        {0, 800, 600}, {5, 800, 600}, {7, 800, 600},  {-1, 800, 600}};
  for (const Case& c : cases) {
    EXPECT_EQ(ModeSize(c.mode), core::int_size(c.width, c.height)) << "mode " << c.mode;
  }
}

TEST(WindowGeometryTest, FittingKeepsTheAspectInSinglePrecision) {
  struct Case {
    const char* name;
    core::int_size client;
    core::int_rect work;
    int frame, caption;
    core::int_size expected;
  };
  // The room for the client is the work area less two frames and the caption: 1000 - 4 = 996 by
  // 700 - 4 - 20 = 676. Height is the tighter limit for 1024x768, giving a width of 1024 * 676 /
  // 768 = 901.3, cut to 901. The expected height is 675, one below the room, so a change in
  // rounding or precision shows up here.
  const Case cases[] = {
      {"1024x768 in a 1000x700 work area", {1024, 768}, {0, 0, 1000, 700}, 2, 20, {901, 675}},
      {"the same area away from the origin", {1024, 768}, {100, 40, 1100, 740}, 2, 20, {901, 675}},
      {"fits exactly", {996, 676}, {0, 0, 1000, 700}, 2, 20, {996, 676}},
      {"fits with room", {800, 600}, {0, 0, 1920, 1040}, 0, 30, {800, 600}},
      {"only too wide", {1024, 768}, {0, 0, 800, 1200}, 0, 30, {800, 600}},
      {"only too high", {1024, 768}, {0, 0, 1920, 418}, 2, 30, {512, 384}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitWindowedSize(c.client, c.work, Desktop(c.frame, c.caption)), c.expected) << c.name;
  }
}

TEST(WindowGeometryTest, CentringUsesIntegerHalvesOfTheOuterWindow) {
  struct Case {
    const char* name;
    core::int_size client;
    core::int_rect area;
    core::int_rect expected;
  };
  // frame 2, caption 20: outer = client + (4, 24).
  const Case cases[] = {
      {"fitted client in the work area", {901, 675}, {0, 0, 1000, 700}, {47, 0, 952, 699}},
      {"an area away from the origin", {901, 675}, {100, 50, 1100, 750}, {147, 50, 1052, 749}},
      {"odd room rounds toward the top-left", {800, 600}, {0, 0, 1001, 701}, {98, 38, 902, 662}},
      {"larger than the area", {1020, 700}, {0, 0, 1000, 700}, {-12, -12, 1012, 712}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CenterWindowRect(c.client, c.area, Desktop(2, 20)), c.expected) << c.name;
  }
}

TEST(WindowGeometryTest, AnUnreadableWorkAreaIsTheWholeScreen) {
  platform::DesktopFacts desktop = Desktop(2, 20);
  // Recognisable values, to prove that a failed read leaves the caller's rectangle untouched.
  core::int_rect area{1, 2, 3, 4};
  EXPECT_FALSE(ReadWorkArea(desktop, &area));
  EXPECT_EQ(area, core::int_rect(1, 2, 3, 4));
  EXPECT_EQ(WorkAreaOrScreen(desktop), core::int_rect(0, 0, 1000, 700));

  desktop.work_left = 0;
  desktop.work_top = 32;
  desktop.work_right = 1000;
  desktop.work_bottom = 700;
  EXPECT_TRUE(ReadWorkArea(desktop, &area));
  EXPECT_EQ(area, core::int_rect(0, 32, 1000, 700));
  EXPECT_EQ(WorkAreaOrScreen(desktop), core::int_rect(0, 32, 1000, 700));
}

}  // namespace
}  // namespace zant::kernel_impl
