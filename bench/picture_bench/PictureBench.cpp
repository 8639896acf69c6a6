// Groups and pictures per frame, on the graphics kernel over the recording device with
// recording off:
// - moving a layer of 1,000 sprites (SetPosition every frame, then its update and render)
//   against moving the same 1,000 sprites directly by the same amount: at most 2 times;
// - a 3-layer picture of 300 items with every layer faded through its render target
//   against the same picture drawn directly: at most 1.3 times, with no target made and
//   no allocation after the first frame (the counters say so).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "RatioReporter.h"
#include "gui/CPicture.h"
#include "kernel/IGraphics.h"
#include "kernel/kernel.h"
#include "objects/CGfxObjectContainer.h"
#include "objects/CSprite.h"
#include "platform/graphics/headless/CRecordingGraphicsDevice.h"
#include "resources/ISpriteCache.h"
#include "resources/resources.h"
#include "support/ScopedHeadlessGraphics.h"
#include "support/XmlText.h"

namespace {

using namespace zant;

// BM_MoveGroup and BM_MoveSpritesDirectly both build this many sprites and use it to turn
// iterations into sprites per second, so the two rates stay comparable.
constexpr int kGroupSprites = 1000;
constexpr int kPictureLayers = 3;
// PictureText splits these evenly: 300 over 3 layers gives 100 items a layer. A total that does
// not divide evenly would lose its remainder in the picture, while RunPicture would still count it
// in the rate.
constexpr int kPictureItems = 300;
constexpr float kDt = 1.0f / 60.0f;

// One sprite description for every alias.
class BenchSprites final : public ISpriteCache {
public:
  // Every alias gets a reference to this one description, so a lookup allocates nothing, and the
  // reference is good only while this object lives.
  explicit BenchSprites(const texture_ptr& texture) {
    _desc.quad.texture = texture;
    _desc.texture_size = {64, 64};
    _desc.source_rect = {0, 0, 16, 16};
  }
  unsigned LoadScript(const char*) override { return 0; }
  bool UnloadScript(unsigned) override { return false; }
  bool UnloadScript(const char*) override { return false; }
  void Clear() override {}
  bool Precache(const char*) override { return true; }
  bool PurgeUnused(const char*) override { return true; }
  bool PurgeUnusedTextures() override { return true; }
  using ISpriteCache::GetSprite;
  using ISpriteCache::HasSprite;
  const SpriteDesc& GetSprite(const char*) override { return _desc; }
  bool HasSprite(const char*) override { return true; }

private:
  SpriteDesc _desc;
};

// Member order matters: headless is built before the constructor body asks kernel::graphics for a
// texture, and texture, declared after it, is released first.
struct Stage {
  Stage() {
    headless.device().SetRecording(false);
    texture = kernel::graphics->CreateTexture(64, 64);
  }
  void Draw(AGfxObject& object) {
    IGraphics& graphics = *kernel::graphics.Get();
    graphics.BeginScene(nullptr);
    object.Render();
    graphics.EndScene();
  }

  test::ScopedHeadlessGraphics headless;
  texture_ptr texture;
};

// Lays indexes out on a grid of 40 columns, 25 pixels apart, with rows 30 pixels apart. Index 85
// is column 5 of row 2, so it lands at (125, 60); the last of 1,000 sprites is at (975, 720).
core::vec2 SpriteAt(int i) { return {static_cast<float>(i % 40 * 25), static_cast<float>(i / 40 * 30)}; }

// The step both move benchmarks take in frame n: back and forth over 100 pixels.
float Shift(int64_t n) { return static_cast<float>(n % 100); }

// Only the layer is given a new position in a frame; the cost of carrying that move to its 1,000
// children falls inside layer.Update and the render, which is what the comparison measures.
void BM_MoveGroup(benchmark::State& state) {
  Stage stage;
  CGfxObjectContainer layer;
  layer.SetTransformChildren(true);
  for (int i = 0; i < kGroupSprites; ++i) {
    auto sprite = std::make_shared<CSprite>(stage.texture, core::rect(0, 0, 16, 16), SpriteAt(i).x, SpriteAt(i).y, 0.0f,
                                            0.0f, 0.0f);
    sprite->SetPostEffecter(&layer);
    layer.AddChild(sprite);
  }
  int64_t n = 0;
  for (auto _ : state) {
    // The position is absolute, not added to the last one: it runs 0, 1, 2 up to 99, then returns
    // to 0 at frame 100.
    layer.SetPosition(Shift(n++), 0.0f);
    layer.Update(kDt);
    stage.Draw(layer);
  }
  benchmark::DoNotOptimize(layer.GetChild(0)->GetX());
  state.SetItemsProcessed(state.iterations() * kGroupSprites);
}

// The baseline: the same sprites at the same places, but each one is moved, updated and rendered
// by its own call, with no container between.
void BM_MoveSpritesDirectly(benchmark::State& state) {
  Stage stage;
  std::vector<std::unique_ptr<CSprite>> sprites;
  for (int i = 0; i < kGroupSprites; ++i)
    sprites.push_back(std::make_unique<CSprite>(stage.texture, core::rect(0, 0, 16, 16), SpriteAt(i).x, SpriteAt(i).y,
                                                0.0f, 0.0f, 0.0f));
  IGraphics& graphics = *kernel::graphics.Get();
  int64_t n = 0;
  for (auto _ : state) {
    const float shift = Shift(n++);
    // The shift is added to the starting place from SpriteAt rather than to the current position,
    // so the sprites follow the same path as the layer and nothing accumulates over a long run.
    for (int i = 0; i < kGroupSprites; ++i) sprites[i]->SetPosition(SpriteAt(i).x + shift, SpriteAt(i).y);
    for (const auto& sprite : sprites) sprite->Update(kDt);
    graphics.BeginScene(nullptr);
    for (const auto& sprite : sprites) sprite->Render();
    graphics.EndScene();
  }
  benchmark::DoNotOptimize(sprites[0]->GetX());
  state.SetItemsProcessed(state.iterations() * kGroupSprites);
}

std::string PictureText() {
  std::string text = "<Picture>";
  for (int l = 0; l < kPictureLayers; ++l) {
    text += "<Layer>";
    for (int i = 0; i < kPictureItems / kPictureLayers; ++i) {
      // 100 is the number of items in a layer, so indexes run on from one layer to the next. Item
      // 5 of layer 1 is index 105, which gives the offset "625 60". The factor has to follow
      // kPictureItems / kPictureLayers.
      const core::vec2 at = SpriteAt(l * 100 + i);
      text += "<Item type=\"sprite\" alias=\"s\" offset=\"" + std::to_string(static_cast<int>(at.x)) + " " +
              std::to_string(static_cast<int>(at.y)) + "\"/>";
    }
    text += "</Layer>";
  }
  return text + "</Picture>";
}

// Body of both picture benchmarks, which differ only in to_target. The sprite cache is installed
// before the picture is parsed, and the inner block destroys the picture before that cache is
// taken away again.
void RunPicture(benchmark::State& state, bool to_target) {
  Stage stage;
  BenchSprites sprites(stage.texture);
  bool alive = true;
  resources::sprites.Set(core::singleton_ptr<ISpriteCache>(&sprites, &alive));
  {
    CPicture picture(test::XmlRoot(PictureText()), nullptr);
    picture.SetRenderToTarget(to_target);
    // Both variants get the same half transparency, so the way the layers are drawn is the only
    // difference between them.
    picture.ApplyToLayers([](AGfxObject& o, float t) { o.SetTransparency(t); }, 0.5f);
    const auto frame = [&] {
      picture.Update(kDt);
      IGraphics& graphics = *kernel::graphics.Get();
      graphics.BeginScene(nullptr);
      picture.Render();
      graphics.EndScene();
    };
    // One frame outside the timing lets the layers make their targets and buffers, so the counters
    // below see only what later frames do.
    frame();
    // The targets' addresses after that first frame, kept for comparison only. The vector is
    // filled before the allocation count is read, so its own growth is not charged to the frames.
    std::vector<const ITarget*> first;
    for (const auto& layer : picture.GetLayers()) first.push_back(layer->GetTarget().get());
    const long before = bench::AllocationCount();
    for (auto _ : state) frame();
    const long allocations = bench::AllocationCount() - before;
    int targets_changed = 0;
    // Counts the layers whose target is now a different object from the one the first frame left.
    for (size_t i = 0; i < first.size(); ++i)
      targets_changed += picture.GetLayers()[i]->GetTarget().get() != first[i] ? 1 : 0;
    int in_target = 0;
    // Shows that the run measured what it claims to: with targets on, 3 means that every layer was
    // in render target mode at the end.
    for (const auto& layer : picture.GetLayers())
      in_target += layer->GetRenderMode() == CGfxObjectContainer::render_target ? 1 : 0;
    state.counters["layers_in_target"] = in_target;
    state.counters["targets_made_after_first"] = targets_changed;
    // An average over the timed frames, so a single late allocation in 1,000 frames shows as 0.001
    // rather than vanishing.
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  }
  // The sprites and alive locals end with this function, so the global pointer to them has to be
  // dropped here.
  resources::sprites.Reset();
  state.SetItemsProcessed(state.iterations() * kPictureItems);
}

void BM_PictureThroughTargets(benchmark::State& state) { RunPicture(state, true); }
void BM_PictureDirect(benchmark::State& state) { RunPicture(state, false); }

BENCHMARK(BM_MoveGroup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveSpritesDirectly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PictureThroughTargets)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PictureDirect)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Ratios of rates: 1 / 2 is "at most twice the baseline's time".
  return zant::bench::RunRatioBenchmarks(
      argc, argv,
      {{"moving a layer of 1,000 sprites / moving them directly", "BM_MoveGroup", "BM_MoveSpritesDirectly", 1.0 / 2.0},
       {"3-layer picture through targets / drawn directly (300 items)", "BM_PictureThroughTargets", "BM_PictureDirect",
        1.0 / 1.3}});
}
