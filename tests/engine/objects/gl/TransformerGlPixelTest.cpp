// The screen transformer on the real GL back end: what is drawn between Apply and Restore
// turns counter-clockwise on the screen about the centre, scales and fades; what follows
// Restore is drawn as it is.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>

#include "kernel/IGraphics.h"
#include "kernel/ITexture.h"
#include "kernel/kernel.h"
#include "objects/CGfxTransformer.h"
#include "objects/CSprite.h"
#include "platform/graphics/IGraphicsDevice.h"
#include "platform/window/IPlatformWindow.h"
#include "support/RealGlGraphicsTest.h"
#include "support/RecordingLog.h"

namespace zant::test {
namespace {

bool GreyNear(uint32_t argb, int level, int tolerance) {
  for (int shift : {0, 8, 16}) {
    if (std::abs(static_cast<int>((argb >> shift) & 0xFF) - level) > tolerance) return false;
  }
  return true;
}

class TransformerGlPixels : public RealGlGraphicsTest {
protected:
  TransformerGlPixels() : RealGlGraphicsTest("Quillomar transformer pixels") {}

  ScopedRecordingLog log;
};

TEST_F(TransformerGlPixels, AQuarterTurnAtHalfSizeAndHalfAlphaThenRestored) {
  texture_ptr white = kernel::graphics->CreateTexture(32, 32);
  ASSERT_TRUE(white);
  auto* pixels = static_cast<uint32_t*>(white->Lock(false));
  ASSERT_NE(nullptr, pixels);
  for (int i = 0; i < white->GetWidth() * white->GetHeight(); ++i) pixels[i] = 0xFFFFFFFFu;
  white->Unlock();

  // A 20 × 20 quad whose centre lies 30 px right of the transformation's centre (200, 200).
  CSprite quad(white, core::rect(0, 0, 20, 20), 220, 190, 20, 20, 0);
  CGfxTransformer transformer;
  transformer.SetCenter({200.0f, 200.0f});
  TransformNode node;
  node.angle = 1.5707963f;
  node.factors = {0.5f, 0.5f};
  node.alpha = 0.5f;
  transformer.AddNode(node);
  transformer.AddNode(node);
  transformer.Start(false);
  ASSERT_TRUE(transformer.Advance(0.0f));

  const platform::PixelImage turned = Frame([&] {
    transformer.Apply();
    quad.Render();
    transformer.Restore();
  });
  // Half size, 15 px above the centre: the quad covers 195..205 × 180..190.
  EXPECT_TRUE(GreyNear(turned.At(200, 185), 128, 2)) << std::hex << turned.At(200, 185);
  EXPECT_TRUE(GreyNear(turned.At(230, 200), 0, 0)) << std::hex << turned.At(230, 200);
  EXPECT_TRUE(GreyNear(turned.At(200, 215), 0, 0)) << std::hex << turned.At(200, 215);
  EXPECT_TRUE(GreyNear(turned.At(200, 176), 0, 0)) << "only half size: " << std::hex << turned.At(200, 176);

  const platform::PixelImage restored = Frame([&] {
    transformer.Apply();
    transformer.Restore();
    quad.Render();
  });
  EXPECT_TRUE(GreyNear(restored.At(230, 200), 255, 0)) << std::hex << restored.At(230, 200);
  EXPECT_TRUE(GreyNear(restored.At(200, 185), 0, 0)) << std::hex << restored.At(200, 185);
}

}  // namespace
}  // namespace zant::test
