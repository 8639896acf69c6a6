// The safe log functions: the same text reaches the log while it lives and the debug
// output before and after it, except trace lines, which belong to the log alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/failure.h"
#include "kernel/SafeLog.h"
#include "kernel/kernel.h"
#include "support/DebugCapture.h"
#include "support/RecordingLog.h"

namespace zant {

namespace {

struct SafeLogCase {
  const char* name;
  void (*write)();
  const char* kind;        // the log entry's kind
  const char* text;        // its text
  const char* debug_line;  // what the debug output gets without a log; nullptr: nothing
};

const SafeLogCase kSafeLogCases[] = {
    {"Error", [] { log::Error("Fail load %s: error code %d.", "a.ogg", 7); }, "Error", "Fail load a.ogg: error code 7.",
     "Error: Fail load a.ogg: error code 7.\n"},
    {"ErrorAtLine", [] { log::Error(12, "game.cpp", "bad %s", "thing"); }, "Error", "bad thing",
     "game.cpp(12): Error: bad thing\n"},
    {"Warning", [] { log::Warning("Fail load sound %s: io problem.", "b.wav"); }, "Warning",
     "Fail load sound b.wav: io problem.", "Warning: Fail load sound b.wav: io problem.\n"},
    {"WarningAtLine", [] { log::Warning(3, "x.cpp", "%d left", 2); }, "Warning", "2 left",
     "x.cpp(3): Warning: 2 left\n"},
    {"Debug", [] { log::Debug("Warning: font %s unknown symbol not defined.", "big"); }, "Debug",
     "Warning: font big unknown symbol not defined.", "Debug: Warning: font big unknown symbol not defined.\n"},
    {"Message", [] { log::Message("Graphics device lost. Reset..."); }, "Message", "Graphics device lost. Reset...",
     "Message: Graphics device lost. Reset...\n"},
    {"Custom", [] { log::Custom(4, true, "Monitors: %d", 2); }, "Custom", "Monitors: 2", "Message: Monitors: 2\n"},
    {"TraceOnlyInTheLog", [] { log::Trace("Store %s...", "creating"); }, "Trace", "Store creating...", nullptr},
    {"PercentSignsStayText", [] { log::Warning("%s", "100% sure"); }, "Warning", "100% sure", "Warning: 100% sure\n"},
};

class SafeLogTest : public ::testing::TestWithParam<SafeLogCase> {};

TEST_P(SafeLogTest, WritesTheLogWhileItLives) {
  test::DebugCapture debug;
  test::ScopedRecordingLog log;
  GetParam().write();
  ASSERT_EQ(log->Entries().size(), 1u);
  EXPECT_EQ(log->Entries()[0].kind, GetParam().kind);
  EXPECT_EQ(log->Entries()[0].text, GetParam().text);
  EXPECT_TRUE(debug.Lines().empty());
}

TEST_P(SafeLogTest, WritesTheDebugOutputWithoutALog) {
  ASSERT_FALSE(kernel::IsLogAlive());
  test::DebugCapture debug;
  GetParam().write();
  if (GetParam().debug_line == nullptr)
    EXPECT_TRUE(debug.Lines().empty());
  else
    EXPECT_EQ(debug.Lines(), std::vector<std::string>{GetParam().debug_line});
}

INSTANTIATE_TEST_SUITE_P(Cases, SafeLogTest, ::testing::ValuesIn(kSafeLogCases),
                         [](const ::testing::TestParamInfo<SafeLogCase>& info) { return info.param.name; });

// Core includes nothing of the kernel: its warnings go through the reporter the kernel
// installs, and to the debug output while none is installed.
TEST(CoreWarningReporterTest, WithoutAReporterAWarningIsADebugLine) {
  test::DebugCapture debug;
  const core::warning_reporter previous = core::SetWarningReporter(nullptr);
  core::ReportWarning("Path of %d points has no finite length.", 3);
  core::SetWarningReporter(previous);
  EXPECT_EQ(debug.Lines(), std::vector<std::string>{"Warning: Path of 3 points has no finite length.\n"});
}

TEST(CoreWarningReporterTest, TheLogsReporterWritesAWarningEntry) {
  test::DebugCapture debug;
  test::ScopedRecordingLog log;
  core::ReportWarning("Error: parametric snprinf invalid argument(s).");
  EXPECT_EQ(log->Lines("Warning"), std::vector<std::string>{"Error: parametric snprinf invalid argument(s)."});
  EXPECT_TRUE(debug.Lines().empty());
}

}  // namespace

}  // namespace zant
