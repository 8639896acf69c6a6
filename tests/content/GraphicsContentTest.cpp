// The shipped graphics and cursors: every texture file of Settings/graphics.xml is there
// with its exact name (the file layer forgives case, a case-sensitive archive would not),
// and every Cursor of Settings/cursors.xml names a sprite of the graphics script and an
// emitter of the particle files, in words the cursor cache knows (it ignores unknown ones
// silently, so a typo would only show as a missing cursor). The default cursor must show
// without its emitter: the cursor system is made before the game loads its particles.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "support/ExactName.h"

namespace {

const std::string kData = ZANT_DATA_DIR;

pugi::xml_document Load(const std::string& relative) {
  pugi::xml_document document;
  const pugi::xml_parse_result result = document.load_file((kData + "/" + relative).c_str());
  EXPECT_TRUE(result) << relative << ": " << result.description();
  return document;
}

std::set<std::string> Values(const pugi::xml_document& document, const char* xpath) {
  std::set<std::string> values;
  for (const pugi::xpath_node& node : document.select_nodes(xpath)) values.insert(node.attribute().value());
  return values;
}

// Values of a script and of the scripts it includes (the sprite and texture caches
// follow Include).
std::set<std::string> ValuesWithIncludes(const std::string& relative, const char* xpath) {
  const pugi::xml_document document = Load(relative);
  std::set<std::string> values = Values(document, xpath);
  for (const std::string& file : Values(document, "//ResourceScript/Include/@file")) {
    EXPECT_TRUE(zant::test::ExistsWithExactName(kData, file)) << file;
    const std::set<std::string> included = ValuesWithIncludes(file, xpath);
    values.insert(included.begin(), included.end());
  }
  return values;
}

// The emitter names of every data file the particles script lists.
std::set<std::string> EmitterNames() {
  std::set<std::string> names;
  const pugi::xml_document script = Load("Settings/particles.xml");
  for (const std::string& file : Values(script, "//ResourceScript/Particles/Magic/Data/@file")) {
    const std::set<std::string> found = Values(Load(file), "//Emitter/@name");
    names.insert(found.begin(), found.end());
  }
  return names;
}

// The words of a mode attribute, split as the cache splits them.
std::set<std::string> Words(std::string text) {
  for (char& c : text)
    if (c == ',' || c == '|') c = ' ';
  std::istringstream in(text);
  std::set<std::string> words;
  for (std::string word; in >> word;) words.insert(word);
  return words;
}

class GraphicsContentTest : public ::testing::Test {
protected:
  pugi::xml_document cursors = Load("Settings/cursors.xml");
  std::set<std::string> sprites = ValuesWithIncludes("Settings/graphics.xml", "//ResourceScript//Sprite/@alias");
};

TEST_F(GraphicsContentTest, EveryTextureFileExistsWithItsExactName) {
  const std::set<std::string> files = ValuesWithIncludes("Settings/graphics.xml", "//ResourceScript/Texture/@file");
  ASSERT_FALSE(files.empty());
  for (const std::string& file : files) EXPECT_TRUE(zant::test::ExistsWithExactName(kData, file)) << file;
}

TEST_F(GraphicsContentTest, EveryCursorNamesWhatExistsInWordsTheCacheKnows) {
  const std::set<std::string> emitters = EmitterNames();
  const std::set<std::string> systems = {"", "NONE", "ARROW", "HELP", "IBEAM", "WAIT", "HAND", "CROSS"};
  const std::set<std::string> sprite_modes = {"TAILED", "ANIMATE", "ANIMATEIDLE"};
  const std::set<std::string> emitter_modes = {"ONTOP", "MOVEASWHOLE"};
  const pugi::xpath_node_set all = cursors.select_nodes("//ResourceScript/Cursor");
  ASSERT_FALSE(all.empty());
  for (const pugi::xpath_node& found : all) {
    const pugi::xml_node cursor = found.node();
    const std::string alias = cursor.attribute("alias").value();
    SCOPED_TRACE("cursor '" + alias + "'");
    EXPECT_FALSE(alias.empty());
    const std::string sprite = cursor.attribute("sprite").value();
    if (!sprite.empty()) {
      EXPECT_TRUE(sprites.count(sprite)) << "no sprite " << sprite;
    }
    const std::string emitter = cursor.attribute("emitter").value();
    if (!emitter.empty()) {
      EXPECT_TRUE(emitters.count(emitter)) << "no emitter " << emitter;
    }
    EXPECT_TRUE(systems.count(cursor.attribute("system").value())) << cursor.attribute("system").value();
    for (const std::string& word : Words(cursor.attribute("sprite_mode").value()))
      EXPECT_TRUE(sprite_modes.count(word)) << word;
    for (const std::string& word : Words(cursor.attribute("emitter_mode").value()))
      EXPECT_TRUE(emitter_modes.count(word)) << word;
  }
}

TEST_F(GraphicsContentTest, TheDefaultCursorShowsBeforeTheParticlesAreLoaded) {
  const pugi::xml_node cursor = cursors.select_node("//ResourceScript/Cursor[@alias='default']").node();
  ASSERT_TRUE(cursor) << "no cursor 'default', which the game starts with";
  EXPECT_FALSE(std::string(cursor.attribute("sprite").value()).empty());
  EXPECT_STREQ(cursor.attribute("system").value(), "ARROW");
  EXPECT_STREQ(cursor.attribute("emitter").value(), "") << "an emitter here would never show";
}

}  // namespace
