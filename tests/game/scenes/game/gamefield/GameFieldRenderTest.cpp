// What the field draws, in order: the tiles, the marks, the chips (the resting pass with
// locks and freezes, then the moving chips) and the explosions over them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/kernel.h"
#include "resources/resources.h"
#include "scenes/game/gamefield/chip.h"
#include "support/FieldDriverFixture.h"
#include "support/MapSpriteCache.h"
#include "support/StubGraphics.h"

namespace {

using namespace zant;

// Each sprite drawn lands in the particles' call list as "quad W", W its width, so one
// list holds the sprites and the emitters in the order they were drawn.
class QuadListGraphics final : public test::StubGraphics {
public:
  explicit QuadListGraphics(test::CallList& calls) : _calls(calls) {}
  void DrawQuad(const SpriteQuad& quad) override {
    const float width =
        std::fabs(quad.vertices[1].x - quad.vertices[0].x) + std::fabs(quad.vertices[2].x - quad.vertices[1].x);
    _calls.push_back("quad " + std::to_string(static_cast<int>(width + 0.5f)));
  }

private:
  test::CallList& _calls;
};

class GameFieldRenderTest : public test::FieldDriverTest {
protected:
  GameFieldRenderTest() {
    // The marks are made with the field: the driver's field is made again once the
    // sprites and their settings are in place.
    driver.reset();
    kernel::graphics.Set(core::singleton_ptr<IGraphics>(&graphics, &_alive));
    AddMarkSprite("over", 10.0f);
    AddMarkSprite("selected", 20.0f);
    resources::sprites.Set(core::singleton_ptr<ISpriteCache>(&sprites, &_alive));
    std::string common = test::kFieldCommon;
    common.insert(common.rfind("</Common>"), "<Selections selected_cell_sprite='selected' mouse_over_sprite='over'/>");
    CGameField::LoadSettings(test::XmlRoot(common));
    DestroyFieldTilesDepot();
    fs->files["tiles.xml"] =
        "<Tiles><Tile type='1' default_emitter='floor'><State name='DEFAULT'/></Tile>"
        "<Tile type='10' default_emitter='floor'><State name='DEFAULT'/></Tile></Tiles>";
    CreateFieldTilesDepot("tiles.xml");
    particles.known = {"glint", "shine", "frost", "floor", "boom"};
    driver = std::make_unique<FieldDriver>();
  }
  ~GameFieldRenderTest() override {
    driver.reset();
    resources::sprites.Reset();
    kernel::graphics.Reset();
  }

  void AddMarkSprite(const char* alias, float size) {
    SpriteDesc& desc = sprites.sprites[alias];
    desc.source_rect = {0.0f, 0.0f, size, size};
  }

  test::MapSpriteCache sprites;
  QuadListGraphics graphics{calls};

private:
  bool _alive = true;
};

TEST_F(GameFieldRenderTest, TilesMarksRestingChipsMovingChipsThenExplosions) {
  LoadBoard(
      "play_time 120\nuse_ball_types 1 2 3\npuzzle 10 0\nboard\n"
      "11c1 10c2l 10c3\n"
      "10c2 10F 10c1\n"
      "10c3 10c1 10c2\n");
  Settle();
  driver->ClickCell(8);
  ASSERT_EQ(Field().GetSelectedCell(), 8);
  ASSERT_EQ(Field().GetMouseOverMark().GetCell(), 8);
  Field().AddExplosion(50.0f, 50.0f, "boom", 0.0f);
  CChip& moving = *Field().GetChips().GetCell(6)->_chip;
  moving.SetHome({moving.GetHome().x, moving.GetHome().y + 48.0f});
  moving.StartMove(CChip::MOVE_STRAIGHT, 0.5f);

  calls.clear();
  driver->Draw();
  std::vector<std::string> drawn;
  for (const std::string& call : calls)
    if (call.find(".Render") != std::string::npos || call.rfind("quad", 0) == 0) drawn.push_back(call);
  std::vector<std::string> expected(9, "floor.Render");
  for (const char* call : {"quad 10", "quad 20",
                           // the resting pass in cell order: a lock right over its chip, the
                           // freeze in its cell's place
                           "glint.Render", "glint.Render", "shine.Render", "glint.Render", "glint.Render",
                           "frost.Render", "glint.Render", "glint.Render", "glint.Render",
                           // the moving chip, then the explosion
                           "glint.Render", "boom.Render"})
    expected.push_back(call);
  EXPECT_EQ(drawn, expected);

  // Without input, no mark is drawn.
  Field().DisablePlay(false);
  calls.clear();
  driver->Draw();
  for (const std::string& call : calls) EXPECT_NE(call.rfind("quad", 0), 0u) << call;
}

}  // namespace
