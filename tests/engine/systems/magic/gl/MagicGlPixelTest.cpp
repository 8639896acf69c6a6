// Particles drawn on the real GL back end and read back: an additive emitter must not
// turn what is drawn after it additive.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "../MagicTestFiles.h"
#include "kernel/kernel.h"
#include "objects/CMagicEmitter.h"
#include "objects/CSprite.h"
#include "platform/graphics/IGraphicsDevice.h"
#include "platform/particles/IParticleLibrary.h"
#include "platform/window/IPlatformWindow.h"
#include "resources/caches/impl/CXmlCache.h"
#include "resources/resources.h"
#include "support/MemoryFileSystem.h"
#include "support/RealGlGraphicsTest.h"
#include "support/RecordingLog.h"
#include "support/StubEngineWindow.h"
#include "systems/engine.h"
#include "systems/magic/impl/CMagicSystem.h"

namespace zant::test {
namespace {

// Colours here are 0xAARRGGBB, so this is red 0x20, green 0x40, blue 0x80. No channel is near
// 0xFF, which leaves room for additive light to show on all three.
constexpr uint32_t kBackground = 0xFF204080;
constexpr uint32_t kGrey = 0xFF808080;

// With ARGB order, shift 0 takes blue, 8 green and 16 red.
int Channel(uint32_t colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

::testing::AssertionResult Near(uint32_t expected, uint32_t actual, int tolerance) {
  // Alpha, at shift 24, is left out: only the visible colour bytes are compared, each within the
  // tolerance on its own.
  for (int shift : {0, 8, 16})
    if (std::abs(Channel(expected, shift) - Channel(actual, shift)) > tolerance)
      return ::testing::AssertionFailure() << "expected " << HexColour(expected) << ", read " << HexColour(actual);
  return ::testing::AssertionSuccess();
}

class MagicGlPixels : public RealGlGraphicsTest {
protected:
  MagicGlPixels() : RealGlGraphicsTest("Quillomar particle pixels") {}

  void SetUp() override {
    RealGlGraphicsTest::SetUp();
    // A skip or fatal failure in the base SetUp leaves only that function, so it must be asked for
    // here before anything uses the graphics.
    if (IsSkipped() || HasFatalFailure()) return;
    resources::xml.Set({&_xml, &_alive});
    BurstDesc burst;
    burst.name = "glow";
    burst.additive = true;
    // The loop and the 5 s life keep particles on screen for the frame, which is drawn after a
    // single 16 ms update.
    burst.loop = true;
    burst.frame_size = 32;
    burst.life_ms = 5000;
    files->files["fx.xml"] = ParticleFile(BurstEmitter(burst));
    files->files["particles.xml"] =
        R"(<ResourceScript><Particles><Magic atlas_size="64 64"><Data file="fx.xml"/></Magic></Particles>)"
        R"(</ResourceScript>)";
    MagicDesc desc;
    desc.script = "particles.xml";
    _magic = engine_impl::CreateMagicSystem(desc);
    engine::magic.Set(_magic->GetMagic());
  }

  void TearDown() override {
    engine::magic.Reset();
    // The provider is still empty when SetUp returned early, and TearDown runs in that case too.
    if (!_magic.IsEmpty() && _magic.IsAlive()) _magic->Destroy();
    resources::xml.Reset();
    RealGlGraphicsTest::TearDown();
  }

  texture_ptr Solid(uint32_t colour) {
    // A failed creation or lock answers a null texture, which the test catches with its ASSERT
    // before building sprites.
    texture_ptr texture = kernel::graphics->CreateTexture(32, 32);
    if (!texture) return texture;
    auto* pixels = static_cast<uint32_t*>(texture->Lock(false));
    if (!pixels) return {};
    // Counts by the texture's own size, not by 32, so the whole surface gets the colour.
    for (int i = 0; i < texture->GetWidth() * texture->GetHeight(); ++i) pixels[i] = colour;
    texture->Unlock();
    return texture;
  }

  ScopedRecordingLog log;
  ScopedMemoryFileSystem files;

private:
  bool _alive = true;
  resources_impl::CXmlCache _xml{false};
  core::singleton_ptr<engine_impl::IMagicProvider> _magic;
};

TEST_F(MagicGlPixels, ASpriteDrawnAfterAnAdditiveEmitterIsAlphaBlended) {
  const texture_ptr background_texture = Solid(kBackground);
  const texture_ptr grey_texture = Solid(kGrey);
  ASSERT_TRUE(background_texture && grey_texture);
  const core::rect all(0, 0, 32, 32);
  CSprite background(background_texture, all, 0, 0, 400, 300, 0);
  CSprite grey(grey_texture, all, 250, 150, 64, 64, 0);
  grey.SetTransparency(0.5f);
  CMagicEmitter glow("glow", 100, 100, true);
  ASSERT_TRUE(glow.HasInstance());
  glow.Update(0.016f);

  // The order is the point of the test: the grey sprite comes straight after the additive emitter
  // and would inherit any blend state it left behind.
  const platform::PixelImage image = Frame([&] {
    background.Render();
    glow.Render();
    grey.Render();
  });
  ASSERT_FALSE(image.pixels.empty());

  // Inside the particles: the background with white added, brighter on every channel.
  const uint32_t lit = image.At(100, 100);
  for (int shift : {0, 8, 16}) EXPECT_GT(Channel(lit, shift), Channel(kBackground, shift)) << HexColour(lit);
  // The grey sprite: half of it over half the background, not added to it.
  const uint32_t blended = 0xFF506080;
  // Half of each gives red (0x80+0x20)/2=0x50, green (0x80+0x40)/2=0x60 and blue
  // (0x80+0x80)/2=0x80. Adding half the grey to the full background would give 0x6080C0 instead,
  // far outside the tolerance of 2. The point (282,182) is the centre of the 64 by 64 sprite
  // placed at (250,150).
  EXPECT_TRUE(Near(blended, image.At(282, 182), 2));
  // The sprite ends at x 314 and y 214, so this point shows the background alone.
  EXPECT_TRUE(Near(kBackground, image.At(350, 250), 2));
}

}  // namespace
}  // namespace zant::test
