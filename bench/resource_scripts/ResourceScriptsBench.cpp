// LoadScript of a 2,000-sprite script through the sprite cache (parse and reading),
// beside pugixml parsing the same bytes alone (wanted: >= 0.25x the bare parse's rate).
// LoadScript of a GUI script of some 400 kinds of the seven families, padded to the
// sprite script's size, through the GUI kinds cache: its kind parsers should cost about
// what the sprite cache's readers cost (wanted: >= 0.8x the sprite case's byte rate).
#include <benchmark/benchmark.h>

#include <string>

#include <pugixml.hpp>

#include "RatioReporter.h"
#include "resources/IXmlCache.h"
#include "resources/caches/impl/CGuiCache.h"
#include "resources/caches/impl/CSpriteCache.h"
#include "xml/CXmlFile.h"

namespace {

// Comments are not among these flags, so pugixml skips over the padding that MakeGuiScript adds
// without making nodes of it.
constexpr unsigned kParseFlags = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_declaration;
// The check in BM_LoadSpriteScript names the last sprite, sprite_1999, so a change here has to be
// made there too.
constexpr int kSprites = 2000;

// A third plain sprites, a third grids, a third with eight Frame children; every tenth
// sprite grouped under a Texture, as content does for sheets.
std::string MakeSpriteScript() {
  std::string text = "<?xml version=\"1.0\"?>\n<ResourceScript>\n";
  for (int i = 0; i < kSprites; ++i) {
    const std::string id = std::to_string(i);
    // Sprites 0, 10, 20 and so on, 200 in all, get a sheet of their own from the enclosing Texture
    // tag and carry no texture attribute. The others name one of 40 shared sheets.
    const bool grouped = i % 10 == 0;
    if (grouped) text += "  <Texture alias=\"sheet" + id + "\" file=\"gfx/sheet" + id + ".png\">\n  ";
    text += "  <Sprite alias=\"sprite_" + id + "\"";
    if (!grouped) text += " texture=\"gfx/objects/sheet" + std::to_string(i % 40) + ".png\"";
    // The cell moves through 8 columns of 32 pixels: sprite 13 gets "160 0 32 32". Its texture is
    // sheet13 and, as 13 % 3 is 1, it is written as a grid.
    text += " rect=\"" + std::to_string(i % 8 * 32) + " 0 32 32\" hot_spot=\"16 16\" color=\"0xFFFFFFFF\"";
    text += " zorder=\"0.5\" bound=\"4 0 0, 32 0, 32 32, 0 32\"";
    // The three shapes take different paths through a reader: a plain sprite, a grid of 8 frames
    // in rows of 4, and a sprite with explicit frames. Frame 3 of the last shape has the rect "96
    // 32 32 32" and the offset "0 3".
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

// Built on the first call and kept until the program ends, so later calls cost almost nothing and
// references to the text stay good.
const std::string& SpriteScript() {
  static const std::string text = MakeSpriteScript();
  return text;
}

// One kind of a family; every third with nested Panel, Glyph and Caption children.
std::string GuiKind(int family, int i) {
  const std::string id = std::to_string(i);
  // Read by the button case alone: button_0, button_3 and on to button_54, 19 of the 57, get the
  // child elements, and the other buttons get just a Sound.
  const bool nested = i % 3 == 0;
  const std::string glyph = R"(<Sprite normal="btn_n" hover="btn_h" pressed="btn_p" disabled="btn_d"/>)"
                            R"(<Sound hover="hover" pressed="click"/>)";
  switch (family) {
    case 0:
      return "<Panel kind=\"panel_" + id +
             R"(" texture="gfx/panel.png"><Borders><Top tex_rect="8 0 48 8"/>)"
             R"(<Bottom tex_rect="8 56 48 8"/><Right tex_rect="56 8 8 48"/><Left tex_rect="0 8 8 48"/></Borders>)"
             R"(<Corners><TopLeft tex_rect="0 0 8 8"/><TopRight tex_rect="56 0 8 8"/>)"
             R"(<BottomLeft tex_rect="0 56 8 8"/><BottomRight tex_rect="56 56 8 8"/></Corners>)"
             R"(<Glass tex_rect="8 8 48 48" margins="2 2 2 2" tiled="1"/><Sound open="open"/></Panel>)";
    case 1:
      return "<Glyph kind=\"glyph_" + id + R"(" width="32" height="32" mode="LOCK">)" + glyph + "</Glyph>";
    case 2:
      return "<Button kind=\"button_" + id + R"(" width="120" height="32" mode="CLICK" color_ani_steps="10">)" +
             (nested ? R"(<Panel texture="gfx/panel.png" offset="0 0"><Glass tex_rect="8 8 48 48"/></Panel>)"
                       "<Glyph offset=\"4 4\">" +
                           glyph +
                           "</Glyph>"
                           R"(<Caption string="ok" style="button" offset="10 8"><Color hover="FFFFFF00" )"
                           R"(pressed="FFFF8000" disabled="FF808080"/></Caption>)"
                     : std::string(R"(<Sound hover="hover" pressed="click"/>)")) +
             "</Button>";
    case 3:
      return "<TrackBar kind=\"track_" + id +
             R"(" width="200" height="16">)"
             R"(<Back sprite="track" width="200" height="8" margin="4 4" offset="0 4" empty_color="FF202020"/>)"
             R"(<LeftGlyph offset="-16 0">)" +
             glyph + R"(</LeftGlyph><RightGlyph offset="200 0">)" + glyph +
             R"(</RightGlyph><ThumbGlyph margin="2 2" pressed_delay="0.3">)" + glyph + "</ThumbGlyph></TrackBar>";
    case 4:
      return "<ProgressBar kind=\"bar_" + id +
             R"(" type="DISCRETE_MULTIPLE" width="200" height="12">)"
             R"(<Discretes><Discrete sprite="cell" width="8" height="8"/><Discrete sprite="cell" width="8" height="8"/>)"
             R"(</Discretes><Crest sprite="crest" width="8" height="12"><Sizes><Stage percent="50" width="10" )"
             R"(height="12"/></Sizes></Crest><Colors linear="1"><Stage percent="0" color="FFFF0000"/>)"
             R"(<Stage percent="100" color="FF00FF00"/></Colors></ProgressBar>)";
    case 5:
      return "<CheckBox kind=\"check_" + id +
             R"("><Box sprite="box" width="16" height="16"/>)"
             R"(<Check sprite="tick" width="8" height="8" offset="4 4"/><Sound hover="hover" pressed="click"/></CheckBox>)";
    // The nested bar refers to the kind bar_0, which case 4 defines and which stands earlier in
    // the script, since the ProgressBars list is written before the Indicators.
    default:
      return "<Indicator kind=\"indicator_" + id +
             R"("><State index="0"><Text string="score" style="hud" )"
             R"(wind_speed="10"/></State><State index="1"><Icon sprite="coin" width="16" height="16"/>)"
             R"(<ProgressBar kind="bar_0" width="50" height="8"/></State></Indicator>)";
  }
}

// About 400 kinds across the seven families, then comments up to the sprite script's size.
std::string MakeGuiScript() {
  // Indexed by family: entry 2, "Buttons", wraps what GuiKind returns for case 2.
  static const char* const lists[] = {"Panels",       "Glyphs",     "Buttons",   "TrackBars",
                                      "ProgressBars", "CheckBoxes", "Indicators"};
  std::string text = "<?xml version=\"1.0\"?>\n<ResourceScript>\n";
  for (int family = 0; family < 7; ++family) {
    text += std::string("  <") + lists[family] + ">\n";
    // 57 kinds in 7 families make 399. The last index, 56, is the one BM_LoadGuiScript looks for.
    for (int i = 0; i < 57; ++i) text += "    " + GuiKind(family, i) + "\n";
    text += std::string("  </") + lists[family] + ">\n";
  }
  // A padding line is 56 characters, and the 64 leaves room for the last one and the closing tag.
  // With 100 bytes to go, one more line leaves 44, the loop stops, and the 18-byte closing tag
  // ends 26 short of the target. If the kinds alone are longer, nothing is added.
  const size_t wanted = SpriteScript().size();
  while (text.size() + 64 < wanted) text += "  <!-- padding to the sprite script's size ........ -->\n";
  return text + "</ResourceScript>\n";
}

const std::string& GuiScript() {
  static const std::string text = MakeGuiScript();
  return text;
}

// Parses the script afresh on every request, as the XML cache does with caching off.
class ParsingXmlCache final : public zant::IXmlCache {
public:
  // Keeps a reference, not a copy, so the text has to outlive this object. Both users pass one of
  // the static scripts.
  explicit ParsingXmlCache(const std::string& text = SpriteScript()) : _text(text) {}
  void Clear() override {}
  // The requested name is ignored, so the paths given to LoadScript in the benchmarks need not
  // exist.
  zant::xml_file_ptr GetFile(const char*) override { return new zant::CXmlFile(_text, true); }

private:
  const std::string& _text;
};

void BM_LoadSpriteScript(benchmark::State& state) {
  // Creating this also builds the script through the default argument, which keeps that work out
  // of the timed loop.
  ParsingXmlCache xml;
  bool alive = true;
  for (auto _ : state) {
    // A new cache for every turn, so no turn finds the sprites of the one before. Its construction
    // and destruction are timed along with the load.
    zant::resources_impl::CSpriteCache cache(nullptr, false, 60.0f, {&xml, &alive}, {}, {});
    benchmark::DoNotOptimize(cache.LoadScript("settings/sprites.xml"));
    // The last sprite of the script: finding it shows that the reading got to the end, so a load
    // that stopped early cannot pass for a fast one.
    if (!cache.HasSprite("sprite_1999")) state.SkipWithError("the script was not read");
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(SpriteScript().size()));
}
BENCHMARK(BM_LoadSpriteScript)->Unit(benchmark::kMillisecond);

void BM_ParseRaw(benchmark::State& state) {
  // Taken before the loop, so building the text is not timed.
  const std::string& text = SpriteScript();
  for (auto _ : state) {
    pugi::xml_document document;
    // load_buffer parses a private copy and leaves the shared text as it was, ready for the next
    // turn. The document is made and freed inside the loop, as the file objects are in the cache
    // cases.
    benchmark::DoNotOptimize(document.load_buffer(text.data(), text.size(), kParseFlags, pugi::encoding_auto));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseRaw)->Unit(benchmark::kMillisecond);

void BM_LoadGuiScript(benchmark::State& state) {
  ParsingXmlCache xml(GuiScript());
  bool alive = true;
  for (auto _ : state) {
    zant::resources_impl::CGuiCache cache(nullptr, {&xml, &alive}, {});
    benchmark::DoNotOptimize(cache.LoadScript("settings/controls.xml"));
    // The last kind of the last family, so all seven lists come before it in the script.
    if (!cache.GetIndicatorKind("indicator_56")) state.SkipWithError("the script was not read");
  }
  // Bytes per second is the common measure, so the small difference in length left by the padding
  // does not distort the comparison with the sprite script.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(GuiScript().size()));
}
BENCHMARK(BM_LoadGuiScript)->Unit(benchmark::kMillisecond);

void BM_ParseRawGui(benchmark::State& state) {
  const std::string& text = GuiScript();
  for (auto _ : state) {
    pugi::xml_document document;
    benchmark::DoNotOptimize(document.load_buffer(text.data(), text.size(), kParseFlags, pugi::encoding_auto));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseRawGui)->Unit(benchmark::kMillisecond);

}  // namespace

// BM_LoadSpriteScript is measured against the bare parse in the first ratio and is itself the
// baseline in the second. A limit of 0.0 cannot be missed, since a rate is not negative.
int main(int argc, char** argv) {
  return zant::bench::RunRatioBenchmarks(
      argc, argv,
      {{"load 2000-sprite script, sprite cache / raw pugixml parse", "BM_LoadSpriteScript", "BM_ParseRaw", 0.25},
       {"load GUI kinds script, GUI cache / sprite cache on the same bytes", "BM_LoadGuiScript", "BM_LoadSpriteScript",
        0.8},
       {"load GUI kinds script, GUI cache / raw pugixml parse (shown only)", "BM_LoadGuiScript", "BM_ParseRawGui",
        0.0}});
}
