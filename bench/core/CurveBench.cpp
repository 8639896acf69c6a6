// The per-frame queries of curves and paths: effects ask for nearby values frame after
// frame (the cached segment answers), while a seek or a restart jumps far (a search).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/curve.h"
#include "core/spline_path.h"

namespace {

using namespace zant::core;

curve MakeCurve(int keys, curve_method method) {
  std::vector<float> k, v;
  for (int i = 0; i < keys; ++i) {
    k.push_back(static_cast<float>(i));
    v.push_back(std::sin(static_cast<float>(i) * 0.7f) * 100.0f);
  }
  curve c;
  c.Build(k, v, method);
  return c;
}

spline_path MakePath(int points) {
  std::vector<vec2> p;
  for (int i = 0; i < points; ++i) {
    const float a = static_cast<float>(i) * 0.9f;
    p.emplace_back(std::cos(a) * (200.0f + 10.0f * i), std::sin(a) * (150.0f + 10.0f * i));
  }
  return spline_path(p, SplineMethod);
}

// A query sequence as successive frames give it: small steps through 0..1.
template <class Query>
void Nearby(benchmark::State& state, Query query) {
  float t = 0.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(query(t));
    t += 1.0f / 240.0f;
    if (t > 1.0f) t = 0.0f;
  }
}

// Queries that land anywhere: every one misses the cached segment and its neighbours.
template <class Query>
void Far(benchmark::State& state, Query query) {
  float t = 0.0f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(query(t));
    t += 0.618034f;
    if (t > 1.0f) t -= 1.0f;
  }
}

void CurveNearby(benchmark::State& state) {
  curve c = MakeCurve(static_cast<int>(state.range(0)), SplineMethod);
  const float span = static_cast<float>(state.range(0) - 1);
  Nearby(state, [&](float t) { return c.GetValue(t * span); });
}

void CurveFar(benchmark::State& state) {
  curve c = MakeCurve(static_cast<int>(state.range(0)), SplineMethod);
  const float span = static_cast<float>(state.range(0) - 1);
  Far(state, [&](float t) { return c.GetValue(t * span); });
}

void PathNearby(benchmark::State& state) {
  spline_path path = MakePath(static_cast<int>(state.range(0)));
  Nearby(state, [&](float t) { return path.GetPoint(t); });
}

void PathFar(benchmark::State& state) {
  spline_path path = MakePath(static_cast<int>(state.range(0)));
  Far(state, [&](float t) { return path.GetPoint(t); });
}

void PathBuild(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(MakePath(static_cast<int>(state.range(0))));
}

BENCHMARK(CurveNearby)->Arg(4)->Arg(25)->Arg(200);
BENCHMARK(CurveFar)->Arg(4)->Arg(25)->Arg(200);
BENCHMARK(PathNearby)->Arg(4)->Arg(25)->Arg(100);
BENCHMARK(PathFar)->Arg(4)->Arg(25)->Arg(100);
BENCHMARK(PathBuild)->Arg(4)->Arg(25)->Arg(100);

}  // namespace
