// Drawing particles: CMagicEmitter::Render of 5,000 living particles against submitting
// 5,000 prebuilt sprite quads with DrawQuad, both through the graphics kernel on the
// recording device with recording off. The emitter's extra work is walking its particles
// and filling each quad; the target is at most 1.5 times the plain submission.
#include <benchmark/benchmark.h>

#include <memory>
#include <variant>
#include <vector>

#include "RatioReporter.h"
#include "kernel/IGraphics.h"
#include "kernel/kernel.h"
#include "objects/CMagicEmitter.h"
#include "platform/graphics/headless/CRecordingGraphicsDevice.h"
#include "resources/caches/impl/CXmlCache.h"
#include "resources/resources.h"
#include "support/MemoryFileSystem.h"
#include "support/ScopedHeadlessGraphics.h"
#include "systems/IMagic.h"
#include "systems/MagicDesc.h"
#include "systems/engine.h"
#include "systems/magic/IMagicProvider.h"
#include "systems/magic/impl/CMagicSystem.h"

namespace {

using namespace zant;

constexpr int kParticles = 5000;

// One emitter whose single burst lives for the whole run and stays put, its frame an
// 8×8 white PNG given inline.
constexpr const char* kScript = R"(<ResourceScript><Particles><Magic atlas_size="256 256" texture_folder="">)"
                                R"(<Data file="bench.xml"/></Magic></Particles></ResourceScript>)";
constexpr const char* kEmitters =
    R"(<ParticleFile version="1"><Emitter name="field" duration_ms="100000" loop="false" update_ms="16">)"
    R"(<Layer shape="rect" area="700 500" burst="5000"><ParticleType name="dot" frame_size="8 8" max="5000">)"
    R"(<Frame data="iVBORw0KGgoAAAANSUhEUgAAAAgAAAAICAYAAADED76LAAAAD0lEQVR42mP4TwAwjAwFAIS1/)"
    R"(wHNOWXHAAAAAElFTkSuQmCC"/>)"
    R"(<Life min_ms="100000" max_ms="100000"/><Angle min="0" max="360"/></ParticleType></Layer></Emitter>)"
    R"(</ParticleFile>)";

// The graphics kernel on the recording device, quiet, and a file system holding the
// script and its emitter file.
struct Stage {
  Stage() {
    graphics.device().SetRecording(false);
    files->files["settings/particles.xml"] = kScript;
    files->files["bench.xml"] = kEmitters;
  }

  test::ScopedHeadlessGraphics graphics;
  test::ScopedMemoryFileSystem files;
};

// The XML cache and the Magic system, published while they live.
class MagicStage {
public:
  MagicStage() : _xml(false) {
    resources::xml.Set(core::singleton_ptr<IXmlCache>(&_xml, &_alive));
    _magic = engine_impl::CreateMagicSystem(MagicDesc());
    engine::magic.Set(_magic->GetMagic());
    engine::magic->Load("settings/particles.xml");
  }
  ~MagicStage() {
    engine::magic.Reset();
    _magic->Destroy();
    resources::xml.Reset();
  }
  MagicStage(const MagicStage&) = delete;
  MagicStage& operator=(const MagicStage&) = delete;

private:
  resources_impl::CXmlCache _xml;
  bool _alive = true;
  core::singleton_ptr<engine_impl::IMagicProvider> _magic;
};

// How many quads a scene of draw() hands the device, counted with recording on.
template <typename Draw>
int DrawnQuads(Stage& stage, Draw draw) {
  stage.graphics.device().ClearCalls();
  stage.graphics.device().SetRecording(true);
  IGraphics& graphics = *kernel::graphics.Get();
  graphics.BeginScene(nullptr);
  draw();
  graphics.EndScene();
  stage.graphics.device().SetRecording(false);
  int quads = 0;
  for (const platform::RecordedCall& recorded : stage.graphics.device().Calls())
    if (const auto* call = std::get_if<platform::DrawIndexedPrimitiveCall>(&recorded.call)) {
      const int drawn = static_cast<int>(call->primitive_count / 2);
      // A long batch ends in one transparent pad quad of its own.
      quads += drawn > 101 ? drawn - 1 : drawn;
    }
  stage.graphics.device().ClearCalls();
  return quads;
}

void BM_MagicEmitterRender(benchmark::State& state) {
  Stage stage;
  MagicStage magic;
  CMagicEmitter emitter("field", 400.0f, 300.0f, true);
  if (!emitter.HasInstance()) {
    state.SkipWithError("the emitter did not load");
    return;
  }
  emitter.Update(0.016f);  // the burst
  IGraphics& graphics = *kernel::graphics.Get();
  if (DrawnQuads(stage, [&] { emitter.Render(); }) != kParticles) {
    state.SkipWithError("the emitter does not draw 5,000 particles");
    return;
  }
  for (auto _ : state) {
    graphics.BeginScene(nullptr);
    emitter.Render();
    graphics.EndScene();
  }
  state.SetItemsProcessed(state.iterations() * kParticles);
}

void BM_DrawPrebuiltQuads(benchmark::State& state) {
  Stage stage;
  IGraphics& graphics = *kernel::graphics.Get();
  const texture_ptr texture = graphics.CreateTexture(256, 256);
  std::vector<SpriteQuad> quads(kParticles);
  for (int i = 0; i < kParticles; ++i) {
    const auto x = static_cast<float>(50 + i % 100 * 7);
    const auto y = static_cast<float>(50 + i / 100 * 10);
    SpriteQuad& quad = quads[i];
    quad.texture = texture;
    quad.render_state = 1;
    quad.vertices[0] = {x, y, 0.5f, 0xFFFFFFFF, 0.0f, 0.0f};
    quad.vertices[1] = {x + 8, y, 0.5f, 0xFFFFFFFF, 1.0f / 32, 0.0f};
    quad.vertices[2] = {x + 8, y + 8, 0.5f, 0xFFFFFFFF, 1.0f / 32, 1.0f / 32};
    quad.vertices[3] = {x, y + 8, 0.5f, 0xFFFFFFFF, 0.0f, 1.0f / 32};
  }
  const auto draw_all = [&] {
    for (const SpriteQuad& quad : quads) graphics.DrawQuad(quad);
  };
  if (DrawnQuads(stage, draw_all) != kParticles) {
    state.SkipWithError("the quads are not all drawn");
    return;
  }
  for (auto _ : state) {
    graphics.BeginScene(nullptr);
    draw_all();
    graphics.EndScene();
  }
  state.SetItemsProcessed(state.iterations() * kParticles);
}

BENCHMARK(BM_MagicEmitterRender)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawPrebuiltQuads)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The ratio of rates: 1 / 1.5 is "at most 1.5 times the baseline's time".
  return zant::bench::RunRatioBenchmarks(
      argc, argv,
      {{"emitter render / prebuilt quads (5,000)", "BM_MagicEmitterRender", "BM_DrawPrebuiltQuads", 1.0 / 1.5}});
}
