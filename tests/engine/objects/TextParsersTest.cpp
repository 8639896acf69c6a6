/*
 * Runs two tables of input strings through ParseAnimationFlags and ParseAlignment and compares the
 * integer each returns with the expected one, printing the quoted text when a row fails.
 */
#include <gtest/gtest.h>

#include "objects/AnimationFlags.h"
#include "objects/TextAlignment.h"

namespace zant {
namespace {

TEST(ParseAnimationFlagsTest, LaterWordOfAnExclusivePairWins) {
  using namespace animation;
  // Blank, comma and bar each separate words. Within a pair such as LOOP and FINITELOOP the later
  // word replaces the earlier bit, so the two are not or-ed together.
  const struct {
    const char* text;
    int flags;
  } cases[] = {
      {"", 0},
      {"LOOP FINITELOOP", FINITELOOP},
      {"FINITELOOP,LOOP", LOOP},
      {"PINGPONG|BACKWARD", PINGPONG | BACKWARD},
      {"RANDOMSTART FIXEDSTART", FIXEDSTART},
      {"FIXEDSTART|RANDOMSTART", RANDOMSTART},
      {"LOOP|AUTOSTART", LOOP | AUTOSTART},
      {" ,|LOOP||, AUTOSTART ", LOOP | AUTOSTART},  // empty pieces are skipped
      {"loop Loop MIDDLE", 0},                      // exact, case-sensitive words only
      {"LOOP MIDDLE", LOOP},
  };
  for (const auto& c : cases) EXPECT_EQ(c.flags, ParseAnimationFlags(c.text)) << '"' << c.text << '"';
}

// The default is returned for empty text alone: "" with default 2 gives 2, while "Middle" with the
// same default gives 0. A leading blank is not trimmed, so " left" counts as unknown.
TEST(ParseAlignmentTest, WordsInEitherCaseEmptyGivesDefaultUnknownGivesLeft) {
  const struct {
    const char* text;
    int def;
    int alignment;
  } cases[] = {
      {"", 2, 2},       {"LEFT", 3, 0},   {"left", 3, 0},   {"TOP", 0, 1},   {"top", 0, 1},
      {"CENTER", 0, 2}, {"center", 0, 2}, {"RIGHT", 0, 3},  {"right", 0, 3}, {"BOTTOM", 0, 4},
      {"bottom", 0, 4}, {"Middle", 2, 0}, {"Center", 2, 0}, {" left", 2, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.alignment, ParseAlignment(c.text, c.def)) << '"' << c.text << '"';
}

}  // namespace
}  // namespace zant
