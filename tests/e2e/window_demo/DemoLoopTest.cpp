/*
 * Drives RunDemoLoop with a headless OS and window and a recording device, so the calls, the
 * pacing and the report can be compared exactly without a real window. The fixture owns these and
 * the report stream, and Run hands them all to the loop. Events are pushed before Run, so the
 * first frame's poll meets all of them. The frames drawn are then counted from the recorded
 * Present calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DemoLoop.h"
#include "platform/graphics/headless/CRecordingGraphicsDevice.h"
#include "platform/os/headless/CHeadlessOs.h"
#include "platform/window/headless/CHeadlessWindow.h"

namespace {

using namespace zant::platform;
using zant::demo::DemoOptions;
using zant::demo::kDemoColour;
using zant::demo::kFrameMs;
using zant::demo::RunDemoLoop;

WindowEvent Event(WindowEventType type, uint8_t scan_code = 0) {
  WindowEvent event;
  event.type = type;
  event.scan_code = scan_code;
  return event;
}

class DemoLoopTest : public ::testing::Test {
protected:
  DemoLoopTest()
      : window(WindowDesc{{64, 48}, "demo", false}),
        device(std::make_unique<CRecordingGraphicsDevice>(window.DrawableSize())) {
    EXPECT_EQ(device->CreateDevice(PresentParameters{}, 0), DeviceResult::Ok);
    // Forgets what creating the device recorded, so the tests compare only the calls the loop
    // makes.
    device->ClearCalls();
  }

  int Run(unsigned frames) { return RunDemoLoop(os, window, *device, DemoOptions{frames}, report); }

  size_t Presents() const {
    return std::count_if(device->Calls().begin(), device->Calls().end(),
                         [](const RecordedCall& c) { return std::holds_alternative<PresentCall>(c.call); });
  }

  CHeadlessOs os;
  // Must stay declared before device: members are built in this order, and the device takes its
  // size from the window.
  CHeadlessWindow window;
  std::unique_ptr<CRecordingGraphicsDevice> device;
  std::ostringstream report;
};

TEST_F(DemoLoopTest, DrawsEachFrameInOneColourAndStopsAfterTheCount) {
  EXPECT_EQ(Run(3), 0);

  std::vector<RecordedCall> frame = {
      {BeginSceneCall{}}, {ClearCall{kClearTarget, kDemoColour, 1.0f, 0}}, {EndSceneCall{}}, {PresentCall{}}};
  std::vector<RecordedCall> expected;
  for (int i = 0; i < 3; ++i) expected.insert(expected.end(), frame.begin(), frame.end());
  // Comparing the whole list also fails on an extra call or a changed order, not just on a missing
  // one.
  EXPECT_EQ(device->Calls(), expected);
  PixelImage image;
  ASSERT_TRUE(device->ReadBackBuffer(image));
  EXPECT_EQ(image.At(0, 0), kDemoColour);
  // The far corner of the 64×48 window, so the clear must have covered all of it.
  EXPECT_EQ(image.At(63, 47), kDemoColour);
  // Frames that take no time are paced by sleeping the rest of the frame.
  EXPECT_EQ(os.NowMs(), 3 * kFrameMs);
  EXPECT_EQ(report.str(), "window_demo: 3 frames\n");
}

struct EventCase {
  const char* name;
  std::vector<WindowEvent> events;
  size_t frames;  // drawn before the loop ended; 5 is the guard count
  std::string report;
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const EventCase& c, std::ostream* out) { *out << c.name; }

class DemoLoopEvents : public DemoLoopTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(DemoLoopEvents, EndsOnlyOnCloseOrEscape) {
  for (const WindowEvent& event : GetParam().events) window.Push(event);
  // Five frames bound the run, so a case whose events do not end the loop still finishes.
  EXPECT_EQ(Run(5), 0);
  EXPECT_EQ(Presents(), GetParam().frames);
  EXPECT_EQ(report.str(), GetParam().report);
  WindowEvent left;
  EXPECT_FALSE(window.PollEvent(left)) << "every event is taken in the frame it arrives";
}

// FocusThenClose queues a focus event behind the close: it must still be reported, yet no frame is
// drawn.
INSTANTIATE_TEST_SUITE_P(
    Cases, DemoLoopEvents,
    ::testing::Values(EventCase{"Close", {Event(WindowEventType::Close)}, 0, "window_demo: close\n"},
                      EventCase{
                          "EscapeDown", {Event(WindowEventType::KeyDown, kScanEscape)}, 0, "window_demo: escape\n"},
                      EventCase{"EscapeUp", {Event(WindowEventType::KeyUp, kScanEscape)}, 5, "window_demo: 5 frames\n"},
                      EventCase{"OtherKey", {Event(WindowEventType::KeyDown, 0x1E)}, 5, "window_demo: 5 frames\n"},
                      EventCase{"Untranslated", {Event(WindowEventType::None)}, 5, "window_demo: 5 frames\n"},
                      EventCase{"FocusThenClose",
                                {Event(WindowEventType::FocusGained), Event(WindowEventType::FocusLost),
                                 Event(WindowEventType::Close), Event(WindowEventType::FocusGained)},
                                0,
                                "window_demo: focus gained\nwindow_demo: focus lost\nwindow_demo: close\n"
                                "window_demo: focus gained\n"}),
    [](const ::testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

TEST_F(DemoLoopTest, RefusedFrameEndsWithFailure) {
  // With a scene already open the loop's own BeginScene answers InvalidCall, so it stops before
  // Clear and nothing is presented.
  ASSERT_EQ(device->BeginScene(), DeviceResult::Ok);  // a scene left open by someone else
  EXPECT_EQ(Run(5), 1);
  EXPECT_EQ(Presents(), 0u);
  EXPECT_EQ(report.str(), "window_demo: BeginScene failed: InvalidCall\n");
}

}  // namespace
