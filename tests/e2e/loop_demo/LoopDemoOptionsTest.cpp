/*
 * Runs the loop demo's parser over a table of command lines, both accepted and refused. For an
 * accepted line it compares each parsed field; for a refused one it expects a reason and options
 * left as they were.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoopDemoOptions.h"

namespace {

using zant::demo::LoopDemoOptions;
using zant::demo::ParseLoopDemoOptions;

// The fields after ok are compared only when ok is true, so refused rows fill them with zeros.
struct OptionsCase {
  std::vector<const char*> args;  // after the program name
  bool ok;
  unsigned frames;
  float fps;
  uint32_t colour;
  bool widgets = false;
};

TEST(LoopDemoOptionsTest, ParsesOrRefuses) {
  const std::vector<OptionsCase> cases = {
      {{"--frames", "300"}, true, 300, 60.0f, 0x2060A0},
      {{"--frames", "5", "--fps", "240", "--colour", "ff8000"}, true, 5, 240.0f, 0xFF8000},
      {{"--colour", "00C0FF", "--frames", "1", "--fps", "-1"}, true, 1, -1.0f, 0x00C0FF},
      {{}, false, 0, 0, 0},
      {{"--fps", "60"}, false, 0, 0, 0},
      {{"--frames"}, false, 0, 0, 0},
      {{"--frames", "0"}, false, 0, 0, 0},
      {{"--frames", "3", "--fps", "fast"}, false, 0, 0, 0},
      {{"--frames", "3", "--fps", "inf"}, false, 0, 0, 0},
      {{"--frames", "3", "--colour", "12345"}, false, 0, 0, 0},
      {{"--frames", "3", "--colour", "12345g"}, false, 0, 0, 0},
      {{"--frames", "3", "--colour"}, false, 0, 0, 0},
      {{"--frames", "3", "--fullscreen"}, false, 0, 0, 0},
      {{"--widgets"}, true, 0, 60.0f, 0x2060A0, true},
      {{"--fps", "240", "--widgets"}, true, 0, 240.0f, 0x2060A0, true},
      {{"--widgets", "--frames", "5"}, false, 0, 0, 0},
      {{"--colour", "2060A0", "--widgets"}, false, 0, 0, 0},
  };
  for (const OptionsCase& c : cases) {
    // The parser starts at index 1, so a program name has to come first.
    std::vector<const char*> argv = {"loop_demo"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::string shown;
    for (const char* arg : c.args) shown += std::string(" ") + arg;
    LoopDemoOptions options;
    // 77 is neither the default nor a value in the table, so it shows whether the parser wrote to
    // options: --widgets must replace it with 0, a refusal must keep it.
    options.frames = 77;
    std::string error;
    // ASSERT ends the test at the first wrong verdict, since the checks below depend on it; their
    // EXPECTs let the other rows run.
    ASSERT_EQ(ParseLoopDemoOptions(static_cast<int>(argv.size()), argv.data(), options, error), c.ok) << shown;
    if (c.ok) {
      EXPECT_EQ(options.frames, c.frames) << shown;
      EXPECT_EQ(options.fps, c.fps) << shown;
      EXPECT_EQ(options.colour, c.colour) << shown;
      EXPECT_EQ(options.widgets, c.widgets) << shown;
    } else {
      EXPECT_FALSE(error.empty()) << shown;
      EXPECT_EQ(options.frames, 77u) << shown;  // untouched
    }
  }
}

}  // namespace
