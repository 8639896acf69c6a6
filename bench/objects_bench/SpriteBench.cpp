// 10,000 turned sprites drawn into a device that discards the quads, each moved (MoveBy)
// or turned (SetAngle) before every frame. A move keeps the turned corners and only adds
// the position again; a turn recomputes them.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/singleton_ptr.h"
#include "kernel/kernel.h"
#include "objects/CSprite.h"
#include "support/StubGraphics.h"

namespace {

constexpr int kSprites = 10000;

// Takes each quad and keeps only a sum, so the drawing is not optimised away.
class DiscardingGraphics final : public zant::test::StubGraphics {
public:
  void DrawQuad(const zant::SpriteQuad& quad) override { _sum += quad.vertices[2].x; }
  float Sum() const { return _sum; }

private:
  float _sum = 0.0f;
};

struct Scene {
  Scene() {
    zant::kernel::graphics.Set(zant::core::singleton_ptr<zant::IGraphics>(&graphics, &alive));
    sprites.reserve(kSprites);
    for (int i = 0; i < kSprites; ++i) {
      sprites.emplace_back(zant::texture_ptr(), zant::core::rect(0, 0, 32, 32), static_cast<float>(i % 100) * 10.0f,
                           static_cast<float>(i / 100) * 10.0f, 0.0f, 0.0f, 30.0f);
      sprites.back().SetHotSpot(16, 16);
      sprites.back().Render();
    }
  }
  ~Scene() { zant::kernel::graphics.Reset(); }

  DiscardingGraphics graphics;
  bool alive = true;
  std::vector<zant::CSprite> sprites;  // side by side, as a particle-like field keeps them
};

void BM_SpritesRenderAfterMoveBy(benchmark::State& state) {
  Scene scene;
  float step = 1.0f;
  for (auto _ : state) {
    for (auto& sprite : scene.sprites) sprite.MoveBy(step, 0.0f);
    for (auto& sprite : scene.sprites) sprite.Render();
    step = -step;
  }
  benchmark::DoNotOptimize(scene.graphics.Sum());
  state.SetItemsProcessed(int64_t(state.iterations()) * kSprites);
}
BENCHMARK(BM_SpritesRenderAfterMoveBy);

void BM_SpritesRenderAfterSetAngle(benchmark::State& state) {
  Scene scene;
  float step = 1.0f;
  for (auto _ : state) {
    for (auto& sprite : scene.sprites) sprite.SetAngle(step, true);
    for (auto& sprite : scene.sprites) sprite.Render();
    step = -step;
  }
  benchmark::DoNotOptimize(scene.graphics.Sum());
  state.SetItemsProcessed(int64_t(state.iterations()) * kSprites);
}
BENCHMARK(BM_SpritesRenderAfterSetAngle);

}  // namespace
