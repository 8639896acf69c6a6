// The particle library's costs against baselines measured in the same run: a duplicate
// must cost at most a fifth of opening the file and loading the emitter, a restored
// pre-warm at most a fifth of the first, and stepping 10,000 particles with 4-key size,
// alpha and colour curves at most twice stepping them without curves (targets are
// ratios of rates: 5, 5 and 0.5). Drawing the two kinds is reported beside them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "RatioReporter.h"
#include "platform/particles/IParticleLibrary.h"

namespace {

using zant::platform::CreateParticleLibrary;
using zant::platform::IParticleLibrary;
using zant::platform::ParticleEmitterId;
using zant::platform::ParticleFileId;

// A two-layer pre-warmed fountain with a few frames, as content has it.
const char kFountain[] = R"(<ParticleFile version="1"><Folder name="fx">
  <Emitter name="fountain" duration_ms="2000" loop="true" interpolation="false" update_ms="20"
           interval1_ms="1500">
    <Layer spread="20" rate="120">
      <ParticleType name="jet" frame_size="8 8" additive="true">
        <Frame file="Particles/disc.png"/><Frame file="Particles/spark.png"/>
        <Life min_ms="1000" max_ms="1400"/><Speed min="150" max="180"/><Gravity x="0" y="200"/>
        <Size><Key t="0" value="1"/><Key t="1" value="0.3"/></Size>
        <Alpha><Key t="0" value="1"/><Key t="1" value="0"/></Alpha>
      </ParticleType>
    </Layer>
    <Layer start_ms="200" shape="circle" area="30 6" spread="180" rate="60">
      <ParticleType name="mist" frame_size="16 16">
        <Frame file="Particles/puff.png"/>
        <Life min_ms="600" max_ms="900"/><Speed min="5" max="15"/><Spin min="-30" max="30"/>
        <Color><Key t="0" value="FFFFFF"/><Key t="1" value="80C0FF"/></Color>
      </ParticleType>
    </Layer>
  </Emitter></Folder></ParticleFile>)";

// 10,000 particles that live for ever, with or without over-life curves.
std::string Crowd(bool curves) {
  // The element stays open so that curves can be added inside it; the return statement closes it.
  // A life of 100,000,000 ms lasts 6,250,000 updates of 16 ms, so the crowd keeps its size while
  // it is measured.
  std::string type = R"(<ParticleType frame_size="8 8" max="10000"><Frame file="a.png"/>
      <Life min_ms="100000000" max_ms="100000000"/><Speed min="10" max="50"/><Gravity x="0" y="10"/>
      <Spin min="-90" max="90"/>)";
  if (curves) {
    type +=
        R"(<Size><Key t="0" value="1"/><Key t="0.3" value="2"/><Key t="0.6" value="1.5"/>
        <Key t="1" value="0"/></Size>
      <Alpha><Key t="0" value="0"/><Key t="0.1" value="1"/><Key t="0.7" value="0.8"/>
        <Key t="1" value="0"/></Alpha>
      <Color><Key t="0" value="FFFFFF"/><Key t="0.2" value="FFFF00"/><Key t="0.5" value="FF8000"/>
        <Key t="1" value="400000"/></Color>)";
  }
  // The burst of 10000 equals the type's max, so the whole crowd can appear at once.
  return R"(<ParticleFile version="1"><Emitter name="crowd" loop="true" update_ms="16">
      <Layer spread="360" shape="circle" area="100 100" burst="10000">)" +
         type + "</ParticleType></Layer></Emitter></ParticleFile>";
}

// Opens the text as a particle file and loads one emitter by its path: the folder and the name for
// the fountain, the bare name for the crowd, which has no folder. Returns 0 when the file does not
// open. The file stays open, so a caller that repeats this has to close it.
ParticleEmitterId LoadFrom(IParticleLibrary& library, const std::string& text, const char* path) {
  ParticleFileId file = 0;
  if (library.OpenFile(text.data(), text.size(), file) != zant::platform::ParticleOpenResult::Ok) return 0;
  return library.LoadEmitter(file, path);
}

void BM_OpenAndLoad(benchmark::State& state) {
  auto library = CreateParticleLibrary();
  const std::string text = kFountain;
  for (auto _ : state) {
    ParticleEmitterId e = LoadFrom(*library, text, "fx/fountain");
    benchmark::DoNotOptimize(e);
    // Closing the file and unloading the emitter each round keeps them from piling up in the
    // shared library. Their cost is part of the measured time.
    library->CloseAllFiles();
    library->Unload(e);
  }
}
BENCHMARK(BM_OpenAndLoad);

void BM_Duplicate(benchmark::State& state) {
  auto library = CreateParticleLibrary();
  // Loaded once outside the timed loop, so only the copy and its unloading are measured.
  ParticleEmitterId loaded = LoadFrom(*library, kFountain, "fx/fountain");
  for (auto _ : state) {
    ParticleEmitterId e = library->Duplicate(loaded);
    benchmark::DoNotOptimize(e);
    library->Unload(e);
  }
}
BENCHMARK(BM_Duplicate);

void BM_FirstPrewarm(benchmark::State& state) {
  auto library = CreateParticleLibrary();
  ParticleEmitterId loaded = LoadFrom(*library, kFountain, "fx/fountain");
  for (auto _ : state) {
    // A new duplicate each round makes the GoToPrewarmed below its first. The time of Duplicate
    // and Unload is therefore included in this baseline.
    ParticleEmitterId e = library->Duplicate(loaded);
    library->GoToPrewarmed(e);
    benchmark::DoNotOptimize(library->LivingCount(e));
    library->Unload(e);
  }
}
BENCHMARK(BM_FirstPrewarm);

void BM_SecondPrewarm(benchmark::State& state) {
  auto library = CreateParticleLibrary();
  ParticleEmitterId e = LoadFrom(*library, kFountain, "fx/fountain");
  // The first pre-warm is done before timing starts, so the loop measures only later ones on the
  // same emitter.
  library->GoToPrewarmed(e);
  for (auto _ : state) {
    // 20 ms is the fountain's update_ms, so the emitter has moved on by a step before it is sent
    // back.
    library->Update(e, 20.0);  // what an emitter does between two starts
    library->GoToPrewarmed(e);
    benchmark::DoNotOptimize(library->LivingCount(e));
  }
}
BENCHMARK(BM_SecondPrewarm);

void Update(benchmark::State& state, bool curves) {
  auto library = CreateParticleLibrary();
  ParticleEmitterId e = LoadFrom(*library, Crowd(curves), "crowd");
  // Releases the burst before timing, in one step of the crowd's update_ms. The count is checked
  // because the rate below assumes 10,000 particles in each update; after SkipWithError the timed
  // loop is not entered.
  library->Update(e, 16.0);
  if (library->LivingCount(e) != 10000) state.SkipWithError("the crowd did not fill");
  for (auto _ : state) benchmark::DoNotOptimize(library->Update(e, 16.0));
  state.SetItemsProcessed(int64_t(state.iterations()) * 10000);
}

// BENCHMARK takes a function of the state alone, so each curve setting gets a wrapper, whose name
// main then uses to pair the two.
void BM_UpdateWithCurves(benchmark::State& state) { Update(state, true); }
BENCHMARK(BM_UpdateWithCurves);
void BM_UpdateWithoutCurves(benchmark::State& state) { Update(state, false); }
BENCHMARK(BM_UpdateWithoutCurves);

// Receives the quads one by one and uses a coordinate and the colour of each, so the work of
// filling them cannot be optimised away.
class Sink final : public zant::platform::IParticleVisitor {
public:
  void Visit(const zant::platform::ParticleQuad& quad) override {
    benchmark::DoNotOptimize(quad.x[0]);
    benchmark::DoNotOptimize(quad.argb);
  }
};

void Draw(benchmark::State& state, bool curves) {
  auto library = CreateParticleLibrary();
  ParticleEmitterId e = LoadFrom(*library, Crowd(curves), "crowd");
  // Time moves on only here. The loop does not update the emitter, so each round draws the same
  // particles and no stepping cost gets into the result.
  library->Update(e, 500.0);
  Sink sink;
  for (auto _ : state) library->ForEachParticle({e, 0, 0}, sink);
  state.SetItemsProcessed(int64_t(state.iterations()) * 10000);
}

void BM_DrawWithCurves(benchmark::State& state) { Draw(state, true); }
BENCHMARK(BM_DrawWithCurves);
void BM_DrawWithoutCurves(benchmark::State& state) { Draw(state, false); }
BENCHMARK(BM_DrawWithoutCurves);

}  // namespace

// Each row names the measured benchmark, then its baseline, then the target ratio of their rates.
// With 5.0, an open and load of 100 µs allows a duplicate 20 µs; with 0.5, an update of 1 ms
// without curves allows 2 ms with them.
int main(int argc, char** argv) {
  return zant::bench::RunRatioBenchmarks(
      argc, argv,
      {{"Duplicate / open and load", "BM_Duplicate", "BM_OpenAndLoad", 5.0},
       {"second GoToPrewarmed / first", "BM_SecondPrewarm", "BM_FirstPrewarm", 5.0},
       {"update with curves / without", "BM_UpdateWithCurves", "BM_UpdateWithoutCurves", 0.5},
       {"draw with curves / without", "BM_DrawWithCurves", "BM_DrawWithoutCurves", 0.5}});
}
