// The intro and outro scripts through their harness: a small script as written (it plays
// and closes itself), the shipped scripts over our content (no warning, no "Intro error"),
// and mutants of both: attributes dropped, times and durations set to -1, 1e4, nan or inf,
// events duplicated, the timeline emptied. Mutants that no longer parse are dropped
// (shipped XML that does not parse is fatal by design); the others must play with no
// non-finite value reaching a fader, a channel or the view transform, and close after
// Escape at the latest. ZANT_LAYOUT_SEEDS runs more.
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>
#include <vector>

#include "IntroLayoutHarness.h"
#include "support/LayoutMutation.h"
#include "support/TempFolder.h"
#include "tests/support/BuildTreePath.h"

namespace zant::test {
namespace {

const std::string kScript =
    R"(<Dialogs><IntroDialog id="intro" left="0" top="0" width="1024" height="768">)"
    R"(<Picture id="first" pos="512 384" hot_spot="512 384"><Layer><Item type="sprite" alias="one"/></Layer></Picture>)"
    R"(<Picture id="second" visible="0"><Layer><Item type="sprite" alias="two"/></Layer></Picture>)"
    R"(<Control type="IMAGE" id="ID_IMAGE" sprite="three" left="10" top="10" width="64" height="64"/>)"
    R"(<Control type="LABEL" id="ID_TEXT" string="words" left="10" top="700" width="500" height="30"/>)"
    R"(<Fader id="fader" fade="1"/>)"
    R"(<Timeline>)"
    R"(<Event type="fade" time="0" ids="fader" from="0" to="1" duration="0.5"/>)"
    R"(<Event type="play_music" time="0"><Music alias="Music/theme.ogg" fade_time="0.5" play_time="4"/></Event>)"
    R"(<Event type="move" time="0.2" ids="first ID_IMAGE" from="0 0" to="40 20" duration="1"/>)"
    R"(<Event type="scale" time="0.3" ids="first ID_IMAGE" from="0" to="-1" duration="1"/>)"
    R"(<Event type="type_label" time="0.4" ids="ID_TEXT"><Typing duration="1"/></Event>)"
    R"(<Event type="play_sound" time="0.5"><Sample alias="Sounds/a.wav" play_time="1" fade_time="0.25"/></Event>)"
    R"(<Event type="set_skip_point" time="1.5"/>)"
    R"(<Event type="show" time="1.5" ids="second"/>)"
    R"(<Event type="fade" time="1.5" ids="second ID_IMAGE" from="1" to="0" duration="0.5"/>)"
    R"(<Event type="transform" time="2" ids="second ID_IMAGE"><Transformation duration="0.5">)"
    R"(<Transparency linear="true"><Point t="0" alpha="0"/><Point t="1" alpha="0.5"/></Transparency>)"
    R"(</Transformation></Event>)"
    R"(<Event type="disappear_image" time="2.2" ids="ID_IMAGE" from="1 1 0.5 0.5" duration="0.5" range="1"/>)"
    R"(<Event type="set_skip_point" time="2.5"/>)"
    R"(<Event type="hide" time="3" ids="first"/>)"
    R"(</Timeline></IntroDialog></Dialogs>)";

TEST(IntroLayoutTest, TheScriptPlaysAndClosesItself) {
  IntroLayoutSeen seen;
  EXPECT_EQ("", RunIntroLayoutText(kScript, &seen));
  EXPECT_TRUE(seen.closed_itself);
  EXPECT_GT(seen.frames, 150);
  EXPECT_EQ(0, seen.intro_errors);
}

// Both shipped scripts over our content, as the game plays them.
TEST(IntroLayoutTest, TheShippedScriptsPlayToTheirEndWithoutAWord) {
  const std::string data = InBuildTree(ZANT_DATA_DIR);
  for (const char* name : {"intro_dialog.xml", "outro_dialog.xml"}) {
    SCOPED_TRACE(name);
    const std::string text = ReadWholeFile(data + "/Settings/Scenes/Common/" + name);
    ASSERT_NE(std::string::npos, text.find("<Timeline>"));
    IntroLayoutSeen seen;
    IntroLayoutRun run;
    run.data_folder = data;
    run.frames = 60 * 30;
    EXPECT_EQ("", RunIntroLayoutText(text, &seen, run));
    EXPECT_TRUE(seen.closed_itself);
    EXPECT_EQ(0, seen.warnings);
    EXPECT_EQ(0, seen.intro_errors);
  }
}

// One of the damages a hand-edited script suffers.
std::string DamageScript(const std::string& text, std::mt19937& random) {
  static const std::regex attribute(R"re(\s([A-Za-z_]+)="[^"]*")re");
  static const std::regex event(R"(<Event\b[^<>]*/>|<Event\b[^<>]*[^/]>[\s\S]*?</Event>)");
  static const std::regex timing(R"re(\b(time|duration)="[^"]*")re");
  static const std::vector<std::string> numbers = {"-1", "1e4", "nan", "inf"};
  switch (random() % 4) {
    case 0:
      return ReplaceRandomMatch(text, attribute, random, [](const std::smatch&) { return std::string(); });
    case 1:
      return ReplaceRandomMatch(text, timing, random, [&](const std::smatch& pick) {
        return pick[1].str() + "=\"" + numbers[random() % numbers.size()] + "\"";
      });
    case 2:
      return ReplaceRandomMatch(text, event, random, [](const std::smatch& pick) { return pick.str() + pick.str(); });
    default:
      return std::regex_replace(text, std::regex(R"(<Timeline>[\s\S]*</Timeline>)"), "<Timeline/>");
  }
}

TEST(IntroLayoutTest, MutantsPlayOrAreDropped) {
  const std::string data = InBuildTree(ZANT_DATA_DIR) + "/Settings/Scenes/Common/";
  const std::vector<std::string> seeds = {kScript, ReadWholeFile(data + "intro_dialog.xml"),
                                          ReadWholeFile(data + "outro_dialog.xml")};
  LayoutMutationOptions options = GuiLayoutMutation();
  options.values = {"0", "-1", "1e4", "nan", "inf", "-inf"};
  const unsigned count = LayoutSeedCount(24);
  unsigned ran = 0;
  for (unsigned n = 1; n <= count; ++n) {
    std::mt19937 random(n);
    std::string mutant = seeds[n % seeds.size()];
    const unsigned kinds = 1 + random() % 3;  // structure, numbers and bytes, or both
    if (kinds & 1u) mutant = DamageScript(DamageScript(mutant, random), random);
    if (kinds & 2u) mutant = MutateLayoutText(mutant, random, options);
    SCOPED_TRACE("seed " + std::to_string(n) + "\n" + mutant);
    IntroLayoutSeen seen;
    EXPECT_EQ("", RunIntroLayoutText(mutant, &seen));
    if (seen.frames > 0) ++ran;
  }
  EXPECT_GT(ran, 0u) << "every mutant was dropped";
}

}  // namespace
}  // namespace zant::test
