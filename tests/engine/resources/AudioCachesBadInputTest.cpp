// The two cache parsers over corrupted copies of their scripts: truncated, bytes
// replaced at random, hostile numbers and names. Nothing may crash (this suite also
// runs under ASan/UBSan), and whatever was read must go again with its script.
#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "AudioCacheFixture.h"
#include "resources/caches/impl/CMusicCache.h"
#include "resources/caches/impl/CSoundCache.h"

namespace zant::test {
namespace {

using resources_impl::CMusicCache;
using resources_impl::CSoundCache;

const char* const kSamples =
    R"(<?xml version="1.0"?>
<ResourceScript>
  <Include file="more_samples.xml"/>
  <Sample alias="click" file="sfx/click.wav" max_channels="2" volume="80" pan="-20" freq="110" group="1"/>
  <Sample alias="duck" file="sfx/duck.wav" music_fade="30 3 0.5"/>
  <Sample alias="boom" file="sfx/boom.wav" group="2" music_fade="20,1.5"/>
</ResourceScript>
)";
const char* const kMoreSamples = R"(<ResourceScript><Sample alias="more" file="sfx/more.wav"/></ResourceScript>)";
const char* const kMusics =
    R"(<?xml version="1.0"?>
<ResourceScript>
  <Music alias="menu" file="music/menu.ogg" volume="80"/>
  <Music alias="game" file="music/game.ogg" volume="60"/>
</ResourceScript>
)";
const std::vector<std::string> kSampleAliases = {"click", "duck", "boom", "more"};
const std::vector<std::string> kMusicAliases = {"menu", "game"};

class AudioCachesBadInputTest : public AudioCacheFixture {
protected:
  // Loads the sound script as given, works every operation, then unloads it: the
  // aliases it defined must be gone. Answers the aliases that had entries.
  std::set<std::string> ExerciseSounds(const std::string& text, const std::vector<std::string>& aliases) {
    AddFile("samples.xml", text);
    AddFile("more_samples.xml", kMoreSamples);
    xml.Clear();
    CSoundCache cache(nullptr, false, Xml());
    const unsigned index = cache.LoadScript("samples.xml");
    EXPECT_EQ(1u, index);
    std::set<std::string> found;
    for (const std::string& alias : aliases)
      if (cache.FindEntry(alias)) found.insert(alias);
    cache.LoadGroup(1);
    cache.LoadGroup(-1);
    for (const std::string& alias : found) {
      PlayParams fade;
      EXPECT_TRUE(cache.GetSound(alias, &fade)) << alias;
    }
    cache.UnloadGroup(2);
    cache.PurgeUnused();
    cache.UnloadGroup(-1);
    EXPECT_TRUE(cache.UnloadScript(index));
    for (const std::string& alias : aliases) EXPECT_EQ(nullptr, cache.FindEntry(alias)) << alias;
    return found;
  }

  std::set<std::string> ExerciseMusics(const std::string& text, const std::vector<std::string>& aliases) {
    AddFile("musics.xml", text);
    xml.Clear();
    CMusicCache cache(nullptr, false, Xml());
    const unsigned index = cache.LoadScript("musics.xml");
    EXPECT_EQ(1u, index);
    std::set<std::string> found;
    for (const std::string& alias : aliases) {
      if (!cache.FindEntry(alias)) continue;
      found.insert(alias);
      EXPECT_TRUE(cache.GetMusic(alias)) << alias;
    }
    EXPECT_TRUE(cache.UnloadScript(index));
    for (const std::string& alias : aliases) EXPECT_EQ(nullptr, cache.FindEntry(alias)) << alias;
    return found;
  }
};

TEST_F(AudioCachesBadInputTest, TruncatedScriptsReadWhollyOrNotAtAll) {
  const std::string samples = kSamples;
  for (size_t length = 0; length < samples.size(); ++length) {
    const std::set<std::string> found = ExerciseSounds(samples.substr(0, length), kSampleAliases);
    EXPECT_TRUE(found.empty() || found.size() == kSampleAliases.size()) << length;
  }
  const std::string musics = kMusics;
  for (size_t length = 0; length < musics.size(); ++length) {
    const std::set<std::string> found = ExerciseMusics(musics.substr(0, length), kMusicAliases);
    EXPECT_TRUE(found.empty() || found.size() == kMusicAliases.size()) << length;
  }
}

TEST_F(AudioCachesBadInputTest, ScriptsWithBytesReplacedAtRandomNeverCrash) {
  std::mt19937 random(20261216);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 300; ++round) {
    std::string samples = kSamples;
    std::string musics = kMusics;
    for (std::string* text : {&samples, &musics}) {
      std::uniform_int_distribution<size_t> at(0, text->size() - 1);
      for (int n = 0; n < 1 + round % 8; ++n) (*text)[at(random)] = static_cast<char>(byte(random));
    }
    ExerciseSounds(samples, kSampleAliases);
    ExerciseMusics(musics, kMusicAliases);
  }
}

TEST_F(AudioCachesBadInputTest, HostileNumbersAreReadWithoutOverflow) {
  const std::string samples = R"(<ResourceScript>
    <Sample alias="a" file="a.wav" max_channels="99999999999" volume="-2147483649" pan="99999" freq="1e39"/>
    <Sample alias="b" file="b.wav" max_channels="-1" volume="2147483647" freq="-1e39" group="0x7fffffff"/>
    <Sample alias="c" file="c.wav" music_fade="1e40 1e40 -1e40"/>
    <Sample alias="d" file="d.wav" music_fade="-99999999999,-3e9,3e9"/>
  </ResourceScript>)";
  EXPECT_EQ(4u, ExerciseSounds(samples, {"a", "b", "c", "d"}).size());
  const std::string musics =
      R"(<ResourceScript><Music alias="m" file="m.ogg" volume="-99999999999"/></ResourceScript>)";
  EXPECT_EQ(1u, ExerciseMusics(musics, {"m"}).size());
}

TEST_F(AudioCachesBadInputTest, NamesWithHighBytesAreKeysLikeAnyOther) {
  const std::string accented =
      "\xC3\xA9"
      "cho";
  const std::string invalid = "\xFF\xFE\x80";
  const std::string samples = "<ResourceScript><Sample alias=\"" + accented + "\" file=\"sfx/" + accented +
                              ".wav\"/><Sample alias=\"" + invalid + "\" file=\"" + invalid + "\"/></ResourceScript>";
  EXPECT_EQ((std::set<std::string>{accented, invalid}), ExerciseSounds(samples, {accented, invalid}));
  const std::string musics = "<ResourceScript><Music alias=\"" + invalid +
                             "\" file=\"m.ogg\" volume=\"5\"/>"
                             "</ResourceScript>";
  EXPECT_EQ((std::set<std::string>{invalid}), ExerciseMusics(musics, {invalid}));
  const std::vector<std::string> calls = audio->Calls();
  EXPECT_NE(calls.end(), std::find(calls.begin(), calls.end(), "LoadSound(sfx/" + accented + ".wav)"));
}

}  // namespace
}  // namespace zant::test
