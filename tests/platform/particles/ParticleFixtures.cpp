/*
 * Supplies emitter markup for the particle tests and reads back what the library would draw from
 * it. A test wraps an emitter text with ParticleFile, opens and loads it through the fixture
 * class, then takes snapshots with Quads and compares them with SameQuads. Warnings sent by the
 * library pile up in the fixture, so a test can search them after the call that caused them.
 */
#include "tests/platform/particles/ParticleFixtures.h"

#include <cstring>

namespace zant::test {

const char kWhitePng[] =
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAADklEQVR4nGP4DwUMMAYAj4IP8TylVlEAAAAASUVORK5CYII=";
const char kRedPng[] =
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAEUlEQVR4nGP4z8DwH4QZYAwAR8oH+WdZbrcAAAAASUVORK5CYII=";
const char kBluePng[] =
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAEElEQVR4nGNgYPjfAMFQBgAw8AX9Gkcy+wAAAABJRU5ErkJggg==";

const char kSparks[] = R"(
  <Emitter name="sparks" duration_ms="600" loop="false" update_ms="16">
    <Layer shape="circle" area="8 8" spread="360" burst="40">
      <ParticleType name="spark" additive="true" frame_size="16 16">
        <Frame file="Particles/spark.png"/>
        <Life min_ms="300" max_ms="600"/>
        <Speed min="80" max="200"/>
        <Gravity x="0" y="300"/>
        <Spin min="-180" max="180"/>
        <Size><Key t="0" value="1"/><Key t="1" value="0.2"/></Size>
        <Alpha><Key t="0" value="1"/><Key t="1" value="0"/></Alpha>
      </ParticleType>
    </Layer>
  </Emitter>)";

// At 50 a second for 500 ms this makes about 25 drops, and one born near the end can live up to
// 400 ms past the emitter's duration.
const char kStream[] = R"(
  <Emitter name="stream" duration_ms="500" loop="false" update_ms="10">
    <Layer spread="40" rate="50">
      <ParticleType name="drop" frame_size="8 8">
        <Frame file="Particles/disc.png"/>
        <Life min_ms="200" max_ms="400"/>
        <Speed min="50" max="60"/>
      </ParticleType>
    </Layer>
  </Emitter>)";

const char kSmoke[] = R"(
  <Emitter name="smoke" duration_ms="1000" loop="true" update_ms="16">
    <Layer shape="rect" area="20 4" spread="30" rate="20">
      <ParticleType name="puff" frame_size="32 32">
        <Frame file="Particles/puff.png"/>
        <Life min_ms="1500" max_ms="2000"/>
        <Speed min="20" max="40"/>
        <Spin min="-20" max="20"/>
        <Alpha><Key t="0" value="0"/><Key t="0.2" value="0.6"/><Key t="1" value="0"/></Alpha>
        <Color><Key t="0" value="C0C0C0"/><Key t="1" value="606060"/></Color>
      </ParticleType>
    </Layer>
  </Emitter>)";

// The pre-warming is 75 steps of 20 ms. It outlasts the longest jet life (1400 ms) and the mist's
// start plus its longest life (200 + 900 ms).
const char kFountain[] = R"(
  <Emitter name="fountain" duration_ms="2000" loop="true" interpolation="false" update_ms="20"
           interval1_ms="1500">
    <Layer spread="20" rate="60">
      <ParticleType name="jet" frame_size="8 8">
        <Frame file="Particles/disc.png"/>
        <Life min_ms="1000" max_ms="1400"/>
        <Speed min="150" max="180"/>
        <Gravity x="0" y="200"/>
      </ParticleType>
    </Layer>
    <Layer start_ms="200" shape="circle" area="30 6" spread="180" rate="30">
      <ParticleType name="mist" frame_size="16 16">
        <Frame file="Particles/puff.png"/>
        <Life min_ms="600" max_ms="900"/>
        <Speed min="5" max="15"/>
      </ParticleType>
    </Layer>
  </Emitter>)";

// The body goes in unescaped and unchecked, so several emitters or folders can be joined in one
// file.
std::string ParticleFile(const std::string& body) { return "<ParticleFile version=\"1\">" + body + "</ParticleFile>"; }

namespace {

// Copies each visited quad into the caller's vector, which it holds by reference and which must
// therefore outlive it.
class Collector final : public platform::IParticleVisitor {
public:
  explicit Collector(std::vector<platform::ParticleQuad>& quads) : _quads(quads) {}
  void Visit(const platform::ParticleQuad& quad) override { _quads.push_back(quad); }

private:
  std::vector<platform::ParticleQuad>& _quads;
};

}  // namespace

std::vector<platform::ParticleQuad> Quads(const platform::IParticleLibrary& library, platform::ParticleEmitterId e) {
  std::vector<platform::ParticleQuad> quads;
  Collector collector(quads);
  for (uint32_t l = 0; l < library.LayerCount(e); ++l) {
    for (uint32_t t = 0; t < library.TypeCount({e, l}); ++t) library.ForEachParticle({e, l, t}, collector);
  }
  return quads;
}

bool SameQuads(const std::vector<platform::ParticleQuad>& a, const std::vector<platform::ParticleQuad>& b) {
  if (a.size() != b.size()) return false;
  // Coordinates are compared as bytes, without tolerance: for floating-point values 0 and -0
  // differ, while identical NaNs match. Order counts too, since quads are paired by index.
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::memcmp(a[i].x, b[i].x, sizeof(a[i].x)) != 0 || std::memcmp(a[i].y, b[i].y, sizeof(a[i].y)) != 0 ||
        a[i].argb != b[i].argb || a[i].frame != b[i].frame)
      return false;
  }
  return true;
}

ParticleLibraryTest::ParticleLibraryTest() : library(platform::CreateParticleLibrary()) {
  // The sink captures this, so it may be called only while the fixture lives.
  library->SetWarningSink([this](const std::string& warning) { warnings.push_back(warning); });
}

platform::ParticleFileId ParticleLibraryTest::Open(const std::string& text) {
  platform::ParticleFileId file = 0;
  platform::ParticleOpenResult result = library->OpenFile(text.data(), text.size(), file);
  // An ASSERT cannot be used in a function that returns a value, so after a failure the test goes
  // on with whatever id is in file, 0 if OpenFile left it alone.
  EXPECT_EQ(result, platform::ParticleOpenResult::Ok) << library->LastOpenError();
  return file;
}

platform::ParticleEmitterId ParticleLibraryTest::Load(const std::string& body, const std::string& path) {
  platform::ParticleEmitterId emitter = library->LoadEmitter(Open(ParticleFile(body)), path);
  EXPECT_NE(emitter, 0u) << path;
  return emitter;
}

int ParticleLibraryTest::WarningsWith(const std::string& text) const {
  int count = 0;
  // Counts warnings, not occurrences: one that holds the text twice adds 1.
  for (const std::string& warning : warnings) count += warning.find(text) != std::string::npos;
  return count;
}

}  // namespace zant::test
