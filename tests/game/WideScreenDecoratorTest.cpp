// The wide-screen decorator: its bands for screens of every shape over a window and a
// graphics device that only answer sizes and keep the quads drawn, and its place in the
// game object on the headless engine (laid out after the configuration and after a device
// restoration, drawn after the scene).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game.h"
#include "gui/AScene.h"
#include "kernel/IWindow.h"
#include "kernel/kernel.h"
#include "objects/CSprite.h"
#include "resources/resources.h"
#include "scenes/splash/splash_scene.h"
#include "support/GameFixture.h"
#include "support/MapSpriteCache.h"
#include "support/StubEngineWindow.h"
#include "support/StubGraphics.h"
#include "wide_screen_decorator.h"
#include "xml/CXmlFile.h"

namespace zant::test {
namespace {

class SizedWindow : public StubEngineWindow {
public:
  bool IsWindowed() const override { return windowed; }
  int GetWidth(int) const override { return width; }
  int GetHeight(int) const override { return height; }

  bool windowed = false;
  int width = 1024;
  int height = 768;
};

// A 1024×768 game; every quad drawn goes into `drawn`, after whatever else the case put
// there.
class QuadGraphics : public StubGraphics {
public:
  explicit QuadGraphics(std::vector<std::string>& marks) : _marks(marks) {}
  void DrawQuad(const SpriteQuad& quad) override {
    quads.push_back(quad);
    _marks.push_back("quad");
  }
  std::vector<SpriteQuad> quads;

private:
  std::vector<std::string>& _marks;
};

// The quad's box: left, top, right, bottom of its vertices.
core::rect QuadBox(const SpriteQuad& quad) {
  core::rect box{quad.vertices[0].x, quad.vertices[0].y, quad.vertices[0].x, quad.vertices[0].y};
  for (const BatchVertex& v : quad.vertices) {
    box.left = std::min(box.left, v.x);
    box.top = std::min(box.top, v.y);
    box.right = std::max(box.right, v.x);
    box.bottom = std::max(box.bottom, v.y);
  }
  return box;
}

void ExpectRect(const core::rect& expected, const core::rect& got, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_NEAR(expected.left, got.left, 0.01f);
  EXPECT_NEAR(expected.top, got.top, 0.01f);
  EXPECT_NEAR(expected.right, got.right, 0.01f);
  EXPECT_NEAR(expected.bottom, got.bottom, 0.01f);
}

class WideScreenDecoratorTest : public ::testing::Test {
protected:
  WideScreenDecoratorTest() : graphics(marks) {
    kernel::window.Set({static_cast<IWindow*>(&window), &_alive});
    kernel::graphics.Set({static_cast<IGraphics*>(&graphics), &_alive});
    resources::sprites.Set({static_cast<ISpriteCache*>(&sprites), &_alive});
    // Pictures 256 wide, with a hot spot the decorator must not use.
    for (const char* alias : {"left", "right"}) {
      SpriteDesc desc;
      desc.source_rect = core::rect(10.0f, 20.0f, 266.0f, 788.0f);
      desc.hot_spot = core::vec2(128.0f, 384.0f);
      sprites.sprites[alias] = desc;
    }
  }
  ~WideScreenDecoratorTest() override {
    kernel::window.Reset();
    kernel::graphics.Reset();
    resources::sprites.Reset();
  }

  // A decorator named from a game_cfg.xml text.
  void LoadNames(const std::string& config) { decorator.Load(CXmlFile(config, true)); }

  std::vector<std::string> marks;
  SizedWindow window;
  QuadGraphics graphics;
  MapSpriteCache sprites;
  CWideScreenDecorator decorator;

private:
  bool _alive = true;
};

// The bands of every screen shape against a 1024×768 game, and the pictures over them.
TEST_F(WideScreenDecoratorTest, BandTable) {
  struct Row {
    int width, height;
    bool active, side;
    core::rect first, second;
    float shown_width;  // of the pictures' source, for side bands
  };
  const float third = 170.0f + 2.0f / 3.0f;
  const std::vector<Row> rows = {
      // Taller than the game and higher: bars of (H - h) / 2, reaching past the edges.
      {1280, 1024, true, false, {0, -128, 1024, 0}, {0, 768, 1024, 896}, 0},
      // Wider: s = 1.40625, a margin of 240 pixels; the band is narrower than the picture.
      {1920, 1080, true, true, {-third, 0, 0, 768}, {1024, 0, 1024 + third, 768}, third},
      // Wider still: the band is wider than the picture, which is stretched whole.
      {2560, 1080, true, true, {-398.2222f, 0, 0, 768}, {1024, 0, 1422.2222f, 768}, 256},
      {1024, 768, false, true, {}, {}, 0},
      {2048, 1536, false, true, {}, {}, 0},
      // Taller in shape but lower than the game: the bars' real height in game units
      // (700 · 1024 / 600 − 768) / 2, not a negative (700 − 768) / 2.
      {600, 700, true, false, {0, -213.3333f, 1024, 0}, {0, 768, 1024, 981.3333f}, 0},
      {0, 0, false, true, {}, {}, 0},
      {1920, 0, false, true, {}, {}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
    window.width = row.width;
    window.height = row.height;
    CWideScreenDecorator fresh;
    fresh.Load(CXmlFile(R"(<Config><Screen left_border_sprite="left" right_border_sprite="right"/></Config>)", true));
    fresh.Update();
    EXPECT_FALSE(fresh.AreSpritesPending());
    EXPECT_EQ(row.active, fresh.IsActive());
    graphics.quads.clear();
    fresh.Render();
    if (!row.active) {
      EXPECT_TRUE(graphics.quads.empty());
      continue;
    }
    EXPECT_EQ(row.side, fresh.HasSideBands());
    ExpectRect(row.first, fresh.GetFirstBand(), "first band");
    ExpectRect(row.second, fresh.GetSecondBand(), "second band");
    // Each band is covered exactly, the first drawn first.
    ASSERT_EQ(2u, graphics.quads.size());
    ExpectRect(row.first, QuadBox(graphics.quads[0]), "first quad");
    ExpectRect(row.second, QuadBox(graphics.quads[1]), "second quad");
    if (row.side) {
      const core::rect shown(10.0f, 20.0f, 10.0f + row.shown_width, 788.0f);
      ExpectRect(shown, fresh.GetLeftSprite()->GetSourceRect(), "left source");
      ExpectRect(shown, fresh.GetRightSprite()->GetSourceRect(), "right source");
    } else {
      for (const SpriteQuad& quad : graphics.quads)
        for (const BatchVertex& v : quad.vertices) EXPECT_EQ(0xFF000000u, v.colour);
    }
  }
}

TEST_F(WideScreenDecoratorTest, WindowedNothingIsCreatedOrDrawn) {
  LoadNames(R"(<Config><Screen left_border_sprite="left" right_border_sprite="right"/></Config>)");
  window.windowed = true;
  for (const auto& size : {std::pair<int, int>{1920, 1080}, {1280, 1024}, {600, 700}}) {
    window.width = size.first;
    window.height = size.second;
    decorator.Update();
    decorator.Render();
  }
  EXPECT_TRUE(decorator.AreSpritesPending());
  EXPECT_FALSE(decorator.GetLeftSprite());
  EXPECT_FALSE(decorator.IsActive());
  EXPECT_TRUE(graphics.quads.empty());

  // A full-screen layout left behind draws nothing once the window is windowed again.
  window.windowed = false;
  decorator.Update();
  window.windowed = true;
  decorator.Render();
  EXPECT_TRUE(graphics.quads.empty());
}

TEST_F(WideScreenDecoratorTest, SpritesAreMadeAtTheFirstFullScreenLayoutAndKept) {
  LoadNames(R"(<Config><Screen left_border_sprite="left" right_border_sprite="right"/></Config>)");
  window.windowed = true;
  window.width = 1920;
  window.height = 1080;
  decorator.Update();
  ASSERT_TRUE(decorator.AreSpritesPending());

  // The first full-screen layout has the same shape as the game: no bands, but the
  // sprites are made now.
  window.windowed = false;
  window.width = 1024;
  window.height = 768;
  decorator.Update();
  EXPECT_FALSE(decorator.AreSpritesPending());
  EXPECT_FALSE(decorator.IsActive());
  const std::shared_ptr<CSprite> left = decorator.GetLeftSprite();
  ASSERT_TRUE(left);
  // Named ones from the cache, the pivot at the band's corner; unnamed ones untextured
  // on (0, 0, 1, 1), the top and bottom ones black.
  ExpectRect(core::rect(10, 20, 266, 788), left->GetSourceRect(), "left");
  ExpectRect(core::rect(0, 0, 1, 1), decorator.GetTopSprite()->GetSourceRect(), "top");
  EXPECT_FALSE(decorator.GetTopSprite()->GetTexture());
  EXPECT_EQ(255u, decorator.GetBottomSprite()->GetAlpha());

  window.width = 1920;
  window.height = 1080;
  decorator.Update();
  EXPECT_EQ(left, decorator.GetLeftSprite());
  EXPECT_TRUE(decorator.IsActive());
  EXPECT_EQ(core::vec2(0.0f, 0.0f), left->GetHotSpot());
  // A narrow band later shows the picture's left part of its own first source.
  window.width = 1600;
  window.height = 1000;
  decorator.Update();
  const float band = decorator.GetFirstBand().right - decorator.GetFirstBand().left;
  ExpectRect(core::rect(10, 20, 10 + band, 788), left->GetSourceRect(), "narrower");
}

TEST_F(WideScreenDecoratorTest, NamesComeFromConfigScreenOnly) {
  LoadNames(R"(<Config><Screen left_border_sprite="l" top_border_sprite="t" right_border_sprite="r")"
            R"( bottom_border_sprite="b"/><Game left_border_sprite="x"/></Config>)");
  EXPECT_EQ("l", decorator.GetLeftName());
  EXPECT_EQ("t", decorator.GetTopName());
  EXPECT_EQ("r", decorator.GetRightName());
  EXPECT_EQ("b", decorator.GetBottomName());
  CWideScreenDecorator other;
  other.Load(CXmlFile(R"(<Config><Game/></Config>)", true));
  EXPECT_EQ("", other.GetLeftName());
}

// A scene that notes its drawing in the same list as the quads.
class MarkingScene : public AScene {
public:
  MarkingScene(std::vector<std::string>& marks) : AScene("marking"), _marks(marks) {}
  void Render() override { _marks.push_back("scene"); }

protected:
  bool DoLoad() override { return true; }
  void DoUnload() override {}

private:
  std::vector<std::string>& _marks;
};

class MarkingGame : public CGame {
public:
  explicit MarkingGame(std::vector<std::string>& marks) : _marks(marks) {}

protected:
  std::shared_ptr<AScene> CreateSplashScene() override { return std::make_shared<MarkingScene>(_marks); }

private:
  std::vector<std::string>& _marks;
};

class GameDecoratorTest : public GameEngineTest {
protected:
  void StartFullScreen(bool windowed) {
    desc.window.windowed = windowed;
    files["Settings/graphics.xml"] =
        R"(<ResourceScript><Texture alias="borders" file="Textures/none.png">)"
        R"(<Sprite alias="border_l" rect="0 0 256 768"/><Sprite alias="border_r" rect="256 0 256 768"/>)"
        R"(</Texture></ResourceScript>)";
    desc.resources.sprites.script = "Settings/graphics.xml";
    StartEngine();
  }

  std::vector<std::string> marks;
};

TEST_F(GameDecoratorTest, StartLaysItOutAfterTheConfigurationAndRenderDrawsItAfterTheScene) {
  files["Settings/game_cfg.xml"] =
      R"(<Config><Game/><Screen left_border_sprite="border_l" right_border_sprite="border_r"/></Config>)";
  StartFullScreen(false);
  MarkingGame game(marks);
  game.Start();
  const CWideScreenDecorator& decorator = game.GetDecorator();
  ASSERT_TRUE(decorator.IsActive());
  EXPECT_TRUE(decorator.HasSideBands());
  // Made from the names the configuration gave: the layout came after it.
  ASSERT_TRUE(decorator.GetRightSprite());
  EXPECT_EQ(256.0f, decorator.GetRightSprite()->GetSourceRect().left);

  const core::singleton_ptr<IGraphics> real = kernel::graphics.Slot();
  bool alive = true;
  QuadGraphics recording(marks);
  kernel::graphics.Set({static_cast<IGraphics*>(&recording), &alive});
  game.Render();
  kernel::graphics.Set(real);
  EXPECT_EQ((std::vector<std::string>{"scene", "quad", "quad"}), marks);
  game.Stop();
}

// The real splash scene, whose first update the case holds back.
class HeldSplash : public CSplashScene {
public:
  using CSplashScene::CSplashScene;
  bool Update(float dt) override { return held || CSplashScene::Update(dt); }
  bool held = true;
};

class HeldSplashGame : public CGame {
public:
  std::shared_ptr<HeldSplash> splash;

protected:
  std::shared_ptr<AScene> CreateSplashScene() override {
    splash = std::make_shared<HeldSplash>(this);
    return splash;
  }
};

// The bands are left out only over a splash scene that started and has not run yet.
TEST_F(GameDecoratorTest, TheBandsWaitForTheSplashScenesFirstUpdate) {
  files["Settings/game_cfg.xml"] =
      R"(<Config><Game/><Screen left_border_sprite="border_l" right_border_sprite="border_r"/></Config>)";
  StartFullScreen(false);
  HeldSplashGame game;
  game.Start();
  ASSERT_TRUE(game.GetDecorator().IsActive());
  const core::singleton_ptr<IGraphics> real = kernel::graphics.Slot();
  bool alive = true;
  QuadGraphics recording(marks);
  const auto render = [&] {
    marks.clear();
    kernel::graphics.Set({static_cast<IGraphics*>(&recording), &alive});
    game.Render();
    kernel::graphics.Set(real);
    return marks;
  };
  EXPECT_EQ(1, game.splash->GetPhase());
  EXPECT_EQ(std::vector<std::string>{}, render());
  game.splash->held = false;
  EXPECT_TRUE(game.Update(0.01f));
  EXPECT_EQ(0, game.splash->GetPhase());
  EXPECT_EQ((std::vector<std::string>{"quad", "quad"}), render());
  game.Stop();
}

TEST_F(GameDecoratorTest, ADeviceRestorationLaysItOutForTheNewMode) {
  files["Settings/game_cfg.xml"] =
      R"(<Config><Game default_windowed="1"/><Screen left_border_sprite="border_l"/></Config>)";
  StartFullScreen(true);
  MarkingGame game(marks);
  game.Start();
  EXPECT_TRUE(game.GetDecorator().AreSpritesPending());
  kernel::window->SetWindowed(false);
  ASSERT_FALSE(kernel::window->IsWindowed());
  EXPECT_TRUE(game.OnDeviceRestored());
  EXPECT_FALSE(game.GetDecorator().AreSpritesPending());
  EXPECT_TRUE(game.GetDecorator().IsActive());
  EXPECT_EQ(0.0f, game.GetDecorator().GetLeftSprite()->GetSourceRect().left);
  game.Stop();
}

TEST_F(GameDecoratorTest, AMissingOrBrokenSettingsFileLeavesTheNamesEmpty) {
  const char* const texts[] = {"", "<Config><Screen left_border_sprite=\"border_l\"", "<Other/>"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    if (text != texts[0]) TearDown();
    if (*text) files["Settings/game_cfg.xml"] = text;
    StartFullScreen(false);
    MarkingGame game(marks);
    game.Start();
    EXPECT_EQ("", game.GetDecorator().GetLeftName());
    EXPECT_EQ("", game.GetDecorator().GetRightName());
    // Such a start is windowed; in full screen plain untextured sprites fill the bands.
    kernel::window->SetWindowed(false);
    game.OnDeviceRestored();
    EXPECT_TRUE(game.GetDecorator().IsActive());
    ASSERT_TRUE(game.GetDecorator().GetLeftSprite());
    EXPECT_FALSE(game.GetDecorator().GetLeftSprite()->GetTexture());
    game.Stop();
  }
}

}  // namespace
}  // namespace zant::test
