// make_font: code-point ranges, the font list, the whole fonts script with its cell
// heights, a missing face, and the command line.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <set>

#include "FontMaker.h"
#include "PngWriter.h"
#include "tests/support/BuildTreePath.h"
#include "tests/support/TempFolder.h"

namespace zant::tools {
namespace {

using Ranges = std::vector<std::pair<unsigned, unsigned>>;

// Takes make_font from its text parsers up to the finished program. Ranges and font lists are
// parsed from literals, and one sheet is laid out in memory and checked letter by letter. A whole
// list is then written to a temporary folder, where the script and its pictures are read back and
// compared with each other. The last test runs the built command through the shell and looks at
// its exit status, its messages and what it left on disk.
TEST(MakeFontRangesTest, ReadsDecimalHexAndSingleCodes) {
  // The refused texts have reversed bounds, a missing end, an empty item between commas, no
  // digits, or 0x10000, the first code that needs more than 16 bits.
  struct Case {
    const char* text;
    bool ok;
    Ranges ranges;
  } cases[] = {
      {"32-126", true, {{32, 126}}},
      {"32-126,196,0x410-0x44F", true, {{32, 126}, {196, 196}, {0x410, 0x44F}}},
      {"", false, {}},
      {"126-32", false, {}},
      {"32-", false, {}},
      {"-5", false, {}},
      {"0x10000", false, {}},
      {"a-z", false, {}},
      {"32,,40", false, {}},
  };
  for (const Case& c : cases) {
    Ranges ranges;
    EXPECT_EQ(ParseRanges(c.text, ranges), c.ok) << c.text;
    // What a refused text leaves in the ranges is not part of the contract, so it is not compared.
    if (c.ok) {
      EXPECT_EQ(ranges, c.ranges) << c.text;
    }
  }
}

TEST(MakeFontListTest, ReadsEntriesAndNamesTheBadLine) {
  std::vector<FontListEntry> fonts;
  std::string why;
  // The comment line, the blank line and the comment after an entry are skipped, so four lines
  // give two fonts.
  ASSERT_TRUE(
      ParseFontList("# comment\n\nsans DejaVuSans.ttf 16 32-126  # body\nmono /x/Mono.ttf 12 48-57\n", fonts, why))
      << why;
  ASSERT_EQ(fonts.size(), 2u);
  EXPECT_EQ(fonts[0].alias, "sans");
  EXPECT_EQ(fonts[0].face, "DejaVuSans.ttf");
  EXPECT_EQ(fonts[0].pixel_height, 16);
  EXPECT_EQ(fonts[1].ranges, (Ranges{{48, 57}}));

  // In the last two texts the first line is good: one bad line refuses the whole list.
  const char* const bad[] = {
      "sans DejaVuSans.ttf 16\n",           // no ranges
      "sans DejaVuSans.ttf big 32-126\n",   // size not a number
      "sans DejaVuSans.ttf 0 32-126\n",     // no size
      "sans DejaVuSans.ttf 16 32-126 x\n",  // a word too many
      "ok F.ttf 9 32\nsans F.ttf 16 z\n",   // the second line is the bad one
      "a F.ttf 9 32\na F.ttf 10 32\n",      // an alias twice
  };
  for (const char* text : bad) {
    EXPECT_FALSE(ParseFontList(text, fonts, why)) << text;
    EXPECT_NE(why.find("line"), std::string::npos) << why;
  }
  // A list without a single font is an error, not an empty success.
  EXPECT_FALSE(ParseFontList("# only a comment\n", fonts, why));
}

TEST(MakeFontSheetTest, EveryCodeOfEveryRangeGetsOneLetter) {
  FontOptions options;
  options.pixel_height = 16;
  options.texture_width = 256;
  // 66-67 lies inside 65-70, so those two codes are asked for twice and must still be drawn once.
  options.ranges = {{65, 70}, {196, 196}, {0x410, 0x412}, {66, 67}};
  FontSheet sheet;
  std::string why;
  ASSERT_TRUE(MakeFontSheet(options, sheet, why)) << why;
  std::vector<unsigned> codes;
  for (const FontLine& line : sheet.lines)
    for (const FontLetter& letter : line.letters) codes.push_back(letter.code);
  // Walking lines and letters in sheet order gives the codes ascending: 6 + 1 + 3 = 10 of them.
  EXPECT_EQ(codes, (std::vector<unsigned>{65, 66, 67, 68, 69, 70, 196, 0x410, 0x411, 0x412}));
  EXPECT_GT(sheet.cell_height, 0);
  for (const FontLine& line : sheet.lines) EXPECT_EQ(line.y_bottom - line.y_top, sheet.cell_height);
}

TEST(MakeFontSheetTest, MissingFaceNamesTheFaceAndItsPackage) {
  FontOptions options;
  options.font_file = "/nowhere/DejaVuSerif.ttf";
  FontSheet sheet;
  std::string why;
  EXPECT_FALSE(MakeFontSheet(options, sheet, why));
  EXPECT_NE(why.find("DejaVuSerif.ttf"), std::string::npos) << why;
  EXPECT_NE(why.find("fonts-dejavu-core"), std::string::npos) << why;
}

TEST(MakeFontListTest, WritesEverySheetAndTheWholeScript) {
  test::TempFolder folder;
  std::vector<FontListEntry> fonts;
  std::string why;
  // 228 lies past ASCII and 0x416 past one byte, so wide codes go all the way through the script.
  ASSERT_TRUE(ParseFontList("body DejaVuSans.ttf 16 32-126,228,0x416\nmono DejaVuSansMono.ttf 12 48-57\n", fonts, why));
  ASSERT_TRUE(MakeFontList(fonts, kDejaVuFolder, folder.Path(), why)) << why;

  pugi::xml_document doc;
  // pugixml drops comments by default. The cell height is read from one, so parse_comments is
  // needed.
  ASSERT_TRUE(doc.load_file((folder / "Settings/fonts.xml").c_str(), pugi::parse_default | pugi::parse_comments));
  std::vector<std::string> aliases;
  for (pugi::xml_node font : doc.child("ResourceScript").children("Font")) {
    const std::string alias = font.attribute("alias").value();
    aliases.push_back(alias);
    EXPECT_EQ(std::string(font.attribute("texture").value()), "Fonts/" + alias + ".png");
    EXPECT_STREQ(font.attribute("unknown_letter").value(), "63");
    // The comment just before the font gives its cell height, which every line keeps.
    const pugi::xml_node comment = font.previous_sibling();
    ASSERT_EQ(comment.type(), pugi::node_comment) << alias;
    const std::string said = comment.value();
    const size_t at = said.find("cell height ");
    ASSERT_NE(at, std::string::npos) << said;
    // 12 is the length of "cell height ", and atoi stops at the first character after the number.
    const int cell = std::atoi(said.c_str() + at + 12);
    std::set<unsigned> codes;
    for (pugi::xml_node line : font.children("Line")) {
      EXPECT_EQ(line.attribute("y_bottom").as_int() - line.attribute("y_top").as_int(), cell) << alias;
      for (pugi::xml_node letter : line.children("Letter")) {
        EXPECT_FALSE(letter.attribute("char")) << "a char attribute reads high codes negative";
        codes.insert(static_cast<unsigned>(std::strtoul(letter.attribute("ascii").value(), nullptr, 10)));
      }
    }
    BgraImage image;
    ASSERT_TRUE(ReadPng(folder / ("Fonts/" + alias + ".png"), image)) << alias;
    // n & (n - 1) clears the lowest set bit, so it is 0 for a power of two: 256 & 255 is 0, but
    // 300 & 299 is 296.
    EXPECT_EQ(image.width & (image.width - 1), 0) << alias;
    EXPECT_EQ(image.height & (image.height - 1), 0) << alias;
    EXPECT_LE(image.height, image.width) << alias;
    if (alias == "body") {
      // 32-126 is 95 codes, and the two single codes make 97.
      EXPECT_EQ(codes.size(), 95u + 2u);
      EXPECT_TRUE(codes.count(228) && codes.count(0x416));
    }
  }
  // The script keeps the order of the list.
  EXPECT_EQ(aliases, (std::vector<std::string>{"body", "mono"}));
}

TEST(MakeFontCommandTest, BadArgumentsGiveUsageAndStatusTwo) {
  test::TempFolder folder;
  // Each option here lacks its value or its partner, and the reversed range is refused as a usage
  // error too.
  const char* const bad[] = {"",       "--bogus", "--list", "--list x.txt", "--data d", "--ranges 9-1 a.png a.xml",
                             "one.png"};
  for (const char* args : bad) {
    // The shell truncates err.txt on every pass, so each case reads its own message only.
    const std::string command =
        zant::test::InBuildTree(ZANT_MAKE_FONT) + " " + args + " 2>" + (folder / "err.txt") + " >/dev/null";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, and WEXITSTATUS means something only after a normal exit.
    ASSERT_TRUE(WIFEXITED(status)) << args;
    EXPECT_EQ(WEXITSTATUS(status), 2) << args;
    EXPECT_NE(folder.Read("err.txt").find("usage: make_font"), std::string::npos) << args;
  }
  folder.WriteFile("list.txt", "sans DejaVuSans.ttf 16 32-126\n");
  // These arguments are well formed and only the faces are missing, so the status is 1 for failed
  // work, not 2 for wrong usage.
  const std::string missing = zant::test::InBuildTree(ZANT_MAKE_FONT) + " --list " + (folder / "list.txt") +
                              " --data " + (folder / "out") + " --faces " + (folder / "none") + " 2>" +
                              (folder / "err.txt");
  const int status = std::system(missing.c_str());
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(folder.Read("err.txt").find("fonts-dejavu-core"), std::string::npos) << folder.Read("err.txt");
  // A script must not appear when its sheets could not be made, or it would name pictures that do
  // not exist.
  EXPECT_FALSE(folder.Has("out/Settings/fonts.xml"));
}

}  // namespace
}  // namespace zant::tools
