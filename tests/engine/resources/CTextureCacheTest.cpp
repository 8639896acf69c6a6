/*
 * Exercises CTextureCache from outside, with pictures, scripts, a device and a log that the
 * fixture provides. A script supplies aliases through the XML cache, a request for an alias loads
 * the file its entry names, and a name that matches no entry is tried as a file. The tests tell a
 * kept texture from a new one by comparing pointers and by counting texture creations and file
 * reads. Those records build up, so a test clears them just before the step it wants to measure.
 */
#include <string>
#include <vector>

#include "CacheFixture.h"
#include "kernel/kernel.h"
#include "resources/caches/impl/CTextureCache.h"

namespace zant::test {
namespace {

using resources_impl::CTextureCache;

class TextureCacheTest : public CacheFixture {
protected:
  // Both addresses point into the test object, which outlives a cache declared in a test body, so
  // they stay valid until that cache has been destroyed.
  core::singleton_ptr<IXmlCache> Xml() { return {&xml, &_xml_alive}; }

  // A texture made outside the cache, named as given.
  texture_ptr LoadOutside(const std::string& file, const char* name) {
    // A null name gives an unnamed texture, which the add, remove and grey tests rely on.
    return kernel::graphics->LoadTexture(file.c_str(), 0, 0, name);
  }

  std::vector<std::string> Customs() { return log->Lines("Custom"); }

private:
  bool _xml_alive = true;
};

TEST_F(TextureCacheTest, FileNamesAreKeyedByTheirNormalisedNameAndTheirFlags) {
  struct Case {
    const char* name;
    int flags;
    const char* key;
    bool gray;
  };
  // Flag value 2 alone shows up only as the "(gray)" prefix. Any other non-zero value is also
  // written out whole as a suffix, so 3 gives both "(gray)" and "(3)", while 5 gives just "(5)".
  const Case cases[] = {
      {"Data\\A.PNG", 0, "data/a.png", false},         {"Data\\A.PNG", 2, "(gray)data/a.png", true},
      {"Data\\A.PNG", 3, "(gray)data/a.png(3)", true}, {"Data\\A.PNG", 1, "data/a.png(1)", false},
      {"data/a.png", 5, "data/a.png(5)", false},
  };
  AddPng("data/a.png", 4, 4, 0xFF2040C0);
  CTextureCache cache(nullptr, false, Xml());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.flags));
    graphics.device().ClearCalls();
    const texture_ptr texture = cache.GetTexture(c.name, c.flags);
    ASSERT_TRUE(texture);
    EXPECT_EQ(c.key, texture->GetName());
    EXPECT_EQ(c.gray, texture->IsGray());
    // All five rows read the same picture, yet each one creates a texture, because the flags make
    // the keys differ.
    EXPECT_EQ(1, TextureCreations());
    // The same key again, spelt the other way, is the kept texture.
    EXPECT_EQ(texture, cache.GetTexture(std::string("data/a.png"), c.flags));
    EXPECT_EQ(1, TextureCreations());
  }
}

TEST_F(TextureCacheTest, NullOrEmptyNameGivesNullWithoutTouchingTheDevice) {
  CTextureCache cache(nullptr, false, Xml());
  // Cleared after construction, so that whatever the constructor did cannot count against the two
  // requests below.
  graphics.device().ClearCalls();
  ClearReads();
  EXPECT_FALSE(cache.GetTexture(static_cast<const char*>(nullptr), 0));
  EXPECT_FALSE(cache.GetTexture("", 2));
  EXPECT_TRUE(Reads().empty());
  EXPECT_TRUE(graphics.device().Calls().empty());
}

TEST_F(TextureCacheTest, AnUnknownNameIsTriedAsAFileEveryTimeAndNothingIsStored) {
  CTextureCache cache(nullptr, false, Xml());
  ClearReads();
  EXPECT_FALSE(cache.GetTexture("nosuchalias", 0));
  EXPECT_FALSE(cache.GetTexture("nosuchalias", 0));
  EXPECT_FALSE(cache.GetTexture("Gone/Pic.png", 0));
  // Two reads of the same name show that a failure is not remembered. The last entry shows that
  // the name is normalised before the file is read.
  EXPECT_EQ((std::vector<std::string>{"nosuchalias", "nosuchalias", "gone/pic.png"}), Reads());
  EXPECT_EQ(0, cache.PurgeUnused());
}

TEST_F(TextureCacheTest, ANameWithoutPathCharactersThatIsNoAliasLoadsAsAFileUnderItsOwnName) {
  AddPng("picture", 2, 2);
  CTextureCache cache(nullptr, false, Xml());
  // Flag 1 adds no "(1)" to this name, unlike "a.png" with the same flag. The request with flags 0
  // below therefore finds the same entry.
  const texture_ptr texture = cache.GetTexture("picture", 1);
  ASSERT_TRUE(texture);
  EXPECT_EQ("picture", texture->GetName());
  EXPECT_EQ(texture, cache.GetTexture("picture", 0));
  EXPECT_EQ(1, TextureCreations());
}

TEST_F(TextureCacheTest, AnAliasLoadsWithItsOwnFlagsWhateverTheCallerAsks) {
  AddPng("art/tiles.png", 8, 8, 0xFF0000FF);
  AddScript("gfx.xml",
            R"(<Texture alias="tiles" file="Art\Tiles.png"/><Texture alias="dim" file="art/tiles.png" gray="1"/>)");
  CTextureCache cache("gfx.xml", false, Xml());
  EXPECT_EQ(0, TextureCreations());  // nothing loads before it is asked for

  // Asks for grey (2), but the script entry has no gray attribute, so the texture comes back in
  // colour. The later request with 0 finds the same one.
  const texture_ptr tiles = cache.GetTexture("tiles", 2);
  ASSERT_TRUE(tiles);
  EXPECT_FALSE(tiles->IsGray());
  EXPECT_EQ("tiles", tiles->GetName());
  EXPECT_EQ(tiles, cache.GetTexture("tiles", 0));

  const texture_ptr dim = cache.GetTexture("dim", 0);
  ASSERT_TRUE(dim);
  EXPECT_TRUE(dim->IsGray());
  // Two aliases of one file are two entries with a texture each, since "dim" is grey and "tiles"
  // is not.
  EXPECT_EQ(2, TextureCreations());
  EXPECT_FALSE(cache.GetTexture("Tiles", 0));  // aliases keep their case
}

TEST_F(TextureCacheTest, ScriptElementsWithoutAliasOrFileAreSkippedAndALaterDefinitionReplacesTheEntry) {
  AddPng("one.png", 2, 2);
  AddPng("two.png", 4, 4);
  // Only the first element can become an entry: the second has no alias to be found by, and the
  // third has no file to load.
  AddScript("a.xml", R"(<Texture alias="pic" file="one.png"/><Texture file="one.png"/><Texture alias="nofile"/>)");
  AddScript("b.xml", R"(<Texture alias="pic" file="two.png" mipmap="1"/>)");
  CTextureCache cache("a.xml", false, Xml());
  const texture_ptr first = cache.GetTexture("pic", 0);
  ASSERT_TRUE(first);
  EXPECT_EQ(2, first->GetImageWidth());
  ClearReads();
  EXPECT_FALSE(cache.GetTexture("nofile", 0));
  EXPECT_EQ((std::vector<std::string>{"nofile"}),
            Reads());  // no entry: tried as a file

  // Scripts are numbered from 1 in load order. The constructor's a.xml took 1, so this one gets 2,
  // the number used to unload it further down.
  EXPECT_EQ(2u, cache.LoadScript("b.xml"));
  const texture_ptr second = cache.GetTexture("pic", 0);
  ASSERT_TRUE(second);
  EXPECT_NE(first, second);
  EXPECT_EQ(4, second->GetImageWidth());
  EXPECT_EQ(2, first->GetImageWidth());  // the holder keeps the old one

  // The alias belongs to b.xml now: unloading a.xml leaves it.
  EXPECT_TRUE(cache.UnloadScript("a.xml"));
  EXPECT_EQ(second, cache.GetTexture("pic", 0));
  // Removing b.xml's definition does not bring back the one it replaced, so "pic" is no longer an
  // alias and is tried as a file.
  EXPECT_TRUE(cache.UnloadScript(2u));
  ClearReads();
  EXPECT_FALSE(cache.GetTexture("pic", 0));
  EXPECT_EQ((std::vector<std::string>{"pic"}), Reads());
}

TEST_F(TextureCacheTest, TheSameFileLoadedTwiceThenTheFirstIndexUnloadedKeepsWhatTheSecondDefined) {
  AddPng("one.png", 2, 2);
  AddScript("a.xml", R"(<Texture alias="pic" file="one.png"/>)");
  CTextureCache cache(nullptr, false, Xml());
  EXPECT_EQ(1u, cache.LoadScript("a.xml"));
  // The name is the same but for case, yet the second load gets its own index and takes over
  // "pic". That is why unloading index 1 leaves the alias working.
  EXPECT_EQ(2u, cache.LoadScript("A.XML"));
  EXPECT_TRUE(cache.UnloadScript(1u));
  EXPECT_TRUE(cache.GetTexture("pic", 0));
  // No c.xml was added, and the load still takes an index, so a non-zero result does not prove
  // that the script had any content.
  EXPECT_EQ(1u, cache.LoadScript("c.xml"));  // the freed index is reused
  // Zero is never a script's index: it is what LoadScript answers for a null or empty name. Index
  // 7 was never handed out.
  EXPECT_FALSE(cache.UnloadScript(0u));
  EXPECT_FALSE(cache.UnloadScript(7u));
  EXPECT_EQ(0u, cache.LoadScript(nullptr));
  EXPECT_EQ(0u, cache.LoadScript(""));
}

TEST_F(TextureCacheTest, UnloadingAScriptLeavesTexturesLoadedByFileName) {
  AddPng("one.png", 2, 2);
  AddScript("a.xml", R"(<Texture alias="pic" file="one.png"/>)");
  CTextureCache cache("a.xml", false, Xml());
  const texture_ptr by_name = cache.GetTexture("one.png", 0);
  EXPECT_TRUE(cache.UnloadScript("a.xml"));
  EXPECT_EQ(by_name, cache.GetTexture("one.png", 0));
  cache.Clear();
  // by_name is still held here, so its address cannot have been reused, and a different pointer
  // proves a fresh load.
  EXPECT_NE(by_name, cache.GetTexture("one.png", 0));
}

TEST_F(TextureCacheTest, IncludedTexturesBelongToTheIncludingScript) {
  AddPng("sheet.png", 16, 16);
  AddPng("more.png", 2, 2);
  AddScript("gfx.xml", R"(<Include file="Sub\More.xml"/><Include file="gone.xml"/>
      <Texture alias="sheet" file="sheet.png"><Sprite alias="a"/><Sprite alias="b" texture="other"/></Texture>)");
  AddScript("sub/more.xml", R"(<Texture alias="more" file="more.png"/>)");
  // Passing true loads the script's textures during construction, which is why two creations are
  // counted before anything is requested.
  CTextureCache cache("gfx.xml", true, Xml());
  // A Texture with Sprite children is one texture; the sprites are not the texture cache's.
  EXPECT_EQ(2, TextureCreations());
  // A missing include costs one warning and nothing else: the texture defined after it is still
  // loaded.
  EXPECT_EQ((std::vector<std::string>{"xml cache: file 'gone.xml' has no data."}), Warnings());
  EXPECT_TRUE(cache.GetTexture("sheet", 0));
  EXPECT_TRUE(cache.GetTexture("more", 0));
  EXPECT_EQ(2, TextureCreations());
  EXPECT_TRUE(cache.UnloadScript("gfx.xml"));
  ClearReads();
  // "more" was defined in sub/more.xml but went away with gfx.xml, so the name falls through to a
  // file read.
  EXPECT_FALSE(cache.GetTexture("more", 0));
  EXPECT_EQ((std::vector<std::string>{"more"}), Reads());
}

TEST_F(TextureCacheTest, IncludeCyclesAreCutAndADiamondIsReadTwice) {
  AddPng("pic.png", 2, 2);
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> scripts;
    std::vector<std::string> warnings;
  };
  const Case cases[] = {
      {"itself",
       {{"main.xml", R"(<Include file="Main.xml"/><Texture alias="pic" file="pic.png"/>)"}},
       {"Error: script 'main.xml' includes 'main.xml', which is already being read; include ignored."}},
      {"through another",
       {{"main.xml", R"(<Include file="a.xml"/>)"},
        {"a.xml", R"(<Include file="main.xml"/><Texture alias="pic" file="pic.png"/>)"}},
       {"Error: script 'a.xml' includes 'main.xml', which is already being read; include ignored."}},
      {"diamond",
       {{"main.xml", R"(<Include file="a.xml"/><Include file="b.xml"/>)"},
        {"a.xml", R"(<Include file="c.xml"/>)"},
        {"b.xml", R"(<Include file="c.xml"/>)"},
        {"c.xml", R"(<Texture alias="pic" file="pic.png"/>)"}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [name, body] : c.scripts) AddScript(name, body);
    log->Clear();
    CTextureCache cache("main.xml", false, Xml());
    EXPECT_TRUE(cache.GetTexture("pic", 0));
    EXPECT_EQ(c.warnings, Warnings());
    // The cases reuse script names such as main.xml, so both the files and the parsed documents
    // must go before the next case adds its own. The picture is wiped along with them and has to
    // be added again.
    files->files.clear();
    xml.Clear();
    AddPng("pic.png", 2, 2);
  }
}

TEST_F(TextureCacheTest, UnloadClearAndDestructionLetGoOfTheCachesReference) {
  AddPng("one.png", 2, 2);
  AddScript("a.xml", R"(<Texture alias="pic" file="one.png"/>)");
  // Counted references to the texture besides the holder's own.
  const auto others = [](const texture_ptr& texture) {
    // AddRef returns the count including the reference just taken. With one holder and the cache
    // that is 3, and taking off the holder and this temporary reference leaves 1 for the cache.
    const int count = texture->AddRef();
    texture->Release();
    return count - 2;
  };
  // The lambda limits the cache's lifetime: the texture it returns outlives the cache, so the
  // check after it sees what the destructor released.
  const texture_ptr by_name = [&] {
    CTextureCache cache("a.xml", false, Xml());
    const texture_ptr pic = cache.GetTexture("pic", 0);
    EXPECT_EQ(1, others(pic));
    EXPECT_TRUE(cache.UnloadScript("a.xml"));
    EXPECT_EQ(0, others(pic));

    const texture_ptr file = cache.GetTexture("one.png", 0);
    EXPECT_EQ(1, others(file));
    cache.Clear();
    EXPECT_EQ(0, others(file));
    return cache.GetTexture("one.png", 0);
  }();
  EXPECT_EQ(0, others(by_name));
}

TEST_F(TextureCacheTest, AScriptTextureThatFailsToLoadIsTriedAgainOnEveryRequest) {
  AddScript("a.xml", R"(<Texture alias="broken" file="Gone.png"/>)");
  CTextureCache cache("a.xml", false, Xml());
  ClearReads();
  EXPECT_FALSE(cache.GetTexture("broken", 0));
  EXPECT_FALSE(cache.GetTexture("broken", 0));
  // The entry survives a failed load and goes back to its own file each time, rather than trying
  // "broken" as a file name. Once the file exists, the same entry works.
  EXPECT_EQ((std::vector<std::string>{"gone.png", "gone.png"}), Reads());
  AddPng("gone.png", 2, 2);
  EXPECT_TRUE(cache.GetTexture("broken", 0));
}

TEST_F(TextureCacheTest, PrecacheLoadsOneScriptOrAll) {
  AddPng("one.png", 2, 2);
  AddPng("two.png", 2, 2);
  AddScript("a.xml", R"(<Texture alias="one" file="one.png"/>)");
  AddScript("b.xml", R"(<Texture alias="two" file="two.png"/><Texture alias="broken" file="gone.png"/>)");
  CTextureCache cache("a.xml", false, Xml());
  cache.LoadScript("b.xml");
  // The name must belong to a loaded script, and c.xml does not.
  EXPECT_FALSE(cache.Precache("c.xml"));
  EXPECT_EQ(0, TextureCreations());
  // Script names match regardless of case. The result is true although "broken" cannot load, and
  // only b.xml's "two" is created.
  EXPECT_TRUE(cache.Precache("B.xml"));
  EXPECT_EQ(1, TextureCreations());
  // Null means every loaded script. This adds "one" from a.xml, and the repeat below creates
  // nothing, because loaded textures are kept.
  EXPECT_TRUE(cache.Precache(nullptr));
  EXPECT_EQ(2, TextureCreations());
  EXPECT_TRUE(cache.Precache(nullptr));
  EXPECT_EQ(2, TextureCreations());
}

TEST_F(TextureCacheTest, CreationAndDestructionAreTraced) {
  // Drops earlier log lines. The inner braces then end the cache's life before the traces are
  // compared, so both messages are there.
  log->Clear();
  { CTextureCache cache(nullptr, false, Xml()); }
  EXPECT_EQ((std::vector<std::string>{"Texture cache creating...", "Texture cache destroying..."}), Traces());
}

TEST_F(TextureCacheTest, PurgeReleasesWhatOnlyTheCacheHoldsAndEveryEntryComesBack) {
  AddPng("alias.png", 2, 2);
  AddPng("held.png", 2, 2);
  AddPng("byname.png", 2, 2);
  AddScript("gfx.xml", R"(<Texture alias="pic" file="alias.png"/>)");
  CTextureCache cache("gfx.xml", false, Xml());

  const texture_ptr held = cache.GetTexture("held.png", 0);
  // The returned pointers are dropped in these calls, which leaves the cache as the only holder
  // and makes these textures purgeable.
  cache.GetTexture("pic", 0);
  cache.GetTexture("Byname.PNG", 1);
  cache.GetGrayTexture(held);
  graphics.device().ClearCalls();

  // pic, byname.png(1) and the grey copy of held.png; held.png itself is held.
  EXPECT_EQ(3, cache.PurgeUnused());
  EXPECT_EQ(0, cache.PurgeUnused());
  EXPECT_EQ(held, cache.GetTexture("held.png", 0));
  EXPECT_EQ(0, TextureCreations());

  // A purge releases the texture but leaves the means to make it again: the alias still works, and
  // the new textures carry their former names.
  const texture_ptr pic = cache.GetTexture("pic", 0);
  ASSERT_TRUE(pic);
  EXPECT_EQ("pic", pic->GetName());
  const texture_ptr by_name = cache.GetTexture("byname.png", 1);
  ASSERT_TRUE(by_name);
  EXPECT_EQ("byname.png(1)", by_name->GetName());
  const texture_ptr gray = cache.GetGrayTexture(held);
  ASSERT_TRUE(gray);
  EXPECT_TRUE(gray->IsGray());
  EXPECT_EQ("(GRAY)held.png", gray->GetName());
  EXPECT_EQ(3, TextureCreations());
}

TEST_F(TextureCacheTest, AGreyCopyDoesNotKeepItsSourceFromBeingPurged) {
  AddPng("source.png", 2, 2);
  CTextureCache cache(nullptr, false, Xml());
  // The source is only a temporary here, so after this statement nothing outside the cache holds
  // either texture.
  cache.GetGrayTexture(cache.GetTexture("source.png", 0));
  // Only the cache holds either: both go, and both come back.
  EXPECT_EQ(2, cache.PurgeUnused());
  const texture_ptr source = cache.GetTexture("source.png", 0);
  ASSERT_TRUE(source);
  const texture_ptr gray = cache.GetGrayTexture(source);
  ASSERT_TRUE(gray);
  EXPECT_TRUE(gray->IsGray());
  EXPECT_EQ("(GRAY)source.png", gray->GetName());
}

TEST_F(TextureCacheTest, APurgedAddedTextureLeavesItsNameToTheNormalPath) {
  AddPng("extra/b.png", 2, 2);
  AddPng("extra/c.png", 4, 4);
  CTextureCache cache(nullptr, false, Xml());
  // A picture 4 wide takes the name of a file whose picture is 2 wide, so the width tells later
  // which of them was returned.
  texture_ptr made = LoadOutside("extra/c.png", "extra/b.png");
  ASSERT_TRUE(made);
  EXPECT_TRUE(cache.AddTexture(made));
  EXPECT_EQ(made, cache.GetTexture("extra/b.png", 0));
  EXPECT_EQ(0, cache.PurgeUnused());  // still held here
  made.reset();
  EXPECT_EQ(1, cache.PurgeUnused());
  const texture_ptr loaded = cache.GetTexture("extra/b.png", 0);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(2, loaded->GetImageWidth());  // the file, not the texture that was added
}

TEST_F(TextureCacheTest, AddAndRemoveGoByTheTexturesName) {
  AddPng("a.png", 2, 2);
  CTextureCache cache(nullptr, false, Xml());
  const texture_ptr unnamed = LoadOutside("a.png", nullptr);
  const texture_ptr named = LoadOutside("a.png", "hero");
  const texture_ptr other = LoadOutside("a.png", "hero");
  EXPECT_FALSE(cache.AddTexture(texture_ptr()));
  EXPECT_FALSE(cache.AddTexture(unnamed));
  EXPECT_FALSE(cache.RemoveTexture(unnamed));
  EXPECT_FALSE(cache.RemoveTexture(texture_ptr()));
  EXPECT_FALSE(cache.RemoveTexture(named));

  EXPECT_TRUE(cache.AddTexture(named));
  EXPECT_EQ(named, cache.GetTexture("hero", 0));
  EXPECT_TRUE(cache.AddTexture(other));  // overwrites
  EXPECT_EQ(other, cache.GetTexture("hero", 0));
  // The entry holds "other" by now, but both textures are called "hero", so passing "named"
  // removes it. Nothing is left for the next call to remove.
  EXPECT_TRUE(cache.RemoveTexture(named));  // found by name only
  EXPECT_FALSE(cache.RemoveTexture(other));
  EXPECT_FALSE(cache.GetTexture("hero", 0));
}

TEST_F(TextureCacheTest, GrayTextures) {
  AddPng("a.png", 2, 2, 0xFF0000FF);
  CTextureCache cache(nullptr, false, Xml());
  EXPECT_FALSE(cache.GetGrayTexture(texture_ptr()));

  // Already grey: answered as it is.
  const texture_ptr gray_file = cache.GetTexture("a.png", 2);
  EXPECT_EQ(gray_file, cache.GetGrayTexture(gray_file));

  // Named: one copy, kept under "(GRAY)" and the name as it stands.
  const texture_ptr named = LoadOutside("a.png", "Hero.Png");
  const texture_ptr copy = cache.GetGrayTexture(named);
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->IsGray());
  EXPECT_FALSE(named->IsGray());
  EXPECT_EQ("(GRAY)Hero.Png", copy->GetName());
  EXPECT_EQ(copy, cache.GetGrayTexture(named));

  // Unnamed: nothing to keep it under, so a new copy each time.
  const texture_ptr unnamed = LoadOutside("a.png", nullptr);
  const texture_ptr first = cache.GetGrayTexture(unnamed);
  const texture_ptr second = cache.GetGrayTexture(unnamed);
  ASSERT_TRUE(first && second);
  // Both copies are held at once, so different pointers really mean two textures.
  EXPECT_NE(first, second);
  EXPECT_TRUE(first->IsGray());
}

TEST_F(TextureCacheTest, LogStateListsImageSizesByNameOrBySize) {
  AddPng("b.png", 64, 64);   // 16K
  AddPng("a.png", 100, 20);  // 7K of image on a 128 × 32 surface (16K)
  AddPng("c.png", 32, 32);   // 4K
  AddScript("gfx.xml", R"(<Texture alias="b" file="B.png"/><Texture alias="a" file="a.png"/>)");
  CTextureCache cache("gfx.xml", true, Xml());
  const texture_ptr c = cache.GetTexture("c.png", 0);
  ASSERT_TRUE(c);
  ASSERT_EQ(128, cache.GetTexture("a", 0)->GetWidth());

  // At four bytes a pixel the images take 16384, 8000 and 4096 bytes. Sizes are cut down to whole
  // K, so 8000 shows as 7K and the total of 28480 as 27K.
  log->Clear();
  cache.LogState(1);
  // The order follows the file text as the script spells it: the empty one first, then "B.png"
  // before "a.png", because capitals sort before small letters. The texture loaded by file name
  // has an empty file text.
  EXPECT_EQ((std::vector<std::string>{"Texture cache state. Full size of loaded textures 27K", "4K\t: ", "16K\t: B.png",
                                      "7K\t: a.png"}),
            Customs());
  // Counts entries of every kind, so the state is logged as these four lines and nothing else.
  EXPECT_EQ(4u, log->Entries().size());

  log->Clear();
  cache.LogState(0);
  // With 0 the largest image comes first.
  EXPECT_EQ((std::vector<std::string>{"Texture cache state. Full size of loaded textures 27K", "16K\t: B.png",
                                      "7K\t: a.png", "4K\t: "}),
            Customs());

  log->Clear();
  cache.PurgeUnused();  // only c is held
  // The purged aliases can still be loaded, but they are neither listed nor counted while they
  // have no texture.
  cache.LogState(7);
  EXPECT_EQ((std::vector<std::string>{"Texture cache state. Full size of loaded textures 4K", "4K\t: "}), Customs());
}

}  // namespace
}  // namespace zant::test
