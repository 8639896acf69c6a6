// The hinter inside a dialog with the demo's SWATCH controls: which hint shows, how it
// closes when the pointer leaves, and when it is dropped.
#include "gui/CGuiHinter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "RecordingWidgets.h"
#include "SwatchControl.h"
#include "gui/CGuiDialogEx.h"
#include "objects/CGfxTransformer.h"
#include "support/ScriptedInput.h"
#include "support/XmlText.h"

namespace zant::test {
namespace {

// Hints: A reversible (twice, the second to be ignored), B with an opening and a closing
// transition, C with an opening transition only, D with none.
const char* const kHintDialog =
    R"(<Dialog id="d" left="0" top="0" width="400" height="300" visible="1">)"
    R"(<Control type="SWATCH" id="A" left="10" top="10" width="40" height="40"/>)"
    R"(<Control type="SWATCH" id="B" left="100" top="10" width="40" height="40"/>)"
    R"(<Control type="SWATCH" id="C" left="200" top="10" width="40" height="40"/>)"
    R"(<Control type="SWATCH" id="D" left="300" top="10" width="40" height="40"/>)"
    R"(<Hint control_id="A" id="first" left="10" top="60" width="80" height="20">)"
    R"(<Transformation><TransformNode alpha_factor="0" frames_to_next="6"/><TransformNode/></Transformation></Hint>)"
    R"(<Hint control_id="A" id="second"/>)"
    R"(<Hint control_id="B" id="b"><OpeningTransformation><TransformNode frames_to_next="6"/><TransformNode/>)"
    R"(</OpeningTransformation><ClosingTransformation><TransformNode frames_to_next="6"/><TransformNode/>)"
    R"(</ClosingTransformation></Hint>)"
    R"(<Hint control_id="C" id="c"><OpeningTransformation><TransformNode frames_to_next="6"/><TransformNode/>)"
    R"(</OpeningTransformation></Hint>)"
    R"(<Hint control_id="D" id="d"/>)"
    R"(<Hint id="nameless"/>)"
    R"(</Dialog>)";

// Keeps a record of what the hinter tells its dialog. Shown hints are noted as control=hint, for
// example A=first, and each update of a hint adds one to the count. A name in switch_to makes the
// next update show another hint from inside the callback.
class ListeningDialog : public CGuiDialog {
public:
  using CGuiDialog::CGuiDialog;
  void OnHintShown(const std::string& control_id, std::shared_ptr<CGuiDialogEx> hint) override {
    shown.push_back(control_id + "=" + hint->GetId());
  }
  void OnHintUpdate(std::shared_ptr<CGuiDialogEx> hint, float) override {
    ++updates;
    if (!switch_to.empty()) {
      // The name is copied and cleared before ShowHint runs, so the switch happens once and a
      // later update only counts.
      const std::string next = switch_to;
      switch_to.clear();
      // Replaces the hint being updated.
      GetHinter().ShowHint(next);
    }
    (void)hint;
  }
  std::vector<std::string> shown;
  int updates = 0;
  std::string switch_to;
};

class HinterTest : public ::testing::Test {
protected:
  HinterTest() { world.loop->frame_time = 0.02f; }

  std::shared_ptr<ListeningDialog> MakeDialog() {
    return std::make_shared<ListeningDialog>(XmlRoot(kHintDialog), nullptr, AWidget::Closed);
  }
  AWidget* Control(CGuiDialog& dialog, const char* id) { return dialog.GetWidget(id).get(); }
  void Frame(CGuiDialog& dialog) {
    dialog.Update(world.loop->frame_time);
    dialog.Render();
  }

  DialogWorld world;
};

TEST_F(HinterTest, TheFirstHintOfAControlIsUsedAndAMissingIdIsEmpty) {
  auto dialog = MakeDialog();
  // Calling the hook directly stands for a finished rest of the pointer, so no input or hold delay
  // is involved.
  dialog->OnMouseHold(Control(*dialog, "A"));
  ASSERT_NE(nullptr, dialog->GetHinter().GetHint());
  EXPECT_EQ("first", dialog->GetHinter().GetHint()->GetId());
  // The hint with id nameless has no control_id and is filed under the empty string, which is why
  // this lookup succeeds.
  EXPECT_TRUE(dialog->GetHinter().HasHintFor(""));
  // A control without a hint leaves the current hint in place.
  dialog->GetHinter().ShowHint("nothing");
  EXPECT_EQ("first", dialog->GetHinter().GetHint()->GetId());
}

TEST_F(HinterTest, AnotherHintDropsTheOpeningOneAtOnce) {
  auto dialog = MakeDialog();
  dialog->OnMouseHold(Control(*dialog, "A"));
  // A weak pointer, because a shared one held here would keep the hint alive and expired() could
  // not turn true.
  std::weak_ptr<CGuiDialogEx> first = dialog->GetHinter().GetHint();
  ASSERT_TRUE(first.lock()->IsOpening());
  Frame(*dialog);
  dialog->OnMouseHold(Control(*dialog, "B"));
  // Expired means the hinter let go of A's hint at once instead of letting it close first.
  EXPECT_TRUE(first.expired());
  EXPECT_EQ("b", dialog->GetHinter().GetHint()->GetId());
  EXPECT_TRUE(dialog->GetHinter().GetHint()->IsOpening());
  EXPECT_EQ((std::vector<std::string>{"A=first", "B=b"}), dialog->shown);
}

TEST_F(HinterTest, LeavingClosesTheHintByItsKindOfTransition) {
  // State expected right after the pointer leaves, one frame into the hint. Both flags can be
  // true: B's closing transition starts while its opening one is still playing.
  struct Row {
    const char* control;
    AWidget::OpenState after_leave;
    bool opening_playing;
    bool closing_playing;
  };
  const std::vector<Row> rows = {
      // The reversible opening completes and turns back.
      {"A", AWidget::Closing, true, false},
      // Not completed: the closing transition plays.
      {"B", AWidget::Closing, true, true},
      // Not completed: without a closing transition it closes at once.
      {"C", AWidget::Closed, true, false},
      {"D", AWidget::Closed, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.control);
    auto dialog = MakeDialog();
    dialog->OnMouseHold(Control(*dialog, row.control));
    Frame(*dialog);
    // Held as a shared pointer so the hint can still be read after the leave.
    std::shared_ptr<CGuiDialogEx> hint = dialog->GetHinter().GetHint();
    ASSERT_NE(nullptr, hint);
    dialog->OnMouseLeave(Control(*dialog, row.control));
    EXPECT_EQ(row.after_leave, hint->GetOpenState());
    const auto& opening = hint->GetOpeningTransformation();
    const auto& closing = hint->GetClosingTransformation();
    // D has no transition, so the pointer test comes first and a missing one counts as not
    // playing.
    EXPECT_EQ(row.opening_playing, opening && opening->IsPlaying());
    EXPECT_EQ(row.closing_playing, closing && closing->IsPlaying());
  }
}

TEST_F(HinterTest, AClosedHintIsDroppedAtTheNextUpdateWithoutAnotherCall) {
  auto dialog = MakeDialog();
  CGuiHinter& hinter = dialog->GetHinter();
  EXPECT_TRUE(hinter.Update(0.02f));
  dialog->OnMouseHold(Control(*dialog, "D"));
  EXPECT_TRUE(hinter.Update(0.02f));
  EXPECT_EQ(1, dialog->updates);
  dialog->OnMouseLeave(Control(*dialog, "D"));
  // The leave closes D's hint at once, but the hinter keeps it until its next update, which drops
  // it without telling the listener: the count stays at 1.
  EXPECT_NE(nullptr, hinter.GetHint());
  EXPECT_TRUE(hinter.Update(0.02f));
  EXPECT_EQ(nullptr, hinter.GetHint());
  EXPECT_EQ(1, dialog->updates);
}

TEST_F(HinterTest, AListenerMayShowAnotherHintWhileTheCurrentOneUpdates) {
  auto dialog = MakeDialog();
  dialog->OnMouseHold(Control(*dialog, "A"));
  dialog->switch_to = "D";
  std::weak_ptr<CGuiDialogEx> first = dialog->GetHinter().GetHint();
  // A's hint is replaced in the middle of its own update, so the hinter must not count on it still
  // being the current one after the callback returns.
  Frame(*dialog);
  EXPECT_TRUE(first.expired());
  EXPECT_EQ("d", dialog->GetHinter().GetHint()->GetId());
  // A second frame runs with the new hint in place; switch_to is empty by now, so nothing is
  // replaced again.
  Frame(*dialog);
}

TEST_F(HinterTest, TheHintDrawsOverTheDialogAndOutsideItsTransformation) {
  // The 12 characters replaced are visible="1"> in the Dialog tag, so the dialog gets a transition
  // of its own while its controls and hints stay as they were.
  auto dialog = std::make_shared<CGuiDialogEx>(
      XmlRoot(std::string(kHintDialog)
                  .replace(std::string(kHintDialog).find("visible=\"1\">"), 12,
                           R"(visible="0"><Transformation><TransformNode frames_to_next="6"/>)"
                           R"(<TransformNode/></Transformation>)")),
      nullptr, AWidget::Closed);
  dialog->Open();
  dialog->OnMouseHold(dialog->GetWidget("A").get());
  world.journal.clear();
  dialog->Update(0.02f);
  dialog->Render();
  // The dialog's bracket, then the hint's own.
  EXPECT_EQ((std::vector<std::string>{"apply", "restore", "apply", "restore"}), world.journal);
}

// Hold the pointer on A through the root's input until the hint shows, then close the
// dialog: the root's next input step makes A leave, which closes the hint.
TEST_F(HinterTest, ClosingTheDialogClosesItsHintAtTheParentsNextInputStep) {
  ScriptedInput input;
  auto journal = std::make_shared<Journal>();
  auto root = MakeAt<TestContainer>(journal, "root", 2, 1, 0, 0, 800, 600);
  auto dialog = MakeDialog();
  root->AddChild(dialog);
  const auto frame = [&](int x, int y) {
    input.MoveTo(x, y);
    input.Frame();
    root->ProcessInput(0.1f);
    root->Update(0.1f);
    root->Render();
  };
  // (20, 20) lies on A, which spans 10 to 50 both ways. Eight frames of 0.1 rest the pointer for
  // 0.8, and the single entry in the record shows that the hint came up once.
  for (int i = 0; i < 8; ++i) frame(20, 20);
  ASSERT_EQ((std::vector<std::string>{"A=first"}), dialog->shown);
  std::shared_ptr<CGuiDialogEx> hint = dialog->GetHinter().GetHint();
  for (int i = 0; i < 8; ++i) frame(20, 20);
  ASSERT_TRUE(hint->IsOpened());
  dialog->Close();
  // Closing the dialog leaves the hint open for now. The pointer does not move in the next frame,
  // so the hint's closing comes from the closed dialog and not from a move.
  EXPECT_TRUE(hint->IsOpened());
  frame(20, 20);
  EXPECT_TRUE(hint->IsClosing());
}

}  // namespace
}  // namespace zant::test
