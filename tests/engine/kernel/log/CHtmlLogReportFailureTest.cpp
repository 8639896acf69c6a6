/*
 * Drives the HTML log's failure handler and checks its three effects: the log line, the message
 * box and the exception. Failures mostly go in through the core reporter, which reaches the
 * handler installed by the fixture, while the fake OS records boxes and the fake window records
 * switches to windowed mode. Several tests never create a log, because the box and the exception
 * have to work without one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HtmlLogFixture.h"
#include "core/crush_exception.h"
#include "core/failure.h"
#include "kernel/KernelState.h"
#include "kernel/kernel.h"
#include "kernel/log/impl/CHtmlLog.h"
#include "kernel/store/impl/CStore.h"
#include "support/DebugCapture.h"
#include "support/StubEngineWindow.h"

namespace {

using namespace zant;
using kernel_impl::CHtmlLog;
using test::LogLine;

// A window that may be full screen; it notes whether a box was already up when it was
// switched.
class FakeWindow : public test::StubEngineWindow {
public:
  // Keeps a reference to the live list of boxes, not a copy, so its size can be read at the moment
  // of a switch. The list has to outlive the window.
  explicit FakeWindow(const std::vector<test::RecordedBox>& boxes) : _boxes(boxes) {}
  bool IsWindowed() const override { return windowed; }
  void SetWindowed(bool value) override {
    switches.push_back(value);
    boxes_before_switch = _boxes.size();
    windowed = value;
  }

  bool windowed = false;
  std::vector<bool> switches;
  size_t boxes_before_switch = 0;

private:
  const std::vector<test::RecordedBox>& _boxes;
};

class ReportFailureTest : public test::HtmlLogFixture {
protected:
  ReportFailureTest() {
    core::SetFailureHandler(&CHtmlLog::ReportFailure);
    kernel::window.Set({&window, &_window_alive});
  }
  // Both globals are cleared here, while the window member still exists; the base fixture closes
  // the log only afterwards.
  ~ReportFailureTest() override {
    kernel::window.Reset();
    core::SetFailureHandler(nullptr);
  }

  // Reports through the engine's reporter; true when it threw crush_exception.
  bool Report(int kind, bool is_assert, const char* text) {
    // Only crush_exception counts as the expected throw. An exception of another type passes
    // through and fails the test.
    try {
      core::ReportFailure(kind, is_assert, "game.cpp", 42, text);
    } catch (const core::crush_exception&) {
      return true;
    }
    return false;
  }

  test::DebugCapture debug;
  // The OS services belong to the base fixture, so they are already built when this initializer
  // binds to their box list.
  FakeWindow window{os->boxes};

private:
  bool _window_alive = true;
};

TEST_F(ReportFailureTest, EachKindLogsAndOnlyBreakAndCrashShowTheBox) {
  MakeLog();
  // The table below stores a pointer into this string, so it has to stay alive and unchanged until
  // the loop ends.
  const std::string crash_caption = "Crash " + kernel_impl::GetApplicationTitle();
  struct Case {
    int kind;
    bool is_assert;
    const char* colour;
    bool bold;
    const char* logged;
    const char* caption;  // null: no box
    bool throws;
  };
  const Case cases[] = {
      {core::failure_warning, false, "#FF00FF", false, "Warning: slow", nullptr, false},
      {core::failure_warning, true, "#FF00FF", false, "Assert {x &gt; 0} failed", nullptr, false},
      {core::failure_error, false, "RED", false, "Error: slow", nullptr, false},
      {core::failure_error, true, "RED", false, "Assert {x &gt; 0} failed", nullptr, false},
      {core::failure_break, false, "RED", false, "Error: slow", "Error", false},
      {core::failure_break, true, "RED", false, "Assert {x &gt; 0} failed", "Error", false},
      {core::failure_crash, false, "RED", true, "Crash: slow", crash_caption.c_str(), true},
      {core::failure_crash, true, "RED", true, "Assert {x &gt; 0} failed", crash_caption.c_str(), true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.logged);
    // Boxes from the previous case are dropped so that the size check sees this case alone. The
    // log is not cleared, hence the look at its last line.
    os->boxes.clear();
    const char* text = test.is_assert ? "x > 0" : "slow";
    EXPECT_EQ(Report(test.kind, test.is_assert, text), test.throws);
    const std::vector<LogLine> lines = BodyLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().colour, test.colour);
    EXPECT_EQ(lines.back().bold, test.bold);
    EXPECT_EQ(lines.back().text, test.logged);
    EXPECT_EQ(lines.back().source, "game.cpp, line 42");
    if (test.caption == nullptr) {
      EXPECT_TRUE(os->boxes.empty());
    } else {
      ASSERT_EQ(os->boxes.size(), 1u);
      EXPECT_EQ(os->boxes[0].kind, 2);
      EXPECT_EQ(os->boxes[0].caption, test.caption);
      // The box carries the raw text while the log line carries the escaped one: "x > 0" here
      // against "x &gt; 0" there.
      EXPECT_EQ(os->boxes[0].text, std::string(text) + "\n\nLog file: " + temp.Path() + "/log.html");
    }
  }
}

TEST_F(ReportFailureTest, BoxNamesTheLogOnlyOnceTheFolderIsKnown) {
  // No save folder has been asked for yet, so the box holds the text alone. After GetSaveFolder
  // the same kind of failure also names the log file, and with the store gone the name disappears
  // again.
  EXPECT_TRUE(Report(core::failure_crash, false, "early"));
  store.GetSaveFolder();
  EXPECT_TRUE(Report(core::failure_crash, false, "later"));
  kernel::store.Reset();
  EXPECT_FALSE(Report(core::failure_break, false, "store gone"));
  ASSERT_EQ(os->boxes.size(), 3u);
  EXPECT_EQ(os->boxes[0].text, "early");
  EXPECT_EQ(os->boxes[1].text, "later\n\nLog file: " + temp.Path() + "/log.html");
  EXPECT_EQ(os->boxes[2].text, "store gone");
  EXPECT_FALSE(kernel::IsLogAlive());
}

TEST_F(ReportFailureTest, FullScreenWindowTurnsWindowedBeforeTheBox) {
  EXPECT_FALSE(Report(core::failure_break, false, "one"));
  ASSERT_EQ(window.switches, std::vector<bool>{true});
  // Zero boxes at the time of the switch proves the order: the window leaves full screen first,
  // then the box opens.
  EXPECT_EQ(window.boxes_before_switch, 0u);
  EXPECT_EQ(os->boxes.size(), 1u);

  EXPECT_FALSE(Report(core::failure_break, false, "two"));
  EXPECT_EQ(window.switches.size(), 1u);  // already windowed

  // Full screen again, but an error shows no box and therefore must not switch the window either.
  window.windowed = false;
  EXPECT_FALSE(Report(core::failure_error, false, "no box"));
  EXPECT_EQ(window.switches.size(), 1u);
  EXPECT_EQ(os->boxes.size(), 2u);

  kernel::window.Reset();
  EXPECT_TRUE(Report(core::failure_crash, false, "no window"));
  EXPECT_EQ(window.switches.size(), 1u);
  EXPECT_EQ(os->boxes.size(), 3u);
}

TEST_F(ReportFailureTest, BoxTextIsCutWithoutSplittingACharacter) {
  // With 1022 bytes of 'a', the two-byte character would start at byte 1023 and end at byte 1024.
  // Keeping only its first byte would leave broken UTF-8, so the whole character has to go and
  // 1022 bytes remain.
  std::string text(1022, 'a');
  text += "\xC3\xA9";  // bytes 1023 and 1024
  EXPECT_FALSE(Report(core::failure_break, false, text.c_str()));
  ASSERT_EQ(os->boxes.size(), 1u);
  EXPECT_EQ(os->boxes[0].text, std::string(1022, 'a'));
}

TEST_F(ReportFailureTest, OtherKindsDoNothing) {
  MakeLog();
  const std::string before = ReadLog();
  // Called directly, past the core reporter, with kinds just outside the handled ones. Comparing
  // the whole file shows that not even an empty line was added.
  CHtmlLog::ReportFailure(4, false, "game.cpp", 1, "odd");
  CHtmlLog::ReportFailure(-1, true, "game.cpp", 1, "odd");
  EXPECT_EQ(ReadLog(), before);
  EXPECT_TRUE(os->boxes.empty());
  EXPECT_TRUE(window.switches.empty());
}

TEST_F(ReportFailureTest, FailureWhileTheStoreResolvesShowsTheTextAlone) {
  // The real store, with no writable folder: the log's creation asks for the folder and
  // the store's crash reaches the handler while the store is still resolving.
  kernel::store.Reset();
  os->exec_folder = temp / "no-exec";
  os->work_folder = temp / "no-work";
  StoreDesc desc;
  desc.mode = 2;
  core::singleton_ptr<kernel_impl::IStoreManager> store_manager = kernel_impl::CreateStore(desc);
  kernel::store.Set(store_manager->GetStore());

  // The exception leaves through the log's creation, so afterwards neither the global pointer nor
  // the class may claim a living log. The box names no log file, as the folder was never resolved.
  EXPECT_THROW(kernel_impl::CreateHtmlLog(nullptr), core::crush_exception);
  EXPECT_FALSE(kernel::IsLogAlive());
  EXPECT_FALSE(CHtmlLog::IsAlive());
  ASSERT_EQ(os->boxes.size(), 1u);
  EXPECT_EQ(os->boxes[0].text, "File system: no available save folder.");
  EXPECT_EQ(os->boxes[0].caption, "Crash " + kernel_impl::GetApplicationTitle());

  // This store manager is local to the test, so the fixture does not destroy it.
  store_manager->Destroy();
  kernel::store.Reset();
}

}  // namespace
