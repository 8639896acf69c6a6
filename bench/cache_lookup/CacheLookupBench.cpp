// Looking loaded aliases up through the sprite cache and a language, each beside a bare
// std::map<std::string, T>::find of the same keys (wanted: >= 0.8x; the lookups copy and
// allocate nothing). GUI panel and button kinds (the panels' textures already loaded)
// are measured against the same find made through a call that is not inlined, as a
// lookup through an interface is one call (wanted: >= 0.8x); the inlined find is shown too.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "RatioReporter.h"
#include "resources/GuiButtonDesc.h"
#include "resources/GuiPanelDesc.h"
#include "resources/caches/impl/CFontCache.h"
#include "resources/caches/impl/CGuiCache.h"
#include "resources/caches/impl/CLocaleCache.h"
#include "resources/caches/impl/CRenderStateCache.h"
#include "resources/caches/impl/CSpriteCache.h"
#include "resources/caches/impl/CTextureCache.h"
#include "resources/caches/impl/CXmlCache.h"
#include "support/MemoryFileSystem.h"
#include "support/RecordingLog.h"
#include "support/ScopedHeadlessGraphics.h"
#include "support/TestImages.h"

namespace {

using namespace zant;
using namespace zant::resources_impl;

// A single World, built on first use, writes a resource script into an in-memory file system,
// loads the caches from it and copies each result into ordinary maps under the same keys. Every
// benchmark then passes a key list and a lookup to Run, which times it, so a cache and its
// baseline see the same keys in the same order. Nothing changes the maps or key lists after
// construction, which lets all the benchmarks share them. main pairs each cache lookup with its
// map lookup by name.
constexpr int kAliases = 1000;
// One iteration goes through the 1000 keys ten times.
constexpr int kLookups = 10000;

// The multiplication scatters the numbers, so neighbouring keys are not neighbours in a sorted
// map: 0, 1 and 13 give 0, 7919 and 2944. 100003 is prime and does not divide 7919, so the numbers
// stay distinct for every i below 100003.
std::string Alias(const char* kind, int i) { return std::string(kind) + "_" + std::to_string(i * 7919 % 100003); }

// The caches loaded with kAliases sprites, styles and strings, every sprite looked up once.
class World {
public:
  // The steps depend on their order: the files are stored first, then the caches are built, each
  // after those it is given pointers to, and last come the baseline maps, filled from the caches.
  // Those last lookups also keep any first-use work out of the timed loops.
  World() {
    const test::BgraImage image = test::BgraImage::Pattern(64, 64);
    const std::vector<uint8_t> png = test::EncodePng(image);
    _files->files["sheet.png"] = std::string(png.begin(), png.end());
    // The texture element is left open here so that the sprites added in the loop become its
    // children.
    std::string script = "<ResourceScript><Texture alias=\"sheet\" file=\"sheet.png\">";
    std::string styles = "<Locale alias=\"en\"><Styles>";
    std::string strings = "<Strings>";
    for (int i = 0; i < kAliases; ++i) {
      script += "<Sprite alias=\"" + Alias("sprite", i) + "\" rect=\"0 0 8 8\"/>";
      styles += "<Style alias=\"" + Alias("style", i) + "\" height=\"" + std::to_string(8 + i % 20) + "\"/>";
      strings += "<String alias=\"" + Alias("string", i) + "\">text " + std::to_string(i) + "</String>";
      keys.push_back(Alias("sprite", i));
      style_keys.push_back(Alias("style", i));
      string_keys.push_back(Alias("string", i));
    }
    std::string panels = "<Panels>";
    std::string buttons = "<Buttons>";
    for (int i = 0; i < kAliases; ++i) {
      panels += "<Panel kind=\"" + Alias("panel", i) + "\" texture=\"sheet\"><Glass tex_rect=\"0 0 8 8\"/></Panel>";
      buttons += "<Button kind=\"" + Alias("button", i) + "\" width=\"80\" height=\"20\"/>";
      panel_keys.push_back(Alias("panel", i));
      button_keys.push_back(Alias("button", i));
    }
    // Joins the pieces and closes what they left open. The Locale element opened in styles also
    // encloses strings, so it is closed only after them.
    script += "</Texture>" + styles + "</Styles>" + strings + "</Strings></Locale>" + panels + "</Panels>" + buttons +
              "</Buttons></ResourceScript>";
    _files->files["world.xml"] = script;

    // These pointers refer to members of this object and share _alive, which stays true. The
    // object must therefore stay at one address, as the static in TheWorld does.
    const core::singleton_ptr<IXmlCache> xml(&_xml, &_alive);
    _render_states = std::make_unique<CRenderStateCache>(xml, nullptr);
    _textures = std::make_unique<CTextureCache>("world.xml", false, xml);
    sprites = std::make_unique<CSpriteCache>("world.xml", true, 60.0f, xml,
                                             core::singleton_ptr<IRenderStateCache>(_render_states.get(), &_alive),
                                             core::singleton_ptr<ITextureCache>(_textures.get(), &_alive));
    _fonts =
        std::make_unique<CFontCache>(nullptr, false, xml, core::singleton_ptr<ITextureCache>(_textures.get(), &_alive));
    _locales = std::make_unique<CLocaleCache>("world.xml", xml,
                                              core::singleton_ptr<IRenderStateCache>(_render_states.get(), &_alive),
                                              core::singleton_ptr<IFontCache>(_fonts.get(), &_alive));
    locale = _locales->GetLocale("en");
    gui = std::make_unique<CGuiCache>("world.xml", xml, core::singleton_ptr<ITextureCache>(_textures.get(), &_alive));
    // The maps hold copies of the values the caches return, so a baseline lookup never touches a
    // cache.
    for (int i = 0; i < kAliases; ++i) {
      sprite_map[keys[size_t(i)]] = sprites->GetSprite(keys[size_t(i)]);
      style_map[style_keys[size_t(i)]] = locale->GetStyle(style_keys[size_t(i)]);
      string_map[string_keys[size_t(i)]] = locale->GetString(string_keys[size_t(i)]);
      // The result is dereferenced without a check, so each key must name a kind that the script
      // defines. The same holds for the buttons below.
      panel_map[panel_keys[size_t(i)]] = *gui->GetPanelKind(panel_keys[size_t(i)].c_str());  // loads the texture
      button_map[button_keys[size_t(i)]] = *gui->GetButtonKind(button_keys[size_t(i)].c_str());
    }
  }

  // Entry i of each list is the alias made from i, so the lists follow the order of generation and
  // not the sorted order of the maps.
  std::vector<std::string> keys, style_keys, string_keys, panel_keys, button_keys;
  std::unique_ptr<CGuiCache> gui;
  // std::less<> lets find take a string_view without building a std::string, which FindOutOfLine
  // relies on. The sprite, style and string maps are searched with std::string keys only and do
  // not need it.
  std::map<std::string, GuiPanelDesc, std::less<>> panel_map;
  std::map<std::string, GuiButtonDesc, std::less<>> button_map;
  std::unique_ptr<CSpriteCache> sprites;
  locale_ptr locale;
  std::map<std::string, SpriteDesc> sprite_map;
  std::map<std::string, LabelStyle> style_map;
  std::map<std::string, std::string> string_map;

private:
  // Members are initialised in the order of declaration and before the constructor's body runs, so
  // the log, file system, graphics and _xml are in place when the first cache is made.
  test::ScopedRecordingLog _log;
  test::ScopedMemoryFileSystem _files;
  test::ScopedHeadlessGraphics _graphics;
  bool _alive = true;
  CXmlCache _xml{true};
  std::unique_ptr<CRenderStateCache> _render_states;
  std::unique_ptr<CTextureCache> _textures;
  std::unique_ptr<CFontCache> _fonts;
  std::unique_ptr<CLocaleCache> _locales;
};

World& TheWorld() {
  // Built by whichever benchmark runs first. The benchmarks call TheWorld before Run enters its
  // timed loop, so the loading is not measured.
  static World world;
  return world;
}

// Lookup is a template parameter, not a std::function, so the compiler can inline the lambda and
// the loop adds little of its own. keys must not be empty, because the index is taken modulo its
// size.
template <class Lookup>
void Run(benchmark::State& state, const std::vector<std::string>& keys, Lookup lookup) {
  for (auto _ : state) {
    for (int i = 0; i < kLookups; ++i) benchmark::DoNotOptimize(lookup(keys[size_t(i) % keys.size()]));
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kLookups);
}

void BM_GetSprite(benchmark::State& state) {
  World& world = TheWorld();
  // Returns an address, so the descriptor is not copied inside the timed loop. The other lookups
  // return pointers for the same reason.
  Run(state, world.keys, [&](const std::string& key) { return &world.sprites->GetSprite(key.c_str()); });
}
BENCHMARK(BM_GetSprite);

void BM_SpriteMapFind(benchmark::State& state) {
  World& world = TheWorld();
  // The result is used without a test against end(), which holds because the constructor stored
  // every key of the list in the map.
  Run(state, world.keys, [&](const std::string& key) { return &world.sprite_map.find(key)->second; });
}
BENCHMARK(BM_SpriteMapFind);

void BM_GetStyle(benchmark::State& state) {
  World& world = TheWorld();
  Run(state, world.style_keys, [&](const std::string& key) { return &world.locale->GetStyle(key); });
}
BENCHMARK(BM_GetStyle);

void BM_StyleMapFind(benchmark::State& state) {
  World& world = TheWorld();
  Run(state, world.style_keys, [&](const std::string& key) { return &world.style_map.find(key)->second; });
}
BENCHMARK(BM_StyleMapFind);

void BM_GetString(benchmark::State& state) {
  World& world = TheWorld();
  Run(state, world.string_keys, [&](const std::string& key) { return &world.locale->GetString(key); });
}
BENCHMARK(BM_GetString);

void BM_StringMapFind(benchmark::State& state) {
  World& world = TheWorld();
  Run(state, world.string_keys, [&](const std::string& key) { return &world.string_map.find(key)->second; });
}
BENCHMARK(BM_StringMapFind);

// The find of the GUI cache's maps, kept out of line.
template <class Map>
[[gnu::noinline]] const typename Map::mapped_type* FindOutOfLine(const Map& map, const char* name) {
  // The string_view has to measure name on each call, and a name that is not in the map gives a
  // null pointer.
  const auto found = map.find(std::string_view(name));
  return found == map.end() ? nullptr : &found->second;
}

void BM_GetPanelKind(benchmark::State& state) {
  World& world = TheWorld();
  IGuiCache& gui = *world.gui;
  Run(state, world.panel_keys, [&](const std::string& key) { return gui.GetPanelKind(key.c_str()); });
}
BENCHMARK(BM_GetPanelKind);

void BM_PanelFindOutOfLine(benchmark::State& state) {
  World& world = TheWorld();
  // The key goes in as a C string, as it does for GetPanelKind, so both sides start without its
  // length.
  Run(state, world.panel_keys, [&](const std::string& key) { return FindOutOfLine(world.panel_map, key.c_str()); });
}
BENCHMARK(BM_PanelFindOutOfLine);

void BM_PanelMapFind(benchmark::State& state) {
  World& world = TheWorld();
  Run(state, world.panel_keys, [&](const std::string& key) { return &world.panel_map.find(key)->second; });
}
BENCHMARK(BM_PanelMapFind);

void BM_GetButtonKind(benchmark::State& state) {
  World& world = TheWorld();
  IGuiCache& gui = *world.gui;
  Run(state, world.button_keys, [&](const std::string& key) { return gui.GetButtonKind(key.c_str()); });
}
BENCHMARK(BM_GetButtonKind);

void BM_ButtonFindOutOfLine(benchmark::State& state) {
  World& world = TheWorld();
  Run(state, world.button_keys, [&](const std::string& key) { return FindOutOfLine(world.button_map, key.c_str()); });
}
BENCHMARK(BM_ButtonFindOutOfLine);

}  // namespace

int main(int argc, char** argv) {
  // BM_GetPanelKind appears in two rows, against the out-of-line find and the inlined one. The
  // target of 0.0 in the last row sets no real demand, so that ratio is only for information.
  return zant::bench::RunRatioBenchmarks(
      argc, argv,
      {{"GetSprite / map find", "BM_GetSprite", "BM_SpriteMapFind", 0.8},
       {"GetStyle / map find", "BM_GetStyle", "BM_StyleMapFind", 0.8},
       {"GetString / map find", "BM_GetString", "BM_StringMapFind", 0.8},
       {"GetPanelKind / out-of-line map find", "BM_GetPanelKind", "BM_PanelFindOutOfLine", 0.8},
       {"GetButtonKind / out-of-line map find", "BM_GetButtonKind", "BM_ButtonFindOutOfLine", 0.8},
       {"GetPanelKind / inlined map find (shown only)", "BM_GetPanelKind", "BM_PanelMapFind", 0.0}});
}
