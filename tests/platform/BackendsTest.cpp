/*
 * Checks what the platform factories hand out for the headless and the real backend. The headless
 * path runs from the factory to a clock, or through a window and its graphics device to pixels
 * read back from memory. The refusal tests expect a null window together with a text giving the
 * reason, either for a bad size or for a video system that cannot start.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Backends.h"
#include "platform/graphics/IGraphicsDevice.h"
#include "support/ScopedEnv.h"

namespace {

using namespace zant::platform;
using zant::test::ScopedEnv;

TEST(BackendsTest, HeadlessOsNeverWaits) {
  std::unique_ptr<IPlatformOs> os = CreateOs(Backend::Headless);
  EXPECT_EQ(os->NowMs(), 0u);
  os->SleepMs(600000);  // ten minutes, at once
  // Sleeping must move the reported clock by the full amount, so code that waits for a time still
  // sees it arrive.
  EXPECT_EQ(os->NowMs(), 600000u);
}

TEST(BackendsTest, HeadlessWindowDrawsOnData) {
  std::unique_ptr<IPlatformWindow> window = CreatePlatformWindow(Backend::Headless, WindowDesc{{320, 200}, "w", false});
  ASSERT_NE(window, nullptr);
  WindowEvent event;
  EXPECT_FALSE(window->PollEvent(event));
  std::unique_ptr<IGraphicsDevice> device = window->CreateGraphicsDevice();
  ASSERT_NE(device, nullptr);
  ASSERT_EQ(device->CreateDevice(PresentParameters{}, 0), DeviceResult::Ok);
  ASSERT_EQ(device->Clear(kClearTarget, 0xFF0A0B0C, 1.0f, 0), DeviceResult::Ok);
  PixelImage image;
  ASSERT_TRUE(device->ReadBackBuffer(image));
  EXPECT_EQ(image.width, 320);
  EXPECT_EQ(image.height, 200);
  // In a 320x200 image this is the last pixel, so the clear must have covered the whole buffer.
  EXPECT_EQ(image.At(319, 199), 0xFF0A0B0Cu);
}

struct BadSizeCase {
  Backend backend;
  WindowSize size;
  std::string why;
};

// GoogleTest finds this overload through the parameter's namespace and uses it to show a failing
// case as, for example, "Real 0x0" instead of raw bytes.
void PrintTo(const BadSizeCase& c, std::ostream* out) {
  *out << (c.backend == Backend::Real ? "Real " : "Headless ") << c.size.width << "x" << c.size.height;
}

class BackendsBadSizeTest : public ::testing::TestWithParam<BadSizeCase> {};

TEST_P(BackendsBadSizeTest, RefusesBeforeTouchingTheSystem) {
  // The starting text would survive a refusal that forgot to write its reason.
  std::string why = "unchanged";
  EXPECT_EQ(CreatePlatformWindow(GetParam().backend, WindowDesc{GetParam().size, "w", true}, &why), nullptr);
  EXPECT_EQ(why, GetParam().why);
}

// The real backend must give the same size message as the headless one, not an SDL error, which
// shows that the size is checked first.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackendsBadSizeTest,
    ::testing::Values(BadSizeCase{Backend::Headless, {0, 600}, "window size 0x600 is not positive"},
                      BadSizeCase{Backend::Headless, {800, -1}, "window size 800x-1 is not positive"},
                      BadSizeCase{Backend::Real, {0, 0}, "window size 0x0 is not positive"},
                      BadSizeCase{Backend::Real, {-800, 600}, "window size -800x600 is not positive"}));

TEST(BackendsTest, RealWindowWithoutVideoAnswersNullAndWhy) {
  // SDL takes its video driver from this variable, so an unknown name makes start-up fail even on
  // a machine with a display.
  ScopedEnv driver("SDL_VIDEODRIVER", "no-such-video-driver");
  std::string why;
  EXPECT_EQ(CreatePlatformWindow(Backend::Real, WindowDesc{{320, 200}, "w", false}, &why), nullptr);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(why.rfind("cannot start SDL video: ", 0), 0u) << why;
  EXPECT_GT(why.size(), std::string("cannot start SDL video: ").size()) << "SDL's own reason follows";
}

}  // namespace
