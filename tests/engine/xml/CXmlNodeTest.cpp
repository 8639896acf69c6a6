/*
 * Exercises CXmlNode, the handle through which elements of a parsed CXmlFile are read, changed,
 * removed and walked. The typed getters run against one element with an attribute for each form of
 * value, and are also tried on an absent attribute and an invalid node, where the caller's default
 * comes back. The removal tests check which handles turn invalid and that nested selections are
 * freed once. The remaining tests cover element text, lookup by bare name and stepping through
 * siblings. Handles refer to the document's own elements, so a change made through one is seen by
 * later lookups.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "CommaLocale.h"
#include "XmlFixtures.h"
#include "core/rect.h"
#include "support/MemoryFileSystem.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"
#include "xml/CXmlFile.h"

namespace {

using namespace zant;
using core::int_rect;
using core::int_size;
using core::point;
using core::rect;
using core::vec2;
using test::CommaLocale;
using test::Describe;
using Names = std::vector<std::string>;

// XML names are case-sensitive, so b_TRUE, b_true and b_True are three separate attributes. Lists
// are written with commas, blanks or both, since either has to work as a separator.
constexpr const char* kItemXml = R"(<Item
    int="42" hex_int="0x1A" x_int="1ax" word="abc" negative="-7"
    float="2.5" float_word="pi"
    rect="10,20,30,40" rect3="1 2 3" int_rect="1 2 3 4" int_rect3="1 2"
    ltrb="1, 2, 3, 4" ltrb3="1 2 3"
    vec=" 1.5, -2 " vec1="7" size="640 480" size1="640" point="3,4" scale="2" scale2="2 3" scale0=" "
    colour="ff00ff" colour0x="0xFF00FF" colour_upper="0XAB" colour_bad="zz"
    b_TRUE="TRUE" b_true="true" b_True="True" b_untrue="untrue" b_one="1" b_zero="0" b_yes="yes" b_x="0x10"
    empty=""/>)";

class CXmlNodeTest : public ::testing::Test {
protected:
  CXmlFile file{kItemXml, true};
  // Looked up in file while the fixture is constructed, so file must be declared first. Each test
  // parses its own copy, and what one test writes cannot reach another.
  CXmlNode item = file.GetNode("Item");
  const CXmlNode invalid{};
};

TEST_F(CXmlNodeTest, IntAndHex) {
  // The same text is read by both getters: "42" is 42 as an int but 0x42, that is 66, as hex.
  // "0x1A" and "1ax" both give 26 as an int, while the upper-case prefix of "0XAB" gives 0 there
  // and is understood by the hex getter alone. A negative value wraps in hex: -7 becomes
  // 0xFFFFFFF9.
  const struct {
    const char* name;
    int as_int;
    unsigned as_hex;
  } cases[] = {
      {"int", 42, 0x42},
      {"hex_int", 26, 0x1A},
      {"x_int", 26, 0x1A},
      {"word", 0, 0xABC},
      {"negative", -7, 0xFFFFFFF9u},
      {"colour", 0, 0xFF00FF},
      {"colour0x", 0xFF00FF, 0xFF00FF},
      {"colour_upper", 0, 0xAB},
      {"colour_bad", 0, 99},
      {"empty", 0, 99},
      {"absent", -1, 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(item.GetAttributeInt(c.name, -1), c.as_int);
    // The getters differ on text they cannot read: for "zz" and for an empty value the int getter
    // returns 0, the hex getter the default 99. Only for an absent attribute do both return the
    // default.
    EXPECT_EQ(item.GetAttributeHex(c.name, 99), c.as_hex);
    EXPECT_EQ(invalid.GetAttributeInt(c.name, -1), -1);
    EXPECT_EQ(invalid.GetAttributeHex(c.name, 99), 99u);
  }
}

TEST_F(CXmlNodeTest, Bool) {
  // Any text with "true" or "TRUE" in it counts as true, which is why "untrue" does, while "True"
  // and "yes" do not. Otherwise a non-zero number is true, as with "0x10".
  const struct {
    const char* name;
    bool expected;
  } cases[] = {
      {"b_TRUE", true},  {"b_true", true}, {"b_True", false}, {"b_untrue", true}, {"b_one", true},
      {"b_zero", false}, {"b_yes", false}, {"b_x", true},     {"empty", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The default passed is the opposite of the expected result, so a getter that wrongly fell
    // back to it would fail.
    EXPECT_EQ(item.GetAttributeBool(c.name, !c.expected), c.expected);
    bool out = !c.expected;
    // The return value tells whether the attribute exists, not what it holds: "0" returns true and
    // sets out to false.
    EXPECT_TRUE(item.QueryAttributeBool(c.name, out, !c.expected));
    EXPECT_EQ(out, c.expected);
  }
  bool out = false;
  EXPECT_FALSE(item.QueryAttributeBool("absent", out, true));
  // out is written even when the attribute is absent; it then takes the default.
  EXPECT_TRUE(out);
  EXPECT_TRUE(item.GetAttributeBool("absent", true));
  EXPECT_TRUE(invalid.GetAttributeBool("b_zero", true));
}

TEST_F(CXmlNodeTest, NumbersAndLists) {
  EXPECT_EQ(item.GetAttributeFloat("float", -1), 2.5f);
  // Present but unreadable gives 0, not the default of -1.
  EXPECT_EQ(item.GetAttributeFloat("float_word", -1), 0.0f);
  EXPECT_EQ(item.GetAttributeFloat("absent", -1), -1.0f);

  // Differs from a default-constructed rect, so that the two ways of falling back can be told
  // apart.
  const rect def_rect(-1, -1, -1, -1);
  // The text holds position and size, the rect holds edges: 10 + 30 = 40 for the right and 20 + 40
  // = 60 for the bottom.
  EXPECT_EQ(item.GetAttributeRect("rect", def_rect), rect(10, 20, 40, 60));
  // Present but short: the parser's zeros, not the default.
  EXPECT_EQ(item.GetAttributeRect("rect3", def_rect), rect());
  EXPECT_EQ(item.GetAttributeRect("absent", def_rect), def_rect);
  // Here the four numbers are the edges themselves and are taken over without adding.
  EXPECT_EQ(item.GetAttributeRectLTRB("ltrb", def_rect), rect(1, 2, 3, 4));
  EXPECT_EQ(item.GetAttributeRectLTRB("ltrb3", def_rect), rect());
  EXPECT_EQ(item.GetAttributeRectLTRB("absent", def_rect), def_rect);

  const int_rect def_int_rect(-1, -1, -1, -1);
  // Position and size again: 1 + 3 = 4 and 2 + 4 = 6.
  EXPECT_EQ(item.GetAttributeIntRect("int_rect", def_int_rect), int_rect(1, 2, 4, 6));
  EXPECT_EQ(item.GetAttributeIntRect("int_rect3", def_int_rect), int_rect());
  EXPECT_EQ(item.GetAttributeIntRect("absent", def_int_rect), def_int_rect);

  const vec2 def_vec(-1, -1);
  EXPECT_EQ(item.GetAttributeVec2("vec", def_vec), vec2(1.5f, -2));
  // Too few numbers give the default here, unlike the rect getters above, which return zeros. The
  // same holds for the size below.
  EXPECT_EQ(item.GetAttributeVec2("vec1", def_vec), def_vec);
  EXPECT_EQ(item.GetAttributeSize("size", int_size(-1, -1)), int_size(640, 480));
  EXPECT_EQ(item.GetAttributeSize("size1", int_size(-1, -1)), int_size(-1, -1));
  EXPECT_EQ(item.GetAttributePoint("point", point(-1, -1)), point(3, 4));
  EXPECT_EQ(item.GetAttributePoint("absent", point(-1, -1)), point(-1, -1));
  // A single number serves both axes, so "2" becomes (2, 2), where the vec2 getter would reject
  // it. A blank value has no number at all and gives the default.
  EXPECT_EQ(item.GetAttributeScale("scale", def_vec), vec2(2, 2));
  EXPECT_EQ(item.GetAttributeScale("scale2", def_vec), vec2(2, 3));
  EXPECT_EQ(item.GetAttributeScale("scale0", def_vec), def_vec);

  EXPECT_EQ(invalid.GetAttributeRect("rect", def_rect), def_rect);
  EXPECT_EQ(invalid.GetAttributeVec2("vec", def_vec), def_vec);
  EXPECT_EQ(invalid.GetAttributeScale("scale", def_vec), def_vec);
}

TEST_F(CXmlNodeTest, Texts) {
  EXPECT_EQ(item.GetAttribute("word"), "abc");
  EXPECT_EQ(item.GetAttribute("absent"), "");
  EXPECT_EQ(item.GetAttribute("absent", "fallback"), "fallback");
  // A null name is treated like an attribute that is not there.
  EXPECT_EQ(item.GetAttribute(nullptr, "fallback"), "fallback");
  EXPECT_EQ(invalid.GetAttribute("word", "fallback"), "fallback");

  std::string out = "old";
  // An empty value counts as present: the call returns true and out becomes empty instead of
  // "def".
  EXPECT_TRUE(item.QueryAttribute("empty", out, "def"));
  EXPECT_EQ(out, "");
  EXPECT_FALSE(item.QueryAttribute("absent", out, "def"));
  EXPECT_EQ(out, "def");
  EXPECT_FALSE(invalid.QueryAttribute("word", out));
  // Without a default argument a failed query clears out, so the earlier "def" does not linger.
  EXPECT_EQ(out, "");
}

TEST_F(CXmlNodeTest, Writes) {
  EXPECT_TRUE(item.SetAttribute("word", "changed"));
  // Setting an attribute the element lacks adds it.
  EXPECT_TRUE(item.SetAttribute("added", "new"));
  EXPECT_TRUE(item.SetAttributeInt("int", -5));
  EXPECT_TRUE(item.SetAttributeFloat("float", 0.5f));
  EXPECT_TRUE(item.SetAttributeFloat("big", 1234567.0f));
  EXPECT_TRUE(item.SetAttributeBool("b_one", false));
  EXPECT_TRUE(item.SetAttributeBool("b_zero", true));
  EXPECT_EQ(item.GetAttribute("word"), "changed");
  EXPECT_EQ(item.GetAttribute("added"), "new");
  EXPECT_EQ(item.GetAttribute("int"), "-5");
  EXPECT_EQ(item.GetAttribute("float"), "0.500000");
  // Floats are written with six decimals and no exponent, however large; a shortest-form format
  // would give something like 1.23457e+06.
  EXPECT_EQ(item.GetAttribute("big"), "1234567.000000");
  // Booleans are stored as 0 and 1, which the bool getter reads back as false and true.
  EXPECT_EQ(item.GetAttribute("b_one"), "0");
  EXPECT_EQ(item.GetAttribute("b_zero"), "1");

  CXmlNode none;
  // Writes through an invalid node are refused with false; no element is created for them.
  EXPECT_FALSE(none.SetAttribute("a", "b"));
  EXPECT_FALSE(none.SetAttributeInt("a", 1));
  EXPECT_FALSE(none.SetAttributeFloat("a", 1));
  EXPECT_FALSE(none.SetAttributeBool("a", true));
  EXPECT_FALSE(item.SetAttribute(nullptr, "b"));
}

TEST_F(CXmlNodeTest, NumbersIgnoreTheProcessLocale) {
  // While this locale is active, strtof and printf would use a decimal comma: "2.5" would read as
  // 2 and 1.5 would be written as "1,500000".
  const CommaLocale comma;
  // Fails instead of skipping, because without such a locale the checks below would pass and prove
  // nothing.
  ASSERT_TRUE(comma.Active()) << "no locale with a decimal comma could be had (localedef and the locales package)";
  EXPECT_TRUE(item.SetAttributeFloat("written", 1.5f));
  EXPECT_EQ(item.GetAttribute("written"), "1.500000");
  EXPECT_EQ(item.GetAttributeFloat("float", -1), 2.5f);
  EXPECT_EQ(item.GetAttributeVec2("vec", vec2()), vec2(1.5f, -2));
  EXPECT_EQ(item.GetAttributeRectLTRB("ltrb", rect()), rect(1, 2, 3, 4));
}

class CXmlRemoveTest : public ::testing::Test {
protected:
  CXmlFile dialogs{test::kDialogsXml, true};
  // Found in dialogs during construction, so it must stay declared after it.
  CXmlNode dialog1 = dialogs.GetNode("Dialogs/Dialog[@id='ID_MAIN']");
};

TEST_F(CXmlRemoveTest, RemoveUnlinksTheElement) {
  CXmlNode ok = dialog1.GetNode("Control[@id='ID_OK']");
  EXPECT_TRUE(ok.Remove());
  // Remove clears the handle it was called on, so the second call finds an invalid node and
  // returns false instead of touching a freed element.
  EXPECT_FALSE(ok.IsValid());
  EXPECT_FALSE(ok.Remove());
  EXPECT_EQ(dialog1.GetNodes("Control").GetCount(), 1u);

  CXmlNode none;
  EXPECT_FALSE(none.Remove());
}

TEST_F(CXmlRemoveTest, RemoveOfTheRootEmptiesTheDocument) {
  CXmlNode root = dialogs.GetNode("Dialogs");
  EXPECT_TRUE(root.Remove());
  EXPECT_FALSE(root.IsValid());
  // The root is removed like any other element. The file object stays usable and answers queries
  // with nothing.
  EXPECT_FALSE(dialogs.GetNode("Dialogs").IsValid());
  EXPECT_EQ(dialogs.GetNodes("//Control").GetCount(), 0u);
}

TEST_F(CXmlRemoveTest, RemoveNodesTakesNestedSelectionsOnce) {
  // Selects ID_PAGES and ID_INNER, which lies inside it.
  dialog1.RemoveNodes("//Control[@tag='zolv']");
  // On a node, a path starting with two slashes searches below that node and not the whole
  // document as in plain XPath: ID_CANCEL is still in the document at this point but is not
  // listed.
  EXPECT_EQ(Describe(dialog1.GetNodes("//Control")), Names{"ID_OK"});
  // The pages went together with the control that contained them.
  EXPECT_EQ(dialogs.GetNodes("//Page").GetCount(), 0u);
  EXPECT_EQ(Describe(dialogs.GetNodes("//Danger")), (Names{"1", "2"}));

  dialog1.RemoveNodes(std::string("Control[@tag='not_zolv']"));
  // A path that matches nothing and one that is not a valid query both leave the tree as it is and
  // raise nothing.
  dialog1.RemoveNodes("Nothing");
  dialog1.RemoveNodes("bad[[");
  EXPECT_EQ(dialog1.GetNodes("Control").GetCount(), 0u);
  EXPECT_EQ(dialogs.GetNodes("//Control").GetCount(), 1u);  // ID_CANCEL
  test::StringWriteData out;
  EXPECT_TRUE(dialogs.SaveTo(&out));
  // Saving and parsing again shows that the tree is still well linked after the removals.
  EXPECT_EQ(CXmlFile(out.text, true).GetNodes("//Control").GetCount(), 1u);
}

TEST(CXmlRemoveDeepTest, NestedSelectionsAcrossManyAllocations) {
  // Deep enough that the tree spans many of the parser's memory pages, so a second
  // removal of a freed element would touch released memory.
  std::string text = "<Root>";
  // Each Control stays open while the next one is added, so every one lies inside the one before
  // it, and removing the outermost frees the other 2999.
  for (int i = 0; i < 3000; ++i) text += "<Control tag='t'><Filler a='" + std::to_string(i) + "'/>";
  for (int i = 0; i < 3000; ++i) text += "</Control>";
  // Sits beside the outermost nested Control, not within it, so it has to outlive the removal.
  text += "<Control tag='keep'/></Root>";
  CXmlFile file(text, true);
  CXmlNode root = file.GetNode("Root");
  ASSERT_EQ(root.GetNodes("//Control[@tag='t']").GetCount(), 3000u);
  root.RemoveNodes("//Control[@tag='t']");
  // The survivor has no attribute besides its tag, and Describe shows it as a question mark.
  EXPECT_EQ(Describe(root.GetNodes("//Control")), Names{"?"});
  EXPECT_EQ(root.GetNode("Control").GetAttribute("tag"), "keep");
}

TEST_F(CXmlRemoveTest, RemoveNodesThatReachesTheNodeInvalidatesIt) {
  CXmlNode pages = dialog1.GetNode("Control[@id='ID_PAGES']");
  CXmlNode page = pages.GetNode("Page[@tag='zolv']");
  page.RemoveNodes("/Page");  // the parent's pages: this one among them
  // The handle the call was made on must notice that its own element is gone. The parent's handle
  // is unaffected and is used for the next check.
  EXPECT_FALSE(page.IsValid());
  EXPECT_EQ(pages.GetNodes("Page").GetCount(), 0u);
}

}  // namespace

// GetText looks at the first child and nothing further: in "element" that child is a tag, so the
// result is empty although text follows it. Blanks are kept, entities are resolved in plain text
// ("&lt;" becomes "<"), and CDATA is returned untouched, so "&amp;" stays five characters long.
TEST(CXmlNodeTextTest, FirstChildTextOrCdataVerbatimElseEmpty) {
  const CXmlFile file(R"(<Strings>
    <String alias="plain">Hello | world</String>
    <String alias="blanks">  two  words </String>
    <String alias="cdata"><![CDATA[<b>&amp;]]></String>
    <String alias="escaped">a &lt; b</String>
    <String alias="element"><b>bold</b> tail</String>
    <String alias="empty"></String>
    <String alias="closed"/>
  </Strings>)",
                      true);
  const struct {
    const char* alias;
    const char* text;
  } cases[] = {{"plain", "Hello | world"},
               {"blanks", "  two  words "},
               {"cdata", "<b>&amp;"},
               {"escaped", "a < b"},
               {"element", ""},
               {"empty", ""},
               {"closed", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(c.text, file.GetNode(std::string("Strings/String[@alias='") + c.alias + "']").GetText()) << c.alias;
  EXPECT_EQ("", CXmlNode().GetText());
}

namespace {

// A bare name is answered by walking the children; it must select what the XPath step
// child::name selects: elements only, in document order, never deeper ones.
TEST(CXmlNodeChildNameTest, ABareNameSelectsTheChildElementsOfThatName) {
  // Holds near misses for "Cell": one nested a level deeper, a comment with that text, and an
  // element whose name merely begins with it.
  const zant::CXmlFile file(
      "<R><Cell a='1'><Cell a='deep'/></Cell><!--Cell--><Other/><Cell a='2'/><Cell-2.x a='3'/></R>", true);
  const zant::CXmlNode root = file.GetNode("R");
  const zant::CXmlNodeList cells = root.GetNodes("Cell");
  ASSERT_EQ(cells.GetCount(), 2u);
  EXPECT_EQ(cells.GetNode(0).GetAttribute("a"), "1");
  EXPECT_EQ(cells.GetNode(1).GetAttribute("a"), "2");
  EXPECT_EQ(root.GetNode("Cell").GetAttribute("a"), "1");
  // Hyphen, digit and dot are legal in an element name, so this is still a bare name and not an
  // expression.
  EXPECT_EQ(root.GetChild("Cell-2.x").GetAttribute("a"), "3");
  EXPECT_FALSE(root.GetNode("Missing").IsValid());
  EXPECT_EQ(root.GetNodes("Missing").GetCount(), 0u);
  // The bracket turns the path into an XPath query, where positions count from 1; GetNode counts
  // from 0, so the second cell is item 0 of the result.
  EXPECT_EQ(root.GetNodes("Cell[2]").GetNode(0).GetAttribute("a"), "2");  // still a query
}

}  // namespace

TEST(CXmlNodeWalkTest, MoveToNextSiblingWalksTheNamedChildrenAndLeavesCopiesInPlace) {
  const CXmlFile file(R"(<Field><Cell x="0"/><Other x="9"/><!-- note --><Cell x="1"/>text<Cell x="2"/></Field>)", true);
  const CXmlNode field = file.GetNode("Field");
  std::vector<int> walked;
  std::vector<CXmlNode> kept;
  // GetChild finds the first match and each step moves the same handle to the next sibling of that
  // name. Running out of siblings makes it invalid, which ends the loop.
  for (CXmlNode cell = field.GetChild("Cell"); cell.IsValid(); cell.MoveToNextSibling("Cell")) {
    walked.push_back(cell.GetAttributeInt("x", -1));
    // The copy must stay on its element when cell moves on; if the two shared their position, all
    // three would end up invalid after the loop.
    kept.push_back(cell);
  }
  // Other carries x="9", so stepping onto it by mistake would show up as a 9 in this list.
  EXPECT_EQ(walked, (std::vector<int>{0, 1, 2}));
  ASSERT_EQ(kept.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(kept[i].GetAttributeInt("x", -1), i) << "a copy moved with the walk";

  CXmlNode last = kept[2];
  // Moving past the last match returns false and invalidates the moved handle, while kept[2], from
  // which it was copied, still reads 2.
  EXPECT_FALSE(last.MoveToNextSibling("Cell"));
  EXPECT_FALSE(last.IsValid());
  EXPECT_EQ(kept[2].GetAttributeInt("x", -1), 2);
  CXmlNode none;
  EXPECT_FALSE(none.MoveToNextSibling("Cell"));
}
