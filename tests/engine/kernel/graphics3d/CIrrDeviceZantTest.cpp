/*
 * Checks the library device that the bridge offers to 3D code, from its fixed answers up to a full
 * mesh drawing. The first tests use the device of BridgeFixture; those on driver types, the 3D
 * factory and the device reset build their own, because creation itself is under test there. The
 * factory and the bridge switch are global, so the tests that set them do so before making the
 * graphics and undo it after the graphics are gone.
 */
#include <chrono>
#include <cstring>

#include "BridgeFixture.h"
#include "kernel/Kernel.h"
#include "kernel/graphics/impl/CDx9Graphics.h"
#include "kernel/graphics3d/impl/CGraphics3d.h"
#include "kernel/graphics3d/impl/CIrrDeviceZant.h"
#include "kernel/graphics3d/impl/CreateDevice3d.h"
#include "kernel/kernel.h"
#include "platform/graphics/headless/CRecordingGraphicsDevice.h"
#include "support/ScopedHeadlessGraphics.h"

namespace zant::test {
namespace {

using BridgeDeviceTest = BridgeFixture;

TEST_F(BridgeDeviceTest, AnswersForALogicalScreenOf800x600At32Bits) {
  auto& zant_device = static_cast<irr::CIrrDeviceZant&>(device());
  EXPECT_EQ(zant_device.GetWindowWidth(), 800);
  EXPECT_EQ(zant_device.GetWindowHeight(), 600);
  EXPECT_EQ(driver().getScreenSize(), irr::core::dimension2d<irr::u32>(800, 600));
  // The device answers with a 16-bit format although the fixture creates it with 32 bits.
  EXPECT_EQ(device().getColorFormat(), irr::video::ECF_R5G6B5);
  EXPECT_EQ(device().getVideoModeList(), nullptr);
  EXPECT_EQ(device().getType(), irr::EIDT_CONSOLE);
  EXPECT_STREQ(device().getVersion(), "1.8.5");
  EXPECT_NE(device().getSceneManager(), nullptr);
  EXPECT_NE(device().getFileSystem(), nullptr);
  EXPECT_NE(device().getGUIEnvironment(), nullptr);
  EXPECT_NE(device().getTimer(), nullptr);
  EXPECT_NE(driver().getMeshManipulator(), nullptr);
}

TEST_F(BridgeDeviceTest, RunIgnoresACloseRequestAndTheWindowIsNeverActive) {
  EXPECT_FALSE(device().isWindowActive());
  EXPECT_FALSE(device().isWindowFocused());
  EXPECT_FALSE(device().isWindowMinimized());
  device().closeDevice();
  // The request is remembered, but run() still returns true, so a loop on run() does not end
  // through closeDevice().
  EXPECT_TRUE(static_cast<irr::CIrrDeviceZant&>(device()).IsCloseRequested());
  EXPECT_TRUE(device().run());
}

TEST_F(BridgeDeviceTest, CursorStaysAtTheOriginWhateverItIsTold) {
  irr::gui::ICursorControl* cursor = device().getCursorControl();
  // Half the screen in each direction, which would read back as (400, 300) if the cursor moved.
  cursor->setPosition(0.5f, 0.5f);
  EXPECT_EQ(cursor->getPosition(), irr::core::position2d<irr::s32>(0, 0));
  EXPECT_EQ(cursor->getRelativePosition(), irr::core::position2d<irr::f32>(0.0f, 0.0f));
  cursor->setVisible(false);
  EXPECT_FALSE(cursor->isVisible());
}

TEST_F(BridgeDeviceTest, SleepDoesNotSleepAndAPauseRestartsTheTimer) {
  const auto start = std::chrono::steady_clock::now();
  device().sleep(1000, false);
  // A real sleep would take 1000 ms; the limit of 500 leaves room for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));

  irr::ITimer* timer = device().getTimer();
  ASSERT_FALSE(timer->isStopped());
  // With true the timer is to be paused for the sleep, so it must be running again on return.
  device().sleep(1000, true);
  EXPECT_FALSE(timer->isStopped());
}

TEST_F(BridgeDeviceTest, ForwardsTheLibraryLogToTheEngineLog) {
  // Both lines are written while the fixture constructs the device, before the test body starts.
  EXPECT_TRUE(Logged("Message", "Irrlicht Engine version 1.8.5"));
  EXPECT_TRUE(Logged("Message", "Using renderer: Zant"));
}

TEST_F(BridgeDeviceTest, UserEventsGoToTheUserReceiverFirst) {
  struct Absorbing : irr::IEventReceiver {
    int seen = 0;
    // Counts the event, then returns true through the comma operator to mark it as absorbed;
    // postEventFromUser passes that answer on.
    bool OnEvent(const irr::SEvent&) override { return ++seen, true; }
  } receiver;
  device().setEventReceiver(&receiver);
  irr::SEvent event{};
  event.EventType = irr::EET_USER_EVENT;
  EXPECT_TRUE(device().postEventFromUser(event));
  EXPECT_EQ(receiver.seen, 1);
  // The receiver is a local, while the device lives until the fixture's destructor, so the pointer
  // must be taken back here.
  device().setEventReceiver(nullptr);
}

// One request for a device and its outcome: the type asked for, whether graphics are passed in,
// and what must come back.
struct DriverTypeCase {
  int type;
  bool graphics;
  bool device;
  int driver_type;   // when a device is made
  const char* line;  // the error line, or null
};

class BridgeDriverTypeTest : public ::testing::TestWithParam<DriverTypeCase> {};

TEST_P(BridgeDriverTypeTest, ChoosesTheDriverByType) {
  const DriverTypeCase& c = GetParam();
  // The log starts before createDeviceEx so that errors raised during creation are caught.
  ScopedRecordingLog log;
  RecordingGraphics graphics;
  irr::SIrrlichtCreationParameters params;
  // Stored as raw bytes: 42 lies outside the library's enumeration.
  std::memcpy(&params.DriverType, &c.type, sizeof(c.type));
  params.WindowSize = irr::core::dimension2d<irr::u32>(800, 600);
  irr::IrrlichtDevice* device = kernel_impl::createDeviceEx(params, c.graphics ? &graphics : nullptr);
  // A refused type must give null rather than a device without a driver.
  EXPECT_EQ(device != nullptr, c.device);
  if (device) {
    ASSERT_NE(device->getVideoDriver(), nullptr);
    EXPECT_EQ(static_cast<int>(device->getVideoDriver()->getDriverType()), c.driver_type);
    device->drop();
  }
  const auto errors = log->Lines("Error");
  // A case without a line demands an empty error log, not merely the absence of one particular
  // message.
  if (c.line)
    EXPECT_NE(std::find(errors.begin(), errors.end(), c.line), errors.end());
  else
    EXPECT_TRUE(errors.empty());
}

// Types 0 and 7 make a device, 3 and 42 fail with different messages. The last row asks for 7
// without graphics: there is no device, and no error is logged either.
INSTANTIATE_TEST_SUITE_P(Types, BridgeDriverTypeTest,
                         ::testing::Values(DriverTypeCase{0, true, true, 0, nullptr},
                                           DriverTypeCase{3, true, false, 0, "This driver is not available in Zant."},
                                           DriverTypeCase{7, true, true, 7, nullptr},
                                           DriverTypeCase{42, true, false, 0,
                                                          "Unable to create video driver of unknown type."},
                                           DriverTypeCase{7, false, false, 0, nullptr}));

TEST(BridgeGraphics3dTest, WithoutGraphicsThereIsNoDevice) {
  kernel_impl::CGraphics3d bridge(800, 600, 32, nullptr);
  EXPECT_EQ(bridge.GetDevice(), nullptr);
  // Passes by returning: with no device there is nothing to run.
  bridge.RunDevice();
}

TEST(BridgeGraphics3dTest, TheFactoryFillsTheGraphicsDevices3dPart) {
  ScopedRecordingLog log;
  {
    // With no factory set the 3D part stays empty. The block destroys these graphics before the
    // factory is installed.
    ScopedHeadlessGraphics without;
    EXPECT_TRUE(without.graphics().GetGraphics3d().IsEmpty());
  }
  // Must come before the next graphics are made, since they get their 3D part from the factory.
  kernel_impl::SetGraphics3dFactory(kernel_impl::CreateGraphics3d);
  {
    ScopedHeadlessGraphics with;
    auto part = with.graphics().GetGraphics3d();
    ASSERT_FALSE(part.IsEmpty());
    ASSERT_NE(part->GetDevice(), nullptr);
    EXPECT_EQ(static_cast<int>(part->GetDevice()->getVideoDriver()->getDriverType()), 7);
    part->RunDevice();
  }
  // The factory outlives the test, so it is taken out again for the tests that follow.
  kernel_impl::SetGraphics3dFactory(nullptr);
}

// A device reset remakes the platform buffer behind the driver's vertex buffer; the next
// 3D frame draws through it as before.
TEST(BridgeGraphics3dTest, AfterADeviceResetTheNext3dFrameDraws) {
  ScopedRecordingLog log;
  // Switched on before the graphics exist and off only after the inner block has destroyed them.
  UseGraphics3dBridge(true);
  {
    ScopedHeadlessGraphics headless;
    IGraphics& graphics = headless.graphics();
    irr::video::IVideoDriver* driver = headless.graphics().GetGraphics3d()->GetDevice()->getVideoDriver();
    auto vertices = NumberedVertices(3);
    const irr::u16 indices[] = {0, 1, 2};
    // The driver's scene is nested in the engine's, and the same lambda runs before and after the
    // loss so that both frames are alike.
    auto frame = [&] {
      graphics.BeginScene();
      driver->beginScene();
      driver->drawVertexPrimitiveList(vertices.data(), 3, indices, 1);
      driver->endScene();
      graphics.EndScene();
    };
    frame();
    headless.device().SimulateLoss(platform::DeviceResult::DeviceNotReset);
    // Forgets the first frame, so that the single draw counted below can only come from the frame
    // after the loss.
    headless.device().ClearCalls();
    frame();
    const auto draws = headless.device().CallsOf<platform::DrawPrimitiveCall>();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].primitive_count, 1u);
    const auto drawn = platform::DecodeVertices(draws[0].drawn);
    ASSERT_EQ(drawn.size(), 3u);
    // Vertex 2 of NumberedVertices: x = 2, z = 3 × 2 = 6 and u = 2 / 10.
    EXPECT_EQ(drawn[2].x, 2.0f);
    EXPECT_EQ(drawn[2].z, 6.0f);
    EXPECT_EQ(drawn[2].nx, 1.0f);
    EXPECT_FLOAT_EQ(drawn[2].u, 0.2f);
    const auto messages = log->Lines("Message");
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Graphics device lost. Reset..."), messages.end());
  }
  UseGraphics3dBridge(false);
}

// The whole chain once: a mesh loaded from an OBJ text in memory, a scene node, a camera
// and two lights, drawn into the recording graphics.
TEST_F(BridgeDeviceTest, DrawsAMeshLoadedFromMemory) {
  // Five points and four triangular faces, each face with a normal of its own; the base is left
  // open. That makes the four primitives expected below.
  static const char kObj[] =
      "v 0 0 -1\nv -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\n"
      "vn 1 0 -1\nvn -1 0 -1\nvn 0 1 -1\nvn 0 -1 -1\n"
      "f 1//1 3//1 4//1\nf 1//2 5//2 2//2\nf 1//3 4//3 5//3\nf 1//4 2//4 3//4\n";
  irr::scene::ISceneManager* scene = device().getSceneManager();
  // The length leaves out the terminating zero, and false keeps the library from deleting the
  // static array when the file is dropped.
  irr::io::IReadFile* file =
      device().getFileSystem()->createMemoryReadFile(const_cast<char*>(kObj), sizeof(kObj) - 1, "pyramid.obj", false);
  irr::scene::IAnimatedMesh* mesh = scene->getMesh(file);
  file->drop();
  ASSERT_NE(mesh, nullptr);
  irr::scene::IMeshSceneNode* node = scene->addMeshSceneNode(mesh->getMesh(0));
  irr::scene::ICameraSceneNode* camera = scene->addCameraSceneNode(nullptr, {0, 0, -5}, {0, 0, 0});
  irr::scene::ILightSceneNode* light1 = scene->addLightSceneNode();
  irr::scene::ILightSceneNode* light2 = scene->addLightSceneNode();
  light1->setLightType(irr::video::ELT_DIRECTIONAL);
  light2->setLightType(irr::video::ELT_DIRECTIONAL);

  // The scene is driven by hand instead of through drawAll. The camera renders first to set the
  // view, then the lights are added, and the node comes last because its draw uses both.
  driver().beginScene(false, false);
  camera->OnAnimate(0);
  camera->render();
  driver().deleteAllDynamicLights();
  driver().addDynamicLight(light1->getLightData());
  driver().addDynamicLight(light2->getLightData());
  node->render();
  driver().endScene();

  ASSERT_EQ(graphics.draws.size(), 1u);
  // All four faces arrive in one batch, as the mesh holds a single material.
  EXPECT_EQ(graphics.draws[0].batch.count, 4);
  // The lights take slots 0 and 1 in the order they were added; 3 is the engine type of a
  // directional light.
  EXPECT_EQ(graphics.CallsStartingWith("SetLight"), (std::vector<std::string>{"SetLight(0, 3)", "SetLight(1, 3)"}));
  scene->clear();
}

}  // namespace
}  // namespace zant::test
