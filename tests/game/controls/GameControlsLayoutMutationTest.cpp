// The gallery's game page through the game controls' harness: as it stands (no word in the
// log), with the damages a layout can do to the six control types and the fireworks (each
// named in the log where the reader mends it), and mutated from seeds (bit flips,
// truncation, numbers replaced by 0, -1, ±1e30, nan, inf or huge values; piece, rocket
// and pointer counts up to 4096). A built page and logged warnings are the only outcomes;
// a crash, an exception, a hang, a circle bar outside 0..100 or a rocket at no finite place
// fails. ZANT_LAYOUT_SEEDS runs more seeds than the default budget.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "GameControlsLayoutHarness.h"
#include "support/LayoutMutation.h"
#include "support/RecordingLog.h"
#include "tests/support/BuildTreePath.h"

namespace zant::test {
namespace {

std::string GalleryGamePage() {
  std::ifstream in(zant::test::InBuildTree(ZANT_DATA_DIR) + "/Settings/Scenes/Gallery/game.xml", std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Warnings and errors, one a line.
std::string Complaints(RecordingLog& log) {
  std::string text;
  for (const char* level : {"Warning", "Error"})
    for (const std::string& line : log.Lines(level)) text += line + "\n";
  return text;
}

TEST(GameControlsLayoutTest, ThePageRunsWithoutAWord) {
  const std::string page = GalleryGamePage();
  ASSERT_NE(page.find("type=\"CIRCLEPROGRESSBAR\""), std::string::npos);
  ScopedRecordingLog log;
  GameControlsSeen seen;
  EXPECT_EQ(RunGameControlsLayoutText(page, &seen), "");
  EXPECT_EQ(Complaints(log.log()), "");
  // The page's controls, all played: trophies, beam, winder, bar, circle and fireworks
  // (K doubles the page's 4), the pointer heard.
  EXPECT_EQ(seen.trophies, 4u);
  EXPECT_EQ(seen.beams, 1u);
  EXPECT_EQ(seen.winders, 1u);
  EXPECT_EQ(seen.bars, 1u);
  EXPECT_EQ(seen.circles, 1u);
  EXPECT_EQ(seen.shows, 1u);
  EXPECT_EQ(seen.most_rockets, 8u);
  EXPECT_GT(seen.most_pieces, 0u);
  EXPECT_GT(seen.events, 0u);
}

struct PageDamage {
  const char* what;
  const char* pattern;  // the first match is replaced
  const char* replacement;
  const char* logged;  // a part of a warning or an error line; "" for none asked
};

// Each damage where the page's own element reads it; the places do not matter.
const PageDamage kPageDamages[] = {
    {"circle step 0", R"(discret_angle="[^"]*")", R"(discret_angle="0")", "Circle progress bar circle: "},
    {"circle step below 0", R"(discret_angle="[^"]*")", R"(discret_angle="-5")", "Circle progress bar circle: "},
    {"circle step nan", R"(discret_angle="[^"]*")", R"(discret_angle="nan")", "Circle progress bar circle: "},
    {"circle step far too small", R"(discret_angle="[^"]*")", R"(discret_angle="1e-30")", "too many pieces"},
    {"circle angles nan", R"(angles="[^"]*")", R"(angles="nan 360")", "Circle progress bar circle: "},
    {"circle fill speed below 0", R"(fill_speed="[^"]*")", R"(fill_speed="-3")", "fill_speed '-3'"},
    {"circle fill speed nan", R"(fill_speed="[^"]*")", R"(fill_speed="nan")", "fill_speed 'nan'"},
    {"circle fill speed far beyond a frame", R"(fill_speed="[^"]*")", R"(fill_speed="1000")", ""},
    {"a thousand pieces", R"(discret_angle="[^"]*")", R"(discret_angle="0.25")", ""},
    // Read but not played: counts the content check refuses.
    {"a million pieces", R"(discret_angle="[^"]*")", R"(discret_angle="0.0001")", ""},
    {"a hundred million rockets", R"(fireworks_count="[^"]*")", R"(fireworks_count="99999999")", ""},
    {"fireworks count below 0", R"(fireworks_count="[^"]*")", R"(fireworks_count="-1")", "fireworks_count -1"},
    {"fireworks count nan", R"(fireworks_count="[^"]*")", R"(fireworks_count="nan")", "fireworks_count 'nan'"},
    {"four thousand rockets", R"(fireworks_count="[^"]*")", R"(fireworks_count="4096")", ""},
    {"fireworks bounds reversed", R"(dest_rect="[^"]*")", R"(dest_rect="600 300 200 100")", ""},
    {"fireworks bounds nan", R"(dest_rect="[^"]*")", R"(dest_rect="nan 1 2 3")", "dest_rect 'nan 1 2 3'"},
    {"start offset the smallest int", R"(start_offset="[^"]*")", R"(start_offset="-2147483648 10")", ""},
    {"a filter no item matches", R"(<Fireworks )", R"(<Fireworks firework="none" )", "no firework item"},
    {"no item", R"(<Firework [^>]*/>\s*<Firework [^>]*/>)", "", "no firework item"},
    {"three hundred items", R"(</Fireworks>)",
     "<Firework emitter=\"rocket_red\" flight_time=\"0.1\"/><Firework emitter=\"rocket_blue\"/>"
     "<Firework emitter=\"unknown\"/><Firework/>"
     "<Firework emitter=\"rocket_red\" flight_time=\"0.1\"/><Firework emitter=\"rocket_blue\"/>"
     "</Fireworks>",
     ""},
    {"trophy delay nan", R"(enabled_delay="[^"]*")", R"(enabled_delay="nan")", "not a finite number"},
    {"trophy delay beyond milliseconds", R"(enabled_delay="[^"]*")", R"(enabled_delay="1e30")", "beyond the range"},
    {"trophy without looks", R"(<Sprites [^>]*/>)", "", ""},
    {"trophy with an unknown emitter", R"(emitter="trophy_appear")", R"(emitter="unknown")", ""},
    {"beam that never travels", R"(time="[^"]*"( start_pos))", R"(time="0"$1)", ""},
    {"beam without emitter", R"(emitter="beam_travel")", R"(emitter="unknown")", ""},
    {"progress emitter naming no bar", R"(progress_bar_id="[^"]*")", R"(progress_bar_id="none")", ""},
    {"winder string without its %s", R"(string="gallery_time")", R"(string="gallery_none")", ""},
    {"winder of nan speed", R"(wind_speed="[^"]*")", R"(wind_speed="nan")", ""},
};

TEST(GameControlsLayoutTest, EachDamageRunsAndTheReaderSaysWhatItMended) {
  const std::string page = GalleryGamePage();
  ASSERT_FALSE(page.empty());
  for (const PageDamage& damage : kPageDamages) {
    SCOPED_TRACE(damage.what);
    const std::string damaged = std::regex_replace(page, std::regex(damage.pattern), damage.replacement,
                                                   std::regex_constants::format_first_only);
    ASSERT_NE(damaged, page) << "nothing to damage";
    ScopedRecordingLog log;
    EXPECT_EQ(RunGameControlsLayoutText(damaged), "");
    if (*damage.logged) {
      EXPECT_NE(Complaints(log.log()).find(damage.logged), std::string::npos) << Complaints(log.log());
    }
  }
}

// Many game controls of one kind in one dialog.
TEST(GameControlsLayoutTest, HundredsOfGameControlsRun) {
  const std::string page = GalleryGamePage();
  const std::regex trophy(R"(<Control type="TROPHY" id="trophy_click"[\s\S]*?</Control>)");
  std::smatch found;
  ASSERT_TRUE(std::regex_search(page, found, trophy));
  std::string many;
  for (int i = 0; i < 200; ++i)
    many += std::regex_replace(found.str(), std::regex(R"(id="trophy_click")"), "id=\"t" + std::to_string(i) + "\"");
  std::string damaged = page;
  damaged.insert(static_cast<size_t>(found.position() + found.length()), many);
  ScopedRecordingLog log;
  GameControlsSeen seen;
  EXPECT_EQ(RunGameControlsLayoutText(damaged, &seen), "");
  EXPECT_EQ(Complaints(log.log()), "");
  EXPECT_EQ(seen.trophies, 204u);
}

LayoutMutationOptions GameControlsMutation() {
  LayoutMutationOptions options = GuiLayoutMutation();
  // Counts of pieces and rockets: millions would only measure the machine.
  for (const char* count : {"discret_angle", "angles", "radius", "fireworks_count"}) options.sizes.push_back(count);
  options.values = {"0", "-1", "1e30", "-1e30", "nan", "inf", "-inf", "99999999", "2147483647", "-2147483648"};
  return options;
}

TEST(GameControlsLayoutTest, MutantsBuildOrWarnAndRun) {
  const std::string page = GalleryGamePage();
  ASSERT_FALSE(page.empty());
  const LayoutMutationOptions options = GameControlsMutation();
  const unsigned seeds = LayoutSeedCount(40);
  for (unsigned n = 1; n <= seeds; ++n) {
    std::mt19937 random(n);
    std::string mutant = MutateLayoutText(page, random, options);
    if (random() % 3 == 0) mutant = MutateLayoutText(mutant, random, options);
    SCOPED_TRACE("seed " + std::to_string(n));
    EXPECT_EQ(CheckGameControlsLayoutInput(reinterpret_cast<const uint8_t*>(mutant.data()), mutant.size()), "");
  }
}

}  // namespace
}  // namespace zant::test
