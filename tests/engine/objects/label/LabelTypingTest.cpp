/*
 * Drives CLabelTypingEffect by the Update of the object it is attached to, a label or a sprite.
 * Play starts the clock, each Update advances it, and on a label the visible fraction is time over
 * duration. At the end the effect stops and, where its last constructor argument is true, gives up
 * its slot.
 */
#include "objects/CLabelTypingEffect.h"

#include <gtest/gtest.h>

#include <memory>

#include "LabelFixture.h"
#include "objects/CLabel.h"
#include "objects/CSprite.h"

namespace zant::test {
namespace {

TEST_F(LabelTest, TypingRevealsOverItsDurationThenStopsAndLeaves) {
  CLabel& label = Free("abcdefgh");
  std::weak_ptr<AEffect> watch;
  {
    auto effect = std::make_shared<CLabelTypingEffect>(2.0f, false, true);
    watch = effect;
    ASSERT_EQ(0, label.AddEffect(effect));
    effect->Play();
  }
  // The slot is the only owner now.
  EXPECT_FLOAT_EQ(0.0f, label.GetVisibleFraction());
  label.Update(1.0f);
  EXPECT_FLOAT_EQ(0.5f, label.GetVisibleFraction());
  // The total of 2.01 s passes the 2 s duration: the fraction stays at 1, and leaving the slot
  // destroys the effect inside this call.
  label.Update(1.01f);
  EXPECT_FLOAT_EQ(1.0f, label.GetVisibleFraction());
  EXPECT_EQ(nullptr, label.GetEffect(0));
  EXPECT_TRUE(watch.expired());
}

TEST_F(LabelTest, TypingWithoutDurationShowsTheWholeTextAtOnce) {
  CLabel& label = Free("abcd");
  auto effect = std::make_shared<CLabelTypingEffect>(0.0f, true, false);
  label.AddEffect(effect);
  effect->Play();
  EXPECT_FLOAT_EQ(1.0f, label.GetVisibleFraction());
  EXPECT_TRUE(effect->IsPlaying());
  // A zero duration shows everything at Play, but the effect stops only in the next Update.
  label.Update(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(1.0f, label.GetVisibleFraction());
  EXPECT_FALSE(effect->IsPlaying());
  EXPECT_TRUE(effect->IsAttached());
}

TEST_F(LabelTest, TypingOnASpriteRunsItsClockStopsAndLeaves) {
  CSprite sprite(texture_ptr(), core::rect(0.0f, 0.0f, 10.0f, 10.0f), 0.0f, 0.0f, 10.0f, 10.0f, 0.0f);
  auto effect = std::make_shared<CLabelTypingEffect>(0.5f, false, true);
  sprite.AddEffect(effect);
  effect->Play();
  sprite.Update(0.3f);
  EXPECT_TRUE(effect->IsPlaying());
  EXPECT_FLOAT_EQ(0.3f, effect->GetTime());
  sprite.Update(0.3f);
  EXPECT_FALSE(effect->IsPlaying());
  EXPECT_FALSE(effect->IsAttached());
  auto copy = std::dynamic_pointer_cast<CLabelTypingEffect>(effect->Clone());
  ASSERT_NE(nullptr, copy);
  // The clone keeps the duration but not the 0.6 s already run.
  EXPECT_FLOAT_EQ(0.0f, copy->GetTime());
  EXPECT_FLOAT_EQ(0.5f, copy->GetDuration());
}

}  // namespace
}  // namespace zant::test
