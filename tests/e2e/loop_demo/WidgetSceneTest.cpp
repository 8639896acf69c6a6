// loop_demo's widget scene on scripted input: the clear colour follows the hovered half,
// a click and TAB print each focus change, and Escape ends the run.
#include "WidgetScene.h"

#include <sstream>

#include <gtest/gtest.h>

#include "support/ScriptedInput.h"

namespace zant::test {
namespace {

class WidgetSceneTest : public ::testing::Test {
protected:
  void Frame(int x, int y) {
    input.MoveTo(x, y);
    input.Frame();
    scene->ProcessInput(0.01f);
  }
  ScriptedInput input;
  std::ostringstream out;
  std::shared_ptr<demo::WidgetScene> scene = demo::WidgetScene::Create(800, 600, out);
};

TEST_F(WidgetSceneTest, TheClearColourShowsTheHoveredHalf) {
  const struct {
    int x, y;
    uint32_t colour;
  } cases[] = {{100, 300, demo::kLeftColour},
               {700, 300, demo::kRightColour},
               {900, 300, demo::kNoneColour},
               {399, 0, demo::kLeftColour},
               {400, 599, demo::kRightColour}};
  for (const auto& c : cases) {
    Frame(c.x, c.y);
    EXPECT_EQ(scene->ClearColour(), c.colour) << c.x << "," << c.y;
  }
}

TEST_F(WidgetSceneTest, AClickThenTabPrintEachFocusChangeAndEscapeEnds) {
  input.Hold(0);
  Frame(100, 300);
  input.Hold(0, false);
  Frame(100, 300);
  input.HoldKey(15);
  Frame(100, 300);
  input.HoldKey(15, false);
  Frame(100, 300);
  EXPECT_EQ(out.str(), "focus=left\nfocus=right\n");
  EXPECT_TRUE(scene->Update(0.01f));
  EXPECT_TRUE(scene->Update(0.01f));
  EXPECT_EQ(out.str(), "focus=left\nfocus=right\nready\n");
  input.HoldKey(1);
  Frame(100, 300);
  EXPECT_FALSE(scene->Update(0.01f));
}

}  // namespace
}  // namespace zant::test
