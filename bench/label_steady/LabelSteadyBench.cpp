// 1,000 score labels drawn every frame on the null device (the recording device with
// recording off). A label handed the value it already holds must cost only the equality
// test: the target is a rate of at least 1 / 1.2 of drawing with no setter call. With a
// new value every frame the labels format and lay out again; the heap allocations per
// frame after warm-up are reported (target 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "GridFontLocale.h"
#include "RatioReporter.h"
#include "kernel/kernel.h"
#include "objects/CLabel.h"
#include "support/ScopedHeadlessGraphics.h"
#include "systems/ILocale.h"
#include "systems/engine.h"

namespace {

std::atomic<long long> g_allocations{0};

}  // namespace

// Every allocation is counted; the replaced pair is malloc and free underneath.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace zant;

constexpr int kLabels = 1000;

// The engine pieces a label draws through, and the labels.
class Scene {
public:
  Scene() {
    _headless.device().SetRecording(false);
    engine::locale.Set(core::singleton_ptr<ILocale>(&_locale, &_alive));
    LabelStyle style;
    style.shadow = true;
    for (int i = 0; i < kLabels; ++i) {
      labels.push_back(std::make_unique<CLabel>("", style, static_cast<float>(i % 10 * 100),
                                                static_cast<float>(i / 10 * 7), 0.0f, 0.0f, 0.0f));
      labels.back()->SetText("Score: %d");
      labels.back()->SetIntParam(1000 + i);
    }
    Frame();
  }
  ~Scene() {
    labels.clear();
    engine::locale.Reset();
  }

  void Frame() {
    IGraphics& graphics = *kernel::graphics.Get();
    graphics.BeginScene(nullptr);
    for (const auto& label : labels) label->Render();
    graphics.EndScene();
  }

  std::vector<std::unique_ptr<CLabel>> labels;

private:
  test::ScopedHeadlessGraphics _headless;
  bench::GridFontLocale _locale;
  bool _alive = true;
};

void BM_RenderOnly(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) scene.Frame();
  state.SetItemsProcessed(state.iterations() * kLabels);
}

void BM_SteadyValueThenRender(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    for (int i = 0; i < kLabels; ++i) scene.labels[i]->SetIntParam(1000 + i);
    scene.Frame();
  }
  state.SetItemsProcessed(state.iterations() * kLabels);
}

void BM_NewValueEveryFrame(benchmark::State& state) {
  Scene scene;
  int value = 0;
  const auto frame = [&] {
    ++value;
    for (int i = 0; i < kLabels; ++i) scene.labels[i]->SetIntParam(value + i);
    scene.Frame();
  };
  for (int warm = 0; warm < 3; ++warm) frame();
  const long long before = g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    frame();
    ++frames;
  }
  const double per_frame = frames ? static_cast<double>(g_allocations.load() - before) / frames : 0.0;
  state.counters["allocs_per_frame"] = per_frame;
  state.SetItemsProcessed(state.iterations() * kLabels);
  static bool reported = false;
  if (!reported) {
    std::printf("heap allocations per frame with new values after warm-up: %.2f (target 0)\n", per_frame);
    reported = true;
  }
}

BENCHMARK(BM_RenderOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SteadyValueThenRender)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NewValueEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return zant::bench::RunRatioBenchmarks(
      argc, argv,
      {{"steady labels: set + render / render only", "BM_SteadyValueThenRender", "BM_RenderOnly", 1.0 / 1.2}});
}
