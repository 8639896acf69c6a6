// The colour and gradient effects on a sprite without texture, read back from the quad
// it would draw, and the intro's transform.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "EffectProbe.h"
#include "core/curve.h"
#include "effects/CIntroTransformEffect.h"
#include "effects/CSpriteColorEffect.h"
#include "effects/CSpriteGradientDisappearEffect.h"
#include "objects/CSprite.h"
#include "support/XmlText.h"

namespace {

using zant::AEffect;
using zant::CSprite;

// A 16 by 16 sprite at the origin with a null texture; the tests need just the vertex colours of
// its quad.
std::shared_ptr<CSprite> MakeSprite() {
  return std::make_shared<CSprite>(zant::texture_ptr(), zant::core::rect(0, 0, 16, 16), 0.0f, 0.0f, 16.0f, 16.0f, 0.0f);
}

// Without a vertex this reads corner 0, which stands for the whole sprite in the colour effect
// tests.
uint32_t ColourOf(CSprite& sprite, int vertex = 0) { return sprite.GetQuad().vertices[vertex].colour; }
// Alpha is the top byte of the colour: 0x80102030 gives 0x80, so 128.
int AlphaOf(CSprite& sprite, int vertex) { return static_cast<int>(ColourOf(sprite, vertex) >> 24); }

std::shared_ptr<CSpriteColorEffect> ColourEffect(const std::string& xml) {
  return std::make_shared<CSpriteColorEffect>(zant::test::XmlRoot(xml), nullptr);
}

// A colour effect started on a fresh sprite and run through steps: the sprite's colour
// after each step, and after which step the effect stopped (-1: still playing).
struct ColourRow {
  const char* name;
  std::string xml;
  std::vector<float> steps;
  // One colour per step, with no entry for the state before the first step, unlike the tables of
  // the timed effects. It must be at least as long as steps, since it is read by the same index.
  std::vector<uint32_t> colours;
  int stops_after;
};

// The test keeps its own reference to the effect, so IsPlaying can still be asked after the end.
// The linear rows end on blue 0xFE because half of 254 is exactly 127, or 0x7F. In the pingpong
// row the clock turns at 1 s and the step that completes the round trip writes nothing, so the
// 0x7F of the step before stays.
TEST(SpriteColorEffectTest, KeysStepsAndFinishing) {
  const std::vector<ColourRow> rows = {
      {"one key is a constant",
       R"(<C duration="1"><Color t="0.5" color="ff336699"/></C>)",
       {0.3f, 0.3f, 0.3f},
       {0xFF336699u, 0xFF336699u, 0xFF336699u},
       -1},
      {"0x prefix", R"(<C duration="1"><Color t="0" color="0x80102030"/></C>)", {0.5f}, {0x80102030u}, -1},
      {"color wins over a",
       R"(<C duration="1"><Color t="0" color="80102030" a="ff" r="ff"/></C>)",
       {0.5f},
       {0x80102030u},
       -1},
      {"a r g b in hex",
       R"(<C duration="1"><Color t="0" a="ff" r="1a" g="0x2b" b="c"/></C>)",
       {0.5f},
       {0xFF1A2B0Cu},
       -1},
      {"neither is transparent black", R"(<C duration="1"><Color t="0"/></C>)", {0.5f}, {0x00000000u}, -1},
      // Once through: the finishing step writes nothing, the colour of 0.5 stays.
      {"linear, once",
       R"(<C duration="1" linear="true"><Color t="0" color="ff000000"/><Color t="1" color="ff0000fe"/></C>)",
       {0.5f, 0.6f, 0.1f},
       {0xFF00007Fu, 0xFF00007Fu, 0xFF00007Fu},
       2},
      // There at 0.5 and 1, back at 0.5, and the round trip ends at 0 without a colour.
      {"pingpong",
       R"(<C duration="1" linear="true" ani_mode="PINGPONG"><Color t="0" color="ff000000"/>)"
       R"(<Color t="1" color="ff0000fe"/></C>)",
       {0.5f, 0.5f, 0.5f, 0.5f},
       {0xFF00007Fu, 0xFF0000FEu, 0xFF00007Fu, 0xFF00007Fu},
       4},
      {"duration 0 shows the end",
       R"(<C duration="0" linear="true"><Color t="0" color="ff000000"/><Color t="1" color="ff0000fe"/></C>)",
       {0.1f},
       {0xFF0000FEu},
       1},
  };
  for (const ColourRow& row : rows) {
    SCOPED_TRACE(row.name);
    auto sprite = MakeSprite();
    auto effect = ColourEffect(row.xml);
    sprite->AddEffect(effect);
    // These rows do not ask for AUTOSTART, so the effect has to be started by hand.
    effect->Play();
    for (size_t i = 0; i < row.steps.size(); ++i) {
      const int step = static_cast<int>(i) + 1;
      sprite->Update(row.steps[i]);
      // The step is printed before std::hex takes effect, so just the colour comes out in hex.
      EXPECT_EQ(row.colours[i], ColourOf(*sprite)) << "step " << step << std::hex << " got " << ColourOf(*sprite);
      EXPECT_EQ(row.stops_after < 0 || step < row.stops_after, effect->IsPlaying()) << "step " << step;
    }
  }
}

TEST(SpriteColorEffectTest, SplineOvershootIsClampedPerChannel) {
  // The spline through 0, 255, 255, 0 bulges above 255 between the middle keys.
  zant::core::curve raw;
  raw.Build({0.0f, 0.3f, 0.6f, 1.0f}, {0.0f, 255.0f, 255.0f, 0.0f}, zant::core::SplineMethod);
  // Makes sure that the overshoot is real; with a curve that stayed in range the last check would
  // pass without any clamping. The limit is 256 because a value between 255 and 256 still
  // truncates to 255.
  ASSERT_GT(raw.GetValue(0.45f), 256.0f);
  auto sprite = MakeSprite();
  auto effect = ColourEffect(R"(<C duration="1"><Color t="0" color="ff000010"/><Color t="0.3" color="ffff0010"/>)"
                             R"(<Color t="0.6" color="ffff0010"/><Color t="1" color="ff000010"/></C>)");
  sprite->AddEffect(effect);
  effect->Play();
  sprite->Update(0.45f);
  // Red is held at 0xFF. A value of 256 or more does not fit its eight bits and would wrap or
  // spill into alpha. Alpha and blue are the same in all four keys and must come through
  // unchanged.
  EXPECT_EQ(0xFFFF0010u, ColourOf(*sprite));
}

TEST(SpriteColorEffectTest, LoopGoesOnUntilFinish) {
  auto sprite = MakeSprite();
  auto effect =
      ColourEffect(R"(<C duration="0.5" ani_mode="LOOP|AUTOSTART" linear="true"><Color t="0" color="ff000000"/>)"
                   R"(<Color t="1" color="ffffffff"/></C>)");
  sprite->AddEffect(effect);
  // Play was not called: the AUTOSTART flag, combined with LOOP by a bar, starts the effect on
  // attach.
  ASSERT_TRUE(effect->IsPlaying());
  // 100 steps of 0.1 s make 10 s, about twenty passes of the 0.5 s loop.
  for (int i = 0; i < 100; ++i) sprite->Update(0.1f);
  EXPECT_TRUE(effect->IsPlaying());
  effect->Finish();
  // Finish may let the current pass run out, so up to one whole pass of 0.5 s is granted before
  // the effect has to be stopped.
  for (int i = 0; i < 5 && effect->IsPlaying(); ++i) sprite->Update(0.1f);
  EXPECT_FALSE(effect->IsPlaying());
}

// BACKWARD swaps the ends: the start is at the full duration of 2 and the end at 0. Seeking
// forward follows the direction, so 0.5 from 0 gives -0.5, and the clock is not clamped at that
// point. The clone takes over clock, direction and flags.
TEST(SpriteColorEffectTest, SeekAndCloneKeepClockAndDirection) {
  auto effect = ColourEffect(R"(<C duration="2" ani_mode="PINGPONG|BACKWARD"><Color t="0" color="ff000000"/></C>)");
  effect->Seek(AEffect::seek_start, 0.0f);
  EXPECT_FLOAT_EQ(2.0f, effect->GetTime());
  effect->Seek(AEffect::seek_end, 0.0f);
  EXPECT_FLOAT_EQ(0.0f, effect->GetTime());
  EXPECT_EQ(-1, effect->GetDirection());
  effect->Seek(AEffect::seek_forward, 0.5f);
  EXPECT_FLOAT_EQ(-0.5f, effect->GetTime());
  effect->Seek(9, 1.0f);
  EXPECT_FLOAT_EQ(-0.5f, effect->GetTime());
  auto copy = std::static_pointer_cast<CSpriteColorEffect>(effect->Clone());
  EXPECT_FLOAT_EQ(-0.5f, copy->GetTime());
  EXPECT_EQ(-1, copy->GetDirection());
  EXPECT_EQ(effect->GetFlags(), copy->GetFlags());
}

// The probe is not a sprite, so there is no colour to write. The effect must accept that, keep its
// clock running and leave the change flags of the probe at 0.
TEST(SpriteColorEffectTest, ANonSpriteTargetOnlyAdvancesTheClock) {
  game_test::EffectProbe probe;
  auto effect = ColourEffect(R"(<C duration="1"><Color t="0" color="ff102030"/></C>)");
  probe.AddEffect(effect);
  effect->Play();
  probe.Update(0.25f);
  EXPECT_FLOAT_EQ(0.25f, effect->GetTime());
  EXPECT_EQ(0, probe.GetEffectState()->change_flags);
}

// The same amount, range * time / duration, is taken from each corner and the result stops at 0.
// After 0.5 of 2 s that is 63.75, so 255 becomes 191 and 128 becomes 64. At 1.02 s it is about
// 130, which empties the corners that began at 128 and leaves the others near 125.
TEST(SpriteGradientDisappearEffectTest, CornersFadeByTheSameAmountUntilAllAreGone) {
  auto sprite = MakeSprite();
  CSpriteGradientDisappearEffect::Params p;
  p.duration = 2.0f;
  p.start_alpha[0] = 255.0f;
  p.start_alpha[1] = 255.0f;
  p.start_alpha[2] = 128.0f;
  p.start_alpha[3] = 128.0f;
  p.range = 255.0f;
  auto effect = std::make_shared<CSpriteGradientDisappearEffect>(p);
  std::weak_ptr<AEffect> watch = effect;
  sprite->AddEffect(effect);
  // Leaves the sprite as the owner, so that the weak pointer can show at the end that the effect
  // was really released.
  effect.reset();
  ASSERT_FALSE(watch.expired());
  sprite->Update(0.5f);
  EXPECT_EQ((std::vector<int>{191, 191, 64, 64}),
            (std::vector<int>{AlphaOf(*sprite, 0), AlphaOf(*sprite, 1), AlphaOf(*sprite, 2), AlphaOf(*sprite, 3)}));
  // 128 / 255 of the way: just past half the duration.
  sprite->Update(0.52f);
  EXPECT_EQ(0, AlphaOf(*sprite, 2));
  EXPECT_EQ(0, AlphaOf(*sprite, 3));
  EXPECT_GT(AlphaOf(*sprite, 0), 100);
  sprite->Update(0.8f);
  EXPECT_GT(AlphaOf(*sprite, 0), 0);
  // The clock passes 2 s here, so the effect ends: the corners stay at 0 and the sprite drops it.
  sprite->Update(0.2f);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(0, AlphaOf(*sprite, i)) << i;
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(0u, sprite->GetEffectCount());
}

TEST(SpriteGradientDisappearEffectTest, DurationZeroClearsAtOnceAndCloneKeepsTheClock) {
  auto sprite = MakeSprite();
  CSpriteGradientDisappearEffect::Params p;
  p.start_alpha[0] = p.start_alpha[1] = p.start_alpha[2] = p.start_alpha[3] = 255.0f;
  p.range = 255.0f;
  sprite->AddEffect(std::make_shared<CSpriteGradientDisappearEffect>(p));
  // No update has run yet, so the corners were cleared and the effect removed while it was being
  // attached.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(0, AlphaOf(*sprite, i)) << i;
  EXPECT_EQ(0u, sprite->GetEffectCount());

  p.duration = 1.0f;
  // This effect is never attached; its clock moves through Seek alone, which keeps the expected
  // times exact.
  p.autostart = false;
  auto effect = std::make_shared<CSpriteGradientDisappearEffect>(p);
  effect->Seek(AEffect::seek_forward, 0.3f);
  auto copy = std::static_pointer_cast<CSpriteGradientDisappearEffect>(effect->Clone());
  EXPECT_FLOAT_EQ(0.3f, copy->GetTime());
  effect->Seek(AEffect::seek_end, 0.0f);
  EXPECT_FLOAT_EQ(1.0f, effect->GetTime());
}

TEST(CIntroTransformEffectTest, RunsTheTransformAndClonesItsOwnKind) {
  game_test::EffectProbe probe;
  auto effect = std::make_shared<CIntroTransformEffect>(
      zant::test::XmlRoot(R"(<T duration="1"><Transparency><Point t="0" alpha="1"/><Point t="1" alpha="0"/>)"
                          R"(</Transparency></T>)"),
      nullptr);
  probe.AddEffect(effect);
  effect->Play();
  probe.Update(0.5f);
  EXPECT_NEAR(0.5f, probe.GetTransparency(), 1e-4f);
  std::shared_ptr<AEffect> copy = effect->Clone();
  // A clone made by a base class would give null here. The static cast on the next line relies on
  // the same fact and does not check it.
  EXPECT_NE(nullptr, std::dynamic_pointer_cast<CIntroTransformEffect>(copy));
  EXPECT_FLOAT_EQ(effect->GetDuration(), std::static_pointer_cast<CIntroTransformEffect>(copy)->GetDuration());
}

}  // namespace
