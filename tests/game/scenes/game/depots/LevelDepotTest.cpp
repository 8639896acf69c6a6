/*
 * Tests the level depot: its field geometry, its settings, and the fatal checks made while it is
 * constructed. The fixture builds one depot from a small level, after first creating the common
 * depot that supplies the cell size. Tests read or change that depot directly, and the fatal cases
 * build further depots and catch the exception. A silent failure handler is in place meanwhile,
 * and the previous one is put back at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/crush_exception.h"
#include "core/failure.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_level.h"
#include "support/DebugCapture.h"
#include "support/GameDepotFixture.h"

namespace {

using namespace zant;

// Failures raise their exception without the message box a kernel handler would show.
void SilentFailure(int, bool, const char*, int, const char*) {}

// Members are initialised in declaration order, and the fixture depends on it: previous runs
// Prepare, which creates the common depot and swaps the handler, before depot is constructed.
class LevelDepotTest : public test::GameDepotTest {
protected:
  // Hands back the handler that was active before, so the destructor can restore it. The cell size
  // of 40 by 30 set here is the one behind the coordinates in the tests.
  static core::failure_handler Prepare() {
    CreateCommonDepot(test::XmlRoot("<Common cell_w='40' cell_h='30'/>"));
    const core::failure_handler old = core::GetFailureHandler();
    core::SetFailureHandler(&SilentFailure);
    return old;
  }
  // This body runs before the members are destroyed, so the common depot is already gone when the
  // level depot's destructor runs.
  ~LevelDepotTest() override {
    DestroyCommonDepot();
    core::SetFailureHandler(previous);
  }

  // The message of the crash a level raises; empty when none.
  static std::string CrashOf(const std::string& level) {
    // Construction alone must raise the crash. The depot is a local of the try block and is
    // discarded at once if none comes.
    try {
      CLevelDepot depot(test::XmlRoot(level));
    } catch (const core::crush_exception& crash) {
      EXPECT_NE(crash.GetFile().find("game_data_level"), std::string::npos) << crash.GetFile();
      return crash.what();
    }
    return std::string();
  }

  // Has to stay above depot: with the order reversed, the level would be constructed before the
  // common depot exists.
  core::failure_handler previous = Prepare();
  test::DebugCapture quiet;
  // 5 by 4 cells of 40 by 30 at (100, 50).
  CLevelDepot depot{
      test::XmlRoot("<Level><Settings play_time='60' allow_ball_types='5' puzzle_ball_probability='0'/>"
                    "<Puzzles><Puzzle tile='10' angle='90'/><Puzzle/></Puzzles>"
                    "<Field width='5' height='4' pos_x='100' pos_y='50'/></Level>")};
};

TEST_F(LevelDepotTest, LoadsTheGeometryAndSettings) {
  EXPECT_EQ(depot._cell_count, 20u);
  EXPECT_EQ(depot._cell_width, 40.0f);
  EXPECT_EQ(depot._cell_height, 30.0f);
  // The centre is the origin plus half the field: 100 + 5 * 40 / 2 = 200, and 50 + 4 * 30 / 2 =
  // 110 below.
  EXPECT_EQ(depot._field_center.x, 200.0f);
  EXPECT_EQ(depot._field_center.y, 110.0f);
  EXPECT_EQ(depot._area_center.x, 200.0f);
  EXPECT_EQ(depot._play_time, 60.0f);
  EXPECT_EQ(depot._allow_ball_types, 5);
  EXPECT_EQ(depot._allow_bonus_types, 1);
  EXPECT_EQ(depot.GetPuzzle(0).tile, 10);
  EXPECT_EQ(depot.GetPuzzle(0).angle, 90.0f);
  EXPECT_EQ(depot.GetPuzzle(1).tile, 0);
  // Puzzle 1 exists without attributes and reads as tile 0. Index 2 is past the list and answers
  // tile -1, so the two can be told apart.
  EXPECT_EQ(depot.GetPuzzle(2).tile, -1);
  EXPECT_EQ(depot.GetPuzzle(2).angle, 0.0f);
  const CLevelDepot defaults(test::XmlRoot("<Level><Field width='3' height='3'/></Level>"));
  EXPECT_EQ(defaults._allow_ball_types, 4);
  EXPECT_EQ(defaults._play_time, 0.0f);
}

TEST_F(LevelDepotTest, CellAtAPointWithRightAndBottomEdgesOutside) {
  struct Case {
    float x, y;
    int cell;
  };
  // The field covers x from 100 up to but not including 300, and y from 50 up to but not including
  // 170. The point (145, 85) is 45 right and 35 down, so column 1, row 1, and cell 1 * 5 + 1 = 6.
  // The point at 99.9 is only a fraction of a cell outside, where truncating the quotient towards
  // zero would wrongly give column 0.
  const Case cases[] = {
      {100, 50, 0},    {299.9f, 50, 4},  {300, 50, -1}, {100, 169.9f, 15},  {100, 170, -1},
      {99.9f, 60, -1}, {150, 49.9f, -1}, {145, 85, 6},  {-1000, -1000, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(depot.GetCellAt(c.x, c.y), c.cell) << c.x << ", " << c.y;
}

TEST_F(LevelDepotTest, IndicesColumnsRowsAndPoints) {
  EXPECT_EQ(depot.GetCellIndex(-1, 0), -1);
  EXPECT_EQ(depot.GetCellIndex(5, 0), -1);
  EXPECT_EQ(depot.GetCellIndex(0, 4), -1);
  EXPECT_EQ(depot.GetCellIndex(4, 3), 19);
  // Cell 6 is column 1, row 1. Its corner is (100 + 40, 50 + 30) = (140, 80), and half a cell more
  // gives the centre (160, 95).
  EXPECT_EQ(depot.GetCellCenter(6).x, 160.0f);
  EXPECT_EQ(depot.GetCellCenter(6).y, 95.0f);
  EXPECT_EQ(depot.GetCellCenter(20).x, 0.0f);
  EXPECT_EQ(depot.GetCellCenter(20).y, 0.0f);
  float x = -7, y = -7;
  // The point form answers (0, 0) for a bad index, which could also be a real position. This form
  // reports failure and leaves the caller's variables as they were.
  EXPECT_FALSE(depot.GetCellCenterXY(20, x, y));
  EXPECT_EQ(x, -7.0f);
  EXPECT_EQ(depot.GetCellCorner(6).x, 140.0f);
  EXPECT_EQ(depot.GetCellCorner(6).y, 80.0f);
  EXPECT_EQ(depot.GetCellCorner(21).x, 0.0f);
  // 13 = 2 * 5 + 3, so column 3 and row 2.
  EXPECT_EQ(depot.GetCellCoords(13).x, 3);
  EXPECT_EQ(depot.GetCellCoords(13).y, 2);
  EXPECT_EQ(depot.GetCellCoords(20).x, 0);
  int column = -7, row = -7;
  EXPECT_FALSE(depot.GetCellCoordsXY(20, column, row));
  EXPECT_EQ(column, -7);

  // The origin moves to (110, 40), so x = 105, which was in column 0 before, now lies left of the
  // field.
  depot.OffsetField({10, -10});
  EXPECT_EQ(depot.GetCellCorner(0).x, 110.0f);
  EXPECT_EQ(depot.GetCellAt(105, 50), -1);
  EXPECT_EQ(depot._field_center.x, 200.0f);  // the centre stays
}

TEST_F(LevelDepotTest, PlacementsPointAtTheCellCentre) {
  const HintArrowData placement = depot.GetCellPlacement(6);
  EXPECT_EQ(placement.kind, 1);
  EXPECT_TRUE(placement.has_position);
  EXPECT_EQ(placement.x, 160.0f);
  EXPECT_EQ(placement.y, 95.0f);
  EXPECT_EQ(placement.width, 180.0f);
  EXPECT_EQ(placement.height, 180.0f);
  EXPECT_TRUE(placement.objects.empty());
  const HintArrowData none = depot.GetCellPlacement(20);
  // The kind is 1 even for a bad index, so only has_position tells whether the coordinates mean
  // anything.
  EXPECT_EQ(none.kind, 1);
  EXPECT_FALSE(none.has_position);
}

TEST_F(LevelDepotTest, AddingPuzzleBallChance) {
  struct Case {
    float probability;
    int power;
    float delta;
    float probability_after;
    int power_after;
  };
  // A rising probability lifts a power of 0 to 1, but a power of 2 is kept. A falling one leaves
  // the power alone, and the sum is not held at zero: 0.5 - 1 gives -0.5.
  const Case cases[] = {{0, 0, 0.1f, 0.1f, 1}, {0, 2, 0.1f, 0.1f, 2}, {0.5f, 0, -0.5f, 0, 0}, {0.5f, 0, -1, -0.5f, 0}};
  for (const Case& c : cases) {
    depot._puzzle_ball_probability = c.probability;
    depot._puzzle_ball_power = c.power;
    depot.AddPuzzleBallProbability(c.delta);
    EXPECT_FLOAT_EQ(depot._puzzle_ball_probability, c.probability_after);
    EXPECT_EQ(depot._puzzle_ball_power, c.power_after);
  }
}

TEST_F(LevelDepotTest, BrokenGeometryIsFatalWithItsCondition) {
  // The message is the text of the failed condition, so renaming a field in that condition changes
  // what is expected here. A level without a Field fails the same check.
  EXPECT_EQ(CrashOf("<Level><Field width='2' height='5'/></Level>"), "_field_width >= 3 && _field_height >= 3");
  EXPECT_EQ(CrashOf("<Level/>"), "_field_width >= 3 && _field_height >= 3");
  // The common depot is replaced to give a cell height of 0. The field is a valid 3 by 3 this
  // time, so the size check passes and the cell check is the one that fails.
  DestroyCommonDepot();
  CreateCommonDepot(test::XmlRoot("<Common cell_h='0'/>"));
  EXPECT_EQ(CrashOf("<Level><Field width='3' height='3'/></Level>"), "_cell_width != 0 && _cell_height != 0");
}

}  // namespace
