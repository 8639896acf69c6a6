/*
 * Fixes the results of the conversions between text and numbers, including for text that holds no
 * number. Each string reader runs the same table through its const char* and std::string forms,
 * which must agree. Null is tried apart, since only the pointer form is given it, and reads as
 * zero or false.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/convert.h"

namespace {

using namespace zant::core;

TEST(ConvertTest, StringToIntBothForms) {
  // A lowercase x selects hexadecimal even behind the digits: "1a2x" reads as 0x1a2, which is 418,
  // and not as decimal 1.
  const struct {
    const char* text;
    int expected;
  } cases[] = {{"12", 12}, {"0x1A", 26}, {"abc", 0}, {"", 0}, {"-3", -3}, {"1a2x", 0x1a2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StringToInt(c.text), c.expected);
    EXPECT_EQ(StringToInt(std::string(c.text)), c.expected);
  }
  EXPECT_EQ(StringToInt(static_cast<const char*>(nullptr)), 0);
}

TEST(ConvertTest, StringToFloatBothForms) {
  const struct {
    const char* text;
    float expected;
  } cases[] = {{"1.5", 1.5f}, {" -0.25", -0.25f}, {"3", 3.0f}, {"abc", 0.0f}, {"", 0.0f}, {"2.5e1x", 25.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StringToFloat(c.text), c.expected);
    EXPECT_EQ(StringToFloat(std::string(c.text)), c.expected);
  }
  EXPECT_EQ(StringToFloat(static_cast<const char*>(nullptr)), 0.0f);
}

TEST(ConvertTest, StringToBoolKeepsItsCaseRules) {
  // Text is true when it contains "true" in lower case, as "untrue" does, when it is "TRUE", or
  // when it reads as a nonzero integer, as "-2" and "0x10" do. Mixed case such as "True" fails.
  const struct {
    const char* text;
    bool expected;
  } cases[] = {{"1", true},       {"TRUE", true},   {"True", false}, {"0", false},   {"untrue", true},
               {"yes", false},    {"-2", true},     {"0x0", false},  {"0x10", true}, {"", false},
               {"is true", true}, {"false", false}, {"tRUE", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StringToBool(c.text), c.expected);
    EXPECT_EQ(StringToBool(std::string(c.text)), c.expected);
  }
  EXPECT_FALSE(StringToBool(static_cast<const char*>(nullptr)));
}

TEST(ConvertTest, NumbersToText) {
  EXPECT_EQ(FloatToString(0.5f), "0.500000");
  EXPECT_EQ(FloatToString(-3.0f), "-3.000000");
  EXPECT_EQ(FloatToString(1.0f / 3.0f), "0.333333");
  EXPECT_EQ(IntToString(0), "0");
  EXPECT_EQ(IntToString(INT_MIN), "-2147483648");
  EXPECT_EQ(LongToString(-5), "-5");
  // The width of long differs between platforms, so the expected text is computed.
  EXPECT_EQ(LongToString(LONG_MAX), std::to_string(LONG_MAX));
}

}  // namespace
