/*
 * Runs a table of command lines through the parser, accepted and refused ones alike. Accepted
 * lines must give the expected values and no error text; refused ones must give a reason and
 * change nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KernelDemoOptions.h"

namespace {

using zant::demo::KernelDemoOptions;
using zant::demo::ParseKernelDemoOptions;

struct OptionsCase {
  std::vector<const char*> args;  // after the program name
  bool ok;
  unsigned frames;
  bool echo_input;
};

TEST(KernelDemoOptionsTest, ParsesOrRefuses) {
  const std::vector<OptionsCase> cases = {
      {{}, true, 0, false},
      {{"--frames", "150"}, true, 150, false},
      {{"--echo-input"}, true, 0, true},
      {{"--echo-input", "--frames", "3"}, true, 3, true},
      {{"--frames"}, false, 0, false},
      {{"--frames", "0"}, false, 0, false},
      {{"--frames", "x"}, false, 0, false},
      {{"--fullscreen"}, false, 0, false},
  };
  for (const OptionsCase& c : cases) {
    // Parsing starts at index 1, so a program name has to fill index 0.
    std::vector<const char*> argv = {"kernel_demo"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::string shown;
    for (const char* arg : c.args) shown += std::string(" ") + arg;
    KernelDemoOptions options;
    // No case expects 77: an accepted line without --frames must replace it with 0, and a refused
    // one must keep it.
    options.frames = 77;
    std::string error;
    ASSERT_EQ(ParseKernelDemoOptions(static_cast<int>(argv.size()), argv.data(), options, error), c.ok) << shown;
    if (c.ok) {
      EXPECT_EQ(options.frames, c.frames) << shown;
      EXPECT_EQ(options.echo_input, c.echo_input) << shown;
      EXPECT_TRUE(error.empty()) << shown;
    } else {
      EXPECT_EQ(options.frames, 77u) << shown << ": a refused line leaves the options alone";
      EXPECT_FALSE(error.empty()) << shown;
    }
  }
}

}  // namespace
