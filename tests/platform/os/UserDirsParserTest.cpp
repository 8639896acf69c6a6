/*
 * Runs lines in the style of user-dirs.dirs through ParseUserDir and compares the folder found for
 * a key. The text, the key and the home folder are all arguments, so no file or variable is read.
 * A table covers quoting, escapes, $HOME and bad lines, and two tests at the end cover an empty
 * home and an empty key.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/os/UserDirsParser.h"

namespace {

using zant::platform::ParseUserDir;

// documents is empty when no line gives a usable folder.
struct UserDirsCase {
  const char* name;
  std::string text;
  std::optional<std::string> documents;
};

void PrintTo(const UserDirsCase& c, std::ostream* out) { *out << c.name; }

class UserDirsParserTest : public ::testing::TestWithParam<UserDirsCase> {};

TEST_P(UserDirsParserTest, FindsTheDocumentsFolder) {
  // $HOME has to expand to the folder passed here, not to the HOME of the test process.
  EXPECT_EQ(ParseUserDir(GetParam().text, "XDG_DOCUMENTS_DIR", "/home/p"), GetParam().documents);
}

const std::optional<std::string> kNone;

// Double quotes allow $HOME at the start and the escapes for a quote, a backslash and a dollar
// sign. Single quotes keep everything literal, so '$HOME/Docs' is not absolute and is refused,
// while '/data/$HOME' passes as it stands. The last valid line wins: A then B gives B, but a later
// relative "B" is skipped and A remains. $HOMEDIR is another variable, not $HOME with an ending.
// $(touch y) is kept as text and not run.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserDirsParserTest,
    ::testing::Values(
        UserDirsCase{"home_relative", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", "/home/p/Docs"},
        UserDirsCase{"absolute", "XDG_DOCUMENTS_DIR=\"/data/Papers\"\n", "/data/Papers"},
        UserDirsCase{"unquoted", "XDG_DOCUMENTS_DIR=$HOME/Docs\n", "/home/p/Docs"},
        UserDirsCase{"single_quotes_literal", "XDG_DOCUMENTS_DIR='/data/it''s'\n", kNone},
        UserDirsCase{"single_quotes", "XDG_DOCUMENTS_DIR='/data/$HOME'\n", "/data/$HOME"},
        UserDirsCase{"single_quoted_home_is_not_expanded", "XDG_DOCUMENTS_DIR='$HOME/Docs'\n", kNone},
        UserDirsCase{"escapes", "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\" \\\\ \\$x\"\n", "/home/p/My \"Docs\" \\ $x"},
        UserDirsCase{"spaces_inside_quotes", "XDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"", "/home/p/Mes documents"},
        UserDirsCase{"blanks_around", "  XDG_DOCUMENTS_DIR = \"$HOME/Docs\"   # mine\n", "/home/p/Docs"},
        UserDirsCase{"home_alone", "XDG_DOCUMENTS_DIR=\"$HOME\"\n", "/home/p"},
        UserDirsCase{"home_slash", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n", "/home/p/"},
        UserDirsCase{"crlf", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\r\n", "/home/p/Docs"},
        UserDirsCase{"last_wins", "XDG_DOCUMENTS_DIR=\"$HOME/A\"\nXDG_DOCUMENTS_DIR=\"$HOME/B\"\n", "/home/p/B"},
        UserDirsCase{"bad_later_line_keeps_earlier", "XDG_DOCUMENTS_DIR=\"$HOME/A\"\nXDG_DOCUMENTS_DIR=\"B\"\n",
                     "/home/p/A"},
        UserDirsCase{"commented", "#XDG_DOCUMENTS_DIR=\"$HOME/Old\"\n", kNone},
        UserDirsCase{"relative", "XDG_DOCUMENTS_DIR=\"Docs\"\n", kNone},
        UserDirsCase{"other_variable", "XDG_DOCUMENTS_DIR=\"$HOMEDIR/Docs\"\n", kNone},
        UserDirsCase{"longer_key", "XDG_DOCUMENTS_DIRS=\"$HOME/Docs\"\n", kNone},
        UserDirsCase{"other_key", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", kNone},
        UserDirsCase{"unterminated", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\n", kNone},
        UserDirsCase{"trailing_words", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\" rm -rf /\n", kNone},
        UserDirsCase{"command_is_text", "XDG_DOCUMENTS_DIR=\"/x/$(touch y)\"\n", "/x/$(touch y)"},
        UserDirsCase{"empty", "XDG_DOCUMENTS_DIR=\"\"\n", kNone},
        UserDirsCase{"no_equals", "XDG_DOCUMENTS_DIR \"$HOME/Docs\"\n", kNone},
        UserDirsCase{"dangling_backslash", "XDG_DOCUMENTS_DIR=/x\\", kNone}, UserDirsCase{"nothing", "", kNone}));

// With an empty home, $HOME/Docs would turn into /Docs at the root of the disk, so the line is
// dropped. An absolute folder does not need the home and still works.
TEST(UserDirsParserHomeTest, WithoutAHomeNothingComesFromHome) {
  EXPECT_EQ(ParseUserDir("XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", "XDG_DOCUMENTS_DIR", ""), kNone);
  EXPECT_EQ(ParseUserDir("XDG_DOCUMENTS_DIR=\"/abs\"\n", "XDG_DOCUMENTS_DIR", ""), "/abs");
}

// The text before the equals sign is empty here, so a plain comparison with the empty key would
// match and return /abs.
TEST(UserDirsParserHomeTest, AnEmptyKeyFindsNothing) { EXPECT_EQ(ParseUserDir("=\"/abs\"\n", "", "/home/p"), kNone); }

}  // namespace
