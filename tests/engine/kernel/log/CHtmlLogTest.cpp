/*
 * Checks the HTML log by writing entries and reading the file back, either as raw text or as lines
 * parsed by the fixture. Together the tests fix the file's frame, the look and counter of each
 * kind of entry, the level filter, the length limits and the behaviour when the file cannot be
 * opened. In a parsed log the first line is "Log on.", so a test's own entries start at index 1.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "HtmlLogFixture.h"
#include "kernel/kernel.h"
#include "kernel/log/impl/CHtmlLog.h"

namespace {

using namespace zant;
using test::LogLine;

using HtmlLogTest = test::HtmlLogFixture;

TEST_F(HtmlLogTest, StartsWithHeaderAndLogOnAndEndsWithLogOff) {
  ILog& log = MakeLog();
  EXPECT_TRUE(kernel::IsLogAlive());
  EXPECT_EQ(ReadLog(), std::string(test::kLogHeader) +
                           "<Table cellspacing=0 cellpadding=0 border=0><tr><td><Font Size = 1 Color = GREEN>"
                           "09:05:07.042&nbsp;&nbsp;-&nbsp;&nbsp;</Font></td><td align=left width='1280'>"
                           "<Font Size = 1 Color = DARKCYAN Face = Verdana>Log on.</Font></td></tr></Table>\n");
  // The "Log on." line is in the file by now, yet it raises no counter.
  for (int index = 0; index <= 7; ++index) EXPECT_EQ(log.GetCount(index), 0u) << index;

  log.Header("All seems ok. Bye.");
  DestroyLog();
  const std::vector<LogLine> lines = BodyLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].text, "All seems ok. Bye.");
  EXPECT_EQ(lines[2].text, "Log off.");
  EXPECT_EQ(lines[2].colour, "DARKCYAN");
  const std::string text = ReadLog();
  // The two closing tags with their line breaks take 8 characters each, which makes the 16
  // compared here.
  EXPECT_EQ(text.substr(text.size() - 16), "</Body>\n</Html>\n");
}

TEST_F(HtmlLogTest, EachEntryHasItsColourBoldnessSourceAndCounter) {
  ILog& log = MakeLog();
  struct Case {
    const char* name;
    std::function<void()> write;
    const char* colour;
    bool bold;
    const char* text;
    const char* source;
    int counter;
  };
  // Counters group the entries: 1 for errors, 2 for warnings, 3 for debug, 4 shared by messages,
  // headers and custom lines, and 5 for traces. Custom colours 12 and -1 fall back to GREEN,
  // whereas 8 gives an empty colour name.
  const Case cases[] = {
      {"Error with source", [&] { log.Error(12, "a.cpp", "e%d", 1); }, "RED", true, "e1", "a.cpp, line 12", 1},
      {"Error", [&] { log.Error("e%s", "2"); }, "RED", true, "e2", "", 1},
      {"Warning with source", [&] { log.Warning(7, "b.cpp", "w"); }, "RED", false, "w", "b.cpp, line 7", 2},
      {"Warning", [&] { log.Warning("w2"); }, "RED", false, "w2", "", 2},
      {"Debug with source", [&] { log.Debug(-3, "c.cpp", "d"); }, "#FF00FF", false, "d", "c.cpp, line -3", 3},
      {"Debug", [&] { log.Debug("d2"); }, "#FF00FF", false, "d2", "", 3},
      {"Message", [&] { log.Message("m %u", 5u); }, "BLACK", false, "m 5", "", 4},
      {"Header", [&] { log.Header("h"); }, "BLACK", true, "h", "", 4},
      {"Custom", [&] { log.Custom(4, false, "Save folder: %s", "/s/"); }, "BLUE", false, "Save folder: /s/", "", 4},
      {"Custom bold", [&] { log.Custom(7, true, "c"); }, "DARKGRAY", true, "c", "", 4},
      {"Custom colour 12", [&] { log.Custom(12, false, "c12"); }, "GREEN", false, "c12", "", 4},
      {"Custom colour -1", [&] { log.Custom(-1, false, "c-1"); }, "GREEN", false, "c-1", "", 4},
      {"Custom colour 8", [&] { log.Custom(8, false, "c8"); }, "", false, "c8", "", 4},
      {"Trace", [&] { log.Trace("t"); }, "DARKCYAN", false, "t", "", 5},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Counters keep growing from case to case, so each case compares with the value just before
    // its write. The second error, for example, moves counter 1 from 1 to 2. Index 7 is the total
    // and has to rise with every entry.
    const unsigned before = log.GetCount(test.counter);
    const unsigned total = log.GetCount(7);
    test.write();
    EXPECT_EQ(log.GetCount(test.counter), before + 1);
    EXPECT_EQ(log.GetCount(7), total + 1);
    const std::vector<LogLine> lines = BodyLines();
    ASSERT_FALSE(lines.empty());
    const LogLine& line = lines.back();
    EXPECT_EQ(line.time, "09:05:07.042");
    EXPECT_EQ(line.colour, test.colour);
    EXPECT_EQ(line.bold, test.bold);
    EXPECT_EQ(line.text, test.text);
    EXPECT_EQ(line.source, test.source);
  }
  EXPECT_EQ(log.GetCount(0), 0u);
  EXPECT_EQ(log.GetCount(6), 0u);
  EXPECT_EQ(log.GetCount(-1), 0u);
  // A large index yields the total, 14 after the table above, while a negative one yields zero.
  EXPECT_EQ(log.GetCount(100), log.GetCount(7));
}

TEST_F(HtmlLogTest, LevelTwoKeepsOnlyErrorsAndWarnings) {
  ILog& log = MakeLog();
  log.SetLevel(2);
  EXPECT_EQ(log.GetLevel(), 2);
  struct Case {
    const char* name;
    std::function<void()> write;
    int counter;
    bool written;
  };
  // Filtered entries must leave both the file and their counter untouched. The last two cases show
  // that the level still lets warnings and errors through.
  const Case cases[] = {
      {"Debug", [&] { log.Debug("x"); }, 3, false},
      {"Debug with source", [&] { log.Debug(1, "f", "x"); }, 3, false},
      {"Message", [&] { log.Message("x"); }, 4, false},
      {"Header", [&] { log.Header("x"); }, 4, false},
      {"Custom", [&] { log.Custom(1, true, "x"); }, 4, false},
      {"Separator", [&] { log.Separator(); }, 4, false},
      {"Trace", [&] { log.Trace("x"); }, 5, false},
      {"Warning", [&] { log.Warning("x"); }, 2, true},
      {"Error", [&] { log.Error(1, "f", "x"); }, 1, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const std::string before = ReadLog();
    const unsigned count = log.GetCount(test.counter);
    test.write();
    EXPECT_EQ(ReadLog() != before, test.written);
    EXPECT_EQ(log.GetCount(test.counter), count + (test.written ? 1 : 0));
  }
}

TEST_F(HtmlLogTest, TextIsCutAt255Characters) {
  ILog& log = MakeLog();
  // 300 characters lose their last 45, while exactly 255 pass whole, which puts the limit on the
  // last character that fits.
  log.Message("%s", std::string(300, 'x').c_str());
  log.Message("%s", std::string(255, 'y').c_str());
  const std::vector<LogLine> lines = BodyLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].text, std::string(255, 'x'));
  EXPECT_EQ(lines[2].text, std::string(255, 'y'));
}

TEST_F(HtmlLogTest, MarkupIsEscaped) {
  ILog& log = MakeLog();
  // Angle brackets and the ampersand are escaped in the text and in the source name alike; the
  // single quotes stay as they are.
  log.Warning(3, "<a&b>.cpp", "player <b>& 'Tom'");
  const std::vector<LogLine> lines = BodyLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].text, "player &lt;b&gt;&amp; 'Tom'");
  EXPECT_EQ(lines[1].source, "&lt;a&amp;b&gt;.cpp, line 3");
}

// Builds the expected text from whole entities. If nine characters "&lt;&lt;&" were left after a
// cut, 9 / 4 = 2 repeats would give only eight, and the comparison would expose the split entity.
std::string Repeat(const std::string& unit, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += unit;
  return text;
}

TEST_F(HtmlLogTest, EscapedTextIsCutAtAnEntitySoTheLineStillCloses) {
  ILog& log = MakeLog();
  // Escaping turns one '<' into four characters, so 255 of them need 1020 and cannot fit in a line
  // of 999. The cut must take whole entities off the text and keep the closing tags, or the line
  // would not parse.
  log.Error(9, "<x>.cpp", "%s", std::string(255, '<').c_str());
  log.Header("%s%s", std::string(254, '>').c_str(), "\xC3\xA9");
  // Here the source alone grows to 240 * 5 = 1200 characters, so it has to be cut as well.
  log.Warning(1, std::string(240, '&').c_str(), "%s", std::string(255, '&').c_str());
  const std::vector<LogLine> lines = BodyLines();
  ASSERT_EQ(lines.size(), 4u);
  for (size_t i = 1; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(lines[i].raw.size() + 1, 999u);  // with its line break
    // The lower bound makes sure the line is really filled: a cut at an entity may waste a few
    // characters, not a large part of the room.
    EXPECT_GT(lines[i].raw.size() + 1, 990u);
  }
  EXPECT_EQ(lines[1].source, "&lt;x&gt;.cpp, line 9");
  EXPECT_EQ(lines[1].text, Repeat("&lt;", lines[1].text.size() / 4));
  EXPECT_EQ(lines[2].text, Repeat("&gt;", lines[2].text.size() / 4));
  EXPECT_GT(lines[2].text.size(), 600u);
  // A source that fills the line leaves the text only whole entities.
  EXPECT_EQ(lines[3].source, Repeat("&amp;", lines[3].source.size() / 5));
  EXPECT_EQ(lines[3].text, Repeat("&amp;", lines[3].text.size() / 5));
}

TEST_F(HtmlLogTest, SeparatorIsWrittenLiterallyWithoutLineBreak) {
  ILog& log = MakeLog();
  log.Separator();
  log.Message("after");
  EXPECT_EQ(log.GetCount(4), 2u);
  // Since the separator ends without a line break, it sits at the front of the next entry's line.
  // Two entries therefore add only one parsed line, though both are counted.
  const std::vector<LogLine> lines = BodyLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[1].separator);
  EXPECT_EQ(lines[1].text, "after");
}

TEST_F(HtmlLogTest, EveryLineIsOnDiskAtOnceAndReopensTheFile) {
  ILog& log = MakeLog();
  log.Message("first");
  EXPECT_NE(ReadLog().find("first"), std::string::npos);
  // Nothing holds the file open: a removed file comes back with the next line only.
  std::remove(LogPath().c_str());
  log.Message("second");
  // Read as raw text, because the recreated file lacks the header that BodyLines insists on.
  const std::string text = ReadLog();
  EXPECT_EQ(text.find("first"), std::string::npos);
  EXPECT_NE(text.find("second"), std::string::npos);
}

TEST_F(HtmlLogTest, FileNameIsTakenInsideTheSaveFolder) {
  MakeLog("other.html");
  DestroyLog();
  const std::string text = test::ReadWholeFile(temp / "other.html");
  EXPECT_EQ(text.rfind(test::kLogHeader, 0), 0u);
  EXPECT_NE(text.find("Log off."), std::string::npos);
  // Nothing may appear under the usual log name when another one was given.
  EXPECT_EQ(ReadLog(), "");
}

TEST_F(HtmlLogTest, UnopenableFileLeavesTheLogInert) {
  os->fail_open_mode = 'w';
  ILog& log = MakeLog();
  EXPECT_TRUE(kernel::IsLogAlive());
  // Opening works again from here on, but the log stays inert: it does not retry, counts nothing
  // and writes no "Log off." line that would create the file.
  os->fail_open_mode = 0;
  log.Error("e");
  log.Separator();
  log.Trace("t");
  EXPECT_EQ(log.GetCount(7), 0u);
  DestroyLog();
  EXPECT_FALSE(os->FileExists(LogPath().c_str()));
}

TEST_F(HtmlLogTest, LineThatCannotBeAppendedIsDropped) {
  ILog& log = MakeLog();
  // Mode 'a' fails only the appending of lines, after the file was created normally. Unlike a
  // failed creation, this costs one line and the log carries on.
  os->fail_open_mode = 'a';
  log.Message("lost");
  os->fail_open_mode = 0;
  log.Message("kept");
  const std::vector<LogLine> lines = BodyLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].text, "kept");
}

}  // namespace
