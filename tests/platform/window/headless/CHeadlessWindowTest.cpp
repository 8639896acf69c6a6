/*
 * Checks the scriptable window used in place of a real one. A test pushes events and messages,
 * sets the cursor or the drawable, and the window hands them out through the calls a program
 * makes; warps and mode changes go the other way and are recorded for the test to read. Destroy
 * ends all this: messages stop, no device is created and mode changes are no longer recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/IGraphicsDevice.h"
#include "platform/window/headless/CHeadlessWindow.h"

namespace {

using namespace zant::platform;

WindowEvent Event(WindowEventType type, uint8_t scan_code = 0) {
  WindowEvent event;
  event.type = type;
  event.scan_code = scan_code;
  return event;
}

TEST(CHeadlessWindowTest, HandsOutScriptedEventsInOrderThenNone) {
  CHeadlessWindow window(WindowDesc{{640, 480}, "w", false});
  WindowEvent event;
  EXPECT_FALSE(window.PollEvent(event));

  window.Push(Event(WindowEventType::FocusGained));
  // An event of type None is handed out like any other: the end of the queue is told by the return
  // value, not by the type.
  window.Push(Event(WindowEventType::None));
  window.Push(Event(WindowEventType::KeyDown, kScanEscape));
  std::vector<WindowEventType> types;
  while (window.PollEvent(event)) types.push_back(event.type);
  EXPECT_EQ(types, (std::vector<WindowEventType>{WindowEventType::FocusGained, WindowEventType::None,
                                                 WindowEventType::KeyDown}));
  // The poll that returned false did not overwrite the record.
  EXPECT_EQ(event.scan_code, kScanEscape) << "the last event taken stays in the record";

  // A drained queue can be filled again.
  window.Push(Event(WindowEventType::Close));
  ASSERT_TRUE(window.PollEvent(event));
  EXPECT_EQ(event.type, WindowEventType::Close);
}

// The window always asks for 1024x768; desktop is the screen it opens on and drawable the size
// expected.
struct SizeCase {
  bool fullscreen;
  WindowSize desktop;
  WindowSize drawable;
};

void PrintTo(const SizeCase& c, std::ostream* out) {
  *out << (c.fullscreen ? "full screen on " : "windowed on ") << c.desktop.width << "x" << c.desktop.height;
}

class CHeadlessWindowSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(CHeadlessWindowSizeTest, DrawableAndItsDeviceHaveTheSameSize) {
  CHeadlessWindow window(WindowDesc{{1024, 768}, "w", GetParam().fullscreen}, GetParam().desktop);
  // A window keeps the size it asked for, even 768 rows on a 720-row desktop, while full screen
  // takes the desktop's size.
  EXPECT_EQ(window.DrawableSize(), GetParam().drawable);

  // The reason for a failure is optional, so null is passed here.
  std::unique_ptr<IGraphicsDevice> device = window.CreateGraphicsDevice(nullptr);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->BackBufferWidth(), GetParam().drawable.width);
  EXPECT_EQ(device->BackBufferHeight(), GetParam().drawable.height);
}

INSTANTIATE_TEST_SUITE_P(Cases, CHeadlessWindowSizeTest,
                         ::testing::Values(SizeCase{false, {1280, 720}, {1024, 768}},
                                           SizeCase{true, {1280, 720}, {1280, 720}},
                                           SizeCase{true, {800, 600}, {800, 600}}));

TEST(CHeadlessWindowTest, CursorIsScriptedAndWarpsAreRecorded) {
  CHeadlessWindow window(WindowDesc{{640, 480}, "w", false});
  EXPECT_FALSE(window.GetCursorPosition().inside);
  EXPECT_FALSE(window.LastWarp().has_value());

  window.SetCursor(CursorPosition{-20, 35, false});
  EXPECT_EQ(window.GetCursorPosition().x, -20);
  EXPECT_EQ(window.GetCursorPosition().y, 35);
  EXPECT_FALSE(window.GetCursorPosition().inside);

  window.SetCursor(CursorPosition{10, 20, true});
  // SetCursor plays the user's mouse and SetCursorPosition the program's warp; the warp must both
  // be recorded and replace the scripted place.
  window.SetCursorPosition(320, 240);
  ASSERT_TRUE(window.LastWarp().has_value());
  EXPECT_EQ(window.LastWarp()->x, 320);
  EXPECT_EQ(window.LastWarp()->y, 240);
  const CursorPosition moved = window.GetCursorPosition();
  EXPECT_EQ(moved.x, 320) << "a warp moves the cursor";
  EXPECT_EQ(moved.y, 240);
  EXPECT_TRUE(moved.inside);
}

WindowMessage Message(MessageType type, int character = 0) {
  WindowMessage message;
  message.type = type;
  message.character = character;
  return message;
}

TEST(CHeadlessWindowTest, HandsOutScriptedMessagesUntilDestroyed) {
  CHeadlessWindow window(WindowDesc{{640, 480}, "w", false});
  WindowMessage message;
  EXPECT_FALSE(window.PollMessage(message));
  window.Push(Message(MessageType::Paint));
  window.Push(Message(MessageType::KeyDown, 97));
  window.Push(Message(MessageType::Close));
  ASSERT_TRUE(window.PollMessage(message));
  EXPECT_EQ(message.type, MessageType::Paint);
  ASSERT_TRUE(window.PollMessage(message));
  EXPECT_EQ(message.character, 97);

  EXPECT_FALSE(window.IsDestroyed());
  // The Close message is still queued at this point, so the refusal below shows that Destroy holds
  // back waiting messages, not that the queue ran dry.
  window.Destroy();
  EXPECT_TRUE(window.IsDestroyed());
  EXPECT_FALSE(window.PollMessage(message)) << "a destroyed window answers no more messages";
  // Pushing to a destroyed window is allowed but has no effect on polling.
  window.Push(Message(MessageType::Paint));
  EXPECT_FALSE(window.PollMessage(message));
  std::string why;
  EXPECT_EQ(window.CreateGraphicsDevice(&why), nullptr);
  EXPECT_EQ(why, "the window is destroyed");
}

TEST(CHeadlessWindowTest, SetModeIsRecordedAndMovesTheDrawable) {
  // The second argument is the desktop, which full screen falls back on below.
  CHeadlessWindow window(WindowDesc{{800, 600}, "w", false}, WindowSize{1280, 720});
  EXPECT_FALSE(window.IsFullscreen());
  window.SetMode(true, 0, 0, 1280, 720);
  EXPECT_TRUE(window.IsFullscreen());
  EXPECT_EQ(window.DrawableSize(), (WindowSize{1280, 720}));
  window.SetMode(false, 240, 60, 1024, 600);
  EXPECT_FALSE(window.IsFullscreen());
  EXPECT_EQ(window.DrawableSize(), (WindowSize{1024, 600}));
  // Full screen is always the desktop's size, whatever size is asked for.
  window.SetMode(true, 0, 0, 800, 600);
  EXPECT_EQ(window.DrawableSize(), (WindowSize{1280, 720}));
  // The record keeps the size that was asked for, 800x600 in the last entry, although the drawable
  // became 1280x720.
  EXPECT_EQ(window.Modes(), (std::vector<WindowModeRecord>{
                                {true, 0, 0, 1280, 720}, {false, 240, 60, 1024, 600}, {true, 0, 0, 800, 600}}));
  window.Destroy();
  window.SetMode(false, 0, 0, 640, 480);
  EXPECT_EQ(window.Modes().size(), 3u) << "a destroyed window has no mode to change";
}

TEST(CHeadlessWindowTest, PresentationFollowsTheBackBufferAndAnInjectedDrawable) {
  CHeadlessWindow window(WindowDesc{{1024, 768}, "w", false});
  // No back buffer size has been set yet, and the image fills the window without bars.
  Presentation p = window.GetPresentation();
  EXPECT_EQ(p.width, 1024);
  EXPECT_EQ(p.offset_x, 0);
  window.SetBackBufferSize({1024, 768});
  // A window manager that gave another size than the one asked for.
  window.SetDrawableSize({1280, 720});
  // The first result is a copy, so it has to be fetched again. The ratios are 1.25 and 0.9375; the
  // smaller gives a width of 960 and bars of (1280 - 960) / 2 = 160.
  p = window.GetPresentation();
  EXPECT_FLOAT_EQ(p.scale, 0.9375f);
  EXPECT_EQ(p.offset_x, 160);
  EXPECT_EQ(p.width, 960);
}

}  // namespace
