// The splash scene's layout and list through their harness: as written (the items show
// and the scene ends), and mutated from seeds: attributes emptied, elements removed or
// duplicated, the list pointing at the layout itself, then numbers replaced by 0, -1,
// ±1e30, nan, ±inf or huge values, bit flips and truncation. Mutants that no longer
// parse are dropped (shipped XML that does not parse is fatal by design); the others
// must run with no non-finite value reaching a fader or a channel, and the scene either
// still running after 600 frames or ended with result 0. ZANT_LAYOUT_SEEDS runs more.
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

#include "SplashLayoutHarness.h"
#include "support/LayoutMutation.h"
#include "support/TempFolder.h"
#include "tests/support/BuildTreePath.h"

namespace zant::test {
namespace {

const std::string kLayout =
    R"(<Splash><Music alias="Music/splash.ogg" volume="80" fade_time="0.5"/>)"
    R"(<SplashDialog id="splash" left="0" top="0" width="1024" height="768" duration="0.5" fade_time="0.25")"
    R"( skippable_after_time="0.25" script="Settings/Scenes/Splash/splashes.xml">)"
    R"(<Control type="IMAGE" id="ID_IMAGE" sprite="splash_frame" left="0" top="0" width="64" height="64"/>)"
    R"(<Control type="VIDEO" id="ID_VIDEO" video="Video/none.ogv" left="0" top="64" width="64" height="64"/>)"
    R"(</SplashDialog>)"
    R"(<InitDialog id="init" left="0" top="0" width="1024" height="768" sound="Sounds/breeze.wav" fade_time="0.125">)"
    R"(<Control type="PROGRESSBAR" id="ID_PROGRESS" left="100" top="700" width="240" height="20"/>)"
    R"(</InitDialog></Splash>)";
const std::string kList =
    R"(<Splashes><Splash><Image file="Pictures/logo.png"/><Sound file="Sounds/logo.wav"/></Splash>)"
    R"(<Splash duration="1.0" fade_time="0.5"><Image file="Pictures/title.png"/><Video file="Video/title.ogv"/>)"
    R"(</Splash></Splashes>)";

TEST(SplashLayoutTest, TheLayoutShowsItsItemsAndEnds) {
  SplashLayoutSeen seen;
  EXPECT_EQ("", RunSplashLayoutText(JoinSplashFiles(kLayout, kList), &seen));
  EXPECT_TRUE(seen.ended);
  EXPECT_GT(seen.frames_shown, 60);
  EXPECT_LT(seen.frames, kSplashLayoutFrames);
}

// The shipped files, as fuzz_game_layout's seeds give them.
TEST(SplashLayoutTest, TheShippedFilesShowTheirItemsAndEnd) {
  const std::string folder = InBuildTree(ZANT_DATA_DIR) + "/Settings/Scenes/Splash/";
  const std::string layout = ReadWholeFile(folder + "splash.xml");
  const std::string list = ReadWholeFile(folder + "splashes.xml");
  ASSERT_NE(std::string::npos, layout.find("<SplashDialog"));
  ASSERT_NE(std::string::npos, list.find("<Splashes>"));
  SplashLayoutSeen seen;
  EXPECT_EQ("", RunSplashLayoutText(JoinSplashFiles(layout, list), &seen));
  EXPECT_TRUE(seen.ended);
  EXPECT_GT(seen.frames_shown, 60);
}

// One of the damages a hand-edited layout suffers.
std::string DamageStructure(const std::string& text, std::mt19937& random) {
  static const std::regex attribute(R"re(\b([A-Za-z_]+)="[^"]*")re");
  static const std::regex element(R"(<(\w+)\b[^<>]*/>|<(\w+)\b[^<>]*[^/]>[\s\S]*?</\2>)");
  switch (random() % 4) {
    case 0:
      return ReplaceRandomMatch(text, attribute, random,
                                [](const std::smatch& pick) { return pick[1].str() + "=\"\""; });
    case 1:
    case 2:
      return ReplaceRandomMatch(text, element, random, [&](const std::smatch& pick) {
        return random() % 2 == 0 ? std::string() : pick.str() + pick.str();
      });
    default:
      return std::regex_replace(text, std::regex(R"(script="[^"]*")"), R"(script="Settings/Scenes/Splash/splash.xml")");
  }
}

TEST(SplashLayoutTest, MutantsRunOrAreDropped) {
  const std::string text = JoinSplashFiles(kLayout, kList);
  LayoutMutationOptions options = GuiLayoutMutation();
  options.values = {"0", "-1", "1e30", "-1e30", "nan", "inf", "-inf", "99999999", "2147483647", "-2147483648"};
  const unsigned seeds = LayoutSeedCount(40);
  unsigned ran = 0;
  for (unsigned n = 1; n <= seeds; ++n) {
    std::mt19937 random(n);
    std::string mutant = text;
    const unsigned kinds = 1 + random() % 3;  // structure, numbers and bytes, or both
    if (kinds & 1u) mutant = DamageStructure(mutant, random);
    if (kinds & 2u) mutant = MutateLayoutText(mutant, random, options);
    SCOPED_TRACE("seed " + std::to_string(n) + "\n" + mutant);
    SplashLayoutSeen seen;
    EXPECT_EQ("", RunSplashLayoutText(mutant, &seen));
    if (seen.frames > 0) ++ran;
  }
  EXPECT_GT(ran, 0u) << "every mutant was dropped";
}

}  // namespace
}  // namespace zant::test
