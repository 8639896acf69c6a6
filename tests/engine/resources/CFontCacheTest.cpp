#include "resources/caches/impl/CFontCache.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CacheFixture.h"
#include "resources/caches/impl/CTextureCache.h"

namespace zant::test {
namespace {

using resources_impl::CFontCache;
using resources_impl::CTextureCache;

std::string Line(const std::string& attributes, const std::string& letters) {
  return "<Line " + attributes + ">" + letters + "</Line>";
}

class CFontCacheTest : public CacheFixture {
protected:
  CFontCacheTest() {
    AddPng("fonts/main.png", 64, 32);
    AddPng("fonts/other.png", 64, 32);
  }

  std::unique_ptr<CFontCache> MakeCache(const char* script = nullptr, bool precache = false) {
    return std::make_unique<CFontCache>(script, precache, core::singleton_ptr<IXmlCache>(&xml, &_alive),
                                        core::singleton_ptr<ITextureCache>(&textures, &_alive));
  }

  std::vector<std::string> FontTraces() {
    std::vector<std::string> lines = Traces();
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const std::string& line) { return line.rfind("Font cache", 0) != 0; }),
                lines.end());
    return lines;
  }

  int TextureReads(const std::string& file) {
    return static_cast<int>(std::count(Reads().begin(), Reads().end(), file));
  }

private:
  const bool _alive = true;

protected:
  CTextureCache textures{nullptr, false, core::singleton_ptr<IXmlCache>(&xml, &_alive)};
};

TEST_F(CFontCacheTest, LettersBecomeGlyphsFromTheirLinePositions) {
  struct Glyph {
    unsigned code;
    core::rect rect;
  };
  const struct {
    const char* name;
    std::string font;  // attributes after alias and texture, then the lines
    std::vector<Glyph> glyphs;
    std::vector<unsigned> missing;
  } cases[] = {
      {"each letter ends one texel before the next, the last at x_right",
       ">" + Line(R"(y_top="2" y_bottom="17" x_right="40")",
                  R"(<Letter ascii="65" pos_x="0"/><Letter ascii="66" pos_x="10"/><Letter ascii="67" pos_x="25"/>)"),
       {{65, {0, 2, 9, 17}}, {66, {10, 2, 24, 17}}, {67, {25, 2, 40, 17}}},
       {68}},
      {"neither ascii nor char is the space",
       ">" + Line(R"(y_bottom="15" x_right="5")", R"(<Letter pos_x="0"/>)"),
       {{32, {0, 0, 5, 15}}},
       {}},
      {"hexadecimal ascii",
       ">" + Line(R"(y_bottom="15" x_right="7")", R"(<Letter ascii="0x41" pos_x="3"/>)"),
       {{65, {3, 0, 7, 15}}},
       {}},
      {"char",
       ">" + Line(R"(y_bottom="15" x_right="7")", R"(<Letter char="A" pos_x="3"/>)"),
       {{65, {3, 0, 7, 15}}},
       {}},
      {"ascii wins over char",
       ">" + Line(R"(y_bottom="15" x_right="7")", R"(<Letter ascii="66" char="A" pos_x="0"/>)"),
       {{66, {0, 0, 7, 15}}},
       {65}},
      {"a char byte from 0x80 up is negative, kept under its unsigned form",
       ">" + Line(R"(y_bottom="15" x_right="7")", "<Letter char=\"\xC3\x83\" pos_x=\"0\"/>"),
       {{static_cast<unsigned>(-61), {0, 0, 7, 15}}},
       {0xC3, 0x83, 0xFFFFFF83}},
      {"ascii above 255 goes into the map",
       ">" + Line(R"(y_bottom="15" x_right="7")", R"(<Letter ascii="0x416" pos_x="0"/>)"),
       {{0x416, {0, 0, 7, 15}}},
       {0x16}},
      {"an empty char is code 0: not stored, and it closes the letter before it",
       ">" + Line(R"(y_bottom="15" x_right="30")",
                  R"(<Letter char="A" pos_x="0"/><Letter char="" pos_x="10"/><Letter char="B" pos_x="20"/>)"),
       {{65, {0, 0, 9, 15}}, {66, {20, 0, 30, 15}}},
       {0}},
      {"code 0 last in its line leaves nothing to close",
       ">" + Line(R"(y_bottom="15" x_right="30")", R"(<Letter char="A" pos_x="0"/><Letter char="" pos_x="10"/>)"),
       {{65, {0, 0, 9, 15}}},
       {0}},
      {"letters do not run across lines",
       ">" + Line(R"(y_top="0" y_bottom="15" x_right="9")", R"(<Letter char="A" pos_x="0"/>)") +
           Line(R"(y_top="16" y_bottom="31" x_right="12")", R"(<Letter char="B" pos_x="0"/>)"),
       {{65, {0, 0, 9, 15}}, {66, {0, 16, 12, 31}}},
       {}},
      {"a decreasing pos_x leaves the unknown letter in the slot",
       R"( unknown_letter="63">)" +
           Line(R"(y_bottom="15" x_right="30")",
                R"(<Letter char="A" pos_x="10"/><Letter char="B" pos_x="5"/><Letter char="?" pos_x="20"/>)"),
       {{66, {5, 0, 19, 15}}, {63, {20, 0, 30, 15}}},
       {65}},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = "fonts" + std::to_string(round++) + ".xml";
    AddScript(file, R"(<Font alias="f" texture="fonts/main.png")" + c.font + "</Font>");
    const auto cache = MakeCache(file.c_str());
    const FontData& font = cache->GetFont("f");
    for (const Glyph& glyph : c.glyphs) {
      SCOPED_TRACE(glyph.code);
      EXPECT_TRUE(font.HasGlyph(glyph.code));
      EXPECT_EQ(glyph.rect, font.GetGlyph(glyph.code).rect);
      EXPECT_FLOAT_EQ(0.0f, font.GetGlyph(glyph.code).offset);
      EXPECT_FLOAT_EQ(0.0f, font.GetGlyph(glyph.code).advance);
    }
    for (unsigned code : c.missing) {
      SCOPED_TRACE(code);
      EXPECT_FALSE(font.HasGlyph(code));
      EXPECT_EQ(font.unknown_glyph.rect, font.GetGlyph(code).rect);
    }
    const size_t high = static_cast<size_t>(
        std::count_if(c.glyphs.begin(), c.glyphs.end(), [](const Glyph& glyph) { return glyph.code > 255; }));
    EXPECT_EQ(high, font.extra.size());
  }
}

TEST_F(CFontCacheTest, UnknownLetterFillsTheSlotsTheFontLacks) {
  AddScript("fonts.xml",
            R"(<Font alias="f" texture="fonts/main.png" unknown_letter="63">)" +
                Line(R"(y_bottom="16" x_right="15")", R"(<Letter char="A" pos_x="0"/><Letter char="?" pos_x="8"/>)") +
                "</Font>");
  const auto cache = MakeCache("fonts.xml");
  const FontData& font = cache->GetFont("f");
  EXPECT_EQ(core::rect(8, 0, 15, 16), font.unknown_glyph.rect);
  EXPECT_FLOAT_EQ(7.0f / 16.0f, font.unknown_glyph.aspect);
  EXPECT_FALSE(font.HasGlyph('Z'));
  EXPECT_EQ(core::rect(8, 0, 15, 16), font.GetGlyph('Z').rect);
  EXPECT_EQ(core::rect(8, 0, 15, 16), font.GetGlyph(0x416).rect);
  EXPECT_EQ(core::rect(0, 0, 7, 16), font.GetGlyph('A').rect);
  EXPECT_TRUE(Debugs().empty());
}

TEST_F(CFontCacheTest, TrackingAndSpacingDefaultToTheScriptsValues) {
  AddScript("fonts.xml", R"(<Font alias="plain" texture="fonts/main.png"/>)"
                         R"(<Font alias="set" texture="fonts/main.png" tracking="2.5" spacing="1.25"/>)");
  const auto cache = MakeCache("fonts.xml");
  EXPECT_FLOAT_EQ(1.0f, cache->GetFont("plain").tracking);
  EXPECT_FLOAT_EQ(0.0f, cache->GetFont("plain").spacing);
  EXPECT_FLOAT_EQ(2.5f, cache->GetFont("set").tracking);
  EXPECT_FLOAT_EQ(1.25f, cache->GetFont("set").spacing);
}

TEST_F(CFontCacheTest, MissingTextureAndUnknownLetterAreLoggedOnceEach) {
  AddScript("fonts.xml", R"(<Font alias="bad"/>)"
                         R"(<Font alias="plain" texture="fonts/main.png"/>)"
                         R"(<Font alias="good" texture="fonts/main.png" unknown_letter="63"/>)"
                         R"(<Font texture="fonts/main.png"/>)");
  const auto cache = MakeCache("fonts.xml");
  EXPECT_EQ((std::vector<std::string>{"Error: font bad texture not defined."}), Warnings());
  EXPECT_EQ((std::vector<std::string>{"Warning: font plain unknown symbol not defined."}), Debugs());
  EXPECT_FALSE(cache->GetFont("bad").texture);
  EXPECT_TRUE(cache->GetFont("plain").texture);
  EXPECT_TRUE(cache->GetFont("good").texture);
}

TEST_F(CFontCacheTest, LaterOfTwoEqualAliasesWins) {
  AddScript("a.xml", R"(<Font alias="f" texture="fonts/main.png" tracking="1"/>)"
                     R"(<Font alias="f" texture="fonts/main.png" tracking="2"/>)");
  AddScript("b.xml", R"(<Font alias="f" texture="fonts/other.png" tracking="3"/>)"
                     R"(<Font alias="f"/>)");  // dropped: the definition before it stays
  const auto cache = MakeCache();
  const unsigned a = cache->LoadScript("a.xml");
  EXPECT_FLOAT_EQ(2.0f, cache->GetFont("f").tracking);
  const texture_ptr first = cache->GetFont("f").texture;
  ASSERT_TRUE(first);
  const int held = first->AddRef() - 1;
  first->Release();

  cache->LoadScript("b.xml");
  EXPECT_EQ(held - 1, first->AddRef() - 1) << "the replaced entry released its texture";
  first->Release();
  const FontData& font = cache->GetFont("f");
  EXPECT_FLOAT_EQ(3.0f, font.tracking);
  ASSERT_TRUE(font.texture);
  EXPECT_EQ("fonts/other.png", font.texture->GetName());

  // The alias now belongs to the second script.
  EXPECT_TRUE(cache->UnloadScript(a));
  EXPECT_FLOAT_EQ(3.0f, cache->GetFont("f").tracking);
  EXPECT_TRUE(cache->UnloadScript("B.XML"));
  EXPECT_FALSE(cache->GetFont("f").texture);
}

TEST_F(CFontCacheTest, UnknownAliasGivesAnEmptyFontAndLoadsNothing) {
  AddScript("fonts.xml", R"(<Font alias="f" texture="fonts/main.png" tracking="2"/>)");
  const auto cache = MakeCache("fonts.xml");
  ClearReads();
  for (const char* alias : {static_cast<const char*>(nullptr), "", "nosuch", "F"}) {
    SCOPED_TRACE(alias ? alias : "(null)");
    const FontData& font = cache->GetFont(alias);
    EXPECT_FALSE(font.texture);
    EXPECT_FLOAT_EQ(0.0f, font.tracking);
    EXPECT_FLOAT_EQ(1.0f, font.spacing);
    EXPECT_TRUE(font.extra.empty());
    EXPECT_FALSE(font.HasGlyph(32));
  }
  EXPECT_TRUE(Reads().empty());
  EXPECT_EQ(0, TextureCreations());
}

TEST_F(CFontCacheTest, TextureIsLoadedOnFirstUseAndKept) {
  AddScript("fonts.xml", R"(<Font alias="f" texture="fonts/main.png"/>)");
  const auto cache = MakeCache("fonts.xml");
  EXPECT_EQ(0, TextureCreations());
  const FontData& font = cache->GetFont(std::string("f"));
  ASSERT_TRUE(font.texture);
  EXPECT_EQ(64, font.texture->GetImageWidth());
  EXPECT_EQ(&font, &cache->GetFont("f"));
  EXPECT_EQ(1, TextureReads("fonts/main.png"));
  // Taken from the texture cache under the plain file key: no mipmaps, no grey copy.
  EXPECT_EQ(font.texture, textures.GetTexture("fonts/main.png", 0));
  EXPECT_FALSE(font.texture->IsGray());
}

TEST_F(CFontCacheTest, TextureMayBeATextureCacheAlias) {
  AddScript("textures.xml", R"(<Texture alias="letters" file="Fonts\Main.png"/>)");
  AddScript("fonts.xml", R"(<Font alias="f" texture="letters"/>)");
  textures.LoadScript("textures.xml");
  const auto cache = MakeCache("fonts.xml");
  const FontData& font = cache->GetFont("f");
  ASSERT_TRUE(font.texture);
  EXPECT_EQ(font.texture, textures.GetTexture("letters", 0));
  EXPECT_EQ(1, TextureReads("fonts/main.png"));
}

TEST_F(CFontCacheTest, TextureThatFailsIsTriedAgainOnEveryLookup) {
  AddScript("fonts.xml", R"(<Font alias="f" texture="fonts/gone.png" unknown_letter="65">)" +
                             Line(R"(y_bottom="8" x_right="7")", R"(<Letter char="A" pos_x="0"/>)") + "</Font>");
  const auto cache = MakeCache("fonts.xml");
  for (int lookup = 1; lookup <= 3; ++lookup) {
    const FontData& font = cache->GetFont("f");
    EXPECT_FALSE(font.texture);
    EXPECT_TRUE(font.HasGlyph('A'));
    EXPECT_EQ(lookup, TextureReads("fonts/gone.png"));
  }
  // Once the file is there, the next lookup gets it.
  AddPng("fonts/gone.png", 8, 8);
  EXPECT_TRUE(cache->GetFont("f").texture);
  EXPECT_TRUE(cache->Precache(nullptr));
  EXPECT_EQ(4, TextureReads("fonts/gone.png"));
}

TEST_F(CFontCacheTest, PrecacheLoadsTheTexturesOfOneScriptOrOfAll) {
  AddScript("a.xml", R"(<Font alias="a" texture="fonts/main.png"/>)");
  AddScript("b.xml", R"(<Font alias="b" texture="fonts/other.png"/><Font alias="c" texture="fonts/gone.png"/>)");
  const auto cache = MakeCache();
  cache->LoadScript("a.xml");
  cache->LoadScript("b.xml");

  EXPECT_FALSE(cache->Precache("nosuch.xml"));
  EXPECT_FALSE(cache->Precache(""));
  EXPECT_EQ(0, TextureReads("fonts/other.png"));

  EXPECT_TRUE(cache->Precache("B.XML"));
  EXPECT_EQ(0, TextureReads("fonts/main.png"));
  EXPECT_EQ(1, TextureReads("fonts/other.png"));
  EXPECT_EQ(1, TextureReads("fonts/gone.png"));

  EXPECT_TRUE(cache->Precache(nullptr));
  EXPECT_EQ(1, TextureReads("fonts/main.png"));
  EXPECT_EQ(1, TextureReads("fonts/other.png")) << "a loaded texture is not loaded again";
  EXPECT_EQ(2, TextureReads("fonts/gone.png")) << "a failed one is tried again";
  ClearReads();
  EXPECT_TRUE(cache->GetFont("a").texture);
  EXPECT_TRUE(cache->GetFont("b").texture);
  EXPECT_EQ(0, TextureReads("fonts/main.png") + TextureReads("fonts/other.png"));
}

TEST_F(CFontCacheTest, ConstructionLoadsAndPrecachesItsScript) {
  AddScript("fonts.xml", R"(<Font alias="f" texture="fonts/main.png"/>)");
  {
    const auto cache = MakeCache("Fonts.XML", true);
    EXPECT_EQ((std::vector<std::string>{"Font cache creating..."}), FontTraces());
    EXPECT_EQ(1, TextureReads("fonts/main.png"));
    EXPECT_TRUE(cache->GetFont("f").texture);
    EXPECT_EQ(1, TextureReads("fonts/main.png"));
    EXPECT_TRUE(cache->PurgeUnused(nullptr));
  }
  EXPECT_EQ((std::vector<std::string>{"Font cache creating...", "Font cache destroying..."}), FontTraces());

  log->Clear();
  ClearReads();
  const auto empty = MakeCache("", true);
  EXPECT_TRUE(Reads().empty());
  EXPECT_FALSE(empty->UnloadScript(1u));
}

TEST_F(CFontCacheTest, UnloadAndClearRemoveTheScriptsFonts) {
  AddScript("a.xml", R"(<Font alias="a" texture="fonts/main.png"/>)");
  AddScript("b.xml", R"(<Font alias="b" texture="fonts/other.png"/>)");
  const auto cache = MakeCache();
  EXPECT_EQ(0u, cache->LoadScript(nullptr));
  EXPECT_EQ(0u, cache->LoadScript(""));
  EXPECT_EQ(1u, cache->LoadScript("a.xml"));
  EXPECT_EQ(2u, cache->LoadScript("b.xml"));
  EXPECT_EQ(3u, cache->LoadScript("gone.xml")) << "a script without a document keeps its index";

  EXPECT_FALSE(cache->UnloadScript(0u));
  EXPECT_FALSE(cache->UnloadScript(9u));
  EXPECT_FALSE(cache->UnloadScript(static_cast<const char*>(nullptr)));
  EXPECT_FALSE(cache->UnloadScript("nosuch.xml"));
  EXPECT_TRUE(cache->UnloadScript(1u));
  EXPECT_FALSE(cache->UnloadScript(1u));
  EXPECT_FALSE(cache->GetFont("a").texture);
  EXPECT_TRUE(cache->GetFont("b").texture);
  EXPECT_EQ(1u, cache->LoadScript("a.xml")) << "the freed index is reused";
  EXPECT_TRUE(cache->GetFont("a").texture);
  EXPECT_TRUE(cache->UnloadScript("GONE.XML"));

  cache->Clear();
  EXPECT_FALSE(cache->GetFont("a").texture);
  EXPECT_FALSE(cache->GetFont("b").texture);
  EXPECT_FALSE(cache->UnloadScript("b.xml"));
  EXPECT_EQ(1u, cache->LoadScript("b.xml"));
  EXPECT_TRUE(cache->GetFont("b").texture);
}

TEST_F(CFontCacheTest, HolderOfAFontsTextureKeepsItAfterUnload) {
  AddScript("fonts.xml", R"(<Font alias="f" texture="fonts/main.png"/>)");
  const auto cache = MakeCache("fonts.xml");
  const texture_ptr held = cache->GetFont("f").texture;
  ASSERT_TRUE(held);
  EXPECT_TRUE(cache->UnloadScript("fonts.xml"));
  EXPECT_EQ(64, held->GetImageWidth());
}

TEST_F(CFontCacheTest, IncludesAreNotFollowed) {
  AddScript("fonts.xml", R"(<Include file="more.xml"/><Font alias="own" texture="fonts/main.png"/>)");
  AddScript("more.xml", R"(<Font alias="included" texture="fonts/main.png"/>)");
  const auto cache = MakeCache("fonts.xml");
  EXPECT_TRUE(cache->GetFont("own").texture);
  EXPECT_FALSE(cache->GetFont("included").texture);
  EXPECT_EQ(0, static_cast<int>(std::count(Reads().begin(), Reads().end(), "more.xml")));
}

TEST_F(CFontCacheTest, HundredsOfLettersInOneLine) {
  // Codes 32 to 431, four texels each, so the last 176 go into the map.
  std::string letters;
  for (int i = 0; i < 400; ++i)
    letters += "<Letter ascii=\"" + std::to_string(32 + i) + "\" pos_x=\"" + std::to_string(4 * i) + "\"/>";
  AddScript("fonts.xml", R"(<Font alias="f" texture="fonts/main.png">)" +
                             Line(R"(y_bottom="8" x_right="1599")", letters) + "</Font>");
  const auto cache = MakeCache("fonts.xml");
  const FontData& font = cache->GetFont("f");
  for (int i = 0; i < 400; ++i) {
    const unsigned code = static_cast<unsigned>(32 + i);
    ASSERT_TRUE(font.HasGlyph(code)) << code;
    ASSERT_EQ(core::rect(4.0f * i, 0, 4.0f * i + 3, 8), font.GetGlyph(code).rect) << code;
  }
  EXPECT_EQ(176u, font.extra.size());
}

// Hand-edited scripts: every attribute given each bad value in turn must load without a
// crash or a sanitizer report, and hold no more glyphs than the script has letters.
TEST_F(CFontCacheTest, BadAttributeValuesLoadSafely) {
  const std::vector<std::string> values = {"", "x", "-1", "1e30", "99999999", "-2147483648", std::string(300, 'q')};
  const struct {
    const char* element;
    std::vector<const char*> attributes;
  } elements[] = {
      {"Font", {"alias", "texture", "tracking", "spacing", "unknown_letter"}},
      {"Line", {"y_top", "y_bottom", "x_right"}},
      {"Letter", {"ascii", "char", "pos_x"}},
  };
  int round = 0;
  for (const auto& element : elements) {
    for (const char* attribute : element.attributes) {
      for (const std::string& value : values) {
        SCOPED_TRACE(std::string(element.element) + " " + attribute + "=\"" + value + "\"");
        auto with = [&](const char* name, const std::string& normal) {
          return std::string(" ") + name + "=\"" + (attribute == std::string(name) ? value : normal) + "\"";
        };
        const std::string script = "<Font" + with("alias", "f") + with("texture", "fonts/main.png") +
                                   with("tracking", "1") + with("spacing", "0") + with("unknown_letter", "65") +
                                   "><Line" + with("y_top", "0") + with("y_bottom", "8") + with("x_right", "20") +
                                   "><Letter" + with("ascii", "65") + with("char", "C") + with("pos_x", "0") +
                                   "/><Letter" + with("ascii", "66") + with("char", "D") + with("pos_x", "10") +
                                   "/></Line></Font>";
        const std::string file = "bad" + std::to_string(round++) + ".xml";
        AddScript(file, script);
        const auto cache = MakeCache(file.c_str(), true);
        const FontData& font = cache->GetFont("f");
        EXPECT_LE(font.extra.size(), 2u);
      }
    }
  }
}

}  // namespace
}  // namespace zant::test
