// The OpenGL device on a real SDL window: SDL's offscreen driver first (Mesa's EGL needs
// no display), else whatever display the environment gives (a private Xvfb in
// scripts/run-tests.sh).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Backends.h"
#include "tests/platform/graphics/DeviceContract.h"
#include "support/ScopedEnv.h"

namespace {

using namespace zant::platform;
using zant::test::DeviceMaker;
using zant::test::DeviceUnderTest;
using zant::test::GraphicsDeviceContract;
using zant::test::ScopedEnv;

std::unique_ptr<DeviceUnderTest> TryDriver(const char* driver, WindowSize size, std::string& why) {
  std::unique_ptr<ScopedEnv> chosen;
  if (driver != nullptr) chosen = std::make_unique<ScopedEnv>("SDL_VIDEODRIVER", driver);
  auto made = std::make_unique<DeviceUnderTest>();
  made->window = CreatePlatformWindow(Backend::Real, WindowDesc{size, "Quillomar GL test", false}, &why);
  if (!made->window) return nullptr;
  made->device = made->window->CreateGraphicsDevice(&why);
  return made->device ? std::move(made) : nullptr;
}

std::unique_ptr<DeviceUnderTest> MakeGl(WindowSize size, std::string& why) {
  std::string offscreen_why;
  if (auto made = TryDriver("offscreen", size, offscreen_why)) {
    ::testing::Test::RecordProperty("video_driver", "offscreen");
    return made;
  }
  std::string display_why;
  if (auto made = TryDriver(nullptr, size, display_why)) {
    ::testing::Test::RecordProperty("video_driver", "display");
    return made;
  }
  why = "offscreen driver: " + offscreen_why + "; display: " + display_why;
  return nullptr;
}

INSTANTIATE_TEST_SUITE_P(Real, GraphicsDeviceContract, ::testing::Values(DeviceMaker{"OpenGL", MakeGl}),
                         zant::test::MakerName);

}  // namespace
