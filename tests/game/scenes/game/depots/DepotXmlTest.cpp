/*
 * Pins down the small readers that turn XML attributes into cell lists, resource lists, finite
 * floats and milliseconds. The list tests pass in vectors that already hold an entry, to show that
 * old content is replaced. The number tests record the log, because a bad value is reported by a
 * warning as well as by the value returned.
 */
#include <gtest/gtest.h>

#include <limits>

#include "scenes/game/depots/depot_xml.h"
#include "support/GameDepotFixture.h"

namespace {

using namespace zant;

TEST(DepotXmlTest, CellPowerListsReadEveryCellAndDefaultToZero) {
  // The old entry must vanish: appending would give three cells instead of two.
  std::vector<CellPower> cells{{9, 9, 9}};
  EXPECT_TRUE(LoadCellPowerList(test::XmlRoot("<Shape><Cell/><Cell dx='-1' dy='2' power='3'/></Shape>"), cells));
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(cells[0].dx, 0);
  EXPECT_EQ(cells[0].dy, 0);
  EXPECT_EQ(cells[0].power, 0);
  EXPECT_EQ(cells[1].dx, -1);
  EXPECT_EQ(cells[1].dy, 2);
  EXPECT_EQ(cells[1].power, 3);

  // A valid node without a Cell answers false here, whereas LoadResourceList answers true for a
  // valid node without a Resource. In both cases the output ends up empty.
  EXPECT_FALSE(LoadCellPowerList(test::XmlRoot("<Shape><Other/></Shape>"), cells));
  EXPECT_TRUE(cells.empty());
}

TEST(DepotXmlTest, ResourceListsAreFalseOnlyForAnInvalidNode) {
  struct Case {
    const char* what;
    CXmlNode node;
    bool answer;
    size_t size;
  };
  const Case cases[] = {
      {"two resources", test::XmlRoot("<R><Resource type='2' amount='5'/><Resource/></R>"), true, 2},
      {"valid node without Resource", test::XmlRoot("<R><Other/></R>"), true, 0},
      {"invalid node", CXmlNode(), false, 0},
  };
  for (const Case& c : cases) {
    // Seeded so that the invalid node is also shown to clear the list, not just to answer false.
    std::vector<ResourceAmount> out{{7, 7}};
    EXPECT_EQ(LoadResourceList(c.node, out), c.answer) << c.what;
    EXPECT_EQ(out.size(), c.size) << c.what;
  }
  std::vector<ResourceAmount> out;
  LoadResourceList(cases[0].node, out);
  EXPECT_EQ(out[0].type, 2);
  EXPECT_EQ(out[0].amount, 5);
  EXPECT_EQ(out[1].type, 0);
  EXPECT_EQ(out[1].amount, 0);
}

TEST(DepotXmlTest, ANonFiniteSettingsTimeIsZeroWithOneWarning) {
  test::ScopedRecordingLog log;
  // 1e40 is beyond the largest float, about 3.4e38, so it counts as non-finite just as 'nan' does.
  const CXmlNode node = test::XmlRoot("<L a='nan' b='1e40' c='2.5'/>");
  EXPECT_EQ(ReadFiniteFloat(node, "a", 0, "L"), 0.0f);
  EXPECT_EQ(ReadFiniteFloat(node, "b", 0, "L"), 0.0f);
  EXPECT_EQ(ReadFiniteFloat(node, "c", 0, "L"), 2.5f);
  const std::vector<std::string> warnings = log->Lines("Warning");
  // One warning for 'a' and one for 'b'; the finite 'c' adds none.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("game_settings.xml"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("L 'a'"), std::string::npos) << warnings[0];
}

// A reader of another settings file names that file, not the game settings.
TEST(DepotXmlTest, ANonFiniteTimeNamesTheFileItCameFrom) {
  test::ScopedRecordingLog log;
  const CXmlNode node = test::XmlRoot("<Time freeze_time='nan'/>");
  // The result is 0, not the fallback of 3: the attribute is present, only unusable.
  EXPECT_EQ(ReadFiniteFloat(node, "freeze_time", 3.0f, "Time", "Settings/Scenes/Game/bonuses.xml"), 0.0f);
  const std::vector<std::string> warnings = log->Lines("Warning");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("bonuses.xml: Time 'freeze_time'"), std::string::npos) << warnings[0];
  EXPECT_EQ(warnings[0].find("game_settings.xml"), std::string::npos) << warnings[0];
}

TEST(DepotXmlTest, SecondsBecomeTruncatedMillisecondsAndOnlyBadTimesWarn) {
  struct Case {
    float seconds;
    int ms;
    bool warns;
  };
  const float inf = std::numeric_limits<float>::infinity();
  // 0.0499 s is 49.9 ms and becomes 49; rounding would give 50. The negative twin gives -49, so
  // the cut is towards zero, not downwards. Finite times too large for an int stop at its limits,
  // while NaN and infinity become 0.
  const Case cases[] = {
      {0.0499f, 49, false},
      {-0.0499f, -49, false},
      {1e30f, std::numeric_limits<int>::max(), true},
      {-1e30f, std::numeric_limits<int>::min(), true},
      {std::numeric_limits<float>::quiet_NaN(), 0, true},
      {inf, 0, true},
  };
  for (const Case& c : cases) {
    // A new log for each case keeps the warning count from including earlier cases.
    test::ScopedRecordingLog log;
    EXPECT_EQ(SecondsToMs(c.seconds, "timings.xml Fade@time"), c.ms) << c.seconds;
    const std::vector<std::string> warnings = log->Lines("Warning");
    ASSERT_EQ(warnings.size(), c.warns ? 1u : 0u) << c.seconds;
    if (c.warns) {
      EXPECT_NE(warnings[0].find("timings.xml Fade@time"), std::string::npos) << warnings[0];
    }
  }
}

}  // namespace
