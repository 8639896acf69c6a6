// The one-pass field reader against the typed reads: every kind over awkward texts must
// read exactly what the typed read of the same attribute reads, in the "C" locale and
// with a decimal-comma locale set in the process.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CommaLocale.h"
#include "core/convert.h"
#include "xml/CXmlFile.h"
#include "xml/XmlField.h"

namespace {

using namespace zant;
using core::int_rect;
using core::int_size;
using core::point;
using core::rect;
using core::vec2;

// Attribute texts as written in the document (XML escapes for blanks other than space).
const char* const kTrickyTexts[] = {
    "0", "42", "-7", "+5", "007", " 12", "12 ", "&#9;3", "&#10;4", "--1", "+-1", "-+1", "- 1",
    // hexadecimal, as the integer readers and strtod see it
    "0x1A", "0X1A", "1ax", "-0x10", "0x", "0xg", "0x-5", "0x1p4", "0x.8", "0xFFFFFFFF", "0x1FFFFFFFF",
    "0x123456789abcdef01", "1x", "x", "ff00ff",
    // decimals and exponents
    "1.5", "-1.5", ".5", "-.5", "5.", ".", "-.", "1.e2", "1e3", "1E-3", "1e", "1e+", "1e-", "0.1",
    "0.30000000000000004", "123456789.123456789", "1e23", "9007199254740993", "16777217",
    "0.000000000000000000000000000000000000000000001",
    // out of range, nan and inf
    "2.5e400", "-2.5e400", "1e-400", "1e-40", "3.4028236e38", "-3.5e38", "99999999999999999999",
    "-99999999999999999999", "123456789012345678", "1234567890123456789", "4294967297", "2147483648", "-2147483649",
    "nan", "-nan", "NaN", "nan(123)", "inf", "-INF", "infinity", "+inf",
    // empty, words, booleans
    "", " ", "abc", "untrue", "TRUE", "True", "true", "yes", "2true",
    // commas, lists
    "1,5", "0,5", "1.5,2", "3 4", "1, 2, 3, 4", "1 2 3", "10,20,30,40", ",,1,,2", " 1.5, -2 ", "1 2 3 4 5", "0x10 0x20",
    "1x 2", "2147483647 1 2147483647 1", "1e400 -1e400 nan inf", "&#9;1 2", "1&#9;2 3 4 5",
    // at the edges of the quick paths: digit counts, rounding, a second point, minus zero
    "-0", "-0.0", "999999999999999", "9999999999999999", "123456789012345", "1234567890123456", "0.123456789012345",
    "0.1234567890123456", "3.14159265358979323846", "1.00000005960464477539062500000001", "000012.500", "1.5.5", "1-2",
    "1.5e3x", "4.9e-324", "0x0", "0x10000000000000000", "12x",
    "\xC2\xA0"
    "1",
    // a piece longer than the stack copy
    "0.000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001 2"};

bool SameFloat(float a, float b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameRect(const rect& a, const rect& b) {
  return SameFloat(a.left, b.left) && SameFloat(a.top, b.top) && SameFloat(a.right, b.right) &&
         SameFloat(a.bottom, b.bottom);
}

bool SameVec2(const vec2& a, const vec2& b) { return SameFloat(a.x, b.x) && SameFloat(a.y, b.y); }

// One attribute (or none, for "absent") read every way, old and new side by side.
void ExpectSameReads(const CXmlNode& node, const char* shown) {
  SCOPED_TRACE(std::string("attribute text: [") + shown + "]");
  const rect def_rect(9, 8, 7, 6);
  const int_rect def_int_rect(9, 8, 7, 6);
  const vec2 def_vec(-3.25f, 4.5f);

  std::string text = "default";
  const char* chars = "default";
  int as_int = 99;
  unsigned as_hex = 0xDEADu;
  float as_float = -3.25f;
  bool as_bool = true;
  bool as_bool_false = false;
  rect as_rect = def_rect;
  int_rect as_int_rect = def_int_rect;
  rect as_ltrb = def_rect;
  vec2 as_vec = def_vec;
  int_size as_size(640, 480);
  point as_point(-1, -2);
  vec2 as_scale = def_vec;
  // Not in the attribute order, and with a name the element does not hold.
  const XmlField fields[] = {
      XmlField::Scale("a", as_scale), XmlField::Int("a", as_int),          XmlField::Int("other", as_int),
      XmlField::Text("a", text),      XmlField::Chars("a", chars),         XmlField::Hex("a", as_hex),
      XmlField::Float("a", as_float), XmlField::Bool("a", as_bool),        XmlField::Bool("a", as_bool_false),
      XmlField::Rect("a", as_rect),   XmlField::IntRect("a", as_int_rect), XmlField::RectLTRB("a", as_ltrb),
      XmlField::Vec2("a", as_vec),    XmlField::Size("a", as_size),        XmlField::Point("a", as_point)};
  // A name appears once in a table: each kind is read from a table of its own.
  bool present = false;
  for (const XmlField& field : fields) {
    const uint64_t found = node.ReadFields(&field, 1);
    if (std::strcmp(field.name, "a") == 0) present = present || found == 1;
    if (std::strcmp(field.name, "other") == 0) {
      EXPECT_EQ(found, 0u);
    }
  }

  std::string queried;
  EXPECT_EQ(present, node.QueryAttribute("a", queried, "default"));
  EXPECT_EQ(text, node.GetAttribute("a", "default"));
  EXPECT_EQ(std::string(chars), queried);
  EXPECT_EQ(as_int, node.GetAttributeInt("a", 99));
  EXPECT_EQ(as_hex, node.GetAttributeHex("a", 0xDEADu));
  EXPECT_TRUE(SameFloat(as_float, node.GetAttributeFloat("a", -3.25f)))
      << as_float << " vs " << node.GetAttributeFloat("a", -3.25f);
  EXPECT_EQ(as_bool, node.GetAttributeBool("a", true));
  EXPECT_EQ(as_bool_false, node.GetAttributeBool("a", false));
  EXPECT_TRUE(SameRect(as_rect, node.GetAttributeRect("a", def_rect)));
  EXPECT_EQ(as_int_rect, node.GetAttributeIntRect("a", def_int_rect));
  EXPECT_TRUE(SameRect(as_ltrb, node.GetAttributeRectLTRB("a", def_rect)));
  EXPECT_TRUE(SameVec2(as_vec, node.GetAttributeVec2("a", def_vec)));
  EXPECT_EQ(as_size, node.GetAttributeSize("a", int_size(640, 480)));
  EXPECT_EQ(as_point, node.GetAttributePoint("a", point(-1, -2)));
  EXPECT_TRUE(SameVec2(as_scale, node.GetAttributeScale("a", def_vec)));

  // The piece readers over the whole text.
  const std::string value = node.GetAttribute("a");
  EXPECT_EQ(ReadXmlInt(value), core::StringToInt(value));
  EXPECT_TRUE(SameFloat(ReadXmlFloat(value), node.GetAttributeFloat("a", 0.0f)));
}

void ExpectSameReadsOverTheTable() {
  for (const char* written : kTrickyTexts) {
    const CXmlFile file(std::string("<E a=\"") + written + "\"/>", true);
    ExpectSameReads(file.GetNode("E"), written);
  }
  const CXmlFile absent("<E b=\"1\"/>", true);
  ExpectSameReads(absent.GetNode("E"), "(absent)");
  ExpectSameReads(CXmlNode(), "(invalid node)");
}

TEST(XmlFieldTest, ReadsWhatTheTypedReadsRead) { ExpectSameReadsOverTheTable(); }

TEST(XmlFieldTest, ReadsWhatTheTypedReadsReadUnderADecimalComma) {
  const test::CommaLocale comma;
  ASSERT_TRUE(comma.Active()) << "no locale with a decimal comma could be had (localedef and the locales package)";
  ExpectSameReadsOverTheTable();
  // The locale must not leak into the numbers.
  const CXmlFile file("<E f=\"1.5\" v=\"2,5 3.25\"/>", true);
  float f = 0;
  vec2 v;
  file.GetNode("E").ReadFields({XmlField::Float("f", f), XmlField::Vec2("v", v)});
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(v, vec2(2, 5));
}

TEST(XmlFieldTest, OneWalkFillsATableInAnyOrder) {
  const CXmlFile file(R"(<Ball type="3" unknown="x" active="1" lock="7" type="5" freeze="0x2"/>)", true);
  const CXmlNode ball = file.GetNode("Ball");
  int type = -1, lock = 0, freeze = 0, absent = 12;
  bool active = false, generator = true;
  const XmlField fields[] = {
      XmlField::Bool("generator", generator), XmlField::Int("freeze", freeze), XmlField::Int("lock", lock),
      XmlField::Bool("active", active),       XmlField::Int("type", type),     XmlField::Int("absent", absent)};
  const uint64_t found = ball.ReadFields(fields);
  EXPECT_EQ(found, 0b11110u);
  EXPECT_EQ(type, ball.GetAttributeInt("type", -1)) << "an attribute written twice answers its first value";
  EXPECT_EQ(type, 3);
  EXPECT_EQ(lock, 7);
  EXPECT_EQ(freeze, 2);
  EXPECT_TRUE(active);
  EXPECT_TRUE(generator) << "an absent attribute keeps the default";
  EXPECT_EQ(absent, 12);
}

TEST(XmlFieldTest, AnInvalidNodeReadsNothing) {
  int value = 5;
  const XmlField field = XmlField::Int("a", value);
  EXPECT_EQ(CXmlNode().ReadFields(&field, 1), 0u);
  EXPECT_EQ(value, 5);
  const CXmlFile file("<E a=\"1\"/>", true);
  EXPECT_EQ(file.GetNode("E").ReadFields(nullptr, 0), 0u);
}

}  // namespace
