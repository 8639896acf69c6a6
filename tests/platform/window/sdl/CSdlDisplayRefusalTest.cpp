// What the SDL display answers without a usable video system: no display is needed.
#include "platform/window/sdl/CSdlDisplay.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/graphics/IGraphicsDevice.h"
#include "support/ScopedEnv.h"

namespace {

using namespace zant::platform;
using zant::test::ScopedEnv;

TEST(CSdlDisplayRefusalTest, RefusesAHostWindowBeforeTouchingVideo) {
  ScopedEnv driver("SDL_VIDEODRIVER", "no-such-video-driver");
  CSdlDisplay display;
  int host = 0;
  WindowDesc desc;
  desc.parent = &host;
  std::string why;
  EXPECT_EQ(display.CreateWindow(desc, &why), nullptr);
  EXPECT_EQ(why, "host windows are not supported");
}

TEST(CSdlDisplayRefusalTest, StartWithoutVideoAnswersFalseWithSdlsReason) {
  ScopedEnv driver("SDL_VIDEODRIVER", "no-such-video-driver");
  CSdlDisplay display;
  std::string why;
  EXPECT_FALSE(display.Start(&why));
  EXPECT_FALSE(why.empty());
  // Facts SDL cannot read stay at their defaults.
  const DesktopFacts facts = display.GetDesktop();
  EXPECT_EQ(facts.screen_width, 0);
  EXPECT_EQ(facts.monitors, 0);
  EXPECT_FALSE(facts.has_dpi);
  EXPECT_TRUE(facts.modes.empty());
  EXPECT_EQ(facts.caption_height, 30);
}

// Without a display SDL would choose a driver that shows nothing; the display says why
// instead. Each variable alone is enough to try.
TEST(CSdlDisplayRefusalTest, WithoutADisplayStartSaysHowToGetOne) {
  ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
  ScopedEnv x11("DISPLAY", nullptr);
  ScopedEnv wayland("WAYLAND_DISPLAY", "");
  CSdlDisplay display;
  std::string why;
  EXPECT_FALSE(display.Start(&why));
  EXPECT_EQ(why, "No display: set DISPLAY or run under Xvfb.");
}

}  // namespace
