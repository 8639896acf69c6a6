// A chip object drawn on the real GL back end and read back: its body, which has no hot
// spot of its own, is centred on the object by the cell rule, and its second sprite is
// drawn over it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "kernel/IGraphics.h"
#include "kernel/ITexture.h"
#include "kernel/kernel.h"
#include "resources/ISpriteCache.h"
#include "resources/resources.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/field_object_state.h"
#include "scenes/game/gamefield/bounce_effect.h"
#include "scenes/game/gamefield/chip_field_object.h"
#include "support/MapSpriteCache.h"
#include "support/MemoryFileSystem.h"
#include "support/PixelMatch.h"
#include "support/RealGlGraphicsTest.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

namespace {

using namespace zant;

class FieldObjectGlPixels : public test::RealGlGraphicsTest {
protected:
  FieldObjectGlPixels() : RealGlGraphicsTest("Quillomar field object pixels") {}

  void SetUp() override {
    RealGlGraphicsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    AddSolid("body", 0xFFE03020u, 32, {0, 0});  // no hot spot: the cell rule centres it
    AddSolid("dot", 0xFF2040E0u, 8, {4, 4});    // its own hot spot, its centre
    resources::sprites.Set(core::singleton_ptr<ISpriteCache>(&sprites, &_alive));
    const xml_file_ptr common(new CXmlFile("<Common cell_w='32' cell_h='32'/>", true));
    CreateCommonDepot(common->GetNode("Common"));
    fs->files["balls.xml"] =
        "<Balls><Ball type='1' default_sprite='body'><State name='DEFAULT'/>"
        "<State name='SELECT' sprite_2='dot'/></Ball></Balls>";
    CreateFieldBallsDepot("balls.xml");
  }

  void TearDown() override {
    DestroyFieldBallsDepot();
    DestroyCommonDepot();
    resources::sprites.Reset();
    sprites.sprites.clear();
    RealGlGraphicsTest::TearDown();
  }

  void AddSolid(const char* alias, uint32_t argb, int side, core::vec2 hot_spot) {
    texture_ptr texture = kernel::graphics->CreateTexture(side, side);
    ASSERT_TRUE(texture);
    auto* pixels = static_cast<uint32_t*>(texture->Lock(false));
    ASSERT_NE(pixels, nullptr);
    for (int i = 0; i < texture->GetWidth() * texture->GetHeight(); ++i) pixels[i] = argb;
    texture->Unlock();
    SpriteDesc& desc = sprites.sprites[alias];
    desc.quad.texture = texture;
    desc.texture_size = {static_cast<float>(texture->GetWidth()), static_cast<float>(texture->GetHeight())};
    desc.source_rect = {0, 0, static_cast<float>(side), static_cast<float>(side)};
    desc.hot_spot = hot_spot;
  }

  zant::test::MapSpriteCache sprites;
  test::ScopedMemoryFileSystem fs;
};

TEST_F(FieldObjectGlPixels, TheBodyIsCentredAndTheSecondSpriteDrawsOverIt) {
  CChipFieldObject chip(1, 200, 150, 0);
  ASSERT_TRUE(chip.SetState(SELECT));
  const platform::PixelImage image = Frame([&] { chip.Render(); });
  struct Probe {
    const char* what;
    int x, y;
    uint32_t rgb;
  };
  const Probe probes[] = {
      {"the centre: the second sprite", 200, 150, 0x2040E0u},
      {"inside the dot", 197, 153, 0x2040E0u},
      {"the body left of the dot", 190, 150, 0xE03020u},
      {"the body's top-left", 185, 135, 0xE03020u},
      {"the body's bottom-right", 215, 165, 0xE03020u},
      {"left of the body", 182, 150, 0x000000u},
      {"below the body", 200, 168, 0x000000u},
      {"where an uncentred body would be", 225, 175, 0x000000u},
  };
  for (const Probe& p : probes) EXPECT_TRUE(test::RgbNear(image.At(p.x, p.y), p.rgb)) << p.what;

  // Back to DEFAULT: the dot goes, the body stays where it was.
  ASSERT_TRUE(chip.SetState(DEFAULT));
  const platform::PixelImage plain = Frame([&] { chip.Render(); });
  EXPECT_TRUE(test::RgbNear(plain.At(200, 150), 0xE03020u));
  EXPECT_TRUE(test::RgbNear(plain.At(182, 150), 0x000000u));
}

// The rows of column x, from y0 to y1, showing the body.
int BodyRows(const platform::PixelImage& image, int x, int y0, int y1, int* first) {
  int count = 0;
  *first = -1;
  for (int y = y0; y <= y1; ++y) {
    if (!test::RgbNear(image.At(x, y), 0xE03020u)) continue;
    if (*first < 0) *first = y;
    ++count;
  }
  return count;
}

TEST_F(FieldObjectGlPixels, ALandingBounceSquashesTheChipThenLiftsItWholeAndPutsItBack) {
  CBounceEffect::LoadBounceSettings(CXmlNode());  // 10 px, squash to 1/1.8 over 1.5 s, 0.5 s up and down
  CChipFieldObject chip(1, 200, 150, 0);
  chip.SetState(DEFAULT);
  chip.AddEffect(std::make_shared<CBounceEffect>(5, 5));
  int first = -1;

  chip.Update(1.5f);  // the deepest squash: the body's height shrinks, its width stays
  const platform::PixelImage squashed = Frame([&] { chip.Render(); });
  EXPECT_NEAR(BodyRows(squashed, 200, 100, 200, &first), 18, 2);
  EXPECT_TRUE(test::RgbNear(squashed.At(185, 150), 0xE03020u));
  EXPECT_TRUE(test::RgbNear(squashed.At(215, 150), 0xE03020u));

  chip.Update(0.5f);  // the top: full height, 10 px up
  const platform::PixelImage top = Frame([&] { chip.Render(); });
  EXPECT_NEAR(BodyRows(top, 200, 100, 200, &first), 32, 1);
  EXPECT_NEAR(first, 124, 1);

  chip.Update(0.5f);  // the end: back in its cell
  const platform::PixelImage rest = Frame([&] { chip.Render(); });
  EXPECT_NEAR(BodyRows(rest, 200, 100, 200, &first), 32, 1);
  EXPECT_NEAR(first, 134, 1);
  EXPECT_EQ(chip.GetEffectCount(), 0u);
}

}  // namespace
