/*
 * Checks two rules behind message boxes through tables of cases: whether a box may block, and how
 * a caption and a text become a single line. The environment is passed in as plain values, so no
 * real variable is read and no box is opened.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/os/MessageBoxRules.h"

namespace {

using zant::platform::MessageBoxEnvironment;
using zant::platform::MessageBoxLine;
using zant::platform::MessageBoxMayBlock;

// Rows that give three values leave out the last one, no_box, which then counts as not set.
struct BlockCase {
  MessageBoxEnvironment environment;
  bool may_block;
};

// Streaming a null char pointer is undefined. The text also keeps an unset variable apart from an
// empty one in the failure message.
const char* Shown(const char* value) { return value != nullptr ? value : "(unset)"; }

void PrintTo(const BlockCase& c, std::ostream* out) {
  *out << "CI=" << Shown(c.environment.ci) << " DISPLAY=" << Shown(c.environment.display)
       << " WAYLAND_DISPLAY=" << Shown(c.environment.wayland_display)
       << " ZANT_NO_MESSAGE_BOX=" << Shown(c.environment.no_box);
}

class MessageBoxMayBlockTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(MessageBoxMayBlockTest, BlocksOnlyWithADisplayOutsideCiUnlessSwitchedOff) {
  EXPECT_EQ(MessageBoxMayBlock(GetParam().environment), GetParam().may_block);
}

// Either display variable is enough, but an empty one counts as none. A non-empty CI value wins
// over a display, so {"true", ":0"} may not block.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageBoxMayBlockTest,
    ::testing::Values(BlockCase{{nullptr, ":0", nullptr}, true}, BlockCase{{nullptr, nullptr, "wayland-0"}, true},
                      BlockCase{{"", ":0", nullptr}, true},  // set but empty: not CI
                      BlockCase{{"true", ":0", nullptr}, false}, BlockCase{{"1", nullptr, "wayland-0"}, false},
                      BlockCase{{nullptr, nullptr, nullptr}, false}, BlockCase{{nullptr, "", ""}, false},
                      // The explicit switch; "0" and empty leave boxes on.
                      BlockCase{{nullptr, ":0", nullptr, "1"}, false},
                      BlockCase{{nullptr, nullptr, "wayland-0", "yes"}, false},
                      BlockCase{{nullptr, ":0", nullptr, "0"}, true}, BlockCase{{nullptr, ":0", nullptr, ""}, true}));

struct LineCase {
  std::string caption;
  std::string text;
  std::string line;
};

// PrintToString escapes the line breaks, so they can be seen in the failure message.
void PrintTo(const LineCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.text); }

class MessageBoxLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(MessageBoxLineTest, IsOneLine) {
  EXPECT_EQ(MessageBoxLine(GetParam().caption, GetParam().text), GetParam().line);
}

// A run of line breaks of either kind becomes one space, and breaks at the ends vanish:
// "a\r\nb\rc" turns into "a b c". An empty text still leaves the caption, the colon and the space.
INSTANTIATE_TEST_SUITE_P(Cases, MessageBoxLineTest,
                         ::testing::Values(LineCase{"Error", "Disk full.", "Error: Disk full."},
                                           LineCase{"Crash Quillomar", "No folder.\n\nLog file: /tmp/log.html",
                                                    "Crash Quillomar: No folder. Log file: /tmp/log.html"},
                                           LineCase{"Error", "a\r\nb\rc", "Error: a b c"},
                                           LineCase{"Error", "\n\ntext\n", "Error: text"},
                                           LineCase{"Error", "", "Error: "}));

}  // namespace
