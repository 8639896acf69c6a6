// The OpenGL device's frame skip, drawn for real: a frame equal to the one on screen is
// neither replayed nor swapped, while anything that changes the picture (a moved quad, a
// texture written between or within frames) or needs the back buffer (a read-back, an
// exposure, a reset) gets a real frame with the right pixels.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/IGraphicsDevice.h"
#include "platform/graphics/gl/IGlFrameSkip.h"
#include "tests/platform/graphics/gl/GlDeviceMaker.h"

namespace zant::test {
namespace {

using namespace platform;

constexpr int kSkipW = 320;
constexpr int kSkipH = 240;
constexpr Argb kSkipBlack = 0xFF000000;
constexpr Argb kSkipRed = 0xFFFF0000;
constexpr Argb kSkipGreen = 0xFF00FF00;

struct SkipVertex {
  float x, y, z;
  Argb colour;
  float u, v;
};

// Logical pixels straight to clip space (y down), as the engine's 2D projection does.
Matrix PixelProjection() {
  Matrix m;
  m.m[0][0] = 2.0f / kSkipW;
  m.m[1][1] = -2.0f / kSkipH;
  m.m[2][2] = 1.0f;
  m.m[3][0] = -1.0f - 1.0f / kSkipW;
  m.m[3][1] = 1.0f + 1.0f / kSkipH;
  return m;
}

class GlFrameSkip : public ::testing::Test {
protected:
  void SetUp() override {
    std::string why;
    _made = MakeGlDevice({kSkipW, kSkipH}, why);
    if (!_made) {
      if (DisplayRequired()) FAIL() << "no display, and ZANT_REQUIRE_DISPLAY=1: " << why;
      GTEST_SKIP() << "no display: " << why;
    }
    _gl = _made->device.get();
    _skip = dynamic_cast<IGlFrameSkip*>(_gl);
    ASSERT_NE(_skip, nullptr);
    ASSERT_EQ(_gl->CreateDevice(Parameters(), 0), DeviceResult::Ok);
    _stream = _gl->CreateVertexBuffer(64 * sizeof(SkipVertex), kUsageWriteOnly, 0x142, kPoolManaged, nullptr);
    ASSERT_NE(_stream, nullptr);
    SetStates();
  }

  static PresentParameters Parameters() {
    PresentParameters parameters;
    parameters.back_buffer_format = kFormatX8R8G8B8;
    parameters.back_buffer_count = 1;
    parameters.swap_effect = kSwapDiscard;
    parameters.presentation_interval = kIntervalImmediate;
    return parameters;
  }

  void SetStates() {
    EXPECT_EQ(_gl->SetRenderState(kRsZEnable, 0), DeviceResult::Ok);
    EXPECT_EQ(_gl->SetRenderState(kRsCullMode, 1), DeviceResult::Ok);
    EXPECT_EQ(_gl->SetRenderState(kRsLighting, 0), DeviceResult::Ok);
    for (uint32_t type : {kTssColorOp, kTssAlphaOp}) EXPECT_EQ(_gl->SetTextureStageState(0, type, 4), DeviceResult::Ok);
    for (uint32_t type : {kTssColorArg1, kTssAlphaArg1})
      EXPECT_EQ(_gl->SetTextureStageState(0, type, 2), DeviceResult::Ok);
    for (uint32_t type : {kTssColorArg2, kTssAlphaArg2})
      EXPECT_EQ(_gl->SetTextureStageState(0, type, 0), DeviceResult::Ok);
    EXPECT_EQ(_gl->SetTransform(kTransformProjection, PixelProjection()), DeviceResult::Ok);
    EXPECT_EQ(_gl->SetFvf(0x142), DeviceResult::Ok);
    EXPECT_EQ(_gl->SetStreamSource(_stream.get(), sizeof(SkipVertex)), DeviceResult::Ok);
  }

  // A white-lit quad over [x0, x1) × [y0, y1), sampling whatever stage 0 holds.
  void Quad(float x0, float y0, float x1, float y1) {
    const SkipVertex c[4] = {{x0, y0, 0, 0xFFFFFFFF, 0, 0},
                             {x1, y0, 0, 0xFFFFFFFF, 1, 0},
                             {x1, y1, 0, 0xFFFFFFFF, 1, 1},
                             {x0, y1, 0, 0xFFFFFFFF, 0, 1}};
    const SkipVertex triangles[6] = {c[0], c[1], c[2], c[2], c[3], c[0]};
    void* data = nullptr;
    ASSERT_EQ(_stream->Lock(0, 0, &data, kLockDiscard), DeviceResult::Ok);
    std::memcpy(data, triangles, sizeof triangles);
    ASSERT_EQ(_stream->Unlock(), DeviceResult::Ok);
    ASSERT_EQ(_gl->DrawPrimitive(kTriangleList, 0, 2), DeviceResult::Ok);
  }

  std::unique_ptr<IDeviceTexture> Solid(Argb colour) {
    auto texture = _gl->CreateTexture(4, 4, 1, 0, kFormatA8R8G8B8, kPoolManaged, nullptr);
    EXPECT_NE(texture, nullptr);
    if (texture) Fill(*texture, colour);
    return texture;
  }
  static void Fill(IDeviceTexture& texture, Argb colour) {
    LockedRect locked;
    ASSERT_EQ(texture.LockRect(0, &locked, nullptr, 0), DeviceResult::Ok);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) static_cast<Argb*>(locked.bits)[y * (locked.pitch / 4) + x] = colour;
    ASSERT_EQ(texture.UnlockRect(0), DeviceResult::Ok);
  }

  // One frame: a black clear and a textured quad at x (the texture set first, so the
  // clear's state is the same in every frame).
  void Frame(IDeviceTexture* texture, float x) {
    ASSERT_EQ(_gl->SetTexture(0, texture), DeviceResult::Ok);
    ASSERT_EQ(_gl->BeginScene(), DeviceResult::Ok);
    ASSERT_EQ(_gl->Clear(kClearTarget, kSkipBlack, 1.0f, 0), DeviceResult::Ok);
    Quad(x, 40, x + 40, 80);
    ASSERT_EQ(_gl->EndScene(), DeviceResult::Ok);
  }
  void Present() { ASSERT_EQ(_gl->Present(), DeviceResult::Ok); }

  PixelImage Read() {
    PixelImage image;
    EXPECT_TRUE(_gl->ReadBackBuffer(image));
    return image;
  }

  std::unique_ptr<DeviceUnderTest> _made;
  IGraphicsDevice* _gl = nullptr;
  IGlFrameSkip* _skip = nullptr;
  std::unique_ptr<IDeviceVertexBuffer> _stream;
};

TEST_F(GlFrameSkip, StaticSceneDrawnTwiceIsShownOnce) {
  auto red = Solid(kSkipRed);
  for (int i = 0; i < 3; ++i) {
    Frame(red.get(), 20);
    Present();
  }
  EXPECT_EQ(_skip->PresentedFrames(), 1u);
  EXPECT_EQ(_skip->SkippedFrames(), 2u);
}

// What differs from the frame on screen, and whether it shows.
struct ChangeCase {
  const char* name;
  bool move;           // the quad moves 10 pixels
  bool write_texture;  // the texture is locked and rewritten (to the same colour or another)
  Argb new_colour;
};

class GlFrameSkipChange : public GlFrameSkip, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(GlFrameSkipChange, AChangedFrameIsShownWithItsPixels) {
  const ChangeCase& c = GetParam();
  auto texture = Solid(kSkipRed);
  Frame(texture.get(), 20);
  Present();
  if (c.write_texture) Fill(*texture, c.new_colour);
  const float x = c.move ? 30.0f : 20.0f;
  Frame(texture.get(), x);
  Present();
  EXPECT_EQ(_skip->PresentedFrames(), 2u);
  EXPECT_EQ(_skip->SkippedFrames(), 0u);
  // The same frame once more is skipped, and reads back as drawn.
  Frame(texture.get(), x);
  Present();
  EXPECT_EQ(_skip->SkippedFrames(), 1u);
  Frame(texture.get(), x);
  const PixelImage image = Read();
  EXPECT_EQ(image.At(static_cast<int>(x) + 35, 60), c.write_texture ? c.new_colour : kSkipRed);
  EXPECT_EQ(image.At(static_cast<int>(x) - 1, 60), kSkipBlack);
}

INSTANTIATE_TEST_SUITE_P(Table, GlFrameSkipChange,
                         ::testing::Values(ChangeCase{"moved", true, false, 0},
                                           ChangeCase{"recoloured", false, true, kSkipGreen},
                                           ChangeCase{"rewritten_alike", false, true, kSkipRed}),
                         [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

TEST_F(GlFrameSkip, ReadBackAfterSkippedFramesShowsTheFrameAndShowsItForReal) {
  auto red = Solid(kSkipRed);
  Frame(red.get(), 20);
  Present();
  Frame(red.get(), 20);
  Present();
  ASSERT_EQ(_skip->SkippedFrames(), 1u);
  Frame(red.get(), 20);
  const PixelImage image = Read();
  EXPECT_EQ(image.At(40, 60), kSkipRed);
  EXPECT_EQ(image.At(100, 60), kSkipBlack);
  Present();
  EXPECT_EQ(_skip->PresentedFrames(), 2u);
}

TEST_F(GlFrameSkip, TextureWrittenWithinAFrameKeepsWhatEarlierDrawsSampled) {
  auto texture = Solid(kSkipRed);
  ASSERT_EQ(_gl->BeginScene(), DeviceResult::Ok);
  ASSERT_EQ(_gl->Clear(kClearTarget, kSkipBlack, 1.0f, 0), DeviceResult::Ok);
  ASSERT_EQ(_gl->SetTexture(0, texture.get()), DeviceResult::Ok);
  Quad(20, 40, 60, 80);
  Fill(*texture, kSkipGreen);
  Quad(100, 40, 140, 80);
  ASSERT_EQ(_gl->EndScene(), DeviceResult::Ok);
  const PixelImage image = Read();
  EXPECT_EQ(image.At(40, 60), kSkipRed);
  EXPECT_EQ(image.At(120, 60), kSkipGreen);
}

struct IndexedCase {
  const char* name;
  int base_vertex;
  uint16_t first_index;  // of the quad's four vertices, which lie at 4..7 of the buffer
};

class GlFrameSkipIndexed : public GlFrameSkip, public ::testing::WithParamInterface<IndexedCase> {};

// An indexed draw is put on GL from the frame's own copy: rewriting the buffers after
// the call changes nothing, and a negative base vertex reaches the right vertices.
TEST_P(GlFrameSkipIndexed, DrawsItsVerticesAsTheyWereAtTheCall) {
  const IndexedCase& c = GetParam();
  auto indices = _gl->CreateIndexBuffer(6 * 2, kUsageWriteOnly, kPoolManaged, nullptr);
  ASSERT_NE(indices, nullptr);
  auto write_vertices = [&](float x0) {
    const float x1 = x0 + 40;
    const SkipVertex quad[8] = {{0, 0, 0, 0xFFFFFFFF, 0, 0},   {1, 0, 0, 0xFFFFFFFF, 0, 0},
                                {1, 1, 0, 0xFFFFFFFF, 0, 0},   {0, 1, 0, 0xFFFFFFFF, 0, 0},
                                {x0, 40, 0, 0xFFFFFFFF, 0, 0}, {x1, 40, 0, 0xFFFFFFFF, 1, 0},
                                {x1, 80, 0, 0xFFFFFFFF, 1, 1}, {x0, 80, 0, 0xFFFFFFFF, 0, 1}};
    void* data = nullptr;
    ASSERT_EQ(_stream->Lock(0, 0, &data, kLockDiscard), DeviceResult::Ok);
    std::memcpy(data, quad, sizeof quad);
    ASSERT_EQ(_stream->Unlock(), DeviceResult::Ok);
  };
  write_vertices(20);
  const uint16_t f = c.first_index;
  const uint16_t list[6] = {f,
                            static_cast<uint16_t>(f + 1),
                            static_cast<uint16_t>(f + 2),
                            static_cast<uint16_t>(f + 2),
                            static_cast<uint16_t>(f + 3),
                            f};
  void* data = nullptr;
  ASSERT_EQ(indices->Lock(0, 0, &data, 0), DeviceResult::Ok);
  std::memcpy(data, list, sizeof list);
  ASSERT_EQ(indices->Unlock(), DeviceResult::Ok);
  ASSERT_EQ(_gl->SetIndices(indices.get()), DeviceResult::Ok);

  auto red = Solid(kSkipRed);
  ASSERT_EQ(_gl->SetTexture(0, red.get()), DeviceResult::Ok);
  ASSERT_EQ(_gl->BeginScene(), DeviceResult::Ok);
  ASSERT_EQ(_gl->Clear(kClearTarget, kSkipBlack, 1.0f, 0), DeviceResult::Ok);
  ASSERT_EQ(_gl->DrawIndexedPrimitive(kTriangleList, c.base_vertex, 0, 8, 0, 2), DeviceResult::Ok);
  write_vertices(200);  // after the call: not this draw's business
  ASSERT_EQ(_gl->EndScene(), DeviceResult::Ok);
  const PixelImage image = Read();
  EXPECT_EQ(image.At(40, 60), kSkipRed);
  EXPECT_EQ(image.At(220, 60), kSkipBlack);
}

INSTANTIATE_TEST_SUITE_P(Table, GlFrameSkipIndexed,
                         ::testing::Values(IndexedCase{"base_zero", 0, 4}, IndexedCase{"base_positive", 2, 2},
                                           IndexedCase{"base_negative", -4, 8}),
                         [](const ::testing::TestParamInfo<IndexedCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(GlFrameSkip, RenderTargetDrawnInTheFrameShowsInIt) {
  auto target = _gl->CreateTexture(4, 4, 1, kUsageRenderTarget, kFormatA8R8G8B8, kPoolDefault, nullptr);
  ASSERT_NE(target, nullptr);
  IDeviceSurface* back_buffer = _gl->GetRenderTarget();
  for (const Argb colour : {kSkipRed, kSkipGreen}) {
    ASSERT_EQ(_gl->BeginScene(), DeviceResult::Ok);
    ASSERT_EQ(_gl->Clear(kClearTarget, kSkipBlack, 1.0f, 0), DeviceResult::Ok);
    ASSERT_EQ(_gl->SetRenderTarget(target->GetSurfaceLevel(0)), DeviceResult::Ok);
    ASSERT_EQ(_gl->Clear(kClearTarget, colour, 1.0f, 0), DeviceResult::Ok);
    ASSERT_EQ(_gl->SetRenderTarget(back_buffer), DeviceResult::Ok);
    SetStates();
    ASSERT_EQ(_gl->SetTexture(0, target.get()), DeviceResult::Ok);
    Quad(20, 40, 60, 80);
    ASSERT_EQ(_gl->EndScene(), DeviceResult::Ok);
    EXPECT_EQ(Read().At(40, 60), colour);
    Present();
  }
  EXPECT_EQ(_skip->PresentedFrames(), 2u);
}

TEST_F(GlFrameSkip, ExposureAndResetForceARealFrame) {
  auto red = Solid(kSkipRed);
  Frame(red.get(), 20);
  Present();
  // What the device does when the window system says the window's content was lost.
  _skip->ForceNextFrame();
  Frame(red.get(), 20);
  Present();
  EXPECT_EQ(_skip->PresentedFrames(), 2u);
  Frame(red.get(), 20);
  Present();
  EXPECT_EQ(_skip->SkippedFrames(), 1u);

  red.reset();
  ASSERT_EQ(_gl->Reset(Parameters()), DeviceResult::Ok);
  SetStates();
  auto again = Solid(kSkipRed);
  Frame(again.get(), 20);
  Present();
  EXPECT_EQ(_skip->PresentedFrames(), 3u);
}

}  // namespace
}  // namespace zant::test
