// The SDL input devices over a real window (a private Xvfb in scripts/run-tests.sh).
// Which window has the keyboard focus is up to the X server, so the keyboard is checked
// for consistency only: acquired and read, or refused with an empty state.
#include "platform/input/sdl/CSdlInput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/input/sdl/SdlWheel.h"
#include "platform/window/sdl/CSdlDisplay.h"

namespace {

using namespace zant::platform;

// Each test gets its own display, a small window and an input object; Device then builds on them a
// device that is ready for Acquire.
class CSdlInputTest : public ::testing::Test {
protected:
  // Without a display the test is skipped, unless ZANT_REQUIRE_DISPLAY is exactly "1"; then it
  // fails, so that a run meant to have a display cannot pass by skipping. Both macros return from
  // SetUp, and the test body does not run.
  void SetUp() override {
    std::string why;
    if (!display.Start(&why)) {
      const char* required = std::getenv("ZANT_REQUIRE_DISPLAY");
      if (required != nullptr && std::strcmp(required, "1") == 0) FAIL() << "no display: " << why;
      GTEST_SKIP() << "no display: " << why;
    }
    WindowDesc desc;
    desc.size = {320, 240};
    desc.caption = "Quillomar input test";
    window = display.CreateWindow(desc, &why);
    ASSERT_NE(window, nullptr) << why;
  }

  // Takes the steps that come before Acquire: create, set the format, set the cooperation. The
  // checks are EXPECT because ASSERT cannot be used in a function that returns a value; callers
  // assert on null themselves.
  std::unique_ptr<IPlatformInputDevice> Device(InputDevice kind, uint8_t cooperation) {
    std::unique_ptr<IPlatformInputDevice> device;
    EXPECT_EQ(input.CreateDevice(kind, device), InputResult::Ok);
    if (!device) return device;
    EXPECT_EQ(device->SetDataFormat(kind), InputResult::Ok);
    EXPECT_EQ(device->SetCooperativeLevel(window.get(), cooperation | kInputNonExclusive), InputResult::Ok);
    return device;
  }

  // Members are destroyed in reverse order, so the input object goes first, then the window, and
  // the display they depend on last.
  CSdlDisplay display;
  std::unique_ptr<IPlatformWindow> window;
  CSdlInput input;
};

TEST_F(CSdlInputTest, TheMouseReadsTheWheelSumAndStartsANewOne) {
  std::unique_ptr<IPlatformInputDevice> mouse = Device(InputDevice::Mouse, kInputBackground);
  ASSERT_NE(mouse, nullptr);
  MouseState state;
  EXPECT_EQ(mouse->GetState(state), InputResult::NotAcquired);
  ASSERT_EQ(mouse->Acquire(), InputResult::Ok);
  // The wheel sum is kept behind free functions, not in the device, so steps left over from
  // elsewhere are emptied first.
  TakeSdlWheel();
  // Each step counts 120, so two give 240. The first read takes the sum and the second finds 0.
  AddSdlWheel(2, false);
  EXPECT_EQ(mouse->GetState(state), InputResult::Ok);
  EXPECT_EQ(state.wheel, 240);
  EXPECT_EQ(mouse->GetState(state), InputResult::Ok);
  EXPECT_EQ(state.wheel, 0);
  KeyboardState keys{};
  EXPECT_EQ(mouse->GetState(keys), InputResult::InvalidArgument);
}

TEST_F(CSdlInputTest, TheKeyboardAnswersOnlyWithTheFocus) {
  std::unique_ptr<IPlatformInputDevice> keyboard = Device(InputDevice::Keyboard, kInputForeground);
  ASSERT_NE(keyboard, nullptr);
  KeyboardState keys{};
  // Index 1 is Escape. It starts as down so that the last check proves GetState cleared the array,
  // even when it refused to read.
  keys[1] = kInputDown;
  const InputResult acquired = keyboard->Acquire();
  const InputResult polled = keyboard->GetState(keys);
  if (acquired == InputResult::Ok) {
    EXPECT_EQ(polled, InputResult::Ok);
  } else {
    EXPECT_EQ(acquired, InputResult::OtherApplicationHasPriority);
    EXPECT_EQ(polled, InputResult::NotAcquired);
  }
  EXPECT_EQ(keys[1], 0);  // nobody holds Escape on a private X server
}

TEST_F(CSdlInputTest, SetUpCallsAreChecked) {
  std::unique_ptr<IPlatformInputDevice> device;
  ASSERT_EQ(input.CreateDevice(InputDevice::Keyboard, device), InputResult::Ok);
  EXPECT_EQ(device->Acquire(), InputResult::InvalidArgument);  // no format yet
  EXPECT_EQ(device->SetDataFormat(InputDevice::Mouse), InputResult::InvalidArgument);
  // A cooperation level needs a window and just one of foreground and background; both together
  // are refused.
  EXPECT_EQ(device->SetCooperativeLevel(nullptr, kInputForeground), InputResult::InvalidArgument);
  EXPECT_EQ(device->SetCooperativeLevel(window.get(), kInputForeground | kInputBackground),
            InputResult::InvalidArgument);
}

}  // namespace
