#include "objects/AGfxObject.h"

#include <gtest/gtest.h>

#include <memory>

#include "GfxTestDoubles.h"

namespace zant {
namespace {

using test::FadeEffect;
using test::MoverEffect;
using test::RecordingObject;
using test::RecordingPostEffecter;
using test::TestEffect;

TEST(AGfxObjectTest, ConstructedObjectIsVisibleWithoutSizeOrBlock) {
  RecordingObject object(3.0f, 4.0f, 0.25f, 1.0f, -1.0f, 30.0f);
  EXPECT_TRUE(object.IsVisible());
  EXPECT_EQ(core::vec2(3.0f, 4.0f), object.GetPosition());
  EXPECT_FLOAT_EQ(0.25f, object.GetTransparency());
  EXPECT_FLOAT_EQ(2.0f, object.GetScaleFactorX());
  EXPECT_FLOAT_EQ(0.5f, object.GetScaleFactorY());
  EXPECT_FLOAT_EQ(30.0f, object.GetAngle());
  EXPECT_EQ(core::vec2(), object.GetSize());
  EXPECT_EQ(nullptr, object.GetEffectState());
}

TEST(AGfxObjectTest, PlayingFadeShowsItsValueEveryFrameAndKeepsTheLastAfterStopping) {
  RecordingObject object;
  auto fade = std::make_shared<FadeEffect>(0.0f, 1.0f, 1.0f);
  ASSERT_EQ(0, object.AddEffect(fade));
  fade->Play();
  EXPECT_FLOAT_EQ(0.0f, object.GetTransparency());
  object.Update(0.5f);
  EXPECT_FLOAT_EQ(0.5f, object.GetTransparency());
  object.Update(0.75f);
  EXPECT_FLOAT_EQ(1.0f, object.GetTransparency());
  EXPECT_FALSE(fade->IsPlaying());
  object.Update(0.5f);
  EXPECT_FLOAT_EQ(1.0f, object.GetTransparency());
}

TEST(AGfxObjectTest, RelativeMoversAddUp) {
  RecordingObject object(10.0f, 20.0f);
  auto a = std::make_shared<MoverEffect>(1.0f, 0.0f);
  auto b = std::make_shared<MoverEffect>(0.0f, 2.0f);
  object.AddEffect(a);
  object.AddEffect(b);
  object.PlayEffect(-1);
  object.Update(1.0f);
  EXPECT_EQ(core::vec2(11.0f, 22.0f), object.GetPosition());
}

}  // namespace
}  // namespace zant
