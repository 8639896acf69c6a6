/*
 * Pins down how the cursor cache reads scripts, answers lookups and forgets scripts again. Each
 * test writes script text into the in-memory file system, builds a cache over the fixture's XML
 * cache and checks descriptions, entries, script indices and log lines. Scripts must be added
 * before the cache is made, because its constructor already loads the script it is given.
 * FindEntry shows whether an alias is really held, while GetCursor answers a default description
 * for one that is not.
 */
#include <string>
#include <vector>

#include "CursorCacheFixture.h"

namespace zant::test {
namespace {

using resources_impl::CCursorCache;
using Strings = std::vector<std::string>;

class CursorCacheTest : public CursorCacheFixture {};

// The precache line is written with the Cyrillic capital (U+0421) in place of two Cs.
const std::string kPrecacheLine =
    "\xD0\xA1"
    "Cursor"
    "\xD0\xA1"
    "ache::Precache() not implemented yet.";

// The numbers are sums of flags. TAILED is 1, ANIMATE 2 and ANIMATEIDLE 4, so "ANIMATE WOBBLE
// ANIMATEIDLE" gives 2 + 4 = 6 with the unknown word skipped. ONTOP is 1 and MOVEASWHOLE 2. The
// system attribute is one whole word instead, so "HAND ARROW" matches nothing and gives 0.
TEST_F(CursorCacheTest, ModeAndKindWordsAreMatchedExactlyAtEverySeparator) {
  struct Case {
    const char* attributes;
    int sprite_mode;
    int emitter_mode;
    int system;
  };
  const std::vector<Case> cases = {
      {R"(sprite_mode="TAILED ANIMATE")", 3, 0, 0},
      {R"(sprite_mode="ANIMATE,TAILED")", 3, 0, 0},
      {R"(sprite_mode="TAILED|ANIMATE")", 3, 0, 0},
      {R"(sprite_mode=" ANIMATE | ,TAILED ")", 3, 0, 0},
      {R"(sprite_mode="tailed animate")", 0, 0, 0},
      {R"(sprite_mode="Animate")", 0, 0, 0},
      {R"(sprite_mode="ANIMATEIDLE")", 4, 0, 0},
      {R"(sprite_mode="ANIMATE WOBBLE ANIMATEIDLE")", 6, 0, 0},
      {R"(sprite_mode="ANIMATEANIMATE")", 0, 0, 0},
      {R"(emitter_mode="ONTOP|MOVEASWHOLE")", 0, 3, 0},
      {R"(emitter_mode="MOVEASWHOLE")", 0, 2, 0},
      {R"(emitter_mode="ontop")", 0, 0, 0},
      // The words of one attribute mean nothing in the other.
      {R"(sprite_mode="ONTOP" emitter_mode="ANIMATE")", 0, 0, 0},
      {R"(system="NONE")", 0, 0, 0},
      {R"(system="")", 0, 0, 0},
      {R"(system="ARROW")", 0, 0, 1},
      {R"(system="HELP")", 0, 0, 2},
      {R"(system="IBEAM")", 0, 0, 3},
      {R"(system="WAIT")", 0, 0, 4},
      {R"(system="HAND")", 0, 0, 5},
      {R"(system="hand")", 0, 0, 0},
      {R"(system="CROSS")", 0, 0, 6},
      {R"(system="SIZEALL")", 0, 0, 0},
      {R"(system="HAND ARROW")", 0, 0, 0},
      {R"(system="5")", 0, 0, 0},
      // Without the attribute a read cursor has no system cursor.
      {R"(sprite="s")", 0, 0, 0},
  };
  for (const Case& c : cases) {
    AddScript("cursors.xml", std::string("<Cursor alias=\"c\" ") + c.attributes + "/>");
    // Every case reuses the same file name, so the XML cache is emptied lest it answer with the
    // document of the case before.
    xml.Clear();
    CCursorCache cache = Make();
    const CursorDesc& desc = cache.GetCursor("c");
    EXPECT_EQ(c.sprite_mode, desc.sprite_mode) << c.attributes;
    EXPECT_EQ(c.emitter_mode, desc.emitter_mode) << c.attributes;
    EXPECT_EQ(c.system, desc.system) << c.attributes;
  }
  // Unknown words are dropped silently: none of the cases may leave a warning.
  EXPECT_EQ(Strings{}, Warnings());
}

TEST_F(CursorCacheTest, EveryAttributeIsReadIntoTheDescription) {
  AddScript("cursors.xml", R"(<Cursor alias="default" sprite="cursor_arrow" sprite_mode="ANIMATEIDLE"
      ani_pause="2.5" emitter="trail" emitter_mode="ONTOP" emitter_offset="4 -6" system="ARROW"/>)");
  CCursorCache cache = Make();
  const resources_impl::CursorEntry* entry = cache.FindEntry("default");
  ASSERT_NE(nullptr, entry);
  // The script given to the constructor takes index 1, the first one handed out.
  EXPECT_EQ(1u, entry->script);
  const CursorDesc& desc = cache.GetCursor(std::string("default"));
  // GetCursor answers the entry's own description by reference, not a copy.
  EXPECT_EQ(&entry->desc, &desc);
  EXPECT_EQ("cursor_arrow", desc.sprite);
  EXPECT_EQ(cursor_flags::ANIMATEIDLE, desc.sprite_mode);
  EXPECT_FLOAT_EQ(2.5f, desc.ani_pause);
  EXPECT_EQ("trail", desc.emitter);
  EXPECT_EQ(cursor_flags::ONTOP, desc.emitter_mode);
  EXPECT_EQ(core::vec2(4.0f, -6.0f), desc.emitter_offset);
  EXPECT_EQ(system_cursor::ARROW, desc.system);
}

// Two different defaults are kept apart here: an alias that was read without a system attribute
// gives NONE, one that is not held gives ARROW.
TEST_F(CursorCacheTest, AnAliasNotHeldAnswersTheArrowWhileAReadCursorDefaultsToNone) {
  AddScript("cursors.xml", R"(<Cursor alias="bare"/><Cursor alias="Busy" system="WAIT"/>)");
  CCursorCache cache = Make();
  EXPECT_EQ(system_cursor::NONE, cache.GetCursor("bare").system);
  EXPECT_EQ(system_cursor::WAIT, cache.GetCursor("Busy").system);
  // Aliases keep their case.
  for (const char* alias : {"busy", "missing", "", static_cast<const char*>(nullptr)}) {
    // A null alias and an empty one are valid questions and get the same default as an unknown
    // name; "busy" misses because the script says "Busy".
    const CursorDesc& desc = cache.GetCursor(alias);
    EXPECT_EQ(system_cursor::ARROW, desc.system) << (alias ? alias : "null");
    EXPECT_EQ("", desc.sprite);
    EXPECT_EQ("", desc.emitter);
    EXPECT_EQ(0, desc.sprite_mode);
    EXPECT_EQ(0, desc.emitter_mode);
    EXPECT_EQ(0.0f, desc.ani_pause);
    EXPECT_EQ(core::vec2(), desc.emitter_offset);
  }
  EXPECT_EQ(Strings{}, Warnings());
}

// Only Cursor elements directly under the root count, so the one inside Group is not found.
TEST_F(CursorCacheTest, EmptyAliasIsDroppedAndIncludesAreNotRead) {
  AddScript("more.xml", R"(<Cursor alias="included" system="HAND"/>)");
  AddScript("cursors.xml", R"(<Include file="more.xml"/><Cursor sprite="x"/><Cursor alias="" sprite="y"/>
      <Cursor alias="kept" system="IBEAM"/><Group><Cursor alias="nested" system="HAND"/></Group>)");
  CCursorCache cache = Make();
  EXPECT_EQ(nullptr, cache.FindEntry(""));
  EXPECT_EQ(nullptr, cache.FindEntry("included"));
  EXPECT_EQ(nullptr, cache.FindEntry("nested"));
  EXPECT_NE(nullptr, cache.FindEntry("kept"));
  // One read proves that the Include was not followed; had more.xml been opened, its name would
  // stand here too.
  EXPECT_EQ(Strings{"cursors.xml"}, Reads());
}

TEST_F(CursorCacheTest, RedefinitionReplacesTheWholeEntryAndBelongsToItsScript) {
  AddScript("one.xml", R"(<Cursor alias="c" sprite="a" emitter="spark" system="HAND"/>
      <Cursor alias="c" sprite="b"/><Cursor alias="only_one" system="WAIT"/>)");
  // This element has no sprite attribute, so the empty sprite checked below shows that the new
  // entry replaces the old one instead of being merged into it.
  AddScript("two.xml", R"(<Cursor alias="c" emitter="smoke" emitter_mode="ONTOP"/>)");
  CCursorCache cache = Make("one.xml");
  // Within one script the later element wins, with nothing kept from the first.
  EXPECT_EQ("b", cache.GetCursor("c").sprite);
  EXPECT_EQ("", cache.GetCursor("c").emitter);
  EXPECT_EQ(system_cursor::NONE, cache.GetCursor("c").system);

  EXPECT_EQ(2u, cache.LoadScript("two.xml"));
  EXPECT_EQ("", cache.GetCursor("c").sprite);
  EXPECT_EQ("smoke", cache.GetCursor("c").emitter);
  EXPECT_EQ(cursor_flags::ONTOP, cache.GetCursor("c").emitter_mode);
  // Ownership moves with the redefinition: the entry now carries index 2, so unloading script 1
  // must leave it alone.
  EXPECT_EQ(2u, cache.FindEntry("c")->script);

  // The first script no longer owns the alias.
  EXPECT_TRUE(cache.UnloadScript("one.xml"));
  EXPECT_NE(nullptr, cache.FindEntry("c"));
  EXPECT_EQ(nullptr, cache.FindEntry("only_one"));
  // Unloading is not repeatable: the second call finds no such script and answers false, and the
  // same holds for an index already unloaded.
  EXPECT_FALSE(cache.UnloadScript("one.xml"));
  EXPECT_TRUE(cache.UnloadScript(2u));
  EXPECT_EQ(nullptr, cache.FindEntry("c"));
  EXPECT_FALSE(cache.UnloadScript(2u));
  // Index 0 stands for a script without a name, so there is never anything to unload under it, nor
  // under a null name.
  EXPECT_FALSE(cache.UnloadScript(0u));
  EXPECT_FALSE(cache.UnloadScript(static_cast<const char*>(nullptr)));
}

TEST_F(CursorCacheTest, ClearForgetsScriptsAndEntriesSoIndicesStartAgain) {
  AddScript("one.xml", R"(<Cursor alias="a" system="HAND"/>)");
  AddScript("two.xml", R"(<Cursor alias="b" system="WAIT"/>)");
  CCursorCache cache = Make("one.xml");
  EXPECT_EQ(2u, cache.LoadScript("two.xml"));
  cache.Clear();
  EXPECT_EQ(nullptr, cache.FindEntry("a"));
  EXPECT_EQ(nullptr, cache.FindEntry("b"));
  EXPECT_EQ(system_cursor::ARROW, cache.GetCursor("a").system);
  // Clear drops the script names as well as the entries, so unloading by name now fails.
  EXPECT_FALSE(cache.UnloadScript("two.xml"));
  // The count restarts: two.xml had index 2 before Clear and now gets 1, so an index kept from
  // before Clear may name another script.
  EXPECT_EQ(1u, cache.LoadScript("two.xml"));
  EXPECT_EQ(system_cursor::WAIT, cache.GetCursor("b").system);
}

// A null or empty name is refused before the file system is asked, which the empty list of reads
// shows.
TEST_F(CursorCacheTest, NamelessScriptGetsIndexZeroAndReadsNothing) {
  CCursorCache cache = Make(nullptr);
  EXPECT_EQ(0u, cache.LoadScript(nullptr));
  EXPECT_EQ(0u, cache.LoadScript(""));
  EXPECT_EQ(Strings{}, Reads());
}

TEST_F(CursorCacheTest, MissingOrMalformedScriptKeepsItsIndexAndAddsNothing) {
  AddFile("bad.xml", R"(<ResourceScript><Cursor alias="c" system="HAND">)");
  CCursorCache cache = Make("gone.xml");
  // The missing gone.xml still took index 1, so bad.xml gets 2.
  EXPECT_EQ(2u, cache.LoadScript("bad.xml"));
  EXPECT_EQ(nullptr, cache.FindEntry("c"));
  EXPECT_EQ(system_cursor::ARROW, cache.GetCursor("c").system);
  const Strings warnings = Warnings();
  ASSERT_EQ(2u, warnings.size());
  EXPECT_EQ("xml cache: file 'gone.xml' has no data.", warnings[0]);
  // Searching backwards from position 0 makes this a prefix test; the parser's own wording after
  // the quote is left open.
  EXPECT_EQ(0u, warnings[1].rfind("xml file 'bad.xml' - parse error '", 0)) << warnings[1];
  // A failed script stays registered, so it can be unloaded by name like one that was read.
  EXPECT_TRUE(cache.UnloadScript("gone.xml"));
  EXPECT_TRUE(cache.UnloadScript("bad.xml"));
}

TEST_F(CursorCacheTest, WithoutALiveXmlCacheTheScriptIsOnlyNamed) {
  AddScript("cursors.xml", R"(<Cursor alias="c" system="HAND"/>)");
  // The flag must fall before Make, because the constructor loads the script at once and the
  // pointer it receives is tied to this flag.
  xml_alive = false;
  CCursorCache cache = Make();
  EXPECT_EQ(nullptr, cache.FindEntry("c"));
  // The name was registered although nothing could be read.
  EXPECT_TRUE(cache.UnloadScript("cursors.xml"));
}

TEST_F(CursorCacheTest, TraceLinesOfLifeAndTheTwoMissingOperations) {
  // Drops what was logged before this point, so the list below starts with the cache's own first
  // line.
  log->Clear();
  {
    // Asking for precaching in the constructor writes the first of the two precache lines; the
    // explicit call below writes the second. The inner block ends the cache's life before the
    // traces are compared, so its closing line is among them.
    CCursorCache cache = Make(nullptr, true);
    EXPECT_TRUE(cache.Precache("cursors.xml"));
    EXPECT_EQ(0, cache.PurgeUnused());
  }
  EXPECT_EQ((Strings{"Cursor cache creating...", kPrecacheLine, kPrecacheLine,
                     "CCursorCache::PurgeUnused() not implemented yet.", "Cursor cache destroying..."}),
            Traces());
}

}  // namespace
}  // namespace zant::test
