// A flight and an explosion drawn on the real GL back end and read back: the trail copies
// stay where the chip left them, fade as their transparency rises, grow with a trail zoom,
// and the chip is drawn over its newest copy; an explosion sprite shows at its point.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "kernel/IGraphics.h"
#include "kernel/ITexture.h"
#include "kernel/kernel.h"
#include "objects/AEffect.h"
#include "objects/CSprite.h"
#include "objects/EffectState.h"
#include "resources/ISpriteCache.h"
#include "resources/resources.h"
#include "scenes/game/gamefield/explosion_list.h"
#include "scenes/game/gamefield/flying_chip.h"
#include "support/MapSpriteCache.h"
#include "support/RealGlGraphicsTest.h"

namespace {

using namespace zant;

// Moves its target right at a fixed speed, for ever.
class GlRightwardPath final : public AEffect {
public:
  explicit GlRightwardPath(float speed) : _speed(speed) {}
  void Seek(int, float) override {}
  std::shared_ptr<AEffect> Clone() const override { return std::make_shared<GlRightwardPath>(*this); }

protected:
  void Apply(float dt, int, EffectState* state) override {
    state->position_base.x += _speed * dt;
    state->change_flags |= EffectState::changed_position;
  }

private:
  float _speed;
};

// Each channel within a few steps of the wanted grey level or colour.
::testing::AssertionResult Near(uint32_t argb, uint32_t rgb) {
  for (int shift : {16, 8, 0}) {
    const int got = static_cast<int>((argb >> shift) & 0xFF);
    const int want = static_cast<int>((rgb >> shift) & 0xFF);
    if (std::abs(got - want) > 4)
      return ::testing::AssertionFailure() << std::hex << "got " << (argb & 0xFFFFFF) << ", want " << rgb;
  }
  return ::testing::AssertionSuccess();
}

class FlyingChipGlPixels : public test::RealGlGraphicsTest {
protected:
  FlyingChipGlPixels() : RealGlGraphicsTest("Quillomar flying chip pixels") {}

  void SetUp() override {
    RealGlGraphicsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    AddSolid("chip", 0xFFFFFFFFu);
    AddSolid("flash", 0xFF30C050u);
    resources::sprites.Set(core::singleton_ptr<ISpriteCache>(&sprites, &_alive));
  }

  void TearDown() override {
    resources::sprites.Reset();
    sprites.sprites.clear();
    RealGlGraphicsTest::TearDown();
  }

  // A 16-pixel square of one colour, centred on its point.
  void AddSolid(const char* alias, uint32_t argb) {
    texture_ptr texture = kernel::graphics->CreateTexture(16, 16);
    ASSERT_TRUE(texture);
    auto* pixels = static_cast<uint32_t*>(texture->Lock(false));
    ASSERT_NE(pixels, nullptr);
    for (int i = 0; i < texture->GetWidth() * texture->GetHeight(); ++i) pixels[i] = argb;
    texture->Unlock();
    SpriteDesc& desc = sprites.sprites[alias];
    desc.quad.texture = texture;
    desc.texture_size = {static_cast<float>(texture->GetWidth()), static_cast<float>(texture->GetHeight())};
    desc.source_rect = {0, 0, 16, 16};
    desc.hot_spot = {8, 8};
  }

  // A white chip at (100, 100) flying right at 400 pixels a second, two frames of 0.1 s:
  // copies at 140 and 180, the chip over the second.
  std::shared_ptr<CFlyingChip> TwoFramesOfFlight(const TrailDesc& trail) {
    auto sprite = std::make_shared<CSprite>(sprites.GetSprite("chip"), 100.0f, 100.0f, 0.0f, 0.0f, 0.0f);
    sprite->AddEffect(std::make_shared<GlRightwardPath>(400.0f));
    auto flight = std::make_shared<CFlyingChip>();
    flight->Init(sprite, 1, 1, trail);
    flight->Update(0.1f);
    flight->Update(0.1f);
    return flight;
  }

  test::MapSpriteCache sprites;

private:
  bool _alive = true;
};

TEST_F(FlyingChipGlPixels, TrailCopiesFadeBehindTheChip) {
  // From half transparent to invisible over a second; no zoom.
  const auto flight = TwoFramesOfFlight(TrailDesc{0.5f, 1.0f, 0.0f, 0.0f, 1.0f, 40.0f});
  ASSERT_EQ(flight->GetTrail().size(), 2u);
  // The copies keep the white they were made with; the chip turns blue to tell them apart.
  flight->GetSprite()->SetColor(0xFF2040E0u);
  const platform::PixelImage image = Frame([&] { flight->Render(); });
  struct Probe {
    const char* what;
    int x, y;
    uint32_t rgb;
  };
  // The older copy has faded 0.2 s: transparency 0.6, 40 % of white over black.
  const Probe probes[] = {
      {"the chip, over its newest copy", 180, 100, 0x2040E0u},
      {"the older copy, faded", 140, 100, 0x666666u},
      {"where the flight began: no copy", 100, 100, 0x000000u},
      {"the older copy is its own size", 152, 100, 0x000000u},
  };
  for (const Probe& p : probes) EXPECT_TRUE(Near(image.At(p.x, p.y), p.rgb)) << p.what;
}

TEST_F(FlyingChipGlPixels, TrailZoomGrowsTheCopies) {
  // Zoom 1 (twice the size) throughout: the older copy covers 32 pixels around 140.
  const auto flight = TwoFramesOfFlight(TrailDesc{0.5f, 1.0f, 1.0f, 1.0f, 1.0f, 40.0f});
  const platform::PixelImage image = Frame([&] { flight->Render(); });
  EXPECT_TRUE(Near(image.At(152, 100), 0x666666u)) << "inside the grown copy";
  EXPECT_TRUE(Near(image.At(140, 88), 0x666666u)) << "above its own size, inside the grown one";
  EXPECT_TRUE(Near(image.At(158, 100), 0x000000u)) << "past the grown copy";
}

TEST_F(FlyingChipGlPixels, ExplosionSpriteShowsAtItsPoint) {
  CExplosionList list;
  list.Add(300.0f, 200.0f, "flash", 3.0f);  // a sprite keeps its own size
  const platform::PixelImage image = Frame([&] { list.Render(); });
  EXPECT_TRUE(Near(image.At(300, 200), 0x30C050u));
  EXPECT_TRUE(Near(image.At(306, 194), 0x30C050u));
  EXPECT_TRUE(Near(image.At(310, 200), 0x000000u)) << "not grown by the scale";
}

}  // namespace
