// The resource-script readers over hand-edited content: every attribute of a script that
// feeds all five caches is replaced in turn by text that is empty, not a number, negative,
// huge or very long; include chains and cycles; long Frame and Letter lists. Each case
// must load and answer every lookup without a crash, a sanitizer report, or memory that
// grows with a number written in the file instead of with the file's size.
#include <regex>
#include <string>
#include <vector>

#include "CacheFixture.h"
#include "ResourceScriptHarness.h"
#include "resources/caches/impl/CFontCache.h"
#include "resources/caches/impl/CLocaleCache.h"
#include "resources/caches/impl/CRenderStateCache.h"
#include "resources/caches/impl/CSpriteCache.h"
#include "resources/caches/impl/CTextureCache.h"

namespace zant::test {
namespace {

using namespace resources_impl;

constexpr const char* kMore =
    R"(<ResourceScript><Sprite alias="more" texture="sheet" rect="0 0 4 4"/></ResourceScript>)";

const std::vector<std::string>& Replacements() {
  static const std::vector<std::string> values = {"", "x", "-1", "1e30", "99999999", std::string(300, 'w')};
  return values;
}

// The five caches over the fixture's XML cache, as the provider makes them.
struct Caches {
  explicit Caches(IXmlCache& xml_cache)
      : xml(&xml_cache, &alive),
        render_states(xml, nullptr),
        textures(nullptr, false, xml),
        sprites(nullptr, false, 60.0f, xml, {&render_states, &alive}, {&textures, &alive}),
        fonts(nullptr, false, xml, {&textures, &alive}),
        locales(nullptr, xml, {&render_states, &alive}, {&fonts, &alive}) {}

  void Load(const char* script) {
    render_states.LoadScript(script);
    textures.LoadScript(script);
    sprites.LoadScript(script);
    fonts.LoadScript(script);
    locales.LoadScript(script);
  }

  bool alive = true;
  core::singleton_ptr<IXmlCache> xml;
  CRenderStateCache render_states;
  CTextureCache textures;
  CSpriteCache sprites;
  CFontCache fonts;
  CLocaleCache locales;
};

class CacheReaderMutationTest : public CacheFixture {
protected:
  CacheReaderMutationTest() {
    AddPng("sheet.png", 32, 16);
    AddFile("more.xml", kMore);
  }

  // Loads the script into fresh caches and asks for everything it could define. The
  // sizes found must stay within what the text itself can describe.
  void LoadAndLookUp(const std::string& text) {
    xml.Clear();
    AddFile(kResourceScriptName, text);
    EXPECT_EQ("", LoadScriptIntoEveryCache(xml, text.size()));
  }
};

TEST_F(CacheReaderMutationTest, EveryAttributeReplacedInTurn) {
  const std::string corpus = ResourceScriptSeed();
  const std::regex attribute(R"re((\w+)="([^"]*)")re");
  int cases = 0;
  for (auto it = std::sregex_iterator(corpus.begin(), corpus.end(), attribute); it != std::sregex_iterator(); ++it) {
    const std::smatch& match = *it;
    const size_t value_at = static_cast<size_t>(match.position(2));
    const size_t value_size = static_cast<size_t>(match.length(2));
    for (const std::string& value : Replacements()) {
      SCOPED_TRACE(match.str(1) + "=\"" + value.substr(0, 16) + "\" at " + std::to_string(value_at));
      std::string mutant = corpus;
      mutant.replace(value_at, value_size, value);
      LoadAndLookUp(mutant);
      ++cases;
    }
  }
  EXPECT_GT(cases, 300);  // the corpus really was walked attribute by attribute
}

TEST_F(CacheReaderMutationTest, ElementTextReplacedInTurn) {
  for (const std::string& value : Replacements()) {
    std::string mutant = ResourceScriptSeed();
    mutant.replace(mutant.find(">Hello<") + 1, 5, value);
    mutant.replace(mutant.find(">default<") + 1, 7, value);
    LoadAndLookUp(mutant);
  }
}

TEST_F(CacheReaderMutationTest, IncludeChainsAndCyclesAcrossEveryCache) {
  const int depth = 50;
  for (int i = 0; i < depth; ++i) {
    const std::string next = "<Include file=\"chain" + std::to_string((i + 1) % depth) + ".xml\"/>";
    const std::string n = std::to_string(i);
    AddScript("chain" + n + ".xml", next + "<Sprite alias=\"s" + n + "\" texture=\"sheet\" rect=\"0 0 4 4\"/>" +
                                        "<Texture alias=\"t" + n + "\" file=\"sheet.png\"/>" +
                                        "<Locale alias=\"en\"><Strings><String alias=\"k" + n + "\">" + n +
                                        "</String></Strings></Locale>");
  }
  Caches caches(xml);
  caches.Load("chain0.xml");
  EXPECT_TRUE(caches.sprites.HasSprite("s49"));
  EXPECT_TRUE(caches.textures.GetTexture("t49", 0));
  const locale_ptr locale = caches.locales.GetLocale("en");
  ASSERT_TRUE(locale);
  EXPECT_EQ(50u, locale->strings.size());
  // The closing include back to chain0 is cut once per reading pass: texture, sprite,
  // locale names, and the language build.
  EXPECT_EQ(4u, Warnings().size());
}

TEST_F(CacheReaderMutationTest, HundredsOfFramesAndLetters) {
  std::string frames, letters;
  for (int i = 0; i < 600; ++i) {
    frames += "<Frame rect=\"" + std::to_string(i % 32) + " 0 1 1\" ticks=\"1\"/>";
    letters += "<Letter ascii=\"" + std::to_string(32 + i) + "\" pos_x=\"" + std::to_string(i) + "\"/>";
  }
  AddScript("long.xml", "<Sprite alias=\"long\" texture=\"sheet\" rect=\"0 0 1 1\">" + frames + "</Sprite>" +
                            "<Font alias=\"wide\" texture=\"sheet\" unknown_letter=\"63\"><Line y_top=\"0\" "
                            "y_bottom=\"8\" x_right=\"700\">" +
                            letters + "</Line></Font>");
  Caches caches(xml);
  caches.Load("long.xml");
  EXPECT_EQ(600u, caches.sprites.GetSprite("long").frames.size());
  const FontData& font = caches.fonts.GetFont("wide");
  EXPECT_TRUE(font.HasGlyph(32 + 599));
  EXPECT_EQ(600u - (256u - 32u), font.extra.size());
}

}  // namespace
}  // namespace zant::test
