/*
 * Covers the round trip between level XML and the LevelData record, and the check that accepts or
 * refuses a level text. ReadLevelData fills the record from a node and WriteLevelText prints it;
 * the tests compare exact text, since spacing, attribute order and number format are all part of
 * the result. One test repeats the trip under a locale with a decimal comma. The last group sends
 * texts through ParseLevelText and CheckLevelDocument, which report a reason instead of throwing.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <string>

#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/level_text.h"
#include "support/DebugCapture.h"
#include "support/GameDepotFixture.h"

namespace {

using namespace zant;

// The uneven spacing is part of the expectation: blanks around one equals sign, a trailing blank
// inside the list, and two blanks before the end of Ball. Tidying this text would break the
// comparison.
const char* const kGolden =
    "<?xml version=\"1.0\" ?>\n"
    "<Level>\n"
    "<Settings play_time=\"90\" allow_ball_types=\"5\" start_level_emitter_offset = \"0 -20\" "
    "use_ball_types=\"1 2 3 \" puzzle_ball_power=\"1\" puzzle_ball_probability=\"2.5\" "
    "puzzle_ball_probability_at_start=\"0\" />\n"
    "<Puzzles>\n"
    "<Puzzle tile=\"20\" angle=\"0\" />\n"
    "</Puzzles>\n"
    "<Field width=\"9\" height=\"9\" pos_x=\"296\" pos_y=\"150\" >\n"
    "<Cell x=\"0\" y=\"0\" >\n"
    "<Tile type=\"1\" puzzle_count=\"1\" />\n"
    "<Ball type=\"3\" active=\"1\" generator=\"1\"  /> </Cell>\n"
    "</Field>\n"
    "</Level>";

// The record that must print as kGolden; the two have to be changed together.
LevelData GoldenRecord() {
  LevelData data;
  data.play_time = 90;
  data.allow_ball_types = 5;
  data.emitter_offset_x = 0;
  data.emitter_offset_y = -20;
  data.use_ball_types = {1, 2, 3};
  data.puzzle_ball_power = 1;
  data.puzzle_ball_probability = 2.5f;
  data.puzzles = {{20, 0.0f}};
  data.width = 9;
  data.height = 9;
  data.pos_x = 296;
  data.pos_y = 150;
  // The position is not set here, and the golden text expects it to print as 0, 0.
  LevelCellData cell;
  // The tile's angle of 0 does not appear in the golden text, whereas the puzzle's angle of 0
  // does.
  cell.tile = {1, 0.0f, 1};
  cell.ball.chip_type = 3;
  cell.ball.active = true;
  cell.ball.generator = true;
  data.cells = {cell};
  return data;
}

// The check inside is non-fatal, so after a failed read the caller goes on with whatever the
// record holds.
LevelData ReadLevelFixture(const std::string& text) {
  LevelData data;
  EXPECT_TRUE(ReadLevelData(test::XmlRoot(text), data)) << text;
  return data;
}

// The part of the text between <Field ...> and </Field>.
std::string CellsOf(const std::string& text) {
  // The search for the tag's end starts at the Field element, so earlier tags are not matched.
  // Adding 2 steps over the bracket and the line break; with no cells the result is an empty
  // string.
  const size_t from = text.find(">\n", text.find("<Field ")) + 2;
  return text.substr(from, text.find("</Field>") - from);
}

TEST(LevelTextTest, TheWriterGivesTheGoldenTextByteForByte) { EXPECT_EQ(WriteLevelText(GoldenRecord()), kGolden); }

TEST(LevelTextTest, ReadingAndWritingAgainGivesTheSameTextAndRecord) {
  // The input is untidy on purpose: cells out of order, a use list with a blank and an empty
  // entry, and attributes left out. The first write puts it in standard form, and a second trip
  // must then change nothing.
  const std::string source =
      "<Level><Settings play_time='75.5' allow_ball_types='4' start_level_emitter_offset='3 4'"
      " use_ball_types='1, 2,,5' puzzle_ball_power='2' puzzle_ball_probability='0.1'/>"
      "<Puzzles><Puzzle tile='10'/><Puzzle tile='11' angle='90'/></Puzzles>"
      "<Field width='4' height='3' pos_x='10' pos_y='20'>"
      "<Cell x='3' y='2'><Tile type='2' angle='180' puzzle_count='2'/><Ball type='4' active='1' freeze='2'/></Cell>"
      "<Cell x='0' y='0'><Tile type='1'/><Ball type='1' active='1' generator='1' lock='1'/></Cell>"
      "<Cell x='1' y='0'><Tile type='1'/><Ball active='1' disable='1'/></Cell>"
      "<Cell x='2' y='0'><Ball active='1' type='3'/></Cell>"
      "</Field></Level>";
  const LevelData first = ReadLevelFixture(source);
  const std::string text = WriteLevelText(first);
  const LevelData second = ReadLevelFixture(text);
  EXPECT_EQ(WriteLevelText(second), text);
  // The loop indexes both lists by the first one's size, so a mismatch has to end the test here.
  // The field comparison is needed besides the text: a value the writer leaves out would be absent
  // from both texts and go unnoticed there.
  ASSERT_EQ(second.cells.size(), first.cells.size());
  for (size_t i = 0; i < first.cells.size(); ++i) {
    const LevelCellData& a = first.cells[i];
    const LevelCellData& b = second.cells[i];
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.tile.type, b.tile.type);
    EXPECT_EQ(a.tile.angle, b.tile.angle);
    EXPECT_EQ(a.tile.puzzle_count, b.tile.puzzle_count);
    EXPECT_EQ(a.ball.chip_type, b.ball.chip_type);
    EXPECT_EQ(a.ball.active, b.ball.active);
    EXPECT_EQ(a.ball.generator, b.ball.generator);
    EXPECT_EQ(a.ball.disable, b.ball.disable);
    EXPECT_EQ(a.ball.freeze, b.ball.freeze);
    EXPECT_EQ(a.ball.lock, b.ball.lock);
  }
  // From '1, 2,,5' the blank and the empty entry disappear instead of turning into zeros.
  EXPECT_EQ(second.use_ball_types, (std::vector<int>{1, 2, 5}));
  EXPECT_EQ(second.puzzles.size(), 2u);
  EXPECT_EQ(second.puzzles[1].angle, 90.0f);
  EXPECT_EQ(second.emitter_offset_y, 4.0f);
  EXPECT_EQ(first.cells[0].x, 0);  // index order, whatever the document's order
  EXPECT_EQ(first.cells.back().x, 3);
}

TEST(LevelTextTest, CellRows) {
  struct Case {
    const char* what;
    const char* cells;  // inside a 3 by 3 Field
    const char* written;
  };
  // The rows pair an input with its standard form. Flags that are off and zero angles or counts
  // are left out, and attributes come out in a fixed order whatever the input order. A Cell
  // without x and y is at 0, 0. Lock values of -1 and 3 both become 2, while 1 is kept; without a
  // chip type the lock is dropped. Only lower-case 'true' switches a flag on, so active='True'
  // leaves no trace.
  const Case cases[] = {
      {"a ball with nothing to write", "<Cell x='1' y='1'><Tile type='1'/><Ball/></Cell>",
       "<Cell x=\"1\" y=\"1\" >\n<Tile type=\"1\" />\n<Ball  /> </Cell>\n"},
      {"a held cell without a tile keeps its Ball", "<Cell x='0' y='0'><Ball active='1'/></Cell>",
       "<Cell x=\"0\" y=\"0\" >\n<Ball active=\"1\"  /> </Cell>\n"},
      {"a cell outside the field is skipped", "<Cell x='3' y='0'><Tile type='1'/></Cell><Cell x='0' y='-1'/>", ""},
      {"only the first Tile and Ball count",
       "<Cell x='0' y='0'><Tile type='2'/><Tile type='9'/><Ball type='1'/><Ball type='8'/></Cell>",
       "<Cell x=\"0\" y=\"0\" >\n<Tile type=\"2\" />\n<Ball type=\"1\"  /> </Cell>\n"},
      {"a lock of -1 is 2", "<Cell><Tile type='1'/><Ball type='1' lock='-1'/></Cell>",
       "<Cell x=\"0\" y=\"0\" >\n<Tile type=\"1\" />\n<Ball type=\"1\" lock=\"2\"  /> </Cell>\n"},
      {"a lock of 3 is 2", "<Cell><Tile type='1'/><Ball type='1' lock='3'/></Cell>",
       "<Cell x=\"0\" y=\"0\" >\n<Tile type=\"1\" />\n<Ball type=\"1\" lock=\"2\"  /> </Cell>\n"},
      {"a lock of 1 stays", "<Cell><Tile type='1'/><Ball type='1' lock='1'/></Cell>",
       "<Cell x=\"0\" y=\"0\" >\n<Tile type=\"1\" />\n<Ball type=\"1\" lock=\"1\"  /> </Cell>\n"},
      {"a lock without a chip is ignored", "<Cell><Tile type='1'/><Ball lock='2'/></Cell>",
       "<Cell x=\"0\" y=\"0\" >\n<Tile type=\"1\" />\n<Ball  /> </Cell>\n"},
      {"True is not a boolean of ours", "<Cell><Tile type='1'/><Ball active='True' generator='true'/></Cell>",
       "<Cell x=\"0\" y=\"0\" >\n<Tile type=\"1\" />\n<Ball generator=\"1\"  /> </Cell>\n"},
      {"every flag in order",
       "<Cell><Tile type='1' angle='0' puzzle_count='0'/>"
       "<Ball lock='1' freeze='2' disable='1' generator='1' active='1' type='5'/></Cell>",
       "<Cell x=\"0\" y=\"0\" >\n<Tile type=\"1\" />\n"
       "<Ball type=\"5\" active=\"1\" generator=\"1\" disable=\"1\" freeze=\"2\" lock=\"1\"  /> </Cell>\n"},
  };
  for (const Case& c : cases) {
    const LevelData data =
        ReadLevelFixture(std::string("<Level><Field width='3' height='3'>") + c.cells + "</Field></Level>");
    EXPECT_EQ(CellsOf(WriteLevelText(data)), c.written) << c.what;
  }
  // A cell the record does not hold is not written.
  LevelData data = ReadLevelFixture("<Level><Field width='3' height='3'><Cell><Tile type='1'/></Cell></Field></Level>");
  // The same record would have written one cell before this, so the empty result comes from the
  // cleared list alone.
  data.cells.clear();
  EXPECT_EQ(CellsOf(WriteLevelText(data)), "");
}

TEST(LevelTextTest, FloatsPrintAsPercentG) {
  // Six significant digits are kept, so 123456789 prints as 1.23457e+08 and cannot be read back
  // exactly. Negative zero keeps its sign.
  const std::pair<float, const char*> cases[] = {
      {0.1f, "0.1"}, {1e-7f, "1e-07"}, {123456789.0f, "1.23457e+08"}, {-0.0f, "-0"}, {2.5f, "2.5"}};
  for (const auto& c : cases) {
    LevelData data;
    data.play_time = c.first;
    const std::string text = WriteLevelText(data);
    // The closing quote belongs to the search, so a longer number that merely begins with the
    // expected digits does not match.
    EXPECT_NE(text.find(std::string("play_time=\"") + c.second + "\" "), std::string::npos) << c.second << "\n" << text;
  }
}

// The C and the C++ global locale with a decimal comma when one is installed, else the
// C++ one (the wrapper's own tests read numbers under a built comma locale; building one
// here would leave glibc's locale path allocated, which the leak checker reports).
TEST(LevelTextTest, ADecimalCommaLocaleChangesNothing) {
  // Stays empty when none of the names can be set; setlocale then returns null and leaves the C
  // locale as it was. The later steps use this to choose between the installed locale and the
  // facet alone.
  std::string name;
  for (const char* comma : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
    if (std::setlocale(LC_ALL, comma)) {
      name = comma;
      break;
    }
  // At least the C++ side, with a facet that only changes the decimal point.
  struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  // The locale takes ownership of the facet and deletes it with the last locale that uses it, so
  // there is no matching delete here.
  std::locale comma(std::locale::classic(), new CommaPoint);
  if (!name.empty()) comma = std::locale(name.c_str());
  const std::locale previous = std::locale::global(comma);
  if (!name.empty()) std::setlocale(LC_ALL, name.c_str());
  const std::string text = WriteLevelText(GoldenRecord());
  const LevelData back = ReadLevelFixture(text);
  // Both locales are put back before the checks, so failure messages and later tests print with a
  // point again. The C side returns to "C", the locale a program starts with.
  std::locale::global(previous);
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(text, kGolden);
  // A reader that followed the comma locale would stop at the point in "2.5" and give 2.
  EXPECT_EQ(back.puzzle_ball_probability, 2.5f);
}

class CheckLevelDocumentTest : public test::GameDepotTest {};

TEST_F(CheckLevelDocumentTest, RefusedTextsNameTheirReasonWithoutThrowing) {
  struct Case {
    const char* what;
    std::string text;
    const char* common;  // a Common element to create, or null
    bool accepted;
    const char* reason_part;
  };
  // 3 and 64 are the smallest and largest sides accepted, and 65 is the first one refused. For
  // 100000 by 100000 the cell count would be 10,000,000,000, too large for a 32-bit int, so the
  // sides have to be judged before anything is sized by their product. The last row has a valid
  // field and is refused only because of the cell width in its common depot.
  const Case cases[] = {
      {"unparsable", "<Level><Field width='3'", nullptr, false, "does not parse"},
      {"empty", "", nullptr, false, "does not parse"},
      {"no Field", "<Level><Settings/></Level>", nullptr, false, "no Field"},
      {"2 by 5", "<Level><Field width='2' height='5'/></Level>", nullptr, false, "2 by 5"},
      {"3 by 3", "<Level><Field width='3' height='3'/></Level>", nullptr, true, ""},
      {"64 by 64", "<Level><Field width='64' height='64'/></Level>", nullptr, true, ""},
      {"65 by 3", "<Level><Field width='65' height='3'/></Level>", nullptr, false, "65 by 3"},
      {"100000 by 100000", "<Level><Field width='100000' height='100000'/></Level>", nullptr, false, "100000"},
      {"cell size 0", "<Level><Field width='3' height='3'/></Level>", "<Common cell_w='0'/>", false, "cell size"},
  };
  test::DebugCapture quiet;
  for (const Case& c : cases) {
    // Rows with null run without a common depot, and the 3 by 3 and 64 by 64 levels must be
    // accepted in that state too.
    if (c.common) CreateCommonDepot(test::XmlRoot(c.common));
    std::string reason;
    bool accepted = false;
    // A text that does not parse gives a null document, and the && keeps GetNode from being called
    // on it. Both steps write to the same reason, so it names whichever one refused.
    EXPECT_NO_THROW({
      const xml_file_ptr document = ParseLevelText(c.text, reason);
      accepted = document && CheckLevelDocument(document->GetNode("Level"), reason);
    }) << c.what;
    // Cleared after each row so that a cell width of 0 cannot affect another one. For rows that
    // created nothing, the call finds an empty holder and does nothing.
    DestroyCommonDepot();
    EXPECT_EQ(accepted, c.accepted) << c.what;
    // Accepted rows give an empty part, which is found in any string, so they place no demand on
    // the reason.
    EXPECT_NE(reason.find(c.reason_part), std::string::npos) << c.what << ": " << reason;
  }
}

}  // namespace
