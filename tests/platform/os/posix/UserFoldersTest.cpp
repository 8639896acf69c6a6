/*
 * Checks how the work, documents, program and application folders are found from the environment,
 * the user-dirs.dirs file, the password database and /proc. The shared fixture points HOME at a
 * temporary folder and clears the XDG variables, and single tests then override one variable in an
 * inner scope. GetWorkFolder and GetDocsFolder also create what they name, so these tests look at
 * the file system as well as at the returned path. Returned paths carry no trailing separator,
 * except for the root itself.
 */
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/os/posix/CPosixOs.h"
#include "platform/os/posix/UserFolders.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

namespace {

using zant::platform::CPosixOs;
using zant::test::ScopedEnv;
using zant::test::TempFolder;

// A private HOME with no XDG variable set, so nothing reaches the real user's folders.
class UserFoldersTest : public ::testing::Test {
protected:
  TempFolder temp;
  // Uses temp, so it has to be declared after it; on destruction the variable is dealt with before
  // the folder is removed.
  ScopedEnv home{"HOME", temp.Path().c_str()};
  ScopedEnv data{"XDG_DATA_HOME", nullptr};
  ScopedEnv config{"XDG_CONFIG_HOME", nullptr};
  ScopedEnv cache{"XDG_CACHE_HOME", nullptr};
};

TEST_F(UserFoldersTest, WorkIsTheDataHomeWhenAbsoluteElseBelowHome) {
  CPosixOs os;
  EXPECT_EQ(os.GetWorkFolder(), temp / ".local/share");
  {
    // The XDG base directory rules declare relative paths invalid, so the value is ignored and the
    // default below HOME applies.
    ScopedEnv relative("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(os.GetWorkFolder(), temp / ".local/share");
  }
  {
    ScopedEnv absolute("XDG_DATA_HOME", (temp / "xdg/data/").c_str());
    EXPECT_EQ(os.GetWorkFolder(), temp / "xdg/data") << "no trailing separator";
  }
  EXPECT_FALSE(temp.Has("relative"));
}

TEST_F(UserFoldersTest, WorkAndDocsAreCreatedWithTheirParentsWhenMissing) {
  ScopedEnv data_home("XDG_DATA_HOME", (temp / "a/b/data").c_str());
  CPosixOs os;
  ASSERT_FALSE(temp.Has("a"));
  EXPECT_EQ(os.GetWorkFolder(), temp / "a/b/data");
  EXPECT_TRUE(os.IsFolder(temp / "a/b/data"));
  struct stat info {};
  ASSERT_EQ(stat((temp / "a/b/data").c_str(), &info), 0);
  // The mask selects all group and other permission bits: mode 0700 passes, while 0755 would leave
  // 0055.
  EXPECT_EQ(info.st_mode & 0077, 0u) << "the data home is private to the user";

  EXPECT_EQ(os.GetDocsFolder(), temp / "Documents");
  EXPECT_TRUE(os.IsFolder(temp / "Documents"));
  EXPECT_EQ(os.GetDocsFolder(), temp / "Documents") << "an existing folder is fine";
}

TEST_F(UserFoldersTest, AFolderThatCannotBeMadeAnswersEmpty) {
  // A regular file in the place of a parent makes folder creation fail even for root, which a test
  // based on permission bits could not ensure.
  temp.WriteFile("blocker", "a file where a folder should be");
  ScopedEnv data_home("XDG_DATA_HOME", (temp / "blocker/data").c_str());
  CPosixOs os;
  EXPECT_EQ(os.GetWorkFolder(), "");
}

struct DocsCase {
  const char* name;
  const char* user_dirs;  // null: no file
  std::string docs;       // relative to HOME
};

void PrintTo(const DocsCase& c, std::ostream* out) { *out << c.name; }

// Takes the parameter through WithParamInterface because TestWithParam brings its own Test base,
// and UserFoldersTest already has one.
class UserFoldersDocsTest : public UserFoldersTest, public ::testing::WithParamInterface<DocsCase> {};

// "$TEMP" stands for the temporary HOME, known only at run time.
std::string WithTemp(std::string text, const std::string& temp) {
  const std::string marker = "$TEMP";
  // The search resumes behind the inserted path, so a folder name that itself contained the marker
  // would not be expanded again and the loop always ends.
  for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + temp.size())) {
    text.replace(at, marker.size(), temp);
  }
  return text;
}

TEST_P(UserFoldersDocsTest, ReadsTheDocumentsFolderFromUserDirs) {
  // A null text leaves the file out altogether, which is a different case from a file without a
  // documents entry.
  if (GetParam().user_dirs != nullptr) {
    temp.WriteFile(".config/user-dirs.dirs", WithTemp(GetParam().user_dirs, temp.Path()));
  }
  CPosixOs os;
  const std::string expected = WithTemp(GetParam().docs, temp.Path());
  EXPECT_EQ(os.GetDocsFolder(), expected);
  // The folder did not exist before the call, so this shows that a configured location is created
  // just like the default one.
  EXPECT_TRUE(os.IsFolder(expected));
}

// After C++ unescaping, the quoted_space file holds a backslash before each inner quote, and the
// reader must drop those backslashes. A commented line, a missing file and a relative value all
// fall back to Documents below HOME.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserFoldersDocsTest,
    ::testing::Values(
        DocsCase{"home_relative", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n", "$TEMP/Docs"},
        DocsCase{"absolute", "XDG_DOCUMENTS_DIR=\"$TEMP/elsewhere/Papers\"\n", "$TEMP/elsewhere/Papers"},
        DocsCase{"quoted_space", "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"\"\n",
                 "$TEMP/My \"Docs\""},
        DocsCase{"commented", "#XDG_DOCUMENTS_DIR=\"$HOME/Old\"\nXDG_MUSIC_DIR=\"$HOME/Music\"\n", "$TEMP/Documents"},
        DocsCase{"no_file", nullptr, "$TEMP/Documents"},
        DocsCase{"relative_refused", "XDG_DOCUMENTS_DIR=\"Docs\"\n", "$TEMP/Documents"}));

TEST_F(UserFoldersTest, UserDirsIsReadFromAnAbsoluteConfigHome) {
  // The two files name different folders, so the result tells which of them was read.
  temp.WriteFile("conf/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/FromConf\"\n");
  temp.WriteFile(".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/FromDotConfig\"\n");
  {
    ScopedEnv config_home("XDG_CONFIG_HOME", (temp / "conf").c_str());
    EXPECT_EQ(zant::platform::DocumentsFolder(), temp / "FromConf");
  }
  ScopedEnv relative("XDG_CONFIG_HOME", "conf");
  EXPECT_EQ(zant::platform::DocumentsFolder(), temp / "FromDotConfig");
}

TEST(UserFoldersHomeTest, WithoutHomeThePasswordDatabaseAnswers) {
  const passwd* entry = getpwuid(getuid());
  ASSERT_NE(entry, nullptr);
  // Copied into a string at once, because getpwuid may return static storage that a later call
  // overwrites.
  const std::string expected = zant::platform::WithoutTrailingSlash(entry->pw_dir);
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  // The cast is needed: a bare nullptr has a type of its own, and the element type of the list
  // could not be deduced. Unset, empty and relative values must all count as no usable HOME.
  for (const char* home : {static_cast<const char*>(nullptr), "", "relative/home"}) {
    ScopedEnv unset("HOME", home);
    EXPECT_EQ(zant::platform::HomeFolder(), expected) << (home ? home : "(unset)");
    // A home of / is replaced by an empty string, so that the expected path is /.local/share and
    // does not begin with two slashes.
    EXPECT_EQ(zant::platform::DataHomeFolder(), (expected == "/" ? "" : expected) + "/.local/share");
  }
}

TEST(UserFoldersExecTest, ExecIsTheFolderOfThisProgram) {
  char link[4096] = {};
  // readlink adds no terminator. The zeroed buffer and the size reduced by one ensure that a zero
  // byte follows the path.
  ASSERT_GT(readlink("/proc/self/exe", link, sizeof link - 1), 0);
  const std::string program = link;
  EXPECT_EQ(zant::platform::ExecFolder(), program.substr(0, program.rfind('/')));
  CPosixOs os;
  EXPECT_EQ(os.GetExecFolder(), zant::platform::ExecFolder());
}

TEST(UserFoldersAppsTest, AppsIsTheInstallPrefixWithoutTrailingSeparator) {
  const std::string apps = CPosixOs().GetAppsFolder();
  ASSERT_FALSE(apps.empty());
  EXPECT_EQ(apps[0], '/');
  // The root is the one path allowed to end in a separator, as nothing would remain without it.
  EXPECT_TRUE(apps == "/" || apps.back() != '/');
}

struct TrimCase {
  std::string in;
  std::string out;
};

class UserFoldersTrimTest : public ::testing::TestWithParam<TrimCase> {};

TEST_P(UserFoldersTrimTest, DropsTrailingSeparatorsButKeepsTheRoot) {
  EXPECT_EQ(zant::platform::WithoutTrailingSlash(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Cases, UserFoldersTrimTest,
                         ::testing::Values(TrimCase{"/a/b/", "/a/b"}, TrimCase{"/a//", "/a"}, TrimCase{"/", "/"},
                                           TrimCase{"//", "/"}, TrimCase{"", ""}, TrimCase{"a", "a"}));

}  // namespace
