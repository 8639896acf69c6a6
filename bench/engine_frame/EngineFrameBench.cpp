// Whole engine frames over the real content: the frame loop (input, update, media,
// cursor, draw) driving scenes built from the built resources.pak, on the headless back
// ends with the null device (the recording device with recording off), or with --gl on
// a real window with the OpenGL device (llvmpipe under scripts/with-xvfb.sh; label
// gl-bench). Each scene runs 120 warm-up frames at fixed 1/60 s steps, then is measured.
//   E  the loop with a runnable that draws nothing
//   S  1,000 sprites from the GUI atlas, 200 of them animated
//   L  200 labels in four styles, 180 steady and 20 with a parameter changed every frame
//   P  20 emitters, looping duplicates of the sample ones, pre-warmed, fixed seed
//   F  S, L and P together
//   G  the gallery's buttons page (input, update and render), beside E7's synthetic
//      311-widget tree walked alone
// Targets (headless): E's rate at least 100 times F's (the loop's own cost under 1% of
// a busy frame); F at most 1.1 (S + L + P - 2E) in time (no cost for mixing object
// kinds); no allocation per frame for S and for the steady labels (printed for P, G and
// the changing labels).
//   zant_bench_engine_frame [--gl] [--pak FILE] [benchmark options]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchEngine.h"
#include "FrameScene.h"
#include "Gallery.h"
#include "RatioReporter.h"
#include "SyntheticWidgetTree.h"
#include "gui/AScene.h"
#include "gui/AWidgetContainer.h"

namespace {

using zant::bench::FrameScene;

constexpr int kWarmUpFrames = 120;

zant::bench::BenchEngine* g_engine = nullptr;
bool g_gl = false;

// Allocations per measured frame of each scene's last run, for the summary.
struct SceneAllocations {
  bool measured = false;
  double total = 0;
  FrameScene::Allocations per_group;
  double frames = 0;
};
SceneAllocations g_allocations[5];
enum SceneIndex { kSceneE, kSceneS, kSceneL, kSceneP, kSceneF };

bool BuildScene(int index, FrameScene& scene, std::string* why) {
  const bool sprites = index == kSceneS || index == kSceneF;
  const bool labels = index == kSceneL || index == kSceneF;
  const bool emitters = index == kSceneP || index == kSceneF;
  if (sprites && !scene.AddSprites(1000, 200, why)) return false;
  if (labels && !scene.AddLabels(180, 20, why)) return false;
  if (emitters && !scene.AddEmitters(20, why)) return false;
  return true;
}

void RunScene(benchmark::State& state, int index) {
  FrameScene scene;
  std::string why;
  if (!BuildScene(index, scene, &why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  zant::bench::BenchEngine& engine = *g_engine;
  for (int frame = 0; frame < kWarmUpFrames; ++frame) engine.Step(scene);
  scene.StartCounting();
  const long before = zant::bench::AllocationCount();
  for (auto _ : state) engine.Step(scene);
  const long allocations = zant::bench::AllocationCount() - before;
  engine.EndRun();

  const auto frames = static_cast<double>(state.iterations());
  SceneAllocations& kept = g_allocations[index];
  kept.measured = true;
  kept.total = static_cast<double>(allocations) / frames;
  kept.per_group = scene.Counted();
  kept.frames = frames;
  state.counters["allocs_per_frame"] = kept.total;
  state.SetItemsProcessed(state.iterations());
}

void BM_FrameE(benchmark::State& state) { RunScene(state, kSceneE); }
void BM_FrameS(benchmark::State& state) { RunScene(state, kSceneS); }
void BM_FrameL(benchmark::State& state) { RunScene(state, kSceneL); }
void BM_FrameP(benchmark::State& state) { RunScene(state, kSceneP); }
void BM_FrameF(benchmark::State& state) { RunScene(state, kSceneF); }

BENCHMARK(BM_FrameE)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FrameS)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FrameL)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FrameP)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FrameF)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The widgets a frame walks: the visible ones, below the root.
int VisibleWidgets(const zant::AWidget& widget) {
  int count = 0;
  if (const auto* container = dynamic_cast<const zant::AWidgetContainer*>(&widget))
    for (size_t i = 0; i < container->GetChildCount(); ++i) {
      const zant::AWidget& child = *container->GetChild(i);
      if (child.IsVisible()) count += 1 + VisibleWidgets(child);
    }
  return count;
}

struct GalleryFigures {
  bool measured = false;
  int widgets = 0;
  double allocations = 0;
};
GalleryFigures g_gallery;

void BM_FrameG(benchmark::State& state) {
  std::ostringstream lines;  // its event and ready lines are not the benchmark's
  zant::gallery::GalleryConfig config;
  config.page = "buttons";
  config.out = &lines;
  zant::gallery::Gallery gallery(config);
  if (!gallery.ShowPage("buttons")) {
    state.SkipWithError("the gallery has no buttons page");
    return;
  }
  zant::bench::BenchEngine& engine = *g_engine;
  zant::IRunnable& page = gallery.Runnable();
  for (int frame = 0; frame < kWarmUpFrames; ++frame) engine.Step(page);
  const long before = zant::bench::AllocationCount();
  for (auto _ : state) engine.Step(page);
  const long allocations = zant::bench::AllocationCount() - before;
  engine.EndRun();
  g_gallery.measured = true;
  g_gallery.widgets = VisibleWidgets(gallery.Scene());
  g_gallery.allocations = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = g_gallery.allocations;
  state.counters["widgets"] = g_gallery.widgets;
  state.SetItemsProcessed(state.iterations());
}

// E7's synthetic tree, its three walks alone (no loop, no drawing device).
void BM_SyntheticTree(benchmark::State& state) {
  using zant::bench::synthetic_tree::kDt;
  zant::bench::synthetic_tree::Tree tree;
  for (int frame = 0; frame < kWarmUpFrames; ++frame) {
    tree.root->ProcessInput(kDt);
    tree.root->Update(kDt);
    tree.root->Render();
  }
  for (auto _ : state) {
    tree.root->ProcessInput(kDt);
    tree.root->Update(kDt);
    tree.root->Render();
  }
  benchmark::DoNotOptimize(tree.quads.data());
  state.counters["widgets"] = static_cast<double>(tree.all.size());
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_FrameG)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_SyntheticTree)->Unit(benchmark::kMicrosecond)->UseRealTime();

double PerFrame(long count, double frames) { return frames > 0 ? static_cast<double>(count) / frames : 0.0; }

// Times are in each benchmark's unit, microseconds.
void PrintSummary(const zant::bench::RatioReporter& reporter) {
  const double e = reporter.TimeOf("BM_FrameE");
  const double s = reporter.TimeOf("BM_FrameS");
  const double l = reporter.TimeOf("BM_FrameL");
  const double p = reporter.TimeOf("BM_FrameP");
  const double f = reporter.TimeOf("BM_FrameF");
  if (e > 0 && f > 0) {
    // The headless run prints the rate ratio and its target with the other ratios.
    if (g_gl) std::printf("E frame rate / F frame rate (the loop's own cost): %.1f\n", f / e);
    std::printf("F / E in time: %.1f\n", f / e);
  }
  const double parts = s + l + p - 2 * e;
  if (e > 0 && s > 0 && l > 0 && p > 0 && f > 0 && parts > 0) {
    if (g_gl)
      std::printf("F / (S + L + P - 2E) in time: %.2f\n", f / parts);
    else
      std::printf("F / (S + L + P - 2E) in time: %.2f (target <= 1.10)\n", f / parts);
  }
  const SceneAllocations& scene_e = g_allocations[kSceneE];
  const SceneAllocations& scene_s = g_allocations[kSceneS];
  const SceneAllocations& scene_l = g_allocations[kSceneL];
  const SceneAllocations& scene_p = g_allocations[kSceneP];
  const SceneAllocations& scene_f = g_allocations[kSceneF];
  std::printf("allocations per frame after the warm-up:\n");
  if (scene_e.measured) std::printf("  E, the loop alone: %.2f\n", scene_e.total);
  if (scene_s.measured)
    std::printf("  S, sprites: %.2f (target 0); whole frame %.2f\n",
                PerFrame(scene_s.per_group.sprites, scene_s.frames), scene_s.total);
  if (scene_l.measured)
    std::printf("  L, steady labels: %.2f (target 0); changing labels: %.2f; whole frame %.2f\n",
                PerFrame(scene_l.per_group.steady_labels, scene_l.frames),
                PerFrame(scene_l.per_group.changing_labels, scene_l.frames), scene_l.total);
  if (scene_p.measured)
    std::printf("  P, emitters: %.2f; whole frame %.2f\n", PerFrame(scene_p.per_group.emitters, scene_p.frames),
                scene_p.total);
  if (scene_f.measured) std::printf("  F, whole frame: %.2f\n", scene_f.total);
  if (g_gallery.measured) std::printf("  G, whole frame: %.2f\n", g_gallery.allocations);
  const double g = reporter.TimeOf("BM_FrameG");
  const double tree = reporter.TimeOf("BM_SyntheticTree");
  if (g_gallery.measured && g > 0 && g_gallery.widgets > 0) {
    std::printf("G, the gallery's buttons page: %d visible widgets, %.1f us a frame", g_gallery.widgets, g);
    if (e > 0) std::printf(", %.0f ns a widget without the loop's E", (g - e) * 1000.0 / g_gallery.widgets);
    std::printf("\n");
  }
  if (tree > 0)
    std::printf("E7's synthetic tree beside it: 311 widgets, %.1f us a frame, %.0f ns a widget (walks alone)\n", tree,
                tree * 1000.0 / 311.0);
}

}  // namespace

int main(int argc, char** argv) {
  // Our options go before the benchmark library sees the rest.
  zant::bench::BenchArgs args = zant::bench::ParseBenchArgs(argc, argv);
  g_gl = args.TakeFlag("--gl");
  if (g_gl) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
      std::cout << "zant_bench_engine_frame --gl: skipped, no DISPLAY (run it under scripts/with-xvfb.sh)\n";
      return 0;
    }
  }
  zant::bench::BenchEngine engine;
  if (!engine.StartOrReport(args.pak, g_gl, "zant_bench_engine_frame")) return 1;
  g_engine = &engine;
  int rest_count = static_cast<int>(args.rest.size());
  const int status = g_gl
                         ? zant::bench::RunRatioBenchmarks(rest_count, args.rest.data(), {}, &PrintSummary)
                         : zant::bench::RunRatioBenchmarks(
                               rest_count, args.rest.data(),
                               {{"E frame rate / F frame rate (the loop's own cost)", "BM_FrameE", "BM_FrameF", 100.0}},
                               &PrintSummary);
  g_engine = nullptr;
  engine.Stop();
  return status;
}
