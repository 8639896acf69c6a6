// The SDL display and a real window on an X11 display (a private Xvfb in
// scripts/run-tests.sh): a desktop with modes, a window manager's switches and a mouse,
// which SDL's offscreen driver has none of. Mode switches on X11 complete
// asynchronously, so the tests pump messages for a bounded time until the drawable
// follows.
#include "platform/window/sdl/CSdlDisplay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/graphics/IGraphicsDevice.h"
#include "platform/window/WindowIcons.h"
#include "platform/window/sdl/SyntheticSdlEvent.h"
#include "support/ScopedEnv.h"

namespace {

using namespace zant::platform;
using zant::test::ScopedEnv;

bool DisplayRequired() {
  const char* value = std::getenv("ZANT_REQUIRE_DISPLAY");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

class CSdlDisplayTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string why;
    if (display.Start(&why)) return;
    if (DisplayRequired()) FAIL() << "no display, and ZANT_REQUIRE_DISPLAY=1: " << why;
    GTEST_SKIP() << "no display: " << why;
  }

  std::unique_ptr<IPlatformWindow> MakeWindow(const WindowDesc& desc) {
    std::string why;
    std::unique_ptr<IPlatformWindow> window = display.CreateWindow(desc, &why);
    EXPECT_NE(window, nullptr) << why;
    return window;
  }

  // Pumps the window's messages until `done` holds, for at most five seconds.
  static bool PumpUntil(IPlatformWindow& window, const std::function<bool()>& done,
                        const std::function<void(const WindowMessage&)>& take = nullptr) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      WindowMessage message;
      while (window.PollMessage(message)) {
        if (take) take(message);
      }
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }

  // Polls until nothing has come for 50 ms (at most five seconds): from then on a poll
  // finds the connection quiet and leaves SDL's pump out.
  static void LetSettle(IPlatformWindow& window) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
    Clock::time_point quiet_since = Clock::now();
    while (Clock::now() < deadline && Clock::now() - quiet_since < std::chrono::milliseconds(50)) {
      WindowMessage message;
      if (window.PollMessage(message)) {
        quiet_since = Clock::now();
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
  }

  ScopedEnv _x11{"SDL_VIDEODRIVER", "x11"};
  CSdlDisplay display;
};

TEST_F(CSdlDisplayTest, DesktopFactsAreSane) {
  const DesktopFacts facts = display.GetDesktop();
  EXPECT_GT(facts.screen_width, 0);
  EXPECT_GT(facts.screen_height, 0);
  EXPECT_EQ(facts.bits_per_pixel, 32);
  EXPECT_GE(facts.monitors, 1);
  EXPECT_GE(facts.work_left, 0);
  EXPECT_GE(facts.work_top, 0);
  EXPECT_LE(facts.work_right, facts.screen_width);
  EXPECT_LE(facts.work_bottom, facts.screen_height);
  EXPECT_LT(facts.work_left, facts.work_right);
  EXPECT_LT(facts.work_top, facts.work_bottom);
  EXPECT_EQ(facts.frame_width, 0);
  EXPECT_EQ(facts.caption_height, 30);
  if (facts.has_dpi) {
    EXPECT_GT(facts.dpi_x, 0);
    EXPECT_GT(facts.dpi_y, 0);
  }
  ASSERT_FALSE(facts.modes.empty());
  bool has_desktop = false;
  for (size_t i = 0; i < facts.modes.size(); ++i) {
    const DisplayMode& mode = facts.modes[i];
    EXPECT_EQ(mode.format, static_cast<uint32_t>(kFormatX8R8G8B8));
    has_desktop = has_desktop || (mode.width == facts.screen_width && mode.height == facts.screen_height);
    for (size_t j = 0; j < i; ++j) {
      const DisplayMode& other = facts.modes[j];
      EXPECT_FALSE(other.width == mode.width && other.height == mode.height && other.refresh_rate == mode.refresh_rate)
          << "duplicate mode " << mode.width << "x" << mode.height;
    }
  }
  EXPECT_TRUE(has_desktop) << "the desktop's own mode is in the list";
}

TEST_F(CSdlDisplayTest, WindowSwitchesToDesktopFullScreenAndBack) {
  const DesktopFacts facts = display.GetDesktop();
  const WindowSize desktop{facts.screen_width, facts.screen_height};
  WindowDesc desc;
  desc.size = {320, 240};
  desc.caption = "Quillomar window test \xC3\xA9";
  desc.x = 40;
  desc.y = 30;
  desc.icon = kGameIconId;
  std::unique_ptr<IPlatformWindow> window = MakeWindow(desc);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->IsFullscreen());
  EXPECT_EQ(window->DrawableSize(), (WindowSize{320, 240}));

  window->SetMode(true, 0, 0, 320, 240);
  EXPECT_TRUE(window->IsFullscreen());
  EXPECT_TRUE(PumpUntil(*window, [&] { return window->DrawableSize() == desktop; }))
      << "drawable " << window->DrawableSize().width << "x" << window->DrawableSize().height;

  // The back buffer keeps its size and is letterboxed in the desktop.
  window->SetBackBufferSize({320, 240});
  const Presentation shown = window->GetPresentation();
  EXPECT_LE(shown.width, desktop.width);
  EXPECT_LE(shown.height, desktop.height);
  EXPECT_TRUE(shown.width == desktop.width || shown.height == desktop.height);

  window->SetMode(false, 50, 60, 400, 300);
  EXPECT_FALSE(window->IsFullscreen());
  EXPECT_TRUE(PumpUntil(*window,
                        [&] {
                          return window->DrawableSize() == WindowSize{400, 300};
                        }))
      << "drawable " << window->DrawableSize().width << "x" << window->DrawableSize().height;
}

TEST_F(CSdlDisplayTest, StartsInDesktopFullScreen) {
  const DesktopFacts facts = display.GetDesktop();
  WindowDesc desc;
  desc.size = {640, 480};
  desc.fullscreen = true;
  std::unique_ptr<IPlatformWindow> window = MakeWindow(desc);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsFullscreen());
  EXPECT_TRUE(PumpUntil(*window, [&] {
    return window->DrawableSize() == WindowSize{facts.screen_width, facts.screen_height};
  }));
}

TEST_F(CSdlDisplayTest, CursorPositionsAreBackBufferPixels) {
  WindowDesc desc;
  desc.size = {320, 240};
  desc.x = 100;
  desc.y = 100;
  std::unique_ptr<IPlatformWindow> window = MakeWindow(desc);
  ASSERT_NE(window, nullptr);
  // Half the drawable's size: each back-buffer pixel shows as two by two, and a warp
  // lands in the middle of those.
  window->SetBackBufferSize({160, 120});
  window->SetCursorPosition(50, 40);
  CursorPosition cursor;
  EXPECT_TRUE(PumpUntil(*window,
                        [&] {
                          cursor = window->GetCursorPosition();
                          return cursor.x == 50 && cursor.y == 40 && cursor.inside;
                        }))
      << cursor.x << "," << cursor.y << (cursor.inside ? " inside" : " outside");
}

// Between frames the loop waits on the window's events instead of polling for them.
TEST_F(CSdlDisplayTest, WaitsForAMessageUntilOneComesOrTheTimeout) {
  using Clock = std::chrono::steady_clock;
  WindowDesc desc;
  desc.size = {320, 240};
  desc.x = 100;
  desc.y = 100;
  std::unique_ptr<IPlatformWindow> window = MakeWindow(desc);
  ASSERT_NE(window, nullptr);
  // Quiet: the whole timeout. The window manager's first messages may cut a wait short,
  // so a few tries, each after the queue is emptied.
  double quiet_ms = 0.0;
  for (int attempt = 0; attempt < 5 && quiet_ms < 40.0; ++attempt) {
    WindowMessage message;
    while (window->PollMessage(message)) {}
    const Clock::time_point from = Clock::now();
    ASSERT_TRUE(window->WaitMessage(40000));
    quiet_ms = std::chrono::duration<double, std::milli>(Clock::now() - from).count();
  }
  EXPECT_GE(quiet_ms, 40.0);
  EXPECT_LT(quiet_ms, 1000.0);
  // A message on the way (the pointer moved into the window) ends the wait early.
  window->SetCursorPosition(50, 40);
  const Clock::time_point from = Clock::now();
  ASSERT_TRUE(window->WaitMessage(3000000));
  const double woke_ms = std::chrono::duration<double, std::milli>(Clock::now() - from).count();
  EXPECT_LT(woke_ms, 2000.0);
  WindowMessage message;
  EXPECT_TRUE(window->PollMessage(message));
  // A destroyed window has nothing to wait on.
  window->Destroy();
  EXPECT_FALSE(window->WaitMessage(1000000));
}

// A poll that finds the connection quiet leaves SDL's pump out, so whatever came in the
// meantime must be there at the first poll after it came: input from another client
// (through the socket), an event that came in with the reply to the window's own request
// (already in Xlib's queue: the socket is empty), and an event another thread put into
// SDL's own queue.
TEST_F(CSdlDisplayTest, WhatArrivesWhileTheWindowIsQuietComesAtTheFirstPoll) {
  WindowDesc desc;
  desc.size = {320, 240};
  desc.x = 100;
  desc.y = 100;
  desc.caption = "Quillomar quiet poll test";
  std::unique_ptr<IPlatformWindow> window = MakeWindow(desc);
  ASSERT_NE(window, nullptr);
  struct Case {
    const char* name;
    std::function<bool()> send;
    bool on_the_socket;  // the test waits until the connection has it
    MessageType expected;
  };
  const std::string move_in =
      "xdotool search --sync --onlyvisible --name '^" + desc.caption + "$' mousemove --sync --window %1 60 50";
  const Case cases[] = {
      {"another client moves the pointer in", [&] { return std::system(move_in.c_str()) == 0; }, true,
       MessageType::MouseMove},
      {"the window warps the pointer",
       [&] {
         window->SetCursorPosition(20, 20);
         return true;
       },
       false, MessageType::MouseMove},
      {"another thread pushes into SDL's queue", [] { return PushSdlEvent(MakeSdlQuit()); }, false, MessageType::Close},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LetSettle(*window);
    ASSERT_TRUE(c.send());
    if (c.on_the_socket) {
      ASSERT_TRUE(window->WaitMessage(2000000));
    }
    WindowMessage message;
    ASSERT_TRUE(window->PollMessage(message)) << "nothing at the first poll";
    std::vector<MessageType> taken{message.type};
    while (window->PollMessage(message)) taken.push_back(message.type);
    EXPECT_THAT(taken, ::testing::Contains(c.expected));
  }
}

// A quit from a signal comes with no event on the connection: the pump that runs at
// least every few milliseconds on a quiet window still brings it.
TEST_F(CSdlDisplayTest, QuitFromASignalComesWhileTheWindowIsQuiet) {
  // SDL takes SIGTERM only where nothing else has claimed or ignored it.
  struct sigaction current {};
  sigaction(SIGTERM, nullptr, &current);
  if (current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN) {
    GTEST_SKIP() << "SDL does not handle SIGTERM here: the signal would end the test";
  }
  std::unique_ptr<IPlatformWindow> window = MakeWindow(WindowDesc{});
  ASSERT_NE(window, nullptr);
  LetSettle(*window);
  std::raise(SIGTERM);
  bool closed = false;
  EXPECT_TRUE(PumpUntil(
      *window, [&] { return closed; },
      [&](const WindowMessage& message) { closed = closed || message.type == MessageType::Close; }));
}

TEST_F(CSdlDisplayTest, DestroyedWindowIsQuiet) {
  std::unique_ptr<IPlatformWindow> window = MakeWindow(WindowDesc{});
  ASSERT_NE(window, nullptr);
  window->Destroy();
  EXPECT_TRUE(window->IsDestroyed());
  WindowMessage message;
  EXPECT_FALSE(window->PollMessage(message));
  EXPECT_EQ(window->DrawableSize(), (WindowSize{0, 0}));
  std::string why;
  EXPECT_EQ(window->CreateGraphicsDevice(&why), nullptr);
  EXPECT_EQ(why, "the window is destroyed");
  window->SetMode(true, 0, 0, 800, 600);  // nothing to switch, and no crash
  window->Destroy();
}

}  // namespace
