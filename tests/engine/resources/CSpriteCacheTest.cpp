/*
 * Exercises CSpriteCache on top of the real XML, texture and render-state caches. Loading a script
 * stores descriptions without touching textures; the first GetSprite, or Precache, fetches the
 * texture and then lays out grid frames, because the layout depends on the texture's width. Most
 * tests write a script, load it, look a sprite up and compare the description or the number of
 * textures created on the device. The remaining ones follow ownership: which script an alias
 * belongs to, and who still holds a texture when the caches are purged.
 */
#include "resources/caches/impl/CSpriteCache.h"

#include "resources/caches/impl/CRenderStateCache.h"
#include "resources/caches/impl/CTextureCache.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CacheFixture.h"

namespace zant::test {
namespace {

using resources_impl::CSpriteCache;

// Turns a frame into one line so that whole lists can be compared and printed. The stored right
// and bottom edges become width and height: edges 10, 20, 40, 60 read "10,20 30x40". %g keeps six
// significant digits, so a sixtieth of a second shows as 0.0166667.
std::string Describe(const SpriteFrame& frame) {
  char text[128];
  std::snprintf(text, sizeof text, "%g,%g %gx%g +%g,%g %gs", frame.source_rect.left, frame.source_rect.top,
                frame.source_rect.right - frame.source_rect.left, frame.source_rect.bottom - frame.source_rect.top,
                frame.offset.x, frame.offset.y, frame.duration);
  return text;
}

std::vector<std::string> Describe(const std::vector<SpriteFrame>& frames) {
  std::vector<std::string> lines;
  for (const SpriteFrame& frame : frames) lines.push_back(Describe(frame));
  return lines;
}

// The sprite cache over the real XML, texture and render-state caches.
class SpriteCacheTest : public CacheFixture {
protected:
  // The sheet has power-of-two sides. The other image is 300 wide on purpose: its texture is
  // padded to 512, which the layout and size tests depend on.
  explicit SpriteCacheTest(const GraphicsDesc& desc = GraphicsDesc()) : CacheFixture(desc) {
    AddPng("sheet.png", 256, 64);
    AddPng("wide.png", 300, 32);
  }

  std::unique_ptr<CSpriteCache> MakeCache(const char* script = nullptr, bool precache = false,
                                          float time_base = 60.0f) {
    // The pointers handed over share the fixture's _alive flag, which stays true, so the cache
    // sees its three partners as living throughout.
    return std::make_unique<CSpriteCache>(script, precache, time_base, XmlPtr(),
                                          core::singleton_ptr<IRenderStateCache>(&render_states, &_alive),
                                          core::singleton_ptr<ITextureCache>(&textures, &_alive));
  }

  // One Sprite element (alias "s") in its own script, looked up.
  const SpriteDesc& ReadOne(CSpriteCache& cache, const std::string& element) {
    AddScript("one.xml", element);
    xml.Clear();  // each case rewrites the file
    cache.LoadScript("one.xml");
    return cache.GetSprite("s");
  }

  core::singleton_ptr<IXmlCache> XmlPtr() { return core::singleton_ptr<IXmlCache>(&xml, &_alive); }

private:
  // Declared before the two caches because members are initialised in this order, and XmlPtr, used
  // in their initialisers, takes the address of this flag. It also outlives them, since
  // destruction runs backwards.
  bool _alive = true;

protected:
  resources_impl::CTextureCache textures{nullptr, false, XmlPtr()};
  resources_impl::CRenderStateCache render_states{XmlPtr(), nullptr};
};

TEST_F(SpriteCacheTest, FramesOfGridsFramesAndDurations) {
  // The expected frames are lines as made by Describe. The warnings are compared as a full list,
  // so an empty list asserts that the case is silent.
  struct Case {
    const char* name;
    std::string element;
    std::vector<std::string> frames;
    std::vector<std::string> warnings;
  };
  // The tag is left open so that a case can add its own attributes and children.
  const std::string sheet = R"(<Sprite alias="s" texture="sheet.png" )";
  // A row ends after frames_in_row frames or when the next one would cross the texture's right
  // edge, and the next row starts at x 0. From x 100 with width 64 the frames stand at 100 and
  // 164; the third would end at 292, past 256, so it moves to 0,32. Durations come from
  // ticks_per_frame over the time base (3 / 60 = 0.05), else from 1 / fps, else one tick. Frame
  // children replace the grid; one without ticks takes the sprite's duration.
  const std::vector<Case> cases = {
      {"grid 8 x 4 on 256 texels",
       sheet + R"(rect="0 0 64 32" frames="8" frames_in_row="4"/>)",
       {"0,0 64x32 +0,0 0.0166667s", "64,0 64x32 +0,0 0.0166667s", "128,0 64x32 +0,0 0.0166667s",
        "192,0 64x32 +0,0 0.0166667s", "0,32 64x32 +0,0 0.0166667s", "64,32 64x32 +0,0 0.0166667s",
        "128,32 64x32 +0,0 0.0166667s", "192,32 64x32 +0,0 0.0166667s"},
       {}},
      {"a rect at x 100 continues the next row at 0",
       sheet + R"(rect="100 0 64 32" frames="4" frames_in_row="8"/>)",
       {"100,0 64x32 +0,0 0.0166667s", "164,0 64x32 +0,0 0.0166667s", "0,32 64x32 +0,0 0.0166667s",
        "64,32 64x32 +0,0 0.0166667s"},
       {}},
      {"frames 0", sheet + R"(rect="0 0 64 32" frames="0"/>)", {}, {}},
      {"frames negative", sheet + R"(rect="0 0 64 32" frames="-3"/>)", {}, {}},
      {"missing frames_in_row acts as 1",
       sheet + R"(rect="0 0 32 16" frames="3"/>)",
       {"0,0 32x16 +0,0 0.0166667s", "0,16 32x16 +0,0 0.0166667s", "0,32 32x16 +0,0 0.0166667s"},
       {}},
      {"frames_in_row 0 acts as 1",
       sheet + R"(rect="0 0 32 16" frames="2" frames_in_row="0"/>)",
       {"0,0 32x16 +0,0 0.0166667s", "0,16 32x16 +0,0 0.0166667s"},
       {}},
      {"a 300-texel image wraps at its padded 512",
       R"(<Sprite alias="s" texture="wide.png" rect="0 0 100 32" frames="6" frames_in_row="100"/>)",
       {"0,0 100x32 +0,0 0.0166667s", "100,0 100x32 +0,0 0.0166667s", "200,0 100x32 +0,0 0.0166667s",
        "300,0 100x32 +0,0 0.0166667s", "400,0 100x32 +0,0 0.0166667s", "0,32 100x32 +0,0 0.0166667s"},
       {}},
      {"fps 0 is ignored", sheet + R"(frames="1" fps="0"/>)", {"0,0 0x0 +0,0 0.0166667s"}, {}},
      {"fps 10", sheet + R"(frames="1" fps="10"/>)", {"0,0 0x0 +0,0 0.1s"}, {}},
      {"ticks_per_frame 3 wins over fps",
       sheet + R"(frames="1" fps="10" ticks_per_frame="3"/>)",
       {"0,0 0x0 +0,0 0.05s"},
       {}},
      {"ticks_per_frame 0 is ignored",
       sheet + R"(frames="1" fps="10" ticks_per_frame="0"/>)",
       {"0,0 0x0 +0,0 0.1s"},
       {}},
      {"fps -1 is kept as read", sheet + R"(frames="1" fps="-1"/>)", {"0,0 0x0 +0,0 -1s"}, {}},
      {"Frame children override frames",
       sheet + R"(rect="0 0 64 32" frames="8" fps="10"><Frame rect="10 20 30 40" offset="1 2"/>)"
               R"(<Frame rect="0 0 5 5" ticks="3"/><Frame ticks="0"/></Sprite>)",
       {"10,20 30x40 +1,2 0.1s", "0,0 5x5 +0,0 0.05s", "0,0 0x0 +0,0 0s"},
       {}},
      {"frames above 4096 give no frames",
       sheet + R"(rect="0 0 1 1" frames="1000000"/>)",
       {},
       {"Error: sprite 's' asks for 1000000 grid frames, more than 4096; no frames made."}},
      {"4096 frames are laid out",
       sheet + R"(rect="0 0 0 0" frames="4096"/>)",
       std::vector<std::string>(4096, "0,0 0x0 +0,0 0.0166667s"),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Warnings are checked per case, so those of the previous case have to go.
    log->Clear();
    auto cache = MakeCache();
    // The lookup stands before the warning check because reading the sprite is what produces the
    // warnings.
    EXPECT_EQ(c.frames, Describe(ReadOne(*cache, c.element).frames));
    EXPECT_EQ(c.warnings, Warnings());
  }
}

TEST_F(SpriteCacheTest, TimeBaseOfZeroMeansSixty) {
  struct Case {
    float time_base;
    const char* frames;
  };
  // Three ticks last 3 / 60 = 0.05 s when the base is 0, the same as for 60, and 3 / 30 = 0.1 s
  // for 30. Without the substitute the duration would be a division by zero.
  for (const Case& c : {Case{0.0f, "0,0 0x0 +0,0 0.05s"}, Case{30.0f, "0,0 0x0 +0,0 0.1s"}}) {
    SCOPED_TRACE(c.time_base);
    auto cache = MakeCache(nullptr, false, c.time_base);
    const SpriteDesc& desc =
        ReadOne(*cache, R"(<Sprite alias="s" texture="sheet.png" frames="1" ticks_per_frame="3"/>)");
    EXPECT_EQ(std::vector<std::string>{c.frames}, Describe(desc.frames));
  }
}

TEST_F(SpriteCacheTest, LooksOfTheDescription) {
  // The expected values appear in this order in the table below; the colour and z are those shared
  // by the quad's vertices.
  struct Case {
    const char* name;
    std::string attributes;
    core::rect rect;
    core::vec2 hot_spot;
    uint32_t colour;
    float z;
    int flags;
    std::vector<core::vec2> bound;
    int ani_mode;
    int loops;
    int start_frame;
  };
  // A rect is given as x, y, width, height, so "1 2 30 40" ends at 31, 42. In flags, 4 is set by
  // default, h_flip adds 1 and v_flip adds 2; only "1" and lower-case "true" switch them on here,
  // hence 6 for the mixed pair. A bound starts with its point count: too few numbers or two extra
  // ones empty it, a single extra is tolerated. In the last case FINITELOOP overrides LOOP, and
  // the lower-case "loop" is not recognised, or it would have won as the later one.
  const std::vector<Case> cases = {
      {"defaults", "", {}, {}, 0xFFFFFFFF, 0.5f, 4, {}, 0, 1, 0},
      {"every attribute",
       R"(rect="1 2 30 40" hot_spot="5 6" color="0x80FF0000" zorder="0.25" h_flip="1" v_flip="1" )"
       R"(bound="2 0 0, 10 10" ani_mode="LOOP|AUTOSTART" loops="3" start_frame="2")",
       {1, 2, 31, 42},
       {5, 6},
       0x80FF0000,
       0.25f,
       7,
       {{0, 0}, {10, 10}},
       0x48,
       3,
       2},
      {"a colour without x reads as decimal", R"(color="FFFFFFFF")", {}, {}, 0, 0.5f, 4, {}, 0, 1, 0},
      {"True is false", R"(h_flip="True" v_flip="true")", {}, {}, 0xFFFFFFFF, 0.5f, 6, {}, 0, 1, 0},
      {"a rect of three numbers is all zeros", R"(rect="1 2 3")", {}, {}, 0xFFFFFFFF, 0.5f, 4, {}, 0, 1, 0},
      {"bound announcing two points with one pair", R"(bound="2 1 1")", {}, {}, 0xFFFFFFFF, 0.5f, 4, {}, 0, 1, 0},
      {"bound of count 0", R"(bound="0")", {}, {}, 0xFFFFFFFF, 0.5f, 4, {}, 0, 1, 0},
      {"bound of a negative count", R"(bound="-1 1 1")", {}, {}, 0xFFFFFFFF, 0.5f, 4, {}, 0, 1, 0},
      {"bound with one surplus piece", R"(bound="1 3 4 5")", {}, {}, 0xFFFFFFFF, 0.5f, 4, {{3, 4}}, 0, 1, 0},
      {"bound with two surplus pieces", R"(bound="1 3 4 5 6")", {}, {}, 0xFFFFFFFF, 0.5f, 4, {}, 0, 1, 0},
      {"later flag of a pair wins", R"(ani_mode="LOOP,FINITELOOP loop")", {}, {}, 0xFFFFFFFF, 0.5f, 4, {}, 4, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto cache = MakeCache();
    const SpriteDesc& desc = ReadOne(*cache, R"(<Sprite alias="s" texture="sheet.png" )" + c.attributes + "/>");
    EXPECT_EQ(c.rect, desc.source_rect);
    EXPECT_EQ(c.hot_spot, desc.hot_spot);
    for (const BatchVertex& vertex : desc.quad.vertices) {
      EXPECT_EQ(c.colour, vertex.colour);
      EXPECT_EQ(c.z, vertex.z);
      // Positions and texture coordinates are still zero: the description sets just colour and
      // depth on the vertices.
      EXPECT_EQ(0.0f, vertex.x + vertex.y + vertex.u + vertex.v);
    }
    EXPECT_EQ(c.flags, desc.flags);
    EXPECT_EQ(c.bound, desc.bound);
    EXPECT_EQ(c.ani_mode, desc.ani_mode);
    EXPECT_EQ(c.loops, desc.loops);
    EXPECT_EQ(c.start_frame, desc.start_frame);
    // State 1 is the default, used when no render_mode is given.
    EXPECT_EQ(1, desc.quad.render_state);
  }
}

TEST_F(SpriteCacheTest, UnknownAliasesAnswerTheDefaultDescription) {
  auto cache = MakeCache();
  // The cast gives the list one element type; a bare nullptr would stop the compiler from deducing
  // it.
  for (const char* alias : {static_cast<const char*>(nullptr), "", "nosuch"}) {
    const SpriteDesc& desc = cache->GetSprite(alias);
    // The default description differs from a sprite read without attributes: 0 loops instead of 1,
    // and flags 0 instead of 4.
    EXPECT_EQ(0, desc.loops);
    EXPECT_FALSE(desc.quad.texture);
    EXPECT_EQ(1, desc.quad.render_state);
    EXPECT_EQ(0.5f, desc.quad.vertices[2].z);
    EXPECT_EQ(0xFFFFFFFFu, desc.quad.vertices[2].colour);
    EXPECT_EQ(0, desc.flags);
    EXPECT_FALSE(cache->HasSprite(alias));
  }
  // An unknown alias is not tried as a texture name, so the device is not asked for anything.
  EXPECT_EQ(0, TextureCreations());
}

TEST_F(SpriteCacheTest, TextureIsLoadedOnFirstLookupWithItsDeviceSize) {
  AddScript("s.xml", R"(<Sprite alias="a" texture="wide.png" rect="0 0 10 10"/>)");
  auto cache = MakeCache("s.xml");
  // Reading the script must not load textures; that is left to the lookup.
  EXPECT_EQ(0, TextureCreations());
  EXPECT_TRUE(cache->HasSprite("a"));
  EXPECT_TRUE(cache->HasSprite(std::string("a")));
  const SpriteDesc& desc = cache->GetSprite(std::string("a"));
  ASSERT_TRUE(desc.quad.texture);
  // The size is that of the device texture, padded from 300 to 512, not that of the image. Grid
  // frames wrap at this width.
  EXPECT_EQ(core::vec2(512, 32), desc.texture_size);
  EXPECT_EQ(1, TextureCreations());
  // The same address shows that the lookup returns the stored description, not a fresh one.
  EXPECT_EQ(&desc, &cache->GetSprite("a"));
  EXPECT_EQ(1, TextureCreations());
}

TEST_F(SpriteCacheTest, MissingTextureLeavesNoTextureAndIsTriedAgain) {
  AddScript("s.xml", R"(<Sprite alias="a" texture="later.png" rect="0 0 8 8" frames="2" frames_in_row="2"/>)");
  auto cache = MakeCache("s.xml");
  const SpriteDesc& missing = cache->GetSprite("a");
  EXPECT_FALSE(missing.quad.texture);
  EXPECT_EQ(core::vec2(), missing.texture_size);
  // Two frames are requested, but without a texture there is no width to lay them out against, so
  // the list stays empty.
  EXPECT_TRUE(missing.frames.empty());

  AddPng("later.png", 16, 16);
  // The failure is not remembered: once the image exists, the next lookup loads it and makes the
  // frames.
  const SpriteDesc& found = cache->GetSprite("a");
  EXPECT_TRUE(found.quad.texture);
  EXPECT_EQ((std::vector<std::string>{"0,0 8x8 +0,0 0.0166667s", "8,0 8x8 +0,0 0.0166667s"}), Describe(found.frames));
}

TEST_F(SpriteCacheTest, ElementsWithoutAliasOrTextureAreDropped) {
  // The rejected ones lack an alias, have an empty alias, have no texture, have an empty texture,
  // or sit in a Texture whose own alias is empty.
  AddScript("s.xml", R"(<Sprite texture="sheet.png"/><Sprite alias="" texture="sheet.png"/><Sprite alias="bare"/>)"
                     R"(<Sprite alias="empty" texture=""/><Texture alias=""><Sprite alias="nameless"/></Texture>)"
                     R"(<Sprite alias="kept" texture="sheet.png"/>)");
  auto cache = MakeCache("s.xml");
  for (const char* alias : {"bare", "empty", "nameless"}) EXPECT_FALSE(cache->HasSprite(alias)) << alias;
  EXPECT_TRUE(cache->HasSprite("kept"));
  // Dropping an element is silent, so a sprite lost to a missing attribute shows up only through
  // HasSprite.
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(SpriteCacheTest, GroupedSpritesDefaultToTheirTextureAndAreReadAfterTopLevelOnes) {
  AddPng("other.png", 64, 64);
  AddScript("s.xml",
            R"(<Texture alias="other.png"><Sprite alias="dup" rect="0 0 1 1"/>)"
            R"(<Sprite alias="own" texture="sheet.png"/></Texture>)"
            R"(<Sprite alias="dup" texture="sheet.png" rect="0 0 2 2"/><Sprite alias="top" texture="sheet.png"/>)");
  auto cache = MakeCache("s.xml");
  // The grouped definition of "dup" comes later although it stands first in the file.
  const SpriteDesc& dup = cache->GetSprite("dup");
  // The 1 x 1 rect and the 64 x 64 texture both come from the grouped definition, so the two
  // definitions are not mixed.
  EXPECT_EQ(core::rect(0, 0, 1, 1), dup.source_rect);
  EXPECT_EQ(core::vec2(64, 64), dup.texture_size);
  EXPECT_EQ(core::vec2(256, 64), cache->GetSprite("own").texture_size);
  EXPECT_EQ(core::vec2(256, 64), cache->GetSprite("top").texture_size);
}

TEST_F(SpriteCacheTest, IncludesAreReadFirstAndTheirSpritesBelongToTheScript) {
  AddScript("main.xml", R"(<Include file="Sub\More.xml"/><Sprite alias="both" texture="sheet.png" rect="0 0 2 2"/>)");
  // This script includes its own includer. The loop is cut at that point with an error, and the
  // rest of both files is still read.
  AddScript("sub/more.xml", R"(<Sprite alias="both" texture="sheet.png" rect="0 0 1 1"/>)"
                            R"(<Sprite alias="included" texture="sheet.png"/><Include file="main.xml"/>)");
  auto cache = MakeCache();
  const unsigned index = cache->LoadScript("main.xml");
  EXPECT_EQ(1u, index);
  // The 2 x 2 rect is the including script's own: its elements are read after the include and
  // replace those of the same alias.
  EXPECT_EQ(core::rect(0, 0, 2, 2), cache->GetSprite("both").source_rect);
  EXPECT_TRUE(cache->HasSprite("included"));
  EXPECT_EQ((std::vector<std::string>{
                "Error: script 'sub/more.xml' includes 'main.xml', which is already being read; include ignored."}),
            Warnings());
  // Included sprites carry the index of main.xml, so one unload removes them too; sub/more.xml has
  // no index of its own.
  EXPECT_TRUE(cache->UnloadScript(index));
  EXPECT_FALSE(cache->HasSprite("included"));
  EXPECT_FALSE(cache->HasSprite("both"));
}

TEST_F(SpriteCacheTest, RedefinitionReplacesTheEntryAndMovesItToTheNewScript) {
  AddPng("other.png", 64, 64);
  AddScript("first.xml", R"(<Sprite alias="a" texture="sheet.png" rect="0 0 8 8" frames="2" frames_in_row="2" )"
                         R"(bound="1 1 1" loops="5"/><Sprite alias="only_first" texture="sheet.png"/>)");
  AddScript("second.xml", R"(<Sprite alias="a" texture="other.png" rect="0 0 4 4"/>)");
  auto cache = MakeCache("first.xml");
  // Copied as a pointer, not as a reference into the description, because the redefinition below
  // overwrites that entry. The copy also keeps the old texture alive for the comparison.
  const texture_ptr old_texture = cache->GetSprite("a").quad.texture;
  ASSERT_TRUE(old_texture);
  EXPECT_EQ(2u, cache->LoadScript("second.xml"));

  const SpriteDesc& desc = cache->GetSprite("a");
  EXPECT_NE(old_texture, desc.quad.texture);
  EXPECT_EQ(core::vec2(64, 64), desc.texture_size);
  EXPECT_EQ(core::rect(0, 0, 4, 4), desc.source_rect);
  // Nothing carries over from the first definition: its frames, bound and loop count of 5 give way
  // to the defaults.
  EXPECT_TRUE(desc.frames.empty());
  EXPECT_TRUE(desc.bound.empty());
  EXPECT_EQ(1, desc.loops);

  // "a" now belongs to the second script.
  EXPECT_TRUE(cache->UnloadScript("FIRST.XML"));
  EXPECT_FALSE(cache->HasSprite("only_first"));
  EXPECT_TRUE(cache->HasSprite("a"));
  EXPECT_TRUE(cache->UnloadScript(2u));
  EXPECT_FALSE(cache->HasSprite("a"));
}

TEST_F(SpriteCacheTest, UnloadAndClear) {
  AddScript("a.xml", R"(<Sprite alias="a" texture="sheet.png"/>)");
  AddScript("b.xml", R"(<Sprite alias="b" texture="sheet.png"/>)");
  AddScript("c.xml", R"(<Sprite alias="c" texture="sheet.png"/>)");
  auto cache = MakeCache();
  EXPECT_EQ(0u, cache->LoadScript(nullptr));
  EXPECT_EQ(0u, cache->LoadScript(""));
  // Index 0 is what LoadScript returns for a refused name, so unloading it must fail.
  EXPECT_FALSE(cache->UnloadScript(0u));
  EXPECT_FALSE(cache->UnloadScript(static_cast<const char*>(nullptr)));
  EXPECT_EQ(1u, cache->LoadScript("a.xml"));
  EXPECT_EQ(2u, cache->LoadScript("b.xml"));
  EXPECT_TRUE(cache->UnloadScript(1u));
  // A slot can be unloaded once; after that both its number and its former name are refused.
  EXPECT_FALSE(cache->UnloadScript(1u));
  EXPECT_FALSE(cache->UnloadScript("a.xml"));
  EXPECT_FALSE(cache->HasSprite("a"));
  // The freed slot 1 is reused, while "b" keeps index 2 and is not disturbed.
  EXPECT_EQ(1u, cache->LoadScript("c.xml"));
  EXPECT_TRUE(cache->HasSprite("b"));
  EXPECT_TRUE(cache->HasSprite("c"));

  // A missing script keeps its index.
  EXPECT_EQ(3u, cache->LoadScript("gone.xml"));
  EXPECT_TRUE(cache->UnloadScript("gone.xml"));

  cache->Clear();
  EXPECT_FALSE(cache->HasSprite("b"));
  EXPECT_FALSE(cache->HasSprite("c"));
  // Clear forgets the scripts along with the sprites, so numbering starts at 1 again.
  EXPECT_EQ(1u, cache->LoadScript("a.xml"));
}

TEST_F(SpriteCacheTest, PrecacheLoadsTexturesOfOneScriptOrOfAll) {
  AddPng("other.png", 64, 64);
  AddScript("a.xml", R"(<Sprite alias="a" texture="sheet.png"/>)");
  AddScript("b.xml", R"(<Sprite alias="b" texture="other.png" rect="0 0 32 32" frames="2" frames_in_row="2"/>)");
  {
    auto cache = MakeCache("a.xml", true);
    // The constructor's precache flag has loaded the sheet without a lookup.
    EXPECT_EQ(1, TextureCreations());
    cache->LoadScript("b.xml");
    // An unknown or empty name is refused, whereas a null name, used further down, means all
    // scripts.
    EXPECT_FALSE(cache->Precache("nosuch.xml"));
    EXPECT_FALSE(cache->Precache(""));
    EXPECT_TRUE(cache->Precache("a.xml"));
    // Precaching a script whose textures are present succeeds without creating them again.
    EXPECT_EQ(1, TextureCreations());
    EXPECT_TRUE(cache->Precache("B.xml"));
    EXPECT_EQ(2, TextureCreations());
    // Precache also laid out the frames: the lookup finds both and creates no texture.
    EXPECT_EQ(2u, cache->GetSprite("b").frames.size());
    EXPECT_EQ(2, TextureCreations());
  }
  // Emptying the texture cache and the recorded device calls restarts the count, so the 2 at the
  // end belongs to this second half alone.
  textures.Clear();
  graphics.device().ClearCalls();
  auto cache = MakeCache(nullptr, false);
  cache->LoadScript("a.xml");
  cache->LoadScript("b.xml");
  EXPECT_EQ(0, TextureCreations());
  EXPECT_TRUE(cache->Precache(nullptr));
  EXPECT_EQ(2, TextureCreations());
}

TEST_F(SpriteCacheTest, PurgeUnusedTexturesReleasesOnlyTexturesNothingElseHolds) {
  AddPng("other.png", 64, 64);
  AddScript("s.xml", R"(<Sprite alias="shared1" texture="sheet.png" rect="0 0 8 8" frames="2" frames_in_row="2"/>)"
                     R"(<Sprite alias="shared2" texture="sheet.png"/><Sprite alias="held" texture="other.png"/>)");
  auto cache = MakeCache("s.xml");
  // Nothing has been looked up yet, so no description holds a texture and there is nothing to
  // release.
  EXPECT_FALSE(cache->PurgeUnusedTextures());
  cache->GetSprite("shared1");
  // Two descriptions now hold the same sheet. The purge must still treat it as unused, since both
  // holders belong to this cache.
  cache->GetSprite("shared2");
  const texture_ptr holder = cache->GetSprite("held").quad.texture;
  ASSERT_TRUE(holder);

  // The texture cache's purge frees a texture only once the descriptions let go of it.
  EXPECT_EQ(0, textures.PurgeUnused());
  // The result tells whether something was released. The second call gives false although "held"
  // still has its texture, because the outside holder excludes that one.
  EXPECT_TRUE(cache->PurgeUnusedTextures());
  EXPECT_FALSE(cache->PurgeUnusedTextures());
  EXPECT_EQ(holder, cache->GetSprite("held").quad.texture);
  // The count of 1 is the sheet; other.png is still held by the description and by the test.
  EXPECT_EQ(1, textures.PurgeUnused());

  // A released description keeps its other fields and loads everything again on lookup.
  const SpriteDesc& shared = cache->GetSprite("shared1");
  EXPECT_TRUE(shared.quad.texture);
  EXPECT_EQ(2u, shared.frames.size());
  EXPECT_EQ(core::rect(0, 0, 8, 8), shared.source_rect);
}

TEST_F(SpriteCacheTest, TextureWithSpriteChildrenIsOneTextureForTheTextureCacheAndSpritesForThis) {
  AddPng("hero.png", 64, 32);
  // The same file serves both caches: the texture cache takes the Texture element, and this one
  // takes the children, whose texture defaults to the alias "hero".
  AddScript("gfx.xml", R"(<Texture alias="hero" file="hero.png"><Sprite alias="idle" rect="0 0 32 32"/>)"
                       R"(<Sprite alias="walk" rect="0 0 32 32" frames="2" frames_in_row="2"/></Texture>)");
  // Makes "hero" known to the texture cache, so that the sprites' lookups lead to hero.png.
  textures.LoadScript("gfx.xml");
  auto cache = MakeCache("gfx.xml");
  const texture_ptr idle = cache->GetSprite("idle").quad.texture;
  ASSERT_TRUE(idle);
  EXPECT_EQ(idle, cache->GetSprite("walk").quad.texture);
  EXPECT_EQ(idle, textures.GetTexture("hero", 0));
  EXPECT_EQ(2u, cache->GetSprite("walk").frames.size());
  // Two sprites and a direct lookup share one device texture.
  EXPECT_EQ(1, TextureCreations());
}

// The same fixture with clipping switched on in the graphics description, which has to be decided
// before the base class is constructed.
class SpriteCacheClippingTest : public SpriteCacheTest {
protected:
  SpriteCacheClippingTest() : SpriteCacheTest(Clipping()) {}
  // Static because it is called for the base class's argument, before this object exists.
  static GraphicsDesc Clipping() {
    GraphicsDesc desc;
    desc.clipping = true;
    return desc;
  }
};

TEST_F(SpriteCacheClippingTest, RenderModeIsResolvedByTheRenderStateCacheOnFirstLookup) {
  AddScript("states.xml", R"(<RenderState alias="glow"/>)");
  AddScript(
      "s.xml",
      R"(<Sprite alias="lit" texture="sheet.png" render_mode="glow"/>)"
      R"(<Sprite alias="plain" texture="sheet.png"/><Sprite alias="odd" texture="sheet.png" render_mode="nosuch"/>)");
  render_states.LoadScript("states.xml");
  auto cache = MakeCache("s.xml");
  // "glow" is the first state loaded after the default and gets index 2. A missing or unknown
  // render_mode falls back to 1 and does not drop the sprite.
  EXPECT_EQ(2, cache->GetSprite("lit").quad.render_state);
  EXPECT_EQ(1, cache->GetSprite("plain").quad.render_state);
  EXPECT_EQ(1, cache->GetSprite("odd").quad.render_state);
}

// Hand-edited scripts: every attribute in turn takes a damaged value. Nothing may crash
// (the suite also runs under the sanitizers) or lay out more frames than the cap.
TEST_F(SpriteCacheTest, DamagedAttributesNeverCrashOrAllocateWithoutBound) {
  // Valid values for the 17 attributes; one at a time is replaced, so a failure points at a single
  // attribute.
  const std::vector<std::pair<std::string, std::string>> good = {{"alias", "s"},           {"texture", "sheet.png"},
                                                                 {"rect", "0 0 8 8"},      {"render_mode", ""},
                                                                 {"hot_spot", "1 1"},      {"color", "0xFFFFFFFF"},
                                                                 {"zorder", "0.5"},        {"h_flip", "0"},
                                                                 {"v_flip", "0"},          {"bound", "1 2 3"},
                                                                 {"ani_mode", "LOOP"},     {"loops", "1"},
                                                                 {"start_frame", "0"},     {"fps", "10"},
                                                                 {"ticks_per_frame", "3"}, {"frames", "3"},
                                                                 {"frames_in_row", "2"}};
  // Empty, not a number, negative, too large for an int, above the frame cap, and a run of 300
  // digits that overflows integers and floats alike. With 17 attributes this makes 102
  // combinations.
  const std::vector<std::string> damaged = {"", "x", "-1", "1e30", "99999999", std::string(300, '7')};
  // Builds 300 Frame children whose offset is not a number and whose tick count is huge, to run
  // the child parser on bad input as well.
  std::string frame_list;
  for (int i = 0; i < 300; ++i) frame_list += R"(<Frame rect="1 1 1 1" offset="x" ticks="1e30"/>)";
  for (size_t which = 0; which < good.size(); ++which)
    for (const std::string& value : damaged) {
      // The value is shortened because one of them has 300 characters.
      SCOPED_TRACE(good[which].first + "=" + value.substr(0, 12));
      std::string element = "<Sprite";
      for (size_t i = 0; i < good.size(); ++i)
        element += " " + good[i].first + "=\"" + (i == which ? value : good[i].second) + "\"";
      auto cache = MakeCache();
      // Without children the frames come from the grid, where 99999999 must run into the cap of
      // 4096. The same element is then read again with children, on the same cache.
      EXPECT_LE(ReadOne(*cache, element + "/>").frames.size(), 4096u);
      const SpriteDesc& listed = ReadOne(*cache, element + ">" + frame_list + "</Sprite>");
      // A damaged alias or an empty texture leaves no sprite "s", and the lookup answers with the
      // default description. Otherwise the children alone decide the count, even when the texture
      // cannot be loaded.
      if (cache->HasSprite("s")) {
        EXPECT_EQ(300u, listed.frames.size());
      }
      // Sends the damaged descriptions through the release path too.
      cache->PurgeUnusedTextures();
    }
}

TEST_F(SpriteCacheTest, CreationAndDestructionLines) {
  log->Clear();
  // Resetting the temporary destroys the cache at once, so both lines are in the log before the
  // comparison.
  MakeCache().reset();
  EXPECT_EQ((std::vector<std::string>{"Sprite kind cache creating...", "Sprite kind cache destroying..."}), Traces());
  // This differs from PurgeUnusedTextures, which gives false on a cache with nothing loaded;
  // PurgeUnused reports success here.
  EXPECT_TRUE(MakeCache()->PurgeUnused(nullptr));
}

}  // namespace
}  // namespace zant::test
