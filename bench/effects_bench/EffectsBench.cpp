// 10,000 sprites updated a frame, each with a looping transform effect (a spline path with
// its walk, and scale, transparency and rotation curves), against the same sprites with a
// minimal relative mover (wanted: at most 3× its cost); and the same transform effects with
// a 200-point path against the 6-point one (wanted: at most 1.3×, since frame-to-frame
// lookups stay in the cached segment or its neighbour). On the real graphics device over
// the recording back end with recording off. Each reports the heap allocations a frame
// makes after warm-up (wanted 0).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "RatioReporter.h"
#include "objects/AEffect.h"
#include "objects/AnimationFlags.h"
#include "objects/CSprite.h"
#include "objects/CTransformEffect.h"
#include "objects/EffectState.h"
#include "support/ScopedHeadlessGraphics.h"

namespace {

constexpr int kEffectSprites = 10000;
constexpr float kEffectDt = 1.0f / 60.0f;

// The least an effect can do: add its velocity times its time to the position delta.
class MoverEffect final : public zant::AEffect {
public:
  void Seek(int mode, float time) override { _time = mode == seek_forward ? _time + time : 0.0f; }
  std::shared_ptr<zant::AEffect> Clone() const override { return std::make_shared<MoverEffect>(*this); }

protected:
  void Apply(float dt, int channel_mask, zant::EffectState* state) override {
    _time += dt;
    if (!(channel_mask & zant::EffectState::changed_position)) return;
    state->position_delta.x += 10.0f * _time;
    state->change_flags |= zant::EffectState::changed_position;
  }

private:
  float _time = 0.0f;
};

std::shared_ptr<zant::CTransformEffect> MakeTransformEffect(int path_points) {
  auto effect = std::make_shared<zant::CTransformEffect>();
  effect->SetMode(zant::animation::LOOP);
  effect->SetDuration(4.0f);
  std::vector<zant::core::vec2> points;
  for (int i = 0; i < path_points; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(path_points);
    points.emplace_back(200.0f * std::cos(a) + static_cast<float>(i), 150.0f * std::sin(a));
  }
  effect->SetPath(zant::CTransformEffect::mode_relative, points, false);
  effect->SetWalk({0.0f, 0.5f, 1.0f}, {0.0f, 0.4f, 1.0f}, false);
  effect->SetScaleCurve(zant::CTransformEffect::mode_absolute, {0.0f, 0.5f, 1.0f}, {0.0f, 0.5f, 0.0f},
                        {0.0f, 0.5f, 0.0f}, false);
  effect->SetTransparencyCurve(zant::CTransformEffect::mode_absolute, {0.0f, 0.5f, 1.0f}, {0.0f, 0.5f, 0.0f}, true);
  effect->SetRotationCurve(zant::CTransformEffect::mode_absolute, {0.0f, 1.0f}, {0.0f, 360.0f}, true);
  return effect;
}

struct EffectField {
  // path_points 0: the mover.
  explicit EffectField(int path_points) {
    headless.device().SetRecording(false);
    sprites.reserve(kEffectSprites);
    for (int i = 0; i < kEffectSprites; ++i) {
      sprites.emplace_back(zant::texture_ptr(), zant::core::rect(0, 0, 32, 32), static_cast<float>(i % 100) * 10.0f,
                           static_cast<float>(i / 100) * 10.0f, 32.0f, 32.0f, 0.0f);
      std::shared_ptr<zant::AEffect> effect;
      if (path_points > 0) {
        effect = MakeTransformEffect(path_points);
      } else {
        effect = std::make_shared<MoverEffect>();
      }
      sprites.back().AddEffect(effect);
      effect->Play();
      // Each starts at its own point of the loop.
      effect->Advance(static_cast<float>(i % 240) * kEffectDt);
    }
  }

  zant::test::ScopedHeadlessGraphics headless;
  std::vector<zant::CSprite> sprites;
};

void RunEffectFrames(benchmark::State& state, int path_points) {
  EffectField field(path_points);
  for (int warm = 0; warm < 10; ++warm)
    for (auto& sprite : field.sprites) sprite.Update(kEffectDt);
  const long before = zant::bench::AllocationCount();
  for (auto _ : state)
    for (auto& sprite : field.sprites) sprite.Update(kEffectDt);
  state.counters["allocs/frame"] =
      static_cast<double>(zant::bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  benchmark::DoNotOptimize(field.sprites.front().GetX());
  state.SetItemsProcessed(int64_t(state.iterations()) * kEffectSprites);
}

void BM_MoverEffects(benchmark::State& state) { RunEffectFrames(state, 0); }
BENCHMARK(BM_MoverEffects);

void BM_TransformEffects6(benchmark::State& state) { RunEffectFrames(state, 6); }
BENCHMARK(BM_TransformEffects6);

void BM_TransformEffects200(benchmark::State& state) { RunEffectFrames(state, 200); }
BENCHMARK(BM_TransformEffects200);

}  // namespace

int main(int argc, char** argv) {
  return zant::bench::RunRatioBenchmarks(argc, argv,
                                         {{"10,000 sprites a frame, transform effects / minimal movers",
                                           "BM_TransformEffects6", "BM_MoverEffects", 1.0 / 3.0},
                                          {"10,000 sprites a frame, 200-point path / 6-point path",
                                           "BM_TransformEffects200", "BM_TransformEffects6", 1.0 / 1.3}});
}
