// The input system on the fake platform input: edges, pseudo keys, the wheel, failing
// and lost devices, the reacquire window, mouse speed, characters, and its log lines.
#include "kernel/input/impl/CDx8Input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "kernel/input/impl/InputPoll.h"

namespace zant::test {
namespace {

using platform::InputResult;
using platform::kInputDown;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The helpers only edit the scripted device state. The input system sees a change at the next
// Frame(), and a key or button stays held over later frames until it is let go here.
class InputTest : public InputFixture {
protected:
  void Hold(int key, bool down = true) { KeyboardScript().keys[static_cast<size_t>(key)] = down ? kInputDown : 0; }
  void HoldButton(int button, bool down = true) {
    MouseScript().mouse.buttons[static_cast<size_t>(button)] = down ? kInputDown : 0;
  }
};

TEST_F(InputTest, CreationAndDestructionAreLoggedAndDevicesSetUp) {
  Create();
  EXPECT_TRUE(Logged("Trace", "Input system (DirectInput 8.1) creating..."));
  EXPECT_THAT(MouseScript().calls, ElementsAre("create", "format", "cooperation", "acquire"));
  EXPECT_THAT(KeyboardScript().calls, ElementsAre("create", "format", "cooperation", "acquire"));
  EXPECT_EQ(MouseScript().cooperation_window, window.GetHandle());
  // The mouse is also read while its window is in the background, the keyboard only while its
  // window is in front.
  EXPECT_EQ(MouseScript().cooperation_flags, platform::kInputBackground | platform::kInputNonExclusive);
  EXPECT_EQ(KeyboardScript().cooperation_flags, platform::kInputForeground | platform::kInputNonExclusive);
  EXPECT_EQ(window.listeners.size(), 1u);
  log->Clear();
  Destroy();
  EXPECT_TRUE(Logged("Trace", "Input system (DirectInput 8.1) destroying..."));
  EXPECT_FALSE(MouseScript().alive);
  EXPECT_FALSE(KeyboardScript().alive);
  EXPECT_EQ(MouseScript().calls.back(), "release");
  // The listener has to go with the input system, or the window would call into a destroyed object
  // at the next key message.
  EXPECT_THAT(window.listeners, IsEmpty());
}

TEST_F(InputTest, AnInputWindowOfItsOwnTakesTheDevices) {
  // Only the address matters: it stands for a window handle that differs from the fixture's
  // window, and nothing here reads through it.
  int other = 0;
  kernel_impl::InputPartDesc desc;
  desc.window = &other;
  Create(desc);
  EXPECT_EQ(MouseScript().cooperation_window, &other);
  EXPECT_EQ(KeyboardScript().cooperation_window, &other);
}

// One row of the failure table. The member pointer picks which scripted call fails, and the mouse
// flag picks the device whose script it is applied to, so one loop can serve both devices.
struct SetupFailure {
  const char* name;
  bool mouse;
  InputResult platform::FakeDeviceScript::*step;
  const char* kind;
  const char* line;
};

TEST_F(InputTest, SetupFailuresAreLoggedAndLeaveTheDeviceAbsent) {
  using Script = platform::FakeDeviceScript;
  const SetupFailure cases[] = {
      {"mouse create", true, &Script::create, "Warning", "Error: failed to create mouse (error code 4)."},
      {"mouse format", true, &Script::format, "Warning", "Error: failed to set mouse data format (error code 4)."},
      {"mouse cooperation", true, &Script::cooperation, "Warning",
       "Error: failed to set mouse cooperative level (error code 4)."},
      {"keyboard create", false, &Script::create, "Warning", "Error: failed to create keyboard (error code 4)."},
      {"keyboard format", false, &Script::format, "Warning",
       "Error: failed to set keyboard data format (error code 4)."},
      {"keyboard cooperation", false, &Script::cooperation, "Warning",
       "Error: failed to set keyboard cooperative level (error code 4)."},
  };
  for (const SetupFailure& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh script for each case keeps the previous failure from leaking into the next. It must
    // be in place before the reference below is bound, or the failure would be set on the old
    // script.
    script = std::make_shared<platform::FakeInputScript>();
    Script& failing = c.mouse ? MouseScript() : KeyboardScript();
    failing.*c.step = InputResult::NoDevice;
    log->Clear();
    os->boxes.clear();
    Create();
    EXPECT_TRUE(Logged(c.kind, c.line));
    EXPECT_FALSE(failing.alive);
    // Only the mouse's cooperation failure shows the error box.
    const bool box = c.mouse && c.step == &Script::cooperation;
    // An ASSERT, since the lines below index the first box.
    ASSERT_EQ(os->boxes.size(), box ? 1u : 0u);
    if (box) {
      EXPECT_EQ(os->boxes[0].caption, "Error info");
      EXPECT_EQ(os->boxes[0].text, "Error 4 is INPUT_NO_DEVICE");
    }
    // Both devices get something held, so the frame shows that the failed one stays silent while
    // the other still works: with a mouse failure, button 0 reads up and key 30 reads down.
    HoldButton(0);
    Hold(30);
    Frame();
    EXPECT_EQ(Mouse().IsButtonDown(0), !c.mouse);
    EXPECT_EQ(Keyboard().IsKeyDown(30), c.mouse);
    Destroy();
  }
}

TEST_F(InputTest, AcquireFailuresAreTracedAndThePollRetries) {
  // Each queue holds a single result, so only the acquire during creation fails. The first frame
  // then finds the device willing and reads the key.
  MouseScript().acquire_queue = {InputResult::OtherApplicationHasPriority};
  KeyboardScript().acquire_queue = {InputResult::OtherApplicationHasPriority};
  Create();
  EXPECT_TRUE(Logged("Trace", "Debug: failed to acquire mouse (error code 3)."));
  EXPECT_TRUE(Logged("Trace", "Debug: failed to acquire keyboard (error code 3)."));
  Hold(30);
  Frame();
  EXPECT_TRUE(Keyboard().IsKeyPressed(30));
}

TEST_F(InputTest, WithoutAnInputSystemQueriesAnswerFalseAndThePositionWorks) {
  // The false makes the creation of the input system itself fail, so there are no devices to poll.
  // The position comes from the system cursor instead, halved from (100, 60) to (50, 30).
  Create({}, false);
  EXPECT_TRUE(Logged("Warning", "Error: failed to create DirectInput (error code 4)."));
  os_mouse.cursor = {100, 60};
  window.Key(0, 0, 'a');
  Frame();
  EXPECT_FALSE(input->IsAnyDown());
  EXPECT_EQ(Mouse().GetX(), 50);
  EXPECT_EQ(Mouse().GetY(), 30);
  // The keyboard is not updated without an input system, characters included.
  EXPECT_FALSE(Keyboard().HasChars());
}

// Edges come from comparing this frame with the one before: the first frame is pressed and down,
// the second only down, and the third, after letting go, only released.
TEST_F(InputTest, KeyEdges) {
  Create();
  Hold(30);
  Frame();
  EXPECT_TRUE(Keyboard().IsKeyPressed(30));
  EXPECT_TRUE(Keyboard().IsKeyDown(30));
  EXPECT_FALSE(Keyboard().IsKeyReleased(30));
  EXPECT_TRUE(input->IsAnyPressed());
  Frame();
  EXPECT_FALSE(Keyboard().IsKeyPressed(30));
  EXPECT_TRUE(Keyboard().IsKeyDown(30));
  EXPECT_TRUE(input->IsAnyDown());
  EXPECT_FALSE(input->IsAnyPressed());
  Hold(30, false);
  Frame();
  EXPECT_FALSE(Keyboard().IsKeyPressed(30));
  EXPECT_FALSE(Keyboard().IsKeyDown(30));
  EXPECT_TRUE(Keyboard().IsKeyReleased(30));
  EXPECT_TRUE(Keyboard().IsAnyKeyReleased());
  EXPECT_FALSE(input->IsAnyDown());
}

struct PseudoCase {
  int held;
  int pseudo;
};

// Keys 42 and 54, for example, both answer as 256. Every other pseudo key must stay up, including
// 260, which no key in the table triggers.
TEST_F(InputTest, PseudoKeysAnswerForEitherKey) {
  Create();
  const PseudoCase cases[] = {{42, 256}, {54, 256},  {56, 257},  {184, 257},
                              {29, 258}, {157, 258}, {219, 259}, {220, 259}};
  for (const PseudoCase& c : cases) {
    SCOPED_TRACE(c.held);
    Hold(c.held);
    Frame();
    EXPECT_TRUE(Keyboard().IsKeyPressed(c.pseudo));
    EXPECT_TRUE(Keyboard().IsKeyDown(c.pseudo));
    for (int other = 256; other <= 260; ++other) {
      if (other != c.pseudo) {
        EXPECT_FALSE(Keyboard().IsKeyDown(other)) << other;
      }
    }
    // The key must be let go and polled before the next case. Otherwise the second key of a pair
    // would find the pseudo key already down and give no press edge.
    Hold(c.held, false);
    Frame();
    EXPECT_TRUE(Keyboard().IsKeyReleased(c.pseudo));
  }
  // A code outside the key range answers false instead of indexing the state.
  EXPECT_FALSE(Keyboard().IsKeyPressed(-1));
}

TEST_F(InputTest, ButtonEdgesAndAClickBetweenFramesIsLost) {
  Create();
  HoldButton(1);
  Frame();
  EXPECT_TRUE(Mouse().IsButtonPressed(1));
  EXPECT_TRUE(Mouse().IsAnyButtonPressed());
  HoldButton(1, false);
  Frame();
  EXPECT_TRUE(Mouse().IsButtonReleased(1));
  // Down and up again before the next poll: the state is sampled once a frame.
  HoldButton(0);
  HoldButton(0, false);
  Frame();
  EXPECT_FALSE(Mouse().IsAnyButtonPressed());
  // X1 is polled but is no button of the game's.
  HoldButton(3);
  Frame();
  EXPECT_FALSE(Mouse().IsButtonPressed(3));
  EXPECT_FALSE(Mouse().IsAnyButtonDown());
  EXPECT_FALSE(Mouse().IsButtonDown(-1));
}

TEST_F(InputTest, SwappedButtonsReportThePhysicalRightAsButtonZero) {
  kernel_impl::InputPartDesc desc;
  desc.mouse_buttons = 2;
  Create(desc);
  HoldButton(1);
  Frame();
  EXPECT_TRUE(Mouse().IsButtonPressed(0));
  EXPECT_FALSE(Mouse().IsButtonDown(1));
  // This second frame puts the held button into both the current and the previous state. The
  // unswapping below has to move both, or button 1 would seem newly pressed and button 0 released.
  Frame();
  // Unswapping while held moves the held button without an edge.
  Mouse().SetButtonsSwapped(false);
  EXPECT_TRUE(Mouse().IsButtonDown(1));
  EXPECT_FALSE(Mouse().IsButtonPressed(1));
  Frame();
  EXPECT_FALSE(Mouse().IsAnyButtonPressed());
  EXPECT_FALSE(Mouse().IsAnyButtonReleased());
}

TEST_F(InputTest, TheSystemsButtonSettingIsTakenUnlessTheDescSaysOtherwise) {
  os_mouse.left_primary = false;
  kernel_impl::InputPartDesc desc;
  // A value of 1 forces unswapped buttons although the system has them swapped. The default desc
  // further down follows the system, so the same physical button 0, still held in the script, then
  // reads as button 1.
  desc.mouse_buttons = 1;
  Create(desc);
  HoldButton(0);
  Frame();
  EXPECT_TRUE(Mouse().IsButtonDown(0));
  Destroy();
  Create();
  Frame();
  EXPECT_TRUE(Mouse().IsButtonDown(1));
}

// A step is 120 units: 240 gives 2, and -100 gives 0 rather than -1. Remainders are not carried
// over either: if the 100 were kept, the following -240 would come out as -1 step instead of -2.
TEST_F(InputTest, WheelStepsTruncateTowardZero) {
  Create();
  const int units[] = {240, 100, -240, -100, 120};
  const int steps[] = {2, 0, -2, 0, 1};
  for (size_t i = 0; i < std::size(units); ++i) {
    MouseScript().mouse.wheel = units[i];
    Frame();
    EXPECT_EQ(Mouse().GetWheel(), steps[i]) << units[i];
  }
}

TEST_F(InputTest, AFailedMousePollLeavesNothingHeldAndNoWheel) {
  Create();
  MouseScript().mouse.wheel = 240;
  HoldButton(0);
  Frame();
  ASSERT_EQ(Mouse().GetWheel(), 2);
  // Both results are set for good, not queued, so the reacquire cannot rescue the poll. The button
  // was down a frame earlier, yet no release is reported, because the failure clears the previous
  // state as well as the current one.
  MouseScript().poll = InputResult::OtherApplicationHasPriority;
  MouseScript().acquire = InputResult::OtherApplicationHasPriority;
  Frame();
  EXPECT_FALSE(Mouse().IsAnyButtonPressed());
  EXPECT_FALSE(Mouse().IsAnyButtonReleased());
  EXPECT_FALSE(Mouse().IsAnyButtonDown());
  EXPECT_EQ(Mouse().GetWheel(), 0);
  Frame();
  EXPECT_EQ(Mouse().GetWheel(), 0);
}

TEST_F(InputTest, ALostDeviceIsReacquiredAndRead) {
  Create();
  Hold(30);
  // The first poll and the first acquire are lost, and after that the script answers normally. The
  // key must arrive in this same frame, so the acquire has to be tried again within one poll.
  KeyboardScript().poll_queue = {InputResult::InputLost};
  KeyboardScript().acquire_queue = {InputResult::InputLost};
  Frame();
  EXPECT_TRUE(Keyboard().IsKeyPressed(30));
}

TEST_F(InputTest, ADeviceThatStaysLostFailsThePollAndTheFrameGoesOn) {
  Create();
  Hold(30);
  KeyboardScript().poll = InputResult::InputLost;
  KeyboardScript().acquire = InputResult::InputLost;
  // Cleared so that the acquire made during creation is not counted below.
  KeyboardScript().calls.clear();
  Frame();
  EXPECT_FALSE(Keyboard().IsKeyDown(30));
  const auto acquires = std::count(KeyboardScript().calls.begin(), KeyboardScript().calls.end(), "acquire");
  // The bound on the tries is what lets the frame finish: a device that reports itself lost
  // forever would otherwise keep the poll looping.
  EXPECT_EQ(acquires, kernel_impl::kMaxReacquireTries);
  Frame();
  EXPECT_FALSE(Keyboard().IsAnyKeyDown());
}

TEST_F(InputTest, TheReacquireWindowTurnsFailedPollsIntoReleases) {
  Create();
  Hold(30);
  Frame();
  ASSERT_TRUE(Keyboard().IsKeyDown(30));
  input->Reacquire();
  KeyboardScript().poll = InputResult::NotAcquired;
  KeyboardScript().acquire = InputResult::OtherApplicationHasPriority;
  // 99 ms is the last millisecond inside the window. A failed poll here empties only the current
  // state and keeps the previous one, so the held key is seen as released.
  FakeClocks::system_ms += 99;
  Frame();
  EXPECT_TRUE(Keyboard().IsKeyReleased(30));
  EXPECT_FALSE(Keyboard().IsKeyDown(30));

  // After 100 ms a failed poll clears both states: the held key gives no edge.
  KeyboardScript().poll = InputResult::Ok;
  KeyboardScript().acquire = InputResult::Ok;
  Frame();
  ASSERT_TRUE(Keyboard().IsKeyDown(30));
  input->Reacquire();
  FakeClocks::system_ms += 100;
  KeyboardScript().poll = InputResult::NotAcquired;
  KeyboardScript().acquire = InputResult::OtherApplicationHasPriority;
  Frame();
  EXPECT_FALSE(Keyboard().IsKeyReleased(30));
  EXPECT_FALSE(Keyboard().IsKeyDown(30));
}

TEST_F(InputTest, SetSpeedClampsAndSetsTheSystemSpeedAtOnce) {
  os_mouse.speed = 7;
  kernel_impl::InputPartDesc desc;
  desc.mouse_speed = 12;
  Create(desc);
  EXPECT_EQ(Mouse().GetSpeed(), 12);
  // Drops the calls made during creation, so the list at the end holds only what SetSpeed caused.
  os_mouse.calls.clear();
  Mouse().SetSpeed(0);
  EXPECT_EQ(Mouse().GetSpeed(), 7);  // the speed read at start-up
  Mouse().SetSpeed(25);
  EXPECT_EQ(Mouse().GetSpeed(), 20);
  Mouse().SetSpeed(5);
  EXPECT_EQ(Mouse().GetSpeed(), 5);
  Mouse().SetSpeed(5);
  Mouse().SetSpeed(-3);
  EXPECT_EQ(Mouse().GetSpeed(), 1);
  // Five settings give four system calls, because repeating 5 changes nothing. Zero means the
  // start-up speed of 7; 25 is cut to 20 and -3 raised to 1.
  EXPECT_THAT(os_mouse.calls, ElementsAre("SetMouseSpeed 7", "SetMouseSpeed 20", "SetMouseSpeed 5", "SetMouseSpeed 1"));
}

// The cursor starts inside: the speed read at start-up is the user's, even though the
// game's is set at once.
TEST_F(InputTest, LeavingTheWindowRestoresTheUsersSpeed) {
  os_mouse.speed = 7;
  kernel_impl::InputPartDesc desc;
  desc.mouse_speed = 15;
  Create(desc);
  Frame();
  EXPECT_TRUE(Mouse().IsInWindow());
  os_mouse.calls.clear();
  os_mouse.inside = false;
  Frame();
  EXPECT_FALSE(Mouse().IsInWindow());
  EXPECT_THAT(os_mouse.calls, ElementsAre("SetMouseSpeed 7"));
  os_mouse.speed = 9;  // the user changed it meanwhile
  os_mouse.inside = true;
  // On re-entry the system speed is read again before the game's 15 is set. In the other order 15
  // would be remembered as the user's, and the destruction below could not restore 9.
  Frame();
  EXPECT_THAT(os_mouse.calls, ElementsAre("SetMouseSpeed 7", "SetMouseSpeed 15"));
  os_mouse.calls.clear();
  Destroy();
  EXPECT_THAT(os_mouse.calls, ElementsAre("SetMouseSpeed 9"));
}

TEST_F(InputTest, PositionIsTheCursorInLogicalPixels) {
  os_mouse.cursor = {101, 41};
  Create();
  EXPECT_EQ(Mouse().GetX(), 50);  // truncated at start
  os_mouse.cursor = {201, 81};
  // Two screen pixels make one logical pixel. At start (101, 41) truncates to (50, 20); this frame
  // rounds (100.5, 40.5) to (101, 41), which gives the movement of 51 and 21.
  Frame();
  EXPECT_EQ(Mouse().GetX(), 101);  // 100.5 rounds up
  EXPECT_EQ(Mouse().GetY(), 41);
  EXPECT_EQ(Mouse().GetDeltaX(), 51);
  int dx = 0;
  int dy = 0;
  Mouse().GetMovement(&dx, &dy);
  EXPECT_EQ(dy, 21);
  EXPECT_EQ(Mouse().GetPosition(), core::vec2(101.0f, 41.0f));
  // The logical position is doubled for the system cursor, 30 to 60 and 40 to 80. It takes effect
  // without a frame and leaves no delta, so the jump does not count as mouse movement.
  Mouse().SetPosition(30, 40);
  EXPECT_EQ(os_mouse.calls.back(), "SetCursorPos 60,80");
  EXPECT_EQ(Mouse().GetDeltaX(), 0);
  int x = 0;
  int y = 0;
  Mouse().GetPosition(&x, &y);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
}

TEST_F(InputTest, CharactersTypedBetweenFramesArriveWithTheNextFrame) {
  Create();
  // The arguments are key-down (0) or key-up (1), the key's code and the typed character; a
  // character of 0 adds nothing to the queue.
  window.Key(0, 0x1E, 0);
  window.Key(0, 0, 'a');
  window.Key(0, 0, 0x20AC);
  window.Key(1, 0x1E, 'x');  // key-ups type nothing
  EXPECT_FALSE(Keyboard().HasChars());
  Frame();
  ASSERT_TRUE(Keyboard().HasChars());
  EXPECT_EQ(Keyboard().PopChar(), 'a');
  EXPECT_EQ(Keyboard().PopChar(), 0x20AC);
  // Characters come out in typing order, and an empty queue gives 0 rather than failing.
  EXPECT_EQ(Keyboard().PopChar(), 0u);
  EXPECT_FALSE(Keyboard().HasChars());
  // Characters not popped are gone with the next frame.
  window.Key(0, 0, 'b');
  // The first frame delivers the 'b' and the second discards it unread.
  Frame();
  Frame();
  EXPECT_EQ(Keyboard().PopChar(), 0u);
}

TEST_F(InputTest, TheListenerPassesTheMessageOn) {
  Create();
  WindowKeyEvent event;
  event.character = 'q';
  // The listener answers true even for a character it takes itself, so the window goes on handling
  // the message.
  EXPECT_TRUE(window.listeners.at(0)(event));
}

}  // namespace
}  // namespace zant::test
