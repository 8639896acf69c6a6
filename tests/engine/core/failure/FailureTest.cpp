/*
 * Checks the three effects of a failure report: a line in the debug output, a call to the
 * installed handler and, for the crash kind, a crush_exception. The handler is a plain function,
 * so Record keeps its calls in the global g_calls, which SetUp empties before each test. The check
 * macros are tested through the same handler.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/crush_exception.h"
#include "core/failure.h"
#include "support/DebugCapture.h"

namespace {

using namespace zant::core;
using zant::test::DebugCapture;

struct HandlerCall {
  int kind;
  bool is_assert;
  std::string file;
  int line;
  // Tells a null text from an empty one, since Record stores both as an empty string.
  bool text_null;
  std::string text;
};

std::vector<HandlerCall> g_calls;

// Copies the strings during the call, so later checks do not depend on the reporter's pointers
// staying valid.
void Record(int kind, bool is_assert, const char* file, int line, const char* text) {
  g_calls.push_back({kind, is_assert, file ? file : "", line, text == nullptr, text ? text : ""});
}

class FailureTest : public ::testing::Test {
protected:
  void SetUp() override {
    g_calls.clear();
    SetFailureHandler(&Record);
  }
  // Unhooks Record, so a failure reported outside these tests does not land in g_calls.
  void TearDown() override { SetFailureHandler(nullptr); }

  DebugCapture debug;
};

TEST_F(FailureTest, DebugLinesAndReturnByKind) {
  struct Case {
    int kind;
    bool is_assert;
    const char* text;
    const char* debug_line;
    bool throws;
  };
  // The kind alone decides whether a report throws; is_assert only changes the label. A crash
  // assert throws, while an error assert returns.
  const Case cases[] = {
      {failure_crash, false, "disk gone", "game.cpp(12): Crash: disk gone\n", true},
      {failure_crash, true, "ptr != NULL", "game.cpp(12): Assert failed: ptr != NULL\n", true},
      {failure_break, false, "odd state", "game.cpp(12): Break: odd state\n", false},
      {failure_error, true, "count > 0", "game.cpp(12): Assert failed: count > 0\n", false},
      {failure_error, false, "bad value", "game.cpp(12): Error: bad value\n", false},
      {failure_warning, false, "slow", "game.cpp(12): Warng: slow\n", false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.debug_line);
    g_calls.clear();
    // The capture is not cleared between cases, so each one must add exactly one line to the count
    // taken here.
    const size_t lines_before = debug.Lines().size();
    bool thrown = false;
    try {
      ReportFailure(test.kind, test.is_assert, "game.cpp", 12, test.text);
    } catch (const crush_exception& e) {
      thrown = true;
      EXPECT_STREQ(e.what(), test.text);
      EXPECT_EQ(e.GetFile(), "game.cpp");
      EXPECT_EQ(e.GetLine(), 12);
    }
    EXPECT_EQ(thrown, test.throws);
    ASSERT_EQ(debug.Lines().size(), lines_before + 1);
    EXPECT_EQ(debug.Lines().back(), test.debug_line);
    // Holds for the throwing kinds too: the handler has been called by the time the exception is
    // caught.
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].kind, test.kind);
    EXPECT_EQ(g_calls[0].is_assert, test.is_assert);
    EXPECT_EQ(g_calls[0].text, test.text);
  }
}

TEST_F(FailureTest, CrashWithNullTextSaysNoDescriptionButHandsNullToTheHandler) {
  try {
    ReportFailure(failure_crash, false, nullptr, 7, static_cast<const char*>(nullptr));
    FAIL() << "a crash report must throw";
  } catch (const crush_exception& e) {
    EXPECT_STREQ(e.what(), "no description");
  }
  EXPECT_EQ(debug.Lines().back(), "(7): Crash: no description\n");
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_TRUE(g_calls[0].text_null);
}

TEST_F(FailureTest, CrashWithoutHandlerStillWritesAndThrows) {
  SetFailureHandler(nullptr);
  EXPECT_THROW(ReportFailure(failure_crash, false, "a.cpp", 1, "fatal"), crush_exception);
  EXPECT_EQ(debug.Lines().back(), "a.cpp(1): Crash: fatal\n");
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(FailureTest, UnknownKindWritesNoDebugLineButReachesTheHandler) {
  const size_t lines_before = debug.Lines().size();
  // Not wrapped in a try, so the test also fails if an unknown kind throws.
  ReportFailure(7, false, "a.cpp", 1, "odd");
  EXPECT_EQ(debug.Lines().size(), lines_before);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].kind, 7);
}

TEST_F(FailureTest, LongTextIsCutInTheDebugLineOnly) {
  const std::string text(5000, 'x');
  ReportFailure(failure_warning, false, "a.cpp", 1, text);
  // The limit covers the whole line, file and label included, while the handler still gets all
  // 5000 characters.
  EXPECT_EQ(debug.Lines().back().size(), 1023u);
  EXPECT_EQ(g_calls[0].text, text);
}

TEST_F(FailureTest, CheckMacrosReportTheConditionText) {
  int count = 0;
  ZANT_ASSERT(count > 0);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].kind, failure_error);
  EXPECT_TRUE(g_calls[0].is_assert);
  EXPECT_EQ(g_calls[0].text, "count > 0");
  EXPECT_EQ(g_calls[0].file, __FILE__);

  // A failed ZANT_VERIFY throws, where the failed ZANT_ASSERT above only reported an error and
  // went on.
  EXPECT_THROW(ZANT_VERIFY(count == 1), crush_exception);
  EXPECT_EQ(g_calls.back().text, "count == 1");
  EXPECT_THROW(ZANT_CRASH("File system: no available save folder."), crush_exception);
  EXPECT_FALSE(g_calls.back().is_assert);

  const size_t calls = g_calls.size();
  ZANT_ASSERT(count == 0);  // a holding condition reports nothing
  ZANT_VERIFY(count == 0);
  EXPECT_EQ(g_calls.size(), calls);
}

}  // namespace
