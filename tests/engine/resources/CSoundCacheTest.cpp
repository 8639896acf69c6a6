/*
 * Exercises CSoundCache from script text to the calls made on the loaded samples. Loading a script
 * only fills entries; a sample is loaded by the first GetSound or LoadGroup, and unloading or
 * purging drops the sample but keeps the entry, so a later lookup loads it again. Names that no
 * script defines are taken as file names and stored with script 0 and marker defaults. Calls()
 * hands over the calls recorded since it was last asked, so a bare Calls() discards earlier ones
 * before a measured step.
 */
#include "resources/caches/impl/CSoundCache.h"

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "AudioCacheFixture.h"

namespace zant::test {
namespace {

using resources_impl::CSoundCache;
using resources_impl::SampleEntry;
using Strings = std::vector<std::string>;

class CSoundCacheTest : public AudioCacheFixture {
protected:
  // The braces construct the returned cache in place, so no copy or move is needed. A null script
  // gives a cache without entries.
  CSoundCache Make(const char* script = "samples.xml", bool precache = false) { return {script, precache, Xml()}; }
};

// A failed ASSERT leaves only this helper, not the test that called it. The label identifies the
// case. The second member of the expected entry, given as nullptr by the callers, is not compared.
void ExpectEntry(const SampleEntry& expected, const SampleEntry* actual, const std::string& label) {
  ASSERT_NE(nullptr, actual) << label;
  EXPECT_EQ(expected.script, actual->script) << label;
  EXPECT_EQ(expected.file, actual->file) << label;
  EXPECT_EQ(expected.max_channels, actual->max_channels) << label;
  EXPECT_EQ(expected.volume, actual->volume) << label;
  EXPECT_EQ(expected.pan, actual->pan) << label;
  EXPECT_FLOAT_EQ(expected.frequency, actual->frequency) << label;
  EXPECT_EQ(expected.group, actual->group) << label;
  EXPECT_EQ(expected.music_fade, actual->music_fade) << label;
}

TEST_F(CSoundCacheTest, SampleAttributesGiveTheEntryAndTheCallsOnTheLoadedSample) {
  struct Case {
    const char* attributes;
    SampleEntry entry;  // script 1
    Strings calls;      // of GetSound
  };
  const PlayParams none;
  // Absent attributes give 4 channels, volume 100, pan 0, frequency 1 and group -1. The freq
  // attribute is a percentage, so 150 becomes 1.5, and music_fade="30 2" becomes volume 30 with a
  // hold of 2000 ms. The volume also accepts hexadecimal: 0x20 is 32.
  const std::vector<Case> cases = {
      {R"(file="a.wav")",
       {1, nullptr, "a.wav", 4, 100, 0, 1.0f, -1, none},
       {"LoadSound(a.wav)", "a.wav SetMaxChannels(4)", "a.wav SetDefaults(100,0,1)"}},
      {R"(file="b.wav" max_channels="2" volume="70" pan="-50" freq="150" group="3" music_fade="30 2")",
       {1, nullptr, "b.wav", 2, 70, -50, 1.5f, 3, {30, 2000, 0}},
       {"LoadSound(b.wav)", "b.wav SetMaxChannels(2)", "b.wav SetDefaults(70,-50,1.5)"}},
      // The channel limit applies only above 0.
      {R"(file="c.wav" max_channels="0")",
       {1, nullptr, "c.wav", 0, 100, 0, 1.0f, -1, none},
       {"LoadSound(c.wav)", "c.wav SetDefaults(100,0,1)"}},
      {R"(file="d.wav" max_channels="-3" volume="0x20")",
       {1, nullptr, "d.wav", -3, 32, 0, 1.0f, -1, none},
       {"LoadSound(d.wav)", "d.wav SetDefaults(32,0,1)"}},
      // Present but not numbers: the text parsers read 0.
      {R"(file="e.wav" max_channels="many" volume="loud" pan="left" freq="fast" group="g")",
       {1, nullptr, "e.wav", 0, 0, 0, 0.0f, 0, none},
       {"LoadSound(e.wav)", "e.wav SetDefaults(0,0,0)"}},
      // An empty file is kept and fails when loaded.
      {R"(file="")",
       {1, nullptr, "", 4, 100, 0, 1.0f, -1, none},
       {"LoadSound()", " SetMaxChannels(4)", " SetDefaults(100,0,1)"}},
      {"", {1, nullptr, "", 4, 100, 0, 1.0f, -1, none}, {"LoadSound()", " SetMaxChannels(4)", " SetDefaults(100,0,1)"}},
  };
  for (const Case& c : cases) {
    AddScript("samples.xml", std::string("<Sample alias=\"s\" ") + c.attributes + "/>");
    // The script is rewritten under the same name for each case, so the parsed copy has to go
    // before it is read again.
    xml.Clear();
    CSoundCache cache = Make();
    ExpectEntry(c.entry, cache.FindEntry("s"), c.attributes);
    Calls();
    EXPECT_TRUE(cache.GetSound("s", nullptr)) << c.attributes;
    EXPECT_EQ(c.calls, Calls()) << c.attributes;
  }
  // Damaged numbers and empty file names are accepted without a warning from this cache.
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(CSoundCacheTest, MusicFadeIsVolumeHoldAndFadeInWholeMilliseconds) {
  struct Case {
    std::optional<std::string> text;  // none: no attribute
    PlayParams fade;
  };
  // Seconds are multiplied by 1000 and cut, not rounded: 0.0019 gives 1. Values beyond int are
  // clamped, so 1e30 becomes INT_MAX, and nan becomes 0. Fewer than two pieces count as no
  // attribute and give the default of -200; pieces after the third are ignored.
  const std::vector<Case> cases = {
      {"30 2", {30, 2000, 0}},
      {"30,1.5,0.25", {30, 1500, 250}},
      {"30, 0.7 ,0.3", {30, 700, 300}},
      {"30 2 0.5 9", {30, 2000, 500}},
      {"30", {-200, 0, 0}},
      {"", {-200, 0, 0}},
      {std::nullopt, {-200, 0, 0}},
      {"0.0019 0.0019 0.0019", {0, 1, 1}},  // truncated
      {"soft long", {0, 0, 0}},             // no hold: no ducking
      {"30 -2 -1", {30, -2000, -1000}},     // the media system takes these as 0
      {"30 1e30 -1e30", {30, INT_MAX, INT_MIN}},
      {"30 nan", {30, 0, 0}},
  };
  for (const Case& c : cases) {
    const std::string attribute = c.text ? " music_fade=\"" + *c.text + "\"" : "";
    AddScript("samples.xml", "<Sample alias=\"s\" file=\"s.wav\"" + attribute + "/>");
    xml.Clear();
    CSoundCache cache = Make();
    const std::string label = c.text ? *c.text : "(absent)";
    ASSERT_NE(nullptr, cache.FindEntry("s")) << label;
    EXPECT_EQ(c.fade, cache.FindEntry("s")->music_fade) << label;
    // Starts from values that no case expects, so it shows that GetSound writes the fade even when
    // it is the default.
    PlayParams given{1, 2, 3};
    cache.GetSound("s", &given);
    EXPECT_EQ(c.fade, given) << label;
  }
}

TEST_F(CSoundCacheTest, GroupsLoadUnloadAndPurgeCountTheirSamples) {
  AddScript("samples.xml", R"(<Sample alias="a" file="a.wav" group="3"/><Sample alias="b" file="b.wav" group="3"/>
                              <Sample alias="c" file="c.wav" group="5"/><Sample alias="d" file="d.wav"/>
                              <Sample alias="e" file="e.wav"/>)");
  CSoundCache cache = Make();
  Calls();
  // Reduces the recorded calls to the loaded file names. The prefix has 10 characters and the
  // closing bracket 1: "LoadSound(a.wav)" has 16, so 5 are kept, "a.wav".
  auto loads = [&] {
    Strings names;
    for (const std::string& call : Calls())
      if (call.rfind("LoadSound(", 0) == 0) names.push_back(call.substr(10, call.size() - 11));
    return names;
  };

  // The result tells whether this call loaded something; a repeat and an unknown group both give
  // false.
  EXPECT_TRUE(cache.LoadGroup(3));
  EXPECT_EQ((Strings{"a.wav", "b.wav"}), loads());
  EXPECT_FALSE(cache.LoadGroup(3));
  EXPECT_EQ(Strings{}, loads());
  EXPECT_FALSE(cache.LoadGroup(7));
  // Group -1 stands for the whole cache here, yet the two samples of group 3 are already loaded
  // and are skipped.
  EXPECT_TRUE(cache.LoadGroup(-1));
  EXPECT_EQ((Strings{"c.wav", "d.wav", "e.wav"}), loads());

  // Purging takes only the ungrouped samples, even one that a caller still holds.
  const sound_ptr held = cache.GetSound("d", nullptr);
  // The count is "d" and "e", the samples without a group; "c" belongs to group 5 and stays.
  EXPECT_EQ(2, cache.PurgeUnused());
  EXPECT_EQ(0, cache.PurgeUnused());
  EXPECT_TRUE(held);
  EXPECT_EQ(1, cache.UnloadGroup(5));
  EXPECT_EQ(0, cache.UnloadGroup(5));
  EXPECT_EQ(Strings{}, loads());

  // The entries stay: a lookup loads again.
  EXPECT_NE(held, cache.GetSound("d", nullptr));
  EXPECT_EQ(Strings{"d.wav"}, loads());
  // Three samples are loaded by now: "a" and "b" from the first group load, and "d" from the
  // lookup above.
  EXPECT_EQ(3, cache.UnloadGroup(-1));
  EXPECT_EQ(0, cache.UnloadGroup(-1));
  EXPECT_TRUE(cache.LoadGroup(-1));
  EXPECT_EQ((Strings{"a.wav", "b.wav", "c.wav", "d.wav", "e.wav"}), loads());
}

TEST_F(CSoundCacheTest, PlainFileNameIsKeptWithoutDefaultsAndLoadsAgainAfterAPurge) {
  CSoundCache cache = Make(nullptr);
  PlayParams given{1, 2, 3};
  const sound_ptr first = cache.GetSound("sfx/click.wav", &given);
  ASSERT_TRUE(first);
  // A plain file name has no fade of its own, so the caller's values are left as they were.
  EXPECT_EQ((PlayParams{1, 2, 3}), given);
  EXPECT_EQ(Strings{"LoadSound(sfx/click.wav)"}, Calls());
  // The negative volume, pan and frequency are markers for "not set", and 0 channels means that no
  // limit is applied.
  ExpectEntry({0, nullptr, "sfx/click.wav", 0, -200, -201, -202.0f, -1, {}}, cache.FindEntry("sfx/click.wav"), "plain");

  EXPECT_EQ(first, cache.GetSound("sfx/click.wav", &given));
  EXPECT_EQ((PlayParams{1, 2, 3}), given);
  EXPECT_EQ(Strings{}, Calls());

  // After a purge it loads from its name again; the markers reproduce a fresh load.
  EXPECT_EQ(1, cache.PurgeUnused());
  // The entry now exists, so this load takes the path for scripted entries and passes the markers
  // to SetDefaults, unlike the first load.
  const sound_ptr again = cache.GetSound("sfx/click.wav", &given);
  ASSERT_TRUE(again);
  EXPECT_NE(first, again);
  EXPECT_EQ((Strings{"LoadSound(sfx/click.wav)", "sfx/click.wav SetDefaults(-200,-201,-202)"}), Calls());
  EXPECT_EQ((PlayParams{1, 2, 3}), given);
}

TEST_F(CSoundCacheTest, NullOrEmptyAliasGivesNullAndLoadsNothing) {
  CSoundCache cache = Make(nullptr);
  PlayParams given{1, 2, 3};
  EXPECT_FALSE(cache.GetSound(nullptr, &given));
  EXPECT_FALSE(cache.GetSound("", &given));
  EXPECT_FALSE(cache.GetSound(std::string(), nullptr));
  EXPECT_EQ((PlayParams{1, 2, 3}), given);
  EXPECT_EQ(Strings{}, Calls());
}

TEST_F(CSoundCacheTest, RedefinitionReplacesTheEntryAndReleasesItsSample) {
  AddScript("one.xml", R"(<Sample alias="click" file="a.wav" volume="50" music_fade="30 2"/>)");
  AddScript("two.xml", R"(<Sample alias="click" file="b.wav" group="2"/>)");
  CSoundCache cache = Make("one.xml");
  const sound_ptr held = cache.GetSound("click", nullptr);
  // The returned pointer is dropped at once; nothing new is loaded.
  cache.GetSound("click", nullptr);  // loaded: the cache holds it too
  Calls();

  EXPECT_EQ(2u, cache.LoadScript("two.xml"));
  ExpectEntry({2, nullptr, "b.wav", 4, 100, 0, 1.0f, 2, {}}, cache.FindEntry("click"), "redefined");
  // The holder keeps its sample; the cache let go of it.
  EXPECT_EQ(Strings{}, Calls());
  EXPECT_TRUE(held);
  // The fade of the first definition must not linger: the second has none, so the default comes
  // back.
  PlayParams given;
  EXPECT_NE(held, cache.GetSound("click", &given));
  EXPECT_EQ(PlayParams{}, given);
  EXPECT_EQ((Strings{"LoadSound(b.wav)", "b.wav SetMaxChannels(4)", "b.wav SetDefaults(100,0,1)"}), Calls());

  // Loaded, unheld, then redefined: the sample goes.
  AddScript("three.xml", R"(<Sample alias="click" file="c.wav"/>)");
  // The only reference to b.wav was the cache's own, so replacing the entry releases it at once,
  // without waiting for a purge.
  cache.LoadScript("three.xml");
  EXPECT_EQ(Strings{"b.wav released"}, Calls());
}

TEST_F(CSoundCacheTest, IncludesAreReadAndEntriesGoWithTheirScript) {
  // The include is written with a backslash and capitals but is found as sub/more.xml. The two
  // samples without a usable alias are dropped silently.
  AddScript("samples.xml", R"(<Include file="Sub\More.xml"/><Sample alias="a" file="a.wav"/><Sample file="x.wav"/>
                              <Sample alias="" file="y.wav"/>)");
  AddScript("sub/more.xml", R"(<Sample alias="b" file="b.wav"/><Sample alias="a" file="early.wav"/>)");
  AddScript("other.xml", R"(<Sample alias="c" file="c.wav"/>)");
  CSoundCache cache = Make();
  // The include is read first, so the including script's own element wins.
  ASSERT_NE(nullptr, cache.FindEntry("a"));
  EXPECT_EQ("a.wav", cache.FindEntry("a")->file);
  ASSERT_NE(nullptr, cache.FindEntry("b"));
  // An included entry carries the index of the script that included it, so unloading samples.xml
  // removes it as well.
  EXPECT_EQ(1u, cache.FindEntry("b")->script);
  EXPECT_EQ(nullptr, cache.FindEntry(""));
  EXPECT_EQ(2u, cache.LoadScript("other.xml"));
  cache.GetSound("plain.wav", nullptr);

  // Index 0 marks entries made from plain file names; unloading it is refused, and such entries go
  // only with Clear.
  EXPECT_FALSE(cache.UnloadScript(0u));
  EXPECT_FALSE(cache.UnloadScript("never.xml"));
  EXPECT_TRUE(cache.UnloadScript("SAMPLES.XML"));
  EXPECT_FALSE(cache.UnloadScript(1u));
  EXPECT_EQ(nullptr, cache.FindEntry("a"));
  EXPECT_EQ(nullptr, cache.FindEntry("b"));
  EXPECT_NE(nullptr, cache.FindEntry("c"));
  EXPECT_NE(nullptr, cache.FindEntry("plain.wav"));
  EXPECT_EQ(1u, cache.LoadScript("samples.xml"));  // the freed index comes back

  cache.Clear();
  EXPECT_EQ(nullptr, cache.FindEntry("c"));
  EXPECT_EQ(nullptr, cache.FindEntry("plain.wav"));
  EXPECT_EQ(0u, cache.LoadScript(""));
  // Clear also restarts the numbering, so other.xml, formerly 2, is now 1.
  EXPECT_EQ(1u, cache.LoadScript("other.xml"));
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(CSoundCacheTest, LifeAndPrecacheWriteTheirTraceLines) {
  AddScript("samples.xml", R"(<Sample alias="a" file="a.wav"/>)");
  log->Clear();
  {
    CSoundCache cache = Make("samples.xml", true);
    EXPECT_TRUE(cache.Precache("samples.xml"));
    EXPECT_EQ(Strings{}, Calls());  // nothing is loaded by the precache
  }
  // The precache line appears twice, once from the constructor's flag and once from the explicit
  // call.
  EXPECT_EQ((Strings{"Sample cache creating...", "CSoundCache::Precache() not implemented yet.",
                     "CSoundCache::Precache() not implemented yet.", "Sample cache destroying..."}),
            Traces());
}

TEST_F(CSoundCacheTest, MissingScriptKeepsItsIndexAndAddsNothing) {
  CSoundCache cache = Make("gone.xml");
  // A script without data still occupies its slot, so unloading it succeeds once even though it
  // contributed no entries.
  EXPECT_TRUE(cache.UnloadScript("gone.xml"));
  EXPECT_EQ((Strings{"xml cache: file 'gone.xml' has no data."}), Warnings());
}

}  // namespace
}  // namespace zant::test
