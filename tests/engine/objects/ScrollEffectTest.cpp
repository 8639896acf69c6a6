/*
 * Runs scroll effects built from XML attributes on a recording object and checks where the object
 * ends up and which hooks fire. Each effect is added to its object and played before Update drives
 * it. The offset it gathers starts at start_pos, grows by speed times time and wraps around the
 * rect.
 */
#include "objects/CScrollEffect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GfxTestDoubles.h"
#include "support/XmlText.h"
#include "xml/CXmlNode.h"

namespace zant {
namespace {

using test::RecordingObject;

std::shared_ptr<CScrollEffect> ScrollFromXml(const std::string& attributes) {
  return std::make_shared<CScrollEffect>(test::XmlRoot("<Scrolling " + attributes + "/>"));
}

TEST(CScrollEffectTest, MovesAndWrapsOnlyOnMovingAxes) {
  struct Row {
    const char* name;
    const char* attributes;
    float seconds;
    // A wrap shifts the object by the rect's size plus its own on that axis. Going left, 2.1 s at
    // -50 gives -105, which puts the right edge at -5, so 800 + 100 is added and x becomes 795. An
    // axis without speed never wraps, even in the empty rect of the last row.
    core::vec2 expected;
  };
  // A 100 × 50 object at (0, 0) in the rect (0, 0, 800, 600), in 0.1 s frames.
  const std::vector<Row> rows = {
      {"left one second", R"(speed="-50 0" rect="0 0 800 600")", 1.0f, {-50.0f, 0.0f}},
      {"left, right edge past 0", R"(speed="-50 0" rect="0 0 800 600")", 2.1f, {-105.0f + 900.0f, 0.0f}},
      {"right, left edge past 800", R"(speed="50 0" rect="0 0 800 600")", 16.1f, {805.0f - 900.0f, 0.0f}},
      {"down, top past 600", R"(speed="0 100" rect="0 0 800 600")", 6.1f, {0.0f, 610.0f - 650.0f}},
      {"still", R"(speed="0 0" rect="0 0 0 0")", 5.0f, {0.0f, 0.0f}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RecordingObject object;
    object.SetBaseSize(100.0f, 50.0f, true);
    auto effect = ScrollFromXml(row.attributes);
    object.AddEffect(effect);
    effect->Play();
    // Adding a half rounds to the nearest frame, so a product just under 21 is not cut to 20.
    const int frames = static_cast<int>(row.seconds * 10.0f + 0.5f);
    for (int i = 0; i < frames; ++i) object.Update(0.1f);
    EXPECT_NEAR(row.expected.x, object.GetX(), 1e-2f);
    EXPECT_NEAR(row.expected.y, object.GetY(), 1e-2f);
  }
}

TEST(CScrollEffectTest, OffsetAttributeChoosesMoveOrPositionChange) {
  for (bool as_offset : {true, false}) {
    RecordingObject object;
    auto effect = ScrollFromXml(std::string("speed=\"10 0\" offset=\"") + (as_offset ? "true" : "false") + "\"");
    object.AddEffect(effect);
    effect->Play();
    // Drops the hooks recorded while attaching and playing, leaving only those of the one frame
    // below.
    object.Take();
    object.Update(0.1f);
    const std::vector<std::string> hooks = object.Take();
    const bool moved = std::find(hooks.begin(), hooks.end(), "Moved") != hooks.end();
    const bool positioned = std::find(hooks.begin(), hooks.end(), "Position") != hooks.end();
    EXPECT_EQ(as_offset, moved);
    EXPECT_EQ(!as_offset, positioned);
  }
}

TEST(CScrollEffectTest, RewindReturnsToTheStartPositionAndAClonesKeepsIt) {
  RecordingObject object;
  auto effect = ScrollFromXml(R"(speed="10 0" start_pos="7 3")");
  object.AddEffect(effect);
  effect->Play();
  object.Update(1.0f);
  // The start x of 7 plus one second at 10.
  EXPECT_NEAR(17.0f, effect->GetOffset().x, 1e-4f);
  effect->Seek(AEffect::seek_start, 0.0f);
  EXPECT_FLOAT_EQ(7.0f, effect->GetOffset().x);
  EXPECT_FLOAT_EQ(3.0f, effect->GetOffset().y);

  auto clone = std::dynamic_pointer_cast<CScrollEffect>(effect->Clone());
  ASSERT_NE(nullptr, clone);
  EXPECT_FLOAT_EQ(7.0f, clone->GetStartPosition().x);
  EXPECT_FLOAT_EQ(10.0f, clone->GetSpeed().x);
  RecordingObject other;
  other.AddEffect(clone);
  clone->Play();
  // No Update has run on this object: attaching and playing the clone is enough to place it at the
  // start position.
  EXPECT_FLOAT_EQ(7.0f, other.GetX());
}

}  // namespace
}  // namespace zant
