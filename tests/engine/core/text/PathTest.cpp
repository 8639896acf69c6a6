/*
 * Checks the in-place rewriting of a path to one spelling, with lower-case ASCII letters, forward
 * slashes and runs of slashes reduced to one, apart from a possible pair at the start.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/path.h"

namespace {

TEST(NormalizePathTest, RewritesToTheKeyForm) {
  // Only a path that opens with a forward slash keeps a second one: "///x" ends as "//x", while
  // two opening backslashes end as a single slash.
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"Settings\\Fonts\\\\Big.XML", "settings/fonts/big.xml"},
      {"//A//B", "//a/b"},
      {"a\\\\b", "a/b"},
      {"///x", "//x"},
      {"/\\X", "//x"},
      {"\\\\Share\\F", "/share/f"},
      {"/Data/IMG.png", "/data/img.png"},
      {"A//", "a/"},
      {"/", "/"},
      {"", ""},
      {"already/fine.xml", "already/fine.xml"},
      // Only ASCII letters change; UTF-8 bytes pass through.
      {"\xC3\x84R/\xC3\xA9.PNG", "\xC3\x84r/\xC3\xA9.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string path = c.path;
    zant::core::NormalizePath(path);
    EXPECT_EQ(path, c.expected);
  }
}

}  // namespace
