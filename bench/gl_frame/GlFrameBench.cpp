// 20 000 sprites a frame through the engine (IGraphics::DrawQuad on the OpenGL device of
// a real SDL window) against the same vertices, states and texture drawn by hand with
// client arrays in one draw call, on the same window and context in the same run. Each
// frame is a clear, the sprites and a buffer swap. Reports the throughput ratio, engine
// over hand-written (target: at least 0.7), and how many pixels of the two frames differ.
// It needs a display with GLX (Mesa's llvmpipe in CI):
//   scripts/with-xvfb.sh build/bench/gl_frame/zant_bench_gl_frame
// Without DISPLAY it says so and exits 0.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "core/crush_exception.h"
#include "kernel/graphics/impl/CDx9Graphics.h"
#include "kernel/kernel.h"
#include "kernel/window/impl/CWinWindow.h"
#include "platform/Backends.h"
#include "platform/graphics/IGraphicsDevice.h"
#include "platform/graphics/gl/CGlBaselineDraw.h"
#include "platform/graphics/gl/IGlFrameSkip.h"
#include "platform/window/IPlatformWindow.h"

namespace {

using namespace zant;

constexpr int kSprites = 20000;
constexpr int kSpriteSide = 16;
constexpr int kTextureSide = 64;
constexpr uint32_t kClearColour = 0xFF203040;

// Four 32×32 cells of distinct colours, each a disc on transparent black, so blending
// and the alpha test both have work.
std::vector<uint8_t> MakeTexture() {
  std::vector<uint8_t> bgra(static_cast<size_t>(kTextureSide) * kTextureSide * 4);
  for (int y = 0; y < kTextureSide; ++y)
    for (int x = 0; x < kTextureSide; ++x) {
      uint8_t* p = &bgra[(static_cast<size_t>(y) * kTextureSide + x) * 4];
      const int cell = (y / 32) * 2 + x / 32;
      const int dx = x % 32 - 16;
      const int dy = y % 32 - 16;
      const bool inside = dx * dx + dy * dy < 15 * 15;
      p[0] = static_cast<uint8_t>(inside ? 60 + cell * 60 : 0);
      p[1] = static_cast<uint8_t>(inside ? 200 - cell * 40 + x : 0);
      p[2] = static_cast<uint8_t>(inside ? 100 + y : 0);
      p[3] = static_cast<uint8_t>(inside ? 255 - (dx * dx + dy * dy) / 2 : 0);
    }
  return bgra;
}

// Sprites scattered over the 1024×768 screen, each showing one cell, tinted.
std::vector<SpriteQuad> MakeSprites(const texture_ptr& texture) {
  std::vector<SpriteQuad> quads(kSprites);
  std::mt19937 random(2026);
  for (SpriteQuad& quad : quads) {
    const auto x = static_cast<float>(random() % (1024 - kSpriteSide));
    const auto y = static_cast<float>(random() % (768 - kSpriteSide));
    const auto u = static_cast<float>(random() % 2) * 0.5f;
    const auto v = static_cast<float>(random() % 2) * 0.5f;
    const uint32_t colour = 0xC0000000u | (random() & 0x00FFFFFFu) | 0x00808080u;
    const float s = kSpriteSide;
    quad.vertices[0] = {x, y, 0.5f, colour, u, v};
    quad.vertices[1] = {x + s, y, 0.5f, colour, u + 0.5f, v};
    quad.vertices[2] = {x + s, y + s, 0.5f, colour, u + 0.5f, v + 0.5f};
    quad.vertices[3] = {x, y + s, 0.5f, colour, u, v + 0.5f};
    quad.texture = texture;
  }
  return quads;
}

// The engine's window and graphics on the real display, as the kernel makes them at its
// stages 4 and 5, with the sprites and the hand-written drawer on the same context.
struct Scene {
  core::singleton_ptr<kernel_impl::IWindowManager> window_manager;
  core::singleton_ptr<kernel_impl::IGraphicsManager> graphics_manager;
  IGraphics* graphics = nullptr;
  platform::IPlatformWindow* window = nullptr;
  texture_ptr texture;
  std::vector<SpriteQuad> sprites;
  std::vector<BatchVertex> vertices;  // the sprites' vertices, four per quad
  std::unique_ptr<platform::CGlBaselineDraw> baseline = std::make_unique<platform::CGlBaselineDraw>();
  std::vector<uint32_t> engine_frame;
  std::vector<uint32_t> baseline_frame;
};

Scene* g_scene = nullptr;

bool StartScene(Scene& scene, std::string* why) {
  kernel_impl::WindowPartDesc window;
  window.mode = 4;  // 1024×768
  window.class_name = window.caption = "zant gl_frame bench";
  scene.window_manager = kernel_impl::CreateWindowSystem(window, platform::CreateDisplay(platform::Backend::Real));
  kernel::window.Set(scene.window_manager->GetWindow());
  kernel::window_internal.Set(scene.window_manager->GetWindowInternal());
  GraphicsDesc graphics;
  graphics.mode = 4;
  scene.graphics_manager = kernel_impl::CreateGraphicsSystem(graphics);
  kernel::graphics.Set(scene.graphics_manager->GetGraphics());
  scene.graphics = kernel::graphics.Get();
  scene.window = static_cast<platform::IPlatformWindow*>(kernel::window->GetHandle());

  const std::vector<uint8_t> pixels = MakeTexture();
  scene.texture = scene.graphics->CreateTexture(kTextureSide, kTextureSide);
  void* bits = scene.texture ? scene.texture->Lock(false) : nullptr;
  if (bits == nullptr) {
    *why = "the engine made no writable texture";
    return false;
  }
  std::memcpy(bits, pixels.data(), pixels.size());
  scene.texture->Unlock();
  scene.sprites = MakeSprites(scene.texture);
  for (const SpriteQuad& quad : scene.sprites)
    scene.vertices.insert(scene.vertices.end(), quad.vertices, quad.vertices + 4);
  return scene.baseline->Start(scene.graphics->GetWidth(), scene.graphics->GetHeight(), pixels.data(), kTextureSide,
                               kTextureSide, why);
}

// In the kernel's order; the hand-written drawer's texture goes while its context lives.
void StopScene(Scene& scene) {
  scene.baseline.reset();
  scene.sprites.clear();
  scene.texture = texture_ptr();
  if (!scene.graphics_manager.IsEmpty()) scene.graphics_manager->Destroy();
  scene.graphics_manager = {};
  kernel::graphics.Reset();
  if (!scene.window_manager.IsEmpty()) scene.window_manager->Destroy();
  scene.window_manager = {};
  kernel::window_internal.Reset();
  kernel::window.Reset();
}

void DrawEngineFrame(Scene& scene) {
  IGraphics& graphics = *scene.graphics;
  graphics.BeginScene(nullptr);
  graphics.Clear(kClearColour, 1);
  for (const SpriteQuad& quad : scene.sprites) graphics.DrawQuad(quad);
  graphics.EndScene();
}

void DrawBaselineFrame(Scene& scene) {
  scene.baseline->DrawFrame(kClearColour, scene.vertices.data(), kSprites);
  scene.baseline->Present();
}

// llvmpipe's first frames after the other path has drawn are slow (its state is derived
// again), and would be all a short run measures: each benchmark warms its own path first.
constexpr int kWarmUpFrames = 3;

void BM_EngineSprites(benchmark::State& state) {
  Scene& scene = *g_scene;
  // Every frame here equals the last; the device would skip them, and this measures drawing.
  scene.window->SetPresentHook([](platform::IGraphicsDevice& device) {
    if (auto* skip = dynamic_cast<platform::IGlFrameSkip*>(&device)) skip->ForceNextFrame();
  });
  for (int frame = 0; frame < kWarmUpFrames; ++frame) DrawEngineFrame(scene);
  for (auto _ : state) DrawEngineFrame(scene);
  scene.window->SetPresentHook(nullptr);
  state.SetItemsProcessed(state.iterations() * kSprites);
}

void BM_HandWrittenSprites(benchmark::State& state) {
  Scene& scene = *g_scene;
  for (int frame = 0; frame < kWarmUpFrames; ++frame) DrawBaselineFrame(scene);
  for (auto _ : state) DrawBaselineFrame(scene);
  state.SetItemsProcessed(state.iterations() * kSprites);
}

// One frame of each path, read back before its swap: the two must show the same. Done
// before anything is measured: on llvmpipe under Xvfb every frame takes about twice as
// long until the back buffer has been read once.
void ReadBothFrames(Scene& scene) {
  scene.window->SetPresentHook([&](platform::IGraphicsDevice& device) {
    platform::PixelImage image;
    if (device.ReadBackBuffer(image)) scene.engine_frame = image.pixels;
  });
  DrawEngineFrame(scene);
  scene.window->SetPresentHook(nullptr);
  scene.baseline->DrawFrame(kClearColour, scene.vertices.data(), kSprites);
  scene.baseline_frame = scene.baseline->ReadBackBuffer();
  scene.baseline->Present();
}

BENCHMARK(BM_EngineSprites)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HandWrittenSprites)->Unit(benchmark::kMillisecond)->UseRealTime();

// Pixels whose channels differ by more than 2 (linear filtering and blending may round
// differently between the two paths, nothing more).
size_t DifferentPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.size() != b.size()) return a.size() + b.size();
  size_t different = 0;
  for (size_t i = 0; i < a.size(); ++i)
    for (int shift = 0; shift < 24; shift += 8) {
      const int delta = static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF);
      if (delta > 2 || delta < -2) {
        ++different;
        break;
      }
    }
  return different;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    std::cout << "zant_bench_gl_frame: skipped, no DISPLAY (run it under scripts/with-xvfb.sh)\n";
    return 0;
  }
  Scene scene;
  std::string why;
  bool started = false;
  try {
    started = StartScene(scene, &why);
  } catch (const core::crush_exception&) {
    why = "the engine could not start its window or graphics";
  }
  if (!started) {
    std::cerr << "zant_bench_gl_frame: " << why << "\n";
    StopScene(scene);
    return 1;
  }
  ReadBothFrames(scene);
  g_scene = &scene;
  zant::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  zant::bench::PrintRatios(reporter, {{"engine throughput / hand-written client-array draw", "BM_EngineSprites",
                                       "BM_HandWrittenSprites", 0.7}});
  if (!scene.engine_frame.empty() && !scene.baseline_frame.empty())
    std::cout << "pixels that differ between the two frames: "
              << DifferentPixels(scene.engine_frame, scene.baseline_frame) << " of " << scene.baseline_frame.size()
              << "\n";
  g_scene = nullptr;
  StopScene(scene);
  benchmark::Shutdown();
  return 0;
}
