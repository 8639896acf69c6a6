/*
 * Runs ParseDemoOptions over a table of command lines and compares the answer, the resulting count
 * and the exact error text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoOptions.h"

namespace {

using zant::demo::DemoOptions;
using zant::demo::ParseDemoOptions;

struct OptionsCase {
  std::vector<const char*> args;  // after the program name
  bool ok;
  unsigned frames;
  std::string error;
};

// PrintToString puts quotes round each argument, so an empty one stays visible in a failure
// message.
void PrintTo(const OptionsCase& c, std::ostream* out) {
  *out << "window_demo";
  for (const char* arg : c.args) *out << " " << ::testing::PrintToString(arg);
}

class DemoOptionsTest : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(DemoOptionsTest, ParsesOrExplains) {
  std::vector<const char*> argv = {"window_demo"};
  argv.insert(argv.end(), GetParam().args.begin(), GetParam().args.end());
  DemoOptions options;
  // No case expects 77, so the value shows whether the parse wrote the field: an empty command
  // line must replace it with 0, and a failed parse must keep it.
  options.frames = 77;
  std::string error;
  EXPECT_EQ(ParseDemoOptions(static_cast<int>(argv.size()), argv.data(), options, error), GetParam().ok);
  EXPECT_EQ(options.frames, GetParam().ok ? GetParam().frames : 77u) << "a failed parse leaves the options alone";
  EXPECT_EQ(error, GetParam().error);
}

// 4294967295 is the largest 32-bit count and passes. One more is refused either way: by the
// UINT_MAX test where unsigned long has 64 bits, by ERANGE where it has 32.
INSTANTIATE_TEST_SUITE_P(
    Cases, DemoOptionsTest,
    ::testing::Values(
        OptionsCase{{}, true, 0, ""}, OptionsCase{{"--frames", "30"}, true, 30, ""},
        OptionsCase{{"--frames", "4294967295"}, true, 4294967295u, ""},
        OptionsCase{{"--frames"}, false, 0, "--frames needs a count"},
        OptionsCase{{"--frames", "0"}, false, 0, "--frames needs a count of 1 or more, not '0'"},
        OptionsCase{{"--frames", "-1"}, false, 0, "--frames needs a count of 1 or more, not '-1'"},
        OptionsCase{{"--frames", "+3"}, false, 0, "--frames needs a count of 1 or more, not '+3'"},
        OptionsCase{{"--frames", "3x"}, false, 0, "--frames needs a count of 1 or more, not '3x'"},
        OptionsCase{{"--frames", ""}, false, 0, "--frames needs a count of 1 or more, not ''"},
        OptionsCase{{"--frames", "4294967296"}, false, 0, "--frames needs a count of 1 or more, not '4294967296'"},
        OptionsCase{{"--fullscreen"}, false, 0, "unknown argument '--fullscreen'"}));

}  // namespace
