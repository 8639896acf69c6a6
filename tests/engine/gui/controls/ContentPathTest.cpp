// File names from content stay inside the data folder.
#include <gtest/gtest.h>

#include "kernel/ContentPath.h"

namespace zant::test {
namespace {

// A parent step counts only as a whole component between slashes of either kind: "a..b" and "..."
// pass, while "a/.." is refused even though it never climbs above the starting folder. The empty
// name passes too.
TEST(ContentPathTest, AbsoluteNamesDrivesAndParentComponentsAreRefused) {
  const struct {
    const char* name;
    bool safe;
  } cases[] = {
      {"../x.ogv", false},
      {"a/../../x.ogv", false},
      {"a\\..\\x.ogv", false},
      {"/x.ogv", false},
      {"C:\\x.ogv", false},
      {"c:x.ogv", false},
      {"\\x.ogv", false},
      {"a/..", false},
      {"..", false},
      {"Video/intro.ogv", true},
      {"Video\\intro.ogv", true},
      {"a..b/x.ogv", true},
      {"./x.ogv", true},
      {"...", true},
      {"x.ogv", true},
      {"", true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.safe, kernel::IsSafeContentPath(c.name)) << c.name;
}

}  // namespace
}  // namespace zant::test
