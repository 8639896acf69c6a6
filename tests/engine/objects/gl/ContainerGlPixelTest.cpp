// A group of sprites faded through its render target on the real GL back end, over a
// mid-grey background: it must look as the same picture drawn directly at the group's
// opacity, with nothing drawn where no child is. Read back from the back buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>

#include "kernel/IGraphics.h"
#include "kernel/ITexture.h"
#include "kernel/RenderState.h"
#include "kernel/kernel.h"
#include "objects/CGfxObjectContainer.h"
#include "objects/CGfxTransformer.h"
#include "objects/CSprite.h"
#include "objects/TransformNode.h"
#include "platform/graphics/IGraphicsDevice.h"
#include "support/RealGlGraphicsTest.h"
#include "support/RecordingLog.h"

namespace zant::test {
namespace {

// Channels on the 0 to 255 scale, kept as floats so that nested calls of Over do not round in
// between.
struct Rgb {
  float r, g, b;
};

constexpr Rgb kGrey{128, 128, 128};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

// `top` over `under` at opacity a, as Direct3D's alpha blending gives it.
Rgb Over(Rgb top, float a, Rgb under) {
  // Half-opaque blue over the grey, for example, gives 64, 64, 191.5.
  return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a)};
}

::testing::AssertionResult Near(uint32_t argb, Rgb want, int tolerance = 3) {
  // Unpacks 0xAARRGGBB into red, green and blue; the alpha byte of the read-back pixel is not
  // compared.
  const int got[3] = {static_cast<int>((argb >> 16) & 0xFF), static_cast<int>((argb >> 8) & 0xFF),
                      static_cast<int>(argb & 0xFF)};
  const float wanted[3] = {want.r, want.g, want.b};
  for (int i = 0; i < 3; ++i) {
    // The wanted value is rounded to a whole level first, then each channel may be off by the
    // tolerance, which absorbs the rounding of 8-bit blending.
    if (std::abs(got[i] - static_cast<int>(std::lround(wanted[i]))) > tolerance) {
      return ::testing::AssertionFailure() << "got " << got[0] << " " << got[1] << " " << got[2] << ", want " << want.r
                                           << " " << want.g << " " << want.b;
    }
  }
  return ::testing::AssertionSuccess();
}

// Each test builds its own layer, draws it with Show and reads single pixels of the returned
// image. The background sprite is shared by the tests' frames and is made anew in SetUp.
class ContainerGlPixels : public RealGlGraphicsTest {
protected:
  ContainerGlPixels() : RealGlGraphicsTest("Quillomar group pixels") {}

  void SetUp() override {
    RealGlGraphicsTest::SetUp();
    // A skip or fatal failure in the base SetUp returns here without stopping this function, so it
    // has to be checked before the graphics are used to create a texture.
    if (IsSkipped() || HasFatalFailure()) return;
    // A plain grey texture stretched to 1024 × 768 lies behind the layer, so that darkening shows
    // as well as brightening.
    background = std::make_unique<CSprite>(Solid(0xFF808080u), core::rect(0, 0, 32, 32), 0, 0, 1024, 768, 0);
  }

  texture_ptr Solid(uint32_t argb) {
    texture_ptr texture = kernel::graphics->CreateTexture(32, 32);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed creation is
    // recorded here and the empty pointer goes back to the caller.
    EXPECT_TRUE(texture);
    if (!texture) return texture;
    auto* pixels = static_cast<uint32_t*>(texture->Lock(false));
    // Fills the size the texture reports and treats its rows as packed, with no gap between them.
    for (int i = 0; i < texture->GetWidth() * texture->GetHeight(); ++i) pixels[i] = argb;
    texture->Unlock();
    return texture;
  }

  // Adds a square of one colour whose top-left corner is at x, y. Children are drawn in the order
  // they are added, so a later one covers an earlier one.
  std::shared_ptr<CSprite> Add(CGfxObjectContainer& layer, uint32_t argb, float x, float y, float size) {
    auto sprite = std::make_shared<CSprite>(Solid(argb), core::rect(0, 0, 32, 32), x, y, size, size, 0);
    // The sprite is given the layer's address as well as being its child, so the two refer to each
    // other.
    sprite->SetPostEffecter(&layer);
    layer.AddChild(sprite);
    return sprite;
  }

  static void MakeLayer(CGfxObjectContainer& layer, bool to_target) {
    layer.SetTransformChildren(true);
    layer.SetRenderToTarget(to_target);
  }

  // The update outside the scene, then the background and the layer.
  platform::PixelImage Show(CGfxObjectContainer& layer, const std::function<void()>& around = nullptr) {
    layer.Update(0.0f);
    return Frame([&] {
      background->Render();
      // The callback takes the place of the plain layer.Render() call, so it has to render the
      // layer itself; it still runs after the background and within the same frame.
      if (around) {
        around();
      } else {
        layer.Render();
      }
    });
  }

  // Red (100..200) under blue (150..250), on a layer at transparency t.
  void RedUnderBlue(CGfxObjectContainer& layer, bool to_target, float t) {
    MakeLayer(layer, to_target);
    // Red and blue overlap from 150 to 200 on both axes. The tests sample 125 for red alone, 175
    // for the overlap and 225 for blue alone.
    Add(layer, 0xFFFF0000u, 100, 100, 100);
    Add(layer, 0xFF0000FFu, 150, 150, 100);
    layer.SetTransparency(t);
  }

  ScopedRecordingLog log;
  std::unique_ptr<CSprite> background;
};

TEST_F(ContainerGlPixels, AHalfTransparentLayerFadesAsOnePicture) {
  CGfxObjectContainer layer;
  RedUnderBlue(layer, true, 0.5f);
  const platform::PixelImage shot = Show(layer);
  // Without this check the pixels could come from direct drawing, and the test would say nothing
  // about the target.
  ASSERT_EQ(CGfxObjectContainer::render_target, layer.GetRenderMode());
  EXPECT_TRUE(Near(shot.At(600, 400), kGrey)) << "no dark box beside the items";
  // Blue alone at half opacity gives about 64, 64, 192. Had each child been faded separately, the
  // red beneath would turn this into about 96, 32, 160.
  EXPECT_TRUE(Near(shot.At(175, 175), Over(kBlue, 0.5f, kGrey))) << "the red does not show through";
  EXPECT_TRUE(Near(shot.At(125, 125), Over(kRed, 0.5f, kGrey)));
  EXPECT_TRUE(Near(shot.At(225, 225), Over(kBlue, 0.5f, kGrey)));
}

// The counterpart of the test before: the same layer without a target fades each child on its own,
// so the overlap mixes three colours.
TEST_F(ContainerGlPixels, DrawnDirectlyTheRedShowsThroughTheBlue) {
  CGfxObjectContainer layer;
  RedUnderBlue(layer, false, 0.5f);
  const platform::PixelImage shot = Show(layer);
  ASSERT_EQ(CGfxObjectContainer::render_direct, layer.GetRenderMode());
  EXPECT_TRUE(Near(shot.At(175, 175), Over(kBlue, 0.5f, Over(kRed, 0.5f, kGrey))));
  EXPECT_TRUE(Near(shot.At(600, 400), kGrey));
}

TEST_F(ContainerGlPixels, ASoftTexelLooksTheSameJustBeforeAndAfterTheFadeEnds) {
  CGfxObjectContainer layer;
  MakeLayer(layer, true);
  Add(layer, 0x80FFFFFFu, 100, 100, 100);
  Add(layer, 0xFFFF0000u, 600, 600, 50);
  // Even this slight transparency keeps the layer on the target path, while exactly 0 switches it
  // to direct drawing. The two frames therefore compare both paths at nearly equal opacity.
  layer.SetTransparency(0.004f);
  const platform::PixelImage fading = Show(layer);
  ASSERT_EQ(CGfxObjectContainer::render_target, layer.GetRenderMode());
  layer.SetTransparency(0.0f);
  const platform::PixelImage ended = Show(layer);
  ASSERT_EQ(CGfxObjectContainer::render_direct, layer.GetRenderMode());
  // The texel's alpha of 128 gives 255 × 0.502 + 128 × 0.498, about 192. If its alpha were applied
  // twice on the way through the target, the result would differ by far more than the tolerance.
  const Rgb direct = Over({255, 255, 255}, 128.0f / 255.0f, kGrey);
  EXPECT_TRUE(Near(ended.At(150, 150), direct));
  EXPECT_TRUE(Near(fading.At(150, 150), direct)) << "no pop when the fade ends";
}

TEST_F(ContainerGlPixels, AnAdditiveChildStaysAdditive) {
  CGfxObjectContainer layer;
  MakeLayer(layer, true);
  // Green is 0x64, which is 100, and the other channels are 0, so the light can change nothing but
  // the green of the background.
  auto light = Add(layer, 0xFF006400u, 100, 100, 100);
  RenderState additive;
  additive.dest_blend = 2;
  light->SetRenderMode(kernel::graphics->RegisterRenderState(additive));
  Add(layer, 0xFFFF0000u, 600, 600, 50);
  layer.SetTransparency(0.5f);
  const platform::PixelImage shot = Show(layer);
  ASSERT_EQ(CGfxObjectContainer::render_target, layer.GetRenderMode());
  // At half opacity the light adds 50 to the grey, giving green 178. Red and blue stay at 128,
  // where ordinary blending would have darkened them.
  EXPECT_TRUE(Near(shot.At(150, 150), {128, 128 + 100 * 0.5f, 128})) << "never darker than the background";
}

TEST_F(ContainerGlPixels, InsideAFadingTransformerTheOpacitiesMultiply) {
  CGfxObjectContainer layer;
  RedUnderBlue(layer, true, 0.5f);
  CGfxTransformer transformer;
  transformer.SetCenter({512.0f, 384.0f});
  TransformNode node;
  node.factors = {1.0f, 1.0f};
  node.alpha = 0.5f;
  // The same node is added twice, so the transformation starts and ends with equal values and its
  // alpha is 0.5 throughout.
  transformer.AddNode(node);
  transformer.AddNode(node);
  transformer.Start(false);
  // Advancing by 0 seconds sets up the current values before Apply uses them.
  ASSERT_TRUE(transformer.Advance(0.0f));
  const platform::PixelImage shot = Show(layer, [&] {
    // Only the layer is drawn between Apply and Restore. The background was rendered earlier in
    // the frame and keeps its full opacity.
    transformer.Apply();
    layer.Render();
    transformer.Restore();
  });
  // Layer and transformer each contribute 0.5, together 0.25, so blue over grey is about 96, 96,
  // 160. The overlap at 175 must give the same, since the red stays hidden there too.
  EXPECT_TRUE(Near(shot.At(225, 225), Over(kBlue, 0.25f, kGrey)));
  EXPECT_TRUE(Near(shot.At(175, 175), Over(kBlue, 0.25f, kGrey)));
  EXPECT_TRUE(Near(shot.At(600, 400), kGrey));
}

TEST_F(ContainerGlPixels, TheTargetIsNotFlipped) {
  CGfxObjectContainer layer;
  MakeLayer(layer, true);
  Add(layer, 0xFFFF0000u, 0, 0, 50);
  Add(layer, 0xFF0000FFu, 500, 500, 50);
  layer.SetTransparency(0.5f);
  const platform::PixelImage shot = Show(layer);
  ASSERT_EQ(CGfxObjectContainer::render_target, layer.GetRenderMode());
  EXPECT_TRUE(Near(shot.At(2, 2), Over(kRed, 0.5f, kGrey)));
  // The mirror image of the red sample at y 2 in a frame 768 high: a target drawn upside down
  // would show the red here.
  EXPECT_TRUE(Near(shot.At(2, 765), kGrey));
  EXPECT_TRUE(Near(shot.At(525, 525), Over(kBlue, 0.5f, kGrey)));
}

// The device itself: a half-covering white texel drawn into a cleared alpha target leaves
// its coverage with separate alpha blending (206 set), and its coverage squared without.
TEST_F(ContainerGlPixels, SeparateAlphaBlendingKeepsTheCoverageInTheTarget) {
  IGraphics& graphics = *kernel::graphics.Get();
  RenderState premultiplied;
  premultiplied.src_blend = 2;
  premultiplied.alpha_test = false;
  // The texture read from the target holds colour already multiplied by alpha, so this state must
  // not multiply it by alpha again.
  const int premultiplied_state = graphics.RegisterRenderState(premultiplied);
  const texture_ptr soft = Solid(0x80FFFFFFu);
  for (const bool coverage : {true, false}) {
    SCOPED_TRACE(coverage);
    const target_ptr target = graphics.CreateTarget(64, 64, false, true);
    ASSERT_TRUE(target);
    CSprite texel(soft, core::rect(0, 0, 32, 32), 0, 0, 64, 64, 0);
    // Drawing goes into the target until EndScene; the frame that shows the result is drawn
    // separately below.
    graphics.BeginScene(target.get());
    graphics.SetCoverageAlpha(coverage);
    graphics.Clear(0, 3);
    texel.Render();
    // Switched off again before the scene ends, so that the setting does not carry over into the
    // frame that follows.
    graphics.SetCoverageAlpha(false);
    graphics.EndScene();
    // Zero width and height leave the sprite at the size of its source, so 330, 330 lies near the
    // middle of a 64 × 64 square.
    CSprite shown(target->GetTexture(), core::rect(0, 0, 64, 64), 300, 300, 0, 0, 0);
    shown.SetRenderMode(premultiplied_state);
    const platform::PixelImage shot = Frame([&] {
      background->Render();
      shown.Render();
    });
    const float a = 128.0f / 255.0f;
    // Kept coverage of 0.502 gives 255 × 0.502 + 128 × 0.498, about 192. Squared coverage of 0.252
    // lets more of the grey through and gives about 224.
    const float kept = coverage ? a : a * a;
    const float colour = 255.0f * a + 128.0f * (1.0f - kept);
    EXPECT_TRUE(Near(shot.At(330, 330), {colour, colour, colour}));
  }
}

}  // namespace
}  // namespace zant::test
