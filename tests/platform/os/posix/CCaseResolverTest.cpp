/*
 * Checks how a requested path is matched to the names on disk when case and separators differ. A
 * table of cases sets up a fresh folder each and compares the resolved path and whether it exists.
 * Separate tests cover the cache of folder listings, which answers until a folder or tree is
 * forgotten, and the key under which a folder is cached. The expected names need a case-sensitive
 * file system, since some cases hold two names that differ only in case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/posix/CCaseResolver.h"
#include "support/TempFolder.h"

namespace {

using zant::platform::CCaseResolver;
using zant::test::TempFolder;

struct ResolveCase {
  std::vector<std::string> on_disk;  // files, relative; a trailing '/' makes a folder
  std::string request;
  std::string resolved;  // relative
  bool exists;
};

// GoogleTest finds this by the argument's type and prints the request for a failed case instead of
// the raw bytes of the struct.
void PrintTo(const ResolveCase& c, std::ostream* out) { *out << c.request; }

class CCaseResolverTableTest : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(CCaseResolverTableTest, FindsWhatIsOnDisk) {
  TempFolder temp;
  for (const std::string& entry : GetParam().on_disk) {
    if (entry.back() == '/') {
      temp.MakeFolder(entry);
    } else {
      temp.WriteFile(entry, entry);
    }
  }
  CCaseResolver resolver;
  // Plain concatenation hands over the request exactly as written, with its backslashes, doubled
  // slashes and "." parts.
  const auto resolved = resolver.Resolve(temp.Path() + "/" + GetParam().request);
  EXPECT_EQ(resolved.path, temp.Path() + "/" + GetParam().resolved);
  EXPECT_EQ(resolved.exists, GetParam().exists);
}

// Each part of a path is matched on its own, and a part with no match stays as requested:
// "settings/new.xml" becomes "Settings/new.xml" with exists false. Byte order puts capitals first,
// so "data/x" goes to "DATA" and not "Data". Doubled slashes and "." parts stay in the result.
INSTANTIATE_TEST_SUITE_P(
    Cases, CCaseResolverTableTest,
    ::testing::Values(
        ResolveCase{{"Settings/Fonts/big.xml"}, "settings\\fonts\\BIG.XML", "Settings/Fonts/big.xml", true},
        ResolveCase{{"Settings/Fonts/big.xml"}, "Settings/Fonts/big.xml", "Settings/Fonts/big.xml", true},
        ResolveCase{{"A.xml", "a.xml"}, "A.xml", "A.xml", true},  // the exact name wins
        ResolveCase{{"A.xml", "a.xml"}, "a.xml", "a.xml", true},
        ResolveCase{{"A.xml", "a.xml"}, "A.XML", "A.xml", true},  // else the first in byte order
        ResolveCase{{"Data/", "DATA/x"}, "data/x", "DATA/x", true},
        ResolveCase{{"Settings/"}, "settings/new.xml", "Settings/new.xml", false},
        ResolveCase{{}, "x/y.xml", "x/y.xml", false},
        ResolveCase{{"Settings/"}, "SETTINGS//Sub/./a.xml", "Settings//Sub/./a.xml", false},
        ResolveCase{{"Settings/a.xml"}, "settings/", "Settings/", true},
        // Only ASCII folds: "É" and "é" are different names.
        ResolveCase{{"\xC3\x89t\xC3\xA9.xml"}, "\xC3\xA9T\xC3\xA9.xml", "\xC3\xA9T\xC3\xA9.xml", false},
        ResolveCase{{"\xC3\x89t\xC3\xA9.xml"}, "\xC3\x89T\xC3\xA9.XML", "\xC3\x89t\xC3\xA9.xml", true}));

TEST(CCaseResolverTest, RelativePathsResolveAgainstTheCurrentFolder) {
  TempFolder temp;
  temp.WriteFile("Levels/One.xml", "1");
  CCaseResolver resolver;
  // The current folder belongs to the whole process, so it is put back before the results are
  // checked.
  const std::string before = std::filesystem::current_path();
  std::filesystem::current_path(temp.Path());
  const auto resolved = resolver.Resolve("levels\\one.xml");
  // One listing, whichever way the folder is named: forgetting it by its absolute name
  // shows the new file to a relative request.
  temp.WriteFile("Levels/Two.xml", "2");
  resolver.ForgetParentOf(temp / "Levels/Two.xml");
  const auto second = resolver.Resolve("levels/TWO.xml");
  std::filesystem::current_path(before);
  EXPECT_EQ(resolved.path, "Levels/One.xml");
  EXPECT_TRUE(resolved.exists);
  EXPECT_EQ(second.path, "Levels/Two.xml");
}

TEST(CCaseResolverTest, ListingsAreCachedUntilForgotten) {
  TempFolder temp;
  temp.WriteFile("Box/Old.xml", "");
  CCaseResolver resolver;
  EXPECT_EQ(resolver.Resolve(temp / "box/old.xml").path, temp / "Box/Old.xml");

  // Changed behind the resolver's back: the cached listing still answers.
  temp.WriteFile("Box/New.xml", "");
  // The file is there, but the listing taken above knows only Old.xml, so the request comes back
  // in its own spelling.
  EXPECT_EQ(resolver.Resolve(temp / "Box/new.xml").path, temp / "Box/new.xml");
  resolver.ForgetParentOf(temp / "Box/New.xml");
  EXPECT_EQ(resolver.Resolve(temp / "Box/new.xml").path, temp / "Box/New.xml");

  temp.WriteFile("Box/Inner/Deep.xml", "");
  // The Box listing was read again just above, before Inner existed. Without forgetting it,
  // "inner" would find no match.
  resolver.ForgetTree(temp / "Box");
  EXPECT_EQ(resolver.Resolve(temp / "box/inner/deep.xml").path, temp / "Box/Inner/Deep.xml");
}

struct KeyCase {
  std::string folder;
  std::string key;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.folder; }

class CCaseResolverKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(CCaseResolverKeyTest, OneKeyPerFolder) {
  EXPECT_EQ(CCaseResolver::FolderKey(GetParam().folder), GetParam().key);
}

// Different spellings of one folder must share a key, or forgetting one would leave a stale
// listing under another. A ".." part is kept, because behind a symbolic link "a/../b" need not be
// "b".
INSTANTIATE_TEST_SUITE_P(Cases, CCaseResolverKeyTest,
                         ::testing::Values(KeyCase{"", "."}, KeyCase{".", "."}, KeyCase{"./", "."}, KeyCase{"/", "/"},
                                           KeyCase{"//", "/"}, KeyCase{"/tmp/", "/tmp"},
                                           KeyCase{"/tmp//a/./b", "/tmp/a/b"}, KeyCase{"a\\b\\", "a/b"},
                                           KeyCase{"a/../b", "a/../b"}));

TEST(CCaseResolverTest, FoldsAsciiLettersOnly) {
  // '@' and '[' are the direct neighbours of 'A' and 'Z' in ASCII, so they catch a range that is
  // off by one. The bytes above 0x7F must pass through unchanged.
  EXPECT_EQ(CCaseResolver::FoldCase("AbC-Z_09@[\xC3\x89"), "abc-z_09@[\xC3\x89");
}

}  // namespace
