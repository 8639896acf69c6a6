/*
 * Exercises printf-style formatting from plain arguments and from variants, and the grouping of
 * digits in integers. The variant forms hold the format against the tags of the values: a match is
 * printed into the caller's buffer and answers its full length, a mismatch leaves the buffer
 * empty, answers 0 and logs one warning. The fixture supplies the recording log and the buffer
 * that let the tests see both effects.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "core/format.h"
#include "support/RecordingLog.h"

namespace {

using zant::core::FormatNumber;
using zant::core::FormatParam;
using zant::core::FormatParams;
using zant::core::FormatString;
using zant::core::kFormatParamsSize;
using zant::core::variant;

// Compared with the logged line character for character, so it must change together with the text
// in the formatter.
const char kWarning[] = "Error: parametric snprinf invalid argument(s).";

TEST(FormatStringTest, FormatsLikePrintf) {
  EXPECT_EQ(FormatString("%s=%d (%.2f)", "lives", 3, 0.5), "lives=3 (0.50)");
  EXPECT_EQ(FormatString("plain"), "plain");
}

TEST(FormatStringTest, KeepsAtMost255Characters) {
  // Long output is cut, not refused: of 300 letters the first 255 come back.
  const std::string long_text(300, 'a');
  EXPECT_EQ(FormatString("%s", long_text.c_str()), std::string(255, 'a'));
}

// Runs with a recording log, so the warning (or a stray one) is seen; the output
// buffer starts dirty, so "left empty" is really written.
class FormatParamTest : public testing::Test {
protected:
  FormatParamTest() { std::memset(_out, '#', sizeof _out); }
  std::vector<std::string> Warnings() { return _log->Lines("Warning"); }

  zant::test::ScopedRecordingLog _log;
  // FormatParams is called without a size and cuts at kFormatParamsSize - 1 characters, so the
  // buffer needs this many bytes.
  char _out[kFormatParamsSize];
};

struct OneCase {
  const char* format;
  variant value;
  const char* expected;
};

TEST_F(FormatParamTest, PassesTheValueAsItsTagHoldsIt) {
  // Flags, width and precision keep their printf meaning. The length modifiers narrow the integer:
  // 300 under %hhd leaves 300 - 256 = 44, and 65537 under %hu leaves 65537 - 65536 = 1. An empty
  // variant counts as the integer 0, and a format without a conversion ignores the value. The '
  // flag adds no separators in the default C locale, so 1234 stays as it is.
  const OneCase cases[] = {
      {"%d", variant(5), "5"},
      {"Score: %d", variant(), "Score: 0"},
      {"%-4d|", variant(7), "7   |"},
      {"%+05i", variant(42), "+0042"},
      {"%x %%", variant(255), "ff %"},
      {"%#X", variant(255), "0XFF"},
      {"%o", variant(8), "10"},
      {"%u", variant(-1), "4294967295"},
      {"%hhd", variant(300), "44"},
      {"%hu", variant(65537), "1"},
      {"%c", variant(65), "A"},
      {"%'d", variant(1234), "1234"},
      {"%.2f", variant(2.5f), "2.50"},
      {"%lf", variant(1.5f), "1.500000"},
      {"%10.3e", variant(-0.5f), "-5.000e-01"},
      {"%g%%", variant(12.5f), "12.5%"},
      {"%A", variant(1.0f), "0X1P+0"},
      {"[%s]", variant("gold"), "[gold]"},
      {"%-6.2s|", variant("gold"), "go    |"},
      {"100%% done", variant("unused"), "100% done"},
      {"", variant(3), ""},
  };
  for (const OneCase& c : cases) {
    SCOPED_TRACE(c.format);
    const int written = FormatParam(_out, sizeof _out, c.format, c.value);
    EXPECT_STREQ(_out, c.expected);
    EXPECT_EQ(written, static_cast<int>(std::strlen(c.expected)));
  }
  // One log covers the whole table, so a stray warning from any row fails here.
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(FormatParamTest, CutsAtTheBufferSizeAndAnswersTheFullLength) {
  // As with snprintf, the size includes the terminating zero: 4 bytes hold "123", while the answer
  // 6 is the length of the uncut text.
  EXPECT_EQ(FormatParam(_out, 4, "%d", variant(123456)), 6);
  EXPECT_STREQ(_out, "123");
}

// Each of these could make snprintf read an argument that is not there or read it as
// another type.
TEST_F(FormatParamTest, RejectsFormatsThatDoNotMatchTheVariant) {
  // Besides plain tag mismatches, the rows hold formats that want more than one argument (a second
  // conversion, or * as width or precision), that write through a pointer (%n), that expect a
  // wider type (%ld, %Lf), and that end before their conversion letter ("50%"). Only a bare %% is
  // a literal percent sign, so "%5%" is refused too.
  const struct {
    const char* format;
    variant value;
  } cases[] = {
      {"%d %d", variant(1)}, {"%s", variant(5)},      {"%s", variant()},      {"%d", variant("5")},
      {"%f", variant(5)},    {"%f", variant()},       {"%c", variant(1.0f)},  {"%d", variant(1.0f)},
      {"%*d", variant(4)},   {"%.*f", variant(1.0f)}, {"%n", variant(0)},     {"%ld", variant(1)},
      {"%lld", variant(1)},  {"%jd", variant(1)},     {"%zd", variant(1)},    {"%td", variant(1)},
      {"%Ld", variant(1)},   {"%qd", variant(1)},     {"%Lf", variant(1.0f)}, {"%hf", variant(1.0f)},
      {"%lc", variant(65)},  {"%hc", variant(65)},    {"%ls", variant("w")},  {"%hhhd", variant(1)},
      {"%1$d", variant(1)},  {"%p", variant(1)},      {"%m", variant(1)},     {"%C", variant(65)},
      {"%S", variant("w")},  {"50%", variant(1)},     {"%5", variant(1)},     {"%-", variant(1)},
      {"%5%", variant(1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    // Log and buffer start afresh for each row, so a warning or an empty text left by the row
    // before cannot pass for this one's.
    _log->Clear();
    std::memset(_out, '#', sizeof _out);
    EXPECT_EQ(FormatParam(_out, sizeof _out, c.format, c.value), 0);
    EXPECT_STREQ(_out, "");
    EXPECT_EQ(Warnings(), std::vector<std::string>{kWarning});
  }
}

TEST(FormatParamWithoutLogTest, RejectsQuietlyWhenNoLogIsAlive) {
  // Starts with text, so that the empty result proves a write even with no log to record the
  // refusal.
  char out[16] = "dirty";
  EXPECT_EQ(FormatParam(out, sizeof out, "%s", variant(1)), 0);
  EXPECT_STREQ(out, "");
}

// Each tag's argument and the text it prints.
struct TagArgument {
  variant value;
  const char* conversion;
  const char* text;
};

// One row for each tag: none, int, float and text. The two loops below make 4 x 4 = 16 ordered
// pairs of them.
const TagArgument kTagArguments[] = {
    {variant(), "%d", "0"},
    {variant(-9), "%d", "-9"},
    {variant(0.75f), "%.2f", "0.75"},
    {variant("txt"), "%s", "txt"},
};

// Many platforms pass floating-point and integer arguments of a variadic call in different
// registers, so a mixed pair such as "%.2f|%d" can break where two equal tags work. That is why
// both orders of each pair are tried.
TEST_F(FormatParamTest, TwoVariantsPassInOrderForEveryPairOfTags) {
  for (const TagArgument& first : kTagArguments) {
    for (const TagArgument& second : kTagArguments) {
      const std::string format = std::string(first.conversion) + "|" + second.conversion;
      const std::string expected = std::string(first.text) + "|" + second.text;
      SCOPED_TRACE(format);
      EXPECT_EQ(FormatParams(_out, format.c_str(), first.value, second.value), static_cast<int>(expected.size()));
      EXPECT_EQ(std::string(_out), expected);
    }
  }
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(FormatParamTest, TwoVariantsIgnoreTheUnusedSecondOne) {
  // A surplus value is no mismatch; only the conversions that appear in the format need a fitting
  // one.
  EXPECT_EQ(FormatParams(_out, "Level %d", variant(3), variant("extra")), 7);
  EXPECT_STREQ(_out, "Level 3");
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(FormatParamTest, TwoVariantsRejectMismatches) {
  // The second value is checked as strictly as the first. "%d %s" fails on an empty second
  // variant, because that counts as an integer, and "%d %d %d" fails because it asks for a third
  // value.
  const struct {
    const char* format;
    variant first;
    variant second;
  } cases[] = {
      {"%d %d %d", variant(1), variant(2)}, {"%s %d", variant(1), variant("a")}, {"%d %f", variant(1), variant(2)},
      {"%d %s", variant(1), variant()},     {"%d %ld", variant(1), variant(2)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    _log->Clear();
    std::memset(_out, '#', sizeof _out);
    EXPECT_EQ(FormatParams(_out, c.format, c.first, c.second), 0);
    EXPECT_STREQ(_out, "");
    EXPECT_EQ(Warnings(), std::vector<std::string>{kWarning});
  }
}

TEST_F(FormatParamTest, TwoVariantsCutAt2047Characters) {
  const std::string long_text(3000, 'z');
  // The full text is 3000 letters and one digit, hence 3001. The buffer keeps the first 2047
  // characters and a terminating zero, so the digit is lost.
  EXPECT_EQ(FormatParams(_out, "%s%d", variant(long_text), variant(1)), 3001);
  EXPECT_EQ(std::string(_out), std::string(kFormatParamsSize - 1, 'z'));
}

TEST(FormatNumberTest, GroupsDigitsByThree) {
  // A separator needs a digit in front of it, so the minus sign does not count: -999 stays whole
  // while -1000 becomes "-1,000". INT_MIN is included because its magnitude, 2147483648, does not
  // fit in an int and cannot simply be negated.
  const struct {
    int value;
    char separator;
    const char* expected;
  } cases[] = {
      {1234567, ',', "1,234,567"},
      {-1000, ',', "-1,000"},
      {999, ',', "999"},
      {0, ',', "0"},
      {-999, ',', "-999"},
      {1000, ',', "1,000"},
      {100000, ' ', "100 000"},
      {-12345, '.', "-12.345"},
      {INT_MAX, ',', "2,147,483,647"},
      {INT_MIN, ',', "-2,147,483,648"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(FormatNumber(c.value, c.separator), c.expected);
  }
}

}  // namespace
