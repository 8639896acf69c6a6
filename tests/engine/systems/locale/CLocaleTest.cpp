/*
 * Looks up fonts, styles and strings in a CLocale whose public tables the tests fill directly,
 * with no language file loaded. A hit must answer quietly, while a miss must answer a default and
 * log one warning. References are mostly compared by address, so a copy with equal contents would
 * not pass. The last test repeats the misses with no recording log set up.
 */
#include "systems/CLocale.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/RecordingLog.h"

namespace zant::test {
namespace {

class CLocaleTest : public ::testing::Test {
protected:
  std::vector<std::string> Warnings() { return log->Lines("Warning"); }

  // Declared before the locale, so the log is there first and goes last.
  ScopedRecordingLog log;
  CLocale locale;
};

TEST_F(CLocaleTest, FontLookupFallsBackToTheFirstEntryOrTheEmptyFont) {
  // No table yet: the locale's own empty font.
  EXPECT_EQ(&locale.empty_font, &locale.GetFont(0));
  EXPECT_EQ((std::vector<std::string>{"Error: font id 0 not found!"}), Warnings());

  locale.fonts.resize(3);
  locale.fonts[1].tracking = 4.0f;
  struct Case {
    int index;
    int answered;  // table entry
    const char* warning;
  };
  // Three entries make 0 to 2 valid, so 3 is the first id past the end. The lowest int is written
  // as a subtraction because 2147483648 does not fit an int.
  const Case cases[] = {
      {1, 1, nullptr},
      {2, 2, nullptr},
      {3, 0, "Error: font id 3 not found!"},
      // Compared as unsigned: a negative number is never an entry.
      {-1, 0, "Error: font id -1 not found!"},
      {-2147483647 - 1, 0, "Error: font id -2147483648 not found!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // Drops the line of the previous case, and before the first case the one from the empty table.
    log->Clear();
    EXPECT_EQ(&locale.fonts[static_cast<size_t>(c.answered)], &locale.GetFont(c.index));
    EXPECT_EQ(c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{}, Warnings());
  }
}

TEST_F(CLocaleTest, StyleAndStringLookupsLogMissingAliasesAndAnswerDefaults) {
  locale.default_style.height = 30.0f;
  locale.default_text = "?";
  locale.styles["title"].height = 40.0f;
  locale.strings["hello"] = {"Hello", {2.0f, -3.0f}};

  EXPECT_EQ(40.0f, locale.GetStyle("title").height);
  EXPECT_EQ("Hello", locale.GetString("hello"));
  EXPECT_EQ(core::vec2(2.0f, -3.0f), locale.GetStringOffset("hello"));
  EXPECT_TRUE(Warnings().empty());

  EXPECT_EQ(&locale.default_style, &locale.GetStyle("Title"));  // aliases keep their case
  EXPECT_EQ(&locale.default_text, &locale.GetString("bye"));
  EXPECT_EQ(core::vec2(0.0f, 0.0f), locale.GetStringOffset("bye"));
  // "bye" appears twice because the text and the offset are separate lookups, each logging its own
  // miss.
  EXPECT_EQ((std::vector<std::string>{"Style with alias 'Title' not found.", "String with alias 'bye' not found.",
                                      "String with alias 'bye' not found."}),
            Warnings());
}

TEST(CLocaleWithoutLog, LookupsStillAnswerWhenNoLogExists) {
  CLocale locale;
  EXPECT_EQ(&locale.empty_font, &locale.GetFont(5));
  EXPECT_EQ(&locale.default_style, &locale.GetStyle("x"));
  EXPECT_EQ("", locale.GetString("x"));
}

}  // namespace
}  // namespace zant::test
