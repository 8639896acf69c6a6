// The shipped common layouts through the registry over our content, as the game loads them
// at start-up: both parts under either side of the trophies switch, every logging lookup
// finding its control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommonDialogsLayoutHarness.h"
#include "scenes/common/common_dialogs.h"
#include "support/TempFolder.h"
#include "tests/support/BuildTreePath.h"

namespace zant::test {
namespace common_dialogs_content_test {

TEST(CommonDialogsContentTest, TheShippedLayoutsLoadOnBothSidesOfTheSwitchWithoutAWarning) {
  const std::string data = InBuildTree(ZANT_DATA_DIR);
  const std::string text = ReadWholeFile(data + "/" + CCommonDialogs::kCommonDialogsFile);
  ASSERT_NE(std::string::npos, text.find("<Dialogs")) << "no common layouts shipped";
  CommonDialogsSeen seen;
  CommonDialogsRun run;
  run.data_folder = data;
  EXPECT_EQ("", RunCommonDialogsText(text, &seen, run));
  for (int on = 0; on <= 1; ++on) {
    SCOPED_TRACE("send_trophies " + std::to_string(on));
    EXPECT_EQ(std::vector<std::string>(), seen.warnings[on]);
    EXPECT_EQ(11, seen.dialogs[on]);
  }
}

}  // namespace common_dialogs_content_test
}  // namespace zant::test
