// The inventory file the content fuzz hands from its clean run to every damaged run: what
// goes in comes out, field by field, and a file that is not one is refused with its line.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "InventoryFile.h"
#include "support/TempFolder.h"

namespace zant::content {
namespace {

// One name in every field, the awkward characters a script may hold, and an empty group.
Inventory Full() {
  Inventory inventory;
  inventory.textures = {"gui", "name\twith a tab"};
  inventory.sprites = {"back\\slash"};
  inventory.fonts = {"line\nbreak", "carriage\rreturn"};
  inventory.cursors = {"arrow"};
  inventory.samples = {"click", ""};
  inventory.musics = {"theme"};
  inventory.emitters = {"smoke"};
  inventory.sample_files = {{"click", "Sounds/click.wav"}, {"quiet", ""}};
  inventory.music_files = {{"theme", "Music/theme.ogg"}};
  inventory.styles = {{"en", {"caption", "hint"}}, {"de", {}}};
  inventory.strings = {{"en", {"title"}}};
  inventory.kinds = {{"BUTTON", {"round", "square"}}, {"GLYPH", {}}};
  return inventory;
}

TEST(InventoryFileTest, EveryFieldComesBackAsItWent) {
  test::TempFolder folder;
  const Inventory written = Full();
  std::string why;
  ASSERT_TRUE(WriteInventory(written, folder / "inventory.txt", why)) << why;
  Inventory read;
  ASSERT_TRUE(ReadInventory(folder / "inventory.txt", read, why)) << why;
  EXPECT_EQ(read.textures, written.textures);
  EXPECT_EQ(read.sprites, written.sprites);
  EXPECT_EQ(read.fonts, written.fonts);
  EXPECT_EQ(read.cursors, written.cursors);
  EXPECT_EQ(read.samples, written.samples);
  EXPECT_EQ(read.musics, written.musics);
  EXPECT_EQ(read.emitters, written.emitters);
  EXPECT_EQ(read.sample_files, written.sample_files);
  EXPECT_EQ(read.music_files, written.music_files);
  EXPECT_EQ(read.styles, written.styles);
  EXPECT_EQ(read.strings, written.strings);
  EXPECT_EQ(read.kinds, written.kinds);
  EXPECT_TRUE(SameInventory(read, written));
}

// The clean run compares what it wrote with what it reads back: one changed field must
// make the two differ, whichever field it is.
TEST(InventoryFileTest, ADifferenceInAnyFieldIsSeen) {
  const std::pair<const char*, std::function<void(Inventory&)>> changes[] = {
      {"textures", [](Inventory& i) { i.textures.insert("more"); }},
      {"sprites", [](Inventory& i) { i.sprites.clear(); }},
      {"fonts", [](Inventory& i) { i.fonts.erase("line\nbreak"); }},
      {"cursors", [](Inventory& i) { i.cursors.insert("hand"); }},
      {"samples", [](Inventory& i) { i.samples.erase(""); }},
      {"musics", [](Inventory& i) { i.musics.insert("other"); }},
      {"emitters", [](Inventory& i) { i.emitters.clear(); }},
      {"sample_files", [](Inventory& i) { i.sample_files["click"] = "Sounds/other.wav"; }},
      {"music_files", [](Inventory& i) { i.music_files.clear(); }},
      {"styles", [](Inventory& i) { i.styles.erase("de"); }},
      {"strings", [](Inventory& i) { i.strings["en"].insert("more"); }},
      {"kinds", [](Inventory& i) { i.kinds["GLYPH"].insert("plain"); }},
  };
  for (const auto& [field, change] : changes) {
    Inventory changed = Full();
    change(changed);
    EXPECT_FALSE(SameInventory(Full(), changed)) << field;
  }
}

TEST(InventoryFileTest, AFileThatIsNoInventoryIsRefusedWithItsLine) {
  const char* const header = "zant content inventory 1\n";
  const struct {
    const char* what;
    std::string text;  // empty: no file at all
    const char* why;
  } cases[] = {
      {"no file", "", "is no inventory file"},
      {"another file", "<Graphics/>\ntexture\tgui\n", "is no inventory file"},
      {"an unknown field", std::string(header) + "texture\tgui\nshader\tplain\n", ":3: not an inventory record"},
      {"a set name with a key", std::string(header) + "sprite\tbutton\tnormal\n", ":2: not an inventory record"},
      {"a file without its alias", std::string(header) + "music_file\ttheme\n", ":2: not an inventory record"},
      {"a broken escape", std::string(header) + "font\tbad\\x\n", ":2: not an inventory record"},
      {"a lone backslash at the end", std::string(header) + "font\tbad\\\n", ":2: not an inventory record"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder folder;
    const std::string path = c.text.empty() ? folder / "missing.txt" : folder.WriteFile("inventory.txt", c.text);
    Inventory read = Full();
    std::string why;
    EXPECT_FALSE(ReadInventory(path, read, why));
    EXPECT_NE(why.find(path), std::string::npos) << why;
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    // Nothing of a half-read file is kept.
    EXPECT_TRUE(SameInventory(read, Inventory()));
  }
}

}  // namespace
}  // namespace zant::content
