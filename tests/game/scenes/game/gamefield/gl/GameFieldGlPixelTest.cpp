// A small board played by the game field and drawn by the real GL back end, read back:
// every chip type's colour at its cell's centre, the selection ring round the selected
// cell, an ice layer over a resting chip and a swapping chip over the ice, and the tint
// of the cells outside play over a white tile.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "FieldDriver.h"
#include "core/random.h"
#include "gui/AWidgetContainer.h"
#include "kernel/IGraphics.h"
#include "kernel/ITexture.h"
#include "kernel/kernel.h"
#include "resources/ISpriteCache.h"
#include "resources/resources.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/gamefield/chip.h"
#include "scenes/game/gamefield/game_field.h"
#include "support/FakeClocks.h"
#include "support/FakeEngineReceivers.h"
#include "support/MapSpriteCache.h"
#include "support/MemoryFileSystem.h"
#include "support/PixelMatch.h"
#include "support/RealGlGraphicsTest.h"
#include "xml/CXmlFile.h"

namespace {

using namespace zant;

// The chips' own colours, one a type; the ice, the ring and the floor.
const uint32_t kChipColour[6] = {0, 0xE4483Cu, 0x47C25Au, 0x3C8CE8u, 0xF6CE3Au, 0xA05CDCu};
constexpr uint32_t kIce = 0x9AD8F0u;
constexpr uint32_t kRing = 0xF0C040u;
constexpr uint32_t kFloor = 0xFFFFFFu;

// A chip under a cover of ice at column 2 of row 0, the ice reaching a cell further each
// way; every chip type where the ice does not reach; one move (the 1 at column 1 of row 0
// down), so the field breaks nothing on its own; a puzzle layer, so the level does not end
// once it has opened; a row outside play.
const char* const kBoard =
    "play_time 60\n"
    "puzzle 10 0\n"
    "position 100 100\n"
    "board\n"
    "10c3 10c1 10dc2 10c4 10c5 10c3\n"
    "11c2 10c4 10c1  10c1 10c4 10c1\n"
    "10i  10i  10i  10i  10i  10i\n";

class GameFieldGlPixels : public test::RealGlGraphicsTest {
protected:
  GameFieldGlPixels() : RealGlGraphicsTest("Quillomar game field pixels") {}

  void SetUp() override {
    RealGlGraphicsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    core::SeedRandom(7);
    for (int type = 1; type <= 5; ++type) AddSolid(("chip_" + std::to_string(type)).c_str(), kChipColour[type], 32);
    AddSolid("ice", kIce, 96);
    AddSolid("floor", kFloor, 48);
    AddRing("ring", kRing, 48, 4);
    resources::sprites.Set(core::singleton_ptr<ISpriteCache>(&sprites, &_sprites_alive));
    CreateCommonDepot(Root("<Common cell_w='48' cell_h='48' min_line_for_match='3'/>"));
    std::string balls = "<Balls>";
    std::string looks = "<Balls>";
    for (int type = 1; type <= 5; ++type) {
      balls += "<Ball type='" + std::to_string(type) + "' available='1'/>";
      looks += "<Ball type='" + std::to_string(type) + "' default_sprite='chip_" + std::to_string(type) +
               "'><State name='DEFAULT'/><State name='CREATE'/><State name='DEAD'/><State name='STOP'/>"
               "<State name='SELECT'/></Ball>";
    }
    fs->files["Settings/Scenes/Game/game_balls.xml"] = balls + "</Balls>";
    fs->files["balls.xml"] = looks + "</Balls>";
    fs->files["tiles.xml"] = "<Tiles><Tile type='1' default_sprite='floor'><State name='DEFAULT'/></Tile></Tiles>";
    fs->files["locks.xml"] = "<Locks/>";
    fs->files["freezes.xml"] =
        "<Freezes><Freeze type='0' default_sprite='ice'><State name='DEFAULT'/></Freeze></Freezes>";
    CreateChipsDepot();
    CreateFieldBallsDepot("balls.xml");
    CreateFieldTilesDepot("tiles.xml");
    CreateFieldLocksDepot("locks.xml");
    CreateFieldFreezesDepot("freezes.xml");
    CGameField::ResetSettingsForTest();
    CGameField::LoadSettings(
        Root("<Common min_moves_count_at_start='0'><Selections selected_cell_sprite='ring'/>"
             "<UserSwapBalls time='0.2' back_time='0.2'/></Common>"));
    driver = std::make_unique<FieldDriver>();
    driver->render = false;
    std::string reason;
    ASSERT_TRUE(driver->LoadBoard(kBoard, false, &reason)) << reason;
    ASSERT_TRUE(driver->StepUntilIdle(0.01f, 1000));
  }

  void TearDown() override {
    driver.reset();
    DestroyLevelDepot();
    DestroyFieldFreezesDepot();
    DestroyFieldLocksDepot();
    DestroyFieldTilesDepot();
    DestroyFieldBallsDepot();
    DestroyChipsDepot();
    DestroyCommonDepot();
    CGameField::ResetSettingsForTest();
    resources::sprites.Reset();
    sprites.sprites.clear();
    RealGlGraphicsTest::TearDown();
  }

  static CXmlNode Root(const std::string& text) {
    const xml_file_ptr document(new CXmlFile(text, true));
    return document->GetNode("*");
  }

  // A square of one colour, its hot spot in the middle.
  void AddSolid(const char* alias, uint32_t rgb, int side) { AddRing(alias, rgb, side, side); }
  // A square frame `border` pixels wide, clear inside.
  void AddRing(const char* alias, uint32_t rgb, int side, int border) {
    texture_ptr texture = kernel::graphics->CreateTexture(side, side);
    ASSERT_TRUE(texture);
    auto* pixels = static_cast<uint32_t*>(texture->Lock(false));
    ASSERT_NE(pixels, nullptr);
    const int pitch = texture->GetWidth();
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        const bool edge = x < border || y < border || x >= side - border || y >= side - border;
        pixels[y * pitch + x] = edge ? (0xFF000000u | rgb) : 0u;
      }
    texture->Unlock();
    SpriteDesc& desc = sprites.sprites[alias];
    desc.quad.texture = texture;
    desc.texture_size = {static_cast<float>(texture->GetWidth()), static_cast<float>(texture->GetHeight())};
    desc.source_rect = {0, 0, static_cast<float>(side), static_cast<float>(side)};
    desc.hot_spot = {side / 2.0f, side / 2.0f};
  }

  platform::PixelImage Draw() {
    return Frame([this] { driver->Stage().Render(); });
  }

  test::FakeClocks clocks;
  test::ScopedReceivers receivers;
  test::ScopedMemoryFileSystem fs;
  test::MapSpriteCache sprites;
  std::unique_ptr<FieldDriver> driver;

private:
  bool _sprites_alive = true;
};

// The centre of the cell at (column, row).
int X(int column) { return 100 + 48 * column + 24; }
int Y(int row) { return 100 + 48 * row + 24; }

TEST_F(GameFieldGlPixels, EveryChipTypeShowsItsColourAtItsCellsCentre) {
  const platform::PixelImage image = Draw();
  struct Probe {
    int column, row, type;
  };
  for (const Probe& p : {Probe{0, 0, 3}, Probe{4, 0, 5}, Probe{0, 1, 2}, Probe{4, 1, 4}, Probe{5, 1, 1}})
    EXPECT_TRUE(test::RgbNear(image.At(X(p.column), Y(p.row)), kChipColour[p.type]))
        << "cell " << p.column << "," << p.row;
  // Between the chips the floor shows.
  EXPECT_TRUE(test::RgbNear(image.At(X(4) + 20, Y(0)), kFloor));
}

TEST_F(GameFieldGlPixels, TheSelectedCellWearsTheRingRoundItsChip) {
  driver->ClickCell(11);  // column 5, row 1
  ASSERT_EQ(driver->Field().GetSelectedCell(), 11);
  const platform::PixelImage image = Draw();
  EXPECT_TRUE(test::RgbNear(image.At(X(5), Y(1)), kChipColour[1])) << "the chip over the ring's clear middle";
  for (const auto& [dx, dy] : {std::pair{22, 0}, std::pair{-22, 0}, std::pair{0, 22}, std::pair{0, -22}})
    EXPECT_TRUE(test::RgbNear(image.At(X(5) + dx, Y(1) + dy), kRing)) << "the ring at " << dx << "," << dy;
  EXPECT_TRUE(test::RgbNear(image.At(X(4) + 22, Y(1)), kFloor)) << "no ring round an unselected chip";
}

TEST_F(GameFieldGlPixels, IceCoversARestingChipAndASwappingChipPassesOverTheIce) {
  // Cells draw in index order, each its resting chip and then its ice; moving chips last.
  const platform::PixelImage still = Draw();
  EXPECT_TRUE(test::RgbNear(still.At(X(2), Y(0)), kIce)) << "the cover over its own resting chip";
  EXPECT_TRUE(test::RgbNear(still.At(X(1) + 14, Y(0)), kIce)) << "the ice over the resting chip of an earlier cell";
  EXPECT_TRUE(test::RgbNear(still.At(X(3) - 14, Y(0)), kChipColour[4])) << "a later cell's resting chip over the ice";

  // The chips of column 1 swap down and up; the one coming down from row 0 is drawn over
  // the ice while it moves.
  driver->ClickCell(1);
  driver->ClickCell(7);
  const CChipsField& chips = driver->Field().GetChips();
  zant::core::vec2 at;
  int type = -1;
  for (int frame = 0; frame < 100 && type == -1; ++frame) {
    driver->Step(0.005f);
    for (int cell : {1, 7}) {
      const CChip* chip = chips.GetCell(cell)->_chip.get();
      if (!chip || !chip->IsMoving() || chip->GetType() != 1) continue;
      at = chip->GetChipObject().GetPosition();
      if (at.y > Y(0) + 4.0f && at.y < Y(0) + 30.0f) type = 1;
    }
  }
  ASSERT_EQ(type, 1) << "the chip from row 0 was never seen moving through the ice";
  const platform::PixelImage moving = Draw();
  EXPECT_TRUE(test::RgbNear(moving.At(static_cast<int>(at.x) + 14, static_cast<int>(at.y)), kChipColour[1]))
      << "the moving chip over the ice";
}

TEST_F(GameFieldGlPixels, TheCellsOutOfPlayTakeTheTintOverAWhiteTile) {
  driver->Field().TintTiles(0.5f);
  const platform::PixelImage image = Draw();
  for (int column = 0; column < 6; ++column)
    EXPECT_TRUE(test::RgbNear(image.At(X(column), Y(2)), 0xF78484u)) << "column " << column;
  EXPECT_TRUE(test::RgbNear(image.At(X(3) + 20, Y(1)), kFloor)) << "a tile in play keeps its colour";
}

// The blitz heat: the floor's red sheen drawn over it as much as the level says; the fire's
// own look, full at once (a sheen kept from the heating would stay part faded); the floor
// again when the fire is cut.
TEST_F(GameFieldGlPixels, TheHeatSheenBlendsOverTheFloorWithTheLevel) {
  constexpr uint32_t kHeat = 0xFF3000u;
  constexpr uint32_t kBlaze = 0xFFB030u;
  AddSolid("heat", kHeat, 48);
  AddSolid("blaze", kBlaze, 48);
  DestroyFieldTilesDepot();
  fs->files["tiles.xml"] =
      "<Tiles><Tile type='1' default_sprite='floor'><State name='DEFAULT'/>"
      "<State name='PRE_SUPER' sprite_2='heat'/><State name='SUPER' sprite_2='blaze'/></Tile></Tiles>";
  CreateFieldTilesDepot("tiles.xml");
  CTilesField& tiles = driver->Field().GetTiles();

  tiles.SetSuperLevel(60);
  // 60 % of the sheen over 40 % of the white floor.
  EXPECT_TRUE(test::RgbNear(Draw().At(X(4) + 20, Y(0)), 0xFF8366u, 3));
  tiles.SetSuperLevel(100);
  EXPECT_TRUE(test::RgbNear(Draw().At(X(4) + 20, Y(0)), kBlaze));
  tiles.SetSuperLevel(0, true);
  EXPECT_TRUE(test::RgbNear(Draw().At(X(4) + 20, Y(0)), kFloor));
}

}  // namespace

// The light wave: a lit floor shows its wave look over it, diagonal by diagonal, and the
// plain floor again once the wave has passed.
namespace {

TEST_F(GameFieldGlPixels, TheLightWaveLightsTheFloorDiagonalByDiagonal) {
  constexpr uint32_t kWave = 0x40A0FFu;
  AddSolid("wave", kWave, 48);
  DestroyFieldTilesDepot();
  fs->files["tiles.xml"] =
      "<Tiles><Tile type='1' default_sprite='floor'><State name='DEFAULT'/>"
      "<State name='LIGHTWAVE' sprite_2='wave'/></Tile></Tiles>";
  CreateFieldTilesDepot("tiles.xml");
  CTilesField::LoadTilesFieldSettings(
      Root("<Common><Lightwave cell_delay='0.5' period_min='0' period_max='0'/></Common>"));
  std::string reason;
  ASSERT_TRUE(driver->LoadBoard(kBoard, false, &reason)) << reason;
  CTilesField& tiles = driver->Field().GetTiles();
  tiles.StartLightWave();
  driver->Step(0.01f);
  // The first diagonal: column 0 of row 0 lit, column 1 not yet (its left edge, clear of
  // the ice).
  platform::PixelImage image = Draw();
  EXPECT_TRUE(test::RgbNear(image.At(X(0) + 20, Y(0)), kWave)) << "the first tile of the wave";
  EXPECT_TRUE(test::RgbNear(image.At(X(1) - 20, Y(0)), kFloor)) << "the next diagonal waits";
  for (int i = 0; i < 60; ++i) driver->Step(0.01f);
  image = Draw();
  EXPECT_TRUE(test::RgbNear(image.At(X(0) + 20, Y(0)), kFloor)) << "the first tile has gone out";
  EXPECT_TRUE(test::RgbNear(image.At(X(1) - 20, Y(0)), kWave)) << "the second diagonal";
  tiles.StopLightWave(true);
  image = Draw();
  EXPECT_TRUE(test::RgbNear(image.At(X(1) - 20, Y(0)), kFloor)) << "a stop at once puts the wave out";
  CTilesField::LoadTilesFieldSettings(Root("<Common/>"));
}

}  // namespace
