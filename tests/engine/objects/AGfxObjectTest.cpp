/*
 * Checks how an AGfxObject keeps and shows its position, transparency, zoom, angle and size, first
 * alone and then with effects. Without an effect block the setters write the shown values
 * directly; once an effect or a post-effecter creates the block, they write bases, and what is
 * shown is base plus the effects' deltas. Tables of rows run one setter each on a fresh object and
 * compare the shown values and the hooks called. Since playing an effect already runs a pass,
 * tests empty the hook log with Take and clear the post-effecter's calls before the step they
 * measure. Later tests cover block lifetime, slots, restarting, copying and events.
 */
#include "objects/AGfxObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GfxTestDoubles.h"
#include "core/zoom.h"

namespace zant {
namespace {

using test::DeltaEffect;
using test::FadeEffect;
using test::MoverEffect;
using test::RecordingObject;
using test::RecordingObserver;
using test::RecordingPostEffecter;
using test::TestEffect;
using Hooks = std::vector<std::string>;

// Compares each component with the tolerance of EXPECT_FLOAT_EQ, for vectors that come out of zoom
// arithmetic. Tests that compare a vec2 with EXPECT_EQ use values that were stored or left as they
// were.
void ExpectVec(const core::vec2& expected, const core::vec2& actual) {
  EXPECT_FLOAT_EQ(expected.x, actual.x);
  EXPECT_FLOAT_EQ(expected.y, actual.y);
}

TEST(ZoomTest, FactorsAndTheirInverse) {
  struct Row {
    float zoom;
    float scale;
  };
  // The rows fit scale = 1 + zoom from zero upwards and 1 / (1 - zoom) below it: zoom 3 gives 4,
  // and zoom -3 gives 1/4. Zoom 0 is therefore the natural size, and equal steps up and down are
  // reciprocal.
  for (const Row& row : {Row{0.0f, 1.0f}, Row{1.0f, 2.0f}, Row{-1.0f, 0.5f}, Row{3.0f, 4.0f}, Row{-3.0f, 0.25f}}) {
    SCOPED_TRACE(row.zoom);
    EXPECT_FLOAT_EQ(row.scale, core::zoom_to_scale(row.zoom));
    EXPECT_FLOAT_EQ(row.zoom, core::scale_to_zoom(row.scale));
  }
}

TEST(AGfxObjectTest, ConstructedObjectIsVisibleWithoutSizeOrBlock) {
  // The arguments are x, y, transparency, zoom x, zoom y and angle. GetScale answers the zoom as
  // passed in, while GetScaleFactorX and GetScaleFactorY answer the multiplier made from it.
  RecordingObject object(3.0f, 4.0f, 0.25f, 1.0f, -1.0f, 30.0f);
  EXPECT_TRUE(object.IsVisible());
  EXPECT_EQ(core::vec2(3.0f, 4.0f), object.GetPosition());
  EXPECT_FLOAT_EQ(0.25f, object.GetTransparency());
  EXPECT_EQ(core::vec2(1.0f, -1.0f), object.GetScale());
  EXPECT_FLOAT_EQ(2.0f, object.GetScaleFactorX());
  EXPECT_FLOAT_EQ(0.5f, object.GetScaleFactorY());
  EXPECT_FLOAT_EQ(30.0f, object.GetAngle());
  EXPECT_EQ(core::vec2(), object.GetSize());
  EXPECT_EQ(core::vec2(), object.GetBaseSize());
  EXPECT_EQ(nullptr, object.GetEffectState());
  EXPECT_EQ(nullptr, object.GetObserver());
}

// The shown transform of an object, to compare whole.
struct Shown {
  core::vec2 position;
  float transparency;
  core::vec2 zoom;
  float angle;
  core::vec2 size;
};

void ExpectShown(const Shown& expected, const AGfxObject& object) {
  ExpectVec(expected.position, object.GetPosition());
  EXPECT_FLOAT_EQ(expected.transparency, object.GetTransparency());
  ExpectVec(expected.zoom, object.GetScale());
  EXPECT_FLOAT_EQ(expected.angle, object.GetAngle());
  ExpectVec(expected.size, object.GetSize());
}

TEST(AGfxObjectTest, SettersWithoutBlockWriteTheShownValuesAndCallTheirHook) {
  struct Row {
    const char* name;
    std::function<void(RecordingObject&)> set;
    Shown shown;
    Hooks hooks;
  };
  // Start: (10, 20), transparency 0.5, zoom (1, -1), angle 45, base size (100, 0).
  const std::vector<Row> rows = {
      {"SetPosition",
       [](RecordingObject& o) { o.SetPosition(1, 2); },
       {{1, 2}, 0.5f, {1, -1}, 45, {200, 0}},
       {"Position"}},
      {"MoveBy", [](RecordingObject& o) { o.MoveBy(1, 2); }, {{11, 22}, 0.5f, {1, -1}, 45, {200, 0}}, {"Position"}},
      {"MoveTo", [](RecordingObject& o) { o.MoveTo(1, 2); }, {{1, 2}, 0.5f, {1, -1}, 45, {200, 0}}, {"Moved"}},
      {"Move relative",
       [](RecordingObject& o) { o.Move(1, 2, true); },
       {{11, 22}, 0.5f, {1, -1}, 45, {200, 0}},
       {"Moved"}},
      {"SetTransparency",
       [](RecordingObject& o) { o.SetTransparency(1.5f); },
       {{10, 20}, 1.5f, {1, -1}, 45, {200, 0}},
       {"Transparency"}},
      {"SetTransparency relative",
       [](RecordingObject& o) { o.SetTransparency(-0.25f, true); },
       {{10, 20}, 0.25f, {1, -1}, 45, {200, 0}},
       {"Transparency"}},
      {"SetAngle relative",
       [](RecordingObject& o) { o.SetAngle(-50, true); },
       {{10, 20}, 0.5f, {1, -1}, -5, {200, 0}},
       {"Angle"}},
      {"SetScale", [](RecordingObject& o) { o.SetScale(-1, 3); }, {{10, 20}, 0.5f, {-1, 3}, 45, {50, 0}}, {"Scale"}},
      {"SetScale relative",
       [](RecordingObject& o) { o.SetScale(1, 1, true); },
       {{10, 20}, 0.5f, {2, 0}, 45, {300, 0}},
       {"Scale"}},
      {"SetSize", [](RecordingObject& o) { o.SetSize(400, 7); }, {{10, 20}, 0.5f, {3, -1}, 45, {400, 0}}, {"Scale"}},
      {"Grow", [](RecordingObject& o) { o.Grow(-150, 7); }, {{10, 20}, 0.5f, {-1, -1}, 45, {50, 0}}, {"Scale"}},
      {"SetSize below the minimum",
       [](RecordingObject& o) { o.SetSize(-5, -5); },
       {{10, 20}, 0.5f, {core::scale_to_zoom(0.0001f), -1}, 45, {0.01f, 0}},
       {"Scale"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RecordingObject object(10, 20, 0.5f, 1, -1, 45);
    // Passing false keeps the zoom (1, -1), so the base width 100 shows as 200. Take then discards
    // what the setup logged, and the comparison below sees the hooks of the row's setter alone.
    object.SetBaseSize(100, 0, false);
    object.Take();
    row.set(object);
    ExpectShown(row.shown, object);
    EXPECT_EQ(row.hooks, object.Take());
    // No setter may create a block by itself; just adding an effect or setting a post-effecter
    // does that in these tests.
    EXPECT_EQ(nullptr, object.GetEffectState());
  }
}

TEST(AGfxObjectTest, SetSizeOnAnObjectWithoutBaseSizeChangesNothingAndCallsNoHook) {
  RecordingObject object(0, 0, 0, 1, 1, 0);
  // A zoom is found by dividing the wanted size by the base size. With a base of 0 there is
  // nothing to divide by, so the call leaves size and zoom alone and stays silent.
  object.SetSize(50, 50);
  EXPECT_EQ(core::vec2(), object.GetSize());
  EXPECT_EQ(core::vec2(1, 1), object.GetScale());
  EXPECT_EQ(Hooks{}, object.Take());
}

TEST(AGfxObjectTest, SetBaseSizeWithoutBlock) {
  RecordingObject object(0, 0, 0, 1, -1, 0);
  // With false the zoom stays and the new base is scaled by it: 100 * 2 = 200. With true the zoom
  // returns to (0, 0) and the size equals the base. Neither call reports a hook.
  object.SetBaseSize(100, 0, false);
  ExpectVec({200, 0}, object.GetSize());
  ExpectVec({1, -1}, object.GetScale());
  object.SetBaseSize(40, 60, true);
  ExpectVec({40, 60}, object.GetSize());
  ExpectVec({0, 0}, object.GetScale());
  EXPECT_EQ(Hooks{}, object.Take());
}

// The edge cases of the object as one table: each row builds its own object.
TEST(AGfxObjectTest, EdgeCases) {
  struct Row {
    const char* name;
    std::function<void()> run;
  };
  // The rows construct their own objects and share no state, so they can be reordered or extended
  // freely. The name goes into SCOPED_TRACE and identifies the row in a failure message.
  const std::vector<Row> rows = {
      {"zoom -1 halves and zoom 1 doubles",
       [] {
         RecordingObject object;
         object.SetBaseSize(100, 50, true);
         object.SetScale(1, -1);
         EXPECT_FLOAT_EQ(2.0f, object.GetScaleFactorX());
         EXPECT_FLOAT_EQ(0.5f, object.GetScaleFactorY());
         ExpectVec({200, 25}, object.GetSize());
       }},
      {"SetSize (200, 25) on base (100, 50) gives zoom (1, -1)",
       [] {
         RecordingObject object;
         object.SetBaseSize(100, 50, true);
         object.SetSize(200, 25);
         ExpectVec({1, -1}, object.GetScale());
       }},
      {"SetSize (0, 0) gives (0.01, 0.01)",
       [] {
         RecordingObject object;
         object.SetBaseSize(100, 50, true);
         // The smallest size is 0.01 on both axes, which keeps the factor above zero: 0.01 / 100 =
         // 0.0001 for the width and 0.01 / 50 = 0.0002 for the height.
         object.SetSize(0, 0);
         ExpectVec({0.01f, 0.01f}, object.GetSize());
         ExpectVec({core::scale_to_zoom(0.0001f), core::scale_to_zoom(0.0002f)}, object.GetScale());
       }},
      {"no base size keeps the size through a zoom change",
       [] {
         RecordingObject object;
         // Zooming an object that has no base size is allowed. The zoom is stored, and the size
         // stays 0 because there is nothing to multiply.
         object.SetScale(2, -3);
         ExpectVec({0, 0}, object.GetSize());
         ExpectVec({2, -3}, object.GetScale());
       }},
      {"a fourth AddEffect answers -1 and leaves the three alone",
       [] {
         RecordingObject object;
         std::shared_ptr<TestEffect> effects[4];
         for (auto& e : effects) e = std::make_shared<TestEffect>();
         for (int i = 0; i < 3; ++i) EXPECT_EQ(i, object.AddEffect(effects[i]));
         // An object has three slots, 0 to 2. The refused effect must come out untouched, with no
         // target and slot -1, so that its owner can still add it elsewhere.
         EXPECT_EQ(-1, object.AddEffect(effects[3]));
         EXPECT_EQ(3u, object.GetEffectCount());
         for (int i = 0; i < 3; ++i) EXPECT_EQ(effects[i], object.GetEffect(i));
         EXPECT_EQ(nullptr, effects[3]->GetTarget());
         EXPECT_EQ(-1, effects[3]->GetSlot());
         EXPECT_EQ(-1, object.AddEffect(nullptr));
       }},
      {"an effect flagging only transparency leaves the other channels",
       [] {
         RecordingObject object(10, 20, 0, 1, 1, 30);
         object.SetBaseSize(10, 10, false);
         DeltaEffect::Deltas deltas;
         deltas.position = {5, 5};
         deltas.transparency = 0.25f;
         deltas.zoom = {1, 1};
         deltas.angle = 90;
         // Deltas are set on four channels but just one is flagged. The write-back goes by the
         // flags, so position, zoom and angle keep their values even though their deltas are not
         // zero.
         auto effect = std::make_shared<DeltaEffect>(deltas, EffectState::changed_transparency);
         object.AddEffect(effect);
         effect->Play();
         object.Take();
         object.Update(0.1f);
         ExpectShown({{10, 20}, 0.25f, {1, 1}, 30, {20, 20}}, object);
         // Play has already shown 0.25, and Update writes the same value once more. The hook
         // follows the flag, not a change in the value.
         EXPECT_EQ((Hooks{"Update", "Transparency", "AfterUpdate"}), object.Take());
       }},
      {"two movers add up and one move flag makes it a move",
       [] {
         RecordingObject object(10, 20);
         object.AddEffect(std::make_shared<MoverEffect>(1.0f, 0.0f));
         // The third argument makes this mover flag a real move. Deltas add up to (1, 2) on top of
         // (10, 20), and one such flag is enough for the object to report Moved in place of
         // Position.
         object.AddEffect(std::make_shared<MoverEffect>(0.0f, 2.0f, true));
         object.PlayEffect(-1);
         object.Take();
         object.Update(1.0f);
         ExpectVec({11, 22}, object.GetPosition());
         EXPECT_EQ((Hooks{"Update", "Moved", "AfterUpdate"}), object.Take());
       }},
      {"a fade that stopped leaves its last transparency",
       [] {
         RecordingObject object;
         auto fade = std::make_shared<FadeEffect>(0.0f, 0.8f, 1.0f);
         object.AddEffect(fade);
         fade->Play();
         // Halfway through its second the fade is at 0.4. The next step of 2 s runs far past the
         // end, so the value has to stop at 0.8 and the effect has to stop by itself.
         object.Update(0.5f);
         EXPECT_FLOAT_EQ(0.4f, object.GetTransparency());
         object.Update(2.0f);
         EXPECT_FALSE(fade->IsPlaying());
         EXPECT_FLOAT_EQ(0.8f, object.GetTransparency());
         // With nothing playing, this frame must not fall back to the transparency base of 0.
         object.Update(0.5f);
         EXPECT_FLOAT_EQ(0.8f, object.GetTransparency());
         EXPECT_EQ(0u, object.GetPlayingEffectCount());
       }},
      {"RemoveEffectAt an empty slot and RemoveEffect of a foreign effect change nothing",
       [] {
         RecordingObject object;
         RecordingObject other;
         auto here = std::make_shared<TestEffect>();
         auto there = std::make_shared<TestEffect>();
         object.AddEffect(here);
         other.AddEffect(there);
         there->Play();
         // Slot 1 is valid but empty, while -1 and 3 lie outside the range. For removal, -1 does
         // not mean all slots, unlike in ForEachEffect; the effect in slot 0 stays.
         object.RemoveEffectAt(1);
         object.RemoveEffectAt(-1);
         object.RemoveEffectAt(3);
         object.RemoveEffect(there);
         object.RemoveEffect(nullptr);
         EXPECT_EQ(1u, object.GetEffectCount());
         EXPECT_EQ(here, object.GetEffect(0));
         EXPECT_EQ(&other, there->GetTarget());
         EXPECT_TRUE(there->IsPlaying());
         EXPECT_EQ(1u, other.GetPlayingEffectCount());
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.run();
  }
}

// A block whose effect holds deltas on every channel: position (5, -5), transparency 0.25,
// zoom (1, -1), angle 10. The object starts at (10, 20) with base size (100, 50).
struct BlockScene {
  // The base values are set before the effect is added, because the new block copies the shown
  // values as its bases. The Take and clear at the end drop what adding and playing logged, so a
  // test starts with empty records.
  BlockScene() {
    object.SetBaseSize(100, 50, true);
    object.SetPosition(10, 20);
    DeltaEffect::Deltas deltas;
    deltas.position = {5, -5};
    deltas.transparency = 0.25f;
    deltas.zoom = {1, -1};
    deltas.angle = 10;
    effect = std::make_shared<DeltaEffect>(deltas, EffectState::changed_all);
    object.AddEffect(effect);
    object.SetPostEffecter(&post);
    effect->Play();
    object.Take();
    post.calls.clear();
  }

  // Declared before the object, so it is destroyed after it: the object holds a pointer to the
  // post-effecter for its whole life.
  RecordingPostEffecter post;
  RecordingObject object;
  std::shared_ptr<DeltaEffect> effect;
};

// Inheriting the scene gives the test bodies its members by name, and GoogleTest builds a new
// fixture, hence a new scene, for each test.
class AGfxObjectBlockTest : public ::testing::Test, protected BlockScene {};

TEST_F(AGfxObjectBlockTest, PlayShowsTheDeltasAtOnce) {
  // Zoom delta x is positive, so the shown width follows the shown zoom; y takes the
  // size of the zoom base.
  ExpectShown({{15, 15}, 0.25f, {1, -1}, 10, {200, 50}}, object);
  ASSERT_NE(nullptr, object.GetEffectState());
  // The deltas do not leak into the bases: the position base is still (10, 20) while (15, 15) is
  // shown, and the state's size is the one without the zoom delta.
  ExpectVec({10, 20}, object.GetEffectState()->position_base);
  ExpectVec({100, 50}, object.GetEffectState()->size);
}

TEST(AGfxObjectBlockSettersTest, WriteBasesAndTellThePostEffecter) {
  struct Bases {
    core::vec2 position;
    float transparency;
    core::vec2 zoom;
    float angle;
    core::vec2 size;
  };
  struct Row {
    const char* name;
    std::function<void(RecordingObject&)> set;
    // The flags the post-effecter must receive for this setter. They tell apart calls that share a
    // hook: SetScale passes 8 and SetSize passes 0x20, though both report Scale.
    int kind;
    Bases bases;
    Shown shown;
    Hooks hooks;
  };
  // SetScale (1, 1) doubles the base size to (200, 100). Adding the zoom delta (1, -1) shows zoom
  // (2, 0): the width becomes 3 * 100 = 300, and the height keeps the 100 of the base, since its
  // delta is negative. SetSize (50, 100) gives zoom bases (-1, 1), which show as (0, 0) with width
  // 100. Grow takes the height to 50 - 49.995 = 0.005, which is raised to 0.01. SetBaseSize calls
  // no hook and adds 8 to its flags when it resets the zoom.
  const std::vector<Row> rows = {
      {"SetPosition",
       [](RecordingObject& o) { o.SetPosition(1, 2); },
       1,
       {{1, 2}, 0, {0, 0}, 0, {100, 50}},
       {{6, -3}, 0.25f, {1, -1}, 10, {200, 50}},
       {"Position"}},
      {"MoveBy",
       [](RecordingObject& o) { o.MoveBy(1, 2); },
       1,
       {{11, 22}, 0, {0, 0}, 0, {100, 50}},
       {{16, 17}, 0.25f, {1, -1}, 10, {200, 50}},
       {"Position"}},
      {"MoveTo",
       [](RecordingObject& o) { o.MoveTo(1, 2); },
       3,
       {{1, 2}, 0, {0, 0}, 0, {100, 50}},
       {{6, -3}, 0.25f, {1, -1}, 10, {200, 50}},
       {"Moved"}},
      {"SetTransparency",
       [](RecordingObject& o) { o.SetTransparency(0.5f); },
       4,
       {{10, 20}, 0.5f, {0, 0}, 0, {100, 50}},
       {{15, 15}, 0.75f, {1, -1}, 10, {200, 50}},
       {"Transparency"}},
      {"SetAngle relative",
       [](RecordingObject& o) { o.SetAngle(30, true); },
       0x10,
       {{10, 20}, 0, {0, 0}, 30, {100, 50}},
       {{15, 15}, 0.25f, {1, -1}, 40, {200, 50}},
       {"Angle"}},
      {"SetScale",
       [](RecordingObject& o) { o.SetScale(1, 1); },
       8,
       {{10, 20}, 0, {1, 1}, 0, {200, 100}},
       {{15, 15}, 0.25f, {2, 0}, 10, {300, 100}},
       {"Scale"}},
      {"SetSize",
       [](RecordingObject& o) { o.SetSize(50, 100); },
       0x20,
       {{10, 20}, 0, {-1, 1}, 0, {50, 100}},
       {{15, 15}, 0.25f, {0, 0}, 10, {100, 100}},
       {"Scale"}},
      {"Grow",
       [](RecordingObject& o) { o.Grow(100, -49.995f); },
       0x20,
       {{10, 20}, 0, {1, core::scale_to_zoom(0.01f / 50)}, 0, {200, 0.01f}},
       {{15, 15}, 0.25f, {2, core::scale_to_zoom(0.01f / 50) - 1}, 10, {300, 0.01f}},
       {"Scale"}},
      {"SetBaseSize resetting the zoom",
       [](RecordingObject& o) { o.SetBaseSize(200, 0, true); },
       0x28,
       {{10, 20}, 0, {0, 0}, 0, {200, 0}},
       {{15, 15}, 0.25f, {1, -1}, 10, {200, 0}},
       {}},
      {"SetBaseSize keeping the zoom",
       [](RecordingObject& o) { o.SetBaseSize(200, 100, false); },
       0x20,
       {{10, 20}, 0, {0, 0}, 0, {200, 100}},
       {{15, 15}, 0.25f, {1, -1}, 10, {200, 100}},
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new scene for each row, because a setter changes the bases and would shift the start
    // values of the next row.
    BlockScene scene;
    RecordingObject& object = scene.object;
    RecordingPostEffecter& post = scene.post;
    row.set(object);
    const EffectState& state = *object.GetEffectState();
    ExpectVec(row.bases.position, state.position_base);
    EXPECT_FLOAT_EQ(row.bases.transparency, state.transparency_base);
    ExpectVec(row.bases.zoom, state.zoom_base);
    EXPECT_FLOAT_EQ(row.bases.angle, state.angle_base);
    ExpectVec(row.bases.size, state.size);
    ExpectShown(row.shown, object);
    EXPECT_EQ(row.hooks, object.Take());
    // A setter tells the post-effecter exactly once, straight away and without waiting for a
    // frame.
    ASSERT_EQ(1u, post.calls.size());
    EXPECT_EQ(row.kind, post.calls[0].flags);
    EXPECT_EQ(&object, post.calls[0].object);
    // The next frame's pass shows the same values again. SetBaseSize shows the size of
    // the zoom base alone until then.
    if (std::string(row.name).rfind("SetBaseSize", 0) == 0) continue;
    // A step of zero length runs a pass without moving time on, so any difference would come from
    // the bases and the setter having disagreed.
    object.Update(0.0f);
    ExpectShown(row.shown, object);
  }
}

TEST_F(AGfxObjectBlockTest, PassHandsItsFlagsToThePostEffecterAfterTheWriteBack) {
  object.Update(0.1f);
  ASSERT_EQ(1u, post.calls.size());
  // The move bit is masked out on both sides, so the comparison covers the other channels and
  // leaves open whether that bit is passed on.
  EXPECT_EQ(EffectState::changed_all & ~EffectState::changed_move, post.calls[0].flags & ~EffectState::changed_move);
  // The effect flags everything, so the write-back reports each channel once, in a fixed order,
  // between the object's own Update and AfterUpdate steps. Position and move share a single hook.
  EXPECT_EQ((Hooks{"Update", "Moved", "Transparency", "Scale", "Angle", "AfterUpdate"}), object.Take());
}

TEST_F(AGfxObjectBlockTest, ReapplyAndOffsetsForThePostEffecter) {
  object.ReapplyPostEffect();
  ASSERT_EQ(1u, post.calls.size());
  // Reapplying runs no pass and changes nothing, so the flags are 0.
  EXPECT_EQ(0, post.calls[0].flags);
  // Offsets go on top of what is shown: (15, 15) + (100, 200) = (115, 215). For the zoom, (1, -1)
  // + (1, 1) = (2, 0), so the width becomes 3 * 100 = 300 while the height stays 50.
  object.OffsetPosition(100, 200);
  ExpectVec({115, 215}, object.GetPosition());
  object.OffsetScale(1, 1);
  ExpectVec({2, 0}, object.GetScale());
  ExpectVec({300, 50}, object.GetSize());
  object.OffsetTransparency(0.5f);
  EXPECT_FLOAT_EQ(0.75f, object.GetTransparency());
  object.OffsetAngle(20);
  EXPECT_FLOAT_EQ(30.0f, object.GetAngle());
  EXPECT_EQ((Hooks{"Position", "Scale", "Transparency", "Angle"}), object.Take());
  // Still the one call from the reapply. Offsets do not notify the post-effecter, so one that
  // offsets the object from its own callback is not called again.
  EXPECT_EQ(1u, post.calls.size());
  // Bases are untouched: the next pass shows base + delta again.
  object.Update(0.0f);
  ExpectVec({15, 15}, object.GetPosition());
  EXPECT_FLOAT_EQ(0.25f, object.GetTransparency());
  EXPECT_FLOAT_EQ(10.0f, object.GetAngle());
}

TEST(AGfxObjectTest, OffsetsWithoutBlockDoNothing) {
  RecordingObject object(1, 2);
  // An offset is a temporary change that the next pass wipes out. Without a block there is no base
  // to return to, so the calls are ignored and no hook runs.
  object.OffsetPosition(5, 5);
  object.OffsetScale(1, 1);
  object.OffsetTransparency(0.5f);
  object.OffsetAngle(30);
  object.ReapplyPostEffect();
  ExpectVec({1, 2}, object.GetPosition());
  ExpectVec({0, 0}, object.GetScale());
  EXPECT_EQ(0.0f, object.GetTransparency());
  EXPECT_EQ(0.0f, object.GetAngle());
  EXPECT_EQ(Hooks{}, object.Take());
}

TEST(AGfxObjectTest, UpdateRunsTheSubclassStepsAroundThePassAndRenderOnlyWhenVisible) {
  RecordingObject object;
  object.Update(0.1f);
  object.Render();
  EXPECT_EQ((Hooks{"Update", "AfterUpdate", "Render"}), object.Take());
  // Hiding twice logs a single Visibility entry: the hook reports a change of state, not a call.
  // While the object is hidden, Render does not reach the subclass.
  object.SetVisible(false);
  object.SetVisible(false);
  object.Render();
  EXPECT_EQ((Hooks{"Visibility"}), object.Take());
  object.SetVisible(true);
  object.Render();
  EXPECT_EQ((Hooks{"Visibility", "Render"}), object.Take());
}

TEST(AGfxObjectTest, BlockLifetime) {
  RecordingObject object;
  RecordingPostEffecter post;
  auto effect = std::make_shared<TestEffect>();

  // A post-effecter alone is reason enough for a block, and with no effects present, clearing it
  // frees the block again.
  object.SetPostEffecter(&post);
  ASSERT_NE(nullptr, object.GetEffectState());
  object.SetPostEffecter(nullptr);
  EXPECT_EQ(nullptr, object.GetEffectState());

  object.AddEffect(effect);
  object.RemoveEffect(effect);
  EXPECT_NE(nullptr, object.GetEffectState()) << "removing the last effect keeps the block";
  // Removing effects one by one leaves the block in place, so the object can end up with a block
  // and no effects. Passing true here is what asks for the block to go as well.
  object.RemoveAllEffects(true);
  EXPECT_EQ(nullptr, object.GetEffectState());

  object.AddEffect(effect);
  object.SetPostEffecter(&post);
  // The request to free the block is overruled while a post-effecter is set; the block goes when
  // that is cleared. The effects are removed in either case.
  object.RemoveAllEffects(true);
  EXPECT_NE(nullptr, object.GetEffectState()) << "a post-effecter keeps the block";
  EXPECT_EQ(0u, object.GetEffectCount());
  object.SetPostEffecter(nullptr);
  EXPECT_EQ(nullptr, object.GetEffectState());
}

TEST(AGfxObjectTest, NewBlockTakesTheShownValuesAsBases) {
  RecordingObject object(1, 2, 0.5f, 1, -1, 30);
  object.SetBaseSize(10, 20, false);
  object.AddEffect(std::make_shared<TestEffect>());
  const EffectState& state = *object.GetEffectState();
  ExpectVec({1, 2}, state.position_base);
  EXPECT_FLOAT_EQ(0.5f, state.transparency_base);
  ExpectVec({1, -1}, state.zoom_base);
  EXPECT_FLOAT_EQ(30.0f, state.angle_base);
  // The state's size is the base size after zoom, (10 * 2, 20 * 0.5) = (20, 10), and not the base
  // size (10, 20) itself. The change flags start at 0 and the position delta at (0, 0), so the new
  // block alters nothing shown.
  ExpectVec({20, 10}, state.size);
  EXPECT_EQ(0, state.change_flags);
  ExpectVec({0, 0}, state.position_delta);
}

TEST(AGfxObjectTest, EffectMovesBetweenObjects) {
  std::vector<std::string> journal;
  RecordingObject first;
  RecordingObject second;
  auto effect = std::make_shared<TestEffect>();
  auto other = std::make_shared<TestEffect>();
  effect->journal = &journal;
  first.AddEffect(effect);
  second.AddEffect(other);
  effect->Play();
  journal.clear();

  // Adding an effect that belongs to another object moves it. It is stopped, leaves its old slot
  // and takes slot 1, since slot 0 of the second object is occupied.
  EXPECT_EQ(1, second.AddEffect(effect));
  EXPECT_EQ(nullptr, first.GetEffect(0));
  EXPECT_EQ(0u, first.GetEffectCount());
  EXPECT_EQ(0u, first.GetPlayingEffectCount());
  EXPECT_EQ(&second, effect->GetTarget());
  EXPECT_EQ(1, effect->GetSlot());
  EXPECT_FALSE(effect->IsPlaying());
  EXPECT_EQ(2u, second.GetEffectCount());
  // In a normal detach the effect hears Detaching while its target is still set, and the target is
  // cleared afterwards. Attaching mirrors this: the target is set first, so Attached can already
  // use it.
  EXPECT_EQ((std::vector<std::string>{"Detaching", "TargetCleared", "TargetSet", "Attached"}), journal);
}

TEST(AGfxObjectTest, AddingAnEffectAgainMovesItToTheFirstFreeSlot) {
  RecordingObject object;
  auto a = std::make_shared<TestEffect>();
  auto b = std::make_shared<TestEffect>();
  object.AddEffect(a);
  object.AddEffect(b);
  // The effect still occupies slot 0 while a free slot is looked for, so the answer is 2 and not
  // 0. It leaves its old slot afterwards, and the count stays at 2.
  EXPECT_EQ(2, object.AddEffect(a));
  EXPECT_EQ(nullptr, object.GetEffect(0));
  EXPECT_EQ(a, object.GetEffect(2));
  EXPECT_EQ(2u, object.GetEffectCount());
}

TEST(AGfxObjectTest, EffectsAndOwnAnimationMakeTheObjectBusy) {
  RecordingObject object;
  auto effect = std::make_shared<TestEffect>();
  EXPECT_FALSE(object.IsBusy());
  // Busy means either source: the subclass's own animation or a playing effect. An effect that is
  // merely attached does not count.
  object.own_playing = true;
  EXPECT_TRUE(object.IsBusy());
  object.own_playing = false;
  object.AddEffect(effect);
  EXPECT_FALSE(object.IsBusy());
  EXPECT_FALSE(object.IsEffectPlaying(0));
  effect->Play();
  EXPECT_TRUE(object.IsBusy());
  EXPECT_TRUE(object.IsEffectPlaying(0));
  effect->Pause();
  EXPECT_FALSE(object.IsEffectPlaying(0));
  // An empty slot and an index below the range answer false like a paused effect, so callers need
  // not check the index first.
  EXPECT_FALSE(object.IsEffectPlaying(1));
  EXPECT_FALSE(object.IsEffectPlaying(-1));
}

TEST(AGfxObjectTest, ForEachEffectReachesOneSlotOrAll) {
  RecordingObject object;
  auto a = std::make_shared<TestEffect>();
  auto c = std::make_shared<TestEffect>();
  object.AddEffect(a);
  object.AddEffect(std::make_shared<TestEffect>());
  object.AddEffect(c);
  // Leaves a gap between two effects, so the calls with -1 below have to step over an empty slot.
  object.RemoveEffectAt(1);

  // Slot 1 is empty and slot 5 does not exist. In both cases the member function is called on
  // nothing.
  object.ForEachEffect(1, &AEffect::Play);
  object.ForEachEffect(5, &AEffect::Play);
  EXPECT_EQ(0u, object.GetPlayingEffectCount());
  object.ForEachEffect(2, &AEffect::Play);
  EXPECT_TRUE(c->IsPlaying());
  EXPECT_FALSE(a->IsPlaying());
  object.ForEachEffect(-1, &AEffect::Play);
  EXPECT_TRUE(a->IsPlaying());
  EXPECT_EQ(2u, object.GetPlayingEffectCount());
  object.ForEachEffect(-1, &AEffect::Stop);
  EXPECT_EQ(0u, object.GetPlayingEffectCount());
  // Each Detach empties the slot it is reached through, so the loop must cope with slots changing
  // under it while it runs.
  object.ForEachEffect(-1, &AEffect::Detach);
  EXPECT_EQ(0u, object.GetEffectCount());
  EXPECT_EQ(nullptr, a->GetTarget());
}

TEST(AGfxObjectTest, RestartRewindsPlayingEffectsThenTheObject) {
  RecordingObject object;
  auto mover = std::make_shared<MoverEffect>(10.0f, 0.0f);
  auto idle = std::make_shared<TestEffect>();
  object.AddEffect(mover);
  object.AddEffect(idle);
  mover->Play();
  // Moves the idle effect's time to 3 without playing it, so that a rewind of stopped effects
  // would be noticed.
  idle->Seek(AEffect::seek_forward, 3.0f);
  object.Update(0.5f);
  EXPECT_FLOAT_EQ(5.0f, object.GetX());
  object.Take();

  // No Update follows: the rewind itself runs a pass, which takes x from 5 back to 0 at once.
  object.Restart();
  EXPECT_FLOAT_EQ(0.0f, mover->Time());
  EXPECT_FLOAT_EQ(0.0f, object.GetX()) << "the rewound effect shows at once";
  EXPECT_FLOAT_EQ(3.0f, idle->Time()) << "a stopped effect is not rewound";
  Hooks hooks = object.Take();
  ASSERT_FALSE(hooks.empty());
  // Just the last entry is compared. Rewinding the mover logs hooks of its own before it, and the
  // object's own rewind has to come after them.
  EXPECT_EQ("Rewind", hooks.back());
}

TEST(AGfxObjectTest, AdvanceEffectsSeeksPlayingEffectsForwardAndShowsThem) {
  RecordingObject object;
  auto mover = std::make_shared<MoverEffect>(10.0f, 0.0f);
  auto second = std::make_shared<MoverEffect>(0.0f, 10.0f);
  auto idle = std::make_shared<TestEffect>();
  object.AddEffect(mover);
  object.AddEffect(second);
  object.AddEffect(idle);
  mover->Play();
  second->Play();

  // With -1 the playing effects each go forward 0.5 s, and 0.5 * 10 = 5 on either axis. The result
  // is shown without an Update.
  object.AdvanceEffects(-1, 0.5f);
  EXPECT_FLOAT_EQ(0.5f, mover->Time());
  EXPECT_FLOAT_EQ(0.5f, second->Time());
  EXPECT_FLOAT_EQ(0.0f, idle->Time());
  ExpectVec({5, 5}, object.GetPosition());

  // Slot 1 alone advances, to 0.75 s and y = 7.5, while x keeps the 5 of the first mover.
  object.AdvanceEffects(1, 0.25f);
  EXPECT_FLOAT_EQ(0.5f, mover->Time());
  EXPECT_FLOAT_EQ(0.75f, second->Time());
  ExpectVec({5, 7.5f}, object.GetPosition());
  // Seek also moves a stopped effect, so it is AdvanceEffects that leaves the idle one out.
  object.AdvanceEffects(2, 1.0f);
  EXPECT_FLOAT_EQ(0.0f, idle->Time()) << "Advance needs a playing effect";
}

TEST(AGfxObjectTest, CopyClonesEffectsOntoTheShownValues) {
  RecordingObserver observer;
  RecordingPostEffecter post;
  RecordingObject source(1, 2, 0, 0, 0, 0, &observer);
  source.SetBaseSize(10, 10, true);
  auto mover = std::make_shared<MoverEffect>(10.0f, 0.0f);
  source.AddEffect(std::make_shared<TestEffect>());
  source.AddEffect(mover);
  // Leaves slot 0 empty and the mover in slot 1, to show below that the copy does not keep the
  // gap.
  source.RemoveEffectAt(0);
  source.SetPostEffecter(&post);
  mover->Play();
  source.Update(1.0f);
  ExpectVec({11, 2}, source.GetPosition());

  RecordingObject copy(source);
  ExpectVec({11, 2}, copy.GetPosition());
  ExpectVec({10, 10}, copy.GetSize());
  EXPECT_EQ(&observer, copy.GetObserver());
  EXPECT_EQ(&post, copy.GetPostEffecter());
  ASSERT_EQ(1u, copy.GetEffectCount());
  // The source has its mover in slot 1, but the clone sits in slot 0: clones fill the copy's slots
  // from the front.
  const std::shared_ptr<AEffect> clone = copy.GetEffect(0);
  ASSERT_NE(nullptr, clone);
  EXPECT_NE(mover, clone);
  EXPECT_EQ(&copy, clone->GetTarget());
  EXPECT_FALSE(clone->IsPlaying());
  // The copy takes the shown x of 1 + 10 * 1 = 11 as its base, not the source's base of 1. The
  // clone arrives stopped, so the distance already covered is not added a second time.
  ExpectVec({11, 2}, copy.GetEffectState()->position_base);
  // Copying must not take the source's effect away, since adding the original to another object
  // would move it.
  EXPECT_EQ(&source, mover->GetTarget());

  RecordingObject plain(RecordingObject(5, 6));
  EXPECT_EQ(nullptr, plain.GetEffectState());
}

TEST(AGfxObjectTest, EffectEventsGoToTheObserver) {
  RecordingObserver observer;
  RecordingObject object;
  // Without an observer the event is dropped and not kept for later, so one event is found below,
  // not two.
  object.OnEffectEvent(1, 2, 3);
  object.SetObserver(&observer);
  EXPECT_EQ(&observer, object.GetObserver());
  // The id and both parameters must arrive unchanged, here with a string and a float to cover two
  // kinds of variant.
  object.OnEffectEvent(7, "a", 2.5f);
  ASSERT_EQ(1u, observer.events.size());
  EXPECT_EQ(7, observer.events[0].id);
  EXPECT_EQ(core::variant("a"), observer.events[0].param);
  EXPECT_EQ(core::variant(2.5f), observer.events[0].param2);
}

}  // namespace
}  // namespace zant
