// The sprite's hit test over a texture whose alpha steps up in four columns: the
// threshold, the box, the outline, turns, flips and source rects beyond the texture.
#include <gtest/gtest.h>

#include "SpriteFixture.h"
#include "objects/CSprite.h"

namespace zant::test {
namespace {

using core::rect;
using core::vec2;

// Alpha by column band of 16 texels: 0, 100, 200, 255.
uint32_t Bands(int x, int) {
  static const uint32_t alpha[4] = {0, 100, 200, 255};
  return alpha[(x / 16) % 4] << 24 | 0xFFFFFF;
}

class SpriteHitTest : public SpriteFixture {
protected:
  texture_ptr texture = MakeTexture(64, 64, Bands);
};

TEST_F(SpriteHitTest, Table) {
  enum Setup { Plain, FlippedH, Turned, Outline, Beyond, Zoomed };
  struct Case {
    const char* name;
    Setup setup;
    float x, y;
    int threshold;
    bool hit;
  };
  // Plain: the 64 × 64 texture at (100, 100). Turned: the same centred on (132, 132) at
  // -30 degrees. Outline: an open square (16, 16)-(48, 48), its left side missing.
  // Beyond: the source (32, 0)-(96, 64) of the 64-wide texture.
  const Case cases[] = {
      {"256 never hits", Plain, 156, 110, 256, false},
      {"0 is the box only", Plain, 108, 110, 0, true},
      {"negative thresholds too", Plain, 108, 110, -5, true},
      {"alpha 0 under 128", Plain, 108, 110, 128, false},
      {"alpha 100 under 128", Plain, 125, 110, 128, false},
      {"alpha 100 at 100", Plain, 125, 110, 100, true},
      {"alpha 200 over 128", Plain, 140, 110, 128, true},
      {"left of the box", Plain, 99.9f, 110, 0, false},
      {"below the box", Plain, 110, 164.1f, 0, false},
      {"the box edge is inside", Plain, 164, 164, 0, true},
      {"flipped: the transparent band is on the right", FlippedH, 108, 110, 128, true},
      {"flipped: the opaque band is on the left", FlippedH, 160, 110, 128, false},
      // Local (-2, 20) turned by -30 degrees. The texel is column 30 (alpha 100); not
      // turning back would read column 40 (alpha 200).
      {"turned -30, turned back", Turned, 132 + 8.2679f, 132 + 18.3205f, 128, false},
      {"turned -30, opaque side", Turned, 132 + 25.98f, 132 - 15.0f, 250, true},
      {"outline: inside", Outline, 132, 132, 0, true},
      {"outline: beside the open side", Outline, 108, 132, 0, false},
      {"outline: in the box beyond the closed side", Outline, 156, 132, 0, false},
      {"outline: on an edge", Outline, 148, 132, 0, true},
      {"source beyond the texture: outside is a hit", Beyond, 140, 110, 255, true},
      {"source beyond the texture: inside reads the texel", Beyond, 110, 110, 255, false},
      {"zoomed 2x: the texel under the point", Zoomed, 100 + 2 * 40, 110, 150, true},
      {"zoomed 2x: a transparent texel", Zoomed, 100 + 2 * 8, 110, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CSprite> sprite;
    switch (c.setup) {
      case Plain:
      case FlippedH:
      case Zoomed:
        sprite = std::make_unique<CSprite>(texture, rect(0, 0, 64, 64), 100, 100, 0, 0, 0);
        if (c.setup == FlippedH) sprite->SetFlip(1);
        if (c.setup == Zoomed) sprite->SetScale(1, 1);
        break;
      case Turned:
        sprite = std::make_unique<CSprite>(texture, rect(0, 0, 64, 64), 132, 132, 0, 0, -30);
        sprite->SetHotSpot(32, 32);
        break;
      case Outline: {
        SpriteDesc desc;
        desc.quad.texture = texture;
        desc.texture_size = {64, 64};
        desc.source_rect = rect(0, 0, 64, 64);
        desc.bound = {{16, 16}, {48, 16}, {48, 48}, {16, 48}};
        sprite = std::make_unique<CSprite>(desc, 100, 100, 0, 0, 0);
        break;
      }
      case Beyond:
        sprite = std::make_unique<CSprite>(texture, rect(32, 0, 96, 64), 100, 100, 0, 0, 0);
        break;
    }
    EXPECT_EQ(c.hit, sprite->HitTest(c.x, c.y, c.threshold));
  }
}

TEST_F(SpriteHitTest, NamedTexturesAreReadThroughTheirCpuCopy) {
  // A write lock of a named texture fails; the hit test only reads, and sees the
  // transparent texel.
  ASSERT_TRUE(graphics.graphics().SetTextureName(texture, "bands"));
  CSprite sprite(texture, rect(0, 0, 64, 64), 100, 100, 0, 0, 0);
  EXPECT_FALSE(sprite.HitTest(108, 110, 128));
  EXPECT_EQ(nullptr, texture->Lock(false));
  // Without a texture there is nothing to read: a hit.
  CSprite bare(texture_ptr(), rect(0, 0, 64, 64), 100, 100, 0, 0, 0);
  EXPECT_TRUE(bare.HitTest(108, 110, 128));
}

TEST_F(SpriteHitTest, AMoveLeavesTheOutlineASetPositionTakesIt) {
  SpriteDesc desc;
  desc.quad.texture = texture;
  desc.texture_size = {64, 64};
  desc.source_rect = rect(0, 0, 64, 64);
  desc.bound = {{0, 0}, {64, 0}, {64, 64}, {0, 64}, {0, 0}};
  CSprite sprite(desc, 100, 100, 0, 0, 0);
  sprite.MoveTo(300, 100);
  EXPECT_FALSE(sprite.HitTest(310, 110, 0));  // in the box, but the outline stayed
  EXPECT_FALSE(sprite.HitTest(110, 110, 0));  // and the box moved
  sprite.SetPosition(300, 100);
  EXPECT_TRUE(sprite.HitTest(310, 110, 0));
}

TEST_F(SpriteHitTest, TheOutlineTakesTheTurnOfItsLastSetPosition) {
  // A strip 8 texels high across the middle of the sprite, centred on (200, 200). The
  // outline is placed when the position is set and read at the hit test: a turn after
  // the last set position does not reach it, and only the last of several places counts.
  SpriteDesc desc;
  desc.quad.texture = texture;
  desc.texture_size = {64, 64};
  desc.source_rect = rect(0, 0, 64, 64);
  desc.hot_spot = {32, 32};
  desc.bound = {{0, 28}, {64, 28}, {64, 36}, {0, 36}};
  CSprite sprite(desc, 0, 0, 0, 0, 0);
  sprite.SetPosition(500, 500);
  sprite.SetPosition(200, 200);
  EXPECT_TRUE(sprite.HitTest(225, 200, 0));
  EXPECT_FALSE(sprite.HitTest(200, 225, 0));
  sprite.SetAngle(90);
  EXPECT_TRUE(sprite.HitTest(225, 200, 0));  // the outline still lies across
  EXPECT_FALSE(sprite.HitTest(200, 225, 0));
  sprite.SetPosition(200, 200);
  EXPECT_FALSE(sprite.HitTest(225, 200, 0));  // now turned upright with the quad
  EXPECT_TRUE(sprite.HitTest(200, 225, 0));
  // A copy made while the outline waits to be placed answers as the original does.
  sprite.SetAngle(0);
  sprite.SetPosition(200, 200);
  const CSprite copy(sprite);
  EXPECT_NEAR(168.0f, copy.GetBoundPolygon()->GetWorldPoints()[0].x, 1e-4f);
  EXPECT_NEAR(196.0f, copy.GetBoundPolygon()->GetWorldPoints()[0].y, 1e-4f);
}

TEST_F(SpriteHitTest, TheOutlineFollowsAStretchAroundTheHotSpot) {
  // Outline points are source texels; a sprite drawn twice as wide with its hot spot in
  // the middle puts source x 16 at 32 to the left of its position.
  SpriteDesc desc;
  desc.quad.texture = texture;
  desc.texture_size = {64, 64};
  desc.source_rect = rect(0, 0, 64, 64);
  desc.hot_spot = {32, 32};
  desc.bound = {{16, 16}, {48, 16}, {48, 48}, {16, 48}};
  CSprite sprite(desc, 200, 200, 128, 0, 0);
  const auto& points = sprite.GetBoundPolygon()->GetWorldPoints();
  ASSERT_EQ(4u, points.size());
  EXPECT_EQ(vec2(168, 184), points[0]);
  EXPECT_EQ(vec2(232, 216), points[2]);
  EXPECT_TRUE(sprite.HitTest(230, 200, 0));
  EXPECT_FALSE(sprite.HitTest(236, 200, 0));
}

}  // namespace
}  // namespace zant::test
