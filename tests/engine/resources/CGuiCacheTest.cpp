#include <string>
#include <vector>

#include "GuiCacheFixture.h"
#include "resources/GuiButtonDesc.h"
#include "resources/GuiCheckBoxDesc.h"
#include "resources/GuiGlyphDesc.h"
#include "resources/GuiIndicatorDesc.h"
#include "resources/GuiPanelDesc.h"
#include "resources/GuiProgressBarDesc.h"
#include "resources/GuiTrackBarDesc.h"

namespace zant::test {
namespace {

using Strings = std::vector<std::string>;

class CGuiCacheTest : public GuiCacheFixture {};

TEST_F(CGuiCacheTest, TraceLinesAndEmptyScript) {
  log->Clear();
  auto cache = Make(nullptr);
  EXPECT_TRUE(Reads().empty());
  EXPECT_TRUE(cache->Precache("x"));
  EXPECT_TRUE(cache->PurgeUnused(nullptr));
  cache.reset();
  EXPECT_EQ(Strings({"Gui control types cache creating...", "Gui control types cache destroying..."}), Traces());
}

TEST_F(CGuiCacheTest, EveryFamilyIsReadFromItsList) {
  AddScript("controls.xml", R"(
    <Panels><Panel kind="p" texture="t"/></Panels>
    <Glyphs><Glyph kind="g"><Sprite normal="gn"/></Glyph></Glyphs>
    <Buttons><Button kind="b" width="7"/></Buttons>
    <TrackBars><TrackBar kind="t" vertical="1"/></TrackBars>
    <ProgressBars><ProgressBar kind="pb" type="MULTI_IMAGE"/></ProgressBars>
    <CheckBoxes><CheckBox kind="c"><Box sprite="bx"/><Check/></CheckBox></CheckBoxes>
    <Indicators><Indicator kind="i"><State index="2"/></Indicator></Indicators>)");
  auto cache = Make();
  EXPECT_EQ("t", cache->GetPanelKind("p")->texture);
  EXPECT_EQ("gn", cache->GetGlyphKind("g")->normal_sprite);
  EXPECT_FLOAT_EQ(7.0f, cache->GetButtonKind("b")->size.x);
  EXPECT_TRUE(cache->GetTrackBarKind("t")->vertical);
  EXPECT_EQ(progress_type::MULTI_IMAGE, cache->GetProgressBarKind("pb")->type);
  EXPECT_EQ("bx", cache->GetCheckBoxKind("c")->box_sprite);
  EXPECT_EQ(3u, cache->GetIndicatorKind("i")->states.size());
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(CGuiCacheTest, UnnamedElementsAreNamedByTheirPositionInTheirList) {
  AddScript("controls.xml", R"(<Panels><Panel kind="a" texture="ta"/><Panel texture="t1"/><Panel kind="" texture="t2"/>
    </Panels><Glyphs><Glyph><Sprite normal="g0"/></Glyph></Glyphs>)");
  auto cache = Make();
  EXPECT_EQ("t1", cache->GetPanelKind("1")->texture);
  EXPECT_EQ("t2", cache->GetPanelKind("2")->texture);
  EXPECT_EQ("g0", cache->GetGlyphKind("0")->normal_sprite);
  // No panel "0": an unknown name warns for itself and for "0".
  log->Clear();
  EXPECT_EQ(nullptr, cache->GetPanelKind("0"));
  EXPECT_EQ(Strings({"Error: invalid panel kind: 0!"}), Warnings());
}

TEST_F(CGuiCacheTest, LookupsOfEmptyKnownAndUnknownNames) {
  AddScript("controls.xml", R"(<Glyphs><Glyph kind="0"><Sprite normal="zero"/></Glyph></Glyphs>
    <Buttons><Button kind="x"/></Buttons>)");
  auto cache = Make();
  EXPECT_EQ(nullptr, cache->GetGlyphKind(""));
  EXPECT_EQ(nullptr, cache->GetGlyphKind(nullptr));
  EXPECT_TRUE(Warnings().empty());

  EXPECT_EQ("zero", cache->GetGlyphKind("missing")->normal_sprite);
  EXPECT_EQ(Strings({"Error: invalid glyph kind: missing!"}), Warnings());

  log->Clear();
  EXPECT_EQ(nullptr, cache->GetButtonKind("missing"));
  EXPECT_EQ(Strings({"Error: invalid button kind: missing!", "Error: invalid button kind: 0!"}), Warnings());

  log->Clear();
  cache->GetTrackBarKind("a");
  cache->GetProgressBarKind("b");
  cache->GetCheckBoxKind("c");
  cache->GetIndicatorKind("d");
  cache->GetPanelKind("e");
  EXPECT_EQ(Strings({"Error: invalid track bar kind: a!", "Error: invalid track bar kind: 0!",
                     "Error: invalid progress bar kind: b!", "Error: invalid progress bar kind: 0!",
                     "Error: invalid check box kind: c!", "Error: invalid check box kind: 0!",
                     "Error: invalid indicator kind: d!", "Error: invalid indicator kind: 0!",
                     "Error: invalid panel kind: e!", "Error: invalid panel kind: 0!"}),
            Warnings());
}

TEST_F(CGuiCacheTest, OnlyPanelAnswersEveryUnknownName) {
  AddScript("controls.xml", R"(<Panels><Panel texture="only"/></Panels>)");
  auto cache = Make();
  EXPECT_EQ("only", cache->GetPanelKind("whatever")->texture);
  EXPECT_EQ(Strings({"Error: invalid panel kind: whatever!"}), Warnings());
}

TEST_F(CGuiCacheTest, RedefinitionReplacesAndUnloadingTheLastDefinitionRemovesTheKind) {
  AddScript("a.xml", R"(<Buttons><Button kind="ok" width="1"/><Button kind="only_a"/></Buttons>)");
  AddScript("b.xml", R"(<Buttons><Button kind="ok" width="2"/></Buttons>)");
  auto cache = Make(nullptr);
  const unsigned a = cache->LoadScript("a.xml");
  const unsigned b = cache->LoadScript("b.xml");
  EXPECT_FLOAT_EQ(2.0f, cache->GetButtonKind("ok")->size.x);
  EXPECT_TRUE(cache->UnloadScript(b));
  log->Clear();
  // The first definition does not come back.
  EXPECT_EQ(nullptr, cache->GetButtonKind("ok"));
  EXPECT_NE(nullptr, cache->GetButtonKind("only_a"));
  EXPECT_TRUE(cache->UnloadScript("a.xml"));
  EXPECT_FALSE(cache->UnloadScript(a));
  log->Clear();
  EXPECT_EQ(nullptr, cache->GetButtonKind("only_a"));
}

TEST_F(CGuiCacheTest, TheSameFileLoadedTwiceGetsTwoIndicesAndTheSecondOwnsEveryKind) {
  AddScript("controls.xml", R"(<CheckBoxes><CheckBox kind="c"><Box/><Check/></CheckBox></CheckBoxes>)");
  auto cache = Make(nullptr);
  const unsigned first = cache->LoadScript("controls.xml");
  const unsigned second = cache->LoadScript("controls.xml");
  EXPECT_NE(first, second);
  EXPECT_TRUE(cache->UnloadScript(first));
  EXPECT_NE(nullptr, cache->GetCheckBoxKind("c"));
  EXPECT_TRUE(cache->UnloadScript(second));
  log->Clear();
  EXPECT_EQ(nullptr, cache->GetCheckBoxKind("c"));
}

TEST_F(CGuiCacheTest, IncludesComeFirstAndPositionsRestartPerDocument) {
  AddScript("inc.xml", R"(<Panels><Panel texture="included"/><Panel kind="inc_only" texture="i"/></Panels>)");
  AddScript("controls.xml", R"(<Include file="inc.xml"/><Panels><Panel texture="own"/></Panels>)");
  auto cache = Make();
  EXPECT_EQ("own", cache->GetPanelKind("0")->texture);
  EXPECT_EQ("i", cache->GetPanelKind("inc_only")->texture);
  // The included kinds carry the including script's index.
  EXPECT_TRUE(cache->UnloadScript("controls.xml"));
  log->Clear();
  EXPECT_EQ(nullptr, cache->GetPanelKind("inc_only"));
}

TEST_F(CGuiCacheTest, AnIncludeCycleStopsWithTheReadersWarning) {
  AddScript("controls.xml",
            R"(<Include file="controls.xml"/><Glyphs><Glyph kind="g"><Sprite normal="n"/></Glyph></Glyphs>)");
  auto cache = Make();
  EXPECT_NE(nullptr, cache->GetGlyphKind("g"));
  EXPECT_EQ(1u, Warnings().size());
}

TEST_F(CGuiCacheTest, ClearEmptiesEveryTable) {
  AddScript("controls.xml", R"(<Panels><Panel/></Panels><Glyphs><Glyph><Sprite normal="n"/></Glyph></Glyphs>
    <Indicators><Indicator/></Indicators>)");
  auto cache = Make();
  cache->Clear();
  EXPECT_EQ(nullptr, cache->GetPanelKind("0"));
  EXPECT_EQ(nullptr, cache->GetGlyphKind("0"));
  EXPECT_EQ(nullptr, cache->GetIndicatorKind("0"));
  EXPECT_FALSE(cache->UnloadScript("controls.xml"));
}

TEST_F(CGuiCacheTest, PanelTextureLoadsOnTheFirstLookupOnly) {
  AddPng("frame.png", 8, 8);
  AddScript("controls.xml", R"(<Panels><Panel kind="p" texture="frame.png"/><Panel kind="missing" texture="no.png"/>
    </Panels><Buttons><Button kind="b"><Panel texture="frame.png"/></Button></Buttons>)");
  auto cache = Make();
  EXPECT_EQ(0, TextureCreations());
  // A button's own panel is the control's to load.
  EXPECT_FALSE(cache->GetButtonKind("b")->panel.texture_ref);
  const GuiPanelDesc* panel = cache->GetPanelKind("p");
  ASSERT_TRUE(panel->texture_ref);
  EXPECT_EQ(1, TextureCreations());
  EXPECT_EQ(panel->texture_ref, cache->GetPanelKind("p")->texture_ref);
  EXPECT_EQ(1, TextureCreations());
  // A texture that cannot be had is asked for again on the next lookup.
  EXPECT_FALSE(cache->GetPanelKind("missing")->texture_ref);
  AddPng("no.png", 4, 4);
  EXPECT_TRUE(cache->GetPanelKind("missing")->texture_ref);
}

}  // namespace
}  // namespace zant::test
