#include "resources/caches/impl/CLocaleCache.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CacheFixture.h"
#include "kernel/kernel.h"
#include "resources/caches/impl/CFontCache.h"
#include "resources/caches/impl/CRenderStateCache.h"
#include "resources/caches/impl/CTextureCache.h"
#include "systems/locale/impl/CLocaleSystem.h"

namespace zant::test {
namespace {

// Render-state aliases with fixed handles; every other alias answers 1.
class FakeRenderStateCache : public IRenderStateCache {
public:
  unsigned LoadScript(const char*) override { return 0; }
  bool UnloadScript(unsigned) override { return false; }
  bool UnloadScript(const char*) override { return false; }
  void Clear() override {}
  bool Precache(const char*) override { return true; }
  bool PurgeUnused(const char*) override { return true; }
  int GetRenderState(const char* alias) override {
    const auto found = handles.find(alias ? alias : "");
    return found == handles.end() ? 1 : found->second;
  }
  using IRenderStateCache::GetRenderState;

  std::map<std::string, int> handles;
};

// Fonts by alias; an unknown alias answers an empty font. Every request is recorded.
class FakeFontCache : public IFontCache {
public:
  unsigned LoadScript(const char*) override { return 0; }
  bool UnloadScript(unsigned) override { return false; }
  bool UnloadScript(const char*) override { return false; }
  void Clear() override {}
  bool Precache(const char*) override { return true; }
  bool PurgeUnused(const char*) override { return true; }
  const FontData& GetFont(const char* alias) override {
    requests.push_back(alias ? alias : "(null)");
    const auto found = fonts.find(alias ? alias : "");
    return found == fonts.end() ? empty : found->second;
  }
  using IFontCache::GetFont;

  std::map<std::string, FontData> fonts;
  std::vector<std::string> requests;
  FontData empty;
};

class CLocaleCacheTest : public CacheFixture {
protected:
  CLocaleCacheTest() {
    render_states.handles["glow"] = 5;
    render_states.handles["add"] = 6;
    // Fonts that the test tells apart by their tracking.
    AddFont("big", 1.0f);
    AddFont("small", 2.0f);
    AddFont("serif", 3.0f);
    log->Clear();
  }

  void AddFont(const std::string& alias, float tracking) {
    FontData& font = fonts.fonts[alias];
    font.texture = kernel::graphics->CreateTexture(8, 8);
    font.tracking = tracking;
  }

  std::unique_ptr<resources_impl::CLocaleCache> MakeCache(const char* script = nullptr,
                                                          IXmlCache* documents = nullptr) {
    return std::make_unique<resources_impl::CLocaleCache>(
        script, core::singleton_ptr<IXmlCache>(documents ? documents : &xml, &alive),
        core::singleton_ptr<IRenderStateCache>(&render_states, &alive),
        core::singleton_ptr<IFontCache>(&fonts, &alive));
  }

  // The language "en" built from a script holding only it.
  locale_ptr BuildLanguage(const std::string& body) {
    AddScript("locales.xml", "<Locale alias=\"en\">" + body + "</Locale>");
    xml.Clear();  // the file changes between cases
    cache = MakeCache("locales.xml");
    return cache->GetLocale("en");
  }

  bool alive = true;
  FakeRenderStateCache render_states;
  FakeFontCache fonts;
  std::unique_ptr<resources_impl::CLocaleCache> cache;
};

TEST_F(CLocaleCacheTest, TracesItsLifeAndLoadsItsScriptWhenNamed) {
  AddScript("settings/locales.xml", R"(<Locale alias="en"/>)");
  cache = MakeCache("Settings\\Locales.XML");
  EXPECT_TRUE(cache->GetLocale("en"));
  EXPECT_TRUE(cache->Precache(nullptr));
  EXPECT_TRUE(cache->PurgeUnused("settings/locales.xml"));
  cache.reset();
  EXPECT_EQ((std::vector<std::string>{"Locales cache creating...", "Locales cache destroying..."}), Traces());

  ClearReads();
  cache = MakeCache("");
  EXPECT_TRUE(Reads().empty());
  EXPECT_EQ(0u, cache->LoadScript(nullptr));
  EXPECT_EQ(0u, cache->LoadScript(""));
  EXPECT_FALSE(cache->UnloadScript(0u));
  EXPECT_FALSE(cache->UnloadScript(""));
}

TEST_F(CLocaleCacheTest, DefaultLocaleComesFromTheFirstScriptThatGivesOne) {
  AddScript("a.xml", R"(<Locale alias="en"/>)");
  AddScript("b.xml", R"(<Locale alias="de"/>)", R"(default_locale="de")");
  AddScript("c.xml", R"(<Locale alias="fr"/>)", R"(default_locale="fr")");
  cache = MakeCache();
  EXPECT_EQ(nullptr, cache->GetDefaultLocale());

  EXPECT_EQ(1u, cache->LoadScript("a.xml"));
  EXPECT_EQ("", cache->GetDefaultLocaleName());
  EXPECT_EQ(2u, cache->LoadScript("b.xml"));
  EXPECT_EQ(3u, cache->LoadScript("c.xml"));
  EXPECT_EQ("de", cache->GetDefaultLocaleName());
  EXPECT_EQ(cache->GetLocale("de"), cache->GetDefaultLocale());
}

TEST_F(CLocaleCacheTest, LoadingReadsOnlyNamesAndTheFirstRequestBuildsTheLanguageOnce) {
  AddScript("locales.xml",
            R"(<Include file="Extra\More.xml"/>
               <Locale alias="en"><Fonts><Font alias="big" index="0"/></Fonts></Locale>
               <Locale><Fonts><Font alias="small" index="0"/></Fonts></Locale>)");
  AddScript("extra/more.xml", R"(<Locale alias="de"><Fonts><Font alias="serif" index="0"/></Fonts></Locale>)");
  cache = MakeCache("locales.xml");
  EXPECT_TRUE(fonts.requests.empty());

  for (const char* unknown : {static_cast<const char*>(nullptr), "", "EN", "fr"}) {
    SCOPED_TRACE(unknown ? unknown : "(null)");
    EXPECT_EQ(nullptr, cache->GetLocale(unknown));
  }
  EXPECT_TRUE(fonts.requests.empty());

  const locale_ptr english = cache->GetLocale("en");
  ASSERT_TRUE(english);
  EXPECT_EQ(english, cache->GetLocale(std::string("en")));
  EXPECT_EQ((std::vector<std::string>{"big"}), fonts.requests);

  // A language named only by an include is known too, and built from it.
  const locale_ptr german = cache->GetLocale("de");
  ASSERT_TRUE(german);
  EXPECT_EQ(3.0f, german->GetFont(0).tracking);
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(CLocaleCacheTest, FontTableGrowsToTheHighestNumberAndAnswersFallbacks) {
  const locale_ptr locale = BuildLanguage(R"(<Fonts><Font alias="big" index="3"/></Fonts>)");
  ASSERT_TRUE(locale);
  ASSERT_EQ(4u, locale->fonts.size());
  for (size_t slot = 0; slot < 3; ++slot) EXPECT_EQ(nullptr, locale->fonts[slot].texture) << slot;
  EXPECT_EQ(1.0f, locale->fonts[3].tracking);

  EXPECT_EQ(nullptr, locale->GetFont(1).texture);
  EXPECT_TRUE(Warnings().empty());
  EXPECT_EQ(&locale->fonts[0], &locale->GetFont(7));
  EXPECT_EQ((std::vector<std::string>{"Error: font id 7 not found!"}), Warnings());
}

TEST_F(CLocaleCacheTest, FontElementsFillTheTableByTheirRules) {
  struct Case {
    const char* name;
    const char* fonts;
    std::vector<float> table;  // tracking of each slot; 0 for an empty slot
    std::vector<std::string> warnings;
  };
  const std::vector<Case> cases = {
      {"no index or a negative one is ignored",
       R"(<Font alias="big"/><Font alias="big" index="-1"/><Font alias="big" index="-5"/>)",
       {},
       {}},
      {"the first usable font of a number wins",
       R"(<Font alias="nosuch" index="0"/><Font alias="small" index="0"/><Font alias="big" index="0"/>)",
       {2.0f},
       {}},
      {"numbers in any order",
       R"(<Font alias="big" index="2"/><Font alias="small" index="0"/>)",
       {2.0f, 0.0f, 1.0f},
       {}},
      {"255 is the last number taken",
       R"(<Font alias="big" index="0x0FF"/>)",
       [] {
         std::vector<float> table(256, 0.0f);
         table[255] = 1.0f;
         return table;
       }(),
       {}},
      {"an absurd number is ignored with a warning",
       R"(<Font alias="big" index="256"/><Font alias="big" index="70000"/><Font alias="small" index="1"/>)",
       {0.0f, 2.0f},
       {"Locale 'en': font index 256 is above 255; font ignored.",
        "Locale 'en': font index 70000 is above 255; font ignored."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log->Clear();
    const locale_ptr locale = BuildLanguage(std::string("<Fonts>") + c.fonts + "</Fonts>");
    ASSERT_TRUE(locale);
    std::vector<float> table;
    for (const FontData& font : locale->fonts) table.push_back(font.texture ? font.tracking : 0.0f);
    EXPECT_EQ(c.table, table);
    EXPECT_EQ(c.warnings, Warnings());
  }
}

TEST_F(CLocaleCacheTest, StylesInheritTheDefaultStyleExceptItsRenderState) {
  const locale_ptr locale = BuildLanguage(R"(
    <Styles>
      <Default font="2" height="20" color="FF00FF00" z_order="0.25" tracking="1.5" spacing="1.25" h_align="CENTER"
               v_align="bottom" shadow="1" shadow_color="0x80000000" shadow_offset="2 3" render_state="glow"/>
      <Style alias="plain"/>
      <Style alias="lit" render_state="add" height="9"/>
      <Style alias="odd" color="zz" shadow_color="" h_align="Middle" v_align="" font="x"/>
      <Style alias="hex" color="0x12345678" shadow_color="abc" h_align="right" v_align="TOP" shadow="0"/>
      <Style alias="plain" height="99"/>
      <Style height="7"/>
    </Styles>)");
  ASSERT_TRUE(locale);

  const LabelStyle& base = locale->GetDefaultStyle();
  EXPECT_EQ(2, base.font);
  EXPECT_EQ(20.0f, base.height);
  EXPECT_EQ(0xFF00FF00u, base.color);
  EXPECT_EQ(5, base.render_state);
  EXPECT_EQ(0.25f, base.z_order);
  EXPECT_EQ(1.5f, base.tracking);
  EXPECT_EQ(1.25f, base.spacing);
  EXPECT_EQ(alignment::CENTER, base.h_align);
  EXPECT_EQ(alignment::BOTTOM, base.v_align);
  EXPECT_TRUE(base.shadow);
  EXPECT_EQ(0x80000000u, base.shadow_color);
  EXPECT_EQ(core::vec2(2.0f, 3.0f), base.shadow_offset);

  // Everything inherited, but the render state is the default set's.
  const LabelStyle& plain = locale->GetStyle("plain");
  EXPECT_EQ(20.0f, plain.height);  // the first definition of an alias wins
  EXPECT_EQ(0xFF00FF00u, plain.color);
  EXPECT_EQ(alignment::CENTER, plain.h_align);
  EXPECT_EQ(core::vec2(2.0f, 3.0f), plain.shadow_offset);
  EXPECT_EQ(1, plain.render_state);

  const LabelStyle& lit = locale->GetStyle("lit");
  EXPECT_EQ(6, lit.render_state);
  EXPECT_EQ(9.0f, lit.height);

  // Unreadable colours and empty alignments keep what they inherit; unknown words give LEFT.
  const LabelStyle& odd = locale->GetStyle("odd");
  EXPECT_EQ(0xFF00FF00u, odd.color);
  EXPECT_EQ(0x80000000u, odd.shadow_color);
  EXPECT_EQ(alignment::LEFT, odd.h_align);
  EXPECT_EQ(alignment::BOTTOM, odd.v_align);
  EXPECT_EQ(0, odd.font);  // numbers take the number reader's fallback

  const LabelStyle& hex = locale->GetStyle("hex");
  EXPECT_EQ(0x12345678u, hex.color);
  EXPECT_EQ(0xABCu, hex.shadow_color);
  EXPECT_EQ(alignment::RIGHT, hex.h_align);
  EXPECT_EQ(alignment::TOP, hex.v_align);
  EXPECT_FALSE(hex.shadow);

  EXPECT_EQ(7.0f, locale->GetStyle("").height);  // a style without alias sits under ""
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(CLocaleCacheTest, WithoutDefaultElementsTheBuiltInDefaultsHold) {
  const locale_ptr locale = BuildLanguage(R"(<Styles><Style alias="title" height="30"/></Styles>
                                             <Strings><String alias="hello">Hello</String></Strings>)");
  ASSERT_TRUE(locale);
  const LabelStyle defaults;
  const LabelStyle& base = locale->GetDefaultStyle();
  EXPECT_EQ(defaults.height, base.height);
  EXPECT_EQ(defaults.color, base.color);
  EXPECT_EQ(1, base.render_state);
  EXPECT_EQ(alignment::LEFT, base.h_align);
  EXPECT_EQ(alignment::TOP, base.v_align);
  EXPECT_EQ(30.0f, locale->GetStyle("title").height);

  EXPECT_EQ("", locale->GetString("bye"));
  EXPECT_EQ(&locale->GetDefaultStyle(), &locale->GetStyle("subtitle"));
  EXPECT_EQ((std::vector<std::string>{"String with alias 'bye' not found.", "Style with alias 'subtitle' not found."}),
            Warnings());
}

TEST_F(CLocaleCacheTest, StringsKeepTheirFirstDefinitionTextAndOffset) {
  const locale_ptr locale = BuildLanguage(R"(
    <Strings>
      <Default>???</Default>
      <String alias="hello" offset="3 -4">Hello|world</String>
      <String alias="hello">Second</String>
      <String alias="Hello">Upper</String>
      <String alias="blank"></String>
      <String alias="nested"><b>bold</b></String>
      <String alias="cdata"><![CDATA[a < b]]></String>
    </Strings>)");
  ASSERT_TRUE(locale);
  EXPECT_EQ("Hello|world", locale->GetString("hello"));
  EXPECT_EQ(core::vec2(3.0f, -4.0f), locale->GetStringOffset("hello"));
  EXPECT_EQ("Upper", locale->GetString("Hello"));
  EXPECT_EQ(core::vec2(0.0f, 0.0f), locale->GetStringOffset("Hello"));
  EXPECT_EQ("", locale->GetString("blank"));
  EXPECT_EQ("", locale->GetString("nested"));
  EXPECT_EQ("a < b", locale->GetString("cdata"));
  EXPECT_TRUE(Warnings().empty());

  EXPECT_EQ("???", locale->GetString("bye"));
  EXPECT_EQ((std::vector<std::string>{"String with alias 'bye' not found."}), Warnings());
}

TEST_F(CLocaleCacheTest, TwoLanguagesInOneFileSeeOnlyTheirOwnData) {
  AddScript("locales.xml", R"(
    <Locale alias="en">
      <Fonts><Font alias="big" index="0"/></Fonts>
      <Styles><Default height="10"/><Style alias="title" height="11"/></Styles>
      <Strings><Default>en?</Default><String alias="hello">Hello</String></Strings>
    </Locale>
    <Locale alias="de">
      <Fonts><Font alias="small" index="1"/></Fonts>
      <Styles><Default height="20"/><Style alias="titel" height="21"/></Styles>
      <Strings><Default>de?</Default><String alias="hallo">Hallo</String></Strings>
    </Locale>)");
  cache = MakeCache("locales.xml");
  const locale_ptr english = cache->GetLocale("en");
  const locale_ptr german = cache->GetLocale("de");
  ASSERT_TRUE(english && german);

  ASSERT_EQ(1u, english->fonts.size());
  EXPECT_EQ(1.0f, english->fonts[0].tracking);
  EXPECT_EQ(10.0f, english->default_style.height);
  EXPECT_EQ((std::vector<std::string>{"title"}), [&] {
    std::vector<std::string> aliases;
    for (const auto& style : english->styles) aliases.push_back(style.first);
    return aliases;
  }());
  ASSERT_EQ(1u, english->strings.size());
  EXPECT_EQ("Hello", english->strings.at("hello").text);
  EXPECT_EQ("en?", english->default_text);

  ASSERT_EQ(2u, german->fonts.size());
  EXPECT_EQ(nullptr, german->fonts[0].texture);
  EXPECT_EQ(2.0f, german->fonts[1].tracking);
  EXPECT_EQ(20.0f, german->default_style.height);
  ASSERT_EQ(1u, german->styles.size());
  EXPECT_EQ(21.0f, german->styles.at("titel").height);
  ASSERT_EQ(1u, german->strings.size());
  EXPECT_EQ("Hallo", german->strings.at("hallo").text);
  EXPECT_EQ("de?", german->default_text);
}

TEST_F(CLocaleCacheTest, ElementsOfOneNameAccumulateIncludesFirst) {
  AddScript("locales.xml", R"(
    <Include file="base.xml"/>
    <Locale alias="en">
      <Fonts><Font alias="small" index="0"/><Font alias="serif" index="1"/></Fonts>
      <Styles><Default height="30"/><Style alias="title"/><Style alias="body"/></Styles>
      <Strings><Default>main?</Default><String alias="hello">Main</String><String alias="bye">Bye</String></Strings>
    </Locale>
    <Locale alias="en"><Styles><Style alias="late"/></Styles></Locale>)");
  AddScript("base.xml", R"(
    <Locale alias="en">
      <Fonts><Font alias="big" index="0"/></Fonts>
      <Styles><Default height="10"/><Style alias="title"/></Styles>
      <Strings><Default>base?</Default><String alias="hello">Base</String></Strings>
    </Locale>)");
  cache = MakeCache("locales.xml");
  const locale_ptr locale = cache->GetLocale("en");
  ASSERT_TRUE(locale);

  EXPECT_EQ((std::vector<std::string>{"big", "small", "serif"}), fonts.requests);
  ASSERT_EQ(2u, locale->fonts.size());
  EXPECT_EQ(1.0f, locale->fonts[0].tracking);
  EXPECT_EQ(3.0f, locale->fonts[1].tracking);
  // Aliases: the first definition wins, with the default style it was read under.
  EXPECT_EQ(10.0f, locale->styles.at("title").height);
  EXPECT_EQ(30.0f, locale->styles.at("body").height);
  EXPECT_EQ("Base", locale->strings.at("hello").text);
  EXPECT_EQ("Bye", locale->strings.at("bye").text);
  // The defaults are those of the last element read, which has none of its own.
  EXPECT_EQ(LabelStyle().height, locale->default_style.height);
  EXPECT_EQ(LabelStyle().height, locale->styles.at("late").height);
  EXPECT_EQ("", locale->default_text);
}

TEST_F(CLocaleCacheTest, LanguageRedefinedByAnotherScriptIsBuiltAgainFromIt) {
  AddScript("a.xml", R"(<Locale alias="en"><Strings><String alias="hello">A</String></Strings></Locale>
                        <Locale alias="de"><Strings><String alias="hello">A-de</String></Strings></Locale>)");
  AddScript("b.xml", R"(<Locale alias="en"><Strings><String alias="hello">B</String></Strings></Locale>)");
  cache = MakeCache("a.xml");
  const locale_ptr first = cache->GetLocale("en");
  const locale_ptr german = cache->GetLocale("de");
  ASSERT_TRUE(first && german);

  EXPECT_EQ(2u, cache->LoadScript("b.xml"));
  const locale_ptr second = cache->GetLocale("en");
  ASSERT_TRUE(second);
  EXPECT_NE(first, second);
  EXPECT_EQ("B", second->GetString("hello"));
  EXPECT_EQ("A", first->GetString("hello"));  // its holders keep the old one
  EXPECT_EQ(german, cache->GetLocale("de"));

  // Unloading the redefining script removes the language; the first script never names it again.
  EXPECT_TRUE(cache->UnloadScript("B.XML"));
  EXPECT_EQ(nullptr, cache->GetLocale("en"));
  EXPECT_EQ(german, cache->GetLocale("de"));
}

TEST_F(CLocaleCacheTest, LanguageHeldByTheLocaleSystemSurvivesUnloadAndClear) {
  AddScript("a.xml", R"(<Locale alias="en"><Strings><String alias="hello">Hello</String></Strings></Locale>)");
  AddScript("b.xml", R"(<Locale alias="de"><Strings><String alias="hello">Hallo</String></Strings></Locale>)");
  cache = MakeCache("a.xml");
  EXPECT_EQ(2u, cache->LoadScript("b.xml"));

  core::singleton_ptr<engine_impl::ILocaleProvider> provider = engine_impl::CreateLocaleSystem();
  const core::singleton_ptr<ILocale> system = provider->GetLocale();
  system->SetLocale(cache->GetLocale("en"));

  EXPECT_TRUE(cache->UnloadScript(1u));
  EXPECT_FALSE(cache->UnloadScript(1u));
  EXPECT_EQ(nullptr, cache->GetLocale("en"));
  EXPECT_TRUE(cache->GetLocale("de"));
  EXPECT_EQ("Hello", system->GetString("hello"));

  // The freed index goes to the next script.
  EXPECT_EQ(1u, cache->LoadScript("a.xml"));
  system->SetLocale(cache->GetLocale("de"));
  cache->Clear();
  EXPECT_EQ(nullptr, cache->GetLocale("en"));
  EXPECT_EQ(nullptr, cache->GetLocale("de"));
  EXPECT_EQ("Hallo", system->GetString("hello"));
  EXPECT_TRUE(Warnings().empty());
  provider->Destroy();
}

TEST_F(CLocaleCacheTest, MissingFilesLeaveRegisteredScriptsAndEmptyLanguages) {
  cache = MakeCache();
  EXPECT_EQ(1u, cache->LoadScript("nosuch.xml"));
  EXPECT_EQ(nullptr, cache->GetLocale("en"));
  EXPECT_TRUE(cache->UnloadScript("nosuch.xml"));

  // A script that cannot be read when the language is built leaves that language empty.
  resources_impl::CXmlCache uncached(false);
  AddScript("gone.xml", R"(<Locale alias="en"><Strings><String alias="hello">Hello</String></Strings></Locale>)");
  cache = MakeCache("gone.xml", &uncached);
  files->files.erase("gone.xml");
  log->Clear();
  const locale_ptr locale = cache->GetLocale("en");
  ASSERT_TRUE(locale);
  EXPECT_TRUE(locale->strings.empty());
  EXPECT_EQ((std::vector<std::string>{"xml cache: file 'gone.xml' has no data."}), Warnings());
}

TEST_F(CLocaleCacheTest, IncludeCyclesAreCutWhenReadingNamesAndWhenBuilding) {
  AddScript("a.xml",
            R"(<Include file="b.xml"/><Locale alias="en"><Strings><String alias="a">A</String></Strings></Locale>)");
  AddScript("b.xml",
            R"(<Include file="A.XML"/><Locale alias="en"><Strings><String alias="b">B</String></Strings></Locale>)");
  const std::string warning = "Error: script 'b.xml' includes 'a.xml', which is already being read; include ignored.";
  cache = MakeCache("a.xml");
  EXPECT_EQ((std::vector<std::string>{warning}), Warnings());

  log->Clear();
  const locale_ptr locale = cache->GetLocale("en");
  ASSERT_TRUE(locale);
  EXPECT_EQ("A", locale->GetString("a"));
  EXPECT_EQ("B", locale->GetString("b"));
  EXPECT_EQ((std::vector<std::string>{warning}), Warnings());
}

// Hand-edited scripts: every attribute of a language's elements replaced in turn by a
// bad value must give a language without crashing or allocating without bound.
TEST_F(CLocaleCacheTest, BadAttributeValuesNeverBreakTheBuild) {
  const std::vector<std::string> values = {"", "x", "-1", "1e30", "99999999", std::string(300, '7')};
  struct Element {
    const char* path;  // element inside the Locale
    std::vector<const char*> attributes;
  };
  const std::vector<Element> elements = {
      {"Fonts/Font", {"alias", "index"}},
      {"Styles/Default",
       {"font", "height", "color", "z_order", "tracking", "spacing", "h_align", "v_align", "shadow", "shadow_color",
        "shadow_offset", "render_state"}},
      {"Styles/Style", {"alias", "font", "height", "color", "shadow_offset", "render_state"}},
      {"Strings/String", {"alias", "offset"}},
  };
  for (const Element& element : elements) {
    const std::string path = element.path;
    const std::string group = path.substr(0, path.find('/'));
    const std::string name = path.substr(path.find('/') + 1);
    for (const char* attribute : element.attributes) {
      for (const std::string& value : values) {
        SCOPED_TRACE(path + " " + attribute + "=\"" + value + "\"");
        const locale_ptr locale = BuildLanguage("<" + group + "><" + name + " " + attribute + "=\"" + value +
                                                "\">text</" + name + "></" + group + ">");
        ASSERT_TRUE(locale);
        EXPECT_LE(locale->fonts.size(), 256u);
        locale->GetFont(locale->default_style.font);
      }
    }
  }
}

}  // namespace
}  // namespace zant::test

namespace zant::test {
namespace {

GraphicsDesc WithClipping() {
  GraphicsDesc desc;
  desc.clipping = true;  // so that a named render state gets a handle of its own
  return desc;
}

// The locale cache over the real XML, render-state, texture and font caches, all reading one script.
class CLocaleCacheWithRealCachesTest : public CacheFixture {
protected:
  CLocaleCacheWithRealCachesTest() : CacheFixture(WithClipping()) {}

  bool alive = true;
};

TEST_F(CLocaleCacheWithRealCachesTest, FontsTakeTheirTexturesAndStylesTheirRenderStates) {
  AddPng("fonts/main.png", 64, 32);
  AddScript("settings/locales.xml", R"(
    <RenderState alias="glow"/>
    <Font alias="main" texture="Fonts\Main.png" unknown_letter="65">
      <Line y_top="0" y_bottom="15" x_right="40"><Letter ascii="65" pos_x="0"/><Letter ascii="66" pos_x="20"/></Line>
    </Font>
    <Locale alias="en">
      <Fonts><Font alias="nosuch" index="0"/><Font alias="main" index="3"/></Fonts>
      <Styles><Default render_state="glow"/><Style alias="title" render_state="glow"/><Style alias="body"/></Styles>
    </Locale>)",
            R"(default_locale="en")");
  const char* script = "settings/locales.xml";
  resources_impl::CRenderStateCache render_states(core::singleton_ptr<IXmlCache>(&xml, &alive), script);
  resources_impl::CTextureCache textures(nullptr, false, core::singleton_ptr<IXmlCache>(&xml, &alive));
  resources_impl::CFontCache fonts(script, false, core::singleton_ptr<IXmlCache>(&xml, &alive),
                                   core::singleton_ptr<ITextureCache>(&textures, &alive));
  resources_impl::CLocaleCache locales(script, core::singleton_ptr<IXmlCache>(&xml, &alive),
                                       core::singleton_ptr<IRenderStateCache>(&render_states, &alive),
                                       core::singleton_ptr<IFontCache>(&fonts, &alive));
  EXPECT_EQ(0, TextureCreations());  // loading reads names only
  log->Clear();

  const locale_ptr locale = locales.GetDefaultLocale();
  ASSERT_TRUE(locale);
  ASSERT_EQ(4u, locale->fonts.size());
  const FontData& main = locale->GetFont(3);
  ASSERT_TRUE(main.texture);
  EXPECT_EQ(64, main.texture->GetImageWidth());
  EXPECT_FALSE(main.GetGlyph('B').unknown);
  EXPECT_EQ(fonts.GetFont("main").texture, main.texture);
  EXPECT_EQ(1, TextureCreations());

  EXPECT_EQ(nullptr, locale->GetFont(1).texture);
  EXPECT_TRUE(Warnings().empty());
  EXPECT_EQ(&locale->fonts[0], &locale->GetFont(7));
  EXPECT_EQ((std::vector<std::string>{"Error: font id 7 not found!"}), Warnings());

  EXPECT_EQ(2, locale->GetDefaultStyle().render_state);
  EXPECT_EQ(2, locale->GetStyle("title").render_state);
  EXPECT_EQ(1, locale->GetStyle("body").render_state);
}

}  // namespace
}  // namespace zant::test
