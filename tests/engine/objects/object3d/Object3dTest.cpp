// 3D objects over the bridge device: frame playback, transparency, camera, textures, the
// fitted scroll, and what happens on bad meshes, degenerate sizes and destruction.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>
#include <irrlicht.h>

#include "MeshMaker.h"
#include "Object3dWorld.h"
#include "core/random.h"
#include "kernel/kernel.h"
#include "objects/AnimationFlags.h"
#include "objects/CGfxObject3d.h"
#include "objects/CIrrTexture.h"
#include "objects/CScroll3d.h"
#include "objects/FrameAnimationState.h"

namespace zant::test {
namespace {

// AddTenFrameMesh must register this name before an object is built from it; the four names below
// are used without any test adding them.
constexpr char kTenFrames[] = "Meshes/ten_frames";
constexpr char kScroll[] = "Meshes/scroll.b3d";
constexpr char kFrame[] = "Meshes/scroll_frame.obj";
constexpr char kPlane[] = "Meshes/scroll_plane.obj";
constexpr char kPyramid[] = "Meshes/pyramid.obj";

class Object3dTest : public ::testing::Test {
protected:
  // Each test gets a fresh world, so meshes, log lines and scene nodes of one test cannot reach
  // the next. Tests that read recorded draws use Object3dDrawTest, which passes true.
  Object3dWorld world{false};
};

// The frame the node shows, in mesh frames, where GetFrame counts sixteen steps to each of them.
// The object must have loaded its mesh: a failed load leaves no node to ask.
float MeshFrame(const CGfxObject3d& object) { return object.GetSceneNode()->getFrameNr(); }

TEST_F(Object3dTest, FrameStateStepsSixteenTimesPerMeshFrame) {
  world.AddTenFrameMesh(kTenFrames);
  struct Row {
    float dt;
    float mesh_frame;
  };
  // Ten mesh frames make 160 steps at 480 a second. 0.11 s is 52.8 steps, cut to 52, and 52 / 16 =
  // 3.25; 0.105 s is 50.4 steps, cut to 50, which gives 3.125.
  for (const Row& row : {Row{0.11f, 3.25f}, Row{0.105f, 3.125f}}) {
    CGfxObject3d object(kTenFrames, "", 0, 0, 0, 0, 0);
    ASSERT_NE(object.GetFrameState(), nullptr);
    EXPECT_EQ(object.GetFrameState()->frame_count, 160u);
    EXPECT_FLOAT_EQ(object.GetFrameState()->frame_time, 1.0f / 480.0f);
    object.PlayAnimation();
    object.Update(row.dt);
    EXPECT_FLOAT_EQ(MeshFrame(object), row.mesh_frame) << row.dt;
  }
  CGfxObject3d object(kTenFrames, "", 0, 0, 0, 0, 0);
  // A frame past the end wraps: 170 - 160 = 10, which the node shows as 10 / 16 = 0.625. The
  // Update of zero time adds no step of its own.
  object.SetFrame(170);
  EXPECT_EQ(object.GetFrame(), 10u);
  object.Update(0);
  EXPECT_FLOAT_EQ(MeshFrame(object), 0.625f);
}

TEST_F(Object3dTest, BackwardWhileStoppedWaitsForThePlayAndWhilePlayingTurnsAtOnce) {
  world.AddTenFrameMesh(kTenFrames);
  CGfxObject3d stopped(kTenFrames, "", 0, 0, 0, 0, 0);
  stopped.SetAnimationMode(animation::BACKWARD);
  EXPECT_EQ(stopped.GetFrame(), 0u);  // chosen by the flags held before
  // Play chooses the start again, now with BACKWARD in force, so it begins at the last of the 160
  // steps.
  stopped.PlayAnimation();
  EXPECT_EQ(stopped.GetFrame(), 159u);
  EXPECT_EQ(stopped.GetFrameState()->direction, -1);

  CGfxObject3d playing(kTenFrames, "", 0, 0, 0, 0, 0);
  playing.SetAnimationMode(animation::LOOP);
  playing.PlayAnimation();
  // Half a step beyond the tenth keeps the sum away from a step's edge, where float rounding could
  // give 9 or 10.
  playing.Update(10.5f / 480.0f);
  EXPECT_EQ(playing.GetFrame(), 10u);
  playing.SetAnimationMode(animation::LOOP | animation::BACKWARD);
  // Turning round during play keeps the current frame; only the direction changes, and the next
  // step goes from 10 to 9.
  EXPECT_EQ(playing.GetFrame(), 10u);
  EXPECT_EQ(playing.GetFrameState()->direction, -1);
  playing.Update(1.0f / 480.0f);
  EXPECT_EQ(playing.GetFrame(), 9u);
}

TEST_F(Object3dTest, DurationIsAThirdOfASecondAndTwiceLessTwoStepsWithPingPong) {
  world.AddTenFrameMesh(kTenFrames);
  CGfxObject3d object(kTenFrames, "", 0, 0, 0, 0, 0);
  EXPECT_FLOAT_EQ(object.GetAnimationDuration(), 1.0f / 3.0f);
  object.SetAnimationMode(animation::PINGPONG);
  // There and back the two end frames are shown once each: 2 × 160 - 2 = 318 steps, or 0.6625 s at
  // 480 a second.
  EXPECT_FLOAT_EQ(object.GetAnimationDuration(), 2.0f / 3.0f - 2.0f / 480.0f);
}

TEST_F(Object3dTest, TransparencyWritesOnlyTheAlphaByteOfEveryMaterialColour) {
  CGfxObject3d object(kScroll, "", 0, 0, 0, 0, 0);
  irr::scene::IAnimatedMeshSceneNode* node = object.GetSceneNode();
  ASSERT_EQ(node->getMaterialCount(), 2u);
  // Three different colour bytes, so that a write to the wrong byte or a swap of two shows up in
  // the check on 0x0a141e below.
  node->getMaterial(1).EmissiveColor = irr::video::SColor(7, 10, 20, 30);
  struct Row {
    float transparency;
    irr::u32 alpha;
  };
  // Alpha is 255 × (1 - transparency), rounded: 0.5 gives 127.5 and so 128. Values outside 0 to 1
  // are clamped first, so -0.5 acts as 0 and 2 acts as 1.
  for (const Row& row : {Row{-0.5f, 255}, Row{0.0f, 255}, Row{0.5f, 128}, Row{1.0f, 0}, Row{2.0f, 0}}) {
    // Each row starts from another value, so that every row is a change.
    object.SetTransparency(0.25f);
    object.SetTransparency(row.transparency);
    for (irr::u32 m = 0; m < node->getMaterialCount(); ++m) {
      const irr::video::SMaterial& material = node->getMaterial(m);
      for (const irr::video::SColor& colour :
           {material.AmbientColor, material.DiffuseColor, material.EmissiveColor, material.SpecularColor})
        EXPECT_EQ(colour.getAlpha(), row.alpha) << row.transparency << " material " << m;
    }
    EXPECT_EQ(node->getMaterial(1).EmissiveColor.color & 0xffffffu, 0x0a141eu);
  }
}

TEST(Object3dFree, WrapAngleBringsAnglesIntoOneTurn) {
  struct Row {
    float in, out;
  };
  // Whole turns are taken off or added: 725 - 720 = 5 and -30 + 360 = 330. The range includes both
  // ends, as 360 stays 360 and does not become 0.
  for (const Row& row : {Row{725, 5}, Row{-30, 330}, Row{360, 360}, Row{0, 0}, Row{-720, 0}})
    EXPECT_FLOAT_EQ(WrapAngle(row.in), row.out) << row.in;
  // Far values and infinities end.
  EXPECT_GE(WrapAngle(1e30f), 0.0f);
  // At 1e30 a float cannot register a change of 360, so taking off one turn at a time would never
  // finish; returning at all is part of the check. Infinity comes back as infinity, not as NaN.
  EXPECT_TRUE(std::isinf(WrapAngle(INFINITY)));
}

TEST(Object3dFree, FrameStateStartAndRandomStartFollowTheSpriteRules) {
  FrameAnimationState state(8u, 30u);
  EXPECT_FLOAT_EQ(state.frame_time, 1.0f / 30.0f);
  state.flags = animation::FINITELOOP;
  // A finite loop of zero rounds has nothing to play, so Start leaves the state stopped.
  state.loops = 0;
  state.Start();
  EXPECT_FALSE(state.playing);
  // From a fixed start the cycle ends at the frame before it.
  state.flags = animation::FIXEDSTART | animation::FINITELOOP;
  state.loops = 1;
  state.start_frame = 5;
  state.Start();
  EXPECT_EQ(state.current_frame, 5u);
  // From 5 the cycle runs 5, 6, 7, 0, 1, 2, 3, 4. Seven and a half steps reach 4 with the state
  // still playing; the next step completes the round, and the frame stays at 4 instead of going
  // back to 5.
  state.Update(7.5f / 30.0f);
  EXPECT_TRUE(state.playing);
  EXPECT_EQ(state.current_frame, 4u);
  state.Update(1.0f / 30.0f);
  EXPECT_FALSE(state.playing);
  EXPECT_EQ(state.current_frame, 4u);
  // A random start comes from the engine's seeded generator.
  state.flags = animation::RANDOMSTART;
  core::SeedRandom(1234);
  // No particular frame is expected, only that the same seed gives the same one; a generator other
  // than the one SeedRandom sets would break this.
  state.ChooseStartFrame(true);
  const unsigned first = state.start_frame;
  core::SeedRandom(1234);
  state.ChooseStartFrame(true);
  EXPECT_EQ(state.start_frame, first);
  EXPECT_EQ(state.current_frame, first);
  // With no frames there is none to start on, so Start must not set the state playing.
  FrameAnimationState empty(0u, 30u);
  empty.Start();
  EXPECT_FALSE(empty.playing);
}

TEST_F(Object3dTest, GettersFollowPlayPauseSetFramePlay) {
  world.AddTenFrameMesh(kTenFrames);
  CGfxObject3d object(kTenFrames, "", 0, 0, 0, 0, 0);
  EXPECT_FALSE(object.IsAnimationPlaying());
  EXPECT_FALSE(object.IsAnimationPaused());
  object.PlayAnimation();
  object.Update(3.5f / 480.0f);
  EXPECT_TRUE(object.IsAnimationPlaying());
  EXPECT_EQ(object.GetFrame(), 3u);
  object.PauseAnimation();
  EXPECT_FALSE(object.IsAnimationPlaying());
  EXPECT_TRUE(object.IsAnimationPaused());
  object.Update(1.0f);
  EXPECT_EQ(object.GetFrame(), 3u);
  // Setting a frame by hand neither resumes the animation nor ends the pause.
  object.SetFrame(40);
  EXPECT_EQ(object.GetFrame(), 40u);
  EXPECT_TRUE(object.IsAnimationPaused());
  object.PlayAnimation();  // from the start frame again
  EXPECT_TRUE(object.IsAnimationPlaying());
  EXPECT_FALSE(object.IsAnimationPaused());
  EXPECT_EQ(object.GetFrame(), 0u);
  // IsPlaying is not the animation's getter: it stays false here although IsAnimationPlaying has
  // just been true.
  EXPECT_FALSE(object.IsPlaying());
  // A 3D object cannot be cloned, so a caller that clones objects in general has to handle null.
  EXPECT_EQ(object.Clone(), nullptr);
}

TEST_F(Object3dTest, CameraFramesTheBoxAtTheGoldenPlace) {
  world.AddFile("Meshes/box.obj", mesh::MakeBoxObj(256, 128, 20));
  CGfxObject3d object("Meshes/box.obj", "", 0, 0, 0, 0, 0);
  irr::scene::ICameraSceneNode* camera = object.GetCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_NEAR(camera->getAbsolutePosition().X, 0.0f, 1e-4f);
  EXPECT_NEAR(camera->getAbsolutePosition().Y, 0.0f, 1e-4f);
  // The distance is 1.5 × (half the height / tan(half the view angle) + half the depth): 1.5 × (64
  // / 0.7668 + 10) is about 140.2, on the negative z side looking at the origin.
  EXPECT_NEAR(camera->getAbsolutePosition().Z, -140.1956f, 1e-3f);
  EXPECT_TRUE(camera->getTarget().equals({0, 0, 0}, 1e-5f));
  // The aspect is that of the box, 256 / 128, and the base size below is the box's own too.
  EXPECT_FLOAT_EQ(camera->getAspectRatio(), 2.0f);
  EXPECT_FLOAT_EQ(camera->getFOV(), 1.3083334f);
  EXPECT_FLOAT_EQ(object.GetBaseWidth(), 256.0f);
  EXPECT_FLOAT_EQ(object.GetBaseHeight(), 128.0f);
  // Lighting on, and the two lights' directions as set, never reset by a registration.
  EXPECT_TRUE(object.GetSceneNode()->getMaterial(0).Lighting);
  object.Render();
  irr::video::IVideoDriver* driver = world.device()->getVideoDriver();
  // Lights left in the driver would add to those of the next object drawn.
  EXPECT_EQ(driver->getDynamicLightCount(), 0u);  // emptied after the draw
}

TEST_F(Object3dTest, SetTextureTakesMaterialsOnlyAndFreesWhatItReplaces) {
  CGfxObject3d object(kScroll, "", 0, 0, 0, 0, 0);
  texture_ptr first = world.graphics().CreateTexture(64, 32);
  texture_ptr second = world.graphics().CreateTexture(64, 32);
  ASSERT_TRUE(first && second);
  const int before = References(first.get());
  object.SetTexture(0, first);
  object.SetTexture(1, second);  // the last material
  // The mesh has two materials, so valid indices are 0 and 1. Had this call been accepted, a
  // second reference to the first texture would fail the count below.
  object.SetTexture(2, first);   // the count itself: ignored
  EXPECT_EQ(References(first.get()), before + 1);
  irr::video::ITexture* layer = object.GetSceneNode()->getMaterial(0).getTexture(0);
  ASSERT_NE(layer, nullptr);
  // The material layer holds a wrapper around the engine's texture, not a copy of it, so the
  // pointer inside must be the very same.
  EXPECT_EQ(dynamic_cast<ITextureWrapper*>(layer)->GetEngineTexture().get(), first.get());
  EXPECT_EQ(
      dynamic_cast<ITextureWrapper*>(object.GetSceneNode()->getMaterial(1).getTexture(0))->GetEngineTexture().get(),
      second.get());
  // Replaced: the old wrapper goes, with its reference.
  object.SetTexture(0, second);
  // Only the test's own references remain, which shows that the object keeps no list of the
  // textures it once had.
  EXPECT_EQ(References(first.get()), before);
}

TEST_F(Object3dTest, WrapperSizesAreTheEngineTexturesSwapped) {
  // A loaded 40 × 20 image lies in a 64 × 32 texture.
  texture_ptr texture = world.graphics().CreateTexture(64, 32);
  CIrrTexture made(texture);
  EXPECT_EQ(made.getOriginalSize(), irr::core::dimension2d<irr::u32>(64, 32));
  // The image size is asked of the texture, not written as a number, because this test does not
  // fix how the graphics manager reports it.
  EXPECT_EQ(made.getSize(), irr::core::dimension2d<irr::u32>(static_cast<irr::u32>(texture->GetImageWidth()),
                                                             static_cast<irr::u32>(texture->GetImageHeight())));
  // 64 pixels of 4 bytes each; the pitch follows the texture's width, not the image's.
  EXPECT_EQ(made.getPitch(), 256u);
  EXPECT_EQ(static_cast<int>(made.getDriverType()), 7);
  EXPECT_EQ(made.getColorFormat(), irr::video::ECF_A8R8G8B8);
  EXPECT_FALSE(made.hasMipMaps());
  EXPECT_FALSE(made.isRenderTarget());
  EXPECT_EQ(made.getName().getPath(), "");
  EXPECT_NE(made.lock(irr::video::ETLM_READ_WRITE), nullptr);
  made.unlock();
  // There are no mip maps, so a lock on any level but 0 gives null.
  EXPECT_EQ(made.lock(irr::video::ETLM_READ_ONLY, 1), nullptr);

  // A wrapper around no texture must answer every query with zero or null, and unlock must bear
  // being called with nothing locked.
  CIrrTexture empty(nullptr);
  EXPECT_EQ(empty.getOriginalSize(), irr::core::dimension2d<irr::u32>(0, 0));
  EXPECT_EQ(empty.getSize(), irr::core::dimension2d<irr::u32>(0, 0));
  EXPECT_EQ(empty.getPitch(), 0u);
  EXPECT_EQ(empty.lock(), nullptr);
  empty.unlock();
}

TEST(Object3dWrapper, SizesAreSwappedAgainstTheEngineTexturesImageSize) {
  // A texture whose image is smaller than its surface, so that the two sizes differ and an
  // exchange between them cannot go unnoticed.
  class PaddedTexture : public MemoryTexture {
  public:
    PaddedTexture() : MemoryTexture(64, 32) {}
    const core::int_size& GetImageSize() const override { return _image; }
    int GetImageWidth() const override { return 40; }
    int GetImageHeight() const override { return 20; }
    const std::string& GetName() const override { return _name; }
    // A cached (named) texture is never written.
    void* Lock(bool read_only, int x, int y, int w, int h) override {
      return read_only ? MemoryTexture::Lock(read_only, x, y, w, h) : nullptr;
    }

  private:
    core::int_size _image{40, 20};
    std::string _name = "cached.png";
  };
  texture_ptr texture(new PaddedTexture());
  CIrrTexture wrapper(texture);
  // Irrlicht means the image by the original size and the surface by the size; the wrapper answers
  // the other way round, and code that reads either must count on that.
  EXPECT_EQ(wrapper.getOriginalSize(), irr::core::dimension2d<irr::u32>(64, 32));
  EXPECT_EQ(wrapper.getSize(), irr::core::dimension2d<irr::u32>(40, 20));
  // The wrapper passes the lock mode on: a write lock is refused by the named texture and comes
  // back as null, while a read-only one succeeds.
  EXPECT_EQ(wrapper.lock(irr::video::ETLM_WRITE_ONLY), nullptr);
  EXPECT_NE(wrapper.lock(irr::video::ETLM_READ_ONLY), nullptr);
  wrapper.unlock();
  EXPECT_EQ(wrapper.GetEngineTexture().get(), texture.get());
}

TEST_F(Object3dTest, ScrollScalesTheCachedCoordinatesForItsLifeAndCentresItself) {
  irr::scene::IMeshBuffer* buffer = nullptr;
  float u_before = 0, v_before = 0;
  irr::u32 probe = 0;
  {
    CScroll3d scroll(kScroll, kFrame, kPlane, 512, 512, 256, 256);
    // The scale is the shown size over the texture's size, 256 / 512 on each axis.
    EXPECT_FLOAT_EQ(scroll.GetTexCoordScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(scroll.GetTexCoordScaleY(), 0.5f);
    EXPECT_FALSE(scroll.IsVisible());
    // The frame box is the screen's size: the scroll stands at the origin.
    EXPECT_FLOAT_EQ(scroll.GetBaseWidth(), 1024.0f);
    EXPECT_FLOAT_EQ(scroll.GetBaseHeight(), 768.0f);
    EXPECT_FLOAT_EQ(scroll.GetX(), 0.0f);
    EXPECT_FLOAT_EQ(scroll.GetY(), 0.0f);
    buffer = scroll.GetSceneNode()->getMesh()->getMeshBuffer(0);
    for (irr::u32 i = 0; i < buffer->getVertexCount(); ++i)
      if (buffer->getTCoords(i).X > 0.9f && buffer->getTCoords(i).X <= 0.5f) probe = i;
    // Looks for the corner that lay at (1, 1) before the constructor halved the coordinates. If no
    // vertex matched, probe would stay at 0, and the checks on u_before and v_before guard against
    // that.
    for (irr::u32 i = 0; i < buffer->getVertexCount(); ++i)
      if (buffer->getTCoords(i).X == 0.5f && buffer->getTCoords(i).Y == 0.5f) probe = i;
    u_before = buffer->getTCoords(probe).X;
    v_before = buffer->getTCoords(probe).Y;
    EXPECT_FLOAT_EQ(u_before, 0.5f);
    EXPECT_FLOAT_EQ(v_before, 0.5f);
    // The buffer is read after the scroll is gone, so the test takes a reference of its own, given
    // back by the drop at the end.
    buffer->grab();
  }
  // The mesh is cached and shared, so the destructor has to undo the scaling; otherwise the next
  // scroll over this file would start from halved coordinates.
  EXPECT_FLOAT_EQ(buffer->getTCoords(probe).X, 1.0f);
  EXPECT_FLOAT_EQ(buffer->getTCoords(probe).Y, 1.0f);
  buffer->drop();
}

TEST_F(Object3dTest, ScrollNodeScaleMatchesTheGoldenValues) {
  // Computed once outside the code from the camera's projection of the plane's corners:
  // frame box 1024 × 768 × 256, camera at z = -1.5 × (384 / tan(0.6541667) + 128).
  CScroll3d scroll(kScroll, kFrame, kPlane, 1024, 512, 512, 256);
  const float* scale = scroll.GetNodeScale();
  // With tan(0.6541667) near 0.7668, d is about 500.8 and the depth 943.2, so one unit covers
  // about 0.531 pixels. The 256 unit wide plane must cover 512 pixels: 512 / (256 × 0.531) is
  // about 3.767.
  const double d = 384.0 / std::tan(1.3083334 / 2.0);
  const double depth = 1.5 * (d + 128.0);  // from the camera to the plane
  const double pixels_per_unit_y = 384.0 / (depth * std::tan(1.3083334 / 2.0));
  const double pixels_per_unit_x = pixels_per_unit_y;  // aspect 4:3 on a 4:3 viewport
  EXPECT_NEAR(scale[0], 512.0 / (256.0 * pixels_per_unit_x), 1e-3);
  EXPECT_NEAR(scale[1], 256.0 / (128.0 * pixels_per_unit_y), 1e-3);
  // The plain numbers stand beside the formula so that a mistake shared by formula and code still
  // fails.
  EXPECT_NEAR(scale[0], 3.7668f, 1e-3f);
  EXPECT_NEAR(scale[1], 3.7668f, 1e-3f);
  EXPECT_FLOAT_EQ(scale[2], 1.0f);
  EXPECT_TRUE(scroll.GetSceneNode()->getScale().equals({scale[0], scale[1], 1.0f}));
  // A plain object's node scale is zero.
  CGfxObject3d plain(kPyramid, "", 0, 0, 0, 0, 0);
  EXPECT_FLOAT_EQ(plain.GetNodeScale()[0], 0.0f);
}

TEST_F(Object3dTest, ScrollsOverOneMeshShareItsCoordinatesAndEachTakesBackItsOwn) {
  irr::scene::IMeshBuffer* buffer = nullptr;
  irr::u32 corner = 0;
  auto a = std::make_unique<CScroll3d>(kScroll, kFrame, kPlane, 1024, 1024, 512, 256);
  buffer = a->GetSceneNode()->getMesh()->getMeshBuffer(0);
  // Moves on whenever either coordinate is larger, so it ends at a vertex that has both maxima,
  // since nothing can replace that one. Before any scaling this is the (1, 1) corner.
  for (irr::u32 i = 0; i < buffer->getVertexCount(); ++i)
    if (buffer->getTCoords(i).X > buffer->getTCoords(corner).X ||
        buffer->getTCoords(i).Y > buffer->getTCoords(corner).Y)
      corner = i;
  EXPECT_FLOAT_EQ(buffer->getTCoords(corner).X, 0.5f);
  EXPECT_FLOAT_EQ(buffer->getTCoords(corner).Y, 0.25f);
  // The game's pattern: a new scroll built, then the old one dropped.
  CScroll3d b(kScroll, kFrame, kPlane, 1024, 1024, 256, 512);
  // While both live the corner is at (0.5 × 0.25, 0.25 × 0.5) = (0.125, 0.125). Dividing by the
  // old scroll's own factors leaves (0.25, 0.5). Putting back a copy saved before scaling would
  // wipe out the new scroll's share.
  a.reset();
  EXPECT_FLOAT_EQ(buffer->getTCoords(corner).X, 0.25f);
  EXPECT_FLOAT_EQ(buffer->getTCoords(corner).Y, 0.5f);
}

// ---- Destruction

TEST_F(Object3dTest, DestroyedObjectsLeaveNothingInTheScene) {
  // The root must be empty beforehand, so that any child counted after the loops belongs to an
  // object that failed to remove it.
  const size_t before = world.RootChildren();
  EXPECT_EQ(before, 0u);
  for (int i = 0; i < 100; ++i) {
    CScroll3d scroll(kScroll, kFrame, kPlane, 1024, 1024, 512, 256);
    scroll.SetTexture(0, world.graphics().CreateTexture(16, 16));
  }
  for (int i = 0; i < 100; ++i) CGfxObject3d object(kPyramid, "", 0, 0, 0, 0, 0);
  EXPECT_EQ(world.RootChildren(), 0u);
  // The scene manager remembers the active camera apart from the node tree, so a destroyed object
  // has to clear that as well.
  EXPECT_EQ(world.scene()->getActiveCamera(), nullptr);
}

TEST_F(Object3dTest, AnObjectThatOutlivesTheDeviceTouchesNothingOfIt) {
  auto object = std::make_unique<CScroll3d>(kScroll, kFrame, kPlane, 1024, 1024, 512, 256);
  texture_ptr texture = world.graphics().CreateTexture(16, 16);
  object->SetTexture(0, texture);
  object->SetVisible(true);
  object->Render();
  // From here on the object's node and camera belong to a scene that no longer exists. Update,
  // Render and the destructor must each notice this; nothing is asserted, a failure shows as a
  // crash or a sanitizer report.
  world.Shutdown();
  object->Update(0.1f);
  object->Render();
  object.reset();  // under ASan: no use of the freed scene
}

// ---- Bad meshes

struct BadMeshRow {
  const char* name;
  std::string bytes;
  // False adds no file at all, so the read itself fails; an empty file, by contrast, is found and
  // then fails to parse.
  bool present;
};

std::vector<BadMeshRow> BadMeshRows() {
  const std::string scroll = mesh::MakeScrollB3d(mesh::ScrollShape());
  std::string wrong_magic = scroll;
  // Four bytes for four, so everything after the magic stays where it was and only the magic can
  // be the reason for refusal.
  wrong_magic.replace(0, 4, "BB4D");
  return {
      {"Meshes/missing.obj", "", false},
      {"Meshes/empty.obj", "", true},
      {"Meshes/garbage.obj", "\x01\x02garbage\xff\xfe\n\n\x7f", true},
      {"Meshes/garbage.b3d", "\x01\x02garbage\xff\xfe\n\n\x7f", true},
      {"Meshes/garbage.xyz", "v 0 0 0\nf 1 1 1\n", true},
      {"Meshes/magic.b3d", wrong_magic, true},
      {"Meshes/header.b3d", scroll.substr(0, 12), true},
      {"Meshes/half.b3d", scroll.substr(0, scroll.size() / 2), true},
  };
}

TEST_F(Object3dTest, AMeshThatCannotBeLoadedMakesAnInertObjectThatStillPlaysItsFrames) {
  for (const BadMeshRow& row : BadMeshRows()) {
    SCOPED_TRACE(row.name);
    if (row.present) world.AddFile(row.name, row.bytes);
    CScroll3d scroll(row.name, kFrame, kPlane, 1024, 1024, 512, 256);
    CGfxObject3d object(row.name, "", 10, 10, 0, 0, 0);
    EXPECT_TRUE(world.Logged("Error", std::string("Error: can't load mesh ") + row.name + "."));
    // Both classes go through the same calls, as the scroll's constructor does extra work on the
    // mesh, the fit and the texture coordinates, that must cope with a missing node.
    for (CGfxObject3d* inert : {static_cast<CGfxObject3d*>(&scroll), &object}) {
      EXPECT_EQ(inert->GetSceneNode(), nullptr);
      EXPECT_EQ(inert->GetFrameState(), nullptr);
      inert->SetTexture(0, world.graphics().CreateTexture(16, 16));
      inert->SetVisible(true);
      inert->SetTransparency(0.5f);
      inert->Render();
      // The game's appear: mode, play, and an end after 30 frames at 30 per second.
      inert->SetAnimationMode(0);
      inert->PlayAnimation();
      EXPECT_TRUE(inert->IsAnimationPlaying());
      EXPECT_FLOAT_EQ(inert->GetAnimationDuration(), 1.0f);
      // Thirty updates would be exactly one second on paper; the 31st absorbs the rounding of the
      // summed 1/30 steps. Code that waits for the animation's end therefore gets it even without
      // a mesh.
      for (int i = 0; i < 31; ++i) inert->Update(1.0f / 30.0f);
      EXPECT_FALSE(inert->IsAnimationPlaying());
      EXPECT_EQ(inert->GetFrame(), 29u);
    }
    // Both objects are still alive here, so a failed load must not have left a node or camera
    // behind even for their lifetime.
    EXPECT_EQ(world.RootChildren(), 0u);
  }
}

// A file that claims more bytes than the library's signed length can hold.
class HugeReadData : public IReadData, public core::referrable {
public:
  // Both bases bring reference counting, so the interface's calls are led to the one counter in
  // referrable.
  int AddRef() override { return referrable::AddRef(); }
  int Release() override { return referrable::Release(); }
  const void* GetData() override { return _bytes; }
  // 2^31 is one more than a signed 32-bit length can hold and would turn negative there. Only 16
  // bytes really exist, so the size has to be refused before anything is read.
  unsigned GetSize() override { return 0x80000000u; }
  unsigned GetPosition() override { return 0; }
  void Cache(bool) override {}
  bool Seek(long, int) override { return false; }
  unsigned Read(void*, unsigned) override { return 0; }

private:
  char _bytes[16] = "v 0 0 0";
};

class HugeFileSystem : public MemoryFileSystem {
public:
  // Only the one name is answered with the huge file; every other read goes on to the memory file
  // system.
  read_data_ptr ReadFile(const char* name) override {
    return std::string(name) == "Meshes/huge.obj" ? read_data_ptr(new HugeReadData())
                                                  : MemoryFileSystem::ReadFile(name);
  }
};

TEST_F(Object3dTest, AMemoryFileAboveTheSignedLengthIsRefused) {
  HugeFileSystem huge;
  bool alive = true;
  // The slot is about to point at two locals of this test, so the previous file system must be put
  // back before they go out of scope. The check in between is an EXPECT, since an ASSERT would
  // return past the restore.
  const core::singleton_ptr<IFileSystem> previous = kernel::fs.Slot();
  kernel::fs.Set(core::singleton_ptr<IFileSystem>(&huge, &alive));
  {
    CGfxObject3d object("Meshes/huge.obj", "", 0, 0, 0, 0, 0);
    EXPECT_EQ(object.GetSceneNode(), nullptr);
  }
  kernel::fs.Set(previous);
  EXPECT_TRUE(world.Logged("Error", "Error: can't load mesh Meshes/huge.obj."));
}

TEST_F(Object3dTest, AFailedFrameOrReferenceFileIsLoggedAndLeavesTheDefaults) {
  CGfxObject3d framed(kPyramid, "Meshes/none.obj", 0, 0, 0, 0, 0);
  EXPECT_TRUE(world.Logged("Error", "Error: can't load mesh Meshes/none.obj."));
  ASSERT_NE(framed.GetSceneNode(), nullptr);
  // Without a frame mesh the size comes from the object's own mesh, which is still loaded and
  // usable.
  EXPECT_FLOAT_EQ(framed.GetBaseWidth(), 256.0f);  // the pyramid's own box
  EXPECT_FLOAT_EQ(framed.GetBaseHeight(), 256.0f);

  CScroll3d unfitted(kScroll, kFrame, "Meshes/none_plane.obj", 1024, 1024, 512, 256);
  EXPECT_TRUE(world.Logged("Error", "Error: can't load mesh Meshes/none_plane.obj."));
  // The fit needs the reference plane to measure; without it the node keeps its unscaled size.
  EXPECT_TRUE(unfitted.GetSceneNode()->getScale().equals({1, 1, 1}));
}

// ---- Degenerate boxes and sizes

TEST_F(Object3dTest, DegenerateBoxesAndSizesFallBackToScaleOne) {
  world.AddFile("Meshes/flat.obj", mesh::MakePlaneObj(256, 0));
  world.AddFile("Meshes/thin.obj", mesh::MakePlaneObj(0, 128));
  CGfxObject3d flat("Meshes/flat.obj", "", 0, 0, 0, 0, 0);
  ASSERT_NE(flat.GetCamera(), nullptr);
  // 256 / 0 has no usable ratio, so the camera takes 1.
  EXPECT_FLOAT_EQ(flat.GetCamera()->getAspectRatio(), 1.0f);

  // A reference with no width gives no x scale; its height still fits.
  {
    CScroll3d thin(kScroll, kFrame, "Meshes/thin.obj", 1024, 1024, 512, 256);
    EXPECT_FLOAT_EQ(thin.GetNodeScale()[0], 1.0f);
    EXPECT_GT(thin.GetNodeScale()[1], 1.0f);
  }

  struct SizeRow {
    int texture_width, texture_height, width, height;
  };
  // One bad number switches off the scaling on both axes: with a texture width of 0, the height
  // alone would give 256 / 512 = 0.5, yet both factors are 1.
  for (const SizeRow& row :
       {SizeRow{0, 512, 256, 256}, SizeRow{512, -1, 256, 256}, SizeRow{512, 512, 0, 256}, SizeRow{512, 512, 256, -5}}) {
    SCOPED_TRACE(testing::Message() << row.texture_width << " " << row.texture_height << " " << row.width << " "
                                    << row.height);
    irr::scene::IMeshBuffer* buffer = nullptr;
    {
      CScroll3d scroll(kScroll, kFrame, kPlane, row.texture_width, row.texture_height, row.width, row.height);
      EXPECT_FLOAT_EQ(scroll.GetTexCoordScaleX(), 1.0f);
      EXPECT_FLOAT_EQ(scroll.GetTexCoordScaleY(), 1.0f);
      EXPECT_TRUE(std::isfinite(scroll.GetNodeScale()[0]) && std::isfinite(scroll.GetNodeScale()[1]));
      buffer = scroll.GetSceneNode()->getMesh()->getMeshBuffer(0);
      buffer->grab();
    }
    // The cached mesh is unharmed.
    float largest = 0;
    // Read after the destructor has run: neither the scaling nor its undoing may have multiplied
    // or divided the shared coordinates by a zero, negative or infinite factor.
    for (irr::u32 i = 0; i < buffer->getVertexCount(); ++i) largest = std::fmax(largest, buffer->getTCoords(i).X);
    EXPECT_FLOAT_EQ(largest, 1.0f);
    buffer->drop();
  }
}

// ---- Draws, on the recording graphics double

class Object3dDrawTest : public ::testing::Test {
protected:
  Object3dWorld world{true};
};

// Starts inside out, so the first vertex sets all four edges; with no vertices the left stays
// greater than the right.
struct ScreenSpan {
  float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
};

// The drawn vertices through the transforms and the viewport the recorder saw.
ScreenSpan DrawnSpan(const RecordingGraphics& graphics, float vx, float vy, float vw, float vh) {
  ScreenSpan span;
  // Takes the last view, world and projection set and applies them to every recorded draw, so the
  // record must hold the draws of a single object's frame.
  const core::matrix& view = graphics.transforms[1].back();
  const core::matrix& world = graphics.transforms[2].back();
  const core::matrix& projection = graphics.transforms[3].back();
  for (const RecordedDraw& draw : graphics.draws) {
    // Relies on vertices of 32 bytes that begin with three position floats; the rest of each is
    // skipped.
    const size_t stride = 32;
    for (size_t at = 0; at + stride <= draw.vertices.size(); at += stride) {
      float p[4];
      std::memcpy(p, draw.vertices.data() + at, 12);
      p[3] = 1;
      // Positions are row vectors multiplied from the left, so the order is world, view,
      // projection; any other order gives wrong screen places.
      for (const core::matrix* m : {&world, &view, &projection}) {
        float out[4] = {0, 0, 0, 0};
        for (int c = 0; c < 4; ++c)
          for (int r = 0; r < 4; ++r) out[c] += p[r] * m->m[r][c];
        // The result is copied back only when all four columns are done, as each of them still
        // reads the old p.
        std::memcpy(p, out, sizeof(out));
      }
      // After the division by w, -1 to 1 maps to the viewport's width: 0 lands at 512 of 1024. The
      // y axis is turned over, since it points up in clip space and down on the screen.
      const float x = vx + (p[0] / p[3] * 0.5f + 0.5f) * vw;
      const float y = vy + (0.5f - p[1] / p[3] * 0.5f) * vh;
      span.left = std::fmin(span.left, x);
      span.right = std::fmax(span.right, x);
      span.top = std::fmin(span.top, y);
      span.bottom = std::fmax(span.bottom, y);
    }
  }
  return span;
}

TEST_F(Object3dDrawTest, TheFlatScrollCoversItsSizeCentredOnTheScreen) {
  struct Row {
    int width, height;
  };
  for (const Row& row : {Row{512, 256}, Row{700, 300}, Row{256, 256}}) {
    SCOPED_TRACE(testing::Message() << row.width << " x " << row.height);
    CScroll3d scroll(kScroll, kFrame, kPlane, 1024, 1024, row.width, row.height);
    scroll.SetVisible(true);
    // The size is measured on the last frame of the animation, the one in which the scroll lies
    // flat.
    scroll.SetFrame(scroll.GetFrameState()->frame_count - 1);
    scroll.Update(0);
    // Drops whatever building and updating recorded, so the counts below belong to this one
    // Render.
    world.recording().draws.clear();
    world.recording().calls.clear();
    scroll.Render();
    ASSERT_FALSE(world.recording().draws.empty());
    const std::vector<std::string> viewports = world.recording().CallsStartingWith("SetViewport");
    ASSERT_EQ(viewports.size(), 2u);
    EXPECT_EQ(viewports[0], "SetViewport(0, 0, 1024, 768)");
    EXPECT_EQ(viewports[1], "SetViewport(0, 0, 0, 0)");
    const ScreenSpan span = DrawnSpan(world.recording(), 0, 0, 1024, 768);
    // The drawn vertices must span the requested size in pixels, which ties together the node
    // scale, the camera and the full-screen viewport; changing one of them alone breaks this.
    EXPECT_NEAR(span.right - span.left, row.width, 2.0f);
    EXPECT_NEAR(span.bottom - span.top, row.height, 2.0f);
    EXPECT_NEAR((span.left + span.right) / 2, 512.0f, 2.0f);
    EXPECT_NEAR((span.top + span.bottom) / 2, 384.0f, 2.0f);
  }
}

TEST_F(Object3dDrawTest, AFrameDrawsOnlyItsOwnTrianglesAndLeavesTheTwoDStateAsItFoundIt) {
  {
    // Drawn once and then destroyed: if any list or buffer kept its triangles, they would turn up
    // in the pyramid's frame and raise the count above 6.
    CGfxObject3d old(kScroll, "", 0, 0, 0, 0, 0);
    old.Render();
  }
  CGfxObject3d object(kPyramid, "", 100, 50, 0, 0, 0);
  world.recording().draws.clear();
  world.recording().calls.clear();
  world.recording().applied.clear();
  world.recording().lights.clear();
  object.Render();
  int triangles = 0;
  for (const RecordedDraw& draw : world.recording().draws) triangles += draw.batch.count;
  EXPECT_EQ(triangles, 6);  // the pyramid's, nothing of the destroyed scroll
  const std::vector<std::string>& calls = world.recording().calls;
  // The viewport is the object's position and, with no size set, the 256 × 256 of its mesh's box.
  EXPECT_EQ(world.recording().CallsStartingWith("SetViewport").front(), "SetViewport(100, 50, 256, 256)");
  // The state must be reapplied as the very last call; anything after it could leave 3D settings
  // in place for the 2D drawing that follows.
  EXPECT_EQ(calls.back(), "ApplyRenderState");
  EXPECT_FALSE(world.recording().applied.back().extended);
  EXPECT_EQ(world.recording().lights.size(), 2u);
}

TEST_F(Object3dDrawTest, BelowOnePixelNothingIsDrawn) {
  CGfxObject3d object(kPyramid, "", 100, 50, 0, 0, 0);
  // One side below a pixel is enough to skip the draw, so each side is tried with the other at
  // 100.
  object.SetSize(0.5f, 100.0f);
  object.Render();
  object.SetSize(100.0f, 0.5f);
  object.Render();
  EXPECT_TRUE(world.recording().draws.empty());
  EXPECT_TRUE(world.recording().CallsStartingWith("SetViewport").empty());
  // Skipping is decided anew at each Render, so the same object draws again once it is large
  // enough.
  object.SetSize(100.0f, 100.0f);
  object.Render();
  EXPECT_FALSE(world.recording().draws.empty());
}

TEST_F(Object3dDrawTest, AWrapperTheDriverStillHoldsOutlivesItsObjectUntilTheSlotChanges) {
  auto texture = world.recording().CreateTexture(16, 16);
  const int before = References(texture.get());
  auto object = std::make_unique<CGfxObject3d>(kPyramid, "", 0, 0, 0, 0, 0);
  object->SetTexture(0, texture);
  object->Render();
  object.reset();
  world.recording().draws.clear();               // they hold the textures they drew
  EXPECT_GT(References(texture.get()), before);  // the driver's current texture holds it
  // A material whose layer 0 holds a texture of another driver is refused: the slot keeps
  // the wrapper, and the draw reads no freed one.
  irr::video::IVideoDriver* driver = world.device()->getVideoDriver();
  // Stands in for a texture the driver did not make: it reports EDT_OPENGL, and its lock gives
  // null. It is declared before the material that points at it, so it outlives every use.
  class OtherDriverTexture : public irr::video::ITexture {
  public:
    OtherDriverTexture() : ITexture("other") {}
    void* lock(irr::video::E_TEXTURE_LOCK_MODE, irr::u32) override { return nullptr; }
    void unlock() override {}
    const irr::core::dimension2d<irr::u32>& getOriginalSize() const override { return _size; }
    const irr::core::dimension2d<irr::u32>& getSize() const override { return _size; }
    irr::video::E_DRIVER_TYPE getDriverType() const override { return irr::video::EDT_OPENGL; }
    irr::video::ECOLOR_FORMAT getColorFormat() const override { return irr::video::ECF_A8R8G8B8; }
    irr::u32 getPitch() const override { return 0; }
    void regenerateMipMapLevels(void*) override {}

  private:
    irr::core::dimension2d<irr::u32> _size{1, 1};
  };
  OtherDriverTexture other;
  irr::video::SMaterial material;
  material.setTexture(0, &other);
  const irr::video::S3DVertex vertices[3] = {
      irr::video::S3DVertex(0, 0, 0, 0, 0, -1, irr::video::SColor(255, 255, 255, 255), 0, 0),
      irr::video::S3DVertex(1, 0, 0, 0, 0, -1, irr::video::SColor(255, 255, 255, 255), 1, 0),
      irr::video::S3DVertex(0, 1, 0, 0, 0, -1, irr::video::SColor(255, 255, 255, 255), 0, 1)};
  const irr::u16 indices[3] = {0, 1, 2};
  driver->beginScene(false, false);
  driver->setMaterial(material);
  driver->drawIndexedTriangleList(vertices, 3, indices, 1);
  driver->endScene();
  // The recorded draw may hold the engine texture too, so it is cleared first; what is left above
  // the starting count is the driver's slot.
  world.recording().draws.clear();
  EXPECT_GT(References(texture.get()), before);
  // The next accepted texture releases the wrapper and its engine texture.
  material.setTexture(0, driver->addTexture(irr::core::dimension2d<irr::u32>(4, 4), "accepted4"));
  driver->setMaterial(material);
  // Back to the starting count without another draw, so setting the material was enough to let go
  // of the old wrapper.
  EXPECT_EQ(References(texture.get()), before);
}

}  // namespace
}  // namespace zant::test
