// The field's appear and disappear in the flat form (the rows' growth and shrink, the
// level-start emitter, a field of one row), and the hidden chips: no input while hidden,
// play back once shown, the alpha the chips are drawn with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MeshMaker.h"
#include "kernel/Kernel.h"
#include "kernel/graphics/impl/CDx9Graphics.h"
#include "kernel/graphics3d/impl/CGraphics3d.h"
#include "kernel/kernel.h"
#include "objects/AGfxObject.h"
#include "objects/CScroll3d.h"
#include "platform/graphics/headless/CRecordingGraphicsDevice.h"
#include "platform/graphics/headless/RecordedCall.h"
#include "resources/resources.h"
#include "scenes/game/gamefield/field_back_3d.h"
#include "support/FieldDriverFixture.h"
#include "support/MapSpriteCache.h"
#include "support/ScopedHeadlessGraphics.h"
#include "support/StubGraphics.h"

namespace {

using namespace zant;

// Sprites go into the call list as "quad W" (W the drawn width), the global alpha as
// "alpha A" (two decimals).
class AppearGraphics final : public test::StubGraphics {
public:
  explicit AppearGraphics(test::CallList& calls) : _calls(calls) {}
  void DrawQuad(const SpriteQuad& quad) override {
    const float width =
        std::fabs(quad.vertices[1].x - quad.vertices[0].x) + std::fabs(quad.vertices[2].x - quad.vertices[1].x);
    _calls.push_back("quad " + std::to_string(static_cast<int>(width + 0.5f)));
  }
  void SetGlobalAlpha(float alpha) override {
    char text[32];
    std::snprintf(text, sizeof text, "alpha %.2f", alpha);
    _calls.push_back(text);
  }

private:
  test::CallList& _calls;
};

// Three kinds of chip on floor tiles, one with a puzzle layer (so the level is not
// complete once open), no line anywhere and a move (so no chip is broken for want of one).
const char* const kAppearBoard =
    "play_time 120\nuse_ball_types 1 2 3\npuzzle 10 0\nposition 100 50\nboard\n"
    "11c1 10c1 10c2\n"
    "10c2 10c2 10c1\n"
    "10c3 10c3 10c2\n"
    "10c1 10c2 10c3\n";

class GameFieldAppearTest : public test::FieldDriverTest {
protected:
  GameFieldAppearTest() {
    driver.reset();
    kernel::graphics.Set(core::singleton_ptr<IGraphics>(&graphics, &_alive));
    sprites.sprites["tile"].source_rect = {0.0f, 0.0f, 48.0f, 48.0f};
    sprites.sprites["ball"].source_rect = {0.0f, 0.0f, 40.0f, 40.0f};
    resources::sprites.Set(core::singleton_ptr<ISpriteCache>(&sprites, &_alive));
    DestroyFieldTilesDepot();
    fs->files["tiles.xml"] =
        "<Tiles><Tile type='1' default_sprite='tile'><State name='DEFAULT'/></Tile>"
        "<Tile type='10' default_sprite='tile'><State name='DEFAULT'/><State name='DEAD'/></Tile></Tiles>";
    CreateFieldTilesDepot("tiles.xml");
    DestroyFieldBallsDepot();
    std::string balls = "<Balls>";
    for (int type : {1, 2, 3})
      balls += "<Ball type='" + std::to_string(type) +
               "' default_sprite='ball'><State name='DEFAULT'/><State name='CREATE'/><State name='STOP'/>"
               "<State name='SELECT'/><State name='DEAD'/></Ball>";
    fs->files["balls.xml"] = balls + "</Balls>";
    CreateFieldBallsDepot("balls.xml");
    particles.known.push_back("start");
    UseCommon("");
  }
  ~GameFieldAppearTest() override {
    driver.reset();
    resources::sprites.Reset();
    kernel::graphics.Reset();
  }

  // The fixture's Common with more elements in it; a new driver (and field) reads it.
  void UseCommon(const std::string& extra) {
    std::string common = test::kFieldCommon;
    common.insert(common.rfind("</Common>"), extra);
    CGameField::LoadSettings(test::XmlRoot(common));
    driver.reset();  // one driver at a time: each owns the loop's clock
    driver = std::make_unique<FieldDriver>();
  }

  // The row of each appear picture, from where it stands.
  int PictureRow(const AGfxObject& picture) const {
    const CLevelDepot* level = GetLevelDepot();
    return static_cast<int>(std::lround((picture.GetY() - level->GetCellCorner(0).y) / 48.0f - 0.5f));
  }

  // Steps until the field is open, noting for each row the first time one of its pictures
  // left the zoom it waited at. Answers the time the opening took.
  float OpenAndRecordRowStarts(std::map<int, float>& starts, float dt = 0.01f) {
    float time = 0.0f;
    const std::vector<std::shared_ptr<AGfxObject>> pictures = Field().GetAppearPictures();
    for (int frame = 0; frame < 2000 && !Field().IsOpened(); ++frame) {
      driver->Step(dt);
      time += dt;
      for (const auto& picture : pictures) {
        const int row = PictureRow(*picture);
        if (picture->GetScaleX() > -100.0f && !starts.count(row)) starts[row] = time;
      }
    }
    return time;
  }

  test::MapSpriteCache sprites;
  AppearGraphics graphics{calls};

private:
  bool _alive = true;
};

TEST_F(GameFieldAppearTest, OpeningGrowsTheTopTwoRowsAtOnceAndEachRowBelowOneRowDelayLater) {
  LoadBoard(kAppearBoard);
  ASSERT_TRUE(Field().IsOpening());
  EXPECT_FALSE(Field().IsBack3d());
  EXPECT_EQ(Field().GetAppearPhase(), CGameField::APPEAR_EFFECTS);
  // Four rows: (2.5 s − the grow time of 0.25 s) over the three steps between them.
  EXPECT_FLOAT_EQ(Field().GetRowDelay(), 0.75f);
  ASSERT_EQ(Field().GetAppearPictures().size(), 24u);  // a tile and a chip in each of 12 cells
  for (const auto& picture : Field().GetAppearPictures()) EXPECT_FLOAT_EQ(picture->GetScaleX(), -100.0f);
  EXPECT_FALSE(Field().IsInputEnabled());

  // Nothing waiting at −100 is drawn.
  calls.clear();
  driver->Draw();
  for (const std::string& call : calls) EXPECT_NE(call.rfind("quad", 0), 0u) << call;

  std::map<int, float> starts;
  const float took = OpenAndRecordRowStarts(starts);
  ASSERT_EQ(starts.size(), 4u);
  EXPECT_NEAR(starts[0], 0.01f, 1e-4f);
  EXPECT_NEAR(starts[1], 0.01f, 1e-4f);
  EXPECT_NEAR(starts[2], 0.76f, 0.011f);
  EXPECT_NEAR(starts[3], 1.51f, 0.011f);
  // The last row grows for 0.25 s after its start.
  EXPECT_NEAR(took, 1.75f, 0.021f);

  // Natural size at the end, drawn by the field's own pass, and play begins.
  for (const auto& cell : {0, 5, 11}) {
    std::vector<std::shared_ptr<AGfxObject>> pictures;
    Field().GetChips().CollectCellSprites(cell, pictures, 4);
    Field().GetTiles().CollectTileSprites(cell, pictures);
    for (const auto& picture : pictures) EXPECT_FLOAT_EQ(picture->GetScaleX(), 0.0f) << cell;
  }
  EXPECT_EQ(Field().GetAppearPhase(), CGameField::APPEAR_NONE);
  EXPECT_TRUE(Field().IsInputEnabled());
  calls.clear();
  driver->Draw();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "quad 48"), 12);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "quad 40"), 12);
}

TEST_F(GameFieldAppearTest, MidOpeningOnlyTheRowsThatStartedAreDrawnAndSmallerThanTheirSize) {
  LoadBoard(kAppearBoard);
  // 0.1 s in: the top two rows grow, the others wait.
  for (int i = 0; i < 10; ++i) driver->Step(0.01f);
  calls.clear();
  driver->Draw();
  int drawn = 0;
  for (const std::string& call : calls) {
    if (call.rfind("quad", 0) != 0) continue;
    ++drawn;
    EXPECT_LT(std::stoi(call.substr(5)), 48) << call;
  }
  EXPECT_EQ(drawn, 12);  // two rows of three cells, tile and chip
}

TEST_F(GameFieldAppearTest, ClosingShrinksTheBottomTwoRowsFirstAndEveryPictureVanishesBeforeTheFieldCloses) {
  LoadBoard(kAppearBoard);
  Settle();
  Field().Close();
  ASSERT_TRUE(Field().IsClosing());
  EXPECT_FALSE(Field().IsInputEnabled());
  EXPECT_FLOAT_EQ(Field().GetRowDelay(), 0.75f);  // the die time is 0.25 s too
  const std::vector<std::shared_ptr<AGfxObject>> pictures = Field().GetAppearPictures();
  ASSERT_EQ(pictures.size(), 24u);

  std::map<int, float> starts;
  float time = 0.0f;
  for (int frame = 0; frame < 2000 && Field().IsClosing(); ++frame) {
    driver->Step(0.01f);
    time += 0.01f;
    for (const auto& picture : pictures) {
      const int row = PictureRow(*picture);
      if (picture->GetScaleX() < 0.0f && !starts.count(row)) starts[row] = time;
    }
    if (Field().IsClosing()) continue;
    // The frame the field closed: nothing is left half shrunk.
    for (const auto& picture : pictures) EXPECT_FLOAT_EQ(picture->GetScaleX(), -100.0f);
  }
  EXPECT_FALSE(Field().IsOpened());
  EXPECT_FALSE(Field().IsClosing());
  ASSERT_EQ(starts.size(), 4u);
  EXPECT_NEAR(starts[3], 0.01f, 1e-4f);
  EXPECT_NEAR(starts[2], 0.01f, 1e-4f);
  EXPECT_NEAR(starts[1], 0.76f, 0.011f);
  EXPECT_NEAR(starts[0], 1.51f, 0.011f);
  // The top row shrinks for 0.25 s and vanishes in the next 0.01 s.
  EXPECT_NEAR(time, 1.77f, 0.021f);
}

TEST_F(GameFieldAppearTest, AFieldWhoseTilesFillOneRowOpensAndClosesWithFiniteDelays) {
  LoadBoard(
      "play_time 120\nuse_ball_types 1 2 3\npuzzle 10 0\nposition 100 50\nboard\n"
      ".. .. ..\n"
      "11c1 10c2 10c3\n"
      ".. .. ..\n");
  ASSERT_EQ(Field().GetOccupiedArea().first_row, Field().GetOccupiedArea().last_row);
  EXPECT_TRUE(std::isfinite(Field().GetRowDelay()));
  EXPECT_FLOAT_EQ(Field().GetRowDelay(), 2.25f);
  for (int i = 0; i < 100 && Field().IsOpening(); ++i) driver->Step(0.01f);
  EXPECT_TRUE(Field().IsOpened());
  for (const auto& picture : Field().GetAppearPictures()) EXPECT_FLOAT_EQ(picture->GetScaleX(), 0.0f);

  Settle();
  Field().Close();
  EXPECT_TRUE(std::isfinite(Field().GetRowDelay()));
  for (int i = 0; i < 100 && Field().IsClosing(); ++i) driver->Step(0.01f);
  EXPECT_FALSE(Field().IsClosing());
  std::vector<std::shared_ptr<AGfxObject>> pictures;
  Field().GetChips().CollectCellSprites(4, pictures, 4);
  ASSERT_FALSE(pictures.empty());
  EXPECT_FLOAT_EQ(pictures.front()->GetScaleX(), -100.0f);
}

TEST_F(GameFieldAppearTest, TheLevelStartEmitterIsMadeAtLoadAndPlaysAfterTheGrowthUntilItEnds) {
  UseCommon("<LevelStart emitter='start' offset='10 20' sound='go'/>");
  std::string reason;
  ASSERT_TRUE(driver->LoadBoard(kAppearBoard, true, &reason)) << reason;
  ASSERT_NE(Field().GetStartEmitter(), nullptr);
  const std::string made = "CreateEmitter(start";
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(made, 0) == 0; }), 1);
  for (int i = 0; i < 2000 && Field().GetAppearPhase() != CGameField::APPEAR_START; ++i) driver->Step(0.01f);
  ASSERT_EQ(Field().GetAppearPhase(), CGameField::APPEAR_START);
  EXPECT_NE(std::find(Sounds().begin(), Sounds().end(), "go"), Sounds().end());
  calls.clear();
  driver->Step(0.01f);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "start.Update"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "start.Render"), calls.end());
  EXPECT_TRUE(Field().IsOpening());  // the emitter still plays

  particles.last->Kill();
  driver->Step(0.01f);
  EXPECT_TRUE(Field().IsOpened());
  EXPECT_EQ(Field().GetStartEmitter(), nullptr);
  EXPECT_TRUE(Field().IsInputEnabled());
}

TEST_F(GameFieldAppearTest, AResumedLevelHasNoStartEmitter) {
  UseCommon("<LevelStart emitter='start'/>");
  LoadBoard(kAppearBoard);
  EXPECT_EQ(Field().GetStartEmitter(), nullptr);
}

// --- Hidden chips ---

class GameFieldHiddenChipsTest : public GameFieldAppearTest {
protected:
  void OpenWithHideTimes(const char* hide, const char* show) {
    UseCommon(std::string("<ChipsHideMode hide_time='") + hide + "' show_time='" + show + "'/>");
    LoadBoard(kAppearBoard);
    Settle();
    ASSERT_TRUE(Field().IsInputEnabled());
  }
};

TEST_F(GameFieldHiddenChipsTest, HiddenChipsTakeNoInputAndPlayResumesOnlyOnceTheShowTimeHasPassed) {
  OpenWithHideTimes("0.2", "0.3");
  Field().HideChips();
  EXPECT_TRUE(Field().AreChipsHidden());
  EXPECT_FALSE(Field().IsInputEnabled());
  driver->ClickCell(4);
  EXPECT_EQ(Field().GetSelectedCell(), -1);

  for (int i = 0; i < 30; ++i) driver->Step(0.01f);
  Field().ShowChips();
  EXPECT_TRUE(Field().AreChipsHidden());
  for (int i = 0; i < 25; ++i) driver->Step(0.01f);
  EXPECT_TRUE(Field().AreChipsHidden());
  EXPECT_FALSE(Field().IsInputEnabled());
  for (int i = 0; i < 10; ++i) driver->Step(0.01f);
  EXPECT_FALSE(Field().AreChipsHidden());
  EXPECT_TRUE(Field().IsInputEnabled());
  driver->ClickCell(4);
  EXPECT_EQ(Field().GetSelectedCell(), 4);
  // Hidden from the first frame after the hide to the frame the show time ran out.
  std::vector<bool> hidden;
  for (const FieldDriver::SequenceStep& step : driver->sequence)
    if (!step.opening) hidden.push_back(step.chips_hidden);
  EXPECT_EQ(hidden, (std::vector<bool>{false, true, false}));
}

TEST_F(GameFieldHiddenChipsTest, WithNoTimesTheChipsHideAndShowAtOnce) {
  OpenWithHideTimes("0", "0");
  Field().HideChips();
  EXPECT_FLOAT_EQ(Field().HiddenChipsAlpha(), 0.0f);
  driver->Step(0.01f);
  Field().ShowChips();
  EXPECT_FLOAT_EQ(Field().HiddenChipsAlpha(), 1.0f);
  driver->Step(0.01f);
  EXPECT_FALSE(Field().AreChipsHidden());
  EXPECT_TRUE(Field().IsInputEnabled());
}

TEST_F(GameFieldHiddenChipsTest, TheChipsFadeOutAndInAndAreDrawnWithThatAlphaBetweenTheMarksAndTheExplosions) {
  OpenWithHideTimes("0.2", "0.4");
  Field().HideChips();
  for (int i = 0; i < 5; ++i) driver->Step(0.01f);
  EXPECT_NEAR(Field().HiddenChipsAlpha(), 0.75f, 1e-3f);  // 150 of 200 ms left
  calls.clear();
  driver->Draw();
  // Tiles at full alpha, then the chips with the hidden alpha, then back to 1.
  std::vector<std::string> drawn;
  for (const std::string& call : calls)
    if (call.rfind("quad", 0) == 0 || call.rfind("alpha", 0) == 0) drawn.push_back(call);
  std::vector<std::string> expected(12, "quad 48");
  expected.push_back("alpha 0.75");
  for (int i = 0; i < 12; ++i) expected.push_back("quad 40");
  expected.push_back("alpha 1.00");
  EXPECT_EQ(drawn, expected);

  for (int i = 0; i < 20; ++i) driver->Step(0.01f);
  EXPECT_FLOAT_EQ(Field().HiddenChipsAlpha(), 0.0f);
  // A second hide while hidden changes nothing.
  Field().HideChips();
  EXPECT_FLOAT_EQ(Field().HiddenChipsAlpha(), 0.0f);

  Field().ShowChips();
  for (int i = 0; i < 10; ++i) driver->Step(0.01f);
  EXPECT_NEAR(Field().HiddenChipsAlpha(), 0.25f, 1e-3f);  // 100 of 400 ms shown
  // Hiding again while they show hides them again.
  Field().HideChips();
  EXPECT_TRUE(Field().AreChipsHiding());
  for (int i = 0; i < 25; ++i) driver->Step(0.01f);
  EXPECT_FLOAT_EQ(Field().HiddenChipsAlpha(), 0.0f);
}

TEST_F(GameFieldHiddenChipsTest, ShowingChipsThatAreNotHiddenDoesNothing) {
  OpenWithHideTimes("0.2", "0.2");
  Field().ShowChips();
  EXPECT_FALSE(Field().AreChipsHidden());
  EXPECT_TRUE(Field().IsInputEnabled());
  EXPECT_FLOAT_EQ(Field().HiddenChipsAlpha(), 1.0f);
}

// --- The 3D back ---

namespace back3d {

// A picture of the playing area, '#' in play, '.' out of it; every cell shows a tile.
struct FrameCase {
  const char* name;
  std::vector<std::string> area;
  OccupiedArea occupied;
  std::vector<std::string> codes;  // one digit a cell
};

std::vector<std::string> FrameCodesOf(const FrameCase& row) {
  const int height = static_cast<int>(row.area.size());
  const int width = static_cast<int>(row.area[0].size());
  std::vector<bool> playing, shown;
  for (const std::string& line : row.area)
    for (char c : line) {
      playing.push_back(c == '#');
      shown.push_back(true);
    }
  const std::vector<int> codes = CFieldBack3d::ComputeFrameCodes(width, height, playing, shown, row.occupied);
  std::vector<std::string> lines(static_cast<size_t>(height));
  for (int i = 0; i < width * height; ++i) lines[i / width] += static_cast<char>('0' + codes[i]);
  return lines;
}

}  // namespace back3d

TEST(FieldBack3dFrameCodes, TheFrameRunsAlongTheTopAndSidesAndEnclosesWhatIsInside) {
  const std::vector<back3d::FrameCase> table = {
      {"a rectangle", {".....", ".###.", ".###.", "....."}, {0, 4, 0, 3}, {"12223", "06664", "06664", "55555"}},
      // The notch on the right reaches the border, yet lies inside the frame: the back.
      {"an L-shaped area",
       {"......", ".##...", ".##...", ".####.", "......"},
       {0, 5, 0, 4},
       {"122223", "066664", "066664", "066664", "555555"}},
      {"an inner hole",
       {".....", ".###.", ".#.#.", ".###.", "....."},
       {0, 4, 0, 4},
       {"12223", "06664", "06664", "06664", "55555"}},
      // Open to the bottom row, the hole is outside: it shows its own tile.
      {"a hole touching the border",
       {".....", ".###.", ".###.", ".#.#.", "....."},
       {0, 4, 0, 4},
       {"12223", "06664", "06664", "06564", "55555"}},
  };
  for (const back3d::FrameCase& row : table) EXPECT_EQ(back3d::FrameCodesOf(row), row.codes) << row.name;
}

TEST(FieldBack3dFrameCodes, TheSidesStartAboveTheLowestRowWhoseSideCellShowsATile) {
  // Four rows, three columns, the middle cell of the two middle rows in play.
  const std::vector<bool> playing = {false, false, false, false, true, false, false, true, false, false, false, false};
  std::vector<bool> shown(12, true);
  // The left column's bottom tile is not shown: its side starts one row higher.
  shown[9] = false;
  const std::vector<int> codes = CFieldBack3d::ComputeFrameCodes(3, 4, playing, shown, {0, 2, 0, 3});
  EXPECT_EQ(codes, (std::vector<int>{1, 2, 3, 0, 6, 4, 5, 6, 4, 5, 5, 5}));
}

TEST(FieldBack3dFrameCodes, NoCellsOrTooFewFlagsGiveNoFrame) {
  EXPECT_TRUE(CFieldBack3d::ComputeFrameCodes(0, 4, {}, {}, {}).empty());
  EXPECT_EQ(CFieldBack3d::ComputeFrameCodes(2, 2, {true}, {true}, {}), (std::vector<int>(4, 6)));
}

TEST(FieldBack3dWaitAlpha, TheStillPictureFadesWithinOneByteAndWithoutATimeIsWholeOrGone) {
  struct Row {
    float ms;
    float alpha_time;
    bool opening;
    int alpha;
  };
  for (const Row& row : {Row{0.0f, 0.5f, true, 0},        // the first frame of an opening
                         Row{250.0f, 0.5f, true, 128},    // half way
                         Row{500.0f, 0.5f, true, 255},    // the last: a whole fraction stays a byte
                         Row{900.0f, 0.5f, true, 255},    // past the time
                         Row{500.0f, 0.5f, false, 255},   // the first frame of a closing: all the time left
                         Row{0.0f, 0.5f, false, 0},       // its last
                         Row{0.0f, 0.0f, true, 255},      // no time: whole while opening
                         Row{0.0f, 0.0f, false, 0},       // and gone while closing
                         Row{10.0f, -1.0f, false, 0}}) {  // a time below 0 counts as none
    EXPECT_EQ(CFieldBack3d::WaitAlpha(row.ms, row.alpha_time, row.opening), row.alpha)
        << row.ms << " " << row.alpha_time << " " << row.opening;
  }
}

namespace back3d {

// A render target that counts the live ones.
class CountedTarget final : public ITarget {
public:
  explicit CountedTarget(int& live) : _live(live) { ++_live; }
  ~CountedTarget() override { --_live; }
  int AddRef() override { return ++_refs; }
  int Release() override {
    const int left = --_refs;
    if (left == 0) delete this;
    return left;
  }
  texture_ptr GetTexture() override { return {}; }

private:
  int _refs = 0;
  int& _live;
};

// Makes targets (the one numbered fail_at fails) and records, besides the sprites' widths,
// the alpha test's function and reference and the global alpha.
class TargetGraphics final : public test::StubGraphics {
public:
  explicit TargetGraphics(test::CallList& calls) : _calls(calls) {}
  target_ptr CreateTarget(int width, int height, bool depth, bool alpha) override {
    _calls.push_back("CreateTarget " + std::to_string(width) + "x" + std::to_string(height) + (depth ? " depth" : "") +
                     (alpha ? " alpha" : ""));
    if (made++ == fail_at) return {};
    return target_ptr(new CountedTarget(live));
  }
  void SetAlphaFunc(int func, int ref, int) override {
    _calls.push_back("alphafunc " + std::to_string(func) + " " + std::to_string(ref));
  }
  void SetGlobalAlpha(float alpha) override {
    char text[32];
    std::snprintf(text, sizeof text, "alpha %.2f", alpha);
    _calls.push_back(text);
  }
  void DrawQuad(const SpriteQuad& quad) override {
    const float width =
        std::fabs(quad.vertices[1].x - quad.vertices[0].x) + std::fabs(quad.vertices[2].x - quad.vertices[1].x);
    _calls.push_back("quad " + std::to_string(static_cast<int>(width + 0.5f)));
  }

  int fail_at = -1;
  int made = 0;
  int live = 0;

private:
  test::CallList& _calls;
};

// The blocks of a 3D appear: meshes named, a short still picture, no sound.
const char* const kBack3dBlocks =
    "<FieldAppear><Appear ani_file='Meshes/scroll.b3d' bounding_box_file='Meshes/scroll_frame.obj'"
    " plane_file='Meshes/scroll_plane.obj' alpha_time='0.1'/>"
    "<Disappear ani_file='Meshes/scroll.b3d' bounding_box_file='Meshes/scroll_frame.obj'"
    " plane_file='Meshes/scroll_plane.obj' alpha_time='0.1'/></FieldAppear>";

}  // namespace back3d

class GameFieldBack3dTest : public GameFieldAppearTest {
protected:
  GameFieldBack3dTest() {
    driver.reset();
    kernel::graphics.Set(core::singleton_ptr<IGraphics>(&targets, &_targets_alive));
    for (const mesh::MeshFile& file : mesh::MakeContentMeshes())
      fs->files[std::string("Meshes/") + file.name] = file.bytes;
    _graphics3d = kernel_impl::CreateGraphics3d(1024, 768, 32, targets);
    kernel::graphics3d.Set(core::singleton_ptr<IGraphics3d>(_graphics3d.get(), &_targets_alive));
  }
  ~GameFieldBack3dTest() override {
    driver.reset();
    kernel::graphics3d.Reset();
    _graphics3d.reset();
    kernel::graphics.Reset();
  }

  back3d::TargetGraphics targets{calls};

private:
  bool _targets_alive = true;
  std::unique_ptr<IGraphics3d> _graphics3d;
};

TEST_F(GameFieldBack3dTest, AMissingTargetGivesTheFlatFormForTheFieldsLifeAndKeepsNoTarget) {
  for (int fail_at : {0, 1, 2}) {
    SCOPED_TRACE(fail_at);
    targets.fail_at = fail_at;
    targets.made = 0;
    UseCommon(back3d::kBack3dBlocks);
    EXPECT_FALSE(Field().IsBack3d());
    EXPECT_EQ(targets.live, 0);
    LoadBoard(kAppearBoard);
    // The flat form: tiles grow with the chips.
    EXPECT_EQ(Field().GetAppearPhase(), CGameField::APPEAR_EFFECTS);
    EXPECT_EQ(Field().GetAppearPictures().size(), 24u);
    Settle();
    Field().Close();
    EXPECT_EQ(Field().GetAppearPhase(), CGameField::APPEAR_EFFECTS);
    EXPECT_EQ(targets.live, 0);
  }
}

TEST_F(GameFieldBack3dTest, TheBackNeedsThreeScreenSizedTargetsAndTheAppearsMeshes) {
  UseCommon(back3d::kBack3dBlocks);
  EXPECT_TRUE(Field().IsBack3d());
  EXPECT_EQ(targets.live, 3);
  std::vector<std::string> made;
  for (const std::string& call : calls)
    if (call.rfind("CreateTarget", 0) == 0) made.push_back(call);
  EXPECT_EQ(made, (std::vector<std::string>{"CreateTarget 1024x768", "CreateTarget 1024x768",
                                            "CreateTarget 1024x768 alpha"}));
  // Without meshes in the Appear block, or without the 3D device, the field stays flat
  // and asks for no target.
  calls.clear();
  UseCommon("");
  EXPECT_FALSE(Field().IsBack3d());
  kernel::graphics3d.Reset();
  UseCommon(back3d::kBack3dBlocks);
  EXPECT_FALSE(Field().IsBack3d());
  EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("Create", 0) == 0; }),
            0);
}

TEST_F(GameFieldBack3dTest, OpeningWaitsForTheStillPictureThenGrowsTheChipsOnlyThenFadesTheTilesInOverTheBack) {
  UseCommon(back3d::kBack3dBlocks);
  LoadBoard(kAppearBoard);
  ASSERT_TRUE(Field().IsBack3d());
  EXPECT_EQ(Field().GetAppearPhase(), CGameField::APPEAR_WAIT);
  EXPECT_EQ(Field().GetAppearPictures().size(), 12u);  // the tiles are the scroll's
  for (int i = 0; i < 9; ++i) driver->Step(0.01f);
  EXPECT_EQ(Field().GetAppearPhase(), CGameField::APPEAR_WAIT);
  for (int i = 0; i < 2; ++i) driver->Step(0.01f);
  EXPECT_EQ(Field().GetAppearPhase(), CGameField::APPEAR_EFFECTS);
  for (int i = 0; i < 2000 && Field().IsOpening(); ++i) driver->Step(0.01f);
  ASSERT_TRUE(Field().IsOpened());
  EXPECT_TRUE(Field().IsBackFading());
  // The driver saw the phases in order: the still picture for its 100 ms of 10 ms frames
  // (summed in floats, so perhaps one more), the growth, then play.
  ASSERT_EQ(driver->sequence.size(), 3u);
  EXPECT_EQ(driver->sequence[0].phase, CGameField::APPEAR_WAIT);
  EXPECT_EQ(driver->sequence[1].phase, CGameField::APPEAR_EFFECTS);
  EXPECT_GE(driver->sequence[1].frame, 10u);
  EXPECT_LE(driver->sequence[1].frame, 11u);
  EXPECT_EQ(driver->sequence[2].phase, CGameField::APPEAR_NONE);
  EXPECT_FALSE(driver->sequence[2].opening);

  // Half way through the back's fade: the tiles under the alpha test at that part of
  // 191 and with that global alpha, then both back; the chips after, as always.
  for (int i = 0; i < 2000 && Field().GetBackFade() < 0.5f; ++i) driver->Step(0.01f);
  const float fade = Field().GetBackFade();
  ASSERT_GT(fade, 0.0f);
  ASSERT_LT(fade, 1.0f);
  calls.clear();
  driver->Draw();
  std::vector<std::string> drawn;
  for (const std::string& call : calls)
    if (call.rfind("quad", 0) == 0 || call.rfind("alpha", 0) == 0) drawn.push_back(call);
  char alpha[32];
  std::snprintf(alpha, sizeof alpha, "alpha %.2f", fade);
  std::vector<std::string> expected = {"alphafunc 7 " + std::to_string(static_cast<int>(fade * 191.0f)), alpha};
  for (int i = 0; i < 12; ++i) expected.push_back("quad 48");
  expected.push_back("alphafunc 7 1");
  expected.push_back("alpha 1.00");
  for (int i = 0; i < 12; ++i) expected.push_back("quad 40");
  EXPECT_EQ(drawn, expected);

  // Once whole, the tiles are drawn plainly.
  for (int i = 0; i < 100; ++i) driver->Step(0.01f);
  EXPECT_FALSE(Field().IsBackFading());
  EXPECT_FLOAT_EQ(Field().GetBackFade(), 1.0f);
  calls.clear();
  driver->Draw();
  for (const std::string& call : calls) EXPECT_NE(call.rfind("alpha", 0), 0u) << call;
}

TEST_F(GameFieldBack3dTest, ClosingFadesTheBackOutFirstAtTwiceTheSpeed) {
  UseCommon(back3d::kBack3dBlocks);
  LoadBoard(kAppearBoard);
  for (int i = 0; i < 2000 && (Field().IsOpening() || Field().IsBackFading()); ++i) driver->Step(0.01f);
  Settle();
  Field().Close();
  EXPECT_EQ(Field().GetAppearPhase(), CGameField::APPEAR_BACK_OUT);
  EXPECT_FLOAT_EQ(Field().GetBackFade(), 1.0f);
  for (int i = 0; i < 25; ++i) driver->Step(0.01f);
  EXPECT_NEAR(Field().GetBackFade(), 0.5f, 0.011f);
  EXPECT_EQ(Field().GetAppearPhase(), CGameField::APPEAR_BACK_OUT);
  for (int i = 0; i < 26; ++i) driver->Step(0.01f);
  EXPECT_EQ(Field().GetAppearPhase(), CGameField::APPEAR_EFFECTS);
  EXPECT_FLOAT_EQ(Field().GetBackFade(), 0.0f);
}

// The real graphics device on the recording back end with the 3D bridge and our meshes:
// the scroll's own frames decide the phases.
class GameFieldScrollTest : public GameFieldAppearTest {
protected:
  GameFieldScrollTest() {
    driver.reset();
    kernel::graphics.Reset();
    for (const mesh::MeshFile& file : mesh::MakeContentMeshes())
      fs->files[std::string("Meshes/") + file.name] = file.bytes;
    UseGraphics3dBridge(true);
    headless = std::make_unique<test::ScopedHeadlessGraphics>();
    kernel::graphics3d.Set(kernel_impl::CDx9Graphics::Instance()->GetGraphics3d());
    UseCommon(back3d::kBack3dBlocks);
  }
  ~GameFieldScrollTest() override {
    driver.reset();
    kernel::graphics3d.Reset();
    headless.reset();
    UseGraphics3dBridge(false);
  }

  // Steps until the phase changes; the seconds it took.
  float StepWhilePhase(int phase) {
    float time = 0.0f;
    for (int i = 0; i < 2000 && Field().GetAppearPhase() == phase && (Field().IsOpening() || Field().IsClosing());
         ++i) {
      driver->Step(0.01f);
      time += 0.01f;
    }
    return time;
  }

  std::unique_ptr<test::ScopedHeadlessGraphics> headless;
};

TEST_F(GameFieldScrollTest, TheScrollRollsInAfterItsStillPictureAndOutBeforeIt) {
  LoadBoard(kAppearBoard);
  ASSERT_TRUE(Field().IsBack3d());
  const CScroll3d* scroll = Field().GetBack3d()->GetScroll();
  ASSERT_NE(scroll, nullptr);
  ASSERT_NE(scroll->GetSceneNode(), nullptr);
  const float length = scroll->GetAnimationDuration();
  ASSERT_GT(length, 0.0f);
  EXPECT_EQ(Field().GetAppearPhase(), CGameField::APPEAR_WAIT);
  EXPECT_TRUE(scroll->IsAnimationPaused());
  EXPECT_NEAR(StepWhilePhase(CGameField::APPEAR_WAIT), 0.1f, 0.011f);
  EXPECT_TRUE(scroll->IsAnimationPlaying());
  // The chips' rows are spread over the scroll's roll.
  EXPECT_FLOAT_EQ(Field().GetRowDelay(), (length - 0.25f) / 3.0f);
  EXPECT_NEAR(StepWhilePhase(CGameField::APPEAR_EFFECTS), length, 0.021f);
  EXPECT_TRUE(Field().IsOpened());

  for (int i = 0; i < 200 && Field().IsBackFading(); ++i) driver->Step(0.01f);
  Settle();
  Field().Close();
  const CScroll3d* closing = Field().GetBack3d()->GetScroll();
  ASSERT_NE(closing, nullptr);
  EXPECT_EQ(Field().GetAppearPhase(), CGameField::APPEAR_BACK_OUT);
  EXPECT_NEAR(StepWhilePhase(CGameField::APPEAR_BACK_OUT), 0.5f, 0.011f);
  // Backwards down to the first frame, then still for the picture's fade.
  EXPECT_NEAR(StepWhilePhase(CGameField::APPEAR_EFFECTS), length, 0.021f);
  EXPECT_EQ(Field().GetAppearPhase(), CGameField::APPEAR_WAIT);
  EXPECT_FALSE(closing->IsAnimationPlaying());
  EXPECT_EQ(closing->GetFrame(), 0u);
  EXPECT_NEAR(StepWhilePhase(CGameField::APPEAR_WAIT), 0.1f, 0.011f);
  EXPECT_FALSE(Field().IsClosing());
  EXPECT_FALSE(Field().IsOpened());
}

TEST_F(GameFieldScrollTest, AfterALostDeviceTheScrollTexturesAreDrawnAgainWhileTheSequenceRuns) {
  LoadBoard(kAppearBoard);
  ASSERT_EQ(Field().GetAppearPhase(), CGameField::APPEAR_WAIT);
  platform::CRecordingGraphicsDevice& device = headless->device();
  device.SetRecording(true);
  device.SimulateLoss(platform::DeviceResult::DeviceNotReset);
  kernel::graphics->BeginScene(nullptr);
  kernel::graphics->EndScene();
  const auto count = [&](const char* prefix) {
    const std::vector<std::string> printed = device.Printed();
    return std::count_if(printed.begin(), printed.end(),
                         [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
  };
  ASSERT_GT(count("Reset("), 0);
  device.ClearCalls();
  EXPECT_TRUE(Field().OnDeviceRestored());
  // The board, the frame and, with the still picture's timer running, the scroll's target.
  EXPECT_EQ(count("Clear("), 3);
  EXPECT_GT(count("SetRenderTarget("), 0);
  EXPECT_GT(count("DrawPrimitive(") + count("DrawIndexedPrimitive("), 0);

  // Outside a sequence nothing is drawn.
  for (int i = 0; i < 2000 && Field().IsOpening(); ++i) driver->Step(0.01f);
  device.ClearCalls();
  EXPECT_TRUE(Field().OnDeviceRestored());
  EXPECT_TRUE(device.Printed().empty());
}

namespace back3d {

// The alpha bytes of the 2D vertices one drawn frame sent to the device.
std::vector<int> FrameAlphas(platform::CRecordingGraphicsDevice& device, FieldDriver& driver) {
  device.SetRecording(true);
  device.ClearCalls();
  kernel::graphics->BeginScene(nullptr);
  driver.Draw();
  kernel::graphics->EndScene();
  std::vector<int> alphas;
  const auto take = [&](const platform::DrawnData& drawn) {
    if (drawn.fvf != kBatchVertexFormat) return;
    for (const platform::DrawnVertex& vertex : platform::DecodeVertices(drawn))
      alphas.push_back(static_cast<int>(vertex.colour >> 24));
  };
  for (const auto& call : device.CallsOf<platform::DrawPrimitiveCall>()) take(call.drawn);
  for (const auto& call : device.CallsOf<platform::DrawIndexedPrimitiveCall>()) take(call.drawn);
  device.SetRecording(false);
  return alphas;
}

}  // namespace back3d

TEST_F(GameFieldScrollTest, TheStillPictureIsWholeOnTheFirstFrameOfTheClosingsFade) {
  LoadBoard(kAppearBoard);
  for (int i = 0; i < 2000 && (Field().IsOpening() || Field().IsBackFading()); ++i) driver->Step(0.01f);
  Settle();
  Field().Close();
  StepWhilePhase(CGameField::APPEAR_BACK_OUT);
  StepWhilePhase(CGameField::APPEAR_EFFECTS);
  ASSERT_EQ(Field().GetAppearPhase(), CGameField::APPEAR_WAIT);
  // All of its time is left: the whole picture, not a byte that wrapped round to nothing.
  std::vector<int> alphas = back3d::FrameAlphas(headless->device(), *driver);
  ASSERT_FALSE(alphas.empty());
  for (int alpha : alphas) EXPECT_EQ(alpha, 255);
  for (int i = 0; i < 5; ++i) driver->Step(0.01f);
  alphas = back3d::FrameAlphas(headless->device(), *driver);
  ASSERT_FALSE(alphas.empty());
  for (int alpha : alphas) EXPECT_NEAR(alpha, 128, 4);  // half of 0.1 s left
}

TEST_F(GameFieldScrollTest, WithoutAFadeTimeTheStillPictureIsWholeOpeningAndGoneClosing) {
  UseCommon(
      "<FieldAppear><Appear ani_file='Meshes/scroll.b3d' bounding_box_file='Meshes/scroll_frame.obj'"
      " plane_file='Meshes/scroll_plane.obj' alpha_time='0'/>"
      "<Disappear ani_file='Meshes/scroll.b3d' bounding_box_file='Meshes/scroll_frame.obj'"
      " plane_file='Meshes/scroll_plane.obj' alpha_time='0'/></FieldAppear>");
  LoadBoard(kAppearBoard);
  ASSERT_EQ(Field().GetAppearPhase(), CGameField::APPEAR_WAIT);
  std::vector<int> alphas = back3d::FrameAlphas(headless->device(), *driver);
  ASSERT_FALSE(alphas.empty());
  for (int alpha : alphas) EXPECT_EQ(alpha, 255);
  driver->Step(0.01f);
  EXPECT_EQ(Field().GetAppearPhase(), CGameField::APPEAR_EFFECTS);

  for (int i = 0; i < 2000 && (Field().IsOpening() || Field().IsBackFading()); ++i) driver->Step(0.01f);
  Settle();
  Field().Close();
  StepWhilePhase(CGameField::APPEAR_BACK_OUT);
  StepWhilePhase(CGameField::APPEAR_EFFECTS);
  ASSERT_EQ(Field().GetAppearPhase(), CGameField::APPEAR_WAIT);
  alphas = back3d::FrameAlphas(headless->device(), *driver);
  for (int alpha : alphas) EXPECT_EQ(alpha, 0);
  driver->Step(0.01f);
  EXPECT_FALSE(Field().IsClosing());
}

}  // namespace
