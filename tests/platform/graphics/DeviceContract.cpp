#include "tests/platform/graphics/DeviceContract.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace zant::test {
namespace {

using platform::Argb;
using platform::DeviceResult;
using platform::kClearStencil;
using platform::kClearTarget;
using platform::kClearZBuffer;
using platform::PixelImage;

constexpr platform::WindowSize kSize{96, 64};

// Every pixel of the back buffer, with the first one that differs named.
::testing::AssertionResult AllPixelsAre(platform::IGraphicsDevice& device, Argb expected) {
  PixelImage image;
  if (!device.ReadBackBuffer(image)) return ::testing::AssertionFailure() << "the back buffer cannot be read";
  if (image.width != device.BackBufferWidth() || image.height != device.BackBufferHeight() ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
    return ::testing::AssertionFailure() << "read " << image.width << "x" << image.height << " ("
                                         << image.pixels.size() << " pixels) from a " << device.BackBufferWidth()
                                         << "x" << device.BackBufferHeight() << " back buffer";
  }
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.At(x, y) != expected) {
        return ::testing::AssertionFailure() << std::hex << std::uppercase << "pixel (" << std::dec << x << ", "
                                             << y << ") is 0x" << std::hex << image.At(x, y) << ", not 0x"
                                             << expected;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

bool DisplayRequired() {
  const char* value = std::getenv("ZANT_REQUIRE_DISPLAY");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

std::string MakerName(const ::testing::TestParamInfo<DeviceMaker>& info) { return info.param.name; }

void PrintTo(const DeviceMaker& maker, std::ostream* out) { *out << maker.name; }

void GraphicsDeviceContract::SetUp() {
  std::string why;
  _made = GetParam().make(kSize, why);
  if (_made) {
    // The window's own size (0×0), with the depth-stencil buffer the engine asks for.
    platform::PresentParameters parameters;
    parameters.back_buffer_format = platform::kFormatX8R8G8B8;
    parameters.back_buffer_count = 1;
    parameters.swap_effect = platform::kSwapDiscard;
    parameters.enable_auto_depth_stencil = true;
    parameters.auto_depth_stencil_format = platform::kFormatD24S8;
    parameters.presentation_interval = platform::kIntervalImmediate;
    ASSERT_EQ(device().CreateDevice(parameters, 0), DeviceResult::Ok);
    return;
  }
  if (DisplayRequired()) FAIL() << "no display, and ZANT_REQUIRE_DISPLAY=1: " << why;
  GTEST_SKIP() << "no display: " << why;
}

TEST_P(GraphicsDeviceContract, BackBufferIsTheDrawable) {
  EXPECT_EQ(device().BackBufferWidth(), window().DrawableSize().width);
  EXPECT_EQ(device().BackBufferHeight(), window().DrawableSize().height);
  EXPECT_EQ(window().DrawableSize(), kSize) << "a window is never resized behind its caller's back";
}

// Each colour is cleared after the previous frame was shown, so a stale or ignored clear
// shows. Alpha is not kept: the back buffer is X8R8G8B8.
TEST_P(GraphicsDeviceContract, ClearFillsTheWholeBackBufferWithTheColour) {
  struct ColourCase {
    Argb colour;
    Argb read;
  };
  const std::vector<ColourCase> colours = {{0xFF2A7BC4, 0xFF2A7BC4}, {0xFFC47B2A, 0xFFC47B2A},
                                           {0x00102030, 0xFF102030}, {0x80FFFFFF, 0xFFFFFFFF},
                                           {0xFF000000, 0xFF000000}, {0xFF010203, 0xFF010203}};
  for (const ColourCase& c : colours) {
    SCOPED_TRACE(::testing::Message() << std::hex << "colour 0x" << c.colour);
    ASSERT_EQ(device().BeginScene(), DeviceResult::Ok);
    ASSERT_EQ(device().Clear(kClearTarget | kClearZBuffer | kClearStencil, c.colour, 1.0f, 0), DeviceResult::Ok);
    EXPECT_TRUE(AllPixelsAre(device(), c.read));
    ASSERT_EQ(device().EndScene(), DeviceResult::Ok);
    ASSERT_EQ(device().Present(), DeviceResult::Ok);
  }
}

TEST_P(GraphicsDeviceContract, ClearWithoutTheTargetFlagKeepsTheColour) {
  ASSERT_EQ(device().Clear(kClearTarget, 0xFF336699, 1.0f, 0), DeviceResult::Ok);
  ASSERT_EQ(device().Clear(kClearZBuffer | kClearStencil, 0xFFFF0000, 0.5f, 7), DeviceResult::Ok);
  EXPECT_TRUE(AllPixelsAre(device(), 0xFF336699));
  ASSERT_EQ(device().Clear(0, 0xFF00FF00, 1.0f, 0), DeviceResult::Ok);
  EXPECT_TRUE(AllPixelsAre(device(), 0xFF336699));
}

// Direct3D 9's frame rules: one scene at a time, no Present inside it. A refused call
// changes nothing, so the device goes on working.
TEST_P(GraphicsDeviceContract, SceneRulesRefuseOutOfOrderCalls) {
  EXPECT_EQ(device().EndScene(), DeviceResult::InvalidCall);
  EXPECT_EQ(device().BeginScene(), DeviceResult::Ok);
  EXPECT_EQ(device().BeginScene(), DeviceResult::InvalidCall);
  EXPECT_EQ(device().Present(), DeviceResult::InvalidCall);
  EXPECT_EQ(device().Clear(kClearTarget, 0xFF445566, 1.0f, 0), DeviceResult::Ok) << "Clear is allowed in a scene";
  EXPECT_EQ(device().EndScene(), DeviceResult::Ok);
  EXPECT_EQ(device().EndScene(), DeviceResult::InvalidCall);
  EXPECT_TRUE(AllPixelsAre(device(), 0xFF445566));
  EXPECT_EQ(device().Present(), DeviceResult::Ok);
  EXPECT_EQ(device().Clear(kClearTarget, 0xFF778899, 1.0f, 0), DeviceResult::Ok) << "Clear is allowed outside one";
  EXPECT_TRUE(AllPixelsAre(device(), 0xFF778899));
}

}  // namespace zant::test
