/*
 * Checks the state a new emitter starts with, through a minimal subclass whose playback members do
 * nothing. Names are given as text, as a string and as null, and a clone is checked to keep its
 * name.
 */
#include "objects/AEmitter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zant {
namespace {

// Fills in the overrides with inert answers, so the values tested come from the base constructors
// alone.
class StillEmitter : public AEmitter {
public:
  using AEmitter::AEmitter;
  int GetType() const override { return 0; }
  void StopEmitting() override {}
  void Kill() override {}
  void Start(bool) override {}
  bool IsEmitting() const override { return false; }
  void SetLoop(bool) override {}
  bool IsLooped() const override { return false; }
  bool IsPlaying() const override { return false; }
  std::shared_ptr<AGfxObject> Clone() const override { return std::make_shared<StillEmitter>(*this); }

protected:
  void OnUpdate(float) override {}
  void OnRender() override {}
};

TEST(AEmitterTest, StartsAtItsPositionWithNeutralTransformAndNoObserver) {
  const StillEmitter from_text("sparks", 3.0f, 4.0f);
  const StillEmitter from_string(std::string("smoke"), -1.0f, 2.0f);
  // The cast names the const char* constructor. A null name must become an empty alias; building a
  // std::string directly from null would be undefined.
  const StillEmitter from_null(static_cast<const char*>(nullptr), 0.0f, 0.0f);
  EXPECT_EQ("sparks", from_text.GetAlias());
  EXPECT_EQ("smoke", from_string.GetAlias());
  EXPECT_EQ("", from_null.GetAlias());
  EXPECT_EQ(core::vec2(3.0f, 4.0f), from_text.GetPosition());
  EXPECT_FLOAT_EQ(0.0f, from_text.GetTransparency());
  EXPECT_EQ(core::vec2(), from_text.GetScale());
  EXPECT_FLOAT_EQ(0.0f, from_text.GetAngle());
  EXPECT_EQ(nullptr, from_text.GetObserver());
  EXPECT_EQ("sparks", std::static_pointer_cast<AEmitter>(from_text.Clone())->GetAlias());
}

}  // namespace
}  // namespace zant
