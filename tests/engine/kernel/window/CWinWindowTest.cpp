/*
 * Drives the window through a fake display and checks sizes, mode switches, closing, input,
 * activation and creation failures. Messages put into the shared FakeDisplayState are taken out by
 * PumpOne, and the window turns them into listener and callback calls, which Probe objects write
 * into one common list. In the other direction, the windows made and the mode switches asked for
 * are recorded in the same state. Log entries and message boxes are captured too. One window
 * system lives at a time, so table tests destroy theirs before the next row creates another.
 */
#include "kernel/window/impl/CWinWindow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "FakeDisplay.h"
#include "core/crush_exception.h"
#include "support/DebugCapture.h"
#include "support/FakeOsServices.h"
#include "support/RecordingLog.h"

namespace zant::kernel_impl {
namespace {

using platform::MessageType;
using platform::WindowMessage;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;

// A callback or listener that records its name and answers as told.
struct Probe {
  // Shared by the probes of a test, so the order of calls between different probes can be checked.
  std::vector<std::string>* calls;
  std::string name;
  bool answer;
  std::vector<WindowMouseEvent> mouse;
  std::vector<WindowKeyEvent> keys;

  bool Call() {
    // Recorded before answering, so a probe that stops the chain still shows up in the list.
    calls->push_back(name);
    return answer;
  }
  bool OnMouse(const WindowMouseEvent& event) {
    mouse.push_back(event);
    return Call();
  }
  bool OnKey(const WindowKeyEvent& event) {
    keys.push_back(event);
    return Call();
  }
  // The three binders store the address of this probe. It must stay in place and outlive the last
  // message sent; two bindings of the same probe and method compare equal, which removal relies
  // on.
  WindowCallback callback() { return WindowCallback::bind<&Probe::Call>(this); }
  WindowMouseListener mouse_listener() { return WindowMouseListener::bind<&Probe::OnMouse>(this); }
  WindowKeyListener key_listener() { return WindowKeyListener::bind<&Probe::OnKey>(this); }
};

// Other fields keep their defaults, so a test sets just what matters to it.
WindowMessage Message(MessageType type) {
  WindowMessage message;
  message.type = type;
  return message;
}

WindowMessage AltEnter() {
  // A system key press marked as Return is what the window takes as the mode toggle.
  WindowMessage message = Message(MessageType::SysKeyDown);
  message.scan_code = 0x1C;
  message.is_return = true;
  return message;
}

std::string CrashOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const core::crush_exception& e) {
    return e.what();
  }
  return "";
}

class WindowTest : public ::testing::Test {
protected:
  WindowTest() {
    // A 1920 x 1080 screen whose work area ends at 1040, with no frame and a 30-pixel caption. The
    // window positions expected below, such as 448 and 121, follow from these numbers.
    platform::DesktopFacts& desktop = state.desktop;
    desktop.screen_width = 1920;
    desktop.screen_height = 1080;
    desktop.work_right = 1920;
    desktop.work_bottom = 1040;
    desktop.frame_width = desktop.frame_height = 0;
    desktop.caption_height = 30;
    desktop.monitors = 2;
    desktop.has_dpi = true;
    desktop.dpi_x = desktop.dpi_y = 96;
  }
  ~WindowTest() override {
    // Some tests destroy the manager themselves and others fail to create one, so it is checked
    // first. Destroying it here, before the members go, lets it still reach the log and the
    // display state.
    if (manager.IsAlive()) manager->Destroy();
  }

  void Create(const WindowPartDesc& desc = {}) {
    // The fake display writes to the fixture's state, so the records can still be read after the
    // window system is gone.
    manager = CreateWindowSystem(desc, std::make_unique<test::FakeDisplay>(&state));
    window = manager->GetWindow().ptr;
    internal = manager->GetWindowInternal().ptr;
    // Drops the lines logged by the creation, so tests compare just what happens afterwards. The
    // created list in state is not emptied and grows with each call.
    log->Clear();
  }

  // Queues the messages and pumps until the queue is empty.
  void Send(std::initializer_list<WindowMessage> messages) {
    for (const WindowMessage& message : messages) state.messages.push_back(message);
    // Stops at quit as well as at none; without that a closed window, which keeps answering quit,
    // would loop here for ever.
    while (internal->PumpOne() == pump_result::dispatched) {}
  }

  Probe MakeProbe(const std::string& name, bool answer) { return Probe{&calls, name, answer, {}, {}}; }

  test::DebugCapture debug;
  test::FakeDisplayState state;
  test::ScopedRecordingLog log;
  // Optional so that a test can take the OS services away while the window lives; hence the double
  // (*os)-> needed to reach the fake.
  std::optional<test::ScopedOsServices> os{std::in_place};
  core::singleton_ptr<IWindowManager> manager;
  IWindow* window = nullptr;
  IWindowInternal* internal = nullptr;
  std::vector<std::string> calls;
};

TEST_F(WindowTest, ConstructionLogsTheMachineAndTheDesktop) {
  struct Case {
    bool has_dpi;
    const char* desktop_line;
  };
  const Case cases[] = {{true, "Primary desktop display mode: 1920 x 1080 x 32, dpi (96, 120)"},
                        {false, "Primary desktop display mode: 1920 x 1080"}};
  for (const Case& c : cases) {
    state.desktop.has_dpi = c.has_dpi;
    // Differs from the horizontal 96, so swapped values would show in the logged line.
    state.desktop.dpi_y = 120;
    log->Clear();
    // Made directly and not through Create, which would clear the very lines under test.
    manager = CreateWindowSystem({}, std::make_unique<test::FakeDisplay>(&state));
    EXPECT_THAT(log->Lines("Trace"), ElementsAre("Window system (Windows common) creating..."));
    const std::vector<std::string> lines = log->Lines("Custom");
    ASSERT_EQ(lines.size(), 4u);
    // Version and memory differ between machines, so these lines are matched by pattern. Total
    // memory must not be zero, free memory may be.
    EXPECT_THAT(lines[0], MatchesRegex("OS: Linux [0-9]+\\.[0-9]+\\.[0-9]+"));
    EXPECT_THAT(lines[1], MatchesRegex("Memory: [1-9][0-9]* Mb total, [0-9]+ Mb free"));
    EXPECT_EQ(lines[2], "Monitors: 2");
    EXPECT_EQ(lines[3], c.desktop_line);
    manager->Destroy();
  }
}

TEST_F(WindowTest, DestructionLogsWhileTheLogIsAlive) {
  Create();
  manager->Destroy();
  // The creation line was cleared by Create, so the destruction line stands alone.
  EXPECT_THAT(log->Lines("Trace"), ElementsAre("Window system (Windows common) destroying..."));
  EXPECT_FALSE(manager.IsAlive());
}

TEST_F(WindowTest, StartsWithTheDescDefaults) {
  Create();
  EXPECT_EQ(window->GetTitle(), "Unnamed Game Title");
  EXPECT_TRUE(window->IsWindowed());
  EXPECT_TRUE(window->IsActive());
  EXPECT_EQ(window->GetParentHandle(), nullptr);
  EXPECT_NE(window->GetHandle(), nullptr);
  // The window starts windowed, so the current mode gives the windowed size, although the
  // full-screen size is already known.
  EXPECT_EQ(window->GetWidth(window_mode_current), 1024);
  EXPECT_EQ(window->GetHeight(window_mode_current), 768);
  // desktop_fullscreen by default: the full-screen mode is the desktop's.
  EXPECT_EQ(window->GetWidth(window_mode_fullscreen), 1920);
  EXPECT_EQ(window->GetHeight(window_mode_fullscreen), 1080);
  ASSERT_EQ(state.created.size(), 1u);
  const platform::WindowDesc& made = state.created[0];
  EXPECT_EQ(made.caption, "Unnamed Game Title");
  EXPECT_FALSE(made.fullscreen);
  EXPECT_EQ(made.size, (platform::WindowSize{1024, 768}));
  // Centred in the work area with a 30-pixel caption: (1920 − 1024) / 2, (1040 − 798) / 2.
  EXPECT_EQ(made.x, 448);
  EXPECT_EQ(made.y, 121);
  EXPECT_EQ(made.parent, nullptr);
}

TEST_F(WindowTest, ModeSizesOnTheDesktop) {
  struct Case {
    const char* name;
    int screen_w, screen_h;
    core::int_rect work;
    int frame, caption;
    int mode;
    bool desktop_fullscreen;
    int windowed_w, windowed_h, full_w, full_h;
  };
  // Mode 4 asks for 1024 x 768. In a 1000 x 700 work area it shrinks to 901 x 675, nearly the same
  // shape: with the 20-pixel caption and a 2-pixel frame above and below, the height is 699. The
  // full-screen size does not shrink, even on the 1000 x 700 screen. Mode 7 gets the 800 x 600 of
  // mode 2.
  const Case cases[] = {
      {"mode 4 in a 1000x700 work area", 1280, 1024, {0, 0, 1000, 700}, 2, 20, 4, false, 901, 675, 1024, 768},
      {"an unreadable work area is the whole screen", 1000, 700, {0, 0, 0, 0}, 2, 20, 4, false, 901, 675, 1024, 768},
      {"mode 2 on a large desktop", 2560, 1440, {0, 0, 2560, 1400}, 0, 30, 2, false, 800, 600, 800, 600},
      {"mode 2, desktop full screen", 2560, 1440, {0, 0, 2560, 1400}, 0, 30, 2, true, 800, 600, 2560, 1440},
      {"unknown mode 7", 2560, 1440, {0, 0, 2560, 1400}, 0, 30, 7, false, 800, 600, 800, 600},
  };
  for (const Case& c : cases) {
    platform::DesktopFacts& desktop = state.desktop;
    desktop.screen_width = c.screen_w;
    desktop.screen_height = c.screen_h;
    desktop.work_left = c.work.left;
    desktop.work_top = c.work.top;
    desktop.work_right = c.work.right;
    desktop.work_bottom = c.work.bottom;
    desktop.frame_width = desktop.frame_height = c.frame;
    desktop.caption_height = c.caption;
    WindowPartDesc desc;
    desc.mode = c.mode;
    desc.desktop_fullscreen = c.desktop_fullscreen;
    Create(desc);
    EXPECT_EQ(window->GetWidth(window_mode_windowed), c.windowed_w) << c.name;
    EXPECT_EQ(window->GetHeight(window_mode_windowed), c.windowed_h) << c.name;
    EXPECT_EQ(window->GetWidth(window_mode_fullscreen), c.full_w) << c.name;
    EXPECT_EQ(window->GetHeight(window_mode_fullscreen), c.full_h) << c.name;
    // The list keeps the windows of earlier rows, so the last entry belongs to this one.
    EXPECT_EQ(state.created.back().size, (platform::WindowSize{c.windowed_w, c.windowed_h})) << c.name;
    manager->Destroy();
  }
}

TEST_F(WindowTest, StartsInFullScreenAtTheFullScreenSize) {
  // The window is made in full screen straight away at the desktop size and at 0, 0; neither the
  // work area nor the caption counts here.
  WindowPartDesc desc;
  desc.windowed = false;
  Create(desc);
  EXPECT_FALSE(window->IsWindowed());
  EXPECT_EQ(window->GetWidth(window_mode_current), 1920);
  EXPECT_EQ(window->GetHeight(window_mode_current), 1080);
  ASSERT_EQ(state.created.size(), 1u);
  EXPECT_TRUE(state.created[0].fullscreen);
  EXPECT_EQ(state.created[0].size, (platform::WindowSize{1920, 1080}));
  EXPECT_EQ(state.created[0].x, 0);
  EXPECT_EQ(state.created[0].y, 0);
}

TEST_F(WindowTest, ChildWindowHasNoFullScreen) {
  // Serves just as an address to hand over as the parent; its value is not used.
  int host = 0;
  WindowPartDesc desc;
  desc.parent = &host;
  desc.windowed = false;  // a child is windowed whatever it asks
  Create(desc);
  EXPECT_TRUE(window->IsWindowed());
  EXPECT_FALSE(internal->IsModeAvailable(window_mode_fullscreen));
  EXPECT_EQ(window->GetParentHandle(), &host);
  ASSERT_EQ(state.created.size(), 1u);
  EXPECT_EQ(state.created[0].parent, &host);
  // A child sits at the corner of its parent and is not centred in the work area.
  EXPECT_EQ(state.created[0].x, 0);
  EXPECT_EQ(state.created[0].y, 0);

  // This callback must stay silent: a refused switch changes no mode, so there is nothing to
  // announce.
  Probe changed = MakeProbe("mode changed", true);
  internal->SetCallback(window_callback_mode_changed, changed.callback());
  Send({AltEnter()});
  const char* text = "Can't switch to full screen mode - no appropriate video mode.";
  EXPECT_THAT(log->Lines("Warning"), ElementsAre(text));
  // The user is told in a message box with the same text as the log warning.
  ASSERT_EQ((*os)->boxes.size(), 1u);
  EXPECT_EQ((*os)->boxes[0].kind, 2);
  EXPECT_EQ((*os)->boxes[0].text, text);
  EXPECT_EQ((*os)->boxes[0].caption, "Error");
  EXPECT_TRUE(window->IsWindowed());
  EXPECT_THAT(state.set_modes, IsEmpty());
  EXPECT_THAT(calls, IsEmpty());
}

TEST_F(WindowTest, NoMessageBoxWithoutOsServices) {
  Create();
  // Forces the refusal without a parent window.
  internal->SetModeAvailable(window_mode_fullscreen, false);
  // With the services gone the window must skip the box, yet still log the warning and stay
  // windowed.
  os.reset();
  window->SetWindowed(false);
  EXPECT_THAT(log->Lines("Warning"), ElementsAre("Can't switch to full screen mode - no appropriate video mode."));
  EXPECT_TRUE(window->IsWindowed());
}

// Alt+Enter is handled by the window itself: the mode callback runs, but the key listener sees
// nothing, in either direction.
TEST_F(WindowTest, AltEnterTogglesTheModeWithoutReachingListeners) {
  Create();
  Probe key = MakeProbe("key", false);
  internal->AddKeyboardListener(key.key_listener());
  std::size_t switches_seen = 0;
  Probe changed = MakeProbe("mode changed", false);
  internal->SetCallback(window_callback_mode_changed, changed.callback());
  log->on_entry = [&](const test::LogEntry&) { switches_seen = state.set_modes.size(); };

  Send({AltEnter()});
  EXPECT_FALSE(window->IsWindowed());
  EXPECT_EQ(window->GetWidth(window_mode_current), 1920);
  EXPECT_EQ(window->GetHeight(window_mode_current), 1080);
  ASSERT_EQ(state.set_modes.size(), 1u);
  EXPECT_TRUE(state.set_modes[0].fullscreen);
  EXPECT_EQ(state.set_modes[0].width, 1920);
  EXPECT_EQ(state.set_modes[0].height, 1080);
  EXPECT_THAT(log->Lines("Message"), ElementsAre("Application toggling to full screen mode..."));
  EXPECT_EQ(switches_seen, 0u) << "the toggle is logged before the switch";
  EXPECT_THAT(calls, ElementsAre("mode changed"));
  EXPECT_THAT(key.keys, IsEmpty());

  // The way back restores the windowed size and the centred place, 448 and 121, that the window
  // had at creation.
  Send({AltEnter()});
  EXPECT_TRUE(window->IsWindowed());
  EXPECT_EQ(window->GetWidth(window_mode_current), 1024);
  ASSERT_EQ(state.set_modes.size(), 2u);
  EXPECT_FALSE(state.set_modes[1].fullscreen);
  EXPECT_EQ(state.set_modes[1].x, 448);
  EXPECT_EQ(state.set_modes[1].y, 121);
  EXPECT_EQ(state.set_modes[1].width, 1024);
  EXPECT_EQ(state.set_modes[1].height, 768);
  EXPECT_THAT(calls, ElementsAre("mode changed", "mode changed"));
  EXPECT_THAT(key.keys, IsEmpty());
}

TEST_F(WindowTest, ModeChangedCallbacksRunAfterThePlatformSwitch) {
  Create();
  // A Probe records only its name; this one looks at the display state at the moment of the call.
  // A count of 1 shows that the platform had already switched, so a callback can rely on the new
  // mode.
  struct Observer {
    test::FakeDisplayState* state;
    std::size_t seen = 0;
    bool Changed() {
      seen = state->set_modes.size();
      return false;
    }
  } observer{&state};
  internal->SetCallback(window_callback_mode_changed, WindowCallback::bind<&Observer::Changed>(&observer));
  window->SetWindowed(false);
  EXPECT_EQ(observer.seen, 1u);
}

TEST_F(WindowTest, SettingTheCurrentModeDoesNothing) {
  Create();
  Probe changed = MakeProbe("mode changed", true);
  internal->SetCallback(window_callback_mode_changed, changed.callback());
  window->SetWindowed(true);
  // Not even the toggle message is logged: the request ends before any work is done.
  EXPECT_THAT(log->Entries(), IsEmpty());
  EXPECT_THAT(state.set_modes, IsEmpty());
  EXPECT_THAT(calls, IsEmpty());
}

TEST_F(WindowTest, BackToAnUnavailableWindowedModeStaysInFullScreen) {
  Create();
  window->SetWindowed(false);
  // Withdrawn while in full screen, so the way back is refused and the window keeps its mode.
  internal->SetModeAvailable(window_mode_windowed, false);
  log->Clear();
  window->SetWindowed(true);
  EXPECT_FALSE(window->IsWindowed());
  EXPECT_THAT(log->Lines("Warning"), ElementsAre("Can't switch to windowed mode - no appropriate video mode."));
  // Unlike a refused switch to full screen, this one is only logged. The single recorded switch is
  // the first one, into full screen.
  EXPECT_THAT((*os)->boxes, IsEmpty());
  EXPECT_EQ(state.set_modes.size(), 1u);
  // Mode 0 means the current one: full screen here.
  EXPECT_TRUE(internal->IsModeAvailable(window_mode_current));
  internal->SetModeAvailable(window_mode_current, false);
  EXPECT_FALSE(internal->IsModeAvailable(window_mode_fullscreen));
}

TEST_F(WindowTest, SetSizeStoresAndAppliesOnlyTheCurrentMode) {
  Create();
  // The current mode is no target for a size: nothing is applied, and the width of 1024 read below
  // shows that nothing was stored.
  internal->SetSize(window_mode_current, 10, 10);
  EXPECT_THAT(state.set_modes, IsEmpty());

  // The size of the inactive mode is stored for later; it is used when the window switches to full
  // screen further down.
  internal->SetSize(window_mode_fullscreen, 1280, 720);
  EXPECT_EQ(window->GetWidth(window_mode_fullscreen), 1280);
  EXPECT_EQ(window->GetWidth(window_mode_current), 1024);
  EXPECT_THAT(state.set_modes, IsEmpty());

  // Centred on the whole screen, not the work area: (1920 − 640) / 2, (1080 − 510) / 2.
  internal->SetSize(window_mode_windowed, 640, 480);
  EXPECT_EQ(window->GetWidth(window_mode_current), 640);
  EXPECT_EQ(window->GetHeight(window_mode_current), 480);
  ASSERT_EQ(state.set_modes.size(), 1u);
  EXPECT_FALSE(state.set_modes[0].fullscreen);
  EXPECT_EQ(state.set_modes[0].x, 640);
  EXPECT_EQ(state.set_modes[0].y, 285);
  EXPECT_EQ(state.set_modes[0].width, 640);
  EXPECT_EQ(state.set_modes[0].height, 480);

  window->SetWindowed(false);
  EXPECT_EQ(window->GetWidth(window_mode_current), 1280);
  EXPECT_EQ(window->GetHeight(window_mode_current), 720);
  internal->SetSize(window_mode_fullscreen, 1600, 900);
  // Three in all: the windowed resize, the switch to full screen and the resize just made, which
  // is at index 2.
  ASSERT_EQ(state.set_modes.size(), 3u);
  EXPECT_TRUE(state.set_modes[2].fullscreen);
  EXPECT_EQ(state.set_modes[2].width, 1600);
  EXPECT_EQ(window->GetWidth(window_mode_current), 1600);
}

TEST_F(WindowTest, UnknownModesAreFatal) {
  Create();
  // Three is one past the known modes and -1 lies below them. The five entry points must refuse
  // such a value with the same text instead of falling back to a default.
  const std::function<void()> actions[] = {
      [&] { window->GetWidth(3); },
      [&] { window->GetHeight(-1); },
      [&] { internal->SetSize(3, 800, 600); },
      [&] { internal->SetModeAvailable(3, false); },
      [&] { internal->IsModeAvailable(3); },
  };
  for (const auto& action : actions) EXPECT_EQ(CrashOf(action), "CWinWindow: unknown window state encountered.");
}

TEST_F(WindowTest, CloseCallbacksDecide) {
  struct Case {
    const char* name;
    std::vector<bool> answers;
    bool closes;
    std::vector<std::string> called;
  };
  // The first callback that answers true closes the window and ends the questions. If all of them
  // answer false the window stays, and with none registered it closes.
  const Case cases[] = {
      {"first answers true", {true, false}, true, {"close 0"}},
      {"a single one answers false", {false}, false, {"close 0"}},
      {"none registered", {}, true, {}},
      {"the second answers true", {false, true}, true, {"close 0", "close 1"}},
  };
  for (const Case& c : cases) {
    // Reset before the row so that the destruction counted below is the one caused by this close.
    state.destroys = 0;
    Create();
    calls.clear();
    std::vector<Probe> probes;
    // Callbacks hold the address of their probe. Without the reserve, a growing vector would move
    // the probes and leave the earlier callbacks pointing at freed memory.
    probes.reserve(c.answers.size());
    for (std::size_t i = 0; i < c.answers.size(); ++i) {
      probes.push_back(MakeProbe("close " + std::to_string(i), c.answers[i]));
      internal->SetCallback(window_callback_close, probes.back().callback());
    }
    state.messages.push_back(Message(MessageType::Close));
    // The close message itself counts as dispatched; quit is answered by the next call, checked at
    // the end of the row.
    EXPECT_EQ(internal->PumpOne(), pump_result::dispatched) << c.name;
    EXPECT_EQ(calls, c.called) << c.name;
    EXPECT_EQ(internal->IsQuitPosted(), c.closes) << c.name;
    EXPECT_EQ(window->GetHandle() == nullptr, c.closes) << c.name;
    EXPECT_EQ(window->IsActive(), !c.closes) << c.name;
    EXPECT_EQ(state.destroys, c.closes ? 1 : 0) << c.name;
    EXPECT_EQ(log->Lines("Message"),
              c.closes ? std::vector<std::string>{"Close application..."} : std::vector<std::string>{})
        << c.name;
    EXPECT_EQ(internal->PumpOne(), c.closes ? pump_result::quit : pump_result::none) << c.name;
    manager->Destroy();
  }
}

TEST_F(WindowTest, SendCloseRunsTheCloseHandlingNow) {
  Create();
  Probe refuse = MakeProbe("refuse", false);
  internal->SetCallback(window_callback_close, refuse.callback());
  // No pump is needed: the callbacks are asked and the answer takes effect before the call
  // returns.
  internal->SendClose();
  EXPECT_FALSE(internal->IsQuitPosted());
  EXPECT_NE(window->GetHandle(), nullptr);

  // The binding is built anew and still finds the stored one, because they compare equal. With no
  // callback left, the next request closes.
  internal->OffCallback(window_callback_close, refuse.callback());
  internal->SendClose();
  EXPECT_TRUE(internal->IsQuitPosted());
  EXPECT_EQ(state.destroys, 1);
  // A second request finds no window.
  internal->SendClose();
  EXPECT_EQ(state.destroys, 1);
  EXPECT_THAT(log->Lines("Message"), ElementsAre("Close application..."));
  // Nothing else comes from a closed window, and the pump keeps answering quit.
  state.messages.push_back(Message(MessageType::Paint));
  EXPECT_EQ(internal->PumpOne(), pump_result::quit);
  EXPECT_EQ(internal->PumpOne(), pump_result::quit);
  // A mode request after the close is ignored, since there is no platform window left to switch.
  window->SetWindowed(false);
  EXPECT_THAT(state.set_modes, IsEmpty());
}

TEST_F(WindowTest, PumpAnswersNoneWhenTheQueueIsEmpty) {
  Create();
  EXPECT_EQ(internal->PumpOne(), pump_result::none);
  // A message without meaning is still a message, so the pump answers dispatched and a caller goes
  // on draining the queue.
  state.messages.push_back(Message(MessageType::None));
  EXPECT_EQ(internal->PumpOne(), pump_result::dispatched);
  EXPECT_EQ(internal->PumpOne(), pump_result::none);
  EXPECT_FALSE(internal->IsQuitPosted());
}

TEST_F(WindowTest, WheelStepsAreTruncated) {
  Create();
  Probe mouse = MakeProbe("mouse", false);
  internal->AddMouseListener(mouse.mouse_listener());
  // Divided by 120 and cut towards zero: 60 gives 0, and -119 gives 0 where rounding down would
  // give -1. A listener is called even when the result is 0 steps, hence five events.
  const int deltas[] = {-240, 60, 120, -119, 360};
  const int steps[] = {-2, 0, 1, 0, 3};
  for (int delta : deltas) {
    WindowMessage message = Message(MessageType::MouseWheel);
    message.wheel_delta = delta;
    Send({message});
  }
  ASSERT_EQ(mouse.mouse.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(mouse.mouse[i].kind, 10);
    EXPECT_EQ(mouse.mouse[i].wheel, steps[i]) << "delta " << deltas[i];
  }
}

TEST_F(WindowTest, MouseEventsReachListenersInOrderUntilOneAnswers) {
  Create();
  Probe first = MakeProbe("first", false);
  Probe second = MakeProbe("second", true);
  Probe third = MakeProbe("third", false);
  internal->AddMouseListener(first.mouse_listener());
  internal->AddMouseListener(second.mouse_listener());
  internal->AddMouseListener(third.mouse_listener());
  // An empty listener is accepted but must not be called or break the walk.
  internal->AddMouseListener({});

  WindowMessage move = Message(MessageType::MouseMove);
  move.x = -5;
  move.y = 700;
  WindowMessage press = Message(MessageType::MouseButton);
  press.mouse_kind = platform::kMouseLeftDown;
  press.x = 12;
  press.y = 34;
  // Set on the move message, whose event must still report 0 wheel steps.
  move.wheel_delta = 240;  // only wheel messages carry steps
  Send({move, press});
  // The second probe answers true and ends the walk, so the third gets neither message. The next
  // message starts again at the first.
  EXPECT_THAT(calls, ElementsAre("first", "second", "first", "second"));
  EXPECT_THAT(third.mouse, IsEmpty());
  ASSERT_EQ(first.mouse.size(), 2u);
  EXPECT_EQ(first.mouse[0].kind, 0);
  EXPECT_EQ(first.mouse[0].x, -5.0f);
  EXPECT_EQ(first.mouse[0].y, 700.0f);
  EXPECT_EQ(first.mouse[0].wheel, 0);
  EXPECT_EQ(first.mouse[1].kind, 3);
  EXPECT_EQ(first.mouse[1].x, 12.0f);
  EXPECT_EQ(first.mouse[1].y, 34.0f);
}

TEST_F(WindowTest, KeyEventsCarryScanCodeCharacterAndRepeat) {
  Create();
  Probe key = MakeProbe("key", false);
  internal->AddKeyboardListener(key.key_listener());
  struct Case {
    MessageType type;
    int scan_code, character;
    bool repeated;
    int kind, expected_character;
  };
  // Plain and system keys share kind 0 for down and 1 for up, but system keys lose their
  // character: 'x' arrives as 0. Scan code 0 with character 233 is passed on as it is. The system
  // keys here are not marked as Return, so they do not toggle the mode.
  const Case cases[] = {
      {MessageType::KeyDown, 0x1E, 'a', false, 0, 'a'},  {MessageType::KeyDown, 0x0E, 8, true, 0, 8},
      {MessageType::KeyUp, 0x1E, 0, false, 1, 0},        {MessageType::KeyDown, 0, 233, false, 0, 233},
      {MessageType::SysKeyDown, 0x2D, 'x', false, 0, 0}, {MessageType::SysKeyDown, 0x2D, 'x', true, 0, 0},
      {MessageType::SysKeyUp, 0x2D, 'x', false, 1, 0},
  };
  for (const Case& c : cases) {
    WindowMessage message = Message(c.type);
    message.scan_code = c.scan_code;
    message.character = c.character;
    message.repeated = c.repeated;
    Send({message});
  }
  // One event for one row, which allows the same index to be used for both lists below.
  ASSERT_EQ(key.keys.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(key.keys[i].kind, cases[i].kind) << i;
    EXPECT_EQ(key.keys[i].scan_code, cases[i].scan_code) << i;
    EXPECT_EQ(key.keys[i].character, cases[i].expected_character) << i;
    EXPECT_EQ(key.keys[i].repeated, cases[i].repeated) << i;
  }
}

TEST_F(WindowTest, KeyListenersStopAtTheFirstTrue) {
  Create();
  Probe first = MakeProbe("first", true);
  Probe second = MakeProbe("second", false);
  internal->AddKeyboardListener(first.key_listener());
  internal->AddKeyboardListener(second.key_listener());
  Send({Message(MessageType::KeyDown), Message(MessageType::KeyUp)});
  // Stopping applies to a single message: the key up is offered to the first listener again.
  EXPECT_THAT(calls, ElementsAre("first", "first"));
}

TEST_F(WindowTest, ListsKeepDuplicatesAndRemoveTheFirstEqualEntry) {
  Create();
  Probe key = MakeProbe("key", false);
  Probe other = MakeProbe("other", false);
  internal->AddKeyboardListener(key.key_listener());
  internal->AddKeyboardListener(other.key_listener());
  internal->AddKeyboardListener(key.key_listener());
  Send({Message(MessageType::KeyDown)});
  EXPECT_THAT(calls, ElementsAre("key", "other", "key"));

  calls.clear();
  // From key, other, key the first equal entry goes, which leaves other, key and so changes the
  // order of calls.
  internal->RemoveKeyboardListener(key.key_listener());
  Send({Message(MessageType::KeyDown)});
  EXPECT_THAT(calls, ElementsAre("other", "key"));

  calls.clear();
  Probe mouse = MakeProbe("mouse", false);
  internal->AddMouseListener(mouse.mouse_listener());
  internal->AddMouseListener(mouse.mouse_listener());
  internal->RemoveMouseListener(mouse.mouse_listener());
  internal->RemoveMouseListener(other.mouse_listener());  // never added: nothing happens
  Send({Message(MessageType::MouseMove)});
  EXPECT_THAT(calls, ElementsAre("mouse"));

  calls.clear();
  Probe paint = MakeProbe("paint", false);
  // Two equal entries go in, the empty one adds nothing, and one is taken out, so a single call
  // remains. Callbacks follow the same rules as listeners.
  internal->SetCallback(window_callback_paint, paint.callback());
  internal->SetCallback(window_callback_paint, paint.callback());
  internal->SetCallback(window_callback_paint, {});
  internal->OffCallback(window_callback_paint, paint.callback());
  Send({Message(MessageType::Paint)});
  EXPECT_THAT(calls, ElementsAre("paint"));
}

TEST_F(WindowTest, UnknownCallbackKindsWarnAndChangeNothing) {
  Create();
  Probe probe = MakeProbe("probe", false);
  // Kinds 6 and -1 lie just outside the known range; they are reported and dropped, not treated as
  // fatal like unknown modes.
  internal->SetCallback(6, probe.callback());
  internal->SetCallback(-1, probe.callback());
  internal->OffCallback(6, probe.callback());
  EXPECT_THAT(log->Lines("Warning"),
              ElementsAre("CWinWindow: try set unrecognized callback.", "CWinWindow: try set unrecognized callback.",
                          "CWinWindow: try off unrecognized callback."));
  // An accepted probe that answers false could have refused this close. It goes through without a
  // call, so the probe was put in no close list.
  Send({Message(MessageType::Close)});
  EXPECT_TRUE(internal->IsQuitPosted());
  EXPECT_THAT(calls, IsEmpty());
}

TEST_F(WindowTest, ActivationFiresOnlyOnChange) {
  Create();
  Probe activated = MakeProbe("activated", false);
  Probe deactivated = MakeProbe("deactivated", false);
  internal->SetCallback(window_callback_activated, activated.callback());
  internal->SetCallback(window_callback_deactivated, deactivated.callback());

  auto activate = [](bool active, bool minimized) {
    WindowMessage message = Message(MessageType::Activate);
    message.active = active;
    message.minimized = minimized;
    return message;
  };
  auto activate_app = [](bool active) {
    WindowMessage message = Message(MessageType::ActivateApp);
    message.active = active;
    return message;
  };
  Send({activate(true, false)});  // active since creation
  EXPECT_THAT(calls, IsEmpty());
  Send({activate(false, false), activate(false, false)});
  EXPECT_THAT(calls, ElementsAre("deactivated"));
  EXPECT_FALSE(window->IsActive());
  Send({activate(true, true)});  // restored focus while minimised is not active
  EXPECT_THAT(calls, ElementsAre("deactivated"));
  // The two ways of activation share one state: the first true changes it, the second finds it
  // already set, and false turns it back, which gives exactly two more calls.
  Send({activate_app(true), activate_app(true), activate_app(false)});
  EXPECT_THAT(calls, ElementsAre("deactivated", "activated", "deactivated"));
}

TEST_F(WindowTest, PaintOnlyWhileActiveAndSetCursorOnlyOverTheClient) {
  Create();
  Probe paint = MakeProbe("paint", false);
  Probe cursor = MakeProbe("cursor", false);
  internal->SetCallback(window_callback_paint, paint.callback());
  internal->SetCallback(window_callback_set_cursor, cursor.callback());
  WindowMessage inside = Message(MessageType::SetCursor);
  inside.in_client = true;
  // The client flag keeps its default of false, so this message must not reach the cursor
  // callback.
  WindowMessage outside = Message(MessageType::SetCursor);
  // The active flag stays false, so the window turns inactive and the second paint is dropped. No
  // deactivation callback is registered, so the change leaves no entry in the list.
  WindowMessage deactivate = Message(MessageType::ActivateApp);
  Send({Message(MessageType::Paint), inside, outside, deactivate, Message(MessageType::Paint)});
  EXPECT_THAT(calls, ElementsAre("paint", "cursor"));
}

TEST_F(WindowTest, WorkAreaComesFromTheDesktop) {
  Create();
  core::int_rect area;
  ASSERT_TRUE(internal->GetWorkArea(&area));
  EXPECT_EQ(area, core::int_rect(0, 0, 1920, 1040));
  // The area is read from the desktop at the time of the call, not kept from creation. A right
  // edge of 0 leaves no width, and the call answers false.
  state.desktop.work_right = 0;
  EXPECT_FALSE(internal->GetWorkArea(&area));
}

TEST_F(WindowTest, CreationFailuresAreFatalAfterAWarning) {
  struct Case {
    const char* name;
    bool start_ok, create_ok;
    const char* warning;
    const char* crash;
  };
  // The warning carries the reason given by the display, the crash text names the step that
  // failed. Starting comes before making the window, so the two rows stop at different points.
  const Case cases[] = {
      {"the video system does not start", false, true, "video: no driver",
       "Can't register window class (error code 0)"},
      {"the window is refused", true, false, "window: refused", "Can't create window (error code 0)"},
  };
  for (const Case& c : cases) {
    state.start_ok = c.start_ok;
    state.create_ok = c.create_ok;
    log->Clear();
    EXPECT_EQ(CrashOf([&] { CreateWindowSystem({}, std::make_unique<test::FakeDisplay>(&state)); }), c.crash) << c.name;
    EXPECT_THAT(log->Lines("Warning"), ElementsAre(c.warning)) << c.name;
    // A failed creation must leave no living window behind, or the next row could not create its
    // own.
    EXPECT_FALSE(core::singleton<CWinWindow>::IsAlive()) << c.name;
  }
}

TEST_F(WindowTest, WithoutADisplayTheWindowCannotStart) {
  // A missing display ends with the same crash text as one that does not start; the warning tells
  // the two apart.
  EXPECT_EQ(CrashOf([] { CreateWindowSystem({}, nullptr); }), "Can't register window class (error code 0)");
  EXPECT_THAT(log->Lines("Warning"), ElementsAre("No display back end."));
}

TEST_F(WindowTest, TheDisplayFollowsTheBackEnd) {
  WindowPartDesc desc;
  desc.backend = platform::Backend::Headless;
  // No display is passed in, so the window system makes one itself from the back end named in the
  // description. The fixture's fake display takes no part in this test.
  manager = CreateWindowSystem(desc);
  ASSERT_TRUE(manager.IsAlive());
  EXPECT_NE(manager->GetWindow()->GetHandle(), nullptr);
}

}  // namespace
}  // namespace zant::kernel_impl
