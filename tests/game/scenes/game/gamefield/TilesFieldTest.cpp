/*
 * Tests how a tile field loads puzzle layers, adds to them, breaks them and writes them back, and
 * the tint colour it works out. Each test fills a 3 x 3 `LevelData`, and `Load` turns it into
 * level text, parses that, rebuilds the level depot and hands the field node to `CTilesField`. The
 * tests then check the slots, the shared puzzle counters, and the sounds, explosions and warnings
 * that were recorded. Cells are numbered row by row, so column x of row y is cell y * 3 + x.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/explosion_container.h"
#include "scenes/game/depots/field_object_state.h"
#include "scenes/game/depots/game_data_level.h"
#include "scenes/game/depots/level_text.h"
#include "scenes/game/gamefield/tiles_field.h"
#include "scenes/game/level_play_statistics.h"
#include "support/FakeEngineReceivers.h"
#include "support/FakeParticles.h"
#include "support/GameDepotFixture.h"
#include "systems/engine.h"

namespace {

using namespace zant;

// Type 1 is a floor; 10 and 11 are the puzzle looks for one and two layers, each with a
// DEAD state that cracks; 12 is a look without DEAD. Every DEFAULT shows an emitter, so
// a tile with a look has parts.
const char* const kFixtureTiles =
    "<Tiles>"
    "<Tile type='1'><State name='DEFAULT' emitter='floor'/><State name='GLOW' emitter='glow'/></Tile>"
    "<Tile type='10'><State name='DEFAULT' emitter='one'/><State name='GLOW' emitter='glow'/>"
    "<State name='DEAD' emitter='one' switch_sound='crack' switch_effect='shards'/></Tile>"
    "<Tile type='11'><State name='DEFAULT' emitter='two'/>"
    "<State name='DEAD' emitter='two' switch_sound='crack2' switch_effect='shards2'/></Tile>"
    "<Tile type='12'><State name='DEFAULT' emitter='plain'/></Tile>"
    "</Tiles>";

// Writes each explosion request down as text instead of showing it. The two methods word their
// lines differently, so a test can also tell whether a point or a cell was asked for.
class RecordingExplosions : public IExplosionContainer {
public:
  void AddExplosion(float x, float y, const std::string& alias, float scale) override {
    log.push_back(alias + " at " + std::to_string(x) + "," + std::to_string(y) + " x" + std::to_string(scale));
  }
  // `std::to_string` prints a float with six decimals, so a scale of 0 is logged as "x0.000000",
  // and expected strings have to spell it that way.
  void AddExplosionAtCell(int cell, const std::string& alias, float scale) override {
    log.push_back(alias + " at cell " + std::to_string(cell) + " x" + std::to_string(scale));
  }
  std::vector<std::string> log;
};

// Owns the depots, the fakes and the field under test. The level depot comes later, from `Load`,
// because it depends on the cells each test adds first.
class TilesFieldTest : public test::GameDepotTest {
protected:
  TilesFieldTest() {
    // These are the five emitter names used in `kFixtureTiles`; a look added there with a new
    // emitter needs its name here as well.
    particles.known = {"floor", "glow", "one", "two", "plain"};
    engine::particles.Set(core::singleton_ptr<IParticles>(&particles, &_alive));
    CreateCommonDepot(test::XmlRoot("<Common cell_w='40' cell_h='40'/>"));
    // The file has to be in the memory file system before the tiles depot is created from it by
    // name.
    fs->files["tiles.xml"] = kFixtureTiles;
    CreateFieldTilesDepot("tiles.xml");
    // A 3 x 3 field with two puzzle looks.
    data.width = 3;
    data.height = 3;
    // Entry n - 1 is the look for n layers: one layer shows type 10 at angle 90, two show type 11
    // at angle 180. The length of this list is also the most layers `AddPuzzles` will build up to.
    data.puzzles = {{10, 90.0f}, {11, 180.0f}};
  }
  // Takes the depots down in the reverse order of their creation. The particles provider is reset
  // here because it points at a member, which is destroyed once this body ends.
  ~TilesFieldTest() override {
    DestroyLevelDepot();
    DestroyFieldTilesDepot();
    DestroyCommonDepot();
    engine::particles.Reset();
  }

  // Appends without looking for an earlier cell at the same place, so a test can name one place
  // twice.
  LevelCellData& AddTile(int x, int y, int type, float angle, int puzzle_count) {
    LevelCellData cell;
    cell.x = x;
    cell.y = y;
    cell.tile = {type, angle, puzzle_count};
    cell.ball.active = true;
    data.cells.push_back(cell);
    return data.cells.back();
  }

  // Through the level text, as a level file or a kept level reaches the layer.
  void Load(bool fresh) {
    std::string reason;
    document = ParseLevelText(WriteLevelText(data), reason);
    // A failed assertion returns from `Load` only; the calling test goes on running with the field
    // as it was.
    ASSERT_TRUE(document) << reason;
    const CXmlNode level = document->GetNode("Level");
    // Some tests load more than once, so the previous level depot goes before the next is made.
    DestroyLevelDepot();
    CreateLevelDepot(level);
    // The recorder belongs to the depot just created, so it has to be set again on every load.
    GetLevelDepot()->_explosion_container = &explosions;
    tiles.Load(level.GetChild("Field"), fresh);
  }

  // `at` throws for an index outside the field; a negative cell becomes a huge unsigned index and
  // throws too.
  const TileCell& Slot(int cell) const { return tiles.Tiles().at(static_cast<size_t>(cell)); }

  test::ScopedReceivers receivers;
  test::CallList calls;
  test::FakeParticles particles{calls};
  RecordingExplosions explosions;
  // Declared before `tiles`, which keeps its address, so the counters are destroyed after the
  // field.
  PuzzleStatistics statistics;
  CTilesField tiles{&statistics};
  LevelData data;
  xml_file_ptr document;

private:
  bool _alive = true;
};

TEST_F(TilesFieldTest, LoadPlacesEverySlotAndShowsTheLookForItsCount) {
  AddTile(0, 0, 1, 45.0f, 0);
  AddTile(1, 0, 1, 30.0f, 1);
  AddTile(2, 0, 1, 0.0f, 2);
  AddTile(0, 1, 1, 0.0f, 7);  // beyond the two looks
  Load(true);

  // Only four cells are named in the level, yet all nine places get a slot with a position.
  ASSERT_EQ(tiles.Tiles().size(), 9u);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(Slot(i).cell, i);
    const core::vec2 center = GetLevelDepot()->GetCellCenter(static_cast<unsigned>(i));
    EXPECT_EQ(Slot(i).object.GetX(), center.x) << i;
    EXPECT_EQ(Slot(i).object.GetY(), center.y) << i;
  }
  EXPECT_EQ(Slot(0).object.GetType(), 1);
  EXPECT_EQ(Slot(0).object.GetAngle(), 45.0f);
  EXPECT_EQ(Slot(1).object.GetType(), 10);
  EXPECT_EQ(Slot(1).object.GetAngle(), 90.0f);
  EXPECT_EQ(Slot(2).object.GetType(), 11);
  EXPECT_EQ(Slot(2).object.GetAngle(), 180.0f);
  EXPECT_EQ(Slot(0).object.GetState(), DEFAULT);
  // Past the looks: the shared empty look draws nothing, yet the layers count.
  EXPECT_EQ(Slot(3).object.GetType(), -1);
  EXPECT_FALSE(tiles.IsTileShown(3));
  EXPECT_TRUE(tiles.HasTile(3));
  EXPECT_EQ(tiles.GetPuzzleCount(3), 7);
  EXPECT_FALSE(tiles.HasTile(4));
  EXPECT_FALSE(tiles.IsTileShown(4));
  EXPECT_TRUE(tiles.IsTileShown(0));

  // Cells 1, 2 and 3 have layers, 1 + 2 + 7 = 10 in all. The seven count in full although no look
  // exists for them, and cell 0 with no layers is not a puzzle cell.
  EXPECT_EQ(statistics.n_puzzle_cells, 3);
  EXPECT_EQ(statistics.n_puzzles, 10);
  EXPECT_TRUE(explosions.log.empty());
  EXPECT_TRUE(receivers.media.sounds.empty());
}

// With `fresh` false the layers are still put on the tiles, but the totals are left alone.
TEST_F(TilesFieldTest, AResumedLevelDoesNotCountItsLayersAgain) {
  AddTile(1, 1, 1, 0.0f, 2);
  Load(false);
  EXPECT_EQ(tiles.GetPuzzleCount(4), 2);
  EXPECT_EQ(statistics.n_puzzles, 0);
  EXPECT_EQ(statistics.n_puzzle_cells, 0);
}

TEST_F(TilesFieldTest, ACellNamedTwiceCountsAsTheLastOneSays) {
  AddTile(1, 1, 1, 0.0f, 2);
  AddTile(2, 2, 1, 0.0f, 1);
  AddTile(1, 1, 1, 0.0f, 1);  // the same place again
  Load(true);
  // The later entry replaces the count 2 with 1, leaving 1 + 1 = 2 layers in two cells. Were the
  // replaced entry counted as well, the totals would exceed what can be broken.
  EXPECT_EQ(tiles.GetPuzzleCount(4), 1);
  EXPECT_EQ(statistics.n_puzzles, 2);
  EXPECT_EQ(statistics.n_puzzle_cells, 2);
  EXPECT_EQ(tiles.BreakPuzzles(4, 1, false) + tiles.BreakPuzzles(8, 1, false), 2);
  EXPECT_EQ(statistics.n_puzzles_broke, statistics.n_puzzles);
  EXPECT_EQ(statistics.n_puzzle_cells_broke, statistics.n_puzzle_cells);
}

TEST_F(TilesFieldTest, BreakingWalksDownTheLooksToTheTilesOwn) {
  AddTile(1, 1, 1, 30.0f, 2);
  Load(true);

  EXPECT_EQ(tiles.BreakPuzzles(4, 1, true), 1);
  EXPECT_EQ(Slot(4).object.GetType(), 10);
  EXPECT_EQ(Slot(4).object.GetAngle(), 90.0f);
  EXPECT_EQ(Slot(4).object.GetState(), DEFAULT);  // the DEAD look does not stay
  EXPECT_EQ(statistics.n_puzzle_cells_broke, 0);
  // Sound and effect come from the look that is broken, type 11, and not from type 10 that appears
  // under it.
  EXPECT_EQ(receivers.media.sounds, std::vector<std::string>({"queued crack2"}));
  EXPECT_EQ(explosions.log, std::vector<std::string>({"shards2 at cell 4 x0.000000"}));

  EXPECT_EQ(tiles.BreakPuzzles(4, 1, false), 1);
  EXPECT_EQ(Slot(4).object.GetType(), 1);
  EXPECT_EQ(Slot(4).object.GetAngle(), 30.0f);
  // The cell counts as broken only when its last layer goes, while `n_puzzles_broke` rises with
  // each layer.
  EXPECT_EQ(statistics.n_puzzle_cells_broke, 1);
  EXPECT_EQ(statistics.n_puzzles_broke, 2);
  EXPECT_EQ(receivers.media.sounds.size(), 1u);  // without effects: silent
  EXPECT_EQ(explosions.log.size(), 1u);
}

TEST_F(TilesFieldTest, EdgeCasesOfAddingAndBreaking) {
  AddTile(0, 0, 1, 0.0f, 2);
  AddTile(1, 0, 1, 0.0f, 1);
  AddTile(2, 0, 1, 0.0f, 0);
  AddTile(0, 1, 1, 0.0f, 7);
  Load(true);
  // A copy, so the later checks can compare against the totals as they stood after loading.
  const PuzzleStatistics loaded = statistics;

  // At the maximum: nothing added, no counter moves.
  EXPECT_EQ(tiles.AddPuzzles(0, 1), 0);
  EXPECT_EQ(tiles.GetPuzzleCount(0), 2);
  EXPECT_EQ(statistics.n_puzzles, loaded.n_puzzles);
  EXPECT_EQ(statistics.n_puzzle_cells, loaded.n_puzzle_cells);
  // More than is left: only what is there.
  EXPECT_EQ(tiles.BreakPuzzles(1, 5, false), 1);
  EXPECT_EQ(tiles.GetPuzzleCount(1), 0);
  EXPECT_EQ(statistics.n_puzzle_cells_broke, 1);
  // Adding to a free tile counts a new puzzle tile, clipped to the looks.
  EXPECT_EQ(tiles.AddPuzzles(2, 5), 2);
  // Five were asked for, but two looks exist, so the tile stops at two layers and the return value
  // tells how many were really added.
  EXPECT_EQ(Slot(2).object.GetType(), 11);
  EXPECT_EQ(statistics.n_puzzle_cells, loaded.n_puzzle_cells + 1);
  EXPECT_EQ(statistics.n_puzzles, loaded.n_puzzles + 2);
  // A count read beyond the looks keeps its layers when more are added.
  EXPECT_EQ(tiles.AddPuzzles(3, 1), 0);
  EXPECT_EQ(tiles.GetPuzzleCount(3), 7);
  // Breaking a tile without layers breaks nothing and counts no tile.
  const PuzzleStatistics before = statistics;
  EXPECT_EQ(tiles.BreakPuzzles(1, 1, true), 0);
  EXPECT_EQ(statistics.n_puzzle_cells_broke, before.n_puzzle_cells_broke);
  EXPECT_TRUE(receivers.media.sounds.empty());
  // Out of range and tileless cells are ignored.
  for (int cell : {-1, 8, 9, 1000}) {
    EXPECT_EQ(tiles.AddPuzzles(cell, 1), 0) << cell;
    EXPECT_EQ(tiles.BreakPuzzles(cell, 1, true), 0) << cell;
    EXPECT_EQ(tiles.GetPuzzleCount(cell), 0) << cell;
    EXPECT_FALSE(tiles.HasTile(cell)) << cell;
  }
  EXPECT_TRUE(explosions.log.empty());
}

TEST_F(TilesFieldTest, ACountChangeKeepsTheStateWhereTheLookHasIt) {
  AddTile(0, 0, 1, 0.0f, 1);
  AddTile(1, 0, 1, 0.0f, 2);
  Load(true);
  // Glowing look 1 breaks to the floor, which glows too; look 2 has no GLOW.
  ASSERT_TRUE(tiles.Tiles()[0].object.GetStateDesc(10, GLOW).defined);
  const_cast<TileCell&>(Slot(0)).SetState(GLOW, false);
  EXPECT_EQ(tiles.BreakPuzzles(0, 1, false), 1);
  EXPECT_EQ(Slot(0).object.GetType(), 1);
  EXPECT_EQ(Slot(0).object.GetState(), GLOW);
  // Look 1 -> look 2 while glowing falls back to DEFAULT.
  const_cast<TileCell&>(Slot(0)).SetState(GLOW, false);
  // The count goes from 0 to 2 in one call, so the look changes from type 1 straight to type 11,
  // which has no GLOW.
  EXPECT_EQ(tiles.AddPuzzles(0, 2), 2);
  EXPECT_EQ(Slot(0).object.GetType(), 11);
  EXPECT_EQ(Slot(0).object.GetState(), DEFAULT);
  // A look without DEAD breaks silently.
  data.puzzles = {{12, 0.0f}};
  data.cells.clear();
  AddTile(0, 0, 1, 0.0f, 1);
  Load(true);
  EXPECT_EQ(tiles.BreakPuzzles(0, 1, true), 1);
  EXPECT_TRUE(receivers.media.sounds.empty());
  EXPECT_TRUE(explosions.log.empty());
}

// The tile with two layers is shown as type 11 at angle 180 but has to be written as type 1 at
// angle 30, or a reload would take the puzzle look for the floor. An angle or count of zero is
// left out of the text.
TEST_F(TilesFieldTest, WriteTileKeepsTheTilesOwnLook) {
  struct Case {
    int type;
    float angle;
    int puzzle_count;
    const char* text;
  };
  const Case cases[] = {
      {1, 0.0f, 0, "<Tile type=\"1\" />"},
      {1, 45.5f, 0, "<Tile type=\"1\" angle=\"45.5\" />"},
      {1, 30.0f, 2, "<Tile type=\"1\" angle=\"30\" puzzle_count=\"2\" />"},
      {12, 0.0f, 1, "<Tile type=\"12\" puzzle_count=\"1\" />"},
  };
  for (const Case& c : cases) {
    data.cells.clear();
    AddTile(1, 1, c.type, c.angle, c.puzzle_count);
    Load(true);
    LevelData out;
    out.width = 3;
    out.height = 3;
    LevelCellData cell;
    cell.x = 1;
    cell.y = 1;
    ASSERT_TRUE(tiles.WriteTile(4, cell.tile));
    out.cells.push_back(cell);
    const std::string text = WriteLevelText(out);
    // The search text includes the cell's opening line, so the tile has to follow it directly.
    EXPECT_NE(text.find(std::string("<Cell x=\"1\" y=\"1\" >\n") + c.text), std::string::npos) << text;
    EXPECT_FALSE(tiles.WriteTile(0, cell.tile));  // no tile: nothing
    EXPECT_FALSE(tiles.WriteTile(9, cell.tile));
  }
}

TEST_F(TilesFieldTest, AHugeOrNegativeCountIsClampedWithAWarning) {
  AddTile(0, 0, 1, 0.0f, 2000000000);
  AddTile(1, 0, 1, 0.0f, -4);
  Load(true);
  EXPECT_EQ(tiles.GetPuzzleCount(0), CTilesField::kMaxPuzzleCount);
  EXPECT_EQ(tiles.GetPuzzleCount(1), 0);
  EXPECT_EQ(Warnings(), std::vector<std::string>({"Tiles: cell 0: puzzle_count 2000000000 clamped to 255.",
                                                  "Tiles: cell 1: puzzle_count -4 clamped to 0."}));
  // The counters take the clamped values, 255 + 0, and the cell clamped to zero is no puzzle cell.
  EXPECT_EQ(statistics.n_puzzles, 255);
  EXPECT_EQ(statistics.n_puzzle_cells, 1);
}

TEST_F(TilesFieldTest, FindPuzzleTileAnswersTheFirstInCellOrder) {
  AddTile(2, 0, 1, 0.0f, 1);
  AddTile(0, 1, 1, 0.0f, 2);
  AddTile(1, 2, 1, 0.0f, 1);
  Load(true);
  const HintArrowData expected_single = GetLevelDepot()->GetCellPlacement(2);
  const HintArrowData single = tiles.FindPuzzleTile(1);
  EXPECT_EQ(single.kind, expected_single.kind);
  EXPECT_EQ(single.x, expected_single.x);
  EXPECT_EQ(single.y, expected_single.y);
  // Cell 2 comes earlier but has one layer, so the answer for two layers is cell 3.
  EXPECT_EQ(tiles.FindPuzzleTile(2).y, GetLevelDepot()->GetCellPlacement(3).y);
  EXPECT_EQ(tiles.FindPuzzleTile(3).kind, HintArrowData().kind);
}

TEST(TilesTint, TheFrameTurnsRedAsTimeRunsOut) {
  struct Case {
    float factor;
    uint32_t argb;
  };
  const Case cases[] = {{0.0f, 0xFFFFFFFFu}, {0.5f, 0xFFF78484u}, {1.0f, 0xFFF00A0Au}};
  for (const Case& c : cases) EXPECT_EQ(CTilesField::TintColor(c.factor), c.argb) << c.factor;
}

}  // namespace
