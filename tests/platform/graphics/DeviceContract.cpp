/*
 * Runs one set of Direct3D 9 style rules against the graphics device that each DeviceMaker
 * parameter supplies. The fixture first makes a small window with its device and creates the back
 * buffer, or skips the test when there is no display. The tests then draw with nothing but Clear,
 * bounded by viewports and render targets, and compare pixels read from the back buffer or through
 * texture locks. Others check the order of scene calls, texture contents and locking, and how a
 * device is lost and reset. State set on a device lasts through a test, so viewports and targets
 * must be put back before a later step relies on them.
 */
#include "tests/platform/graphics/DeviceContract.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace zant::test {
namespace {

using platform::Argb;
using platform::DeviceResult;
using platform::kClearStencil;
using platform::kClearTarget;
using platform::kClearZBuffer;
using platform::PixelImage;

// The viewport tests depend on this size: columns 10 to 39 and rows 20 to 24 lie inside it, while
// a viewport at x = 90 with width 7 ends at 97 and does not fit.
constexpr platform::WindowSize kSize{96, 64};

// Every pixel of the back buffer, with the first one that differs named.
::testing::AssertionResult AllPixelsAre(platform::IGraphicsDevice& device, Argb expected) {
  PixelImage image;
  if (!device.ReadBackBuffer(image)) return ::testing::AssertionFailure() << "the back buffer cannot be read";
  // The dimensions are checked before the pixels, because the loop trusts the image's own width
  // and height: a small image of the right colour would otherwise pass.
  if (image.width != device.BackBufferWidth() || image.height != device.BackBufferHeight() ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
    return ::testing::AssertionFailure() << "read " << image.width << "x" << image.height << " (" << image.pixels.size()
                                         << " pixels) from a " << device.BackBufferWidth() << "x"
                                         << device.BackBufferHeight() << " back buffer";
  }
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.At(x, y) != expected) {
        // The base set on a stream stays set, so the coordinates switch to decimal and the colour
        // back to hexadecimal.
        return ::testing::AssertionFailure() << std::hex << std::uppercase << "pixel (" << std::dec << x << ", " << y
                                             << ") is 0x" << std::hex << image.At(x, y) << ", not 0x" << expected;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

// Only the exact text "1" counts; an unset variable, "0" or "true" leaves the display optional.
bool DisplayRequired() {
  const char* value = std::getenv("ZANT_REQUIRE_DISPLAY");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

// GoogleTest builds the test's name from this, so the makers' names must be unique and hold just
// letters, digits and underscores.
std::string MakerName(const ::testing::TestParamInfo<DeviceMaker>& info) { return info.param.name; }

// GoogleTest finds this by its argument's namespace and prints the name in messages; without it,
// it would fall back to the bytes of the struct.
void PrintTo(const DeviceMaker& maker, std::ostream* out) { *out << maker.name; }

// A maker that returns nothing gives its reason in `why`, which decides between a failure and a
// skip. A fatal failure or a skip here keeps the test body from running, so the tests can use the
// device without checking it.
void GraphicsDeviceContract::SetUp() {
  std::string why;
  _made = GetParam().make(kSize, why);
  if (_made) {
    // The window's own size (0×0), with the depth-stencil buffer the engine asks for.
    platform::PresentParameters parameters;
    // This format has no alpha, which is why the tests expect 0xFF in the top byte of whatever
    // they read back.
    parameters.back_buffer_format = platform::kFormatX8R8G8B8;
    parameters.back_buffer_count = 1;
    parameters.swap_effect = platform::kSwapDiscard;
    parameters.enable_auto_depth_stencil = true;
    parameters.auto_depth_stencil_format = platform::kFormatD24S8;
    // Present does not wait for the display's refresh, so tests that present several frames are
    // not slowed to its rate.
    parameters.presentation_interval = platform::kIntervalImmediate;
    ASSERT_EQ(device().CreateDevice(parameters, 0), DeviceResult::Ok);
    return;
  }
  // FAIL returns from the function, so the skip below is reached only when a display is optional.
  if (DisplayRequired()) FAIL() << "no display, and ZANT_REQUIRE_DISPLAY=1: " << why;
  GTEST_SKIP() << "no display: " << why;
}

TEST_P(GraphicsDeviceContract, BackBufferIsTheDrawable) {
  EXPECT_EQ(device().BackBufferWidth(), window().DrawableSize().width);
  EXPECT_EQ(device().BackBufferHeight(), window().DrawableSize().height);
  // The maker was asked for exactly kSize, so creating the device must not have changed the
  // window.
  EXPECT_EQ(window().DrawableSize(), kSize) << "a window is never resized behind its caller's back";
}

// Each colour is cleared after the previous frame was shown, so a stale or ignored clear
// shows. Alpha is not kept: the back buffer is X8R8G8B8.
TEST_P(GraphicsDeviceContract, ClearFillsTheWholeBackBufferWithTheColour) {
  // `read` is `colour` with its alpha replaced by 0xFF: 0x00102030 comes back as 0xFF102030.
  struct ColourCase {
    Argb colour;
    Argb read;
  };
  // The first two colours are each other with red and blue exchanged, so a device that swaps these
  // channels fails on both.
  const std::vector<ColourCase> colours = {{0xFF2A7BC4, 0xFF2A7BC4}, {0xFFC47B2A, 0xFFC47B2A},
                                           {0x00102030, 0xFF102030}, {0x80FFFFFF, 0xFFFFFFFF},
                                           {0xFF000000, 0xFF000000}, {0xFF010203, 0xFF010203}};
  for (const ColourCase& c : colours) {
    SCOPED_TRACE(::testing::Message() << std::hex << "colour 0x" << c.colour);
    ASSERT_EQ(device().BeginScene(), DeviceResult::Ok);
    ASSERT_EQ(device().Clear(kClearTarget | kClearZBuffer | kClearStencil, c.colour, 1.0f, 0), DeviceResult::Ok);
    // Read before Present, since the discard swap effect leaves the back buffer's contents
    // undefined afterwards.
    EXPECT_TRUE(AllPixelsAre(device(), c.read));
    ASSERT_EQ(device().EndScene(), DeviceResult::Ok);
    ASSERT_EQ(device().Present(), DeviceResult::Ok);
  }
}

TEST_P(GraphicsDeviceContract, ClearWithoutTheTargetFlagKeepsTheColour) {
  ASSERT_EQ(device().Clear(kClearTarget, 0xFF336699, 1.0f, 0), DeviceResult::Ok);
  // The red passed here must be ignored, as the flags name just depth and stencil.
  ASSERT_EQ(device().Clear(kClearZBuffer | kClearStencil, 0xFFFF0000, 0.5f, 7), DeviceResult::Ok);
  EXPECT_TRUE(AllPixelsAre(device(), 0xFF336699));
  // No flags at all is a valid call that does nothing, not an error.
  ASSERT_EQ(device().Clear(0, 0xFF00FF00, 1.0f, 0), DeviceResult::Ok);
  EXPECT_TRUE(AllPixelsAre(device(), 0xFF336699));
}

// Direct3D 9's frame rules: one scene at a time, no Present inside it. A refused call
// changes nothing, so the device goes on working.
TEST_P(GraphicsDeviceContract, SceneRulesRefuseOutOfOrderCalls) {
  // No scene is open yet, so there is nothing to end.
  EXPECT_EQ(device().EndScene(), DeviceResult::InvalidCall);
  EXPECT_EQ(device().BeginScene(), DeviceResult::Ok);
  EXPECT_EQ(device().BeginScene(), DeviceResult::InvalidCall);
  // The refused Present must leave the scene open: the first EndScene below still succeeds and the
  // second, with nothing left to end, is refused.
  EXPECT_EQ(device().Present(), DeviceResult::InvalidCall);
  EXPECT_EQ(device().Clear(kClearTarget, 0xFF445566, 1.0f, 0), DeviceResult::Ok) << "Clear is allowed in a scene";
  EXPECT_EQ(device().EndScene(), DeviceResult::Ok);
  EXPECT_EQ(device().EndScene(), DeviceResult::InvalidCall);
  EXPECT_TRUE(AllPixelsAre(device(), 0xFF445566));
  EXPECT_EQ(device().Present(), DeviceResult::Ok);
  EXPECT_EQ(device().Clear(kClearTarget, 0xFF778899, 1.0f, 0), DeviceResult::Ok) << "Clear is allowed outside one";
  EXPECT_TRUE(AllPixelsAre(device(), 0xFF778899));
}

}  // namespace zant::test

namespace zant::test {
namespace {

using platform::IDeviceTexture;
using platform::LockedRect;
using platform::PixelRect;
using platform::Viewport;

// The default pool is what Direct3D 9 requires of a render target, and it ties the texture to
// Reset, which refuses while such an object lives. The caller owns the result and must release it
// first.
std::unique_ptr<IDeviceTexture> MakeTarget(platform::IGraphicsDevice& device, int width, int height) {
  return device.CreateTexture(width, height, 1, platform::kUsageRenderTarget, platform::kFormatA8R8G8B8,
                              platform::kPoolDefault, nullptr);
}

// The level-0 pixels of a texture, read through a read-only lock.
std::vector<Argb> ReadTexture(IDeviceTexture& texture) {
  // Answers an empty vector when the description or the lock fails, which cannot equal the
  // non-empty contents the tests expect.
  platform::SurfaceDesc desc;
  LockedRect locked;
  if (!texture.GetLevelDesc(0, &desc) ||
      texture.LockRect(0, &locked, nullptr, platform::kLockReadOnly) != DeviceResult::Ok) {
    return {};
  }
  const auto* pixels = static_cast<const Argb*>(locked.bits);
  // Copies all rows as one run, so the format must have 32 bits and the pitch must be exactly
  // width × 4 bytes. The copy is made before unlocking, after which the pointer may no longer be
  // used.
  std::vector<Argb> copy(pixels, pixels + static_cast<size_t>(desc.width) * static_cast<size_t>(desc.height));
  (void)texture.UnlockRect(0);
  return copy;
}

}  // namespace

TEST_P(GraphicsDeviceContract, ClearStaysInsideTheViewport) {
  // The viewport still covers the whole back buffer here, so this black reaches every pixel and
  // gives the second clear a known surround.
  ASSERT_EQ(device().Clear(kClearTarget, 0xFF000000, 1.0f, 0), DeviceResult::Ok);
  ASSERT_EQ(device().SetViewport({10, 20, 30, 5, 0.0f, 1.0f}), DeviceResult::Ok);
  ASSERT_EQ(device().Clear(kClearTarget, 0xFFFF8000, 1.0f, 0), DeviceResult::Ok);
  PixelImage image;
  ASSERT_TRUE(device().ReadBackBuffer(image));
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // The viewport is x, y, width, height: 10 + 30 and 20 + 5 are the first column and row
      // outside it.
      const bool inside = x >= 10 && x < 40 && y >= 20 && y < 25;
      ASSERT_EQ(image.At(x, y), inside ? 0xFFFF8000u : 0xFF000000u) << x << ", " << y;
    }
  }
  // 90 + 7 = 97 passes the width of 96, and the viewport is refused rather than cut to fit.
  EXPECT_EQ(device().SetViewport({90, 0, 7, 5, 0.0f, 1.0f}), DeviceResult::InvalidCall) << "leaves the back buffer";
}

TEST_P(GraphicsDeviceContract, RenderTargetsStartClearedAndTakeTheirOwnViewport) {
  auto target = MakeTarget(device(), 12, 6);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(ReadTexture(*target), std::vector<Argb>(72, 0u)) << "a new target is cleared to 0";
  // Kept so that the back buffer can be bound again at the end.
  platform::IDeviceSurface* back_buffer = device().GetRenderTarget();
  // Binding a target replaces the viewport with one that covers the target, here 12 × 6.
  ASSERT_EQ(device().SetRenderTarget(target->GetSurfaceLevel(0)), DeviceResult::Ok);
  EXPECT_EQ(device().GetViewport().width, 12);
  EXPECT_EQ(device().GetViewport().height, 6);
  // With no depth surface bound, the depth clear further down has nothing to act on and must be
  // refused.
  ASSERT_EQ(device().SetDepthStencilSurface(nullptr), DeviceResult::Ok);
  ASSERT_EQ(device().SetViewport({2, 1, 3, 2, 0.0f, 1.0f}), DeviceResult::Ok);
  ASSERT_EQ(device().Clear(kClearTarget, 0xFF00FF00, 1.0f, 0), DeviceResult::Ok);
  EXPECT_EQ(device().Clear(kClearZBuffer, 0, 1.0f, 0), DeviceResult::InvalidCall) << "no depth surface bound";
  const std::vector<Argb> pixels = ReadTexture(*target);
  ASSERT_EQ(pixels.size(), 72u);
  // Pixels are indexed as y × 12 + x. The viewport covers columns 2 to 4 and rows 1 to 2, so (2,
  // 1) and (4, 2) are its opposite corners; the three zeros checked next lie just above, below and
  // to the right.
  EXPECT_EQ(pixels[1 * 12 + 2], 0xFF00FF00u) << "row 0 is the top row";
  EXPECT_EQ(pixels[2 * 12 + 4], 0xFF00FF00u);
  EXPECT_EQ(pixels[0 * 12 + 2], 0u);
  EXPECT_EQ(pixels[3 * 12 + 2], 0u);
  EXPECT_EQ(pixels[1 * 12 + 5], 0u);
  // The viewport must follow the target back to the full size. The refusal of a null target
  // afterwards shows that the main target, unlike the depth surface, cannot be unbound.
  ASSERT_EQ(device().SetRenderTarget(back_buffer), DeviceResult::Ok);
  EXPECT_EQ(device().GetViewport().width, device().BackBufferWidth());
  EXPECT_EQ(device().SetRenderTarget(nullptr), DeviceResult::InvalidCall);
}

TEST_P(GraphicsDeviceContract, LocksAnswerThePixelAndRefuseRectanglesOutside) {
  auto texture = device().CreateTexture(30, 20, 1, 0, platform::kFormatA8R8G8B8, platform::kPoolManaged, nullptr);
  ASSERT_NE(texture, nullptr);
  LockedRect whole;
  ASSERT_EQ(texture->LockRect(0, &whole, nullptr, 0), DeviceResult::Ok);
  // 30 pixels of 4 bytes, with no padding between rows; the loop below and ReadTexture both rely
  // on that.
  EXPECT_EQ(whole.pitch, 120);
  // Each pixel carries its own index, so a value read later tells which pixel it came from.
  for (int i = 0; i < 600; ++i) static_cast<Argb*>(whole.bits)[i] = 0xFF000000u | static_cast<Argb>(i);
  ASSERT_EQ(texture->UnlockRect(0), DeviceResult::Ok);

  // The rectangle is left, top, right, bottom. A partial lock points at its first pixel, which
  // holds index 3 × 30 + 4 = 94.
  const PixelRect part{4, 3, 9, 7};
  LockedRect locked;
  ASSERT_EQ(texture->LockRect(0, &locked, &part, platform::kLockReadOnly), DeviceResult::Ok);
  EXPECT_EQ(*static_cast<const Argb*>(locked.bits), 0xFF000000u | (3 * 30 + 4)) << "the pixel at (4, 3)";
  ASSERT_EQ(texture->UnlockRect(0), DeviceResult::Ok);
  // The right edge of 31 is one past the width of 30.
  const PixelRect outside{25, 15, 31, 20};
  EXPECT_EQ(texture->LockRect(0, &locked, &outside, 0), DeviceResult::InvalidCall);
  // The earlier lock left a pointer in `locked`, so the refused call itself must clear it.
  EXPECT_EQ(locked.bits, nullptr);
  EXPECT_EQ(ReadTexture(*texture)[599], 0xFF000000u | 599) << "what was written stays";
}

// A part cleared, then the whole: nothing of the part is left.
TEST_P(GraphicsDeviceContract, AWholeClearCoversAPartClearedBefore) {
  ASSERT_EQ(device().SetViewport({10, 20, 30, 5, 0.0f, 1.0f}), DeviceResult::Ok);
  ASSERT_EQ(device().Clear(kClearTarget, 0xFFFF8000, 1.0f, 0), DeviceResult::Ok);
  // The viewport also bounds Clear, so it has to be widened again or the second clear would cover
  // the same part as the first.
  ASSERT_EQ(device().SetViewport({0, 0, device().BackBufferWidth(), device().BackBufferHeight(), 0.0f, 1.0f}),
            DeviceResult::Ok);
  ASSERT_EQ(device().Clear(kClearTarget, 0xFF2A7BC4, 1.0f, 0), DeviceResult::Ok);
  EXPECT_TRUE(AllPixelsAre(device(), 0xFF2A7BC4));
}

// Particle atlases leave their padding as a new texture has it: transparent black, also
// where the memory of a texture written and freed before is handed out again.
TEST_P(GraphicsDeviceContract, NewTexturesStartTransparentBlack) {
  // Each round ends by filling the texture with opaque white and destroying it. The next round
  // asks for the same size, so memory reused without clearing would show up as white.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    auto texture = device().CreateTexture(256, 256, 1, 0, platform::kFormatA8R8G8B8, platform::kPoolManaged, nullptr);
    ASSERT_NE(texture, nullptr);
    const std::vector<Argb> pixels = ReadTexture(*texture);
    EXPECT_EQ(pixels, std::vector<Argb>(256 * 256, 0u));
    LockedRect whole;
    ASSERT_EQ(texture->LockRect(0, &whole, nullptr, 0), DeviceResult::Ok);
    std::fill_n(static_cast<Argb*>(whole.bits), 256 * 256, 0xFFFFFFFFu);
    ASSERT_EQ(texture->UnlockRect(0), DeviceResult::Ok);
  }
}

// Reset refuses while a default-pool object lives, then brings every state back.
TEST_P(GraphicsDeviceContract, ResetNeedsTheDefaultPoolEmptyAndRestoresTheDefaults) {
  auto target = MakeTarget(device(), 8, 8);
  auto managed = device().CreateTexture(8, 8, 1, 0, platform::kFormatA8R8G8B8, platform::kPoolManaged, nullptr);
  ASSERT_EQ(device().SetRenderState(platform::kRsLighting, 0), DeviceResult::Ok);
  ASSERT_EQ(device().SetViewport({1, 1, 2, 2, 0.0f, 1.0f}), DeviceResult::Ok);
  // Kept as a copy, so the same parameters serve all three resets.
  const platform::PresentParameters parameters = device().GetPresentParameters();
  EXPECT_EQ(device().Reset(parameters), DeviceResult::InvalidCall);
  // The managed texture stays alive, so the default-pool target alone explains the refusal above.
  target.reset();
  // Just one Reset is made to fail: the next call reports a driver error and the one after it,
  // with the same parameters, succeeds.
  device().FailNextReset();
  EXPECT_EQ(device().Reset(parameters), DeviceResult::DriverError);
  ASSERT_EQ(device().Reset(parameters), DeviceResult::Ok);
  // The viewport was 2 × 2 before the reset and must cover the whole back buffer again.
  EXPECT_EQ(device().GetViewport().width, device().BackBufferWidth());
  EXPECT_NE(managed, nullptr) << "managed objects survive";
  EXPECT_EQ(device().TestCooperativeLevel(), DeviceResult::Ok);
}

TEST_P(GraphicsDeviceContract, SimulatedLossSkipsPresentsUntilReset) {
  // Loss has two stages. While the device is lost, both Present and Reset answer DeviceLost; once
  // it reports DeviceNotReset, a Reset succeeds and presenting works again.
  device().SimulateLoss(DeviceResult::DeviceLost);
  EXPECT_EQ(device().TestCooperativeLevel(), DeviceResult::DeviceLost);
  EXPECT_EQ(device().Present(), DeviceResult::DeviceLost);
  EXPECT_EQ(device().Reset(device().GetPresentParameters()), DeviceResult::DeviceLost);
  device().SimulateLoss(DeviceResult::DeviceNotReset);
  EXPECT_EQ(device().TestCooperativeLevel(), DeviceResult::DeviceNotReset);
  ASSERT_EQ(device().Reset(device().GetPresentParameters()), DeviceResult::Ok);
  EXPECT_EQ(device().TestCooperativeLevel(), DeviceResult::Ok);
  EXPECT_EQ(device().Present(), DeviceResult::Ok);
}

TEST_P(GraphicsDeviceContract, AdapterFactsFollowTheDesktop) {
  platform::DisplayMode desktop;
  ASSERT_EQ(device().GetAdapterDisplayMode(&desktop), DeviceResult::Ok);
  EXPECT_EQ(desktop.format, platform::kFormatX8R8G8B8);
  // The same pair of formats that SetUp asks for when it creates the device.
  EXPECT_TRUE(device().CheckDepthStencilFormat(platform::kFormatX8R8G8B8, platform::kFormatD24S8));
  // 256 MiB in bytes, 268435456; the expected value is fixed and does not depend on the machine's
  // adapter.
  EXPECT_EQ(device().GetVideoMemory(), uint64_t{256} << 20);
  EXPECT_EQ(device().GetDeviceCaps().vertex_processing_caps, 0u);
  // No modes are offered for this 16-bit format, and the answer is an empty list rather than an
  // error.
  EXPECT_TRUE(device().EnumAdapterModes(platform::kFormatR5G6B5).empty());
}

}  // namespace zant::test
