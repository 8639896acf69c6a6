/*
 * Checks a graphics device that keeps its state, pixels and a log of calls in memory, so it needs
 * no display. MakeRecording feeds it to the shared device contract, and the other tests cover what
 * can be seen only here: the log, the state, simulated loss and adapter facts set by the test.
 * Tests on the RecordingDevice fixture begin with a created 64×32 device that has a depth buffer
 * and an empty log. Most of them make calls, compare the results, and then look at the log, the
 * state or the pixels.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/graphics/headless/CRecordingGraphicsDevice.h"
#include "platform/window/headless/CHeadlessWindow.h"
#include "tests/platform/graphics/DeviceContract.h"

namespace {

using namespace zant::platform;
using zant::test::DeviceMaker;
using zant::test::DeviceUnderTest;
using zant::test::GraphicsDeviceContract;

// The device comes from the window and not from its own constructor, so the contract also covers
// that route. A null device gives a null result, with why passed along for the reason.
std::unique_ptr<DeviceUnderTest> MakeRecording(WindowSize size, std::string& why) {
  auto made = std::make_unique<DeviceUnderTest>();
  made->window = std::make_unique<CHeadlessWindow>(WindowDesc{size, "contract", false});
  made->device = made->window->CreateGraphicsDevice(&why);
  return made->device ? std::move(made) : nullptr;
}

// Runs the whole GraphicsDeviceContract suite with MakeRecording as its only maker.
INSTANTIATE_TEST_SUITE_P(Headless, GraphicsDeviceContract, ::testing::Values(DeviceMaker{"Recording", MakeRecording}),
                         zant::test::MakerName);

// Leaves the back buffer size at its default, which makes the device take the size of its
// drawable. Tests that need another size set it on the returned value.
PresentParameters WithDepth(bool depth) {
  PresentParameters parameters;
  parameters.back_buffer_format = kFormatX8R8G8B8;
  parameters.enable_auto_depth_stencil = depth;
  parameters.auto_depth_stencil_format = depth ? kFormatD24S8 : kFormatUnknown;
  return parameters;
}

// Matches vertex format 0x142 in Direct3D 9's flags: position 0x002, diffuse colour 0x040 and one
// texture coordinate pair 0x100, stored in this order.
struct Vertex142 {
  float x, y, z;
  Argb colour;
  float u, v;
};
// 12 bytes of position, 4 of colour and 8 of texture coordinates. The tests copy these structs raw
// and pass 24 as the stride, so padding or a new field would shift every vertex after the first.
static_assert(sizeof(Vertex142) == 24);

class RecordingDevice : public ::testing::Test {
protected:
  void SetUp() override {
    // The device must exist before a test can set state or create objects. Clearing the log
    // afterwards keeps setup entries out of the exact comparisons with Calls().
    ASSERT_EQ(device.CreateDevice(WithDepth(true), 0), DeviceResult::Ok);
    device.ClearCalls();
  }

  // Gives each corner its own colour, 0xFF000001 to 0xFF000004, so a test can tell from a drawn
  // vertex which corner it came from. Only the last corner has a depth other than 0.
  std::unique_ptr<IDeviceVertexBuffer> QuadBuffer(uint32_t pool = kPoolManaged) {
    auto buffer = device.CreateVertexBuffer(4 * sizeof(Vertex142), kUsageWriteOnly, 0x142, pool, nullptr);
    void* data = nullptr;
    // EXPECT is used because gtest's fatal assertions need a function that returns void. Offset 0
    // with size 0 locks the whole buffer, which the 96-byte copy below relies on.
    EXPECT_EQ(buffer->Lock(0, 0, &data, 0), DeviceResult::Ok);
    const Vertex142 quad[4] = {{0, 0, 0, 0xFF000001, 0, 0},
                               {10, 0, 0, 0xFF000002, 1, 0},
                               {10, 10, 0, 0xFF000003, 1, 1},
                               {0, 10, 0.5f, 0xFF000004, 0, 1}};
    std::memcpy(data, quad, sizeof quad);
    EXPECT_EQ(buffer->Unlock(), DeviceResult::Ok);
    return buffer;
  }

  // Has no window, so the back buffer takes the 64×32 given here.
  CRecordingGraphicsDevice device{WindowSize{64, 32}};
};

// Mixes accepted and refused calls. The second BeginScene comes inside an open scene and the first
// Present before EndScene, and both must still appear in the log, in their place and with
// InvalidCall.
TEST(CRecordingGraphicsDeviceTest, KeepsEveryCallInOrderWithItsResult) {
  CRecordingGraphicsDevice device({8, 8});
  ASSERT_EQ(device.CreateDevice(WithDepth(true), 0), DeviceResult::Ok);
  device.ClearCalls();
  EXPECT_EQ(device.BeginScene(), DeviceResult::Ok);
  EXPECT_EQ(device.BeginScene(), DeviceResult::InvalidCall);
  EXPECT_EQ(device.Clear(kClearTarget | kClearZBuffer, 0xFF102030, 0.25f, 3), DeviceResult::Ok);
  EXPECT_EQ(device.Present(), DeviceResult::InvalidCall);
  EXPECT_EQ(device.EndScene(), DeviceResult::Ok);
  EXPECT_EQ(device.Present(), DeviceResult::Ok);

  const std::vector<RecordedCall> expected = {
      {BeginSceneCall{}, DeviceResult::Ok},
      {BeginSceneCall{}, DeviceResult::InvalidCall},
      {ClearCall{kClearTarget | kClearZBuffer, 0xFF102030, 0.25f, 3}, DeviceResult::Ok},
      {PresentCall{}, DeviceResult::InvalidCall},
      {EndSceneCall{}, DeviceResult::Ok},
      {PresentCall{}, DeviceResult::Ok},
  };
  EXPECT_EQ(device.Calls(), expected);

  device.ClearCalls();
  EXPECT_TRUE(device.Calls().empty());
  EXPECT_EQ(device.EndScene(), DeviceResult::InvalidCall) << "forgetting the record keeps the device's state";
}

TEST(CRecordingGraphicsDeviceTest, BackBufferStartsBlack) {
  // CreateDevice is left out on purpose: the back buffer can be read from construction on. 3 × 2
  // gives the six opaque black pixels expected below.
  CRecordingGraphicsDevice device({3, 2});
  PixelImage image;
  ASSERT_TRUE(device.ReadBackBuffer(image));
  EXPECT_EQ(image.pixels, std::vector<Argb>(6, 0xFF000000));
}

TEST(CRecordingGraphicsDeviceTest, NothingButAdapterQueriesBeforeCreateDevice) {
  CRecordingGraphicsDevice device({8, 8});
  EXPECT_EQ(device.BeginScene(), DeviceResult::InvalidCall);
  EXPECT_EQ(device.Clear(kClearTarget, 0xFFFFFFFF, 1.0f, 0), DeviceResult::InvalidCall);
  EXPECT_EQ(device.SetRenderState(kRsLighting, 0), DeviceResult::InvalidCall);
  // Creation calls report a refusal by returning null. The last argument, which would receive the
  // reason, may itself be null.
  EXPECT_EQ(device.CreateTexture(4, 4, 1, 0, kFormatA8R8G8B8, kPoolManaged, nullptr), nullptr);
  EXPECT_EQ(device.TestCooperativeLevel(), DeviceResult::InvalidCall);
  // 256 MiB, answered although no device has been created.
  EXPECT_EQ(device.GetVideoMemory(), 256u << 20);
  EXPECT_FALSE(device.HasDevice());
}

// Direct3D 9's documented defaults for the states the engine relies on.
TEST(CRecordingGraphicsDeviceTest, StartsFromDirect3D9Defaults) {
  struct StateCase {
    uint32_t state;
    uint32_t value;
  };
  // The values use Direct3D 9's own numbering: depth function 4 is less-or-equal, cull mode 3 is
  // counter-clockwise, and blend factors 2 and 1 are one and zero. States are 32-bit words, so the
  // point size is compared as the bit pattern of 1.0f and not as the integer 1.
  const std::vector<StateCase> render = {{kRsZWriteEnable, 1},
                                         {kRsZFunc, 4},
                                         {kRsFillMode, 3},
                                         {kRsShadeMode, 2},
                                         {kRsCullMode, 3},
                                         {kRsAlphaTestEnable, 0},
                                         {kRsAlphaFunc, 8},
                                         {kRsAlphaRef, 0},
                                         {kRsAlphaBlendEnable, 0},
                                         {kRsSrcBlend, 2},
                                         {kRsDestBlend, 1},
                                         {kRsBlendOp, 1},
                                         {kRsLighting, 1},
                                         {kRsAmbient, 0},
                                         {kRsColorVertex, 1},
                                         {kRsDiffuseMaterialSource, 1},
                                         {kRsLocalViewer, 1},
                                         {kRsSpecularEnable, 0},
                                         {kRsFogEnable, 0},
                                         {kRsNormalizeNormals, 0},
                                         {kRsDitherEnable, 0},
                                         {kRsClipping, 1},
                                         {kRsPointSize, FloatBits(1.0f)},
                                         {kRsTextureFactor, 0xFFFFFFFF}};
  // Runs with and without the automatic depth buffer, because it decides the ZENABLE default and
  // whether a depth surface is bound. All the other defaults must be the same in both rounds.
  for (bool depth : {false, true}) {
    CRecordingGraphicsDevice device({16, 8});
    ASSERT_EQ(device.CreateDevice(WithDepth(depth), 0), DeviceResult::Ok);
    const DeviceState& state = device.State();
    EXPECT_EQ(state.render[kRsZEnable], depth ? 1u : 0u) << "ZENABLE is true only with an automatic depth buffer";
    for (const StateCase& c : render) EXPECT_EQ(state.render[c.state], c.value) << "render state " << c.state;
    // Stage 0 modulates the texture (2) with the current colour (1) and takes alpha from its first
    // argument. Operation 1 on stage 1 disables it, so one texture is used by default.
    EXPECT_EQ(state.stage[0][kTssColorOp], 4u);
    EXPECT_EQ(state.stage[0][kTssColorArg1], 2u);
    EXPECT_EQ(state.stage[0][kTssColorArg2], 1u);
    EXPECT_EQ(state.stage[0][kTssAlphaOp], 2u);
    EXPECT_EQ(state.stage[0][kTssAlphaArg1], 2u);
    EXPECT_EQ(state.stage[1][kTssColorOp], 1u);
    EXPECT_EQ(state.stage[1][kTssAlphaOp], 1u);
    for (int s = 0; s < 2; ++s) {
      // Address mode 1 wraps, filter 1 is point sampling, and mip filter 0 turns mipmapping off.
      EXPECT_EQ(state.sampler[s][kSampAddressU], 1u);
      EXPECT_EQ(state.sampler[s][kSampAddressV], 1u);
      EXPECT_EQ(state.sampler[s][kSampMagFilter], 1u);
      EXPECT_EQ(state.sampler[s][kSampMinFilter], 1u);
      EXPECT_EQ(state.sampler[s][kSampMipFilter], 0u);
    }
    EXPECT_EQ(state.world, Matrix{});
    EXPECT_EQ(state.view, Matrix{});
    EXPECT_EQ(state.projection, Matrix{});
    EXPECT_EQ(state.viewport, (Viewport{0, 0, 16, 8, 0.0f, 1.0f}));
    EXPECT_EQ(state.material.diffuse, (ColourValue{1, 1, 1, 1}));
    EXPECT_EQ(state.material.ambient, (ColourValue{1, 1, 1, 1}));
    for (const LightSlot& light : state.lights) EXPECT_FALSE(light.enabled);
    EXPECT_EQ(state.target, device.GetRenderTarget());
    EXPECT_EQ(state.depth != nullptr, depth);
  }
}

TEST_F(RecordingDevice, ResetReturnsEveryStateToTheDefaults) {
  // A copy, so neither the changes nor the Reset below can alter the baseline.
  const DeviceState defaults = device.State();
  // Each value set here differs from its default, for instance lighting goes from 1 to 0 and the
  // minifying filter from 1 to 2. A state that Reset passed over would therefore show in the
  // comparisons.
  ASSERT_EQ(device.SetRenderState(kRsLighting, 0), DeviceResult::Ok);
  ASSERT_EQ(device.SetRenderState(kRsZEnable, 0), DeviceResult::Ok);
  ASSERT_EQ(device.SetTextureStageState(0, kTssColorArg2, 0), DeviceResult::Ok);
  ASSERT_EQ(device.SetSamplerState(0, kSampMinFilter, 2), DeviceResult::Ok);
  Matrix moved;
  moved.m[3][0] = 5;
  ASSERT_EQ(device.SetTransform(kTransformWorld, moved), DeviceResult::Ok);
  ASSERT_EQ(device.SetViewport({1, 1, 4, 4, 0, 1}), DeviceResult::Ok);
  ASSERT_EQ(device.LightEnable(0, true), DeviceResult::Ok);

  ASSERT_EQ(device.Reset(WithDepth(true)), DeviceResult::Ok);
  const DeviceState& state = device.State();
  EXPECT_EQ(state.render, defaults.render);
  EXPECT_EQ(state.stage, defaults.stage);
  EXPECT_EQ(state.sampler, defaults.sampler);
  EXPECT_EQ(state.world, Matrix{});
  EXPECT_EQ(state.viewport, defaults.viewport);
  EXPECT_FALSE(state.lights[0].enabled);
}

// Reset refuses while any default-pool object lives, as Direct3D 9's does; managed ones survive it.
TEST_F(RecordingDevice, ResetRefusesWhileDefaultPoolObjectsLive) {
  // Both managed objects stay alive to the end of the test, so the last Reset also shows that they
  // do not block it.
  auto managed = device.CreateTexture(8, 8, 1, 0, kFormatA8R8G8B8, kPoolManaged, nullptr);
  auto managed_buffer = device.CreateVertexBuffer(96, 0, 0x142, kPoolManaged, nullptr);
  ASSERT_EQ(device.Reset(WithDepth(true)), DeviceResult::Ok);

  std::unique_ptr<IDeviceTexture> target =
      device.CreateTexture(8, 8, 1, kUsageRenderTarget, kFormatX8R8G8B8, kPoolDefault, nullptr);
  std::unique_ptr<IDeviceSurface> depth = device.CreateDepthStencilSurface(8, 8, kFormatD24S8, nullptr);
  std::unique_ptr<IDeviceVertexBuffer> vertices = device.CreateVertexBuffer(96, 0, 0x142, kPoolDefault, nullptr);
  std::unique_ptr<IDeviceIndexBuffer> indices = device.CreateIndexBuffer(12, 0, kPoolDefault, nullptr);
  // The fixture's device has its own back buffer and automatic depth buffer, yet neither is
  // counted: the four are just the objects created above.
  EXPECT_EQ(device.LiveDefaultPoolObjects(), 4);
  // Each round expects a refusal and then frees one object, so i is the number already released.
  // At i = 3 the index buffer alone still blocks the Reset, and only the one after the loop may
  // succeed.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(device.Reset(WithDepth(true)), DeviceResult::InvalidCall) << i << " released";
    switch (i) {
      case 0:
        target.reset();
        break;
      case 1:
        depth.reset();
        break;
      case 2:
        vertices.reset();
        break;
      default:
        indices.reset();
        break;
    }
  }
  EXPECT_EQ(device.Reset(WithDepth(true)), DeviceResult::Ok);
}

TEST_F(RecordingDevice, SimulatedLossAndFailingReset) {
  EXPECT_EQ(device.TestCooperativeLevel(), DeviceResult::Ok);
  // Loss has two stages, as in Direct3D 9. While the device reports DeviceLost a Reset is refused,
  // and once it reports DeviceNotReset a Reset can bring it back.
  device.SimulateLoss(DeviceResult::DeviceLost);
  EXPECT_EQ(device.TestCooperativeLevel(), DeviceResult::DeviceLost);
  EXPECT_EQ(device.Present(), DeviceResult::DeviceLost);
  EXPECT_EQ(device.Reset(WithDepth(true)), DeviceResult::DeviceLost) << "a lost device cannot be reset yet";

  device.SimulateLoss(DeviceResult::DeviceNotReset);
  EXPECT_EQ(device.TestCooperativeLevel(), DeviceResult::DeviceNotReset);
  // Arms one failure. The Reset that meets it returns DriverError and leaves the device at
  // DeviceNotReset, so the same call can be tried again and then succeeds.
  device.FailNextReset();
  EXPECT_EQ(device.Reset(WithDepth(true)), DeviceResult::DriverError);
  EXPECT_EQ(device.TestCooperativeLevel(), DeviceResult::DeviceNotReset);
  EXPECT_EQ(device.Reset(WithDepth(true)), DeviceResult::Ok) << "only the next Reset fails";
  EXPECT_EQ(device.TestCooperativeLevel(), DeviceResult::Ok) << "a reset device works again";
  EXPECT_EQ(device.Present(), DeviceResult::Ok);
}

TEST_F(RecordingDevice, ResetTakesTheNewBackBufferSizeAndTellsTheWindow) {
  // Declared before the device that holds a pointer to it. Locals are destroyed in reverse order,
  // so the window outlives the device.
  CHeadlessWindow window(WindowDesc{{64, 32}, "w", false});
  CRecordingGraphicsDevice sized({64, 32}, &window);
  ASSERT_EQ(sized.CreateDevice(WithDepth(false), 0), DeviceResult::Ok);
  EXPECT_EQ(sized.BackBufferWidth(), 64) << "0×0 asks for the drawable";
  PresentParameters bigger = WithDepth(false);
  bigger.back_buffer_width = 100;
  bigger.back_buffer_height = 50;
  ASSERT_EQ(sized.Reset(bigger), DeviceResult::Ok);
  EXPECT_EQ(sized.BackBufferWidth(), 100);
  EXPECT_EQ(sized.BackBufferHeight(), 50);
  // The viewport and the target's description must follow the new size too. A viewport left at
  // 64×32 would confine later clears to a corner of the 100×50 buffer.
  EXPECT_EQ(sized.GetViewport(), (Viewport{0, 0, 100, 50, 0, 1}));
  EXPECT_EQ(sized.GetRenderTarget()->GetDesc().width, 100);
  PixelImage image;
  ASSERT_TRUE(sized.ReadBackBuffer(image));
  EXPECT_EQ(image.pixels, std::vector<Argb>(100 * 50, kAlphaOpaque)) << "a new buffer is black";
}

TEST_F(RecordingDevice, AResetBlackensABufferClearedBefore) {
  ASSERT_EQ(device.Clear(kClearTarget, 0xFF336699, 1.0f, 0), DeviceResult::Ok);
  // The size stays the same, so the black pixels below come from the Reset itself and not from a
  // change of dimensions.
  ASSERT_EQ(device.Reset(WithDepth(true)), DeviceResult::Ok);
  PixelImage image;
  ASSERT_TRUE(device.ReadBackBuffer(image));
  EXPECT_EQ(image.pixels, std::vector<Argb>(64 * 32, kAlphaOpaque));
}

// Callers assume pitch = width × 4 and get no pitch: a sub-rectangle starts at
// base + (y·width + x)·4, and a rectangle outside the level answers nothing.
TEST_F(RecordingDevice, TextureLocksHandOutTheShadowAtWidthTimesFour) {
  auto texture = device.CreateTexture(300, 200, 1, 0, kFormatA8R8G8B8, kPoolManaged, nullptr);
  ASSERT_NE(texture, nullptr);
  LockedRect whole;
  ASSERT_EQ(texture->LockRect(0, &whole, nullptr, 0), DeviceResult::Ok);
  EXPECT_EQ(whole.pitch, 1200);
  // The refused call is given the same struct, and whole.bits is the base address for the
  // rectangles below. A refusal must therefore leave it unchanged, and the shadow must not move
  // between locks.
  EXPECT_EQ(texture->LockRect(0, &whole, nullptr, 0), DeviceResult::InvalidCall) << "already locked";
  ASSERT_EQ(texture->UnlockRect(0), DeviceResult::Ok);
  EXPECT_EQ(texture->UnlockRect(0), DeviceResult::InvalidCall);

  struct RectCase {
    PixelRect rect;
    bool ok;
  };
  // Right and bottom are exclusive: {299,199,300,200} is the last pixel and is accepted, while a
  // right edge of 301 or a bottom of 201 is one too far. {5,5,5,9} is refused because it has no
  // width.
  const std::vector<RectCase> cases = {
      {{7, 5, 17, 9}, true},    {{0, 0, 300, 200}, true},   {{299, 199, 300, 200}, true}, {{-1, 0, 10, 10}, false},
      {{0, 0, 301, 10}, false}, {{0, 190, 10, 201}, false}, {{5, 5, 5, 9}, false},        {{400, 10, 410, 20}, false}};
  for (const RectCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.rect.left << "," << c.rect.top << "," << c.rect.right << ","
                                      << c.rect.bottom);
    // Declared anew for each case, so a pointer from an earlier lock cannot be mistaken for one
    // handed out by a refused call.
    LockedRect part;
    const DeviceResult result = texture->LockRect(0, &part, &c.rect, kLockReadOnly);
    if (!c.ok) {
      EXPECT_EQ(result, DeviceResult::InvalidCall);
      EXPECT_EQ(part.bits, nullptr);
      continue;
    }
    ASSERT_EQ(result, DeviceResult::Ok);
    // For {7,5,17,9} this is (5·300 + 7)·4 = 6028 bytes past the base. The pitch stays that of the
    // whole level, not the 40 bytes of the ten pixels locked.
    EXPECT_EQ(static_cast<uint8_t*>(part.bits),
              static_cast<uint8_t*>(whole.bits) + (c.rect.top * 300 + c.rect.left) * 4);
    EXPECT_EQ(part.pitch, 1200);
    // Without this the next case would be refused because the level is still locked, whatever its
    // rectangle.
    ASSERT_EQ(texture->UnlockRect(0), DeviceResult::Ok);
  }
}

TEST_F(RecordingDevice, TexturesKeepExactSizesAndTheirLevelChain) {
  // A level count of 0 asks for the full chain: 64×16, 32×8, 16×4, 8×2, 4×1, 2×1 and 1×1, seven in
  // all. The height stays at 1 while the width goes on halving.
  auto chain = device.CreateTexture(64, 16, 0, 0, kFormatA8R8G8B8, kPoolManaged, nullptr);
  ASSERT_EQ(chain->GetLevelCount(), 7);
  SurfaceDesc desc;
  ASSERT_TRUE(chain->GetLevelDesc(6, &desc));
  EXPECT_EQ(desc.width, 1);
  EXPECT_EQ(desc.height, 1);
  ASSERT_TRUE(chain->GetLevelDesc(2, &desc));
  EXPECT_EQ(desc.width, 16);
  EXPECT_EQ(desc.height, 4);
  // The levels are 0 to 6, so 7 is the first index past the end. Both queries report it through
  // their result.
  EXPECT_FALSE(chain->GetLevelDesc(7, &desc));
  EXPECT_EQ(chain->GetSurfaceLevel(7), nullptr);

  auto odd = device.CreateTexture(300, 200, 1, 0, kFormatX8R8G8B8, kPoolManaged, nullptr);
  ASSERT_TRUE(odd->GetLevelDesc(0, &desc));
  EXPECT_EQ(desc.width, 300) << "no rounding to powers of two";
  EXPECT_EQ(desc.format, kFormatX8R8G8B8);

  DeviceResult why = DeviceResult::Ok;
  EXPECT_EQ(device.CreateTexture(4097, 4, 1, 0, kFormatA8R8G8B8, kPoolManaged, &why), nullptr);
  EXPECT_EQ(why, DeviceResult::InvalidCall) << "above the maximum texture size";
  EXPECT_EQ(device.CreateTexture(4, 4, 1, 0, kFormatR5G6B5, kPoolManaged, &why), nullptr);
  EXPECT_EQ(device.CreateTexture(4, 4, 1, kUsageRenderTarget, kFormatA8R8G8B8, kPoolManaged, &why), nullptr)
      << "render targets live in the default pool";
}

TEST_F(RecordingDevice, DrawsKeepTheVerticesTheyDrew) {
  auto buffer = QuadBuffer();
  auto indices = device.CreateIndexBuffer(12, 0, kPoolManaged, nullptr);
  void* data = nullptr;
  ASSERT_EQ(indices->Lock(0, 0, &data, 0), DeviceResult::Ok);
  // Two triangles that share corners 0 and 2. Six 16-bit indices fill the 12 bytes of the buffer
  // exactly.
  const uint16_t quad[6] = {0, 1, 2, 2, 3, 0};
  std::memcpy(data, quad, sizeof quad);
  ASSERT_EQ(indices->Unlock(), DeviceResult::Ok);
  // Format, stream and indices are all bound before the first draw, so the refusal outside a scene
  // can have no other cause.
  ASSERT_EQ(device.SetFvf(0x142), DeviceResult::Ok);
  ASSERT_EQ(device.SetStreamSource(buffer.get(), 24), DeviceResult::Ok);
  ASSERT_EQ(device.SetIndices(indices.get()), DeviceResult::Ok);
  device.ClearCalls();

  EXPECT_EQ(device.DrawPrimitive(kTriangleList, 0, 1), DeviceResult::InvalidCall) << "outside a scene";
  ASSERT_EQ(device.BeginScene(), DeviceResult::Ok);
  // One line from vertex 2 uses vertices 2 and 3, the last two in the buffer. The triangle tried
  // from the same start would also need vertex 4, which does not exist.
  ASSERT_EQ(device.DrawPrimitive(kLineList, 2, 1), DeviceResult::Ok);
  // The smallest-vertex hint of 3 contradicts the indices, which start at 0. The draw is still
  // accepted, so the hint does not limit which vertices can be used.
  ASSERT_EQ(device.DrawIndexedPrimitive(kTriangleList, 0, 3, 4, 0, 2), DeviceResult::Ok);
  EXPECT_EQ(device.DrawPrimitive(kTriangleList, 2, 1), DeviceResult::InvalidCall) << "past the buffer";
  // Base vertex 1 is added to each index, so index 3 asks for vertex 4 of a buffer that ends at 3.
  EXPECT_EQ(device.DrawIndexedPrimitive(kTriangleList, 1, 0, 4, 0, 2), DeviceResult::InvalidCall)
      << "an index past the buffer";

  const auto lines = device.CallsOf<DrawPrimitiveCall>();
  // Refused draws are logged as well, so there are three entries and the accepted line is the
  // middle one, lines[1].
  ASSERT_EQ(lines.size(), 3u);
  const std::vector<DrawnVertex> line = DecodeVertices(lines[1].drawn);
  ASSERT_EQ(line.size(), 2u);
  // The line starts at the quad's third corner, (10, 10, 0), and ends at the fourth, the one with
  // depth 0.5.
  EXPECT_EQ(line[0].x, 10);
  EXPECT_EQ(line[0].colour, 0xFF000003u);
  EXPECT_EQ(line[1].z, 0.5f);
  EXPECT_EQ(line[1].v, 1.0f);

  const auto quads = device.CallsOf<DrawIndexedPrimitiveCall>();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].min_vertex, 3u) << "the hints are kept as given";
  EXPECT_EQ(quads[0].drawn.indices, (std::vector<uint16_t>{0, 1, 2, 2, 3, 0}));
  std::vector<Argb> colours;
  // Decoding follows the indices and yields one vertex for each, so the four corners come back as
  // six vertices, with the shared ones repeated.
  for (const DrawnVertex& v : DecodeVertices(quads[0].drawn)) colours.push_back(v.colour);
  EXPECT_EQ(colours, (std::vector<Argb>{0xFF000001, 0xFF000002, 0xFF000003, 0xFF000003, 0xFF000004, 0xFF000001}));
  EXPECT_TRUE(quads[1].drawn.vertices.empty()) << "a refused draw drew nothing";
}

// Indices written after a draw are checked again: a draw never reads past the vertices.
TEST_F(RecordingDevice, IndexedDrawsSeeIndicesWrittenLater) {
  auto buffer = QuadBuffer();
  auto indices = device.CreateIndexBuffer(6, 0, kPoolManaged, nullptr);
  ASSERT_EQ(device.SetFvf(0x142), DeviceResult::Ok);
  ASSERT_EQ(device.SetStreamSource(buffer.get(), 24), DeviceResult::Ok);
  ASSERT_EQ(device.SetIndices(indices.get()), DeviceResult::Ok);
  ASSERT_EQ(device.BeginScene(), DeviceResult::Ok);
  // Rewrites the last index while the buffer stays bound, with no new SetIndices, so the draw has
  // to check the contents as they are at that moment. A failed ASSERT in here leaves only the
  // lambda, not the test.
  const auto write = [&](uint16_t last) {
    void* data = nullptr;
    ASSERT_EQ(indices->Lock(0, 0, &data, 0), DeviceResult::Ok);
    const uint16_t values[3] = {0, 1, last};
    std::memcpy(data, values, sizeof values);
    ASSERT_EQ(indices->Unlock(), DeviceResult::Ok);
  };
  write(3);
  EXPECT_EQ(device.DrawIndexedPrimitive(kTriangleList, 0, 0, 4, 0, 1), DeviceResult::Ok);
  EXPECT_EQ(device.DrawIndexedPrimitive(kTriangleList, 1, 0, 4, 0, 1), DeviceResult::InvalidCall)
      << "base vertex 1 puts index 3 past the buffer";
  // Index 4 is out of range even with base vertex 0, since the quad has vertices 0 to 3.
  write(4);
  EXPECT_EQ(device.DrawIndexedPrimitive(kTriangleList, 0, 0, 4, 0, 1), DeviceResult::InvalidCall);
  write(2);
  EXPECT_EQ(device.DrawIndexedPrimitive(kTriangleList, 0, 0, 4, 0, 1), DeviceResult::Ok);
  // One triangle from start index 1 needs indices 1 to 3, but the 6-byte buffer holds only 0 to 2.
  EXPECT_EQ(device.DrawIndexedPrimitive(kTriangleList, 0, 0, 4, 1, 1), DeviceResult::InvalidCall)
      << "indices past the index buffer";
}

TEST_F(RecordingDevice, PrintsCallsInAShortForm) {
  auto texture = device.CreateTexture(2, 2, 1, 0, kFormatA8R8G8B8, kPoolManaged, nullptr);
  device.ClearCalls();
  (void)device.SetRenderState(kRsAlphaBlendEnable, 1);
  (void)device.SetTextureStageState(0, kTssColorOp, 4);
  (void)device.SetSamplerState(0, kSampMinFilter, 2);
  (void)device.SetTexture(0, texture.get());
  (void)device.SetTexture(0, nullptr);
  (void)device.Clear(kClearTarget, 0xFF336699, 1.0f, 0);
  (void)device.SetTextureStageState(9, kTssColorOp, 4);
  (void)device.DrawIndexedPrimitive(kTriangleList, 0, 0, 8, 0, 4);
  (void)device.SetRenderState(9, 1);
  // Accepted calls print without a result, refused ones with their result appended. A texture
  // prints as tex or null, so the text does not depend on addresses. Stage 9 is refused while
  // render state 9 is accepted, and the draw fails with no scene open and nothing bound.
  const std::vector<std::string> expected = {"SetRenderState(27, 1)",
                                             "SetTextureStageState(0, 1, 4)",
                                             "SetSamplerState(0, 6, 2)",
                                             "SetTexture(0, tex)",
                                             "SetTexture(0, null)",
                                             "Clear(0x1, 0xFF336699, 1, 0)",
                                             "SetTextureStageState(9, 1, 4) -> InvalidCall",
                                             "DrawIndexedPrimitive(4, 0, 0, 8, 0, 4) -> InvalidCall",
                                             "SetRenderState(9, 1)"};
  EXPECT_EQ(device.Printed(), expected);
}

TEST_F(RecordingDevice, LocksAreRecordedWithTheirObject) {
  auto texture = device.CreateTexture(4, 4, 1, 0, kFormatA8R8G8B8, kPoolManaged, nullptr);
  device.ClearCalls();
  LockedRect locked;
  const PixelRect rect{1, 1, 3, 2};
  ASSERT_EQ(texture->LockRect(0, &locked, &rect, kLockReadOnly), DeviceResult::Ok);
  ASSERT_EQ(texture->UnlockRect(0), DeviceResult::Ok);
  // The entries identify the texture by its address, so locks of different objects can be told
  // apart. The lock keeps its rectangle and flags, while the unlock has an empty rectangle and
  // zero flags.
  const std::vector<RecordedCall> expected = {
      {LockCall{LockCall::LockRect, texture.get(), 0, false, rect, 0, 0, kLockReadOnly}, DeviceResult::Ok},
      {LockCall{LockCall::UnlockRect, texture.get(), 0, true, {}, 0, 0, 0}, DeviceResult::Ok}};
  EXPECT_EQ(device.Calls(), expected);
}

TEST_F(RecordingDevice, ClearFillsOnlyTheViewportOfTheBoundTarget) {
  // Fills the whole buffer with blue first, so that pixels the smaller clear must not reach can be
  // recognised.
  ASSERT_EQ(device.Clear(kClearTarget, 0xFF0000FF, 1.0f, 0), DeviceResult::Ok);
  // Covers x from 10 to 29 and y from 5 to 14. The checks below take two opposite corners inside
  // and then pixels just beyond the left, right and bottom edges.
  ASSERT_EQ(device.SetViewport({10, 5, 20, 10, 0, 1}), DeviceResult::Ok);
  ASSERT_EQ(device.Clear(kClearTarget, 0x00FF0000, 1.0f, 0), DeviceResult::Ok);
  PixelImage image;
  ASSERT_TRUE(device.ReadBackBuffer(image));
  // The clear colour had alpha 0, but the X8R8G8B8 back buffer keeps no alpha and reads back as
  // opaque.
  EXPECT_EQ(image.At(10, 5), 0xFFFF0000u);
  EXPECT_EQ(image.At(29, 14), 0xFFFF0000u);
  EXPECT_EQ(image.At(9, 5), 0xFF0000FFu);
  EXPECT_EQ(image.At(30, 14), 0xFF0000FFu);
  EXPECT_EQ(image.At(10, 15), 0xFF0000FFu);

  auto target = device.CreateTexture(8, 4, 1, kUsageRenderTarget, kFormatA8R8G8B8, kPoolDefault, nullptr);
  LockedRect locked;
  ASSERT_EQ(target->LockRect(0, &locked, nullptr, kLockReadOnly), DeviceResult::Ok);
  // Index 31 is the last pixel of the 8×4 target.
  EXPECT_EQ(static_cast<uint32_t*>(locked.bits)[31], 0u) << "a new target is cleared to 0";
  ASSERT_EQ(target->UnlockRect(0), DeviceResult::Ok);
  ASSERT_EQ(device.SetRenderTarget(target->GetSurfaceLevel(0)), DeviceResult::Ok);
  EXPECT_EQ(device.GetViewport(), (Viewport{0, 0, 8, 4, 0, 1})) << "a new target resets the viewport";
  EXPECT_EQ(device.SetViewport({0, 0, 9, 4, 0, 1}), DeviceResult::InvalidCall) << "leaves the target";
  ASSERT_EQ(device.SetViewport({2, 1, 2, 2, 0, 1}), DeviceResult::Ok);
  ASSERT_EQ(device.Clear(kClearTarget, 0x80123456, 1.0f, 0), DeviceResult::Ok);
  ASSERT_EQ(target->LockRect(0, &locked, nullptr, kLockReadOnly), DeviceResult::Ok);
  const auto* pixels = static_cast<const uint32_t*>(locked.bits);
  // The 2×2 viewport at (2, 1) covers columns 2 and 3 of rows 1 and 2. Index 10 is its first
  // pixel, 9 the neighbour on the left, and 27 lies just below it.
  EXPECT_EQ(pixels[1 * 8 + 2], 0x80123456u) << "a target with alpha keeps it";
  EXPECT_EQ(pixels[1 * 8 + 1], 0u);
  EXPECT_EQ(pixels[3 * 8 + 3], 0u);
  ASSERT_EQ(target->UnlockRect(0), DeviceResult::Ok);
  ASSERT_TRUE(device.ReadBackBuffer(image));
  EXPECT_EQ(image.At(0, 0), 0xFF0000FFu) << "the back buffer is untouched";
}

TEST_F(RecordingDevice, DestroyedObjectsUnbindThemselves) {
  auto texture = device.CreateTexture(4, 4, 1, 0, kFormatA8R8G8B8, kPoolManaged, nullptr);
  auto target = device.CreateTexture(8, 8, 1, kUsageRenderTarget, kFormatX8R8G8B8, kPoolDefault, nullptr);
  auto buffer = QuadBuffer();
  ASSERT_EQ(device.SetTexture(1, texture.get()), DeviceResult::Ok);
  ASSERT_EQ(device.SetRenderTarget(target->GetSurfaceLevel(0)), DeviceResult::Ok);
  ASSERT_EQ(device.SetStreamSource(buffer.get(), 24), DeviceResult::Ok);
  // All three objects are freed while still bound. The device has to drop its pointers at that
  // moment, or a later draw or clear would use freed memory.
  texture.reset();
  target.reset();
  buffer.reset();
  EXPECT_EQ(device.State().textures[1], nullptr);
  EXPECT_EQ(device.State().stream, nullptr);
  EXPECT_EQ(device.GetRenderTarget()->GetDesc().width, 64) << "the back buffer again";
  // The viewport returns to the full 64×32 as well, and does not stay at the 8×8 of the destroyed
  // target.
  EXPECT_EQ(device.GetViewport(), (Viewport{0, 0, 64, 32, 0, 1}));
}

TEST_F(RecordingDevice, RefusesObjectsOfAnotherDevice) {
  // A fully created device, so its objects are valid and are refused only for their owner. It is
  // declared before them and therefore outlives them.
  CRecordingGraphicsDevice other({8, 8});
  ASSERT_EQ(other.CreateDevice(WithDepth(false), 0), DeviceResult::Ok);
  auto texture = other.CreateTexture(4, 4, 1, 0, kFormatA8R8G8B8, kPoolManaged, nullptr);
  auto buffer = other.CreateVertexBuffer(96, 0, 0x142, kPoolManaged, nullptr);
  EXPECT_EQ(device.SetTexture(0, texture.get()), DeviceResult::InvalidCall);
  EXPECT_EQ(device.SetStreamSource(buffer.get(), 24), DeviceResult::InvalidCall);
}

TEST_F(RecordingDevice, RecordingOffKeepsTheStateButNoCalls) {
  // Setup has already emptied the log, so it can be empty at the end only if none of the calls
  // below was added, including the locks inside QuadBuffer.
  device.SetRecording(false);
  auto buffer = QuadBuffer();
  ASSERT_EQ(device.SetRenderState(kRsCullMode, 1), DeviceResult::Ok);
  ASSERT_EQ(device.SetFvf(0x142), DeviceResult::Ok);
  ASSERT_EQ(device.SetStreamSource(buffer.get(), 24), DeviceResult::Ok);
  ASSERT_EQ(device.BeginScene(), DeviceResult::Ok);
  EXPECT_EQ(device.DrawPrimitive(kTriangleList, 0, 1), DeviceResult::Ok);
  EXPECT_EQ(device.DrawPrimitive(kTriangleList, 2, 1), DeviceResult::InvalidCall) << "still checked";
  EXPECT_TRUE(device.Calls().empty());
  EXPECT_EQ(device.State().render[kRsCullMode], 1u);
  ASSERT_EQ(device.EndScene(), DeviceResult::Ok);
  // The clear is accepted but leaves the buffer at its initial black, so pixel checks need
  // recording switched on.
  EXPECT_EQ(device.Clear(kClearTarget, 0xFF0000FF, 1.0f, 0), DeviceResult::Ok);
  PixelImage image;
  ASSERT_TRUE(device.ReadBackBuffer(image));
  EXPECT_EQ(image.At(0, 0), 0xFF000000u) << "the null device fills no pixels";
}

TEST_F(RecordingDevice, AdapterFactsAreWhatTheTestSets) {
  // Starts from the defaults and replaces some of them, so facts this test does not mention keep
  // usable values.
  AdapterFacts facts = CRecordingGraphicsDevice::DefaultFacts();
  facts.modes = {{800, 600, 60, kFormatX8R8G8B8}, {640, 480, 60, kFormatR5G6B5}, {1024, 768, 75, kFormatX8R8G8B8}};
  facts.caps.max_texture_width = 2048;
  facts.video_memory = 64u << 20;
  facts.d24s8 = false;
  device.SetFacts(facts);
  const std::vector<DisplayMode> modes = device.EnumAdapterModes(kFormatX8R8G8B8);
  // Two of the three modes have the requested format and keep their order in the list, so index 1
  // is 1024×768 at 75 Hz.
  ASSERT_EQ(modes.size(), 2u);
  EXPECT_EQ(modes[1].refresh_rate, 75);
  EXPECT_TRUE(device.EnumAdapterModes(kFormatR5G6B5).size() == 1);
  EXPECT_EQ(device.GetDeviceCaps().max_texture_width, 2048);
  EXPECT_EQ(device.GetVideoMemory(), 64u << 20);
  // Turning d24s8 off removes only that format; D16 is still accepted.
  EXPECT_FALSE(device.CheckDepthStencilFormat(kFormatX8R8G8B8, kFormatD24S8));
  EXPECT_TRUE(device.CheckDepthStencilFormat(kFormatX8R8G8B8, kFormatD16));

  // Facts() gives access to the facts in use, so the change takes effect without another SetFacts
  // and can be undone the same way.
  device.Facts().display_mode_fails = true;
  DisplayMode mode;
  EXPECT_EQ(device.GetAdapterDisplayMode(&mode), DeviceResult::NotAvailable);
  device.Facts().display_mode_fails = false;
  ASSERT_EQ(device.GetAdapterDisplayMode(&mode), DeviceResult::Ok);
  EXPECT_EQ(mode.format, kFormatX8R8G8B8);
}

TEST_F(RecordingDevice, ClearOfDepthNeedsADepthSurface) {
  // Needs a device of its own, because the fixture's has a depth buffer. The depth flag makes the
  // combined clear fail even though the target alone could be cleared, as the second call shows.
  CRecordingGraphicsDevice flat({8, 8});
  ASSERT_EQ(flat.CreateDevice(WithDepth(false), 0), DeviceResult::Ok);
  EXPECT_EQ(flat.Clear(kClearTarget | kClearZBuffer, 0, 1.0f, 0), DeviceResult::InvalidCall);
  EXPECT_EQ(flat.Clear(kClearTarget, 0, 1.0f, 0), DeviceResult::Ok);
}

}  // namespace
