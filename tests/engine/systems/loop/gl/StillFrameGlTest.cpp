// The frame loop on the real GL back end leaves a still picture alone (no render pass),
// and every kind of change reaches the screen by the next frame: the pixel is read from
// the X server, as the player sees it, not from the back buffer.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "EngineDesc.h"
#include "core/crush_exception.h"
#include "kernel/IGraphics.h"
#include "kernel/ITexture.h"
#include "kernel/Kernel.h"
#include "kernel/kernel.h"
#include "objects/CSprite.h"
#include "systems/ILoop.h"
#include "systems/IRunnable.h"
#include "systems/engine.h"
#include "systems/loop/impl/CLoopSystem.h"

namespace zant::test {
namespace {

constexpr int kSide = 64;
constexpr float kLeft = 100.0f;
constexpr float kTop = 100.0f;
constexpr int kProbeX = 132;  // the sprite's middle
constexpr int kProbeY = 132;
constexpr uint32_t kRed = 0xFFFF0000u;
// Frames without a render pass that show the picture stands still.
constexpr unsigned kStillFrames = 8;
constexpr unsigned kMaxSettleFrames = 480;

texture_ptr FlatTexture(uint32_t argb) {
  texture_ptr texture = kernel::graphics->CreateTexture(kSide, kSide);
  if (auto* bits = static_cast<uint32_t*>(texture ? texture->Lock(false) : nullptr)) {
    for (int i = 0; i < kSide * kSide; ++i) bits[i] = argb;
    texture->Unlock();
  }
  return texture;
}

struct Scene {
  std::unique_ptr<CSprite> sprite;
  texture_ptr white;
  texture_ptr blue;
};

struct ChangeCase {
  const char* name;
  std::function<void(Scene&)> change;
  uint32_t expected_rgb;  // at the probe, once changed
};

const ChangeCase kChanges[] = {
    {"position", [](Scene& s) { s.sprite->SetPosition(300.0f, 300.0f); }, 0x000000u},
    {"move", [](Scene& s) { s.sprite->MoveBy(200.0f, 0.0f); }, 0x000000u},
    {"visibility", [](Scene& s) { s.sprite->SetVisible(false); }, 0x000000u},
    {"colour", [](Scene& s) { s.sprite->SetColor(0xFF00FF00u); }, 0x00FF00u},
    {"rgb", [](Scene& s) { s.sprite->SetRgb(0x0000FFu); }, 0x0000FFu},
    {"texture", [](Scene& s) { s.sprite->SetTexture(s.blue); }, 0x000000u},  // red × blue
    {"source rect", [](Scene& s) { s.sprite->SetSourceRect(core::rect(0, 0, 1, 1)); }, 0xFF0000u},
    {"angle", [](Scene& s) { s.sprite->SetAngle(180.0f); }, 0x000000u},
    {"size", [](Scene& s) { s.sprite->SetSize(16.0f, 16.0f); }, 0x000000u},
    {"transparency", [](Scene& s) { s.sprite->SetTransparency(1.0f); }, 0x000000u},
    {"texture content",
     [](Scene& s) {
       auto* bits = static_cast<uint32_t*>(s.white->Lock(false));
       ASSERT_NE(bits, nullptr);
       for (int i = 0; i < kSide * kSide; ++i) bits[i] = 0xFF00FFFFu;  // cyan × red
       s.white->Unlock();
     },
     0x000000u},
    {"destroyed", [](Scene& s) { s.sprite.reset(); }, 0x000000u},
};

constexpr const char* kTitle = "Quillomar still frame test";

// The window named `title`, searched from `parent` down (Xvfb runs no window manager,
// so it is a child of the root). Xlib only: the platform's window stays behind its
// interface.
Window FindWindowNamed(Display* display, Window parent, const char* title) {
  char* name = nullptr;
  if (XFetchName(display, parent, &name) && name != nullptr) {
    const bool match = std::strcmp(name, title) == 0;
    XFree(name);
    if (match) return parent;
  }
  Window root = 0;
  Window up = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) found = FindWindowNamed(display, children[i], title);
  if (children != nullptr) XFree(children);
  return found;
}

// The window's pixel as the X server shows it, through a connection of the test's own.
uint32_t ScreenPixel(int x, int y) {
  static Display* const display = XOpenDisplay(nullptr);
  if (display == nullptr) return 0xDEADu;
  const Window window = FindWindowNamed(display, DefaultRootWindow(display), kTitle);
  if (window == 0) return 0xDEADu;
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return 0xDEADu;
  const uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
  XDestroyImage(image);
  return pixel;
}

// The pixel once the X server shows `expected`, else what it shows after the bound. The
// present went out on the GL's own connection and this read comes on another: the server
// may answer the read before it has drawn what the first one sent. Called inside an
// Update, where no frame draws, so the picture awaited can only be the frame presented
// before it.
uint32_t ScreenPixelOnceShown(int x, int y, uint32_t expected) {
  constexpr auto kBound = std::chrono::seconds(5);
  const auto end = std::chrono::steady_clock::now() + kBound;
  uint32_t pixel = ScreenPixel(x, y);
  while (pixel != expected && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    pixel = ScreenPixel(x, y);
  }
  return pixel;
}

struct CaseResult {
  bool became_still = false;
  uint32_t before = 0;
  uint32_t after = 0;
};

// Per case: makes the red sprite, waits until frames go without a render pass, makes
// the change in an Update and reads the screen in the next one.
class ScriptApp final : public IRunnable {
public:
  void Start() override {
    _scene.white = FlatTexture(0xFFFFFFFFu);
    _scene.blue = FlatTexture(0xFF0000FFu);
    NewCase();
  }
  void Stop() override { _scene = Scene{}; }
  void ProcessInput(float) override {}
  bool Update(float) override {
    CaseResult& result = results[_case];
    if (_changed) {
      result.after = ScreenPixelOnceShown(kProbeX, kProbeY, kChanges[_case].expected_rgb);
      if (++_case == std::size(kChanges)) return false;
      NewCase();
      return true;
    }
    const bool rendered = _rendered != _rendered_before;
    _rendered_before = _rendered;
    _still = rendered ? 0 : _still + 1;
    ++_settle;
    if (_still >= kStillFrames || _settle > kMaxSettleFrames) {
      result.became_still = _still >= kStillFrames;
      result.before = ScreenPixelOnceShown(kProbeX, kProbeY, 0xFF0000u);
      kChanges[_case].change(_scene);
      _changed = true;
    }
    return true;
  }
  void Render() override {
    ++_rendered;
    if (_scene.sprite) _scene.sprite->Render();
  }
  bool OnActivate() override { return true; }
  bool OnDeactivate() override { return true; }
  bool OnClose() override { return true; }
  bool OnDeviceRestored() override { return true; }

  CaseResult results[std::size(kChanges)];

private:
  void NewCase() {
    FlatFill(_scene.white, 0xFFFFFFFFu);
    _scene.sprite = std::make_unique<CSprite>(_scene.white, core::rect(0, 0, kSide, kSide), kLeft, kTop,
                                              static_cast<float>(kSide), static_cast<float>(kSide), 0.0f);
    _scene.sprite->SetColor(kRed);
    _changed = false;
    _still = 0;
    _settle = 0;
  }
  static void FlatFill(const texture_ptr& texture, uint32_t argb) {
    if (auto* bits = static_cast<uint32_t*>(texture ? texture->Lock(false) : nullptr)) {
      for (int i = 0; i < kSide * kSide; ++i) bits[i] = argb;
      texture->Unlock();
    }
  }

  Scene _scene;
  size_t _case = 0;
  bool _changed = false;
  unsigned _rendered = 0;
  unsigned _rendered_before = 0;
  unsigned _still = 0;
  unsigned _settle = 0;
};

EngineDesc StillDesc() {
  EngineDesc desc;
  desc.title = kTitle;
  desc.store.mode = 1;
  desc.store.store_folder_in_work = "Quillomar/StillFrameGlTest";
  desc.graphics.mode = 4;
  desc.window.windowed = true;
  desc.window.class_name = desc.title;
  desc.window.caption = desc.title;
  return desc;
}

TEST(StillFrameGlTest, StillPictureIsLeftAloneAndEveryChangeShowsByTheNextFrame) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    const char* required = std::getenv("ZANT_REQUIRE_DISPLAY");
    if (required != nullptr && std::string(required) == "1") FAIL() << "no DISPLAY";
    GTEST_SKIP() << "no DISPLAY";
  }
  ScriptApp app;
  int state = 0;
  try {
    CreateKernel(StillDesc());
    LoopDesc loop_desc;
    loop_desc.fps = 240.0f;
    auto provider = engine_impl::CreateLoopSystem(loop_desc);
    engine::loop.Set(provider->GetLoop());
    engine::loop->SetRunInBackground(true);  // an unfocused Xvfb window draws all the same
    state = engine::loop->Run(&app);
    engine::loop.Reset();
    provider->Destroy();
  } catch (const core::crush_exception&) {
    state = -1;
  }
  DestroyKernel();
  ASSERT_EQ(state, 1);
  for (size_t i = 0; i < std::size(kChanges); ++i) {
    SCOPED_TRACE(kChanges[i].name);
    const CaseResult& r = app.results[i];
    EXPECT_TRUE(r.became_still) << "frames kept drawing an unchanged picture";
    EXPECT_EQ(r.before, 0xFF0000u) << std::hex << r.before;
    EXPECT_EQ(r.after, kChanges[i].expected_rgb) << std::hex << r.after;
  }
}

}  // namespace
}  // namespace zant::test
