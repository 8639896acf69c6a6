// A close destroys the SDL window at once; the device and the textures the caches still
// hold are released later by the engine's shutdown. They must then leave SDL alone: the
// freed window must not be handed to SDL, and nothing complains on stderr.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/graphics/DeviceContract.h"
#include "tests/platform/graphics/gl/GlDeviceMaker.h"

namespace zant::test {
namespace {

TEST(CGlTeardownTest, ObjectsReleasedAfterTheWindowIsDestroyedAreSilent) {
  std::string why;
  std::unique_ptr<DeviceUnderTest> made = MakeGlDevice({64, 48}, why);
  if (!made) {
    if (DisplayRequired()) FAIL() << "no display, and ZANT_REQUIRE_DISPLAY=1: " << why;
    GTEST_SKIP() << "no display: " << why;
  }
  platform::PresentParameters parameters;
  parameters.back_buffer_format = platform::kFormatX8R8G8B8;
  parameters.back_buffer_count = 1;
  parameters.swap_effect = platform::kSwapDiscard;
  parameters.presentation_interval = platform::kIntervalImmediate;
  ASSERT_EQ(made->device->CreateDevice(parameters, 0), platform::DeviceResult::Ok);
  auto texture = made->device->CreateTexture(16, 16, 1, 0, platform::kFormatA8R8G8B8, platform::kPoolManaged);
  auto target = made->device->CreateTexture(16, 16, 1, platform::kUsageRenderTarget, platform::kFormatA8R8G8B8,
                                            platform::kPoolDefault);
  ASSERT_TRUE(texture);
  ASSERT_TRUE(target);

  ::testing::internal::CaptureStderr();
  made->window->Destroy();
  texture.reset();
  target.reset();
  made->device.reset();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ("", said);
}

}  // namespace
}  // namespace zant::test
