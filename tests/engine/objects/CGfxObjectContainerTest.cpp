// The graphic object container on the real graphics device over the recording back end:
// how it composes its transform onto its children, when it draws them directly or
// through a render target, and what its children may do when it is gone.
#include "objects/CGfxObjectContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GfxTestDoubles.h"
#include "kernel/IGraphics.h"
#include "objects/CSprite.h"
#include "platform/graphics/headless/CRecordingGraphicsDevice.h"
#include "platform/graphics/headless/RecordedCall.h"
#include "support/ScopedHeadlessGraphics.h"

namespace zant::test {
namespace {

using Hooks = std::vector<std::string>;

// A child that also records its play requests.
class PlayingChild : public RecordingObject {
public:
  using RecordingObject::RecordingObject;
  // Copies as the derived type, so a cloned child still records Play and Stop.
  std::shared_ptr<AGfxObject> Clone() const override { return std::make_shared<PlayingChild>(*this); }
  void Play() override { hooks.push_back("Play"); }
  void Stop() override { hooks.push_back("Stop"); }
};

// Every test gets its own recording device. The helpers add children that report to the group, run
// one frame and filter the recorded calls.
class ContainerTest : public ::testing::Test {
protected:
  // A child of the group at (x, y) with the given own values, reporting to the group.
  std::shared_ptr<PlayingChild> AddRecording(CGfxObjectContainer& group, float x, float y, float transparency = 0.0f,
                                             float zoom = 0.0f, float angle = 0.0f) {
    auto child = std::make_shared<PlayingChild>(x, y, transparency, zoom, zoom, angle);
    child->SetPostEffecter(&group);
    group.AddChild(child);
    // Throws away the hooks recorded while the child was set up and added, so a test that compares
    // hooks sees just those caused by its own steps.
    child->Take();
    return child;
  }

  // A white 8×8 sprite child at (x, y).
  std::shared_ptr<CSprite> AddSprite(CGfxObjectContainer& group, float x, float y) {
    // Made on first use and shared by all sprites of a test. One common texture lets neighbouring
    // sprites go into a single draw call, which the target pass test counts on.
    if (!_texture) {
      _texture = graphics.graphics().CreateTexture(8, 8);
      auto* pixels = static_cast<uint32_t*>(_texture->Lock(false));
      // Opaque white texels leave the vertex colour as the only thing that fades a sprite, so the
      // tests can read the fade from the vertices.
      std::fill(pixels, pixels + _texture->GetWidth() * _texture->GetHeight(), 0xFFFFFFFFu);
      _texture->Unlock();
    }
    auto sprite = std::make_shared<CSprite>(_texture, core::rect(0, 0, 8, 8), x, y, 0.0f, 0.0f, 0.0f);
    sprite->SetPostEffecter(&group);
    group.AddChild(sprite);
    return sprite;
  }

  // One frame as the loop runs it: the update, then the render inside the scene bracket.
  void Frame(AGfxObject& object) {
    // The order matters: a group that uses a target fills it during Update, in a scene of its own,
    // so this must come before the outer BeginScene.
    object.Update(1.0f / 60.0f);
    IGraphics& g = graphics.graphics();
    g.BeginScene(nullptr);
    object.Render();
    g.EndScene();
  }

  // Screen-sized alpha targets made since the last ClearCalls.
  size_t TargetsCreated() {
    size_t count = 0;
    for (const auto& call : graphics.device().CallsOf<platform::CreateTextureCall>()) {
      // Usage, size and format must all match, which keeps the 8×8 sprite texture out of the count
      // even when it is created after ClearCalls.
      if ((call.usage & platform::kUsageRenderTarget) != 0 && call.width == 1024 && call.height == 768 &&
          call.format == platform::kFormatA8R8G8B8)
        ++count;
    }
    return count;
  }

  // The calls that show the target pass and the draws, in order.
  std::vector<std::string> PassCalls() {
    std::vector<std::string> kept;
    for (const std::string& line : graphics.device().Printed()) {
      for (const char* prefix :
           {"SetRenderTarget", "BeginScene", "EndScene", "Clear", "DrawIndexedPrimitive", "SetRenderState(206",
            "SetRenderState(207", "SetRenderState(208", "SetRenderState(209"}) {
        // rfind with position 0 is a starts-with test. None of the prefixes begins another, so a
        // line is kept once at most.
        if (line.rfind(prefix, 0) == 0) kept.push_back(line);
      }
    }
    return kept;
  }

  ScopedHeadlessGraphics graphics;

private:
  // Declared after the graphics and therefore destroyed before them, so this reference is dropped
  // while the device still exists.
  texture_ptr _texture;
};

// Compares the values the child shows, that is its own ones with the group's composed onto them,
// not the ones it was created with.
void ExpectShown(const AGfxObject& object, core::vec2 position, core::vec2 zoom, float angle, float transparency) {
  EXPECT_NEAR(position.x, object.GetX(), 1e-4f);
  EXPECT_NEAR(position.y, object.GetY(), 1e-4f);
  EXPECT_NEAR(zoom.x, object.GetScaleX(), 1e-5f);
  EXPECT_NEAR(zoom.y, object.GetScaleY(), 1e-5f);
  EXPECT_NEAR(angle, object.GetAngle(), 1e-4f);
  EXPECT_NEAR(transparency, object.GetTransparency(), 1e-5f);
}

// Each row sets up one child, acts on the group and states what the child must then show. The
// result is checked twice: straight after the setter and again after a full frame.
TEST_F(ContainerTest, ComposesItsTransformOntoTheChildren) {
  struct Child {
    Child(core::vec2 p, float z = 0.0f, float a = 0.0f) : position(p), zoom(z), angle(a) {}
    core::vec2 position;
    float zoom;
    float angle;
  };
  struct Shown {
    // The defaults are all zero, so a row lists just the values it cares about, and an empty {}
    // expects a child at (0, 0) with no zoom, angle or transparency.
    Shown(core::vec2 p = {}, core::vec2 z = {}, float a = 0.0f, float t = 0.0f)
        : position(p), zoom(z), angle(a), transparency(t) {}
    core::vec2 position;
    core::vec2 zoom;
    float angle;
    float transparency;
  };
  struct Row {
    const char* name;
    // False makes a plain group, whose rows here pass on position and transparency; the rows on
    // origin, zoom and angle set it to true.
    bool transform;
    Child child;
    std::function<void(CGfxObjectContainer&)> act;
    Shown shown;
  };
  const Row rows[] = {
      {"a plain group moved to (10, 5) moves its child by (10, 5)",
       false,
       {{3, 4}},
       [](CGfxObjectContainer& g) { g.SetPosition(10, 5); },
       {{13, 9}}},
      {"moved back to (0, 0) the child is back where it was",
       false,
       {{3, 4}},
       [](CGfxObjectContainer& g) {
         // Going there and back shows that the child's own position is kept apart from the shown
         // one: (3, 4) becomes (13, 9) and then (3, 4) again, with nothing left over from the
         // first move.
         g.SetPosition(10, 5);
         g.SetPosition(0, 0);
       },
       {{3, 4}}},
      {"a move (kind 3) of a plain group", false, {{3, 4}}, [](CGfxObjectContainer& g) { g.Move(-7, 2); }, {{-4, 6}}},
      {"a move back to (0, 0) of a plain group",
       false,
       {{3, 4}},
       [](CGfxObjectContainer& g) {
         // Move takes a position, not an offset: Move(0, 0) after Move(-7, 2) returns the child to
         // (3, 4) instead of leaving it at (-4, 6).
         g.Move(-7, 2);
         g.Move(0, 0);
       },
       {{3, 4}}},
      {"origin (100, 100) and zoom 1: a child at (150, 100) shows at position + (100, 0)",
       true,
       {{150, 100}},
       [](CGfxObjectContainer& g) {
         // Worked through: (150, 100) less the origin is (50, 0); zoom 1 doubles it to (100, 0);
         // the group's position makes it (120, 30). A negative zoom divides instead, so -1 halves
         // and -2 gives a third, while the zooms of group and child are simply added.
         g.SetPosition(20, 30);
         g.SetOrigin(100, 100);
         g.SetScale(1, 1);
       },
       {{120, 30}, {1, 1}}},
      {"zoom -1 on a child of zoom -1 gives -2 (a third of the size), position at a half",
       true,
       {{40, 60}, -1},
       [](CGfxObjectContainer& g) { g.SetScale(-1, -1); },
       {{20, 30}, {-2, -2}}},
      {"an angle of 30 adds to the child's 10 and turns no position",
       true,
       {{50, 0}, 0, 10},
       [](CGfxObjectContainer& g) { g.SetAngle(30); },
       {{50, 0}, {0, 0}, 40}},
      {"angle back to 0 shows the child's own",
       true,
       {{50, 0}, 0, 10},
       [](CGfxObjectContainer& g) {
         // Angles add up as 10 + 30 = 40, then 10 + 0 = 10. The child's own angle survives being
         // composed, so returning the group to 0 needs no inverse step.
         g.SetAngle(30);
         g.SetAngle(0);
       },
       {{50, 0}, {0, 0}, 10}},
      {"transparency 0.5 with one child adds to its own",
       true,
       {{0, 0}},
       [](CGfxObjectContainer& g) { g.SetTransparency(0.5f); },
       {{0, 0}, {0, 0}, 0, 0.5f}},
      {"transparency back to 0 shows the child's own",
       false,
       {{0, 0}},
       [](CGfxObjectContainer& g) {
         g.SetTransparency(0.5f);
         g.SetTransparency(0.0f);
       },
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CGfxObjectContainer group;
    group.SetTransformChildren(row.transform);
    // Allowed in every row but not used: with one child the group still draws directly, so its
    // transparency has to show up in the child.
    group.SetRenderToTarget(true);
    auto child = AddRecording(group, row.child.position.x, row.child.position.y, 0.0f, row.child.zoom, row.child.angle);
    // The child is already in the group here, so the setters have to reach it at once, without
    // waiting for an update.
    row.act(group);
    ExpectShown(*child, row.shown.position, row.shown.zoom, row.shown.angle, row.shown.transparency);
    // The same holds after the group's update, where each child composes it in its own pass.
    Frame(group);
    // Catches a transform composed onto an already composed value: the child moved from (3, 4) to
    // (13, 9) would then stand at (23, 14) after the frame.
    ExpectShown(*child, row.shown.position, row.shown.zoom, row.shown.angle, row.shown.transparency);
  }
}

TEST_F(ContainerTest, AChangeDuringTheUpdateIsAppliedOnceByTheChildsOwnPass) {
  CGfxObjectContainer group;
  auto child = AddRecording(group, 5, 5);
  auto mover = std::make_shared<MoverEffect>(10.0f, 0.0f);
  group.AddEffect(mover);
  // The effect moves the group from inside the group's own Update, by 10 in x over the one second
  // stepped below.
  mover->Play();
  child->Take();

  group.Update(1.0f);
  EXPECT_NEAR(10.0f, group.GetX(), 1e-5f);
  ExpectShown(*child, {15, 5}, {}, 0, 0);
  // A single Position between Update and AfterUpdate shows that the group's move was not also
  // pushed to the child while the update ran. A second one would mean the same change was applied
  // twice.
  EXPECT_EQ((Hooks{"Update", "Position", "AfterUpdate"}), child->Take());
}

TEST_F(ContainerTest, SetOriginReappliesAtOnceEvenDuringTheUpdate) {
  CGfxObjectContainer group;
  group.SetTransformChildren(true);
  group.SetScale(1, 1);
  auto child = AddRecording(group, 150, 100);
  auto effect = std::make_shared<TestEffect>();
  group.AddEffect(effect);
  effect->Play();
  // A value the child can't reach in this test, so the checks below fail if the effect is never
  // applied.
  core::vec2 seen_in_pass(-1, -1);
  effect->on_apply = [&](TestEffect&, EffectState&) {
    // With the origin at (0, 0) and zoom 1 the child would show at (300, 200). The new origin
    // makes that (150 - 100, 100 - 100) * 2 = (100, 0), and the next line must already read it, in
    // the middle of the update.
    group.SetOrigin(100, 100);
    seen_in_pass = child->GetPosition();
  };

  group.Update(0.1f);
  EXPECT_NEAR(100.0f, seen_in_pass.x, 1e-4f);
  EXPECT_NEAR(0.0f, seen_in_pass.y, 1e-4f);
  ExpectShown(*child, {100, 0}, {1, 1}, 0, 0);
  EXPECT_EQ(core::vec2(100, 100), group.GetOrigin());
}

TEST_F(ContainerTest, ChoosesItsRenderMode) {
  struct Row {
    const char* name;
    float transparency;
    int children;
    bool transform;
    bool target;
    int mode;
  };
  // The target is used only if all conditions hold together: transparency above 0 and below 1, at
  // least two children, composition on and targets allowed. The rows after the fully qualified one
  // each take away a single permission.
  const Row rows[] = {
      {"transparency 1 draws nothing", 1.0f, 2, true, true, CGfxObjectContainer::render_nothing},
      {"above 1 too", 1.5f, 2, true, true, CGfxObjectContainer::render_nothing},
      {"opaque draws directly", 0.0f, 2, true, true, CGfxObjectContainer::render_direct},
      {"one child draws directly", 0.5f, 1, true, true, CGfxObjectContainer::render_direct},
      {"two children through the target", 0.5f, 2, true, true, CGfxObjectContainer::render_target},
      {"not allowed to use a target", 0.5f, 2, true, false, CGfxObjectContainer::render_direct},
      {"the target alone without composition", 0.5f, 2, false, true, CGfxObjectContainer::render_direct},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // TargetsCreated counts from the last clear, so without this a later row would also count the
    // targets of the rows before it.
    graphics.device().ClearCalls();
    CGfxObjectContainer group;
    group.SetTransformChildren(row.transform);
    group.SetRenderToTarget(row.target);
    for (int i = 0; i < row.children; ++i) AddSprite(group, 10.0f * static_cast<float>(i), 0);
    group.SetTransparency(row.transparency);
    Frame(group);
    EXPECT_EQ(row.mode, group.GetRenderMode());
    // Target and target sprite exist exactly in render_target mode; the other modes must not hold
    // on to either.
    EXPECT_EQ(row.mode == CGfxObjectContainer::render_target, static_cast<bool>(group.GetTarget()));
    EXPECT_EQ(row.mode == CGfxObjectContainer::render_target, group.GetTargetSprite() != nullptr);
    EXPECT_EQ(row.mode == CGfxObjectContainer::render_target ? 1u : 0u, TargetsCreated());
  }
}

TEST_F(ContainerTest, NothingIsDrawnAtTransparencyOneAndOneChildIsDrawnFaded) {
  CGfxObjectContainer group;
  group.SetTransformChildren(true);
  group.SetRenderToTarget(true);
  auto first = AddSprite(group, 0, 0);
  AddSprite(group, 10, 0);
  group.SetTransparency(1.0f);
  // Cleared after the setup, so an empty draw list speaks for this frame alone.
  graphics.device().ClearCalls();
  Frame(group);
  EXPECT_TRUE(graphics.device().CallsOf<platform::DrawIndexedPrimitiveCall>().empty());

  CGfxObjectContainer single;
  single.SetTransformChildren(true);
  single.SetRenderToTarget(true);
  auto only = AddSprite(single, 0, 0);
  // A lone child has no sibling to overlap, so the fade can go straight into its own vertices and
  // no target is needed.
  single.SetTransparency(0.5f);
  graphics.device().ClearCalls();
  Frame(single);
  EXPECT_FLOAT_EQ(0.5f, only->GetTransparency());
  const auto draws = graphics.device().CallsOf<platform::DrawIndexedPrimitiveCall>();
  ASSERT_EQ(1u, draws.size());
  // Two triangles make one sprite.
  EXPECT_EQ(1u, draws[0].primitive_count / 2);
  const auto vertices = platform::DecodeVertices(draws[0].drawn);
  ASSERT_FALSE(vertices.empty());
  // Half opacity is 0.5 * 255 = 127.5, so the tolerance of 1 accepts rounding either way.
  EXPECT_NEAR(128, static_cast<int>(vertices[0].colour >> 24), 1);
}

TEST_F(ContainerTest, TheTargetPassDrawsTheChildrenWithCoverageAndTheSpriteShowsThemPremultiplied) {
  CGfxObjectContainer group;
  group.SetTransformChildren(true);
  group.SetRenderToTarget(true);
  auto first = AddSprite(group, 0, 0);
  auto second = AddSprite(group, 4, 0);
  graphics.device().ClearCalls();
  // The setter itself switches the mode and creates the target; no update has run yet when the
  // count is taken.
  group.SetTransparency(0.5f);
  EXPECT_EQ(1u, TargetsCreated());
  graphics.device().ClearCalls();

  // Update alone runs the whole target pass, with its own BeginScene and EndScene, before the
  // frame's scene is opened.
  group.Update(1.0f / 60.0f);
  // Both sprites leave in one call of 8 vertices and 4 triangles. The draw has to come before the
  // two states are set back, or the sprites would be blended with the wrong ones. States 207 and
  // 209 are watched as well, so their absence here means the pass doesn't set them.
  EXPECT_EQ((std::vector<std::string>{
                "SetRenderTarget(surface)",
                "BeginScene()",
                "SetRenderState(206, 1)",
                "SetRenderState(208, 6)",
                "Clear(0x1, 0x0, 1, 0)",
                "DrawIndexedPrimitive(4, 0, 0, 8, 0, 4)",
                "SetRenderState(206, 0)",
                "SetRenderState(208, 1)",
                "EndScene()",
            }),
            PassCalls());
  // The children keep their own transparency in the target.
  EXPECT_EQ(0.0f, first->GetTransparency());
  // The fade is applied once, by the sprite that shows the target. If the children carried it too,
  // a spot covered by one sprite would end at 0.5 * 0.5 = 0.25 opacity.
  EXPECT_EQ(0.0f, second->GetTransparency());

  graphics.device().ClearCalls();
  IGraphics& g = graphics.graphics();
  g.BeginScene(nullptr);
  group.Render();
  g.EndScene();
  const auto draws = graphics.device().CallsOf<platform::DrawIndexedPrimitiveCall>();
  // The group now reaches the screen as one quad, however many children were drawn into the
  // target.
  ASSERT_EQ(1u, draws.size());
  EXPECT_EQ(2u, draws[0].primitive_count);
  const auto vertices = platform::DecodeVertices(draws[0].drawn);
  ASSERT_EQ(6u, vertices.size());
  // Colour is premultiplied, so the fade has to scale red, green and blue along with alpha: 0.5 *
  // 255 gives about 128 in all four channels, not white with half alpha.
  for (const auto& vertex : vertices) {
    EXPECT_NEAR(128, static_cast<int>(vertex.colour >> 24), 1);
    EXPECT_NEAR(128, static_cast<int>((vertex.colour >> 16) & 0xFF), 1);
    EXPECT_NEAR(128, static_cast<int>((vertex.colour >> 8) & 0xFF), 1);
    EXPECT_NEAR(128, static_cast<int>(vertex.colour & 0xFF), 1);
  }
  // Source ONE and no alpha test while the sprite draws.
  const auto& rs = graphics.device().State().render;
  EXPECT_EQ(2u, rs[platform::kRsSrcBlend]);
  EXPECT_EQ(0u, rs[platform::kRsAlphaTestEnable]);
  EXPECT_EQ(0u, rs[platform::kRsSeparateAlphaBlendEnable]);

  // No other target over ten frames.
  for (int i = 0; i < 9; ++i) Frame(group);
  // The target made by SetTransparency serves every later frame; a new one per frame would show up
  // in this count.
  EXPECT_EQ(0u, TargetsCreated());
}

TEST_F(ContainerTest, TheSpriteTakesTheGlobalAlphaIntoItsGrey) {
  CGfxObjectContainer group;
  group.SetTransformChildren(true);
  group.SetRenderToTarget(true);
  AddSprite(group, 0, 0);
  AddSprite(group, 4, 0);
  group.SetTransparency(0.5f);
  group.Update(0.0f);
  graphics.device().ClearCalls();
  IGraphics& g = graphics.graphics();
  g.BeginScene(nullptr);
  g.SetGlobalAlpha(0.5f);
  group.Render();
  // Set back before the scene ends, so the faded vertices checked below must come from the value
  // in force during Render.
  g.SetGlobalAlpha(1.0f);
  g.EndScene();
  const auto draws = graphics.device().CallsOf<platform::DrawIndexedPrimitiveCall>();
  ASSERT_EQ(1u, draws.size());
  const auto vertex = platform::DecodeVertices(draws[0].drawn).at(0);
  // Group fade and global alpha multiply: 0.5 * 0.5 * 255 is about 64. The grey has to drop with
  // the alpha because the colour is premultiplied.
  EXPECT_NEAR(64, static_cast<int>(vertex.colour >> 24), 1);
  EXPECT_NEAR(64, static_cast<int>(vertex.colour & 0xFF), 1);
}

TEST_F(ContainerTest, AFailedTargetFallsBackToDirectDrawingUntilAskedAgain) {
  CGfxObjectContainer group;
  group.SetTransformChildren(true);
  group.SetRenderToTarget(true);
  AddSprite(group, 0, 0);
  AddSprite(group, 4, 0);
  // Narrower than the 1024 wide target, so creating it fails while the 8×8 sprite texture still
  // fits.
  graphics.device().Facts().caps.max_texture_width = 512;
  group.SetTransparency(0.5f);
  for (int i = 0; i < 5; ++i) Frame(group);
  EXPECT_EQ(CGfxObjectContainer::render_direct, group.GetRenderMode());
  // The failure switches the permission itself off, and that is what stops further attempts.
  EXPECT_FALSE(group.IsRenderToTarget());
  // One try: the failure is not repeated every frame.
  size_t tries = 0;
  // Adds 1 for each texture request of the target's width. Nothing is cleared beforehand, so the
  // count covers SetTransparency and all five frames.
  for (const auto& call : graphics.device().CallsOf<platform::CreateTextureCall>()) tries += call.width == 1024;
  EXPECT_EQ(1u, tries);

  graphics.device().Facts().caps.max_texture_width = 4096;
  // Raising the limit isn't enough, since the failure cleared the flag; asking again is what
  // allows another attempt.
  group.SetRenderToTarget(true);
  Frame(group);
  EXPECT_EQ(CGfxObjectContainer::render_target, group.GetRenderMode());
  EXPECT_TRUE(group.GetTarget());
}

TEST_F(ContainerTest, LeavingTheTargetReleasesItAndTheChildrenShowTheGroupsFade) {
  CGfxObjectContainer group;
  group.SetTransformChildren(true);
  group.SetRenderToTarget(true);
  auto first = AddSprite(group, 0, 0);
  auto second = AddSprite(group, 4, 0);
  first->SetTransparency(0.25f);
  group.SetTransparency(0.5f);
  Frame(group);
  ASSERT_EQ(CGfxObjectContainer::render_target, group.GetRenderMode());
  // Taken while the target is alive, as the baseline for the count after its release.
  const int live = graphics.device().LiveDefaultPoolObjects();

  group.SetTransparency(0.0f);
  EXPECT_EQ(CGfxObjectContainer::render_direct, group.GetRenderMode());
  EXPECT_FALSE(group.GetTarget());
  EXPECT_EQ(nullptr, group.GetTargetSprite());
  // Gone once the batch has let go of its texture.
  Frame(group);
  // Exactly one object fewer, the target. The extra frame is needed because the batch may still
  // hold the texture after the group has dropped it.
  EXPECT_EQ(live - 1, graphics.device().LiveDefaultPoolObjects());
  // The group's fade is 0 again, so each child shows just its own transparency, 0.25 and 0.
  EXPECT_FLOAT_EQ(0.25f, first->GetTransparency());
  EXPECT_FLOAT_EQ(0.0f, second->GetTransparency());
}

TEST_F(ContainerTest, AGroupInTheTargetSurvivesADeviceReset) {
  CGfxObjectContainer group;
  group.SetTransformChildren(true);
  group.SetRenderToTarget(true);
  AddSprite(group, 0, 0);
  AddSprite(group, 4, 0);
  group.SetTransparency(0.5f);
  Frame(group);
  // Kept only to compare identity after the reset; the group remains the owner.
  const ITarget* target = group.GetTarget().get();
  ASSERT_NE(nullptr, target);

  graphics.device().SimulateLoss(platform::DeviceResult::DeviceNotReset);
  // The search below should find the reset and the pass that follows it, not the states and clears
  // of the first frame.
  graphics.device().ClearCalls();
  group.Update(1.0f / 60.0f);
  // The reset ran inside the pass's BeginScene; the pass then redrew the target.
  const std::vector<std::string> printed = graphics.device().Printed();
  const auto reset = std::find_if(printed.begin(), printed.end(),
                                  [](const std::string& line) { return line.rfind("Reset(", 0) == 0; });
  ASSERT_NE(printed.end(), reset);
  // Each search starts where the previous one ended, so the test proves the order reset, state,
  // clear, and not merely that all three occur.
  const auto coverage = std::find(reset, printed.end(), "SetRenderState(206, 1)");
  ASSERT_NE(printed.end(), coverage);
  EXPECT_NE(printed.end(), std::find(coverage, printed.end(), "Clear(0x1, 0x0, 1, 0)"));
  // The target object stays the same across the reset, so pointers to it remain valid; its
  // contents are lost and have to be drawn again.
  EXPECT_EQ(target, group.GetTarget().get());
  // The pass must leave the coverage state switched off even when a reset happened inside it, or
  // the drawing after it would be blended differently.
  EXPECT_EQ(0u, graphics.device().State().render[platform::kRsSeparateAlphaBlendEnable]);
  EXPECT_FALSE(graphics.graphics().GetCoverageAlpha());
  Frame(group);
  EXPECT_EQ(target, group.GetTarget().get());
}

TEST_F(ContainerTest, ChildrenFadedDirectlyKeepTheirOwnTransparencyOnceInTheTarget) {
  {
    SCOPED_TRACE("render-to-target allowed during a fade");
    CGfxObjectContainer group;
    group.SetTransformChildren(true);
    auto first = AddRecording(group, 0, 0, 0.1f);
    auto second = AddRecording(group, 10, 0, 0.2f);
    group.SetTransparency(0.5f);
    // Without permission for a target the fade is added to each child: 0.1 + 0.5 = 0.6.
    EXPECT_FLOAT_EQ(0.6f, first->GetTransparency());
    group.SetRenderToTarget(true);
    Frame(group);
    ASSERT_EQ(CGfxObjectContainer::render_target, group.GetRenderMode());
    // Entering the target has to take the group's 0.5 back out of the children, or they would be
    // faded once in the target and again by its sprite.
    EXPECT_FLOAT_EQ(0.1f, first->GetTransparency());
    EXPECT_FLOAT_EQ(0.2f, second->GetTransparency());
  }
  {
    SCOPED_TRACE("a second child added to a one-child group at 0.5");
    CGfxObjectContainer group;
    group.SetTransformChildren(true);
    group.SetRenderToTarget(true);
    auto first = AddRecording(group, 0, 0, 0.1f);
    group.SetTransparency(0.5f);
    Frame(group);
    EXPECT_FLOAT_EQ(0.6f, first->GetTransparency());
    // Adding a child meets the last condition for the target, and the next frame makes the switch
    // with no setter called on the group.
    auto second = AddRecording(group, 10, 0, 0.2f);
    Frame(group);
    ASSERT_EQ(CGfxObjectContainer::render_target, group.GetRenderMode());
    EXPECT_FLOAT_EQ(0.1f, first->GetTransparency());
    EXPECT_FLOAT_EQ(0.2f, second->GetTransparency());
  }
  {
    SCOPED_TRACE("at transparency 1 the children are left alone");
    CGfxObjectContainer group;
    auto first = AddRecording(group, 0, 0, 0.1f);
    group.SetTransparency(0.5f);
    group.SetTransparency(1.0f);
    EXPECT_EQ(CGfxObjectContainer::render_nothing, group.GetRenderMode());
    // Still the 0.6 from the previous step and not 0.1 + 1.0 = 1.1: a group that draws nothing
    // doesn't compose onto its children.
    EXPECT_FLOAT_EQ(0.6f, first->GetTransparency());
  }
}

TEST_F(ContainerTest, PlayRequestsReachEveryChild) {
  CGfxObjectContainer group;
  auto first = AddRecording(group, 0, 0);
  auto second = AddRecording(group, 0, 0);
  group.Play();
  group.Stop();
  group.Restart();
  // Restart arrives at the children as Rewind, after the Play and Stop passed on to each of them.
  EXPECT_EQ((Hooks{"Play", "Stop", "Rewind"}), first->Take());
  EXPECT_EQ((Hooks{"Play", "Stop", "Rewind"}), second->Take());

  EXPECT_FALSE(group.IsPlaying());
  // One playing child is enough for the whole group to count as playing, whether the child plays
  // by itself or, as further down, through one of its effects.
  second->own_playing = true;
  EXPECT_TRUE(group.IsPlaying());
  second->own_playing = false;
  auto effect = std::make_shared<TestEffect>();
  first->AddEffect(effect);
  effect->Play();
  EXPECT_TRUE(group.IsPlaying());

  // The group's own effects restart after the children.
  auto own = std::make_shared<TestEffect>();
  group.AddEffect(own);
  own->Play();
  // Play may already have caused a seek, so the test compares against a baseline instead of a
  // fixed number.
  const int seeks = own->seeks;
  group.Restart();
  EXPECT_EQ(seeks + 1, own->seeks);
}

TEST_F(ContainerTest, AChildThatOutlivesItsGroupNoLongerReportsToIt) {
  std::shared_ptr<PlayingChild> kept;
  std::shared_ptr<PlayingChild> foreign_child;
  RecordingPostEffecter foreign;
  {
    CGfxObjectContainer group;
    kept = AddRecording(group, 5, 5);
    foreign_child = std::make_shared<PlayingChild>();
    // Adding the child must not replace a receiver it already has; the check after the block
    // relies on that.
    foreign_child->SetPostEffecter(&foreign);
    group.AddChild(foreign_child);
    group.SetPosition(10, 0);
  }
  // The dying group clears only the links that point to itself. Left in place, this one would
  // dangle and the SetPosition below would report to a destroyed object, while the foreign
  // receiver is still alive and has to stay.
  EXPECT_EQ(nullptr, kept->GetPostEffecter());
  EXPECT_EQ(&foreign, foreign_child->GetPostEffecter());
  kept->SetPosition(1, 1);
  kept->Update(0.1f);
  Frame(*kept);
  // The group's offset of 10 is gone too: the child shows its own position alone.
  EXPECT_EQ(core::vec2(1, 1), kept->GetPosition());
}

TEST_F(ContainerTest, AClonesChildrenReportToTheClone) {
  // Held by pointer so that it can be destroyed before the clone is used.
  auto source = std::make_unique<CGfxObjectContainer>();
  source->SetTransformChildren(true);
  source->SetOrigin(1, 2);
  source->SetPosition(100, 0);
  AddRecording(*source, 5, 5);
  AddRecording(*source, 6, 6);
  const std::shared_ptr<AGfxObject> copy = source->Clone();
  auto& clone = static_cast<CGfxObjectContainer&>(*copy);
  EXPECT_EQ(core::vec2(1, 2), clone.GetOrigin());
  EXPECT_TRUE(clone.IsTransformingChildren());
  ASSERT_EQ(2u, clone.GetChildCount());
  // Copied children that kept the source as their receiver would point to a destroyed group after
  // the reset below.
  for (const auto& child : clone.GetChildren()) EXPECT_EQ(&clone, child->GetPostEffecter());
  source.reset();

  clone.SetPosition(10, 0);
  Frame(clone);
  // Own position less the origin plus the clone's position: (5 - 1 + 10, 5 - 2 + 0) = (14, 3). The
  // source's 100 leaves no trace.
  EXPECT_EQ(core::vec2(14, 3), clone.GetChild(0)->GetPosition());
  EXPECT_EQ(core::vec2(15, 4), clone.GetChild(1)->GetPosition());
}

}  // namespace
}  // namespace zant::test
