// The headless input system answers from its script, as a real device would.
#include "platform/input/headless/CFakeInput.h"

#include <gtest/gtest.h>

#include "platform/Backends.h"

namespace {

using namespace zant::platform;

// The test and the input system share one script, so a test can change the device's answers and
// read its records while it runs. Each test starts with the keyboard created and its format set,
// but not acquired. A failed assertion in SetUp skips the test body, so no test uses a null
// keyboard.
struct FakeInputTest : ::testing::Test {
  std::shared_ptr<FakeInputScript> script = std::make_shared<FakeInputScript>();
  CFakeInput input{script};
  std::unique_ptr<IPlatformInputDevice> keyboard;

  void SetUp() override {
    ASSERT_EQ(input.CreateDevice(InputDevice::Keyboard, keyboard), InputResult::Ok);
    ASSERT_EQ(keyboard->SetDataFormat(InputDevice::Keyboard), InputResult::Ok);
  }
};

TEST_F(FakeInputTest, ReadsOnlyOnceAcquired) {
  script->keyboard.keys[30] = kInputDown;
  KeyboardState state{};
  EXPECT_EQ(keyboard->GetState(state), InputResult::NotAcquired);
  // The key is already down in the script, so a 0 here shows that the refused read left the state
  // untouched.
  EXPECT_EQ(state[30], 0);
  ASSERT_EQ(keyboard->Acquire(), InputResult::Ok);
  EXPECT_EQ(keyboard->GetState(state), InputResult::Ok);
  EXPECT_EQ(state[30], kInputDown);
  keyboard->Unacquire();
  EXPECT_EQ(keyboard->GetState(state), InputResult::NotAcquired);
}

TEST_F(FakeInputTest, QueuedResultsComeFirstAndALostDeviceMustBeAcquiredAgain) {
  ASSERT_EQ(keyboard->Acquire(), InputResult::Ok);
  script->keyboard.keys[1] = kInputDown;
  // A queued result answers one poll and is then used up. InputLost also ends the acquisition,
  // which is why the next poll gives NotAcquired with the queue empty.
  script->keyboard.poll_queue = {InputResult::InputLost};
  KeyboardState state{};
  EXPECT_EQ(keyboard->GetState(state), InputResult::InputLost);
  EXPECT_EQ(state[1], 0);
  EXPECT_EQ(keyboard->GetState(state), InputResult::NotAcquired);
  script->keyboard.acquire_queue = {InputResult::OtherApplicationHasPriority};
  EXPECT_EQ(keyboard->Acquire(), InputResult::OtherApplicationHasPriority);
  EXPECT_EQ(keyboard->Acquire(), InputResult::Ok);
  EXPECT_EQ(keyboard->GetState(state), InputResult::Ok);
  EXPECT_EQ(state[1], kInputDown);
  // Refused polls count too: InputLost, NotAcquired and Ok make 3. Likewise the refused acquire is
  // listed among the three.
  EXPECT_EQ(script->keyboard.polls, 3u);
  EXPECT_EQ(script->keyboard.calls, (std::vector<std::string>{"create", "format", "acquire", "acquire", "acquire"}))
      << "polls are counted, not listed: a headless run polls every frame";
}

TEST_F(FakeInputTest, AStateOfTheOtherFormatIsRefused) {
  // Acquired first, so the refusal comes from the state's type and not from NotAcquired.
  ASSERT_EQ(keyboard->Acquire(), InputResult::Ok);
  MouseState mouse;
  EXPECT_EQ(keyboard->GetState(mouse), InputResult::InvalidArgument);
  EXPECT_EQ(keyboard->SetDataFormat(InputDevice::Mouse), InputResult::InvalidArgument);
}

TEST_F(FakeInputTest, RecordsCallsAndRelease) {
  // Only its address matters: it takes the place of a window handle and is compared, not read.
  int marker = 0;
  EXPECT_EQ(keyboard->SetCooperativeLevel(&marker, kInputForeground | kInputNonExclusive), InputResult::Ok);
  EXPECT_EQ(script->keyboard.cooperation_window, &marker);
  EXPECT_EQ(script->keyboard.cooperation_flags, kInputForeground | kInputNonExclusive);
  // Destroying the device is what records the release; the script outlives it, so the record can
  // still be read.
  keyboard.reset();
  EXPECT_FALSE(script->keyboard.alive);
  EXPECT_EQ(script->keyboard.calls, (std::vector<std::string>{"create", "format", "cooperation", "release"}));
  script->mouse.create = InputResult::NoDevice;
  std::unique_ptr<IPlatformInputDevice> mouse;
  EXPECT_EQ(input.CreateDevice(InputDevice::Mouse, mouse), InputResult::NoDevice);
  EXPECT_EQ(mouse, nullptr);
}

TEST(InputResultName, EachResultHasAFixedName) {
  EXPECT_STREQ(InputResultName(InputResult::InputLost), "INPUT_LOST");
  EXPECT_STREQ(InputResultName(InputResult::OtherApplicationHasPriority), "INPUT_OTHER_APPLICATION_HAS_PRIORITY");
  // A value outside the named results must still give a printable string.
  EXPECT_STREQ(InputResultName(static_cast<InputResult>(99)), "unknown input error");
}

TEST(InputBackends, HeadlessInputHoldsNothing) {
  std::unique_ptr<IPlatformInput> input = CreateInput(Backend::Headless);
  std::unique_ptr<IPlatformInputDevice> mouse;
  ASSERT_EQ(input->CreateDevice(InputDevice::Mouse, mouse), InputResult::Ok);
  ASSERT_EQ(mouse->SetDataFormat(InputDevice::Mouse), InputResult::Ok);
  ASSERT_EQ(mouse->Acquire(), InputResult::Ok);
  MouseState state;
  // Set to a nonzero value so that the 0 below proves GetState wrote to the state.
  state.wheel = 5;
  EXPECT_EQ(mouse->GetState(state), InputResult::Ok);
  EXPECT_EQ(state.wheel, 0);
  EXPECT_EQ(state.buttons[0], 0);
}

}  // namespace
