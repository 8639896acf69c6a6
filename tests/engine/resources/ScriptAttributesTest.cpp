// The resource scripts' one-pass attribute reader against the element's own readers:
// every text, plain numbers and the edges of the number grammar alike, must read the
// same, bit for bit, whichever path the reader takes.
#include "resources/caches/impl/ScriptAttributes.h"

#include <cstring>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "xml/CXmlFile.h"

namespace zant::test {
namespace {

using resources_impl::ScriptAttributes;

// Compares the bytes, so 0 and -0 count as different and two NaNs with the same bits count as
// equal, the reverse of what == says in both cases.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

::testing::AssertionResult SameRect(const core::rect& a, const core::rect& b) {
  // All four edges must match bit for bit; a rectangle differing only in the sign of a zero fails.
  if (SameBits(a.left, b.left) && SameBits(a.top, b.top) && SameBits(a.right, b.right) && SameBits(a.bottom, b.bottom))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a.left << " " << a.top << " " << a.right << " " << a.bottom << " vs "
                                       << b.left << " " << b.top << " " << b.right << " " << b.bottom;
}

// Numbers as content writes them, and texts at the edges of what from_chars, strtod and
// the integer reader accept: signs, spaces, exponents, hex, words, overflow, rounding.
const char* const kNumberTexts[] = {"0",
                                    "-0",
                                    "32",
                                    "0.5",
                                    "-12.25",
                                    ".5",
                                    "-.5",
                                    "5.",
                                    ".",
                                    "-",
                                    "",
                                    " 1",
                                    "1 ",
                                    "+1",
                                    "1e5",
                                    "1E-5",
                                    "1e",
                                    "1e+",
                                    "1.5e3x",
                                    "0x1p3",
                                    "0x10",
                                    "0X1A",
                                    "0x",
                                    "0x-1",
                                    "0xFFFFFFFF",
                                    "0x1FFFFFFFF",
                                    "0x10000000000000000",
                                    "12x",
                                    "inf",
                                    "-inf",
                                    "nan",
                                    "infinity",
                                    "1e999",
                                    "-1e999",
                                    "1e-400",
                                    "4.9e-324",
                                    "1e-40",
                                    "999999999999999",
                                    "9999999999999999",
                                    "123456789012345678",
                                    "2147483647",
                                    "2147483648",
                                    "-2147483649",
                                    "99999999999999999999",
                                    "0.1",
                                    "3.14159265358979323846",
                                    "16777217",
                                    "0.30000000000000004",
                                    "1.00000005960464477539062500000001",
                                    "000012.500",
                                    "1,5",
                                    "1.5.5",
                                    "--1",
                                    "1-2",
                                    "true",
                                    "TRUE",
                                    "untrue",
                                    "0x0",
                                    "1\t2",
                                    "\xC2\xA0"
                                    "1"};

// The reader takes an array of names and its length. Index 0 in the calls below is the place of
// "v" in this array, not a place in the element.
constexpr std::string_view kValueName[] = {"v"};

// The element's own getters supply the expected values, so the table holds texts without results.
// A text that is no number must fall back to the default, or keep its leading number, exactly
// where the getter does. A new edge case needs only a new line in the table.
TEST(ScriptAttributesTest, NumbersReadAsTheElementsOwnReadersReadThem) {
  for (const char* text : kNumberTexts) {
    SCOPED_TRACE(std::string("\"") + text + "\"");
    // The value is set on the node instead of being written into the markup, so the tab in "1\t2"
    // does not pass through the parser, which may normalise white space in attribute values.
    const CXmlFile file("<E/>", true);
    CXmlNode node = file.GetNode("E");
    ASSERT_TRUE(node.SetAttribute("v", text));
    // The reader is built after the attribute is set, and a new one is built for each list below,
    // since each is meant to answer for the value the node holds at that moment.
    const ScriptAttributes read(node, kValueName, 1);
    EXPECT_STREQ(text, read.Text(0));
    // No text in the table reads as 7, so a reader that gives 0 for an unreadable text is told
    // apart from one that gives the default.
    EXPECT_EQ(node.GetAttributeInt("v", 7), read.Int(0, 7));
    // Plain equality would let "-0" pass as 0 and would fail on "nan" even when both readers
    // agree.
    EXPECT_TRUE(SameBits(node.GetAttributeFloat("v", 7.0f), read.Float(0, 7.0f)));
    EXPECT_EQ(node.GetAttributeBool("v", true), read.Bool(0, true));
    // The text in every place of a rectangle and a pair.
    for (const std::string& list : {std::string(text) + " 2 3 4", "1 " + std::string(text) + " 3 4",
                                    "1 2 3 " + std::string(text), std::string(text) + "," + text + ", 3 4"}) {
      // Names the whole list in a failure, as the same text is tried at the first, second and last
      // place, and then twice with commas as separators. The text "1,5" has a comma of its own and
      // turns the first list into "1,5 2 3 4".
      SCOPED_TRACE(list);
      ASSERT_TRUE(node.SetAttribute("v", list));
      const ScriptAttributes list_read(node, kValueName, 1);
      EXPECT_TRUE(
          SameRect(node.GetAttributeRect("v", core::rect(9, 9, 9, 9)), list_read.Rect(0, core::rect(9, 9, 9, 9))));
      // The pair is read from the same four-part list, so this also covers a text with more
      // numbers than a pair needs.
      const core::vec2 pair = node.GetAttributeVec2("v", core::vec2(9, 9));
      const core::vec2 read_pair = list_read.Vec2(0, core::vec2(9, 9));
      EXPECT_TRUE(SameBits(pair.x, read_pair.x) && SameBits(pair.y, read_pair.y));
    }
  }
}

// The names are asked in another order than the attributes stand in. "al" is a shorter and
// "alias2" a longer relative of "alias", and neither may be taken for it.
TEST(ScriptAttributesTest, EachNameFindsItsFirstValueInAnyOrder) {
  const CXmlFile file(R"(<E zorder="0.25" alias="a" rect="1 2 3 4" color="0x10" al="x"/>)", true);
  const CXmlNode node = file.GetNode("E");
  constexpr std::string_view names[] = {"alias", "rect", "missing", "color", "zorder", "alias2"};
  // The count must equal the length of the array, and each index below is a position in it: 0 is
  // "alias", 4 is "zorder".
  const ScriptAttributes read(node, names, 6);
  EXPECT_STREQ("a", read.Text(0));
  // The text gives left, top, width and height, while the rectangle holds edges: right is 1 + 3 =
  // 4 and bottom is 2 + 4 = 6.
  EXPECT_TRUE(SameRect(core::rect(1, 2, 4, 6), read.Rect(1, core::rect())));
  // An absent name gives a null text, and the typed readers then return the caller's default.
  EXPECT_EQ(nullptr, read.Text(2));
  EXPECT_EQ(5, read.Int(2, 5));
  EXPECT_EQ("def", read.String(2, "def"));
  EXPECT_EQ(16, read.Int(3, 0));
  // 0.25 has an exact binary form, so plain equality is enough here.
  EXPECT_EQ(0.25f, read.Float(4, 0.0f));
  EXPECT_EQ(nullptr, read.Text(5));  // a name is matched whole, not by its start

  // More attributes than the reader keeps at hand at once.
  std::string many = "<E";
  // Builds a0="0" up to a39="39", so the value found tells which attribute was read.
  for (int i = 0; i < 40; ++i) many += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  const CXmlFile many_file(many + "/>", true);
  const CXmlNode many_node = many_file.GetNode("E");
  constexpr std::string_view late[] = {"a39", "a0"};
  const ScriptAttributes read_many(many_node, late, 2);
  // The last attribute is asked for first and the first one last, to reach both ends of the long
  // list. The default -1 is held by none of the forty, so a lookup that fails cannot pass.
  EXPECT_EQ(39, read_many.Int(0, -1));
  EXPECT_EQ(0, read_many.Int(1, -1));
}

}  // namespace
}  // namespace zant::test
