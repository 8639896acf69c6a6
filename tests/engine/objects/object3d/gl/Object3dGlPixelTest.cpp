// 3D objects on the real GL back end, read back: the lit pyramid object, the flat scroll
// over a checker (size, place, exact pattern colours, no magenta), half faded, drawn into a
// target without depth, curled mid-way, and a sprite drawn after them. Images are kept in
// the build's test folder.
#include <gtest/gtest.h>
#include <irrlicht.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "MeshMaker.h"
#include "Objects3dArt.h"
#include "Screenshot.h"
#include "kernel/BatchTypes.h"
#include "kernel/IGraphics.h"
#include "kernel/Kernel.h"
#include "kernel/kernel.h"
#include "objects/CGfxObject3d.h"
#include "objects/CScroll3d.h"
#include "objects/FrameAnimationState.h"
#include "support/MemoryFileSystem.h"
#include "support/RealGlGraphicsTest.h"
#include "support/RectQuad.h"
#include "tests/support/BuildTreePath.h"

namespace zant::test {
namespace {

constexpr uint32_t kObject3dGlBackground = 0xFF406080;
constexpr uint32_t kObject3dGlSprite = 0xFF20C040;

::testing::AssertionResult Object3dGlNear(const platform::PixelImage& image, int x, int y, int r, int g, int b,
                                          int tolerance) {
  const uint32_t got = image.At(x, y);
  const int want[3] = {r, g, b};
  for (int i = 0; i < 3; ++i) {
    // The shift runs 16, 8, 0 for red, green and blue, so 0xFF406080 is compared as 64, 96, 128.
    // Alpha is not compared.
    const int have = static_cast<int>((got >> (16 - 8 * i)) & 0xFF);
    if (std::abs(have - want[i]) > tolerance)
      return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << std::hex << got << ", want "
                                           << std::dec << r << " " << g << " " << b << " ± " << tolerance;
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult Object3dGlIs(const platform::PixelImage& image, int x, int y, uint32_t colour,
                                        int tolerance) {
  return Object3dGlNear(image, x, y, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF, tolerance);
}

// The bounds are strict and leave room for blended or filtered edges: 0xFFFF00FF matches, while a
// red or blue of exactly 200 does not.
bool IsMagenta(uint32_t pixel) {
  return ((pixel >> 16) & 0xFF) > 200 && ((pixel >> 8) & 0xFF) < 60 && (pixel & 0xFF) > 200;
}

// Runs each test on a real GL device, once with and once without a depth buffer, as the bool
// parameter says. SetUp leaves a flat, opaque, visible scroll ready; tests change its frame or
// transparency, render through Frame and probe the image that comes back.
class Object3dGlPixels : public RealGlGraphicsTest, public ::testing::WithParamInterface<bool> {
protected:
  Object3dGlPixels() : RealGlGraphicsTest("Quillomar 3D object pixels") {}

  void SetUp() override {
    for (const mesh::MeshFile& file : mesh::MakeContentMeshes())
      _fs->files[std::string("Meshes/") + file.name] = file.bytes;
    // The depth choice and the bridge are settled before the base SetUp runs, so they are in place
    // when it brings up the graphics.
    _desc.depth_buffer = GetParam();
    UseGraphics3dBridge(true);
    RealGlGraphicsTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // checked here before the graphics are used.
    if (IsSkipped() || HasFatalFailure()) return;
    kernel::graphics3d.Set(_manager->GetGraphics3d());
    IGraphics& graphics = *kernel::graphics.Get();
    width = graphics.GetWidth();
    height = graphics.GetHeight();
    scroll = std::make_unique<CScroll3d>("Meshes/scroll.b3d", "Meshes/scroll_frame.obj", "Meshes/scroll_plane.obj",
                                         demo::kScrollTextureWidth, demo::kScrollTextureHeight, demo::kScrollWidth,
                                         demo::kScrollHeight);
    scroll->SetTexture(0, demo::MakeScrollPattern(graphics));
    scroll->SetTexture(1, demo::MakeClearTexture(graphics, demo::kScrollTextureWidth, demo::kScrollTextureHeight));
    scroll->SetVisible(true);
    scroll->SetTransparency(0.0f);
    // The last frame, frame_count - 1, is the one in which the scroll lies flat; the rectangle and
    // texel checks depend on it.
    ShowScrollFrame(scroll->GetFrameState()->frame_count - 1);
  }

  // Runs even when SetUp stopped early, in which case scroll is still null and the reset does
  // nothing. The scroll goes before the 3D device it was drawn with, and the bridge is switched
  // off only after the base has torn down.
  void TearDown() override {
    scroll.reset();
    kernel::graphics3d.Reset();
    RealGlGraphicsTest::TearDown();
    UseGraphics3dBridge(false);
  }

  void ShowScrollFrame(unsigned frame) {
    scroll->SetFrame(frame);
    scroll->Update(0.0f);
  }

  // The suffix keeps the two parameter runs from overwriting each other's images, as in
  // pyramid-depth.png and pyramid-nodepth.png.
  std::string Name(const char* what) const { return std::string(what) + (GetParam() ? "-depth" : "-nodepth"); }
  void Save(const platform::PixelImage& image, const char* what) const {
    demo::WritePng(zant::test::InBuildTree(ZANT_OBJECT3D_GL_OUT) + "/" + Name(what) + ".png", image);
  }

  // The checker, the scroll, then a sprite across the scroll's top-right corner.
  platform::PixelImage ScrollFrame() {
    IGraphics& graphics = *kernel::graphics.Get();
    return Frame([&] {
      demo::DrawChecker(graphics, 0, 0, width, height);
      scroll->Render();
      // Drawn last on purpose: a plain quad after the 3D pass shows whether that pass left render
      // state behind. It covers x 740 to 780 and y 240 to 280.
      graphics.DrawQuad(test::RectQuad(740, 240, 40, 40, kObject3dGlSprite));
    });
  }

  // The offset ox, oy moves only the place where the image is read; expected colours are still
  // worked out from unshifted coordinates.
  void ExpectFlatScroll(const platform::PixelImage& image, int ox, int oy) {
    for (const demo::PatternProbe& probe : demo::FlatScrollProbes(width, height))
      EXPECT_TRUE(Object3dGlNear(image, probe.x + ox, probe.y + oy, probe.r, probe.g, probe.b, probe.tolerance))
          << probe.what;
    const demo::ScrollRect rect = demo::FlatScrollRect(width, height);
    // A quarter in from the corners, away from the colour boundaries.
    const int mx = rect.left + demo::kScrollWidth / 4, my = rect.top + demo::kScrollHeight / 4;
    // The edges within 2 pixels: pattern 3 inside, checker 3 outside.
    struct Edge {
      int inside_x, inside_y, outside_x, outside_y;
    };
    for (const Edge& e : {Edge{rect.left + 3, my, rect.left - 3, my}, Edge{rect.right - 3, my, rect.right + 3, my},
                          Edge{mx, rect.top + 3, mx, rect.top - 3}, Edge{mx, rect.bottom - 3, mx, rect.bottom + 3}}) {
      // The pattern is indexed from the scroll's own corner, one texel per pixel: the left edge's
      // inside point has x = 3.
      const uint32_t inside = demo::ScrollPatternTexel(e.inside_x - rect.left, e.inside_y - rect.top);
      EXPECT_TRUE(Object3dGlIs(image, e.inside_x + ox, e.inside_y + oy, inside, 3));
      EXPECT_TRUE(
          Object3dGlIs(image, e.outside_x + ox, e.outside_y + oy, demo::CheckerTexel(e.outside_x, e.outside_y), 3));
    }
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x)
        if (IsMagenta(image.At(x + ox, y + oy))) {
          // Stops at the first hit, so a wholly magenta scroll reports one failure instead of one
          // per pixel.
          ADD_FAILURE() << "magenta at (" << x << ", " << y << ")";
          return;
        }
  }

  int width = 0, height = 0;
  std::unique_ptr<CScroll3d> scroll;

private:
  ScopedMemoryFileSystem _fs;
};

TEST_P(Object3dGlPixels, ThePyramidObjectIsLitAsDirect3DWouldAndLeavesTheBackground) {
  IGraphics& graphics = *kernel::graphics.Get();
  CGfxObject3d pyramid("Meshes/pyramid.obj", "", 100, 100, 0, 0, 0);
  platform::PixelImage image;
  // Each pass overwrites image, so the checks below see the second frame.
  for (int frame = 0; frame < 2; ++frame)  // the second must not be hidden by the first one's depth
    image = Frame([&] {
      graphics.DrawQuad(test::RectQuad(0, 0, 1024, 768, kObject3dGlBackground));
      pyramid.Render();
    });
  Save(image, "pyramid");
  const int diffuse = pyramid.GetSceneNode()->getMaterial(0).DiffuseColor.getRed();
  EXPECT_EQ(diffuse, 204);
  // White diffuse gives the Direct3D table's levels.
  const std::vector<demo::PatternProbe> white = demo::PyramidProbes(100, 100, 256);
  EXPECT_EQ(white[0].r, 208);
  EXPECT_EQ(white[1].r, 236);
  EXPECT_EQ(white[2].r, 248);
  EXPECT_EQ(white[3].r, 118);
  for (const demo::PatternProbe& probe : demo::PyramidProbes(100, 100, 256, diffuse))
    EXPECT_TRUE(Object3dGlNear(image, probe.x, probe.y, probe.r, probe.g, probe.b, probe.tolerance)) << probe.what;
  // Zero tolerance: beside the pyramid the background must come through the 3D pass unchanged.
  EXPECT_TRUE(Object3dGlIs(image, 105, 105, kObject3dGlBackground, 0));
  EXPECT_TRUE(Object3dGlIs(image, 400, 228, kObject3dGlBackground, 0));
}

TEST_P(Object3dGlPixels, TheFlatScrollCoversItsRectangleWithThePatternAndTheSpriteAfterItIsPlain) {
  const platform::PixelImage image = ScrollFrame();
  Save(image, "scroll-flat");
  ExpectFlatScroll(image, 0, 0);
  EXPECT_TRUE(Object3dGlIs(image, 760, 260, kObject3dGlSprite, 0));
  // Four pixels in from the sprite's top-right corner (780, 240); the point above is its centre.
  // An exact match means no lighting, texture or fade carried over from the scroll.
  EXPECT_TRUE(Object3dGlIs(image, 776, 244, kObject3dGlSprite, 0));
}

TEST_P(Object3dGlPixels, AtHalfTransparencyTheScrollIsHalfTexelHalfChecker) {
  scroll->SetTransparency(0.5f);
  const platform::PixelImage image = ScrollFrame();
  Save(image, "scroll-half");
  for (const demo::PatternProbe& probe : demo::FlatScrollProbes(width, height)) {
    // Off the scroll only the checker shows, so there is no blend to measure.
    if (std::string(probe.what) == "checker-outside") continue;
    const uint32_t under = demo::CheckerTexel(probe.x, probe.y);
    // Each channel is the mean of texel and checker, so 200 over 100 expects 150. The division
    // truncates, and a fixed tolerance of 4 replaces the probe's own.
    EXPECT_TRUE(Object3dGlNear(image, probe.x, probe.y, (probe.r + static_cast<int>((under >> 16) & 0xFF)) / 2,
                               (probe.g + static_cast<int>((under >> 8) & 0xFF)) / 2,
                               (probe.b + static_cast<int>(under & 0xFF)) / 2, 4))
        << probe.what;
  }
}

TEST_P(Object3dGlPixels, InATargetWithoutDepthTheScrollDrawsTheSame) {
  IGraphics& graphics = *kernel::graphics.Get();
  // The target is as large as the screen, so drawing it back full size maps texel to pixel and the
  // flat scroll's probes apply unchanged.
  target_ptr target = graphics.CreateTarget(width, height, false, true);
  ASSERT_TRUE(target);
  graphics.BeginScene(target.get());
  graphics.Clear(0xFF000000, 1);
  demo::DrawChecker(graphics, 0, 0, width, height);
  scroll->Render();
  // The target's scene is closed before Frame starts the screen's, which samples the target as a
  // texture.
  graphics.EndScene();
  const platform::PixelImage image = Frame([&] {
    graphics.DrawQuad(
        test::RectQuad(0, 0, static_cast<float>(width), static_cast<float>(height), 0xFFFFFFFF, target->GetTexture()));
  });
  Save(image, "scroll-target");
  ExpectFlatScroll(image, 0, 0);
}

TEST_P(Object3dGlPixels, TheCurledScrollStaysInsideTheFlatOnesAreaWithoutMagenta) {
  ShowScrollFrame(scroll->GetFrameState()->frame_count / 2);
  const platform::PixelImage image = ScrollFrame();
  Save(image, "scroll-curled");
  const demo::ScrollRect rect = demo::FlatScrollRect(width, height);
  int drawn = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The skipped square is the sprite's 740 to 780 by 240 to 280 with a margin of 4 pixels on
      // each side.
      if (x >= 736 && x < 784 && y >= 236 && y < 284) continue;  // the sprite
      const uint32_t pixel = image.At(x, y);
      const uint32_t checker = demo::CheckerTexel(x, y);
      // Alpha is masked off. A pixel equal to the checker counts as uncovered, so a scroll texel
      // that happens to match it is missed and drawn is a lower bound.
      if ((pixel & 0xFFFFFF) == (checker & 0xFFFFFF)) continue;
      ++drawn;
      ASSERT_FALSE(IsMagenta(pixel)) << "(" << x << ", " << y << ")";
      // Two pixels of slack on each side allow for edge rasterisation.
      ASSERT_TRUE(x >= rect.left - 2 && x < rect.right + 2 && y >= rect.top - 2 && y < rect.bottom + 2)
          << "(" << x << ", " << y << ")";
    }
  // Without this the loop would also pass on a frame where no scroll was drawn; more than an
  // eighth of the flat area has to differ from the checker.
  EXPECT_GT(drawn, demo::kScrollWidth * demo::kScrollHeight / 8);
}

// Bool() yields false and true, so each test appears twice, its name ending in Off or On.
INSTANTIATE_TEST_SUITE_P(DepthBuffer, Object3dGlPixels, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });

}  // namespace
}  // namespace zant::test
