// The OpenGL device drawn for real and read back: the Direct3D 9 rules the engine's
// drawing relies on, expressed with device calls and the engine's own 2D projection.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/IGraphicsDevice.h"
#include "tests/platform/graphics/gl/GlDeviceMaker.h"

namespace {

using namespace zant::platform;
using zant::test::DeviceUnderTest;

constexpr int kW = 1024;
constexpr int kH = 768;
constexpr Argb kWhite = 0xFFFFFFFF;

struct Vertex {
  float x, y, z;
  Argb colour;
  float u, v;
};
static_assert(sizeof(Vertex) == 24);

Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix product;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.m[r][k] * b.m[k][c];
      product.m[r][c] = sum;
    }
  return product;
}

// The engine's projection for a W × H logical screen: Scaling(1, −1, 1) ×
// Translation(−0.5, H + 0.5, 0) × OrthoOffCenterLH(0, W, 0, H, 0, 1).
Matrix EngineProjection(float w, float h) {
  Matrix scaling;
  scaling.m[1][1] = -1;
  Matrix translation;
  translation.m[3][0] = -0.5f;
  translation.m[3][1] = h + 0.5f;
  Matrix ortho;
  ortho.m[0][0] = 2 / w;
  ortho.m[1][1] = 2 / h;
  ortho.m[2][2] = 1;
  ortho.m[3][0] = -1;
  ortho.m[3][1] = -1;
  return Multiply(Multiply(scaling, translation), ortho);
}

int Red(Argb c) { return static_cast<int>((c >> 16) & 0xFF); }
int Green(Argb c) { return static_cast<int>((c >> 8) & 0xFF); }
int Blue(Argb c) { return static_cast<int>(c & 0xFF); }

::testing::AssertionResult Near(Argb actual, Argb expected, int tolerance) {
  if (std::abs(Red(actual) - Red(expected)) <= tolerance && std::abs(Green(actual) - Green(expected)) <= tolerance &&
      std::abs(Blue(actual) - Blue(expected)) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not within " << std::dec << tolerance
                                       << " of 0x" << std::hex << expected;
}

class GlPixels : public ::testing::Test {
protected:
  void SetUp() override {
    std::string why;
    _made = zant::test::MakeGlDevice({kW, kH}, why);
    if (!_made) {
      if (zant::test::DisplayRequired()) FAIL() << "no display, and ZANT_REQUIRE_DISPLAY=1: " << why;
      GTEST_SKIP() << "no display: " << why;
    }
    ASSERT_EQ(device().CreateDevice(Parameters(), 0), DeviceResult::Ok);
    _stream = device().CreateVertexBuffer(4096 * sizeof(Vertex), kUsageWriteOnly, 0x142, kPoolManaged, nullptr);
    ASSERT_NE(_stream, nullptr);
    Use2dStates();
  }

  static PresentParameters Parameters() {
    PresentParameters parameters;
    parameters.back_buffer_format = kFormatX8R8G8B8;
    parameters.back_buffer_count = 1;
    parameters.swap_effect = kSwapDiscard;
    parameters.enable_auto_depth_stencil = true;
    parameters.auto_depth_stencil_format = kFormatD24S8;
    parameters.presentation_interval = kIntervalImmediate;
    return parameters;
  }

  IGraphicsDevice& device() { return *_made->device; }

  // The engine's 2D device states (its restore list), and its projection for `w` × `h`.
  void Use2dStates(float w = kW, float h = kH) {
    IGraphicsDevice& d = device();
    EXPECT_EQ(d.SetRenderState(kRsZEnable, 0), DeviceResult::Ok);
    EXPECT_EQ(d.SetRenderState(kRsCullMode, 1), DeviceResult::Ok);
    EXPECT_EQ(d.SetRenderState(kRsLighting, 0), DeviceResult::Ok);
    EXPECT_EQ(d.SetRenderState(kRsAlphaBlendEnable, 1), DeviceResult::Ok);
    EXPECT_EQ(d.SetRenderState(kRsSrcBlend, 5), DeviceResult::Ok);
    EXPECT_EQ(d.SetRenderState(kRsDestBlend, 6), DeviceResult::Ok);
    EXPECT_EQ(d.SetRenderState(kRsAlphaTestEnable, 1), DeviceResult::Ok);
    EXPECT_EQ(d.SetRenderState(kRsAlphaRef, 1), DeviceResult::Ok);
    EXPECT_EQ(d.SetRenderState(kRsAlphaFunc, 7), DeviceResult::Ok);
    for (uint32_t type : {kTssColorOp, kTssAlphaOp}) EXPECT_EQ(d.SetTextureStageState(0, type, 4), DeviceResult::Ok);
    for (uint32_t type : {kTssColorArg1, kTssAlphaArg1})
      EXPECT_EQ(d.SetTextureStageState(0, type, 2), DeviceResult::Ok);
    for (uint32_t type : {kTssColorArg2, kTssAlphaArg2})
      EXPECT_EQ(d.SetTextureStageState(0, type, 0), DeviceResult::Ok);
    EXPECT_EQ(d.SetSamplerState(0, kSampMipFilter, 1), DeviceResult::Ok);
    EXPECT_EQ(d.SetSamplerState(0, kSampMagFilter, 2), DeviceResult::Ok);
    EXPECT_EQ(d.SetSamplerState(0, kSampMinFilter, 2), DeviceResult::Ok);
    EXPECT_EQ(d.SetSamplerState(0, kSampAddressU, 3), DeviceResult::Ok);
    EXPECT_EQ(d.SetSamplerState(0, kSampAddressV, 3), DeviceResult::Ok);
    EXPECT_EQ(d.SetTransform(kTransformProjection, EngineProjection(w, h)), DeviceResult::Ok);
    EXPECT_EQ(d.SetFvf(0x142), DeviceResult::Ok);
    EXPECT_EQ(d.SetStreamSource(_stream.get(), sizeof(Vertex)), DeviceResult::Ok);
  }

  void Draw(uint32_t type, const std::vector<Vertex>& vertices, uint32_t primitives) {
    void* data = nullptr;
    ASSERT_EQ(_stream->Lock(0, 0, &data, kLockDiscard), DeviceResult::Ok);
    std::memcpy(data, vertices.data(), vertices.size() * sizeof(Vertex));
    ASSERT_EQ(_stream->Unlock(), DeviceResult::Ok);
    ASSERT_EQ(device().DrawPrimitive(type, 0, primitives), DeviceResult::Ok);
  }

  // A quad as two triangles (0-1-2, 2-3-0) over the logical rectangle, corners
  // clockwise from the top-left.
  void Quad(float x0, float y0, float x1, float y1, const Argb colours[4], float u1 = 1, float v1 = 1) {
    const std::vector<Vertex> corners = {{x0, y0, 0, colours[0], 0, 0},
                                         {x1, y0, 0, colours[1], u1, 0},
                                         {x1, y1, 0, colours[2], u1, v1},
                                         {x0, y1, 0, colours[3], 0, v1}};
    Draw(kTriangleList, {corners[0], corners[1], corners[2], corners[2], corners[3], corners[0]}, 2);
  }
  void Quad(float x0, float y0, float x1, float y1, Argb colour) {
    const Argb colours[4] = {colour, colour, colour, colour};
    Quad(x0, y0, x1, y1, colours);
  }

  std::unique_ptr<IDeviceTexture> Texture(int w, int h, uint32_t format, Argb (*texel)(int x, int y)) {
    auto texture = device().CreateTexture(w, h, 1, 0, format, kPoolManaged, nullptr);
    EXPECT_NE(texture, nullptr);
    if (!texture) return nullptr;
    LockedRect locked;
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), DeviceResult::Ok);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) static_cast<Argb*>(locked.bits)[y * (locked.pitch / 4) + x] = texel(x, y);
    EXPECT_EQ(texture->UnlockRect(0), DeviceResult::Ok);
    return texture;
  }

  PixelImage Read() {
    PixelImage image;
    EXPECT_TRUE(device().ReadBackBuffer(image));
    return image;
  }

  void Begin(Argb background) {
    ASSERT_EQ(device().BeginScene(), DeviceResult::Ok);
    ASSERT_EQ(device().Clear(kClearTarget | kClearZBuffer, background, 1.0f, 0), DeviceResult::Ok);
  }

  std::unique_ptr<DeviceUnderTest> _made;
  std::unique_ptr<IDeviceVertexBuffer> _stream;
};

// 8-pixel cells of distinct colours, each texel a little different inside its cell, so
// a shift of half a texel anywhere shows.
Argb Checker(int x, int y) {
  const int cell = (y / 8) * 8 + x / 8;
  return 0xFF000000u | static_cast<Argb>(((cell * 37) & 0xFF) << 16) |
         static_cast<Argb>(((cell * 91 + 40) & 0xFF) << 8) | static_cast<Argb>((x % 8) * 16 + (y % 8) * 2);
}

TEST_F(GlPixels, TexturedQuadMapsTexelToPixelExactlyUnderLinearFiltering) {
  auto texture = Texture(64, 64, kFormatA8R8G8B8, Checker);
  Begin(0xFF000000);
  ASSERT_EQ(device().SetTexture(0, texture.get()), DeviceResult::Ok);
  Quad(100, 100, 164, 164, kWhite);
  ASSERT_EQ(device().EndScene(), DeviceResult::Ok);
  const PixelImage image = Read();
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      ASSERT_EQ(image.At(100 + x, 100 + y), Checker(x, y)) << "texel (" << x << ", " << y << ")";
  EXPECT_EQ(image.At(99, 100), 0xFF000000u);
  EXPECT_EQ(image.At(164, 163), 0xFF000000u);
  EXPECT_EQ(image.At(100, 164), 0xFF000000u);
}

// Part of a texture at its image size, with u, v = image / texture: no padding shows.
TEST_F(GlPixels, SubRectangleOfAPaddedTextureIsExact) {
  auto texture = Texture(512, 256, kFormatA8R8G8B8, [](int x, int y) -> Argb {
    return x < 300 && y < 200 ? Checker(x % 64, y % 64) : 0x00000000u;
  });
  Begin(0xFF102030);
  ASSERT_EQ(device().SetTexture(0, texture.get()), DeviceResult::Ok);
  const Argb white[4] = {kWhite, kWhite, kWhite, kWhite};
  Quad(10, 20, 310, 220, white, 300.0f / 512, 200.0f / 256);
  ASSERT_EQ(device().EndScene(), DeviceResult::Ok);
  const PixelImage image = Read();
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) ASSERT_EQ(image.At(10 + x, 20 + y), Checker(x % 64, y % 64)) << x << ", " << y;
  EXPECT_EQ(image.At(310, 100), 0xFF102030u);
  EXPECT_EQ(image.At(100, 220), 0xFF102030u);
}

// Alpha-0 texels are red; with blending off only the alpha test hides them.
TEST_F(GlPixels, AlphaTestHidesTransparentTexels) {
  auto texture = Texture(8, 8, kFormatA8R8G8B8, [](int, int) -> Argb { return 0x00FF0000u; });
  for (bool test : {true, false}) {
    SCOPED_TRACE(test ? "alpha test on" : "alpha test off");
    Begin(0xFF0000FF);
    ASSERT_EQ(device().SetRenderState(kRsAlphaBlendEnable, 0), DeviceResult::Ok);
    ASSERT_EQ(device().SetRenderState(kRsAlphaTestEnable, test ? 1 : 0), DeviceResult::Ok);
    ASSERT_EQ(device().SetTexture(0, texture.get()), DeviceResult::Ok);
    Quad(0, 0, 32, 32, kWhite);
    ASSERT_EQ(device().EndScene(), DeviceResult::Ok);
    EXPECT_EQ(Read().At(16, 16), test ? 0xFF0000FFu : 0xFFFF0000u);
    ASSERT_EQ(device().Present(), DeviceResult::Ok);
  }
}

// Direct3D compares 8-bit alpha as integers: every reference splits alphas exactly.
TEST_F(GlPixels, AlphaTestComparesEightBitAlphaExactly) {
  struct FuncCase {
    uint32_t func;
    bool (*passes)(int a, int r);
  };
  const std::vector<FuncCase> funcs = {
      {2, [](int a, int r) { return a < r; }},  {3, [](int a, int r) { return a == r; }},
      {4, [](int a, int r) { return a <= r; }}, {5, [](int a, int r) { return a > r; }},
      {6, [](int a, int r) { return a != r; }}, {7, [](int a, int r) { return a >= r; }}};
  ASSERT_EQ(device().SetRenderState(kRsAlphaBlendEnable, 0), DeviceResult::Ok);
  for (const FuncCase& f : funcs) {
    for (int ref : {0, 1, 127, 128, 254, 255}) {
      Begin(0xFF000000);
      ASSERT_EQ(device().SetRenderState(kRsAlphaFunc, f.func), DeviceResult::Ok);
      ASSERT_EQ(device().SetRenderState(kRsAlphaRef, static_cast<uint32_t>(ref)), DeviceResult::Ok);
      // One 1-pixel column per alpha value 0..255, untextured.
      for (int a = 0; a < 256; ++a)
        Quad(static_cast<float>(a), 0, static_cast<float>(a + 1), 4, (Argb(a) << 24) | 0xFFFFFF);
      ASSERT_EQ(device().EndScene(), DeviceResult::Ok);
      const PixelImage image = Read();
      for (int a = 0; a < 256; ++a) {
        ASSERT_EQ(image.At(a, 2) == 0xFFFFFFFFu, f.passes(a, ref))
            << "func " << f.func << ", ref " << ref << ", alpha " << a;
      }
      ASSERT_EQ(device().Present(), DeviceResult::Ok);
    }
  }
}

TEST_F(GlPixels, HalfTransparentRedOverWhite) {
  Begin(kWhite);
  Quad(10, 10, 50, 50, 0x80FF0000);
  ASSERT_EQ(device().EndScene(), DeviceResult::Ok);
  EXPECT_TRUE(Near(Read().At(30, 30), 0xFFFF7F7F, 1));
}

// GOURAUD (Direct3D's default) interpolates; FLAT takes each triangle's first vertex.
TEST_F(GlPixels, ShadeModeGouraudAndFlatWithTheFirstVertex) {
  const Argb colours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
  Begin(0xFF000000);
  Quad(100, 100, 300, 300, colours);
  ASSERT_EQ(device().SetRenderState(kRsShadeMode, 1), DeviceResult::Ok);
  Quad(400, 100, 600, 300, colours);
  ASSERT_EQ(device().EndScene(), DeviceResult::Ok);
  const PixelImage image = Read();
  // The centre lies on the shared diagonal, halfway between corners 0 and 2.
  EXPECT_TRUE(Near(image.At(200, 200), 0xFF7F007F, 2));
  EXPECT_TRUE(Near(image.At(150, 200), 0xFFBF4080, 2)) << "interpolated inside triangle 2-3-0";
  EXPECT_EQ(image.At(550, 150), 0xFFFF0000u) << "triangle 0-1-2 takes vertex 0";
  EXPECT_EQ(image.At(450, 250), 0xFF0000FFu) << "triangle 2-3-0 takes vertex 2";
}

// Blend factors and operations over a known background: (64, 128, 192) under a source
// of (200, 100, 50) with alpha 0x40.
TEST_F(GlPixels, BlendFactorsAndOperations) {
  struct BlendCase {
    uint32_t src;
    uint32_t dest;
    uint32_t op;
    Argb expected;
  };
  const std::vector<BlendCase> cases = {
      {2, 2, 1, 0xFFFFE4F2},  // ONE + ONE, saturated
      {2, 2, 2, 0xFF880000},  // ONE − ONE: source minus destination, clamped
      {2, 2, 3, 0xFF001C8E},  // reversed: destination minus source
      {2, 2, 4, 0xFF406432},  // MIN
      {2, 2, 5, 0xFFC880C0},  // MAX
      {1, 2, 1, 0xFF4080C0},  // ZERO + ONE: the background
      {5, 6, 1, 0xFF62799C},  // SRCALPHA, INVSRCALPHA
      {9, 1, 1, 0xFF323225},  // DESTCOLOR × source
      {3, 4, 1, 0xFFAB75A4},  // SRCCOLOR, INVSRCCOLOR
      {7, 1, 1, 0xFFC86432},  // DESTALPHA: the back buffer's alpha reads 1
  };
  for (const BlendCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "src " << c.src << ", dest " << c.dest << ", op " << c.op);
    Begin(0xFF4080C0);
    ASSERT_EQ(device().SetRenderState(kRsAlphaTestEnable, 0), DeviceResult::Ok);
    ASSERT_EQ(device().SetRenderState(kRsSrcBlend, c.src), DeviceResult::Ok);
    ASSERT_EQ(device().SetRenderState(kRsDestBlend, c.dest), DeviceResult::Ok);
    ASSERT_EQ(device().SetRenderState(kRsBlendOp, c.op), DeviceResult::Ok);
    Quad(0, 0, 8, 8, 0x40C86432);
    ASSERT_EQ(device().EndScene(), DeviceResult::Ok);
    EXPECT_TRUE(Near(Read().At(4, 4), c.expected, 1));
    ASSERT_EQ(device().Present(), DeviceResult::Ok);
  }
}

TEST_F(GlPixels, WireframeFillDrawsOnlyTheEdges) {
  Begin(0xFF000000);
  ASSERT_EQ(device().SetRenderState(kRsFillMode, 2), DeviceResult::Ok);
  Quad(100.5f, 100.5f, 200.5f, 200.5f, kWhite);
  ASSERT_EQ(device().EndScene(), DeviceResult::Ok);
  const PixelImage image = Read();
  EXPECT_EQ(image.At(150, 100), kWhite);
  EXPECT_EQ(image.At(150, 120), 0xFF000000u);
}

// Logical half-integers fall on pixel centres.
TEST_F(GlPixels, UntexturedLineOnPixelCentres) {
  Begin(0xFF000000);
  Draw(kLineList, {{10.5f, 300.5f, 0, 0xFF00FF00, 0, 0}, {200.5f, 300.5f, 0, 0xFF00FF00, 0, 0}}, 1);
  ASSERT_EQ(device().EndScene(), DeviceResult::Ok);
  const PixelImage image = Read();
  for (int x = 12; x <= 199; ++x) {
    ASSERT_EQ(image.At(x, 300), 0xFF00FF00u) << x;
    ASSERT_EQ(image.At(x, 299), 0xFF000000u) << x;
    ASSERT_EQ(image.At(x, 301), 0xFF000000u) << x;
  }
  EXPECT_EQ(image.At(8, 300), 0xFF000000u);
  EXPECT_EQ(image.At(202, 300), 0xFF000000u);
}

// Clear and drawing both stay inside the viewport.
TEST_F(GlPixels, ViewportBoundsClearAndDrawing) {
  Begin(0xFF000000);
  ASSERT_EQ(device().SetViewport({200, 200, 100, 50, 0, 1}), DeviceResult::Ok);
  ASSERT_EQ(device().Clear(kClearTarget, 0xFF0000FF, 1.0f, 0), DeviceResult::Ok);
  ASSERT_EQ(device().SetTransform(kTransformProjection, EngineProjection(100, 50)), DeviceResult::Ok);
  Quad(0, 0, 50, 50, 0xFFFF0000);
  ASSERT_EQ(device().SetTransform(kTransformProjection, EngineProjection(kW, kH)), DeviceResult::Ok);
  Quad(0, 0, kW, kH, 0x8000FF00);
  ASSERT_EQ(device().EndScene(), DeviceResult::Ok);
  const PixelImage image = Read();
  EXPECT_EQ(image.At(199, 225), 0xFF000000u);
  EXPECT_EQ(image.At(300, 225), 0xFF000000u);
  EXPECT_EQ(image.At(250, 199), 0xFF000000u);
  EXPECT_EQ(image.At(250, 250), 0xFF000000u);
  EXPECT_TRUE(Near(image.At(200, 200), 0xFF807F00, 1)) << "red under half green, top-left";
  EXPECT_TRUE(Near(image.At(299, 249), 0xFF007F80, 1)) << "blue under half green, bottom-right";
}

// A target's content does not survive a reset: recreated, it is black.
TEST_F(GlPixels, RenderTargetDrawsRedThenIsBlackAfterAReset) {
  auto target = device().CreateTexture(64, 32, 1, kUsageRenderTarget, kFormatX8R8G8B8, kPoolDefault, nullptr);
  ASSERT_NE(target, nullptr);
  IDeviceSurface* back_buffer = device().GetRenderTarget();
  ASSERT_EQ(device().BeginScene(), DeviceResult::Ok);
  ASSERT_EQ(device().SetRenderTarget(target->GetSurfaceLevel(0)), DeviceResult::Ok);
  ASSERT_EQ(device().SetDepthStencilSurface(nullptr), DeviceResult::Ok);
  ASSERT_EQ(device().SetTransform(kTransformProjection, EngineProjection(64, 32)), DeviceResult::Ok);
  ASSERT_EQ(device().Clear(kClearTarget, 0x00000000, 1.0f, 0), DeviceResult::Ok);
  Quad(0, 0, 64, 32, 0xFFFF0000);
  ASSERT_EQ(device().EndScene(), DeviceResult::Ok);

  const auto draw_target = [&](IDeviceTexture* texture) {
    ASSERT_EQ(device().BeginScene(), DeviceResult::Ok);
    ASSERT_EQ(device().SetRenderTarget(back_buffer), DeviceResult::Ok);
    ASSERT_EQ(device().Clear(kClearTarget, kWhite, 1.0f, 0), DeviceResult::Ok);
    ASSERT_EQ(device().SetTransform(kTransformProjection, EngineProjection(kW, kH)), DeviceResult::Ok);
    ASSERT_EQ(device().SetTexture(0, texture), DeviceResult::Ok);
    Quad(400, 100, 464, 132, kWhite);
    ASSERT_EQ(device().EndScene(), DeviceResult::Ok);
  };
  draw_target(target.get());
  EXPECT_EQ(Read().At(432, 116), 0xFFFF0000u) << "X8R8G8B8 samples alpha 1: the target covers its rectangle";
  ASSERT_EQ(device().Present(), DeviceResult::Ok);

  EXPECT_EQ(device().Reset(Parameters()), DeviceResult::InvalidCall) << "the target still lives";
  target.reset();
  ASSERT_EQ(device().Reset(Parameters()), DeviceResult::Ok);
  back_buffer = device().GetRenderTarget();
  target = device().CreateTexture(64, 32, 1, kUsageRenderTarget, kFormatX8R8G8B8, kPoolDefault, nullptr);
  ASSERT_NE(target, nullptr);
  Use2dStates();
  draw_target(target.get());
  EXPECT_EQ(Read().At(432, 116), 0xFF000000u);
}

// CULLMODE culls the same triangles on the back buffer and in a target, whose y flip
// reverses GL's winding.
TEST_F(GlPixels, CullModesCullTheSameTrianglesOnTheBackBufferAndInATarget) {
  auto target = device().CreateTexture(128, 64, 1, kUsageRenderTarget, kFormatA8R8G8B8, kPoolDefault, nullptr);
  ASSERT_NE(target, nullptr);
  IDeviceSurface* back_buffer = device().GetRenderTarget();
  // Clockwise on screen (y down), then counter-clockwise.
  const std::vector<Vertex> triangles = {{10, 10, 0, kWhite, 0, 0}, {50, 10, 0, kWhite, 0, 0},
                                         {10, 50, 0, kWhite, 0, 0}, {70, 10, 0, kWhite, 0, 0},
                                         {70, 50, 0, kWhite, 0, 0}, {110, 10, 0, kWhite, 0, 0}};
  struct CullCase {
    uint32_t cull;
    bool cw_shown;
    bool ccw_shown;
  };
  for (const CullCase& c : {CullCase{1, true, true}, CullCase{2, false, true}, CullCase{3, true, false}}) {
    SCOPED_TRACE(::testing::Message() << "cull mode " << c.cull);
    ASSERT_EQ(device().BeginScene(), DeviceResult::Ok);
    ASSERT_EQ(device().SetRenderState(kRsCullMode, c.cull), DeviceResult::Ok);
    ASSERT_EQ(device().SetRenderTarget(back_buffer), DeviceResult::Ok);
    ASSERT_EQ(device().SetTransform(kTransformProjection, EngineProjection(kW, kH)), DeviceResult::Ok);
    ASSERT_EQ(device().Clear(kClearTarget, 0xFF000000, 1.0f, 0), DeviceResult::Ok);
    Draw(kTriangleList, triangles, 2);
    ASSERT_EQ(device().SetRenderTarget(target->GetSurfaceLevel(0)), DeviceResult::Ok);
    ASSERT_EQ(device().SetTransform(kTransformProjection, EngineProjection(128, 64)), DeviceResult::Ok);
    ASSERT_EQ(device().Clear(kClearTarget, 0xFF000000, 1.0f, 0), DeviceResult::Ok);
    Draw(kTriangleList, triangles, 2);
    ASSERT_EQ(device().EndScene(), DeviceResult::Ok);

    const PixelImage image = Read();
    EXPECT_EQ(image.At(20, 20) == kWhite, c.cw_shown) << "back buffer, clockwise";
    EXPECT_EQ(image.At(80, 20) == kWhite, c.ccw_shown) << "back buffer, counter-clockwise";
    LockedRect locked;
    ASSERT_EQ(target->LockRect(0, &locked, nullptr, kLockReadOnly), DeviceResult::Ok);
    const auto* pixels = static_cast<const Argb*>(locked.bits);
    EXPECT_EQ(pixels[20 * 128 + 20] == kWhite, c.cw_shown) << "target, clockwise";
    EXPECT_EQ(pixels[20 * 128 + 80] == kWhite, c.ccw_shown) << "target, counter-clockwise";
    EXPECT_EQ(pixels[50 * 128 + 20], 0xFF000000u) << "row 0 of a target is its top row, not its bottom one";
    ASSERT_EQ(target->UnlockRect(0), DeviceResult::Ok);
    ASSERT_EQ(device().Present(), DeviceResult::Ok);
  }
}

// A stage without a texture lets the vertex colour through; stage 0 DISABLE outputs the
// diffuse colour even over a texture.
TEST_F(GlPixels, UntexturedStagesShowTheVertexColour) {
  auto red = Texture(4, 4, kFormatA8R8G8B8, [](int, int) -> Argb { return 0xFFFF0000u; });
  Begin(0xFF000000);
  Quad(0, 0, 10, 10, 0xFF00FF00);
  ASSERT_EQ(device().SetTexture(0, red.get()), DeviceResult::Ok);
  Quad(20, 0, 30, 10, 0xFFFFFFFF);
  ASSERT_EQ(device().SetTextureStageState(0, kTssColorOp, 1), DeviceResult::Ok);
  Quad(40, 0, 50, 10, 0xFF0000FF);
  ASSERT_EQ(device().SetTextureStageState(0, kTssColorOp, 2), DeviceResult::Ok);
  ASSERT_EQ(device().SetTextureStageState(0, kTssColorArg1, 3), DeviceResult::Ok);  // TFACTOR
  Quad(60, 0, 70, 10, 0xFF0000FF);
  ASSERT_EQ(device().EndScene(), DeviceResult::Ok);
  const PixelImage image = Read();
  EXPECT_EQ(image.At(5, 5), 0xFF00FF00u);
  EXPECT_EQ(image.At(25, 5), 0xFFFF0000u);
  EXPECT_EQ(image.At(45, 5), 0xFF0000FFu);
  EXPECT_EQ(image.At(65, 5), 0xFFFFFFFFu) << "TEXTUREFACTOR's default, white";
}

TEST_F(GlPixels, DepthTestWithTheAutomaticDepthBuffer) {
  Begin(0xFF000000);
  ASSERT_EQ(device().SetRenderState(kRsZEnable, 1), DeviceResult::Ok);
  const std::vector<Vertex> near = {
      {0, 0, 0.2f, 0xFFFF0000, 0, 0}, {40, 0, 0.2f, 0xFFFF0000, 0, 0}, {0, 40, 0.2f, 0xFFFF0000, 0, 0}};
  const std::vector<Vertex> far = {
      {0, 0, 0.6f, 0xFF00FF00, 0, 0}, {40, 0, 0.6f, 0xFF00FF00, 0, 0}, {0, 40, 0.6f, 0xFF00FF00, 0, 0}};
  Draw(kTriangleList, near, 1);
  Draw(kTriangleList, far, 1);
  ASSERT_EQ(device().SetRenderState(kRsZEnable, 0), DeviceResult::Ok);
  std::vector<Vertex> moved = far;
  for (Vertex& v : moved) v.x += 100;
  Draw(kTriangleList, moved, 1);
  ASSERT_EQ(device().SetRenderState(kRsZEnable, 1), DeviceResult::Ok);
  for (Vertex& v : moved) v.colour = 0xFF0000FF, v.z = 0.9f;
  Draw(kTriangleList, moved, 1);
  ASSERT_EQ(device().EndScene(), DeviceResult::Ok);
  const PixelImage image = Read();
  EXPECT_EQ(image.At(10, 10), 0xFFFF0000u) << "the nearer triangle stays";
  EXPECT_EQ(image.At(110, 10), 0xFF0000FFu) << "z-disabled drawing left the depth at 1.0";
}

// FVF 0x112 (XYZ, NORMAL, TEX1) has no colour: white, as in Direct3D. A directional
// light straight into the screen lights a quad facing the viewer with its colour times
// the material; without lights only the (zero) ambient is left.
TEST_F(GlPixels, LightsAndMaterialOnANormalFormat) {
  struct NormalVertex {
    float x, y, z, nx, ny, nz, u, v;
  };
  static_assert(sizeof(NormalVertex) == 32);
  auto buffer = device().CreateVertexBuffer(12 * sizeof(NormalVertex), 0, 0x112, kPoolManaged, nullptr);
  ASSERT_NE(buffer, nullptr);
  void* data = nullptr;
  ASSERT_EQ(buffer->Lock(0, 0, &data, 0), DeviceResult::Ok);
  auto* vertices = static_cast<NormalVertex*>(data);
  for (int q = 0; q < 2; ++q) {
    const float x0 = 10.0f + 100.0f * q;
    const float x1 = x0 + 40.0f;
    const NormalVertex corners[4] = {{x0, 10, 0, 0, 0, -1, 0, 0},
                                     {x1, 10, 0, 0, 0, -1, 1, 0},
                                     {x1, 50, 0, 0, 0, -1, 1, 1},
                                     {x0, 50, 0, 0, 0, -1, 0, 1}};
    const int order[6] = {0, 1, 2, 2, 3, 0};
    for (int i = 0; i < 6; ++i) vertices[q * 6 + i] = corners[order[i]];
  }
  ASSERT_EQ(buffer->Unlock(), DeviceResult::Ok);

  Begin(0xFF808080);
  ASSERT_EQ(device().SetFvf(0x112), DeviceResult::Ok);
  ASSERT_EQ(device().SetStreamSource(buffer.get(), sizeof(NormalVertex)), DeviceResult::Ok);
  ASSERT_EQ(device().SetRenderState(kRsAlphaBlendEnable, 0), DeviceResult::Ok);
  ASSERT_EQ(device().SetRenderState(kRsAlphaTestEnable, 0), DeviceResult::Ok);
  ASSERT_EQ(device().DrawPrimitive(kTriangleList, 0, 2), DeviceResult::Ok);  // unlit: white

  ASSERT_EQ(device().SetRenderState(kRsLighting, 1), DeviceResult::Ok);
  Material material;
  material.diffuse = {1.0f, 0.5f, 1.0f, 1.0f};
  ASSERT_EQ(device().SetMaterial(material), DeviceResult::Ok);
  Light light;
  light.type = kLightDirectional;
  light.diffuse = {1.0f, 1.0f, 0.0f, 1.0f};
  light.direction[2] = 1.0f;
  ASSERT_EQ(device().SetLight(0, light), DeviceResult::Ok);
  ASSERT_EQ(device().LightEnable(0, true), DeviceResult::Ok);
  ASSERT_EQ(device().DrawPrimitive(kTriangleList, 6, 2), DeviceResult::Ok);
  ASSERT_EQ(device().EndScene(), DeviceResult::Ok);
  PixelImage image = Read();
  EXPECT_EQ(image.At(30, 30), kWhite);
  EXPECT_TRUE(Near(image.At(130, 30), 0xFFFF8000, 1)) << "light colour × material diffuse";

  Begin(0xFF808080);
  ASSERT_EQ(device().LightEnable(0, false), DeviceResult::Ok);
  ASSERT_EQ(device().DrawPrimitive(kTriangleList, 6, 2), DeviceResult::Ok);
  ASSERT_EQ(device().EndScene(), DeviceResult::Ok);
  image = Read();
  EXPECT_EQ(image.At(130, 30), 0xFF000000u) << "ambient 0, no lights";
}

// A back buffer smaller than the drawable is presented through the mapping; reading it
// back gives its own size and content.
TEST_F(GlPixels, BackBufferOfAnotherSizeThanTheDrawable) {
  PresentParameters small = Parameters();
  small.back_buffer_width = 512;
  small.back_buffer_height = 384;
  ASSERT_EQ(device().Reset(small), DeviceResult::Ok);
  EXPECT_EQ(device().BackBufferWidth(), 512);
  EXPECT_EQ(device().GetViewport().width, 512);
  Use2dStates(512, 384);
  Begin(0xFF0000FF);
  Quad(256, 0, 512, 384, 0xFFFF0000);
  ASSERT_EQ(device().EndScene(), DeviceResult::Ok);
  const PixelImage image = Read();
  ASSERT_EQ(image.width, 512);
  ASSERT_EQ(image.height, 384);
  EXPECT_EQ(image.At(0, 0), 0xFF0000FFu);
  EXPECT_EQ(image.At(255, 383), 0xFF0000FFu);
  EXPECT_EQ(image.At(256, 0), 0xFFFF0000u);
  EXPECT_EQ(image.At(511, 383), 0xFFFF0000u);
  EXPECT_EQ(device().Present(), DeviceResult::Ok);
}

// A target with its own depth-stencil surface tests depth like the back buffer does.
TEST_F(GlPixels, RenderTargetWithItsOwnDepthSurface) {
  auto target = device().CreateTexture(32, 32, 1, kUsageRenderTarget, kFormatA8R8G8B8, kPoolDefault, nullptr);
  auto depth = device().CreateDepthStencilSurface(32, 32, kFormatD24S8, nullptr);
  ASSERT_NE(target, nullptr);
  ASSERT_NE(depth, nullptr);
  ASSERT_EQ(device().BeginScene(), DeviceResult::Ok);
  ASSERT_EQ(device().SetRenderTarget(target->GetSurfaceLevel(0)), DeviceResult::Ok);
  ASSERT_EQ(device().SetDepthStencilSurface(depth.get()), DeviceResult::Ok);
  ASSERT_EQ(device().SetTransform(kTransformProjection, EngineProjection(32, 32)), DeviceResult::Ok);
  ASSERT_EQ(device().Clear(kClearTarget | kClearZBuffer | kClearStencil, 0xFF000000, 1.0f, 0), DeviceResult::Ok);
  ASSERT_EQ(device().SetRenderState(kRsZEnable, 1), DeviceResult::Ok);
  std::vector<Vertex> near = {
      {0, 0, 0.3f, 0xFFFF0000, 0, 0}, {32, 0, 0.3f, 0xFFFF0000, 0, 0}, {0, 32, 0.3f, 0xFFFF0000, 0, 0}};
  Draw(kTriangleList, near, 1);
  for (Vertex& v : near) v.colour = 0xFF00FF00, v.z = 0.7f;
  Draw(kTriangleList, near, 1);
  ASSERT_EQ(device().EndScene(), DeviceResult::Ok);
  LockedRect locked;
  ASSERT_EQ(target->LockRect(0, &locked, nullptr, kLockReadOnly), DeviceResult::Ok);
  EXPECT_EQ(static_cast<const Argb*>(locked.bits)[4 * 32 + 4], 0xFFFF0000u);
  EXPECT_EQ(static_cast<const Argb*>(locked.bits)[30 * 32 + 30], 0xFF000000u);
  ASSERT_EQ(target->UnlockRect(0), DeviceResult::Ok);
}

TEST_F(GlPixels, AdapterFactsComeFromTheContext) {
  const AdapterIdentifier identifier = device().GetAdapterIdentifier();
  EXPECT_FALSE(identifier.description.empty());
  EXPECT_NE(identifier.driver.find("OpenGL"), std::string::npos);
  EXPECT_GE(identifier.version_high >> 16, 2u);
  const DeviceCaps caps = device().GetDeviceCaps();
  EXPECT_GE(caps.max_texture_width, 1024);
  EXPECT_EQ(caps.vertex_processing_caps, 0u);
  EXPECT_TRUE(device().CheckDepthStencilFormat(kFormatX8R8G8B8, kFormatD24S8));
  EXPECT_EQ(device().GetVideoMemory(), 256u << 20);
  for (const DisplayMode& mode : device().EnumAdapterModes(kFormatX8R8G8B8)) EXPECT_EQ(mode.format, kFormatX8R8G8B8);
  EXPECT_TRUE(device().EnumAdapterModes(kFormatR5G6B5).empty()) << "16-bit modes never exist";
  DisplayMode desktop;
  ASSERT_EQ(device().GetAdapterDisplayMode(&desktop), DeviceResult::Ok);
  EXPECT_EQ(desktop.format, kFormatX8R8G8B8);
}

}  // namespace
