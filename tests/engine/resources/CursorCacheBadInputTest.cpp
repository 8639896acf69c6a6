// The cursor cache's reader over damaged copies of a cursor script: truncated and with
// bytes replaced at random. Nothing may crash (this suite also runs under ASan/UBSan),
// a script is read wholly or not at all, and what was read goes again with its script.
#include <random>
#include <set>
#include <string>
#include <vector>

#include "CursorCacheFixture.h"

namespace zant::test {
namespace {

using resources_impl::CCursorCache;

const char* const kCursors =
    R"(<?xml version="1.0"?>
<ResourceScript>
  <Cursor alias="default" sprite="cursor_arrow" system="ARROW"/>
  <Cursor alias="busy" sprite="hourglass" sprite_mode="ANIMATE|TAILED" ani_pause="0.5" system="WAIT"/>
  <Cursor alias="magic" emitter="trail" emitter_mode="ONTOP,MOVEASWHOLE" emitter_offset="3 4" system="NONE"/>
</ResourceScript>
)";
const std::vector<std::string> kAliases = {"default", "busy", "magic"};

class CursorCacheBadInputTest : public CursorCacheFixture {
protected:
  // Loads the text as the cursor script, reads every alias, unloads it: the aliases it
  // defined must be gone. Answers the aliases that had entries.
  std::set<std::string> Exercise(const std::string& text, const std::vector<std::string>& aliases) {
    AddFile("cursors.xml", text);
    xml.Clear();
    CCursorCache cache(nullptr, false, Xml());
    const unsigned index = cache.LoadScript("cursors.xml");
    EXPECT_EQ(1u, index);
    std::set<std::string> found;
    for (const std::string& alias : aliases) {
      const CursorDesc& desc = cache.GetCursor(alias);
      if (cache.FindEntry(alias)) found.insert(alias);
      EXPECT_GE(desc.system, 0) << alias;
      EXPECT_LE(desc.system, system_cursor::SIZEALL) << alias;
    }
    EXPECT_TRUE(cache.UnloadScript(index));
    for (const std::string& alias : aliases) EXPECT_EQ(nullptr, cache.FindEntry(alias)) << alias;
    return found;
  }
};

TEST_F(CursorCacheBadInputTest, TruncatedScriptIsReadWhollyOrNotAtAll) {
  const std::string text = kCursors;
  for (size_t length = 0; length < text.size(); ++length) {
    const std::set<std::string> found = Exercise(text.substr(0, length), kAliases);
    EXPECT_TRUE(found.empty() || found.size() == kAliases.size()) << length;
  }
  EXPECT_EQ(kAliases.size(), Exercise(text, kAliases).size());
}

TEST_F(CursorCacheBadInputTest, ScriptWithBytesReplacedAtRandomNeverCrashes) {
  std::mt19937 random(20261216);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 300; ++round) {
    std::string text = kCursors;
    std::uniform_int_distribution<size_t> at(0, text.size() - 1);
    for (int n = 0; n < 1 + round % 8; ++n) text[at(random)] = static_cast<char>(byte(random));
    Exercise(text, kAliases);
  }
}

TEST_F(CursorCacheBadInputTest, HostileNumbersAndLongWordsAreReadWithoutHarm) {
  const std::string words(5000, 'A');
  const std::string text = R"(<ResourceScript>
    <Cursor alias="a" ani_pause="1e39" emitter_offset="1e39 -1e39" sprite_mode=")" +
                           words + R"("/>
    <Cursor alias="b" ani_pause="nan" emitter_offset="x" emitter_mode="|||,,,   " system=")" +
                           words + R"("/>
  </ResourceScript>)";
  EXPECT_EQ((std::set<std::string>{"a", "b"}), Exercise(text, {"a", "b"}));
}

}  // namespace
}  // namespace zant::test
