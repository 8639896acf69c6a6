// A 3D object's frame allocates nothing that stays: over many frames on the null device it
// makes no more allocation calls than drawing its node alone, while a node registered with
// the scene manager every frame (and never drawn through the manager's own pass) does.
#include <functional>

#include <gtest/gtest.h>
#include <irrlicht.h>

#include "AllocationCounter.h"
#include "Object3dWorld.h"
#include "objects/CGfxObject3d.h"

namespace zant::test {
namespace {

constexpr int kWarmUpFrames = 100;
constexpr int kCountedFrames = 20000;

long AllocationsOver(const std::function<void()>& frame) {
  for (int i = 0; i < kWarmUpFrames; ++i) frame();
  const long before = bench::AllocationCount();
  for (int i = 0; i < kCountedFrames; ++i) frame();
  return bench::AllocationCount() - before;
}

TEST(Object3dAllocations, AnObjectsFrameAllocatesNoMoreThanDrawingItsNodeAlone) {
  Object3dWorld world(false);
  CGfxObject3d object("Meshes/pyramid.obj", "", 100, 100, 0, 0, 0);
  irr::scene::IAnimatedMeshSceneNode* node = object.GetSceneNode();
  irr::scene::ICameraSceneNode* camera = object.GetCamera();
  ASSERT_TRUE(node && camera);
  ASSERT_EQ(world.scene()->getActiveCamera(), camera);
  irr::video::IVideoDriver* driver = world.device()->getVideoDriver();

  const long object_frames = AllocationsOver([&] {
    object.Update(1.0f / 60.0f);
    object.Render();
  });
  const long baseline = AllocationsOver([&] {
    driver->beginScene(false, false);
    node->render();
    driver->endScene();
  });
  // The camera computes its view first: a node it culls would never be listed.
  camera->render();
  const long registered = AllocationsOver([&] {
    driver->beginScene(false, false);
    node->OnRegisterSceneNode();
    node->render();
    driver->endScene();
  });
  EXPECT_LE(object_frames, baseline);
  EXPECT_GT(registered, baseline) << "the counter does not see the registration's growth";
}

}  // namespace
}  // namespace zant::test
