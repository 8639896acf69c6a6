/*
 * Checks how the music cache turns script elements and plain file names into streams, by comparing
 * the audio calls it makes with exact lists. A test writes script text, builds a cache over the
 * fixture's XML cache and requests music, which is opened at the first request rather than at
 * loading. Calls() hands over what was recorded since it was last asked and starts afresh, so a
 * bare Calls() discards what the setup recorded.
 */
#include "resources/caches/impl/CMusicCache.h"

#include <string>
#include <vector>

#include "AudioCacheFixture.h"

namespace zant::test {
namespace {

using resources_impl::CMusicCache;
using Strings = std::vector<std::string>;

class CMusicCacheTest : public AudioCacheFixture {
protected:
  // The braced return builds the cache directly in the caller's variable, so no copy or move is
  // needed.
  CMusicCache Make(const char* script = "musics.xml", bool precache = false) { return {script, precache, Xml()}; }
};

TEST_F(CMusicCacheTest, ScriptMusicOpensOnFirstUseWithItsVolumeSetOnTheStream) {
  struct Case {
    const char* attributes;
    int volume;
    Strings calls;
  };
  // The volume is passed on as read: -200 reaches the stream unclamped and the unreadable "loud"
  // becomes 0. Without a file attribute a stream is still opened, with an empty name.
  const std::vector<Case> cases = {
      {R"(file="m.ogg" volume="60")", 60, {"LoadMusic(m.ogg)", "m.ogg SetVolume(60)"}},
      // Content must give the volume: without it the music is silent.
      {R"(file="m.ogg")", 0, {"LoadMusic(m.ogg)", "m.ogg SetVolume(0)"}},
      {R"(file="m.ogg" volume="loud")", 0, {"LoadMusic(m.ogg)", "m.ogg SetVolume(0)"}},
      {R"(file="m.ogg" volume="-200")", -200, {"LoadMusic(m.ogg)", "m.ogg SetVolume(-200)"}},
      {R"(volume="50")", 50, {"LoadMusic()", " SetVolume(50)"}},
  };
  for (const Case& c : cases) {
    AddScript("musics.xml", std::string("<Music alias=\"theme\" ") + c.attributes + "/>");
    // Each case rewrites musics.xml under the same name; without this the document parsed for the
    // previous case would be used again.
    xml.Clear();
    CMusicCache cache = Make();
    ASSERT_NE(nullptr, cache.FindEntry("theme")) << c.attributes;
    EXPECT_EQ(1u, cache.FindEntry("theme")->script) << c.attributes;
    EXPECT_EQ(c.volume, cache.FindEntry("theme")->volume) << c.attributes;
    // Drops the release of the previous case's stream, so that the list compared below starts with
    // GetMusic.
    Calls();
    const music_ptr music = cache.GetMusic("theme");
    ASSERT_TRUE(music) << c.attributes;
    EXPECT_EQ(c.calls, Calls()) << c.attributes;
    EXPECT_EQ(music, cache.GetMusic(std::string("theme"))) << c.attributes;
    EXPECT_EQ(Strings{}, Calls()) << c.attributes;
  }
}

TEST_F(CMusicCacheTest, PlainFileNameIsKeptAtVolume100WithoutSettingIt) {
  CMusicCache cache = Make(nullptr);
  const music_ptr music = cache.GetMusic("music/x.ogg");
  ASSERT_TRUE(music);
  EXPECT_EQ(Strings{"LoadMusic(music/x.ogg)"}, Calls());
  const resources_impl::MusicEntry* entry = cache.FindEntry("music/x.ogg");
  ASSERT_NE(nullptr, entry);
  // Script indices start at 1, so 0 marks an entry no script owns; its file stays empty because
  // the alias itself was the name opened.
  EXPECT_EQ(0u, entry->script);
  EXPECT_EQ("", entry->file);
  EXPECT_EQ(100, entry->volume);
  EXPECT_EQ(music, cache.GetMusic("music/x.ogg"));
  EXPECT_EQ(Strings{}, Calls());
  EXPECT_FALSE(cache.GetMusic(nullptr));
  EXPECT_FALSE(cache.GetMusic(""));
  EXPECT_EQ(Strings{}, Calls());
}

TEST_F(CMusicCacheTest, RedefinitionReplacesTheEntryAndReleasesItsMusic) {
  AddScript("one.xml", R"(<Music alias="theme" file="a.ogg" volume="40"/>)");
  AddScript("two.xml", R"(<Music alias="theme" file="b.ogg" volume="70"/>)");
  CMusicCache cache = Make("one.xml");
  // The returned pointer is not kept, so the cache holds the sole reference and replacing the
  // entry releases a.ogg at once.
  cache.GetMusic("theme");
  Calls();
  EXPECT_EQ(2u, cache.LoadScript("two.xml"));
  EXPECT_EQ(Strings{"a.ogg released"}, Calls());
  cache.GetMusic("theme");
  EXPECT_EQ((Strings{"LoadMusic(b.ogg)", "b.ogg SetVolume(70)"}), Calls());
  // The first script's index no longer owns the alias.
  EXPECT_TRUE(cache.UnloadScript(1u));
  EXPECT_NE(nullptr, cache.FindEntry("theme"));
  EXPECT_TRUE(cache.UnloadScript(2u));
  EXPECT_EQ(nullptr, cache.FindEntry("theme"));
  EXPECT_EQ(Strings{"b.ogg released"}, Calls());
}

TEST_F(CMusicCacheTest, IncludesAreNotReadAndAliaslessElementsAreDropped) {
  AddScript("musics.xml", R"(<Include file="more.xml"/><Music alias="a" file="a.ogg" volume="10"/>
                             <Music file="x.ogg"/><Music alias="" file="y.ogg"/>)");
  AddScript("more.xml", R"(<Music alias="b" file="b.ogg" volume="10"/>)");
  CMusicCache cache = Make();
  EXPECT_NE(nullptr, cache.FindEntry("a"));
  EXPECT_EQ(nullptr, cache.FindEntry("b"));
  EXPECT_EQ(nullptr, cache.FindEntry(""));
  EXPECT_EQ((Strings{"musics.xml"}), Reads());
  cache.Clear();
  EXPECT_EQ(nullptr, cache.FindEntry("a"));
  // Clear also resets the numbering: the script gets index 1 again, not 2.
  EXPECT_EQ(1u, cache.LoadScript("musics.xml"));
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(CMusicCacheTest, LifePrecacheAndPurgeWriteTheirTraceLines) {
  log->Clear();
  {
    // Precaching is on, so the constructor writes the first Precache line and the explicit call
    // the second.
    CMusicCache cache = Make(nullptr, true);
    EXPECT_TRUE(cache.Precache(nullptr));
    EXPECT_EQ(0, cache.PurgeUnused());
  }
  EXPECT_EQ((Strings{"Music cache creating...", "CMusicCache::Precache() not implemented yet.",
                     "CMusicCache::Precache() not implemented yet.", "CMusicCache::PurgeUnused() not implemented yet.",
                     "Music cache destroying..."}),
            Traces());
  EXPECT_TRUE(Reads().empty());
}

}  // namespace
}  // namespace zant::test
