// Fixed cases of levels that leave the chips field short of chip types: a resumed level
// whose types are all unknown, and generators that always draw the puzzle ball when the
// chip kinds have none. Each loads and plays 1000 frames; no chip may ever have type -1
// (one would draw nothing and never settle, so the level would never end).
#include <gtest/gtest.h>

#include <string>

#include "scenes/game/depots/field_object_state.h"
#include "support/ChipsFieldFixture.h"

namespace {

using namespace zant;

class ChipTypesFuzzCase : public test::ChipsFieldTest {
protected:
  // Frames of the field's own rules without matching: cells, landings, refills, gravity;
  // every 40th frame the bottom row dies, so the generators keep drawing.
  void Play(int frames) {
    const int bottom = field->GetCellCount() - field->GetWidth();
    for (int frame = 1; frame <= frames; ++frame) {
      Step(1.0f / 60.0f);
      field->LandChips();
      field->RefillGenerators(false);
      field->ApplyGravity();
      if (frame % 40 == 0)
        for (int index = bottom; index < field->GetCellCount(); ++index)
          if (field->IsChipReady(index)) field->SetChipState(index, DEAD, true);
      ExpectNoChipWithoutType(frame);
    }
  }

  void ExpectNoChipWithoutType(int frame) {
    for (int index = 0; index < field->GetCellCount(); ++index) {
      const CChipsField::Cell& cell = CellAt(index);
      ASSERT_FALSE(cell._chip && cell._chip->GetType() == -1) << "frame " << frame << ", cell " << index;
    }
  }

  int ChipCount() {
    int count = 0;
    for (int index = 0; index < field->GetCellCount(); ++index) count += field->HasChip(index) ? 1 : 0;
    return count;
  }

  static constexpr const char* kRows = "10g 10g 10g 10g\n10 10 10 10\n10 10 10 10\n10 10 10 10\n";
};

TEST_F(ChipTypesFuzzCase, AResumedLevelOfUnknownTypesKeepsItsGeneratorsEmpty) {
  Load(std::string("use_ball_types 90 91 92\npuzzle_ball_probability 100\nboard\n") + kRows +
       "10c90 10c91 10c1 10c92\n");
  EXPECT_EQ(log->Lines("Error"),
            std::vector<std::string>{"ChipsField: the level has no chip types; generators stay empty."});
  Play(1000);
  EXPECT_EQ(ChipCount(), 0);
}

TEST_F(ChipTypesFuzzCase, APuzzleDrawWithoutAPuzzleBallTakesALevelType) {
  DestroyChipsDepot();
  fs->files["Settings/Scenes/Game/game_balls.xml"] =
      "<Balls><Ball type='1' available='1'/><Ball type='2' available='1'/><Ball type='3' available='1'/></Balls>";
  CreateChipsDepot();
  Load(std::string("use_ball_types 1 2 3\npuzzle_ball_probability 100\npuzzle_ball_probability_at_start 100\n"
                   "board\n") +
       kRows);
  EXPECT_EQ(ChipCount(), 16);
  Play(1000);
  EXPECT_GT(ChipCount(), 0);
}

}  // namespace
