// The window over the platform's own headless display: the pump and the mode switch
// end to end, through the message script the frame loop will see.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kernel/window/impl/CWinWindow.h"
#include "platform/window/headless/CHeadlessDisplay.h"
#include "support/DebugCapture.h"
#include "support/FakeOsServices.h"
#include "support/RecordingLog.h"

namespace zant::kernel_impl {
namespace {

using ::testing::ElementsAre;

// Refuses to close until answer is set to true, and counts how often it was asked.
struct CloseCounter {
  int calls = 0;
  bool answer = false;
  bool OnClose() {
    ++calls;
    return answer;
  }
};

TEST(WindowHeadlessTest, AltEnterAndCloseThroughThePump) {
  test::DebugCapture debug;
  test::ScopedRecordingLog log;
  test::ScopedOsServices os;
  auto owned = std::make_unique<platform::CHeadlessDisplay>();
  // Kept because ownership moves into the window system below; the display is still needed to
  // reach the window it made.
  platform::CHeadlessDisplay* display = owned.get();
  core::singleton_ptr<IWindowManager> manager = CreateWindowSystem({}, std::move(owned));
  IWindowInternal* internal = manager->GetWindowInternal().ptr;
  IWindow* window = manager->GetWindow().ptr;
  platform::CHeadlessWindow* platform_window = display->LastWindow();
  ASSERT_NE(platform_window, nullptr);
  EXPECT_EQ(window->GetHandle(), static_cast<platform::IPlatformWindow*>(platform_window));
  EXPECT_EQ(platform_window->Desc().size, (platform::WindowSize{1024, 768}));

  CloseCounter close;
  internal->SetCallback(window_callback_close, WindowCallback::bind<&CloseCounter::OnClose>(&close));

  platform::WindowMessage alt_enter;
  alt_enter.type = platform::MessageType::SysKeyDown;
  alt_enter.is_return = true;
  platform::WindowMessage close_message;
  close_message.type = platform::MessageType::Close;
  // Both messages are queued before the first pump, and one PumpOne call takes one message, so the
  // results can be checked step by step.
  platform_window->Push(alt_enter);
  platform_window->Push(close_message);

  EXPECT_EQ(internal->PumpOne(), pump_result::dispatched);
  EXPECT_FALSE(window->IsWindowed());
  // The default description uses the desktop size for full screen, hence one switch to 1920 x 1080
  // at 0, 0.
  EXPECT_THAT(platform_window->Modes(), ElementsAre(platform::WindowModeRecord{true, 0, 0, 1920, 1080}));
  EXPECT_TRUE(platform_window->IsFullscreen());

  EXPECT_EQ(internal->PumpOne(), pump_result::dispatched);  // refused
  EXPECT_EQ(internal->PumpOne(), pump_result::none);
  // The same callback now agrees. SendClose asks it directly, without a queued message, which
  // makes two calls: one from the pump and one from here.
  close.answer = true;
  internal->SendClose();
  EXPECT_EQ(close.calls, 2);
  EXPECT_TRUE(platform_window->IsDestroyed());
  // The queue is empty, yet the answer is quit and not none, because the close has been carried
  // out.
  EXPECT_EQ(internal->PumpOne(), pump_result::quit);

  // Destroyed by hand while the recording log still lives, so that the last trace line can be
  // read.
  manager->Destroy();
  EXPECT_EQ(log->Lines("Trace").back(), "Window system (Windows common) destroying...");
}

}  // namespace
}  // namespace zant::kernel_impl
