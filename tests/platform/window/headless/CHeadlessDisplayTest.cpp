/*
 * Checks the display that stands in for a real screen in tests: its default desktop, the facts and
 * failures a test can inject, and the windows it creates. The caller owns each window, while the
 * display only remembers the last one so that a test can script it. The last test checks that the
 * back-end choice yields this class or another.
 */
#include "platform/window/headless/CHeadlessDisplay.h"

#include <gtest/gtest.h>

#include "platform/Backends.h"
#include "platform/graphics/IGraphicsDevice.h"

namespace {

using namespace zant::platform;

TEST(CHeadlessDisplayTest, DefaultDesktopIsAPlausibleOneMonitorScreen) {
  CHeadlessDisplay display;
  const DesktopFacts facts = display.GetDesktop();
  EXPECT_EQ(facts.screen_width, 1920);
  EXPECT_EQ(facts.screen_height, 1080);
  EXPECT_EQ(facts.bits_per_pixel, 32);
  EXPECT_EQ(facts.work_left, 0);
  EXPECT_EQ(facts.work_top, 0);
  EXPECT_EQ(facts.work_right, 1920);
  EXPECT_EQ(facts.work_bottom, 1080);
  EXPECT_EQ(facts.frame_width, 0);
  EXPECT_EQ(facts.frame_height, 0);
  EXPECT_EQ(facts.caption_height, 30);
  EXPECT_EQ(facts.monitors, 1);
  ASSERT_FALSE(facts.modes.empty());
  bool has_desktop_mode = false;
  for (const DisplayMode& mode : facts.modes) {
    EXPECT_EQ(mode.format, static_cast<uint32_t>(kFormatX8R8G8B8));
    // Every mode must have the one format, but a single mode of the desktop's size is enough.
    has_desktop_mode = has_desktop_mode || (mode.width == 1920 && mode.height == 1080);
  }
  EXPECT_TRUE(has_desktop_mode);
}

TEST(CHeadlessDisplayTest, InjectedFactsReachTheDesktopAndNewWindows) {
  CHeadlessDisplay display;
  DesktopFacts facts;
  facts.screen_width = 1280;
  facts.screen_height = 720;
  // The work area and the only mode differ from the screen size, so the full-screen window below
  // shows which of them it follows.
  facts.work_right = 1000;
  facts.work_bottom = 700;
  facts.frame_width = 2;
  facts.frame_height = 2;
  facts.caption_height = 20;
  facts.has_dpi = false;
  facts.modes = {DisplayMode{800, 600, 60, kFormatX8R8G8B8}};
  // Has to come before CreateWindow, as the test expects the new window to take these facts.
  display.SetDesktop(facts);

  const DesktopFacts read = display.GetDesktop();
  EXPECT_EQ(read.work_right, 1000);
  EXPECT_EQ(read.caption_height, 20);
  EXPECT_FALSE(read.has_dpi);
  ASSERT_EQ(read.modes.size(), 1u);

  WindowDesc desc;
  desc.fullscreen = true;
  std::unique_ptr<IPlatformWindow> window = display.CreateWindow(desc);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->DrawableSize(), (WindowSize{1280, 720})) << "full screen is the desktop's size";
}

TEST(CHeadlessDisplayTest, ScriptedFailures) {
  CHeadlessDisplay display;
  std::string why;
  EXPECT_TRUE(display.Start(&why));
  EXPECT_TRUE(display.Started());

  // A start that has already succeeded does not shield later ones from the scripted failure.
  display.SetStartFailure("no video device");
  EXPECT_FALSE(display.Start(&why));
  EXPECT_EQ(why, "no video device");

  display.SetCreateFailure("out of windows");
  EXPECT_EQ(display.CreateWindow(WindowDesc{}, &why), nullptr);
  EXPECT_EQ(why, "out of windows");
  // A failed creation leaves no window to script.
  EXPECT_EQ(display.LastWindow(), nullptr);

  display.SetCreateFailure("");
  // A zero width is refused with its own reason, which replaces the earlier text in why.
  EXPECT_EQ(display.CreateWindow(WindowDesc{{0, 600}, "w"}, &why), nullptr);
  EXPECT_EQ(why, "window size 0x600 is not positive");
}

TEST(CHeadlessDisplayTest, AcceptsAHostAndLetsTestsScriptTheWindowWhileItLives) {
  CHeadlessDisplay display;
  // Only the address matters: it serves as the parent handle and is compared below.
  int host = 0;
  WindowDesc desc;
  desc.caption = "child";
  desc.parent = &host;
  std::unique_ptr<IPlatformWindow> window = display.CreateWindow(desc);
  ASSERT_NE(window, nullptr);
  CHeadlessWindow* scripted = display.LastWindow();
  ASSERT_EQ(scripted, window.get());
  EXPECT_EQ(scripted->Desc().parent, &host);

  WindowMessage close;
  close.type = MessageType::Close;
  // Pushed through the concrete class and taken through the interface, as the code under test
  // would take it.
  scripted->Push(close);
  WindowMessage taken;
  ASSERT_TRUE(window->PollMessage(taken));
  EXPECT_EQ(taken.type, MessageType::Close);

  // Destroys the window, so scripted must not be used after this.
  window.reset();
  EXPECT_EQ(display.LastWindow(), nullptr) << "no dangling window once its owner let it go";
}

TEST(CHeadlessDisplayTest, CreateDisplayChoosesTheBackEnd) {
  std::unique_ptr<IPlatformDisplay> display = CreateDisplay(Backend::Headless);
  // Stops the test on a wrong type, since the next line dereferences the pointer.
  ASSERT_NE(dynamic_cast<CHeadlessDisplay*>(display.get()), nullptr);
  EXPECT_EQ(display->GetDesktop().screen_width, 1920);
  std::unique_ptr<IPlatformDisplay> real = CreateDisplay(Backend::Real);
  EXPECT_EQ(dynamic_cast<CHeadlessDisplay*>(real.get()), nullptr);
}

}  // namespace
