// LoadScript of a 2,000-sprite script through the sprite cache (parse and reading),
// beside pugixml parsing the same bytes alone (wanted: >= 0.25x the bare parse's rate).
#include <benchmark/benchmark.h>

#include <string>

#include <pugixml.hpp>

#include "RatioReporter.h"
#include "objects/CXmlFile.h"
#include "resources/IXmlCache.h"
#include "resources/caches/impl/CSpriteCache.h"

namespace {

constexpr unsigned kParseFlags = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_declaration;
constexpr int kSprites = 2000;

// A third plain sprites, a third grids, a third with eight Frame children; every tenth
// sprite grouped under a Texture, as content does for sheets.
std::string MakeSpriteScript() {
  std::string text = "<?xml version=\"1.0\"?>\n<ResourceScript>\n";
  for (int i = 0; i < kSprites; ++i) {
    const std::string id = std::to_string(i);
    const bool grouped = i % 10 == 0;
    if (grouped) text += "  <Texture alias=\"sheet" + id + "\" file=\"gfx/sheet" + id + ".png\">\n  ";
    text += "  <Sprite alias=\"sprite_" + id + "\"";
    if (!grouped) text += " texture=\"gfx/objects/sheet" + std::to_string(i % 40) + ".png\"";
    text += " rect=\"" + std::to_string(i % 8 * 32) + " 0 32 32\" hot_spot=\"16 16\" color=\"0xFFFFFFFF\"";
    text += " zorder=\"0.5\" bound=\"4 0 0, 32 0, 32 32, 0 32\"";
    switch (i % 3) {
      case 0:
        text += "/>\n";
        break;
      case 1:
        text += " ani_mode=\"LOOP|AUTOSTART\" fps=\"12\" frames=\"8\" frames_in_row=\"4\"/>\n";
        break;
      default:
        text += " ani_mode=\"PINGPONG,FINITELOOP\" loops=\"2\" ticks_per_frame=\"3\">\n";
        for (int frame = 0; frame < 8; ++frame)
          text += "      <Frame rect=\"" + std::to_string(frame * 32) + " 32 32 32\" offset=\"0 " +
                  std::to_string(frame) + "\" ticks=\"4\"/>\n";
        text += "    </Sprite>\n";
    }
    if (grouped) text += "  </Texture>\n";
  }
  return text + "</ResourceScript>\n";
}

const std::string& SpriteScript() {
  static const std::string text = MakeSpriteScript();
  return text;
}

// Parses the script afresh on every request, as the XML cache does with caching off.
class ParsingXmlCache final : public zant::IXmlCache {
public:
  void Clear() override {}
  zant::xml_file_ptr GetFile(const char*) override { return new zant::CXmlFile(SpriteScript(), true); }
};

void BM_LoadSpriteScript(benchmark::State& state) {
  ParsingXmlCache xml;
  bool alive = true;
  for (auto _ : state) {
    zant::resources_impl::CSpriteCache cache(nullptr, false, 60.0f, {&xml, &alive}, {}, {});
    benchmark::DoNotOptimize(cache.LoadScript("settings/sprites.xml"));
    if (!cache.HasSprite("sprite_1999")) state.SkipWithError("the script was not read");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(SpriteScript().size()));
}
BENCHMARK(BM_LoadSpriteScript)->Unit(benchmark::kMillisecond);

void BM_ParseRaw(benchmark::State& state) {
  const std::string& text = SpriteScript();
  for (auto _ : state) {
    pugi::xml_document document;
    benchmark::DoNotOptimize(document.load_buffer(text.data(), text.size(), kParseFlags, pugi::encoding_auto));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseRaw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return zant::bench::RunRatioBenchmarks(
      argc, argv,
      {{"load 2000-sprite script, sprite cache / raw pugixml parse", "BM_LoadSpriteScript", "BM_ParseRaw", 0.25}});
}
