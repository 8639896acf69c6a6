/*
 * Checks the graphics object from start-up to shutdown against a fake window, a recording device
 * and a captured log. A test usually sets the facts that the window and adapter report before it
 * creates the object, because start-up reads them; it then acts and compares the recorded device
 * calls, the log lines or the window's state. Fatal errors arrive as exceptions whose text is
 * compared. The test groups share one fixture under different names, so they differ in topic and
 * not in set-up. Callbacks are plain function pointers that cannot capture, so those that report
 * back do it through static variables.
 */
#include "kernel/graphics/impl/CDx9Graphics.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "GraphicsFixture.h"
#include "core/crush_exception.h"
#include "core/failure.h"
#include "kernel/kernel.h"

namespace zant::test {
namespace {

using kernel_impl::CDx9Graphics;
using platform::DeviceResult;

// The text of the crash report that `action` ends in ("" when none).
template <class Action>
std::string CrashText(Action action) {
  // Only the engine's own crash exception is turned into text; another exception passes through
  // and fails the test. An empty result therefore means that the action ran to its end.
  try {
    action();
  } catch (const core::crush_exception& crash) {
    return crash.what();
  }
  return "";
}

platform::Matrix ToDevice(const core::matrix& m) {
  platform::Matrix result;
  // Copies the 16 floats in storage order without transposing, so expected matrices can be written
  // with the engine's own row-vector products, where the leftmost factor applies first.
  std::copy(&m.m[0][0], &m.m[0][0] + 16, &result.m[0][0]);
  return result;
}

// The last matrix the device got for `kind`.
platform::Matrix LastTransform(platform::CRecordingGraphicsDevice& device, uint32_t kind) {
  // Later calls overwrite earlier ones. If the device got no transform of this kind, the result is
  // a default matrix, which a comparison with an expected value may expose.
  platform::Matrix found;
  for (const auto& call : device.CallsOf<platform::SetTransformCall>())
    if (call.kind == kind) found = call.matrix;
  return found;
}

// A line that is absent gives lines.size(). A test for presence is therefore an index less than
// size(), and in an order check a missing line counts as later than any line that was found.
size_t IndexOf(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<size_t>(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

using GraphicsStartupTest = GraphicsFixture;

TEST_F(GraphicsStartupTest, LogsTheAdapterAndCreatesTheDeviceInTheWindowsMode) {
  // The version is packed as four 16-bit parts, high half first: 9 and 18 in the high word, 13 and
  // 2034 in the low word, which the log must print as 9.18.13.2034.
  window.platform.facts.identifier.version_high = (9u << 16) | 18u;
  window.platform.facts.identifier.version_low = (13u << 16) | 2034u;
  CDx9Graphics& g = Create();

  EXPECT_EQ(log->Lines("Custom"), (std::vector<std::string>{
                                      "Video device: Recording graphics device",
                                      "D3D Driver:  recording",
                                      "Version: 9.18.13.2034",
                                      "Desktop display mode: 1920 x 1080 x X8R8G8B8, refresh rate 60",
                                      "Appropriate fullscreen mode: 1024 x 768 x X8R8G8B8, refresh rate 60.",
                                      "Fullscreen display mode: 1024 x 768 x X8R8G8B8, refresh rate 60",
                                      "Video memory: 256 Mb",
                                      "Texture memory: 256 Mb available",
                                  }));
  EXPECT_TRUE(Logged("Trace", "Graphics system (DirectX 9) creating..."));
  EXPECT_TRUE(Logged("Message", "Texture size: 4096 x 4096 max"));
  EXPECT_EQ(g.GetWidth(), 1024);
  EXPECT_EQ(g.GetHeight(), 768);
  EXPECT_EQ(g.GetBpp(), 32);

  const auto created = Device().CallsOf<platform::CreateDeviceCall>();
  ASSERT_EQ(created.size(), 1u);
  // The whole structure is compared, so fields not set here must keep their defaults. The values
  // follow from a default GraphicsDesc: windowed, discard swap, two back buffers and no wait for
  // the vertical blank.
  platform::PresentParameters expected;
  expected.back_buffer_width = 1024;
  expected.back_buffer_height = 768;
  expected.back_buffer_format = platform::kFormatX8R8G8B8;
  expected.back_buffer_count = 2;
  expected.swap_effect = platform::kSwapDiscard;
  expected.windowed = true;
  expected.presentation_interval = platform::kIntervalImmediate;
  EXPECT_EQ(created[0].parameters, expected);
  EXPECT_EQ(created[0].behaviour_flags, 0x22u);  // software vertex processing, FPU preserved

  // The back buffer is cleared once the resources are made.
  EXPECT_EQ(Printed().back(), "Clear(0x1, 0x0, 1, 0)");
  EXPECT_EQ(window.callbacks[window_callback_mode_changed].size(), 1u);
  EXPECT_EQ(window.callbacks[window_callback_close].size(), 1u);
}

TEST_F(GraphicsStartupTest, LogicalSizeFollowsTheScreenMode) {
  // Modes 1 and 2 share one logical size and modes 3 and 4 the other. Mode 7 is not one of the
  // four and falls back to 800 x 600 without an error.
  const int expected[][3] = {{1, 800, 600}, {2, 800, 600}, {3, 1024, 768}, {4, 1024, 768}, {7, 800, 600}};
  for (const auto& row : expected) {
    SCOPED_TRACE(row[0]);
    GraphicsDesc desc;
    desc.mode = row[0];
    // Full screen is not needed for this: mode 1 and 3 would find no 16-bit mode.
    CDx9Graphics& g = Create(desc);
    EXPECT_EQ(g.GetWidth(), row[1]);
    EXPECT_EQ(g.GetHeight(), row[2]);
    Destroy();
  }
}

TEST_F(GraphicsStartupTest, SwapKindsGiveTheirPresentParameters) {
  struct Case {
    int swap;
    bool extra;
    bool vsync;
    int count;
    uint32_t effect;
    uint32_t interval;
  };
  // The swap kinds 0, 1 and 2 give copy, flip and discard. An extra back buffer raises the count
  // to 2 for flip and discard, but the copy case stays at 1 although it asks for one, since
  // Direct3D 9 allows a copy swap only a single back buffer.
  const Case cases[] = {
      {0, true, false, 1, platform::kSwapCopy, platform::kIntervalImmediate},
      {1, true, false, 2, platform::kSwapFlip, platform::kIntervalImmediate},
      {1, false, true, 1, platform::kSwapFlip, platform::kIntervalOne},
      {2, true, true, 2, platform::kSwapDiscard, platform::kIntervalOne},
      {2, false, false, 1, platform::kSwapDiscard, platform::kIntervalImmediate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.swap);
    GraphicsDesc desc;
    desc.windowed_swap = desc.fullscreen_swap = c.swap;
    desc.extra_back_buffer = c.extra;
    desc.windowed_vsync = desc.fullscreen_vsync = c.vsync;
    CDx9Graphics& g = Create(desc);
    // Both parameter sets are built at start-up, whichever mode is in use, so both can be checked
    // without switching. The refresh rate stays 0 in the full-screen set too.
    for (bool windowed : {true, false}) {
      const platform::PresentParameters& p = g.GetPresentParameters(windowed);
      EXPECT_EQ(p.windowed, windowed);
      EXPECT_EQ(p.back_buffer_count, c.count);
      EXPECT_EQ(p.swap_effect, c.effect);
      EXPECT_EQ(p.presentation_interval, c.interval);
      EXPECT_EQ(p.refresh_rate, 0);
    }
    Destroy();
  }
}

// The full-screen swap kind is checked even though the object starts windowed, so a bad value
// fails at start-up and not at the first switch. Both cases end in the same text.
TEST_F(GraphicsStartupTest, AnUnknownSwapKindIsFatalInEitherMode) {
  GraphicsDesc windowed;
  windowed.windowed_swap = 3;
  EXPECT_EQ(CrashText([&] { Create(windowed); }), "Error: try to set unknown windowed swap effect.");
  GraphicsDesc fullscreen;
  fullscreen.fullscreen_swap = 3;
  EXPECT_EQ(CrashText([&] { Create(fullscreen); }), "Error: try to set unknown windowed swap effect.");
}

TEST_F(GraphicsStartupTest, BehaviourFlagsAskForHardwareOnlyWhenTheAdapterHasIt) {
  struct Case {
    bool wanted;
    uint32_t caps;
    uint32_t flags;
  };
  // Hardware processing needs both the wish and the adapter's capability; either one missing gives
  // the software flag. The 0x2 bit stays set in all three cases, and only 0x20 and 0x40 change
  // places.
  for (const Case& c : {Case{true, 1, 0x42}, Case{true, 0, 0x22}, Case{false, 1, 0x22}}) {
    window.platform.facts.caps.vertex_processing_caps = c.caps;
    GraphicsDesc desc;
    desc.hardware_vertex_processing = c.wanted;
    Create(desc);
    EXPECT_EQ(Device().CallsOf<platform::CreateDeviceCall>().at(0).behaviour_flags, c.flags);
    Destroy();
  }
}

TEST_F(GraphicsStartupTest, DepthBufferTakesD24S8WhereItWorksElseD16) {
  for (bool d24s8 : {true, false}) {
    // The adapter's answer decides the format, and D16 is the fallback. With a depth buffer the
    // start-up clear covers depth as well, so its flags are 0x3 where a device without one gets
    // 0x1.
    window.platform.facts.d24s8 = d24s8;
    GraphicsDesc desc;
    desc.depth_buffer = true;
    CDx9Graphics& g = Create(desc);
    const platform::PresentParameters& p = g.GetPresentParameters(true);
    EXPECT_TRUE(p.enable_auto_depth_stencil);
    EXPECT_EQ(p.auto_depth_stencil_format, d24s8 ? platform::kFormatD24S8 : platform::kFormatD16);
    EXPECT_EQ(Printed().back(), "Clear(0x3, 0x0, 1, 0)");
    Destroy();
  }
}

TEST_F(GraphicsStartupTest, WarnsWhenFullscreenDiscardMayNotKeepAlpha) {
  window.platform.facts.caps.caps3 = 0;
  Create();
  EXPECT_TRUE(Logged("Debug", "May be problem: D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD not supported."));
  Destroy();
  // The log outlives the graphics object, so the first warning must be removed before checking
  // that the second start-up gives none. A copy swap does not depend on the missing capability.
  log->Clear();
  GraphicsDesc copy;
  copy.fullscreen_swap = 0;
  Create(copy);
  EXPECT_TRUE(log->Lines("Debug").empty());
}

TEST_F(GraphicsStartupTest, NoDeviceFromTheWindowIsFatal) {
  // The window declines to hand out a device at all, which is a different failure from a device
  // that exists but cannot be created with the given parameters, as in the next test.
  window.platform.refuse_device = true;
  EXPECT_EQ(CrashText([&] { Create(); }), "Can not create d3d9 device.\nPlease check that OpenGL 2.1 is available.");
  EXPECT_TRUE(Logged("Warning", "no context for this window"));
}

TEST_F(GraphicsStartupTest, AFailedDeviceCreationIsFatalWithItsCode) {
  // Index 1 of `sizes` is windowed mode and index 2 full screen; the second index picks width or
  // height.
  window.sizes[1][0] = -1;  // a back buffer the device refuses
  EXPECT_EQ(CrashText([&] { Create(); }), "Can't create D3D device (error code 8876086C)");
}

// The mode search of the start-up against the adapter's mode list.
using GraphicsModeSearchTest = GraphicsFixture;

TEST_F(GraphicsModeSearchTest, WithoutTheWantedSizeTheLeastDistortedModeWinsAndTheWindowFollows) {
  auto& modes = window.platform.facts.modes;
  // The wanted size is 1024 x 768, a ratio of 1.333. The three modes have ratios of 1.778, 1.25
  // and 1.333, so 800 x 600 wins with no distortion although it is the smallest. The window's
  // full-screen size must then follow the chosen mode, or the back buffer and the window would
  // differ.
  modes = {{1280, 720, 60, platform::kFormatX8R8G8B8},
           {1280, 1024, 60, platform::kFormatX8R8G8B8},
           {800, 600, 75, platform::kFormatX8R8G8B8}};
  CDx9Graphics& g = Create();
  const auto custom = log->Lines("Custom");
  EXPECT_EQ(std::count_if(custom.begin(), custom.end(),
                          [](const std::string& line) { return line.rfind("Check fullscreen mode: ", 0) == 0; }),
            3);
  EXPECT_TRUE(Logged("Custom", "Fullscreen display mode: 800 x 600 x X8R8G8B8, refresh rate 75"));
  EXPECT_EQ(window.events, std::vector<std::string>{"SetSize 2 800x600"});
  EXPECT_EQ(g.GetPresentParameters(false).back_buffer_width, 800);
  EXPECT_EQ(g.GetPresentParameters(false).back_buffer_height, 600);
  EXPECT_TRUE(window.available[2]);
}

TEST_F(GraphicsModeSearchTest, ThirtyTwoBitModesServeModeTwoButNotModeOne) {
  // The same list of 32-bit modes serves both halves of the test; only the wanted mode changes.
  // For mode 1 nothing suitable is found, so full screen is marked unavailable, but start-up still
  // succeeds in windowed mode.
  window.SetSizes(800, 600, 800, 600);
  GraphicsDesc two;
  two.mode = 2;
  Create(two);
  EXPECT_TRUE(window.available[2]);
  EXPECT_TRUE(Logged("Custom", "Appropriate fullscreen mode: 800 x 600 x X8R8G8B8, refresh rate 60."));
  Destroy();

  log->Clear();
  GraphicsDesc one;
  one.mode = 1;
  Create(one);
  EXPECT_FALSE(window.available[2]);
  EXPECT_TRUE(Logged("Warning", "Error: can't determine fullscreen video mode; full screen mode is unavailable."));
  EXPECT_TRUE(window.windowed);
}

TEST_F(GraphicsModeSearchTest, NeitherModeAvailableIsFatalAndLeavesTheWindowWindowed) {
  // Each mode is ruled out separately: the unreadable desktop mode removes windowed mode, and mode
  // 1 finds no full-screen format. The window started in full screen and must be windowed again by
  // the time the crash is reported.
  window.platform.facts.display_mode_fails = true;
  window.windowed = false;
  GraphicsDesc desc;
  desc.mode = 1;
  EXPECT_EQ(CrashText([&] { Create(desc); }), "Can't set neither windowed mode nor full screen mode.");
  EXPECT_TRUE(Logged("Warning", "Error: can't determine desktop video mode; windowed mode is unavailable."));
  EXPECT_TRUE(window.available[1]);
  EXPECT_FALSE(window.available[2]);
  EXPECT_TRUE(window.windowed);
  // The object was never finished: the window must not call it.
  EXPECT_TRUE(window.callbacks[window_callback_close].empty());
}

TEST_F(GraphicsModeSearchTest, ASmallDesktopMovesTheWindowToFullScreen) {
  // The work area of 1000 x 700 cannot hold the 1024 x 768 window, so start-up switches the window
  // to full screen before it creates the device, and the device is created with full-screen
  // parameters from the beginning.
  window.work_area = {0, 0, 1000, 700};
  CDx9Graphics& g = Create();
  EXPECT_TRUE(Logged("Warning", "Error: desktop resolution is too small for windows mode."));
  EXPECT_FALSE(window.windowed);
  EXPECT_FALSE(Device().CallsOf<platform::CreateDeviceCall>().at(0).parameters.windowed);
  EXPECT_FALSE(g.GetPresentParameters(true).windowed == g.GetPresentParameters(false).windowed);
}

TEST_F(GraphicsModeSearchTest, AnUnreadableWorkAreaLeavesWindowedModeAlone) {
  // With no work area to compare against, the size check is skipped, so even a window 5000 wide
  // stays in windowed mode.
  window.has_work_area = false;
  window.sizes[1][0] = 5000;
  Create();
  EXPECT_TRUE(window.available[1]);
  EXPECT_TRUE(window.windowed);
}

TEST_F(GraphicsModeSearchTest, FullScreenWithoutAModeStartsWindowed) {
  window.windowed = false;
  // An empty mode list leaves no full-screen mode to use. Windowed mode still works, so the window
  // is switched over and the device is created windowed instead of failing.
  window.platform.facts.modes.clear();
  Create();
  EXPECT_TRUE(window.windowed);
  EXPECT_TRUE(Device().CallsOf<platform::CreateDeviceCall>().at(0).parameters.windowed);
}

// The letterbox and the coordinate mapping.
using GraphicsLetterboxTest = GraphicsFixture;

TEST_F(GraphicsLetterboxTest, AWideBackBufferGetsBarsLeftAndRight) {
  // The ratio of the logical screen over that of the back buffer gives the horizontal scale, 1.333
  // / 1.778 = 0.75. The bars share what is left, 1024 · (1 − 0.75) / 2 = 128 logical units each.
  // In client pixels a bar is 128 · 1280 / 1024 = 160 wide, which is where logical x = 0 lands.
  window.SetSizes(1280, 720, 1024, 768);
  CDx9Graphics& g = Create();
  EXPECT_FLOAT_EQ(g.GetLetterbox().scale_x, 0.75f);
  EXPECT_FLOAT_EQ(g.GetLetterbox().scale_y, 1.0f);
  EXPECT_FLOAT_EQ(g.GetLetterbox().offset_x, 128.0f);
  EXPECT_FLOAT_EQ(g.GetLetterbox().offset_y, 0.0f);
  EXPECT_EQ(g.ClientToScreen(640, 360), core::vec2(512, 384));
  EXPECT_EQ(g.ScreenToClient(512, 384), core::vec2(640, 360));
  EXPECT_EQ(g.ScreenToClient(0, 0), core::vec2(160, 0));
  EXPECT_EQ(LastTransform(Device(), platform::kTransformWorld),
            ToDevice(core::matrix::Scaling(0.75f, 1, 1) * core::matrix::Translation(128, 0, 0)));
}

TEST_F(GraphicsLetterboxTest, EqualRatiosAndNoLetterboxKeepTheIdentity) {
  // The work area is enlarged so that a 2048 x 1536 window fits; otherwise start-up would move it
  // to full screen and use the other size. Both sizes are 4:3, so client points are only halved.
  window.work_area = {0, 0, 2560, 1600};
  window.SetSizes(2048, 1536, 1024, 768);
  CDx9Graphics& g = Create();
  EXPECT_FLOAT_EQ(g.GetLetterbox().scale_x, 1.0f);
  EXPECT_FLOAT_EQ(g.GetLetterbox().offset_x, 0.0f);
  EXPECT_EQ(g.ClientToScreen(1024, 768), core::vec2(512, 384));
  Destroy();

  window.SetSizes(1280, 720, 1024, 768);
  GraphicsDesc plain;
  // Without the letterbox the picture is stretched to fill the window and each axis scales by
  // itself: 640 · 1024 / 1280 = 512 and 360 · 768 / 720 = 384.
  plain.letterbox = false;
  CDx9Graphics& stretched = Create(plain);
  EXPECT_FLOAT_EQ(stretched.GetLetterbox().scale_x, 1.0f);
  EXPECT_EQ(stretched.ClientToScreen(640, 360), core::vec2(512, 384));
  EXPECT_EQ(LastTransform(Device(), platform::kTransformWorld), ToDevice(core::matrix::Identity()));
}

// SetViewport clips to the logical screen and converts with rounding.
using GraphicsViewportTest = GraphicsFixture;

platform::Viewport LastViewport(platform::CRecordingGraphicsDevice& device) {
  const auto calls = device.CallsOf<platform::SetViewportCall>();
  return calls.empty() ? platform::Viewport{} : calls.back().viewport;
}

platform::Viewport View(int x, int y, int width, int height) { return {x, y, width, height, 0.0f, 1.0f}; }

TEST_F(GraphicsViewportTest, ClipsToTheLogicalScreen) {
  CDx9Graphics& g = Create();
  struct Case {
    int x, y, width, height;
    platform::Viewport expected;
  };
  // The rectangle is cut at the edges and not moved: x from −10 to 90 becomes 0 to 90, and a
  // corner at (1000, 700) leaves 1024 − 1000 = 24 by 768 − 700 = 68. The back buffer has the
  // logical size here, so no scaling takes part.
  const Case cases[] = {
      {-10, 0, 100, 50, View(0, 0, 90, 50)},
      {0, -20, 100, 50, View(0, 0, 100, 30)},
      {1000, 700, 100, 100, View(1000, 700, 24, 68)},
      {0, 0, 0, 50, View(0, 0, 1024, 768)},  // a zero size means the whole screen
  };
  for (const Case& c : cases) {
    g.SetViewport(c.x, c.y, c.width, c.height);
    EXPECT_EQ(LastViewport(Device()), c.expected);
  }
  // The projection is built from the clipped size, 90 x 50, and not from the requested 100 x 50.
  // It flips y, so logical y runs downwards, and shifts by half a pixel, which lines up texels
  // with pixels in Direct3D 9.
  g.SetViewport(-10, 0, 100, 50);
  EXPECT_EQ(LastTransform(Device(), platform::kTransformProjection),
            ToDevice(core::matrix::Scaling(1, -1, 1) * core::matrix::Translation(-0.5f, 0.5f, 0) *
                     core::matrix::OrthoOffCenterLH(0, 90, -50, 0, 0, 1)));
  EXPECT_EQ(LastTransform(Device(), platform::kTransformWorld), ToDevice(core::matrix::Identity()));
}

TEST_F(GraphicsViewportTest, WithATargetUsesTheTargetsSize) {
  CDx9Graphics& g = Create();
  const target_ptr target = g.CreateTarget(512, 256, false, false);
  ASSERT_TRUE(target);
  g.BeginScene(target.get());
  // Inside a target scene the limits are the target's 512 x 256: the width is cut to 512 − 10 =
  // 502 and the height to 256 − 20 = 236. A zero size then means the whole target, not the logical
  // screen.
  g.SetViewport(10, 20, 600, 300);
  EXPECT_EQ(LastViewport(Device()), View(10, 20, 502, 236));
  g.SetViewport(0, 0, 0, 0);
  EXPECT_EQ(LastViewport(Device()), View(0, 0, 512, 256));
  EXPECT_EQ(LastTransform(Device(), platform::kTransformProjection), ToDevice(kernel_impl::ScreenProjection(512, 256)));
  g.EndScene();
}

TEST_F(GraphicsViewportTest, OnALetterboxedBackBufferLandsInsideTheBars) {
  window.SetSizes(1280, 720, 1024, 768);
  CDx9Graphics& g = Create();
  // The full logical screen maps to the area between the bars: it starts at 128 · 1.25 = 160 and
  // is 1024 · 0.75 · 1.25 = 960 wide. A zero size, tested further down, is different: it covers
  // the whole back buffer with its bars, and the world transform carries the letterbox instead.
  g.SetViewport(0, 0, 1024, 768);
  EXPECT_EQ(LastViewport(Device()), View(160, 0, 960, 720));
  // x: 1280·(100·0.75 + 128)/1024 = 253.75; width: 200·1.25·0.75 = 187.5; y and height 93.75.
  g.SetViewport(100, 100, 200, 100);
  EXPECT_EQ(LastViewport(Device()), View(254, 94, 188, 94));
  g.SetViewport(0, 0, 0, 0);
  EXPECT_EQ(LastViewport(Device()), View(0, 0, 1280, 720));
  EXPECT_EQ(LastTransform(Device(), platform::kTransformWorld),
            ToDevice(kernel_impl::LetterboxWorld(g.GetLetterbox())));
}

// The scene bracket, device loss and resets.
using GraphicsFrameTest = GraphicsFixture;

TEST_F(GraphicsFrameTest, ASecondBeginSceneOnlyWarns) {
  CDx9Graphics& g = Create();
  Device().ClearCalls();
  // The second call must not open a nested scene or restart the first. One EndScene then closes
  // the bracket, giving exactly one device scene and one present.
  g.BeginScene(nullptr);
  g.BeginScene(nullptr);
  EXPECT_TRUE(Logged("Debug", "Warning: scene is already being rendered."));
  g.EndScene();
  EXPECT_EQ(Device().CallsOf<platform::BeginSceneCall>().size(), 1u);
  EXPECT_EQ(Device().CallsOf<platform::PresentCall>().size(), 1u);
}

TEST_F(GraphicsFrameTest, ATargetSceneDrawsIntoTheTargetAndPresentsNothing) {
  CDx9Graphics& g = Create();
  const target_ptr target = g.CreateTarget(256, 128, true, true);
  Device().ClearCalls();
  g.BeginScene(target.get());
  // The flags combine 1 for colour and 2 for depth. The target has a depth buffer, so 3 goes
  // through unchanged; the same request on the back buffer is reduced to 1, because clearing a
  // depth buffer that does not exist would make the device reject the whole call.
  g.Clear(0xFF000000, 3);
  g.EndScene();
  const std::vector<std::string> printed = Printed();
  EXPECT_LT(IndexOf(printed, "SetRenderTarget(surface)"), printed.size());
  EXPECT_LT(IndexOf(printed, "SetRenderState(7, 1)"), printed.size());  // the target has a depth buffer
  EXPECT_LT(IndexOf(printed, "Clear(0x3, 0xFF000000, 1, 0)"), printed.size());
  EXPECT_TRUE(Device().CallsOf<platform::PresentCall>().empty());
  EXPECT_EQ(LastTransform(Device(), platform::kTransformProjection), ToDevice(kernel_impl::ScreenProjection(256, 128)));

  // Back to the back buffer: no depth buffer there, so a depth clear is dropped.
  Device().ClearCalls();
  g.BeginScene(nullptr);
  g.Clear(0xFF000000, 3);
  g.EndScene();
  EXPECT_LT(IndexOf(Printed(), "SetRenderState(7, 0)"), Printed().size());
  EXPECT_LT(IndexOf(Printed(), "Clear(0x1, 0xFF000000, 1, 0)"), Printed().size());
  EXPECT_EQ(Device().CallsOf<platform::PresentCall>().size(), 1u);
}

TEST_F(GraphicsFrameTest, ALostDeviceSkipsTheFrame) {
  CDx9Graphics& g = Create();
  // While the device is lost it cannot be reset yet, so the frame ends after the state query: no
  // scene is opened, the quad is ignored and nothing is presented.
  Device().SimulateLoss(DeviceResult::DeviceLost);
  Device().ClearCalls();
  Frame(g, [&] { g.DrawQuad(MakeQuad(1, 1)); });
  EXPECT_EQ(Printed(), std::vector<std::string>{"TestCooperativeLevel() -> DeviceLost"});
}

TEST_F(GraphicsFrameTest, ANotResetDeviceIsResetAndItsResourcesRestoredBeforeTheFrame) {
  CDx9Graphics& g = Create();
  std::vector<std::string> called;
  // The callbacks cannot capture, so they reach the local list through this static pointer, which
  // is set anew on each run of the test.
  static std::vector<std::string>* record;
  record = &called;
  // Restored callbacks run in the order they were set, until one returns true. The first returns
  // false and lets the chain go on, the second ends it, and the third must not be called.
  g.SetCallback(
      graphics_callback_restored, +[] {
        record->push_back("first");
        return false;
      });
  g.SetCallback(
      graphics_callback_restored, +[] {
        record->push_back("second");
        return true;
      });
  g.SetCallback(
      graphics_callback_restored, +[] {
        record->push_back("third");
        return true;
      });
  // A buffer in the default pool does not survive a reset. The engine has to release it before and
  // create it again after, at the same size of 4 · 24 = 96 bytes, while the caller keeps the same
  // object.
  const vertex_buffer_ptr buffer = g.CreateVertexBuffer(4, 24, 0, 0x142, platform::kPoolDefault);
  Device().SimulateLoss(DeviceResult::DeviceNotReset);
  Device().ClearCalls();
  log->Clear();

  g.BeginScene(nullptr);
  g.EndScene();

  EXPECT_TRUE(Logged("Message", "Graphics device lost. Reset..."));
  EXPECT_TRUE(Logged("Trace", "Recreate lost resources..."));
  EXPECT_EQ(called, (std::vector<std::string>{"first", "second"}));
  const std::vector<std::string> printed = Printed();
  const size_t reset = IndexOf(printed,
                               "Reset(1024x768, format 22, 2 buffers, swap 1, windowed, depth 0, refresh 0, "
                               "interval 0x80000000)");
  ASSERT_LT(reset, printed.size());
  // The batch's buffers have room for 2001 quads, the limit of 2000 plus the pad: 2001 · 4
  // vertices of 24 bytes are 192096 bytes, and 2001 · 6 indices of 2 bytes are 24012. Each is
  // bound after its creation, and everything must be back before the scene opens.
  const size_t vertex_buffer = IndexOf(printed, "CreateVertexBuffer(192096, 0x8, 0x142, 0)");
  const size_t index_buffer = IndexOf(printed, "CreateIndexBuffer(24012, 0x8, 0)");
  const size_t engine_buffer = IndexOf(printed, "CreateVertexBuffer(96, 0x0, 0x142, 0)");
  EXPECT_LT(reset, vertex_buffer);
  EXPECT_LT(vertex_buffer, IndexOf(printed, "SetStreamSource(vb, 24)"));
  EXPECT_LT(vertex_buffer, index_buffer);
  EXPECT_LT(index_buffer, IndexOf(printed, "SetIndices(ib)"));
  EXPECT_LT(index_buffer, engine_buffer);
  EXPECT_LT(engine_buffer, printed.size());
  EXPECT_LT(engine_buffer, IndexOf(printed, "BeginScene()"));
  EXPECT_EQ(buffer->GetCount(), 4);

  // The device states RestoreResources sets, in order; applying set 1 adds nothing.
  EXPECT_EQ(StateCalls(),
            (std::vector<std::string>{
                "SetRenderState(7, 0)",          "SetRenderState(22, 1)",         "SetRenderState(137, 0)",
                "SetRenderState(27, 1)",         "SetRenderState(19, 5)",         "SetRenderState(20, 6)",
                "SetRenderState(15, 1)",         "SetRenderState(24, 1)",         "SetRenderState(25, 7)",
                "SetTextureStageState(0, 1, 4)", "SetTextureStageState(0, 2, 2)", "SetTextureStageState(0, 3, 0)",
                "SetTextureStageState(0, 4, 4)", "SetTextureStageState(0, 5, 2)", "SetTextureStageState(0, 6, 0)",
                "SetTextureStageState(1, 1, 1)", "SetTextureStageState(1, 4, 1)", "SetSamplerState(0, 7, 1)",
                "SetSamplerState(0, 5, 2)",      "SetSamplerState(0, 6, 2)",      "SetSamplerState(0, 1, 3)",
                "SetSamplerState(0, 2, 3)",
            }));
}

TEST_F(GraphicsFrameTest, ALeakedDefaultPoolObjectMakesTheResetFatal) {
  CDx9Graphics& g = Create();
  // Made directly on the device, so the engine does not know of it and cannot release it. Direct3D
  // refuses a reset while a default-pool object is alive, and the engine treats that refusal as
  // fatal.
  const auto leaked = Device().CreateVertexBuffer(24, 0, 0x142, platform::kPoolDefault, nullptr);
  ASSERT_TRUE(leaked);
  Device().SimulateLoss(DeviceResult::DeviceNotReset);
  EXPECT_EQ(CrashText([&] { g.BeginScene(nullptr); }), "Can't reset D3D device (error code 8876086C)");
}

TEST_F(GraphicsFrameTest, AFailingResetIsFatalWithItsCode) {
  CDx9Graphics& g = Create();
  // Makes the reset fail with a code other than the one for a refused call, which shows that the
  // crash text carries the device's own answer.
  Device().FailNextReset();
  Device().SimulateLoss(DeviceResult::DeviceNotReset);
  EXPECT_EQ(CrashText([&] { g.BeginScene(nullptr); }), "Can't reset D3D device (error code 88760827)");
}

TEST_F(GraphicsFrameTest, AWindowedResetReadsTheDesktopFormatAgain) {
  CDx9Graphics& g = Create();
  // The desktop format can change while the program runs, so a windowed reset has to ask for it
  // again and not reuse the one from start-up. When the question fails there is no format to reset
  // with, and the engine stops.
  Device().Facts().desktop.format = platform::kFormatA8R8G8B8;
  Device().SimulateLoss(DeviceResult::DeviceNotReset);
  g.BeginScene(nullptr);
  g.EndScene();
  EXPECT_EQ(Device().CallsOf<platform::ResetCall>().at(0).parameters.back_buffer_format, platform::kFormatA8R8G8B8);

  Device().Facts().display_mode_fails = true;
  Device().SimulateLoss(DeviceResult::DeviceNotReset);
  EXPECT_EQ(CrashText([&] { g.BeginScene(nullptr); }), "Can't determine desktop video mode.");
}

TEST_F(GraphicsFrameTest, AResetRebindsTheBackBuffer) {
  CDx9Graphics& g = Create();
  // The target is used before and after the reset, because a target that the engine still took for
  // the current one would not be bound again.
  const target_ptr target = g.CreateTarget(64, 64, false, false);
  g.BeginScene(target.get());
  g.EndScene();
  Device().SimulateLoss(DeviceResult::DeviceNotReset);
  g.BeginScene(nullptr);
  g.EndScene();
  // The device draws to its back buffer after a reset; the same target must be bound again.
  Device().ClearCalls();
  g.BeginScene(target.get());
  g.EndScene();
  EXPECT_LT(IndexOf(Printed(), "SetRenderTarget(surface)"), Printed().size());
}

// Mode changes come from the window.
using GraphicsModeChangeTest = GraphicsFixture;

TEST_F(GraphicsModeChangeTest, ASwitchResetsTheDeviceWithTheNewModesParameters) {
  // The two modes get different shapes so that the switch is visible: 4:3 when windowed needs no
  // bars, while 1280 x 720 in full screen gives a horizontal scale of 0.75. The adapter must list
  // that size too, or the mode search would choose another one.
  window.SetSizes(1024, 768, 1280, 720);
  window.platform.facts.modes.push_back({1280, 720, 60, platform::kFormatX8R8G8B8});
  CDx9Graphics& g = Create();
  int restored = 0;
  static int* counter;
  counter = &restored;
  g.SetCallback(
      graphics_callback_restored, +[] {
        ++*counter;
        return true;
      });

  // The window reports the change through its callback, and the reset happens within this call,
  // with no frame needed. The letterbox and the world transform are worked out again for the new
  // size, and the restored callback runs once.
  window.SetWindowed(false);
  ASSERT_EQ(Device().CallsOf<platform::ResetCall>().size(), 1u);
  const platform::PresentParameters p = Device().CallsOf<platform::ResetCall>()[0].parameters;
  EXPECT_FALSE(p.windowed);
  EXPECT_EQ(p.back_buffer_width, 1280);
  EXPECT_EQ(restored, 1);
  EXPECT_FLOAT_EQ(g.GetLetterbox().scale_x, 0.75f);
  EXPECT_EQ(LastTransform(Device(), platform::kTransformWorld),
            ToDevice(kernel_impl::LetterboxWorld(g.GetLetterbox())));
}

TEST_F(GraphicsModeChangeTest, ASwitchDuringASceneWaitsForItsEnd) {
  CDx9Graphics& g = Create();
  g.BeginScene(nullptr);
  // A device cannot be reset sensibly in the middle of a scene, so the switch is only remembered
  // here; EndScene then carries it out.
  window.SetWindowed(false);
  EXPECT_TRUE(Device().CallsOf<platform::ResetCall>().empty());
  g.EndScene();
  ASSERT_EQ(Device().CallsOf<platform::ResetCall>().size(), 1u);
  EXPECT_FALSE(Device().CallsOf<platform::ResetCall>()[0].parameters.windowed);
}

TEST_F(GraphicsModeChangeTest, ASwitchWhileLostCompletesAtTheNextFrame) {
  CDx9Graphics& g = Create();
  Device().SimulateLoss(DeviceResult::DeviceLost);
  // The device cannot be reset while it is lost, so the switch has to wait. Once it reports that
  // it can be reset, the next BeginScene does a single reset with the full-screen parameters,
  // which covers both the loss and the switch.
  window.SetWindowed(false);
  EXPECT_TRUE(Device().CallsOf<platform::ResetCall>().empty());
  Device().SimulateLoss(DeviceResult::DeviceNotReset);
  g.BeginScene(nullptr);
  g.EndScene();
  ASSERT_EQ(Device().CallsOf<platform::ResetCall>().size(), 1u);
  EXPECT_FALSE(Device().CallsOf<platform::ResetCall>()[0].parameters.windowed);
}

TEST_F(GraphicsModeChangeTest, SetWindowSizeResizesTheLogicalScreenAndResets) {
  CDx9Graphics& g = Create();
  // Only the windowed size can be changed this way; the full-screen request must leave the window
  // untouched. A windowed change updates the logical size, the back buffer and the projection
  // together, through one reset.
  g.SetWindowSize(window_mode_fullscreen, 640, 480);
  EXPECT_TRUE(window.events.empty());
  g.SetWindowSize(window_mode_windowed, 800, 600);
  EXPECT_EQ(window.events, std::vector<std::string>{"SetSize 1 800x600"});
  EXPECT_EQ(g.GetWidth(), 800);
  EXPECT_EQ(g.GetHeight(), 600);
  ASSERT_EQ(Device().CallsOf<platform::ResetCall>().size(), 1u);
  EXPECT_EQ(Device().CallsOf<platform::ResetCall>()[0].parameters.back_buffer_width, 800);
  EXPECT_EQ(LastTransform(Device(), platform::kTransformProjection), ToDevice(kernel_impl::ScreenProjection(800, 600)));

  // With windowed mode unavailable the request is ignored, and the size stays at the earlier 800.
  window.available[1] = false;
  g.SetWindowSize(window_mode_windowed, 640, 480);
  EXPECT_EQ(g.GetWidth(), 800);
}

// Transforms, gamma, lights and memory.
using GraphicsSettingsTest = GraphicsFixture;

TEST_F(GraphicsSettingsTest, ViewTransformComposesAboutTheCentre) {
  CDx9Graphics& g = Create();
  // The point (100, 50) is moved to the origin, scaled by 2 and 3, rotated by the negated angle
  // and moved back with the offset added: 100 + 10 = 110 and 50 + 20 = 70. A scale of 0 would
  // flatten the picture, so the second call gives the identity instead.
  g.SetViewTransform(100, 50, 10, 20, 0.5f, 2, 3);
  EXPECT_EQ(LastTransform(Device(), platform::kTransformView),
            ToDevice(core::matrix::Translation(-100, -50, 0) * core::matrix::Scaling(2, 3, 1) *
                     core::matrix::RotationZ(-0.5f) * core::matrix::Translation(110, 70, 0)));
  g.SetViewTransform(100, 50, 10, 20, 0.5f, 0, 3);
  EXPECT_EQ(LastTransform(Device(), platform::kTransformView), ToDevice(core::matrix::Identity()));
}

TEST_F(GraphicsSettingsTest, CallerMatricesHoldUntilTheTwoDSetReturns) {
  CDx9Graphics& g = Create();
  const core::matrix world = core::matrix::Translation(1, 2, 3);
  // Kind 2 is the world transform. Setting it puts the caller's matrices in charge, so a reset
  // brings back this matrix and not the 2D one, until SetViewTransform hands control back.
  g.SetTransform(2, world);
  g.SetTransform(4, core::matrix::Scaling(9, 9, 9));  // not a kind: nothing
  EXPECT_EQ(LastTransform(Device(), platform::kTransformWorld), ToDevice(world));
  EXPECT_EQ(Device().CallsOf<platform::SetTransformCall>().back().kind, platform::kTransformWorld);

  // A reset restores the caller's set while it is active.
  Device().SimulateLoss(DeviceResult::DeviceNotReset);
  g.BeginScene(nullptr);
  g.EndScene();
  EXPECT_EQ(LastTransform(Device(), platform::kTransformWorld), ToDevice(world));

  // The view transform brings the 2D projection and world back.
  g.SetViewTransform(0, 0, 0, 0, 0, 1, 1);
  EXPECT_EQ(LastTransform(Device(), platform::kTransformWorld), ToDevice(core::matrix::Identity()));
  EXPECT_EQ(LastTransform(Device(), platform::kTransformProjection),
            ToDevice(kernel_impl::ScreenProjection(1024, 768)));
}

TEST_F(GraphicsSettingsTest, GammaRampRisesFromTheLevelAndSaturates) {
  struct Case {
    int level;
    uint16_t first, second, last;
  };
  // Entry i is level · 2560 + i · 256, held within 0 to 65535. Level 1 starts at 2560 and would
  // end at 2560 + 65280 = 67840, so it saturates; level 26 starts at 66560 and is full from the
  // first entry; level −1 stays at 0 until the sum turns positive and ends at 62720.
  const Case cases[] = {{0, 0, 256, 65280}, {1, 2560, 2816, 65535}, {26, 65535, 65535, 65535}, {-1, 0, 0, 62720}};
  CDx9Graphics& g = Create();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    g.SetGamma(c.level);
    EXPECT_EQ(g.GetGamma(), c.level);
    const platform::GammaRamp ramp = Device().CallsOf<platform::SetGammaRampCall>().back().ramp;
    EXPECT_EQ(ramp.red[0], c.first);
    EXPECT_EQ(ramp.green[1], c.second);
    EXPECT_EQ(ramp.blue[255], c.last);
  }
}

TEST_F(GraphicsSettingsTest, LightsUseTheirConesInRadiansOfThreePointOneFour) {
  CDx9Graphics& g = Create();
  LightDesc light;
  light.type = 2;
  light.inner_cone = 30;
  light.outer_cone = 60;
  light.diffuse[0] = 1;
  light.diffuse[1] = 0.5f;
  light.position[2] = 3;
  light.direction[1] = -1;
  light.attenuation[1] = 0.25f;
  g.SetLight(light, 3);
  const auto set = Device().CallsOf<platform::SetLightCall>().at(0);
  EXPECT_EQ(set.index, 3);
  EXPECT_EQ(set.light.type, 2u);
  // The cone angle is doubled, since Direct3D takes the full angle across the cone, and converted
  // to radians with 3.14: 30 degrees gives about 1.0467. The expected value must use the same
  // short constant, because a more exact pi would fail the comparison.
  EXPECT_FLOAT_EQ(set.light.theta, 30.0f * 2.0f * 3.14f / 180.0f);
  EXPECT_FLOAT_EQ(set.light.phi, 60.0f * 2.0f * 3.14f / 180.0f);
  EXPECT_FLOAT_EQ(set.light.diffuse.g, 0.5f);
  EXPECT_FLOAT_EQ(set.light.position[2], 3);
  EXPECT_FLOAT_EQ(set.light.direction[1], -1);
  EXPECT_FLOAT_EQ(set.light.attenuation1, 0.25f);
  EXPECT_FLOAT_EQ(set.light.range, 100);
  EXPECT_FLOAT_EQ(set.light.falloff, 2);
  EXPECT_EQ(Printed().back(), "LightEnable(3, 1)");

  // An unknown type is passed on as 0 and not rejected. SetLight also switches the light on, which
  // is why an enable call follows it, and DisableLight only switches it off.
  light.type = 9;
  g.SetLight(light, 0);
  EXPECT_EQ(Device().CallsOf<platform::SetLightCall>().back().light.type, 0u);
  g.DisableLight(3);
  EXPECT_EQ(Printed().back(), "LightEnable(3, 0)");
}

TEST_F(GraphicsSettingsTest, VideoMemoryInMegabytesOr32WhenUnknown) {
  // The adapter reports bytes, so 512 · 2^20 must come back as 512. An answer of 0 is taken as
  // unknown.
  window.platform.facts.video_memory = 512ull << 20;
  EXPECT_EQ(Create().GetVideoMemory(), 512);
  Destroy();
  window.platform.facts.video_memory = 0;
  EXPECT_EQ(Create().GetVideoMemory(), 32);
}

TEST_F(GraphicsSettingsTest, RestoredCallbacksOfOtherKindsWarn) {
  CDx9Graphics& g = Create();
  static int calls;
  calls = 0;
  const GraphicsCallback counting = +[] {
    ++calls;
    return false;
  };
  // Neither 1 nor 2 is the restored kind, so each call logs a warning and changes nothing.
  g.SetCallback(1, counting);
  g.OffCallback(2, counting);
  EXPECT_EQ(log->Lines("Warning"), (std::vector<std::string>{"CDx9Graphics: try set unrecognized callback.",
                                                             "CDx9Graphics: try set unrecognized callback."}));
  // The same callback is set twice and removed once, so one entry must be left. It returns false,
  // which does not end the chain, so a second entry would be called as well and raise the count to
  // 2.
  g.SetCallback(graphics_callback_restored, counting);
  g.SetCallback(graphics_callback_restored, counting);
  g.OffCallback(graphics_callback_restored, counting);  // the first equal entry only
  window.SetWindowed(false);
  EXPECT_EQ(calls, 1);
}

// Close and destruction.
using GraphicsLifetimeTest = GraphicsFixture;

TEST_F(GraphicsLifetimeTest, CloseReleasesTheDeviceAndHidesLaterCloseCallbacks) {
  CDx9Graphics& g = Create();
  static bool loop_called;
  loop_called = false;
  // Set after the graphics object has registered its own close callback, so it stands behind it in
  // the window's list.
  window.SetCallback(
      window_callback_close, +[] {
        loop_called = true;
        return true;
      });
  // Held across the close, to show that an engine object can outlive the device that backed it.
  texture_ptr texture = g.CreateTexture(4, 4);

  window.SendClose();

  EXPECT_TRUE(window.closed);
  // Faithful: the device's callback answers true, so the frame loop's never runs.
  EXPECT_FALSE(loop_called);
  EXPECT_FALSE(Device().HasDevice());
  EXPECT_EQ(Printed().back(), "ReleaseDevice()");
  // The ramp of the device's creation goes back: the identity.
  const platform::GammaRamp restored = Device().CallsOf<platform::SetGammaRampCall>().back().ramp;
  EXPECT_EQ(restored.red[1], 257);
  EXPECT_EQ(restored.blue[255], 65535);
  EXPECT_EQ(texture->Lock(true), nullptr);  // the engine object lives on, empty

  // Everything afterwards is ignored.
  Device().ClearCalls();
  // After the close, drawing and state calls return without reaching the device, and creating a
  // texture gives an empty pointer, so a frame loop that is still running needs no check of its
  // own.
  Frame(g, [&] { g.DrawQuad(MakeQuad(0, 0)); });
  g.SetZEnable(true, 0);
  g.Clear(0, 1);
  EXPECT_FALSE(g.CreateTexture(4, 4));
  EXPECT_TRUE(Device().Calls().empty());
}

TEST_F(GraphicsLifetimeTest, CloseInFullScreenLeavesBlackFramesFirst) {
  window.windowed = false;
  Create();
  Device().ClearCalls();
  window.SendClose();
  const std::vector<std::string> frame = {"BeginScene()", "Clear(0x1, 0x0, 1, 0)", "EndScene()", "Present()"};
  std::vector<std::string> expected;
  // Three whole black frames come before the release in full screen. The record is cut to the
  // length of those 12 calls, so what the shutdown does afterwards is not part of this check; a
  // shorter record would be filled with empty strings and fail.
  for (int i = 0; i < 3; ++i) expected.insert(expected.end(), frame.begin(), frame.end());
  std::vector<std::string> printed = Printed();
  printed.resize(expected.size());
  EXPECT_EQ(printed, expected);
}

TEST_F(GraphicsLifetimeTest, DestructionReleasesTheDeviceAndLeavesTheWindow) {
  Create();
  Destroy();
  EXPECT_TRUE(Logged("Trace", "Graphics system (DirectX 9) destroying..."));
  // The callbacks must leave the window with the object, because the window would otherwise call
  // into one that no longer exists.
  EXPECT_TRUE(window.callbacks[window_callback_close].empty());
  EXPECT_TRUE(window.callbacks[window_callback_mode_changed].empty());
}

// The 3D bridge is optional.
class FakeBridge : public IGraphics3d {
public:
  explicit FakeBridge(std::function<void()> on_destroy) : _on_destroy(std::move(on_destroy)) {}
  // Reports the moment of destruction, so a test can place it in order against the log and the
  // device's release.
  ~FakeBridge() override { _on_destroy(); }

private:
  std::function<void()> _on_destroy;
};

TEST_F(GraphicsLifetimeTest, AStartUpThatFailsLateLeavesNoCallbackOnTheWindow) {
  // The bridge is made at the very end of start-up, when the window callbacks are already in
  // place. A crash there must undo them, since the object is never completed and no normal
  // destruction would follow.
  kernel_impl::SetGraphics3dFactory([](int, int, int, IGraphics&) -> std::unique_ptr<IGraphics3d> {
    ZANT_CRASH("the bridge could not start");
    return nullptr;
  });
  EXPECT_EQ(CrashText([&] { Create(); }), "the bridge could not start");
  EXPECT_TRUE(window.callbacks[window_callback_close].empty());
  EXPECT_TRUE(window.callbacks[window_callback_mode_changed].empty());
}

TEST_F(GraphicsLifetimeTest, WithoutAFactoryThereIsNoBridge) {
  CDx9Graphics& g = Create();
  // With no factory set, start-up still succeeds and hands out an empty handle. Publishing that
  // handle must read as not alive and give null, not a stale pointer; the published slot is
  // global, so the test resets it at the end.
  EXPECT_TRUE(g.GetGraphics3d().IsEmpty());
  EXPECT_FALSE(g.GetGraphics3d().IsAlive());
  // What the kernel start-up publishes from it.
  kernel::graphics3d.Set(g.GetGraphics3d());
  EXPECT_FALSE(kernel::graphics3d.IsAlive());
  EXPECT_EQ(kernel::graphics3d.Get(), nullptr);
  kernel::graphics3d.Reset();
}

TEST_F(GraphicsLifetimeTest, TheBridgeIsMadeLastAndDestroyedFirst) {
  std::vector<std::string> events;
  IGraphics* given = nullptr;
  kernel_impl::SetGraphics3dFactory([&](int width, int height, int bpp, IGraphics& graphics) {
    // The last device call at this point is the clear that ends start-up, which proves that the
    // bridge finds the device, its resources and the logical size ready.
    const std::vector<std::string> printed = window.platform.device->Printed();
    events.push_back("bridge " + std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(bpp) +
                     " after " + printed.back());
    given = &graphics;
    platform::CRecordingGraphicsDevice* device = window.platform.device;
    return std::make_unique<FakeBridge>([&events, device] {
      events.push_back(std::string("bridge destroyed, device ") + (device->HasDevice() ? "alive" : "released"));
    });
  });
  CDx9Graphics& g = Create();
  EXPECT_EQ(given, static_cast<IGraphics*>(&g));
  EXPECT_FALSE(g.GetGraphics3d().IsEmpty());
  EXPECT_TRUE(g.GetGraphics3d().IsAlive());
  // Installed after Create, so the start-up traces stay out of the list. It refers to the local
  // `events`, so it has to be removed before the test ends.
  log->on_entry = [&](const LogEntry& entry) {
    if (entry.kind == "Trace") events.push_back(entry.text);
  };
  // The trace comes first, then the bridge goes while the device still exists, so a bridge may
  // release its own device resources in its destructor.
  Destroy();
  log->on_entry = nullptr;
  EXPECT_EQ(events,
            (std::vector<std::string>{"bridge 1024x768x32 after Clear(0x1, 0x0, 1, 0)",
                                      "Graphics system (DirectX 9) destroying...", "bridge destroyed, device alive"}));
}

}  // namespace
}  // namespace zant::test
