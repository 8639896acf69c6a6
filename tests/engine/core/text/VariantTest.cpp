/*
 * Covers a value that holds nothing, an int, a float or text under a type tag. The Get methods
 * answer for their own tag and give zero or empty text for the others, while the To methods
 * convert from whichever tag is held. Equality compares tag and value without converting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/variant.h"

namespace {

using zant::core::variant;

struct ToIntCase {
  // Becomes part of the gtest name, so it must be unique in the table and made of letters, digits
  // and underscores.
  const char* name;
  variant value;
  int expected;
};

class VariantToInt : public testing::TestWithParam<ToIntCase> {};

TEST_P(VariantToInt, Converts) { EXPECT_EQ(GetParam().value.ToInt(), GetParam().expected); }

// Text is hexadecimal when it contains a lowercase x: "15px" gives 0x15 while "15pt" gives 15, and
// "0X1A" is decimal and stops at the X with 0. Integers in text keep their low 32 bits:
// 0x123456789 becomes 0x23456789, and 99999999999 - 23 * 4294967296 = 1215752191. Floats beyond
// the int range are clamped to its ends instead, because converting them directly is undefined in
// C++.
INSTANTIATE_TEST_SUITE_P(
    Cases, VariantToInt,
    testing::Values(
        ToIntCase{"None", variant(), 0}, ToIntCase{"Int", variant(-42), -42},
        ToIntCase{"FloatTruncatesUp", variant(2.9f), 2}, ToIntCase{"FloatTruncatesTowardZero", variant(-2.9f), -2},
        ToIntCase{"FloatAboveRangeClamps", variant(1e20f), std::numeric_limits<int>::max()},
        ToIntCase{"FloatBelowRangeClamps", variant(-1e20f), std::numeric_limits<int>::min()},
        ToIntCase{"FloatNaN", variant(std::numeric_limits<float>::quiet_NaN()), 0},
        ToIntCase{"Decimal", variant("12"), 12}, ToIntCase{"DecimalWithBlanksAndSign", variant("  -7"), -7},
        ToIntCase{"DecimalStopsAtJunk", variant("15pt"), 15}, ToIntCase{"AnyXMeansHex", variant("15px"), 0x15},
        ToIntCase{"HexPrefix", variant("0x1A"), 26}, ToIntCase{"HexWithTrailingX", variant("ff00x"), 0xff00},
        ToIntCase{"HexAllBitsWrap", variant("0xFFFFFFFF"), -1},
        ToIntCase{"HexBeyond32BitsWraps", variant("0x123456789"), 0x23456789},
        ToIntCase{"CapitalXIsDecimal", variant("0X1A"), 0}, ToIntCase{"LettersOnly", variant("abc"), 0},
        ToIntCase{"XWithoutDigits", variant("x"), 0}, ToIntCase{"HexWithoutDigits", variant("0xzz"), 0},
        ToIntCase{"Empty", variant(""), 0}, ToIntCase{"NullText", variant(static_cast<const char*>(nullptr)), 0},
        ToIntCase{"DecimalBeyond32BitsWraps", variant("99999999999"), 1215752191}),
    [](const testing::TestParamInfo<ToIntCase>& info) { return std::string(info.param.name); });

TEST(VariantTest, ToFloatByTag) {
  EXPECT_EQ(variant().ToFloat(), 0.0f);
  EXPECT_EQ(variant(3).ToFloat(), 3.0f);
  EXPECT_EQ(variant(0.25f).ToFloat(), 0.25f);
  EXPECT_EQ(variant("2.5").ToFloat(), 2.5f);
  EXPECT_EQ(variant("-1e3").ToFloat(), -1000.0f);
  EXPECT_EQ(variant("abc").ToFloat(), 0.0f);
  // A number too large for a float becomes infinity; unlike ToInt, nothing is clamped here.
  EXPECT_TRUE(std::isinf(variant("1e300").ToFloat()));
}

TEST(VariantTest, ToStringByTag) {
  EXPECT_EQ(variant().ToString(), "");
  EXPECT_EQ(variant(-17).ToString(), "-17");
  EXPECT_EQ(variant(0.5f).ToString(), "0.500000");
  EXPECT_EQ(variant(-1.25f).ToString(), "-1.250000");
  // The largest float is about 3.4e38, which prints as 39 digits, a point and 6 decimals: 39 + 1 +
  // 6 = 46 characters. A buffer for this text needs room for all of them.
  EXPECT_EQ(variant(std::numeric_limits<float>::max()).ToString().size(), 46u);
  EXPECT_EQ(variant("As is").ToString(), "As is");
}

TEST(VariantTest, ToStringCacheDoesNotChangeTheValue) {
  // Asking for the text first must leave no trace: the tag stays int, GetChars stays empty, and
  // comparing and copying still go by the number.
  variant number(7);
  EXPECT_EQ(number.ToString(), "7");
  EXPECT_EQ(number.GetType(), variant::int_type);
  EXPECT_STREQ(number.GetChars(), "");
  EXPECT_EQ(number, variant(7));
  variant copy = number;
  EXPECT_EQ(copy.GetInt(), 7);
  EXPECT_EQ(copy.ToString(), "7");
}

TEST(VariantTest, GettersAnswerOnlyForTheirTag) {
  // Listed in the order of the type enum, because the loop casts its index to the expected tag.
  const variant values[] = {variant(), variant(5), variant(1.5f), variant("text")};
  const int ints[] = {0, 5, 0, 0};
  const float floats[] = {0.0f, 0.0f, 1.5f, 0.0f};
  const char* chars[] = {"", "", "", "text"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(values[i].GetType(), static_cast<variant::type>(i));
    EXPECT_EQ(values[i].GetInt(), ints[i]);
    EXPECT_EQ(values[i].GetFloat(), floats[i]);
    EXPECT_STREQ(values[i].GetChars(), chars[i]);
  }
}

TEST(VariantTest, IsEmpty) {
  EXPECT_TRUE(variant().IsEmpty());
  EXPECT_TRUE(variant(0).IsEmpty());
  EXPECT_FALSE(variant(-1).IsEmpty());
  EXPECT_TRUE(variant(0.0f).IsEmpty());
  EXPECT_FALSE(variant(0.001f).IsEmpty());
  EXPECT_TRUE(variant("").IsEmpty());
  // Text is empty only when it has no characters, so "0" is not, although the number 0 is.
  EXPECT_FALSE(variant("0").IsEmpty());
}

TEST(VariantTest, EqualityNeedsTheSameTagAndValue) {
  EXPECT_EQ(variant(), variant());
  EXPECT_EQ(variant(3), variant(3));
  EXPECT_NE(variant(3), variant(4));
  // Tags are compared as well, so equal numbers of different type differ, and 0 or "" does not
  // equal the variant that holds nothing.
  EXPECT_NE(variant(1), variant(1.0f));
  EXPECT_NE(variant(0), variant());
  EXPECT_NE(variant("1"), variant(1));
  EXPECT_EQ(variant(0.5f), variant(0.5f));
  // Floats are compared exactly, with no tolerance.
  EXPECT_NE(variant(0.5f), variant(0.5000001f));
  EXPECT_EQ(variant("abc"), variant(std::string("abc")));
  EXPECT_NE(variant("abc"), variant("abd"));
  EXPECT_NE(variant(), variant(""));
}

}  // namespace
