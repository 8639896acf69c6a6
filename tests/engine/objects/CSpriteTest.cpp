/*
 * Checks CSprite through the vertices it draws and through its getters. The first tests cover
 * corner positions, texture coordinates and colours, then come construction from a description,
 * the ownership and copying of animations, and effects typed for sprites. The fixture's Drawn
 * renders a list of sprites and gives back their vertices, four to a visible sprite. A sprite owns
 * the animation handed to it, while effects are shared pointers that can outlive the sprite they
 * are attached to.
 */
#include "objects/CSprite.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SpriteFixture.h"
#include "objects/ASpecEffect.h"
#include "objects/AnimationFlags.h"
#include "objects/CSpriteFrameAnimation.h"
#include "objects/EffectState.h"
#include "support/TestImages.h"

namespace zant::test {
namespace {

using core::rect;
using core::vec2;

// Four pairs in vertex order: top left, top right, bottom right, bottom left of the unturned
// sprite. Each pair is either x, y on the screen or u, v in the texture.
struct Corners {
  float p[4][2];
};

class SpriteOutput : public SpriteFixture {
protected:
  // 64 × 64; the sprites show (16, 0)-(48, 16): 32 × 16 at (100, 200).
  texture_ptr texture = MakeTexture(64, 64, [](int, int) { return 0xFFFFFFFFu; });
};

TEST_F(SpriteOutput, TableOfLooks) {
  const Corners kPlace{{{100, 200}, {132, 200}, {132, 216}, {100, 216}}};
  // The source rect divided by the 64 × 64 texture: 16 / 64 = 0.25, 48 / 64 = 0.75 and 16 / 64 =
  // 0.25.
  const Corners kUv{{{.25f, 0}, {.75f, 0}, {.75f, .25f}, {.25f, .25f}}};
  // The rows fill the members by position, so a member added or moved here has to be added or
  // moved in each row as well.
  struct Case {
    const char* name;
    int flip = 0;
    float angle = 0.0f;
    vec2 zoom;
    vec2 hot;
    float transparency = 0.0f;
    bool per_vertex = false;  // vertex 1 at 200, vertex 2 at 0
    Corners place;
    Corners uv;
    uint32_t alpha[4];
  };
  // Zoom 0 is the natural size, 1 doubles and -1 halves, so (1, -1) makes 32 × 16 into 64 × 8. The
  // hot spot scales along: (16, 8) becomes (32, 4), which puts the top left corner at (68, 196). A
  // turn of 90 maps an offset (x, y) to (-y, x), so the corner at (32, 16) lands on (84, 232).
  // Flips swap texture coordinates and leave the corners alone. Half transparency rounds 127.5 up
  // to 128.
  const Case cases[] = {
      {"plain", 0, 0, {}, {}, 0, false, kPlace, kUv, {255, 255, 255, 255}},
      {"flip h",
       1,
       0,
       {},
       {},
       0,
       false,
       kPlace,
       {{{.75f, 0}, {.25f, 0}, {.25f, .25f}, {.75f, .25f}}},
       {255, 255, 255, 255}},
      {"flip v",
       2,
       0,
       {},
       {},
       0,
       false,
       kPlace,
       {{{.25f, .25f}, {.75f, .25f}, {.75f, 0}, {.25f, 0}}},
       {255, 255, 255, 255}},
      {"flip both",
       3,
       0,
       {},
       {},
       0,
       false,
       kPlace,
       {{{.75f, .25f}, {.25f, .25f}, {.25f, 0}, {.75f, 0}}},
       {255, 255, 255, 255}},
      {"hot spot",
       0,
       0,
       {},
       {16, 8},
       0,
       false,
       {{{84, 192}, {116, 192}, {116, 208}, {84, 208}}},
       kUv,
       {255, 255, 255, 255}},
      {"zoom (1, -1)",
       0,
       0,
       {1, -1},
       {},
       0,
       false,
       {{{100, 200}, {164, 200}, {164, 208}, {100, 208}}},
       kUv,
       {255, 255, 255, 255}},
      {"zoom (1, -1) around the hot spot",
       0,
       0,
       {1, -1},
       {16, 8},
       0,
       false,
       {{{68, 196}, {132, 196}, {132, 204}, {68, 204}}},
       kUv,
       {255, 255, 255, 255}},
      {"turned 90",
       0,
       90,
       {},
       {},
       0,
       false,
       {{{100, 200}, {100, 232}, {84, 232}, {84, 200}}},
       kUv,
       {255, 255, 255, 255}},
      {"turned -30 around the hot spot",
       0,
       -30,
       {},
       {16, 8},
       0,
       false,
       {{{82.1436f, 201.0718f}, {109.8564f, 185.0718f}, {117.8564f, 198.9282f}, {90.1436f, 214.9282f}}},
       kUv,
       {255, 255, 255, 255}},
      {"turned 90 and flipped",
       1,
       90,
       {},
       {},
       0,
       false,
       {{{100, 200}, {100, 232}, {84, 232}, {84, 200}}},
       {{{.75f, 0}, {.25f, 0}, {.25f, .25f}, {.75f, .25f}}},
       {255, 255, 255, 255}},
      {"half transparent", 0, 0, {}, {}, 0.5f, false, kPlace, kUv, {128, 128, 128, 128}},
      {"transparency above 1 clamps", 0, 0, {}, {}, 1.2f, false, kPlace, kUv, {0, 0, 0, 0}},
      {"per vertex", 0, 0, {}, {}, 0, true, kPlace, kUv, {255, 200, 0, 255}},
      {"per vertex, half transparent", 0, 0, {}, {}, 0.5f, true, kPlace, kUv, {128, 100, 0, 128}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The two zeros before the angle are width and height; zero takes the size of the source rect,
    // 32 × 16 here.
    CSprite sprite(texture, rect(16, 0, 48, 16), 100, 200, 0, 0, c.angle);
    sprite.SetColor(0xFF336699);
    sprite.SetFlip(c.flip);
    sprite.SetHotSpot(c.hot.x, c.hot.y);
    sprite.SetScale(c.zoom.x, c.zoom.y);
    sprite.SetTransparency(c.transparency);
    // Vertex alphas and transparency multiply instead of replacing each other: 200 at half
    // transparency is drawn as 100.
    if (c.per_vertex) {
      sprite.SetVertexAlpha(1, 200);
      sprite.SetVertexAlpha(2, 0);
    }
    const auto v = Drawn({&sprite});
    ASSERT_EQ(4u, v.size());
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(c.place.p[i][0], v[i].x, 1e-3f);
      EXPECT_NEAR(c.place.p[i][1], v[i].y, 1e-3f);
      EXPECT_FLOAT_EQ(c.uv.p[i][0], v[i].u);
      EXPECT_FLOAT_EQ(c.uv.p[i][1], v[i].v);
      // Alpha sits in the top byte of the colour. The lower three bytes must still hold the RGB
      // that was set, whatever the alpha is.
      EXPECT_EQ(c.alpha[i], v[i].colour >> 24);
      EXPECT_EQ(0x336699u, v[i].colour & 0xFFFFFFu);
    }
  }
}

TEST_F(SpriteOutput, OnlyWhatChangedIsRebuiltAndAllOfItIs) {
  CSprite sprite(texture, rect(16, 0, 48, 16), 100, 200, 0, 0, 90);
  // This first draw lets the sprite build its vertices, so that the later draws show whether a
  // change updates what was already built.
  Drawn({&sprite});
  sprite.MoveBy(10, 5);  // the turned corners are kept: a move only adds
  auto v = Drawn({&sprite});
  ASSERT_EQ(4u, v.size());
  // Vertex 2 stood at (84, 232) after the turn, and the move by (10, 5) takes it to (94, 237).
  EXPECT_NEAR(94, v[2].x, 1e-3f);
  EXPECT_NEAR(237, v[2].y, 1e-3f);
  sprite.SetAngle(0);
  v = Drawn({&sprite});
  // Unturned, the same corner is (132, 216) plus the move: (142, 221). An angle change has to
  // start from the moved position.
  EXPECT_NEAR(142, v[2].x, 1e-3f);
  EXPECT_NEAR(221, v[2].y, 1e-3f);
  sprite.SetSourceRect(rect(0, 32, 64, 64));  // the size stays
  v = Drawn({&sprite});
  // The new source rect ends at 64 / 64 = 1 and starts at 32 / 64 = 0.5. Its width is 64, yet the
  // corner stays at 142 because only the texture coordinates follow the rect.
  EXPECT_FLOAT_EQ(1.0f, v[2].u);
  EXPECT_FLOAT_EQ(0.5f, v[0].v);
  EXPECT_NEAR(142, v[2].x, 1e-3f);
}

TEST_F(SpriteOutput, TextureCoordinatesDivideByThePaddedDeviceSize) {
  // A 40 × 20 image lies in a 64 × 32 device texture.
  const std::vector<uint8_t> png = EncodePng(BgraImage::Pattern(40, 20));
  const texture_ptr padded = graphics.graphics().LoadTexture(png.data(), static_cast<int>(png.size()), 0, "padded");
  ASSERT_TRUE(padded);
  // The test depends on the padding: divided by the image's own 40 × 20, the far corner would be
  // at 1.0 and not at 0.625.
  ASSERT_EQ(64, padded->GetWidth());
  CSprite sprite(padded, rect(0, 0, 40, 20), 0, 0, 0, 0, 0);
  EXPECT_EQ(vec2(64, 32), sprite.GetTextureSize());
  const auto v = Drawn({&sprite});
  ASSERT_EQ(4u, v.size());
  // 40 / 64 and 20 / 32 both give 0.625.
  EXPECT_FLOAT_EQ(0.625f, v[2].u);
  EXPECT_FLOAT_EQ(0.625f, v[2].v);
}

TEST_F(SpriteOutput, InvisibleSpritesDrawNothing) {
  CSprite sprite(texture, rect(16, 0, 48, 16), 100, 200, 0, 0, 0);
  sprite.SetVisible(false);
  EXPECT_TRUE(Drawn({&sprite}).empty());
}

// --- The edge cases of construction and looks.

SpriteDesc Desc(const texture_ptr& texture) {
  SpriteDesc desc;
  desc.quad.texture = texture;
  desc.texture_size = {64, 64};
  desc.source_rect = rect(0, 0, 32, 16);
  // Measured in source texels of the 32 × 16 rect; a sprite of another size scales it.
  desc.hot_spot = {8, 4};
  // With this flag GetAlpha returns one value for the sprite; without it, it returns four vertex
  // alphas packed into one number.
  desc.flags = SpriteDesc::UNIFORM_COLOR;
  return desc;
}

TEST_F(SpriteOutput, DescriptionSizeAndHotSpot) {
  const SpriteDesc desc = Desc(texture);
  CSprite natural(desc, 10, 20, 0, 0, 0);
  EXPECT_FLOAT_EQ(32, natural.GetWidth());
  EXPECT_FLOAT_EQ(16, natural.GetHeight());
  EXPECT_EQ(vec2(8, 4), natural.GetHotSpot());
  // Only the width is given, so the height stays at the natural 16. The sprite is twice as wide as
  // its source, which moves the hot spot from (8, 4) to (16, 4).
  CSprite stretched(desc, 10, 20, 64, 0, 0);
  EXPECT_FLOAT_EQ(64, stretched.GetWidth());
  EXPECT_EQ(vec2(16, 4), stretched.GetHotSpot());
  const auto v = Drawn({&stretched});
  ASSERT_EQ(4u, v.size());
  // The hot spot lies on the position: 10 - 16 = -6 is the left edge, and -6 + 64 = 58 the right
  // one.
  EXPECT_FLOAT_EQ(-6, v[0].x);
  EXPECT_FLOAT_EQ(58, v[1].x);
  // The four-number texture form is the rect form.
  CSprite numbers(texture, 16, 0, 48, 16, 1, 2, 0, 0, 0);
  EXPECT_EQ(rect(16, 0, 48, 16), numbers.GetSourceRect());
  EXPECT_FLOAT_EQ(32, numbers.GetWidth());
}

TEST_F(SpriteOutput, AlphaSetters) {
  SpriteDesc desc = Desc(texture);
  desc.flags = 0;  // per vertex
  desc.quad.vertices[0].colour = 0x10FFFFFF;
  desc.quad.vertices[1].colour = 0x20FFFFFF;
  desc.quad.vertices[2].colour = 0x30FFFFFF;
  desc.quad.vertices[3].colour = 0x40FFFFFF;
  CSprite per_vertex(desc, 0, 0, 0, 0, 0);
  // Vertex 0 is in the lowest byte and vertex 3 in the highest.
  EXPECT_EQ(0x40302010u, per_vertex.GetAlpha());
  per_vertex.SetAlpha(128);
  for (const auto& vertex : Drawn({&per_vertex})) EXPECT_EQ(128u, vertex.colour >> 24);

  CSprite uniform(Desc(texture), 0, 0, 0, 0, 0);
  uniform.SetAlpha(128);
  EXPECT_EQ(128u, uniform.GetAlpha());
  // Giving one vertex its own alpha ends the uniform mode, and the other three keep the uniform
  // value of 128 they had.
  uniform.SetVertexAlpha(2, 0);
  EXPECT_EQ(0, uniform.GetFlags() & SpriteDesc::UNIFORM_COLOR);
  const uint32_t expected[4] = {128, 128, 0, 128};
  auto v = Drawn({&uniform});
  ASSERT_EQ(4u, v.size());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(expected[i], v[i].colour >> 24) << i;
  uniform.SetVertexAlpha(4, 9);  // out of range: ignored
  uniform.SetVertexAlpha(-1, 9);
  // Read from the high byte down this is vertex 3, 2, 1, 0, so the 00 belongs to vertex 2, and the
  // two calls before it changed nothing.
  EXPECT_EQ(0x80008080u, uniform.GetAlpha());

  // SetRgb keeps each vertex's alpha and writes at once.
  uniform.SetRgb(0xFF123456);
  v = Drawn({&uniform});
  // The shift binds tighter than the or, so this is the old alpha over the new RGB. The FF in the
  // argument of SetRgb is not taken over.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(expected[i] << 24 | 0x123456u, v[i].colour) << i;
}

TEST_F(SpriteOutput, FlipsReplaceAndRenderModeIsHandedOn) {
  CSprite sprite(texture, rect(0, 0, 64, 64), 0, 0, 0, 0, 0);
  sprite.SetFlip(1);
  sprite.SetFlip(3);
  EXPECT_EQ(3, sprite.GetFlip());
  sprite.SetFlip(7);  // only the two flip bits
  EXPECT_EQ(3, sprite.GetFlip());
  // The flip calls must leave the other flag bits as they were.
  EXPECT_NE(0, sprite.GetFlags() & SpriteDesc::UNIFORM_COLOR);
  EXPECT_EQ(1, sprite.GetRenderMode());
  sprite.SetRenderMode(2);
  // The render mode has to reach the quad, as its render_state, and not just the getter.
  EXPECT_EQ(2, sprite.GetQuad().render_state);
}

TEST_F(SpriteOutput, FitToRectResizesAroundAScaledHotSpot) {
  CSprite sprite(texture, rect(0, 0, 32, 16), 0, 0, 0, 0, 0);
  sprite.SetHotSpot(16, 8);
  sprite.SetScale(1, 1);
  // The rect is 64 × 32, twice the sprite in both directions, so the hot spot doubles to (32, 16).
  // The earlier scale goes back to 0, since otherwise it would enlarge the fitted size again.
  sprite.FitToRect(rect(10, 20, 74, 52), 0);
  EXPECT_EQ(vec2(32, 16), sprite.GetHotSpot());
  EXPECT_FLOAT_EQ(64, sprite.GetWidth());
  EXPECT_EQ(vec2(0, 0), sprite.GetScale());
  // The rect's top left (10, 20) becomes the position, which the hot spot lies on. The bounds
  // therefore start at (10 - 32, 20 - 16) = (-22, 4) and not at the rect itself.
  EXPECT_EQ(rect(-22, 4, 42, 36), sprite.GetBounds());
  sprite.FitToRect(rect(10, 20, 0, 52), 0);  // inverted: ignored
  EXPECT_FLOAT_EQ(64, sprite.GetWidth());
}

// --- Animation ownership.

// Stands for the video animation: while it is destroyed it hands its sprite the texture
// it took from it.
class TextureTakingAnimation : public AAnimation<CSprite> {
public:
  // The counter goes up here and down in the destructor, so it tells how many instances live. It
  // has to outlive the animation.
  explicit TextureTakingAnimation(texture_ptr own, int* alive) : _own(std::move(own)), _alive(alive) { ++*_alive; }
  ~TextureTakingAnimation() override {
    --*_alive;
    // This calls into the owner, so the owner's texture handling must still work at this moment. A
    // sprite that deletes its animation after its own members are gone would break here.
    if (_owner != nullptr) _owner->SetTexture(_saved);
  }
  bool CanPlay() override { return true; }
  // The old texture has to be saved before the new one is set. The source rect set here is what
  // the sprite takes its size from when none is given.
  void OnBound() override {
    _saved = _owner->GetTexture();
    _owner->SetTexture(_own);
    _owner->SetSourceRect(rect(0, 0, 8, 4));
  }
  void Reset() override { _frame_time = 1.0f; }
  void OnStopped() override {}
  bool NextFrame() override { return true; }
  // A null clone means that a copied sprite ends up without an animation.
  AAnimation<CSprite>* Clone() override { return nullptr; }
  int GetFrame() const override { return 0; }

private:
  texture_ptr _own;
  texture_ptr _saved;
  int* _alive;
};

TEST_F(SpriteOutput, AnimationIsBoundBeforeTheSizeAndDeletedFirst) {
  int alive = 0;
  const texture_ptr video = MakeTexture(8, 8, [](int, int) { return 0xFF0000FFu; });
  // AddRef returns the raised count, so one less is the count before this probe, and the Release
  // after it undoes the probe.
  const int held = video->AddRef() - 1;
  video->Release();
  {
    CSprite sprite(texture, new TextureTakingAnimation(video, &alive), 0, 0, 0, 0, 0);
    EXPECT_EQ(1, alive);
    EXPECT_EQ(video, sprite.GetTexture());
    // 8 × 4 comes from the rect set in OnBound. If the size were taken before the binding, it
    // could not be that.
    EXPECT_FLOAT_EQ(8, sprite.GetWidth());
    EXPECT_FLOAT_EQ(4, sprite.GetHeight());
    // A copy cannot clone this animation: it keeps the texture shown.
    CSprite copy(sprite);
    EXPECT_FALSE(copy.HasAnimation());
    EXPECT_EQ(video, copy.GetTexture());
  }
  EXPECT_EQ(0, alive);
  // Only the test holds the textures again: nothing leaked through the hand-back.
  EXPECT_EQ(held, video->AddRef() - 1);
  video->Release();
}

TEST_F(SpriteOutput, SettingTheHeldAnimationAgainKeepsIt) {
  int alive = 0;
  CSprite sprite(texture, rect(0, 0, 64, 64), 0, 0, 0, 0, 0);
  auto* animation = new TextureTakingAnimation(texture, &alive);
  sprite.SetAnimation(animation);
  sprite.SetAnimation(animation);
  // Passing the held pointer back must not delete it first, or the slot would point to a dead
  // object and the counter would fall to 0.
  sprite.SetAnimation(sprite.AnimationSlot());
  EXPECT_EQ(1, alive);
  EXPECT_EQ(animation, sprite.AnimationSlot());
  sprite.SetAnimation(nullptr);
  EXPECT_EQ(0, alive);
  EXPECT_FALSE(sprite.HasAnimation());
}

// Four frames of 16 × 16, each 0.1 s long. The source rect is set to the first frame, so a sprite
// built from this is 16 × 16 and not the 32 × 16 of Desc.
SpriteDesc Strip(const texture_ptr& texture, int mode) {
  SpriteDesc desc = Desc(texture);
  for (int i = 0; i < 4; ++i) desc.frames.push_back({rect(16.0f * i, 0, 16.0f * (i + 1), 16), {}, 0.1f});
  desc.source_rect = desc.frames[0].source_rect;
  desc.ani_mode = mode;
  desc.loops = 1;
  return desc;
}

TEST_F(SpriteOutput, FrameAnimationStepsTheSourceRectAndCopiesAreTheirOwn) {
  CSprite sprite(Strip(texture, animation::LOOP | animation::AUTOSTART), 0, 0, 0, 0, 0);
  ASSERT_TRUE(sprite.HasAnimation());
  EXPECT_TRUE(sprite.IsAnimationPlaying());
  EXPECT_TRUE(sprite.IsBusy());
  sprite.Update(0.1f);
  EXPECT_EQ(1, sprite.GetAnimationFrame());
  EXPECT_EQ(rect(16, 0, 32, 16), sprite.GetSourceRect());

  CSprite copy(sprite);
  ASSERT_TRUE(copy.HasAnimation());
  EXPECT_NE(sprite.AnimationSlot(), copy.AnimationSlot());
  // The cloned animation has to point to the copy. With the old owner it would step the source
  // rect of the original.
  EXPECT_EQ(&copy, copy.AnimationSlot()->GetOwner());
  copy.Update(0.1f);
  copy.Update(0.1f);
  EXPECT_EQ(1, sprite.GetAnimationFrame());
  EXPECT_EQ(rect(16, 0, 32, 16), sprite.GetSourceRect());

  sprite.PauseAnimation();
  EXPECT_FALSE(sprite.IsAnimationPlaying());
  // 0.5 s would be five frames, so an unchanged frame shows that the pause holds.
  sprite.Update(0.5f);
  EXPECT_EQ(1, sprite.GetAnimationFrame());
  sprite.ResumeAnimation();
  sprite.Stop();
  EXPECT_FALSE(sprite.IsAnimationPlaying());
  EXPECT_EQ(0, sprite.GetAnimationFrame());
  // Stop goes back to the first frame, and the source rect has to follow it.
  EXPECT_EQ(rect(0, 0, 16, 16), sprite.GetSourceRect());
  sprite.SetAnimationMode(animation::LOOP | animation::BACKWARD);
  // On a stopped animation the backward mode shows its own first frame, the last of the four.
  EXPECT_EQ(3, sprite.GetAnimationFrame());
  EXPECT_EQ(animation::LOOP | animation::BACKWARD, sprite.GetAnimationMode());
  sprite.PlayAnimation();
  EXPECT_TRUE(sprite.IsPlaying());
}

TEST_F(SpriteOutput, SetSpriteTakesAnotherDescriptionAndKeepsThePlace) {
  CSprite sprite(Desc(texture), 50, 60, 64, 32, 0);
  sprite.SetSprite(Strip(texture, animation::LOOP));
  EXPECT_TRUE(sprite.HasAnimation());
  EXPECT_FALSE(sprite.IsAnimationPlaying());
  // The size given at construction stays, although the new frames are 16 × 16.
  EXPECT_FLOAT_EQ(64, sprite.GetWidth());
  EXPECT_EQ(vec2(50, 60), sprite.GetPosition());
  // Hot (8, 4) in source texels of a 16 × 16 frame, on a 64 × 32 sprite.
  EXPECT_EQ(vec2(32, 8), sprite.GetHotSpot());
  // A description without frames takes the animation away again.
  sprite.SetSprite(Desc(texture));
  EXPECT_FALSE(sprite.HasAnimation());
}

// --- Sprite-typed effects.

// Writes the sprite's own alpha each pass, through the typed target only.
class AlphaWriter final : public ASpecEffect<CSprite> {
public:
  void Seek(int, float) override {}
  // Copies the whole object, its write count included, so a clone goes on counting from the
  // original's value.
  std::shared_ptr<AEffect> Clone() const override { return std::make_shared<AlphaWriter>(*this); }
  int writes = 0;

protected:
  void Apply(float, int, EffectState*) override {
    // The typed target can be null, and then the pass writes nothing and is not counted.
    if (CSprite* sprite = GetTypedTarget()) {
      sprite->SetAlpha(77);
      ++writes;
    }
  }
};

TEST_F(SpriteOutput, SpriteTypedEffectsReachTheSpriteAndItsCopyAndLeaveAGoneOne) {
  auto effect = std::make_shared<AlphaWriter>();
  auto sprite = std::make_unique<CSprite>(texture, rect(0, 0, 64, 64), 0, 0, 0, 0, 0);
  ASSERT_EQ(0, sprite->AddEffect(effect));
  effect->Play();
  sprite->Update(0.01f);
  EXPECT_EQ(77u, sprite->GetAlpha());

  // The copy's clone is attached stopped, and finds its typed target once played.
  CSprite copy(*sprite);
  ASSERT_EQ(1u, copy.GetEffectCount());
  // 5 differs from 77, so the value read after the update can only come from the copy's own
  // effect.
  copy.SetAlpha(5);
  copy.PlayEffect(0);
  copy.Update(0.01f);
  EXPECT_EQ(77u, copy.GetAlpha());

  const int writes = effect->writes;
  sprite.reset();  // destroyed while its effect plays: nothing more is written into it
  EXPECT_EQ(writes, effect->writes);
  EXPECT_FALSE(effect->IsAttached());
  // The test still holds the effect after the sprite is gone. Without a target, Play must leave it
  // stopped.
  effect->Play();
  EXPECT_FALSE(effect->IsPlaying());
}

}  // namespace
}  // namespace zant::test
