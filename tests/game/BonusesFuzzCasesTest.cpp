// The bonuses file damaged in the ways a hand edit or a bad disk does it: numbers turned to
// 0, -1, 1e30 or nan, negative strike counts, a huge Shape, unknown or looping emitters,
// truncations and byte mutants. Each is read, cloned, selected, applied and played.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "BonusesHarness.h"
#include "platform/os/fuzz/ByteMutator.h"

namespace zant::test {
namespace {

// The length travels with the pointer, so a mutant with a zero byte inside is still checked whole.
std::string BonusesCaseRun(const std::string& text) {
  return CheckBonusesInput(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::string BonusesWithNumbers(const std::string& number) {
  // Matches a quoted value made wholly of digits and dots, with an optional minus: power='10'
  // becomes power='nan', while offset='300 200' is left for the space in it and sound='bomb' for
  // its letters.
  static const std::regex kNumber("='-?[0-9.]+'");
  return std::regex_replace(std::string(kBonusesHarnessDocument), kNumber, "='" + number + "'");
}

std::string BonusesWithReplaced(const std::string& from, const std::string& to) {
  std::string text = kBonusesHarnessDocument;
  // Just the first match is replaced. When from is not in the document the text comes back
  // undamaged, so from has to follow the fixture's spelling, quotes and spacing exactly.
  const size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(BonusesFuzzCases, TheFixtureDocumentRunsEveryKindToItsEnd) {
  const std::string text = kBonusesHarnessDocument;
  int applied = 0;
  EXPECT_EQ("", CheckBonusesInput(reinterpret_cast<const uint8_t*>(text.data()), text.size(), &applied));
  // The count is the growth of the field's bonus_uses over the run, so with ten kinds in the
  // document one use of each is expected.
  EXPECT_EQ(applied, 10) << "each kind was applied";
}

TEST(BonusesFuzzCases, EveryNumberTurnedToAnEdgeValue) {
  // 2147483648 is one more than a 32-bit int holds; 1e30 fits a float but is far beyond any int.
  for (const char* number : {"0", "-1", "1e30", "nan", "-1e30", "2147483648"}) {
    SCOPED_TRACE(number);
    EXPECT_EQ("", BonusesCaseRun(BonusesWithNumbers(number)));
  }
}

TEST(BonusesFuzzCases, DamagedKinds) {
  std::string huge_shape = "<Shape>";
  // dx runs over -3..3 and dy over -2..2, so the 20000 cells fall on just 35 offsets, and each
  // offset repeats more than 570 times.
  for (int i = 0; i < 20000; ++i)
    huge_shape += "<Cell dx='" + std::to_string(i % 7 - 3) + "' dy='" + std::to_string(i % 5 - 2) + "' power='1'/>";
  huge_shape += "</Shape>";
  const std::vector<std::string> cases = {
      BonusesWithReplaced("puzzle_kills='1'", "puzzle_kills='-3'"),
      BonusesWithReplaced("total_kills='10'", "total_kills='-1'"),
      BonusesWithReplaced("total_kills='10' puzzle_kills='1'", "total_kills='-2147483648' puzzle_kills='2147483647'"),
      BonusesWithReplaced("<Shape>", huge_shape + "<Shape>"),
      BonusesWithReplaced("dx='-1' dy='-1'", "dx='2147483647' dy='-2147483648'"),
      BonusesWithReplaced("left_emitter='chariot'", "left_emitter='missing'"),
      BonusesWithReplaced("emitter='ice'", "emitter='missing'"),
      BonusesWithReplaced("emitter='ice'", "emitter='looped'"),
      BonusesWithReplaced("expl_alias='bolt'", "expl_alias='looped'"),
      BonusesWithReplaced("move_speed='900'", "move_speed='1e-30'"),
      BonusesWithReplaced("emitter='splash'", "emitter='missing'"),
      BonusesWithReplaced("emitter='splash'", "emitter='looped'"),
      BonusesWithReplaced("expl_alias='fire' stage_delay='0.1'", "expl_alias='looped' stage_delay='0'"),
      BonusesWithReplaced("expl_alias='burst'", "expl_alias='looped'"),
      BonusesWithReplaced("expl_alias='swirl'", "expl_alias='looped'"),
      BonusesWithReplaced("<ResourceFlight1 emitter='flight'", "<ResourceFlight1 emitter='looped'"),
      BonusesWithReplaced("total_kills='6' puzzle_kills='2'", "total_kills='-5' puzzle_kills='-1'"),
      BonusesWithReplaced("<Shapes>", "<Shapes>" + huge_shape),
      BonusesWithReplaced("bonus_time='10'", "bonus_time='-2147483648'"),
      "",
      "<Bonuses/>",
      "<Bonuses><Hammer/><Bomb/><Chariot/><Time/><Lightning/></Bonuses>",
      "<Bonuses><Phoenix/><Twist/><Star/><LastChance/><Magnifier/></Bonuses>",
  };
  // An empty answer also covers a text that does not parse and a file that makes few kinds, so
  // these cases demand an orderly end, not an applied bonus.
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ("", BonusesCaseRun(cases[i]));
  }
}

TEST(BonusesFuzzCases, TruncationsAndByteMutants) {
  const std::string document = kBonusesHarnessDocument;
  // The last cut drops 12 bytes: the ten of the closing Bonuses tag and the final two of the
  // Magnifier one, so the text breaks off inside a tag.
  for (size_t cut : {document.size() / 5, document.size() / 2, document.size() - 12}) {
    SCOPED_TRACE(cut);
    EXPECT_EQ("", BonusesCaseRun(document.substr(0, cut)));
  }
  // The seed is fixed, so a failing index gives the same mutant again on the next run.
  ByteMutator mutator(document, 53);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ("", BonusesCaseRun(mutator.Next()));
  }
}

}  // namespace
}  // namespace zant::test
