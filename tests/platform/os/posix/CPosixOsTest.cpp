#include <gtest/gtest.h>

#include <string>

#include "platform/os/posix/CPosixOs.h"
#include "support/ScopedEnv.h"

namespace {

using zant::platform::CPosixOs;
using zant::platform::MessageBoxIcon;
using zant::test::ScopedEnv;

struct WrapCase {
  int64_t seconds;
  int64_t nanoseconds;
  uint32_t ms;
};

void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.seconds << " s " << c.nanoseconds << " ns"; }

class CPosixOsWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(CPosixOsWrapTest, KeepsTheLow32BitsOfTheMilliseconds) {
  EXPECT_EQ(CPosixOs::WrappingMs(GetParam().seconds, GetParam().nanoseconds), GetParam().ms);
}

INSTANTIATE_TEST_SUITE_P(Cases, CPosixOsWrapTest,
                         ::testing::Values(WrapCase{0, 0, 0u}, WrapCase{1, 999999999, 1999u},
                                           WrapCase{4294967, 295000000, 4294967295u},
                                           WrapCase{4294967, 296000000, 0u},  // the wrap
                                           WrapCase{4294968, 0, 704u}));

TEST(CPosixOsTest, ClockCountsTheSleepInMilliseconds) {
  CPosixOs os;
  const uint32_t start = os.NowMs();
  os.SleepMs(30);
  EXPECT_GE(os.NowMs() - start, 30u);
}

struct QuietCase {
  const char* ci;
  const char* display;
};

void PrintTo(const QuietCase& c, std::ostream* out) {
  *out << "CI=" << (c.ci ? c.ci : "(unset)") << " DISPLAY=" << (c.display ? c.display : "(unset)");
}

class CPosixOsQuietBoxTest : public ::testing::TestWithParam<QuietCase> {};

// With nobody to dismiss a box, it must not open one: a modal box would hang the run.
TEST_P(CPosixOsQuietBoxTest, WritesOneLineInsteadOfABox) {
  ScopedEnv ci("CI", GetParam().ci);
  ScopedEnv display("DISPLAY", GetParam().display);
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  CPosixOs os;
  ::testing::internal::CaptureStderr();
  os.ShowMessageBox(MessageBoxIcon::Error, "Crash Quillomar", "Out of memory.\n\nLog file: log.html");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Crash Quillomar: Out of memory. Log file: log.html\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, CPosixOsQuietBoxTest,
                         ::testing::Values(QuietCase{"true", ":0"}, QuietCase{"true", nullptr},
                                           QuietCase{nullptr, nullptr}));

}  // namespace
