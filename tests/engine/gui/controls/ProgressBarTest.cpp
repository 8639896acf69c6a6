// The progress bar: filling at the kind's speed, the LINEAR crop both ways, the
// MULTI_IMAGE choice, the crest and its sizes, colour stages, empty ranges and kinds
// without discretes.
#include <cmath>

#include "ButtonFixture.h"
#include "core/curve.h"
#include "gui/controls/CGuiProgressBar.h"
#include "objects/CSprite.h"

namespace zant::test {
namespace {

// Drives a progress bar with hand-picked values and checks the sprites, colours and numbers that
// come out. The tests fill a kind in code, build the bar from it at (10, 20) unless told
// otherwise, then set a value and call Update before reading any sprite, because the picture is
// brought up to date there and not when the value is set. The second argument of SetValue decides
// whether the shown value runs towards the target over later updates or jumps to it at once. The
// last test loads its kind from XML instead and lets whole frames do the updating.
class ProgressBarTest : public ButtonTest {
protected:
  ProgressBarTest() {
    AddPng("bars.png", 128, 128, kFixtureGreen);
    LoadGraphics(R"(<Texture alias="bars" file="bars.png">)"
                 R"(<Sprite alias="wide" rect="0 0 100 20"/><Sprite alias="tall" rect="0 0 20 100"/>)"
                 R"(<Sprite alias="img1" rect="0 100 16 16"/><Sprite alias="img2" rect="16 100 16 16"/>)"
                 R"(<Sprite alias="img3" rect="32 100 16 16"/><Sprite alias="img4" rect="48 100 16 16"/>)"
                 R"(<Sprite alias="crest" rect="64 100 8 8"/></Texture>)");
  }
  // Gives the smallest kind that shows a bar: one discrete, its sprite. The tests add speed, crest
  // or colours to the result as they need them.
  static GuiProgressBarDesc Linear(const char* sprite, bool vertical = false) {
    GuiProgressBarDesc kind;
    kind.vertical = vertical;
    kind.discretes.push_back({sprite, {}, {}});
    return kind;
  }
  // Passes zero for width and height, so the sizes the tests expect are those of the sprites, such
  // as 100 by 20 for "wide". The update with no time passed lets a test look at the sprites before
  // it sets any value.
  std::unique_ptr<CGuiProgressBar> Bar(const GuiProgressBarDesc& kind, float x = 10.0f, float y = 20.0f) {
    auto bar = std::make_unique<CGuiProgressBar>(&kind, x, y, 0.0f, 0.0f, 0);
    bar->Update(0.0f);
    return bar;
  }
};

TEST_F(ProgressBarTest, FillsAtTheKindsSpeedAndSnapsOnTheLastStep) {
  GuiProgressBarDesc kind = Linear("wide");
  kind.fill_speed = 50.0f;
  auto bar = Bar(kind);
  bar->SetValue(100.0f, true);
  // An animated SetValue moves only the target; the shown value waits for the next Update.
  EXPECT_EQ(0.0f, bar->GetValue());
  EXPECT_EQ(100.0f, bar->GetTarget());
  int updates = 0;
  // The limit of 1000 ends the loop with a failed count below, rather than a hang, if the bar
  // stops short of 100.
  while (bar->GetValue() < 100.0f && updates < 1000) {
    bar->Update(1.0f / 60.0f);
    ++updates;
    ASSERT_LE(bar->GetValue(), 100.0f);
  }
  // 100 / (50 / 60) = 120 steps; float rounding may leave a sliver for one more.
  EXPECT_GE(updates, 120);
  EXPECT_LE(updates, 121);
  // An exact comparison on purpose: the last step has to land on the target itself, not merely
  // near it.
  EXPECT_EQ(100.0f, bar->GetValue());

  // Without animation the value also drops at once, with no update in between.
  bar->SetValue(20.0f, false);
  EXPECT_EQ(20.0f, bar->GetValue());
  bar->Update(1.0f / 60.0f);
  // The range is 0 to 100 and the sprite 100 wide, so a value of 20 crops it to 20.
  EXPECT_FLOAT_EQ(20.0f, bar->GetBarSprite()->GetWidth());
}

TEST_F(ProgressBarTest, SettingTheShownValueKeepsARunningTarget) {
  GuiProgressBarDesc kind = Linear("wide");
  kind.fill_speed = 60.0f;
  auto bar = Bar(kind);
  bar->SetValue(100.0f, true);
  // Half a second at 60 per second brings the shown value to 30 while the target stays at 100.
  bar->Update(0.5f);
  EXPECT_FLOAT_EQ(30.0f, bar->GetValue());
  // Setting what is already shown counts as no change. If it were taken as a new target, the bar
  // would stop at 30.
  bar->SetValue(bar->GetValue(), true);
  EXPECT_EQ(100.0f, bar->GetTarget());
  bar->SetValue(500.0f, false);  // clamped to the maximum
  EXPECT_EQ(100.0f, bar->GetValue());
}

TEST_F(ProgressBarTest, LinearCropsFromTheLeftOrFromTheBottom) {
  struct Case {
    bool vertical;
    float value;
    bool visible;
    core::rect source;
    core::vec2 position;
    core::vec2 size;
  };
  // Source rectangles are left, top, right, bottom. An upright bar keeps its bottom edge: at 25 of
  // 100 it is 25 high, so it starts at 20 + 100 - 25 = 95 and takes the sprite's rows 75 to 100.
  // At 0 the sprite is hidden and keeps a length of 0.01 rather than none.
  const Case cases[] = {
      {false, 25.0f, true, {0, 0, 25, 20}, {10, 20}, {25, 20}},
      {false, 100.0f, true, {0, 0, 100, 20}, {10, 20}, {100, 20}},
      {false, 0.0f, false, {0, 0, 0, 20}, {10, 20}, {0.01f, 20}},
      {true, 25.0f, true, {0, 75, 20, 100}, {10, 95}, {20, 25}},
      {true, 100.0f, true, {0, 0, 20, 100}, {10, 20}, {20, 100}},
      {true, 0.0f, false, {0, 100, 20, 100}, {10, 120}, {20, 0.01f}},
  };
  for (const Case& c : cases) {
    auto bar = Bar(Linear(c.vertical ? "tall" : "wide", c.vertical));
    // Away from the default first, so that 0 is a change too.
    bar->SetValue(50.0f, false);
    // Lets the bar take in the 50, so that the next value is applied to a sprite already cropped
    // once.
    bar->Update(0.0f);
    bar->SetValue(c.value, false);
    bar->Update(0.0f);
    const std::shared_ptr<CSprite>& sprite = bar->GetBarSprite();
    ASSERT_TRUE(sprite);
    SCOPED_TRACE(std::to_string(c.vertical) + " " + std::to_string(c.value));
    EXPECT_EQ(c.visible, sprite->IsVisible());
    EXPECT_EQ(c.source, sprite->GetSourceRect());
    EXPECT_FLOAT_EQ(c.position.x, sprite->GetX());
    EXPECT_FLOAT_EQ(c.position.y, sprite->GetY());
    EXPECT_FLOAT_EQ(c.size.x, sprite->GetWidth());
    EXPECT_FLOAT_EQ(c.size.y, sprite->GetHeight());
  }
}

// The ratio times the number of images, rounded down, tells which image shows, and 0 means none.
// With four images 24.9 gives 0.996 and so nothing, 25 gives the first, and only a full bar
// reaches the fourth. The closing 0 checks that an image already shown is hidden again.
TEST_F(ProgressBarTest, MultiImageChoosesByTheRatio) {
  GuiProgressBarDesc kind;
  kind.type = progress_type::MULTI_IMAGE;
  for (const char* image : {"img1", "img2", "img3", "img4"}) kind.discretes.push_back({image, {}, {}});
  auto bar = Bar(kind);
  const std::pair<float, int> cases[] = {{0.0f, 0},  {24.9f, 0}, {25.0f, 1},  {50.0f, 2},
                                         {75.0f, 3}, {99.9f, 3}, {100.0f, 4}, {0.0f, 0}};
  for (const auto& [value, image] : cases) {
    bar->SetValue(value, false);
    bar->Update(0.0f);
    const std::shared_ptr<CSprite>& sprite = bar->GetBarSprite();
    // The images lie side by side, 16 wide, so the left edge of the source gives the number: 32 /
    // 16 + 1 = 3 for "img3". A missing or hidden sprite counts as 0.
    const int shown = sprite && sprite->IsVisible() ? static_cast<int>(sprite->GetSourceRect().left) / 16 + 1 : 0;
    EXPECT_EQ(image, shown) << value;
  }
}

TEST_F(ProgressBarTest, CrestHiddenAtTheEndsAndSizedByStages) {
  GuiProgressBarDesc kind = Linear("wide");
  kind.has_crest = true;
  kind.crest = "crest";
  kind.crest_offset = {1.0f, 2.0f};
  kind.crest_sizes = {{20, {4.0f, 4.0f}}, {60, {12.0f, 8.0f}}};
  auto bar = Bar(kind);
  // The reference is read again after later updates, so it follows whatever crest the bar then
  // holds.
  const std::shared_ptr<CSprite>& crest = bar->GetCrestSprite();
  ASSERT_TRUE(crest);
  // The value is still at the minimum, where the crest is hidden although its sprite exists.
  EXPECT_FALSE(crest->IsVisible());
  bar->SetValue(40.0f, false);
  bar->Update(0.0f);
  EXPECT_TRUE(crest->IsVisible());
  // The front of a 40-wide bar at (10, 20), 20 high, plus the offset.
  EXPECT_FLOAT_EQ(10.0f + 40.0f + 1.0f, crest->GetX());
  // Across the bar the crest sits at half its height, 10 of 20.
  EXPECT_FLOAT_EQ(20.0f + 10.0f + 2.0f, crest->GetY());
  // The upper stage's size.
  EXPECT_FLOAT_EQ(12.0f, crest->GetWidth());
  EXPECT_FLOAT_EQ(8.0f, crest->GetHeight());
  bar->SetValue(100.0f, false);
  bar->Update(0.0f);
  EXPECT_FALSE(crest->IsVisible());

  // Only the new bar below is checked with this setting. At 40 the width is 4 + (12 - 4) / 2 = 8
  // and the height 4 + (8 - 4) / 2 = 6, where the first bar took the upper stage whole.
  kind.crest_interpolate = true;
  auto blended = Bar(kind);
  blended->SetValue(40.0f, false);
  blended->Update(0.0f);
  // Half way from 20 to 60.
  EXPECT_FLOAT_EQ(8.0f, blended->GetCrestSprite()->GetWidth());
  EXPECT_FLOAT_EQ(6.0f, blended->GetCrestSprite()->GetHeight());
}

// Fixes the result for a channel whose spline runs below zero: it comes out as 255, not 0. The
// test finds such a place with the curve class itself instead of relying on a fixed percentage.
TEST_F(ProgressBarTest, SplineStagesThatOvershootBelowZeroGive255) {
  GuiProgressBarDesc kind = Linear("wide");
  kind.has_colors = true;
  kind.colors = {{0, 0xFFFF0000u}, {10, 0xFF000000u}, {100, 0xFF000000u}};
  // Where the red spline dips below 0.
  core::curve red;
  // The same stages as the kind's red channel, with percentages as fractions: 255 at 0, then 0 at
  // 0.1 and at 1.
  red.Build({0.0f, 0.1f, 1.0f}, {255.0f, 0.0f, 0.0f}, core::SplineMethod);
  int dip = -1;
  // Stops at the first whole percent where the curve is below -1, so the value is clearly negative
  // and not just a rounding error around 0.
  for (int p = 11; p < 100 && dip < 0; ++p)
    if (red.GetValue(static_cast<float>(p) * 0.01f) < -1.0f) dip = p;
  // Without a dip the checks below would prove nothing, so the test gives up here.
  ASSERT_GE(dip, 0);
  auto bar = Bar(kind);
  bar->SetValue(static_cast<float>(dip), false);
  bar->Update(0.0f);
  EXPECT_EQ(0xFFu, (bar->GetBarColor() >> 16) & 0xFFu);
  // The colour has to reach the vertices that are drawn, not only the getter.
  EXPECT_EQ(bar->GetBarColor(), bar->GetBarSprite()->GetQuad().vertices[0].colour);

  // Straight blending half way between the stages at 0 and 10 gives 127.5 for red, cut down to
  // 127, which is 0x7F.
  kind.linear_colors = true;
  auto linear = Bar(kind);
  linear->SetValue(5.0f, false);
  linear->Update(0.0f);
  EXPECT_EQ(0xFF7F0000u, linear->GetBarColor());
}

TEST_F(ProgressBarTest, AnEmptyRangeShowsNothing) {
  auto bar = Bar(Linear("wide"));
  bar->SetRange(50.0f, 50.0f);
  bar->SetValue(50.0f, false);
  bar->Update(0.0f);
  // With minimum and maximum equal no bar sprite is made at all, and the ratio is 0 rather than
  // the result of a division by zero.
  EXPECT_FALSE(bar->GetBarSprite());
  EXPECT_EQ(0.0f, bar->GetRatio());
  bar->SetRange(80.0f, 20.0f);  // the maximum rises to the minimum
  bar->Update(0.0f);
  EXPECT_EQ(80.0f, bar->GetMax());
  // The value follows the range: the 50 set before is below the new minimum and is raised to 80.
  EXPECT_EQ(80.0f, bar->GetValue());
}

// A kind may have a crest and no discretes. The bar must then get through Update and Render
// without a sprite, and the crest stays at the control's own position because there is no bar
// front to follow.
TEST_F(ProgressBarTest, KindsWithoutDiscretesShowNoBar) {
  for (int type : {progress_type::LINEAR, progress_type::MULTI_IMAGE}) {
    GuiProgressBarDesc kind;
    kind.type = type;
    kind.has_crest = true;
    kind.crest = "crest";
    auto bar = Bar(kind, 30.0f, 40.0f);
    for (float value : {0.0f, 50.0f, 100.0f}) {
      bar->SetValue(value, false);
      bar->Update(0.1f);
      bar->Render();
    }
    // The loop ends at 100, where the crest is hidden; half way it has to show.
    bar->SetValue(50.0f, false);
    bar->Update(0.1f);
    EXPECT_FALSE(bar->GetBarSprite());
    EXPECT_EQ(core::vec2(30.0f, 40.0f), bar->GetCrestPosition());
    EXPECT_TRUE(bar->GetCrestSprite()->IsVisible());
  }
  const std::vector<std::string> warnings = Warnings();
  // One warning for each of the two bars, however many updates and renders each went through.
  EXPECT_EQ(2, std::count(warnings.begin(), warnings.end(), "Progress bar '': no discretes. Bar not shown."));
}

// A speed below zero cannot lead to the target, so an animated SetValue takes effect at once, with
// no Update, and one warning is logged.
TEST_F(ProgressBarTest, NegativeFillSpeedFillsAtOnce) {
  GuiProgressBarDesc kind = Linear("wide");
  kind.fill_speed = -5.0f;
  auto bar = Bar(kind);
  bar->SetValue(70.0f, true);
  EXPECT_EQ(70.0f, bar->GetValue());
  EXPECT_EQ(1u, Warnings().size());
}

TEST_F(ProgressBarTest, LayoutBarMovesItsSprites) {
  LoadKinds(R"(<ProgressBars><ProgressBar kind="hp" type="LINEAR" width="100" height="20">)"
            R"(<Discretes><Discrete sprite="wide"/></Discretes></ProgressBar></ProgressBars>)");
  auto bar = Make<CGuiProgressBar>(R"(<Control type="PROGRESSBAR" id="B" left="5" top="6" kind="hp"/>)");
  ASSERT_TRUE(bar);
  bar->SetValue(50.0f, false);
  Frame(0, 0);
  // No frame follows before the checks, so SetPosition itself has to move the sprite. The bounds
  // keep their size of 100 by 20.
  bar->SetPosition(15, 16);
  EXPECT_FLOAT_EQ(15.0f, bar->GetBarSprite()->GetX());
  EXPECT_EQ(core::rect(15, 16, 115, 36), bar->GetBounds());
}

}  // namespace
}  // namespace zant::test
