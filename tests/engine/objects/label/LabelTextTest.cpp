// The label's text: counting its parameters, formatting them through the checked
// formatter, the cut at 2047 bytes, free text and aliases.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "LabelFixture.h"
#include "core/crush_exception.h"

namespace zant::test {
namespace {

using core::variant;

const char kFormatWarning[] = "Error: parametric snprinf invalid argument(s).";

TEST_F(LabelTest, ParametersAreCountedWithDoubledPercentTakingOneBack) {
  const struct {
    const char* text;
    int count;
  } rows[] = {
      {"", 0}, {"plain", 0}, {"%%", 0}, {"%d", 1}, {"%d%%", 1}, {"100%% of %d", 1}, {"%d of %d", 2}, {"%s: %.2f", 2},
  };
  for (const auto& row : rows) {
    CLabel& label = Free(row.text);
    EXPECT_EQ(row.count, label.GetParamCount()) << row.text;
  }
}

TEST_F(LabelTest, MoreThanTwoParametersOrANegativeCountIsFatal) {
  locale.strings["three"] = {"%d %d %d", {}};
  locale.strings["minus"] = {"%%%", {}};
  const struct {
    const char* alias;
    const char* message;
  } rows[] = {
      {"three", "CLabel: label 'three' has 3 params in text! Can be 0, 1 or 2 only."},
      {"minus", "CLabel: label 'minus' has -1 params in text! Can be 0, 1 or 2 only."},
  };
  for (const auto& row : rows) {
    try {
      CLabel label(row.alias, Style(), 0, 0, 0, 0, 0);
      ADD_FAILURE() << row.alias << " was accepted";
    } catch (const core::crush_exception& e) {
      EXPECT_NE(std::string::npos, std::string(e.what()).find(row.message)) << e.what();
    }
  }
  CLabel& label = Free("ok");
  EXPECT_THROW(label.SetText("%%%"), core::crush_exception);
}

// Wrong kinds, %n, '*' and anything the formatter cannot check show nothing and log one
// warning; what fits prints as printf would.
TEST_F(LabelTest, ParametersFormatOnlyWhereTheirKindFitsTheConversion) {
  const struct {
    const char* text;
    variant first;
    variant second;
    const char* shown;
    bool warned;
  } rows[] = {
      {"%d", variant(42), {}, "42", false},
      {"%d", variant(), {}, "0", false},
      {"%u", variant(-1), {}, "4294967295", false},
      {"%x", variant(255), {}, "ff", false},
      {"%d", variant(2.5f), {}, "", true},
      {"%d", variant("7"), {}, "", true},
      {"%.2f", variant(0.5f), {}, "0.50", false},
      {"%g", variant(3), {}, "", true},
      {"%s", variant("gold"), {}, "gold", false},
      {"%s", variant(3), {}, "", true},
      {"%s", variant(), {}, "", true},
      {"%n", variant(1), {}, "", true},
      {"%*d", variant(5), {}, "", true},
      {"%1$d", variant(5), {}, "", true},
      {"%lld", variant(5), {}, "", true},
      {"%y", variant(5), {}, "", true},
      {"%d%%", variant(50), {}, "50%", false},
      {"%d of %d", variant(3), variant(), "3 of 0", false},
      {"%s has %d", variant("Ann"), variant(2), "Ann has 2", false},
      {"%s has %d", variant(2), variant("Ann"), "", true},
      {"%d %s", variant(1), variant(1), "", true},
  };
  for (const auto& row : rows) {
    log->Clear();
    CLabel& label = Free(row.text);
    if (label.GetParamCount() == 2)
      label.SetParams(row.first, row.second);
    else
      label.SetParam(row.first);
    EXPECT_EQ(row.shown, label.GetFormattedText()) << row.text;
    EXPECT_EQ(row.warned ? 1 : 0, Warnings(kFormatWarning)) << row.text;
  }
}

TEST_F(LabelTest, DoubledPercentStaysDoubledInATextWithoutParameters) {
  EXPECT_EQ("100%%", Free("100%%").GetFormattedText());
  CLabel& one = Free("%d%%");
  one.SetIntParam(100);
  EXPECT_EQ("100%", one.GetFormattedText());
}

TEST_F(LabelTest, AHugeWidthIsCutAtTheBuffer) {
  CLabel& label = Free("%5000d");
  label.SetIntParam(1);
  EXPECT_EQ(CLabel::kMaxFormattedBytes, label.GetFormattedText().size());
}

// A string parameter may hold any bytes; the cut never leaves a character whose bytes
// run past the end.
TEST_F(LabelTest, TheCutAtByte2047EndsAtACharacterBoundary) {
  const struct {
    size_t ascii;  // 'a's before the tail
    std::string tail;
    size_t kept;
  } rows[] = {
      {2046, "\xC3\xA9", 2046},          // é over bytes 2046-2047
      {2045, "\xC3\xA9", 2047},          // é ends at byte 2046
      {2045, "\xE2\x82\xAC", 2045},      // € over 2045-2047
      {2044, "\xF0\x9F\x98\x80", 2044},  // a 4-byte character over 2044-2047
      {2047, "\xC3\xA9", 2047},          // é starts at the cut
      {2045, "\xF0zzzz", 2045},          // a lead byte claiming 4 bytes over 2045-2048
      {2046, "\x80\x80", 2047},          // stray continuation bytes are characters of their own
  };
  for (const auto& row : rows) {
    CLabel& label = Free("%s");
    label.SetStringParam(std::string(row.ascii, 'a') + row.tail + "tail");
    EXPECT_EQ(row.kept, label.GetFormattedText().size()) << row.ascii << " + " << row.tail.size();
    label.GetBounds();  // the layout walks the cut text
  }
}

TEST_F(LabelTest, InvalidUtf8NearTheCutLaysOutWithinTheText) {
  std::mt19937 random(9);
  for (int round = 0; round < 200; ++round) {
    std::string text(2040, 'a');
    for (int i = 0; i < 16; ++i) text += static_cast<char>(random() % 256);
    CLabel& label = Free("%s");
    label.SetStringParam(text);
    const std::string& formatted = label.GetFormattedText();
    EXPECT_LE(formatted.size(), CLabel::kMaxFormattedBytes);
    EXPECT_LE(label.GetQuads().count, 2048);
    labels.pop_back();
  }
}

// Random format strings from content: every conversion, flags, widths, %n, '*' and a
// trailing '%', against each kind of parameter. Nothing may read or write outside the
// arguments (the sanitizers watch), and nothing but a fitting conversion prints.
TEST_F(LabelTest, RandomFormatStringsNeverReachOutsideTheirArguments) {
  const char* pieces[] = {"%", "d", "i", "u", "x", "X", "o", "c", "f", "e", "g", "s", "n",  "*",    "-",
                          "+", " ", "#", "0", "5", ".", "3", "l", "h", "z", "$", "1", "ab", "9999", "%%"};
  const variant kinds[] = {variant(), variant(-12), variant(0.25f), variant("text"), variant("")};
  std::mt19937 random(17);
  int formatted = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text = "%";
    const int length = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < length; ++i) text += pieces[random() % (sizeof pieces / sizeof *pieces)];
    if (random() % 4 == 0) text += "%";
    // Only texts with one or two parameters are formatted; more is fatal by design.
    int count = 0;
    char previous = ' ';
    for (const char c : text) {
      if (c == '%') count += previous == '%' ? -1 : 1;
      previous = c;
    }
    if (count < 1 || count > 2) continue;
    CLabel& label = Free(text);
    label.SetParams(kinds[random() % 5], kinds[random() % 5]);
    if (count == 1) label.SetParam(kinds[random() % 5]);
    const std::string& shown = label.GetFormattedText();
    // The first conversion is right at the start: %n, %* and %$ are never formatted.
    if (text[1] == 'n' || text[1] == '*' || text[1] == '$') {
      EXPECT_EQ("", shown) << text;
    }
    label.GetBounds();
    labels.pop_back();
    ++formatted;
  }
  EXPECT_GT(formatted, 500);
}

TEST_F(LabelTest, FreeTextMustBeAscii) {
  CLabel& label = Free("old");
  label.SetText("caf\xC3\xA9");
  EXPECT_EQ("old", label.GetText());
  EXPECT_EQ(1, Warnings("CLabel: can't set free format text because it's not ascii."));
  EXPECT_EQ("old", label.GetFormattedText());
}

TEST_F(LabelTest, FreeTextClearsTheAliasAndItsOffset) {
  locale.strings["title"] = {"Title", {4.0f, 5.0f}};
  CLabel label("title", Style(), 0, 0, 0, 0, 0);
  EXPECT_EQ("Title", label.GetText());
  EXPECT_EQ(core::vec2(4.0f, 5.0f), label.GetTextOffset());
  label.SetText("free");
  EXPECT_EQ("", label.GetAlias());
  EXPECT_EQ(core::vec2(), label.GetTextOffset());
}

TEST_F(LabelTest, TheSameAliasTwiceReloadsNothing) {
  locale.strings["title"] = {"Title", {}};
  CLabel label("", Style(), 0, 0, 0, 0, 0);
  label.SetAlias("title");
  label.GetBounds();
  const int lookups = locale.string_lookups;
  locale.strings["title"].text = "Changed";
  label.SetAlias("title");
  EXPECT_EQ(lookups, locale.string_lookups);
  EXPECT_EQ(0u, label.GetDirty());
  EXPECT_EQ("Title", label.GetText());
  // An empty alias always reloads: the locale's default text.
  label.SetAlias("");
  label.SetAlias("");
  EXPECT_EQ(lookups + 2, locale.string_lookups);
  EXPECT_EQ("?", label.GetText());
}

TEST_F(LabelTest, ASteadyParameterCostsOnlyTheComparison) {
  CLabel& label = Free("%d");
  label.SetIntParam(0);
  label.GetBounds();
  ASSERT_EQ(0u, label.GetDirty());
  label.SetIntParam(0);
  label.SetParam(variant(0));
  label.SetParams(variant(0), variant());
  EXPECT_EQ(0u, label.GetDirty());
  label.SetIntParam(1);
  EXPECT_EQ(unsigned(CLabel::TEXT), label.GetDirty() & CLabel::TEXT);
}

// A parameter of another kind is replaced even when its integer reading equals the value.
TEST_F(LabelTest, TypedSettersReplaceAParameterOfAnotherKind) {
  CLabel& label = Free("%d");
  label.SetParam(variant(0.5f));
  label.SetIntParam(0);
  EXPECT_EQ(variant(0), label.GetParam(0));
  EXPECT_EQ("0", label.GetFormattedText());
  label.SetStringParam("");
  EXPECT_EQ(variant(""), label.GetParam(0));
  label.SetFloatParam(0.0f);
  EXPECT_EQ(variant(0.0f), label.GetParam(0));
}

}  // namespace
}  // namespace zant::test
