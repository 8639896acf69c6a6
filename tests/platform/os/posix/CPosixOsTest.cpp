/*
 * Exercises CPosixOs against the real system: its clock and sleeps, the stderr fallback for
 * message boxes, local time, removable media and the opening of links through the desktop
 * launcher. The process environment is the shared state here. Tests steer the code by setting
 * variables such as CI, DISPLAY, TZ and PATH through ScopedEnv objects that live as long as the
 * check needs them. The launcher tests put a script of their own first on PATH and wait for the
 * file it writes, because the program runs apart from the test.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/os/posix/CPosixOs.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

namespace {

using zant::platform::CPosixOs;
using zant::platform::LocalTime;
using zant::platform::MessageBoxIcon;
using zant::test::ScopedEnv;
using zant::test::TempFolder;

// The expected ms is seconds * 1000 + nanoseconds / 1000000, reduced modulo 2^32, with the
// fraction of a millisecond dropped: 1 s and 999999999 ns give 1999.
struct WrapCase {
  int64_t seconds;
  int64_t nanoseconds;
  uint32_t ms;
};

// GoogleTest finds PrintTo by argument-dependent lookup and uses it to show the parameter of a
// failing case, so it has to stay in the namespace of WrapCase.
void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.seconds << " s " << c.nanoseconds << " ns"; }

class CPosixOsWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(CPosixOsWrapTest, KeepsTheLow32BitsOfTheMilliseconds) {
  EXPECT_EQ(CPosixOs::WrappingMs(GetParam().seconds, GetParam().nanoseconds), GetParam().ms);
}

// 4294967 s and 295 ms make 4294967295 ms, the largest 32-bit value. One millisecond more wraps to
// 0, and 4294968000 - 4294967296 leaves 704.
INSTANTIATE_TEST_SUITE_P(Cases, CPosixOsWrapTest,
                         ::testing::Values(WrapCase{0, 0, 0u}, WrapCase{1, 999999999, 1999u},
                                           WrapCase{4294967, 295000000, 4294967295u},
                                           WrapCase{4294967, 296000000, 0u},  // the wrap
                                           WrapCase{4294968, 0, 704u}));

TEST(CPosixOsTest, ClockCountsTheSleepInMilliseconds) {
  CPosixOs os;
  const uint32_t start = os.NowMs();
  os.SleepMs(30);
  // Unsigned subtraction gives the right distance even if the counter wraps during the sleep.
  // There is no upper bound, since a busy machine may wake the thread late.
  EXPECT_GE(os.NowMs() - start, 30u);
}

TEST(CPosixOsTest, MicrosecondsAndMillisecondsAreOneClock) {
  CPosixOs os;
  const uint32_t before = os.NowMs();
  const uint32_t from_us = static_cast<uint32_t>(os.NowUs() / 1000u);
  const uint32_t after = os.NowMs();
  // Comparing distances from before keeps the order check valid across a wrap: with 4294967295, 0
  // and 1 it reads 1 <= 2. A from_us earlier than before would turn into a huge distance and fail.
  EXPECT_LE(from_us - before, after - before);
}

TEST(CPosixOsTest, DeadlineSleepNeverWakesEarly) {
  CPosixOs os;
  for (const uint64_t ahead_us : {0u, 200u, 2000u}) {
    const uint64_t deadline = os.NowUs() + ahead_us;
    ASSERT_TRUE(os.SleepUntilUs(deadline));
    EXPECT_GE(os.NowUs(), deadline) << ahead_us;
  }
  // A deadline already past returns at once.
  const uint64_t now = os.NowUs();
  EXPECT_TRUE(os.SleepUntilUs(now - 5000u));
}

// A null pointer means that the variable is unset, which differs from being set to an empty
// string.
struct QuietCase {
  const char* ci;
  const char* display;
  const char* no_box = nullptr;
};

void PrintTo(const QuietCase& c, std::ostream* out) {
  *out << "CI=" << (c.ci ? c.ci : "(unset)") << " DISPLAY=" << (c.display ? c.display : "(unset)")
       << " ZANT_NO_MESSAGE_BOX=" << (c.no_box ? c.no_box : "(unset)");
}

class CPosixOsQuietBoxTest : public ::testing::TestWithParam<QuietCase> {};

// With nobody to dismiss a box, it must not open one: a modal box would hang the run.
TEST_P(CPosixOsQuietBoxTest, WritesOneLineInsteadOfABox) {
  ScopedEnv ci("CI", GetParam().ci);
  ScopedEnv display("DISPLAY", GetParam().display);
  // Cleared in every case, so that DISPLAY alone decides whether a display is announced, even when
  // the tests run inside a Wayland session.
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  ScopedEnv no_box("ZANT_NO_MESSAGE_BOX", GetParam().no_box);
  CPosixOs os;
  ::testing::internal::CaptureStderr();
  os.ShowMessageBox(MessageBoxIcon::Error, "Crash Quillomar", "Out of memory.\n\nLog file: log.html");
  // Title and text are joined by a colon, and the blank line inside the text shrinks to a single
  // space, so the report stays on one line of the log.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Crash Quillomar: Out of memory. Log file: log.html\n");
}

// The first case has a display, so CI alone must suppress the box; in the third the lack of a
// display must do it, and in the fourth ZANT_NO_MESSAGE_BOX alone.
INSTANTIATE_TEST_SUITE_P(Cases, CPosixOsQuietBoxTest,
                         ::testing::Values(QuietCase{"true", ":0"}, QuietCase{"true", nullptr},
                                           QuietCase{nullptr, nullptr}, QuietCase{nullptr, ":0", "1"},
                                           QuietCase{nullptr, nullptr, "1"}));

TEST(CPosixOsTest, LocalTimeIsTheCalendarTimeOfThisZone) {
  {
    ScopedEnv zone("TZ", "UTC");
    // The C library caches the zone, and localtime_r is not required to look at TZ again, so each
    // change of the variable is followed by tzset.
    tzset();
    // 2023-11-14 22:13:20.123 UTC, a Tuesday.
    const LocalTime time = CPosixOs::ToLocalTime(1700000000, 123456789);
    EXPECT_EQ(time.year, 2023);
    EXPECT_EQ(time.month, 11);
    EXPECT_EQ(time.day, 14);
    EXPECT_EQ(time.day_of_week, 2);
    EXPECT_EQ(time.hour, 22);
    EXPECT_EQ(time.minute, 13);
    EXPECT_EQ(time.second, 20);
    EXPECT_EQ(time.milliseconds, 123);
  }
  {
    // POSIX zone strings count the offset westward, so JST-9 lies nine hours east of UTC: 22:13 on
    // Tuesday the 14th becomes 07:13 on Wednesday the 15th.
    ScopedEnv zone("TZ", "JST-9");
    tzset();
    const LocalTime time = CPosixOs::ToLocalTime(1700000000, 0);
    EXPECT_EQ(time.day, 15) << "nine hours east of UTC it is already the next day";
    EXPECT_EQ(time.day_of_week, 3);
    EXPECT_EQ(time.hour, 7);
  }
  // Runs after the inner scopes have ended, so the cached zone no longer comes from the values set
  // above and later tests are not affected.
  tzset();
}

TEST(CPosixOsTest, LocalTimeNowMatchesTheSystemClock) {
  const time_t before = time(nullptr);
  const LocalTime now = CPosixOs().GetLocalTime();
  tm expected{};
  localtime_r(&before, &expected);
  // Only year and month are compared, as the finer fields can move on between the two clock
  // readings. tm_year counts from 1900 and tm_mon from 0, hence the corrections.
  EXPECT_EQ(now.year, expected.tm_year + 1900);
  EXPECT_EQ(now.month, expected.tm_mon + 1);
  EXPECT_GE(now.milliseconds, 0);
  EXPECT_LT(now.milliseconds, 1000);
}

TEST(CPosixOsTest, AFolderOffRemovableMediaIsNotRemovable) {
  TempFolder temp;
  CPosixOs os;
  EXPECT_FALSE(os.IsRemovableDrive(temp.Path()));
  EXPECT_FALSE(os.IsRemovableDrive("relative/path"));
  EXPECT_FALSE(os.IsRemovableDrive(""));
}

// A stand-in for the desktop's xdg-open, first on PATH: it writes its arguments, one per
// line, into a file that appears whole (written aside, then moved).
class CPosixOsShellOpenTest : public ::testing::Test {
protected:
  void SetUp() override {
    temp.WriteFile("bin/xdg-open",
                   "#!/bin/sh\n"
                   "out='" +
                       (temp / "argv") +
                       "'\n"
                       "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$out.part\"\n"
                       "mv \"$out.part\" \"$out\"\n");
    // A search along PATH can only start a file with its execute bit set.
    ASSERT_EQ(chmod((temp / "bin/xdg-open").c_str(), 0755), 0);
  }

  // The recorded arguments, waiting at most ten seconds for them.
  std::string RecordedArguments() {
    // Seeing the file is enough to read it, because the script renames it into place only after
    // the last argument is written.
    for (int i = 0; i < 1000 && !temp.Has("argv"); ++i) usleep(10000);
    return temp.Read("argv");
  }

  // Must be declared before path, whose initializer uses the folder. Members are destroyed in
  // reverse order, so PATH is put back before the folder disappears.
  TempFolder temp;
  // The previous PATH stays behind the added folder, since the script itself needs mv from there.
  ScopedEnv path{"PATH",
                 (temp.Path() + "/bin:" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")).c_str()};
};

TEST_F(CPosixOsShellOpenTest, TheTargetArrivesVerbatimAsOneArgument) {
  CPosixOs os;
  // Substitutions, a semicolon, spaces and both kinds of quotes are packed into one target. If a
  // shell ever interpreted it, the touch commands would leave the made files behind.
  const std::string target = "https://example.com/a b?q=$(touch " + (temp / "made1") + ")&r=`touch " +
                             (temp / "made2") + "`;touch " + (temp / "made3") + " 'quoted' \"x\"";
  ASSERT_TRUE(os.ShellOpen(target));
  // The leading 1 is the argument count. This wait also has to come before the checks below, which
  // mean something only once the launcher has run.
  EXPECT_EQ(RecordedArguments(), "1\n" + target + "\n");
  EXPECT_FALSE(temp.Has("made1"));
  EXPECT_FALSE(temp.Has("made2"));
  EXPECT_FALSE(temp.Has("made3"));
}

TEST_F(CPosixOsShellOpenTest, NoLauncherOnPathIsAFailure) {
  // Hides the fixture's PATH for this test with a folder that does not exist, so neither the
  // script nor an installed xdg-open can be found.
  ScopedEnv empty_path("PATH", (temp / "nothing-here").c_str());
  CPosixOs os;
  EXPECT_FALSE(os.ShellOpen("https://example.com/"));
  EXPECT_FALSE(os.ShellOpen(""));
}

}  // namespace
