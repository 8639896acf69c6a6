// The gallery's game page, with a sample record beside it, mutated from seeds (bit flips,
// truncation, numbers replaced by 0, -1, 1e30, nan or inf, min/max pairs reversed) and
// run through the game's layout harness: each colour effect built on a sprite and run for
// 60 frames, each sample record read and picked from. A built element and logged warnings
// are the only outcomes; a crash, an exception, a hang or a non-finite channel fails.
// ZANT_LAYOUT_SEEDS runs more seeds than the default budget.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "GameLayoutHarness.h"
#include "support/LayoutMutation.h"
#include "support/RecordingLog.h"
#include "tests/support/BuildTreePath.h"

namespace zant::test {
namespace {

// The page's layout with a sample record of every attribute before its end.
std::string GameLayoutSeed() {
  std::ifstream in(zant::test::InBuildTree(ZANT_DATA_DIR) + "/Settings/Scenes/Gallery/game.xml", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t end = text.rfind("</Layout>");
  if (end == std::string::npos) return std::string();
  text.insert(end,
              "  <Sounds>\n"
              "    <Sample alias=\"chime\" volume=\"40/60 80\" pan=\"-20/20\" freq=\"90/110\" loop=\"1\" "
              "play_time=\"2/4 6\" fade_time=\"0.5\" start_delay=\"0.5/1.5\" repeat_delay=\"3/5\" "
              "music_fade=\"1\"/>\n"
              "  </Sounds>\n");
  return text;
}

LayoutMutationOptions GameLayoutMutation() {
  LayoutMutationOptions options;
  options.values = {"0", "-1", "1e30", "-1e30", "nan", "inf", "-inf", "99999999", "2147483647"};
  options.reverse_pairs = true;
  return options;
}

TEST(GameLayoutMutationTest, TheSeedBuildsEveryElementWithoutAWord) {
  const std::string seed = GameLayoutSeed();
  ASSERT_FALSE(seed.empty());
  ScopedRecordingLog log;
  EXPECT_EQ(RunGameLayoutText(seed), "");
  EXPECT_EQ(log->Lines("Warning"), std::vector<std::string>());
  EXPECT_EQ(log->Lines("Error"), std::vector<std::string>());
}

TEST(GameLayoutMutationTest, MutantsBuildOrWarnAndRunFinite) {
  const std::string seed = GameLayoutSeed();
  ASSERT_FALSE(seed.empty());
  const LayoutMutationOptions options = GameLayoutMutation();
  const unsigned seeds = LayoutSeedCount(60);
  for (unsigned n = 1; n <= seeds; ++n) {
    std::mt19937 random(n);
    std::string mutant = MutateLayoutText(seed, random, options);
    // Now and then two mutations, so a reversed pair may meet a broken number.
    if (random() % 3 == 0) mutant = MutateLayoutText(mutant, random, options);
    SCOPED_TRACE("seed " + std::to_string(n));
    EXPECT_EQ(CheckGameLayoutInput(reinterpret_cast<const uint8_t*>(mutant.data()), mutant.size()), "");
  }
}

}  // namespace
}  // namespace zant::test
