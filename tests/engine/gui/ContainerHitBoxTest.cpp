// A container passes over children whose joined hit box cannot hold the point. The box
// must follow every change of the tree (moves, sizes, children coming and going), must
// not cover for children that cannot bound their hits (the controls), and must give way
// to a modal child: each case asks the same question before and after the change.
#include <memory>

#include <gtest/gtest.h>

#include "gui/AWidget.h"
#include "gui/AWidgetContainer.h"
#include "gui/controls/CGuiControl.h"

namespace zant::test {
namespace {

class HitLeaf final : public AWidget {
public:
  HitLeaf(float x, float y, float w, float h) : AWidget(0, 1, Opened) {
    AssignPosition(x, y);
    SetSize(w, h);
  }
  bool DoUpdate(float) override { return true; }
  void DoRender() override {}
};

class HitBox final : public AWidgetContainer {
public:
  HitBox(float x, float y, float w, float h) : AWidgetContainer(1, 1, Opened) {
    AssignPosition(x, y);
    SetSize(w, h);
  }
  bool DoUpdate(float) override { return true; }
  void DoRender() override {}
};

// A control hit in a ring 50 around its rectangle, as a glyph drawn beside it is.
class WideControl final : public CGuiControl {
public:
  WideControl(float x, float y) : CGuiControl(0, 1) {
    AssignPosition(x, y);
    SetSize(10, 10);
  }
  bool ContainsPoint(float x, float y) override {
    return GetX() - 50 <= x && x <= GetX() + 60 && GetY() - 50 <= y && y <= GetY() + 60;
  }
  bool DoUpdate(float) override { return true; }
  void DoRender() override {}
};

class ContainerHitBoxTest : public ::testing::Test {
protected:
  ContainerHitBoxTest() {
    root->AddChild(panel);
    panel->AddChild(inside);
    panel->AddChild(beyond);
  }
  bool Hit(float x, float y) { return panel->HitTestVisible(core::vec2(x, y)); }

  std::shared_ptr<HitBox> root = std::make_shared<HitBox>(0, 0, 800, 600);
  // A panel at (100, 100)-(200, 200) with one leaf inside it and one far beyond it.
  std::shared_ptr<HitBox> panel = std::make_shared<HitBox>(100, 100, 100, 100);
  std::shared_ptr<HitLeaf> inside = std::make_shared<HitLeaf>(120, 120, 20, 20);
  std::shared_ptr<HitLeaf> beyond = std::make_shared<HitLeaf>(400, 400, 20, 20);
};

TEST_F(ContainerHitBoxTest, ChildrenBeyondTheContainerAreFoundAndTheBoxFollowsTheirMoves) {
  EXPECT_TRUE(Hit(150, 150));  // the panel itself
  EXPECT_TRUE(Hit(410, 410));
  EXPECT_TRUE(Hit(420, 420));  // edges inside
  EXPECT_FALSE(Hit(300, 300));
  EXPECT_FALSE(Hit(420.5f, 410));

  beyond->SetPosition(500, 500);
  EXPECT_FALSE(Hit(410, 410));
  EXPECT_TRUE(Hit(510, 510));
  beyond->SetSize(200, 20);
  EXPECT_TRUE(Hit(690, 510));
  // A move of the panel carries its children; its old place no longer holds.
  panel->SetPosition(0, 0);
  EXPECT_TRUE(Hit(410, 410));
  EXPECT_FALSE(Hit(690, 510));
  EXPECT_TRUE(Hit(50, 50));
}

TEST_F(ContainerHitBoxTest, ChildrenComingAndGoingChangeTheBox) {
  EXPECT_FALSE(Hit(605, 105));
  auto late = std::make_shared<HitLeaf>(600, 100, 10, 10);
  panel->AddChild(late);
  EXPECT_TRUE(Hit(605, 105));
  late->DetachFromParent();
  EXPECT_FALSE(Hit(605, 105));
  // A nested container's children count for the whole tree.
  auto nested = std::make_shared<HitBox>(110, 110, 10, 10);
  panel->AddChild(nested);
  EXPECT_FALSE(Hit(700, 50));
  nested->AddChild(std::make_shared<HitLeaf>(695, 45, 10, 10));
  EXPECT_TRUE(Hit(700, 50));
  EXPECT_TRUE(root->HitTestVisible(core::vec2(700, 50)));
}

TEST_F(ContainerHitBoxTest, ControlsAndModalChildrenAreAskedWhateverTheBox) {
  // Hit up to 50 beyond its rectangle: no box may stand in for the control's own test.
  panel->AddChild(std::make_shared<WideControl>(600, 300));
  EXPECT_TRUE(Hit(655, 355));
  EXPECT_FALSE(Hit(665, 355));

  // A modal container answers everywhere, far beyond any box.
  auto modal = std::make_shared<HitBox>(700, 500, 10, 10);
  auto other = std::make_shared<HitBox>(50, 50, 10, 10);
  root->AddChild(other);
  other->AddChild(modal);
  EXPECT_FALSE(other->HitTestVisible(core::vec2(300, 300)));
  modal->SetModal(true);
  EXPECT_TRUE(other->HitTestVisible(core::vec2(300, 300)));
  modal->SetModal(false);
  EXPECT_FALSE(other->HitTestVisible(core::vec2(300, 300)));
}

}  // namespace
}  // namespace zant::test
