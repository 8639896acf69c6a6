// The check box: completed clicks toggle and always notify, an abandoned press only
// plays its sound, SetChecked notifies only on a change, and the caption's place.
#include "ButtonFixture.h"
#include "gui/controls/CGuiCheckBox.h"
#include "objects/CLabel.h"
#include "objects/CSprite.h"

namespace zant::test {
namespace {

// Every test uses the "tick" kind loaded by the constructor: a 24x24 box with a 16x16 check placed
// 4 pixels in from its corner. Make returns null when the control is absent or of another type,
// hence the ASSERT_TRUE before each use.
class CheckBoxTest : public ButtonTest {
protected:
  CheckBoxTest() {
    LoadKinds(R"(<CheckBoxes><CheckBox kind="tick"><Box sprite="blue" width="24" height="24"/>)"
              R"(<Check sprite="green" width="16" height="16" offset="4 4"/>)"
              R"(<Sound hover="hover" pressed="press"/></CheckBox></CheckBoxes>)");
  }
  // Counts exact alias matches in the media recording. The list is not emptied between clicks, so
  // the result is a running total for the test.
  int Sounds(const std::string& alias) {
    return static_cast<int>(std::count(receivers.media.sounds.begin(), receivers.media.sounds.end(), alias));
  }
  // A press at (px, py) and a release at (rx, ry), a frame each.
  void Click(int px, int py, int rx, int ry) {
    // The pointer arrives with the button up, so the press is seen to begin on the control and not
    // to slide onto it. Press and Release only set the held state; the Frame after each delivers
    // it to the dialog.
    Frame(px, py);
    Press(0);
    Frame(px, py);
    Release(0);
    Frame(rx, ry);
  }
};

TEST_F(CheckBoxTest, CompletedClicksToggleAndNotifyEachTime) {
  auto box = Make<CGuiCheckBox>(R"(<Control type="CHECKBOX" id="C" left="100" top="100" kind="tick"/>)");
  ASSERT_TRUE(box);
  Click(110, 110, 110, 110);
  EXPECT_TRUE(box->IsChecked());
  Click(110, 110, 110, 110);
  EXPECT_FALSE(box->IsChecked());
  // The log also holds hover, press and click events, so the test counts the wanted entry and does
  // not compare the whole list.
  const std::vector<std::string> heard = receiver.Take();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "check_changed1:C"), 1);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "check_changed0:C"), 1);
  EXPECT_EQ(Sounds("press"), 2);
}

TEST_F(CheckBoxTest, PressLeaveReleaseOutsideChangesNothingButPlaysThePressSound) {
  auto box = Make<CGuiCheckBox>(R"(<Control type="CHECKBOX" id="C" left="100" top="100" kind="tick"/>)");
  ASSERT_TRUE(box);
  Click(110, 110, 300, 300);
  EXPECT_FALSE(box->IsChecked());
  const std::vector<std::string> heard = receiver.Take();
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "check_changed1:C"), 0);
  // The sound belongs to the press, not to the completed click, so the abandoned press still plays
  // it once.
  EXPECT_EQ(Sounds("press"), 1);
  EXPECT_EQ(Sounds("hover"), 1);
}

TEST_F(CheckBoxTest, SetCheckedNotifiesOnlyOnAChange) {
  auto box = Make<CGuiCheckBox>(R"(<Control type="CHECKBOX" id="C" left="100" top="100" kind="tick"/>)");
  ASSERT_TRUE(box);
  // A new box starts unchecked, so this asks for the state it already has.
  box->SetChecked(false);
  EXPECT_TRUE(receiver.Take().empty());
  box->SetChecked(true);
  box->SetChecked(true);
  EXPECT_EQ(receiver.Take(), std::vector<std::string>{"check_changed1:C"});
}

TEST_F(CheckBoxTest, BoundsCoverBoxAndCheckOnlyWithoutACaption) {
  auto box = Make<CGuiCheckBox>(R"(<Control type="CHECKBOX" id="C" left="100" top="100" kind="tick"/>)");
  ASSERT_TRUE(box);
  const core::rect bounds = box->GetBounds();
  // The check spans 104 to 120 on both axes, within the box's 100 to 124, so it adds nothing to
  // the union.
  EXPECT_EQ(bounds, core::rect(100, 100, 124, 124));
  // Moving keeps the check inside the box.
  box->SetPosition(200, 50);
  EXPECT_EQ(box->GetBounds(), core::rect(200, 50, 224, 74));
  EXPECT_FLOAT_EQ(box->GetCheck()->GetX(), 204.0f);
}

TEST_F(CheckBoxTest, CaptionSitsRightOfTheBoxCentredOnIt) {
  auto box = Make<CGuiCheckBox>(R"(<Control type="CHECKBOX" id="C" left="100" top="100" kind="tick">)"
                                R"(<Caption string="ok" offset="1 2"/></Control>)");
  ASSERT_TRUE(box);
  ASSERT_TRUE(box->GetCaption());
  const CLabel& caption = *box->GetCaption();
  // Box left 100, plus its width 24, a gap of 5 and the caption's own x offset 1, gives 130.
  EXPECT_FLOAT_EQ(caption.GetX(), 100.0f + 24.0f + 5.0f + 1.0f);
  // The middle of the box is 100 + 12 and the y offset adds 2, so the caption's centre is at 114
  // whatever height the font gives it.
  EXPECT_FLOAT_EQ(caption.GetY(), 100.0f + 2.0f + 12.0f - caption.GetHeight() / 2.0f);
  // The caption takes no hits.
  EXPECT_FALSE(box->ContainsPoint(caption.GetX() + 1.0f, caption.GetY() + 1.0f));
}

TEST_F(CheckBoxTest, InlineKindReadsTheNodeItself) {
  auto box = Make<CGuiCheckBox>(R"(<Control type="CHECKBOX" id="C" left="10" top="10">)"
                                R"(<Box sprite="red" width="30" height="30"/><Check sprite="green"/></Control>)");
  ASSERT_TRUE(box);
  ASSERT_TRUE(box->GetBox());
  EXPECT_FLOAT_EQ(box->GetBox()->GetWidth(), 30.0f);
  // A size of 0 takes the sprite's own.
  EXPECT_FLOAT_EQ(box->GetCheck()->GetWidth(), 16.0f);
  // The box runs from 10 to 40 on both axes, so 39 is inside and 41 outside.
  EXPECT_TRUE(box->ContainsPoint(39, 39));
  EXPECT_FALSE(box->ContainsPoint(41, 41));
}

}  // namespace
}  // namespace zant::test
