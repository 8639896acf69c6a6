/*
 * Builds the window and device pair for the GL tests, first under SDL's offscreen driver and then
 * under whatever the environment selects, and returns the first pair that works, or null with both
 * failure reasons joined.
 */
#include "tests/platform/graphics/gl/GlDeviceMaker.h"

#include "platform/Backends.h"
#include "support/ScopedEnv.h"

namespace zant::test {
namespace {

using namespace platform;

std::unique_ptr<DeviceUnderTest> TryDriver(const char* driver, WindowSize size, std::string& why) {
  std::unique_ptr<ScopedEnv> chosen;
  // Held by pointer so that a null driver leaves the variable alone. It lives until the return, so
  // the override covers creating both the window and the device.
  if (driver != nullptr) chosen = std::make_unique<ScopedEnv>("SDL_VIDEODRIVER", driver);
  auto made = std::make_unique<DeviceUnderTest>();
  made->window = CreatePlatformWindow(Backend::Real, WindowDesc{size, "Quillomar GL test", false}, &why);
  if (!made->window) return nullptr;
  made->device = made->window->CreateGraphicsDevice(&why);
  return made->device ? std::move(made) : nullptr;
}

}  // namespace

std::unique_ptr<DeviceUnderTest> MakeGlDevice(WindowSize size, std::string& why) {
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

}  // namespace zant::test
