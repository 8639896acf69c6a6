// The 3D bridge on the real GL back end: a lit pyramid (apex to the camera, 45° faces, flat
// unit normals, white diffuse) under the 3D objects' two directional lights must show each
// face at 255 × Σ max(0, n·(−d)), with the background around it untouched; a sprite drawn
// after it must look as 2D always does; and the same must hold without a depth buffer and
// in a render target made without depth. The read-back images are kept in the build's
// test folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "BridgePyramid.h"
#include "Screenshot.h"
#include "kernel/IGraphics.h"
#include "kernel/IGraphics3d.h"
#include "kernel/Kernel.h"
#include "kernel/kernel.h"
#include "platform/graphics/IGraphicsDevice.h"
#include "platform/window/IPlatformWindow.h"
#include "support/RealGlGraphicsTest.h"
#include "support/RectQuad.h"
#include "tests/support/BuildTreePath.h"

namespace zant::test {
namespace {

constexpr uint32_t kBridgeGlBackground = 0xFF406080;
constexpr int kBridgeGlX = 100;
constexpr int kBridgeGlY = 100;
constexpr int kBridgeGlSize = 240;

::testing::AssertionResult BridgeGlNear(const platform::PixelImage& image, int x, int y, uint32_t want, int tolerance) {
  const uint32_t got = image.At(x, y);
  for (int shift : {16, 8, 0}) {
    const int g = static_cast<int>((got >> shift) & 0xFF), w = static_cast<int>((want >> shift) & 0xFF);
    if (std::abs(g - w) > tolerance)
      return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << got << ", want "
                                           << want << " ± " << std::dec << tolerance;
  }
  return ::testing::AssertionSuccess();
}

uint32_t BridgeGlGrey(int level) {
  const auto v = static_cast<uint32_t>(level);
  return 0xFF000000u | (v << 16) | (v << 8) | v;
}

void SaveBridgeGlImage(const platform::PixelImage& image, const std::string& name) {
  demo::WritePng(zant::test::InBuildTree(ZANT_BRIDGE_GL_OUT) + "/" + name + ".png", image);
}

class BridgeGlPixels : public RealGlGraphicsTest, public ::testing::WithParamInterface<bool> {
protected:
  BridgeGlPixels() : RealGlGraphicsTest("Quillomar bridge pixels") {}

  void SetUp() override {
    _desc.depth_buffer = GetParam();
    UseGraphics3dBridge(true);
    RealGlGraphicsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    auto part = _manager->GetGraphics3d();
    ASSERT_FALSE(part.IsEmpty());
    pyramid = std::make_unique<demo::CBridgePyramid>(part->GetDevice(), kBridgeGlX, kBridgeGlY, kBridgeGlSize);
    ASSERT_TRUE(pyramid->IsValid());
  }

  void TearDown() override {
    pyramid.reset();
    RealGlGraphicsTest::TearDown();
    UseGraphics3dBridge(false);
  }

  std::string Name(const char* what) const { return std::string(what) + (GetParam() ? "-depth" : "-nodepth"); }

  void ExpectPyramid(const platform::PixelImage& image, int ox, int oy) {
    for (const demo::PatternProbe& probe : demo::CBridgePyramid::Probes(kBridgeGlX, kBridgeGlY, kBridgeGlSize))
      EXPECT_TRUE(BridgeGlNear(image, probe.x + ox, probe.y + oy, BridgeGlGrey(probe.r), probe.tolerance))
          << probe.what;
  }

  std::unique_ptr<demo::CBridgePyramid> pyramid;
};

TEST_P(BridgeGlPixels, LightsEachFaceAsDirect3DWouldAndLeavesTheBackground) {
  IGraphics& graphics = *kernel::graphics.Get();
  // Twice: the second frame must not be hidden by depth the first one left.
  platform::PixelImage image;
  for (int frame = 0; frame < 2; ++frame) {
    image = Frame([&] {
      graphics.DrawQuad(test::RectQuad(0, 0, 1024, 768, kBridgeGlBackground));
      pyramid->Draw(graphics);
    });
  }
  SaveBridgeGlImage(image, Name("pyramid"));
  ExpectPyramid(image, 0, 0);
  // Inside the viewport but off the pyramid, and outside the viewport: the background.
  EXPECT_TRUE(BridgeGlNear(image, kBridgeGlX + 5, kBridgeGlY + 5, kBridgeGlBackground, 0));
  EXPECT_TRUE(BridgeGlNear(image, kBridgeGlX + kBridgeGlSize + 5, kBridgeGlY + 120, kBridgeGlBackground, 0));
}

TEST_P(BridgeGlPixels, ASpriteAfterThe3dDrawIsPlain2d) {
  IGraphics& graphics = *kernel::graphics.Get();
  const platform::PixelImage image = Frame([&] {
    graphics.DrawQuad(test::RectQuad(0, 0, 1024, 768, kBridgeGlBackground));
    pyramid->Draw(graphics);
    // Over the apex (nearest to the camera) and across the viewport's edge.
    graphics.DrawQuad(test::RectQuad(200, 200, 40, 40, 0xFF20C040));
    graphics.DrawQuad(test::RectQuad(320, 150, 60, 20, 0xFFC02040));
  });
  SaveBridgeGlImage(image, Name("sprite-after"));
  EXPECT_TRUE(BridgeGlNear(image, 220, 220, 0xFF20C040, 0));
  EXPECT_TRUE(BridgeGlNear(image, 330, 160, 0xFFC02040, 0));
  EXPECT_TRUE(BridgeGlNear(image, 370, 160, 0xFFC02040, 0));
}

TEST_P(BridgeGlPixels, InATargetWithoutDepthTheTopStaysOnTop) {
  IGraphics& graphics = *kernel::graphics.Get();
  target_ptr target = graphics.CreateTarget(512, 512, false, true);
  ASSERT_TRUE(target);
  graphics.BeginScene(target.get());
  graphics.Clear(kBridgeGlBackground, 1);
  pyramid->Draw(graphics);
  graphics.EndScene();
  const platform::PixelImage image = Frame([&] {
    graphics.DrawQuad(test::RectQuad(0, 0, 1024, 768, 0xFF000000));
    graphics.DrawQuad(test::RectQuad(300, 50, 512, 512, 0xFFFFFFFF, target->GetTexture()));
  });
  SaveBridgeGlImage(image, Name("target"));
  ExpectPyramid(image, 300, 50);
}

INSTANTIATE_TEST_SUITE_P(DepthBuffer, BridgeGlPixels, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });

// After a close has destroyed the window, the teardown releases the bridge's buffer and
// textures through the engine only: no GL or SDL window call, nothing on stderr.
class BridgeGlTeardown : public RealGlGraphicsTest {
protected:
  BridgeGlTeardown() : RealGlGraphicsTest("Quillomar bridge teardown") {}
  void SetUp() override {
    UseGraphics3dBridge(true);
    RealGlGraphicsTest::SetUp();
  }
  void TearDown() override {
    RealGlGraphicsTest::TearDown();
    UseGraphics3dBridge(false);
  }
};

TEST_F(BridgeGlTeardown, AfterTheWindowIsGoneTheBridgeLeavesQuietly) {
  IGraphics& graphics = *kernel::graphics.Get();
  auto part = _manager->GetGraphics3d();
  ASSERT_FALSE(part.IsEmpty());
  irr::IrrlichtDevice* device = part->GetDevice();
  {
    demo::CBridgePyramid pyramid(device, 0, 0, 128);
    ASSERT_TRUE(pyramid.IsValid());
    Frame([&] { pyramid.Draw(graphics); });
  }
  ::testing::internal::CaptureStderr();
  _platform_window->Destroy();
  RealGlGraphicsTest::TearDown();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.find("cannot make its context current"), std::string::npos) << said;
}

}  // namespace
}  // namespace zant::test
