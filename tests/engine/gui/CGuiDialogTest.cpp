// The dialogs: loading controls and transitions from their element, the open/close state
// machine with transformers frame by frame, and where their events go.
#include "gui/CGuiDialogEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "RecordingWidgets.h"
#include "SwatchControl.h"
#include "core/picture.h"
#include "objects/CGfxTransformer.h"
#include "support/ScriptedInput.h"
#include "support/XmlText.h"

namespace zant::test {
namespace {

// Each hook into the shared journal; the per-frame lines are "render" and "post".
class JournalDialog : public CGuiDialogEx {
public:
  // Keeps a plain pointer to a journal it does not own, so the journal has to outlive the dialog.
  // No event receiver is passed.
  JournalDialog(const CXmlNode& node, OpenState state, std::vector<std::string>* journal)
      : CGuiDialogEx(node, nullptr, state), _journal(journal) {}

  // The overrides write their line and call no base version, so the state changes under test
  // cannot depend on what a hook does.
  void DoOpen() override { _journal->push_back("DoOpen"); }
  void OnOpened() override { _journal->push_back("OnOpened"); }
  void DoClose() override { _journal->push_back("DoClose"); }
  void OnClosed() override { _journal->push_back("OnClosed"); }
  void DoRender() override { _journal->push_back("render"); }
  void PostRender() override { _journal->push_back("post"); }

private:
  std::vector<std::string>* _journal;
};

// Segments of 6 frames (0.1 s).
const char* const kBoth = R"(<Transformation center="50 50"><TransformNode alpha_factor="0" frames_to_next="6"/>)"
                          R"(<TransformNode alpha_factor="1"/></Transformation>)";
// Serves opening only, while a plain Transformation as in kBoth serves both directions and is
// played backwards to close.
const char* const kOpening = R"(<OpeningTransformation><TransformNode alpha_factor="0" frames_to_next="6"/>)"
                             R"(<TransformNode alpha_factor="1"/></OpeningTransformation>)";
const char* const kClosing = R"(<ClosingTransformation><TransformNode alpha_factor="1" frames_to_next="6"/>)"
                             R"(<TransformNode alpha_factor="0"/></ClosingTransformation>)";
// A single keyframe has no segment to play. The dialog still passes through Opening and Closing,
// but the first frame ends them and no view is applied.
const char* const kShort = R"(<Transformation><TransformNode/></Transformation>)";

// Builds a dialog with one probe control, followed by the given transformation elements;
// attributes land in the dialog's own tag.
std::string DialogXml(const std::string& inner, const char* attributes = "") {
  return std::string(R"(<Dialog id="d" left="0" top="0" width="100" height="100" )") + attributes + ">" +
         R"(<Control type="PROBE" id="probe"/>)" + inner + "</Dialog>";
}

// Uses the state's number as an index, which needs the order Closed, Closing, Opening, Opened.
// Reordering the enum would give wrong letters without an error.
char StateLetter(AWidget::OpenState state) { return "CcoO"[state]; }

// One frame's lines keep the drawing order; checks the transformation brackets exactly the
// dialog's own drawing and its children.
void ExpectBracketed(const std::vector<std::string>& frame, const std::string& where) {
  const auto count = [&frame](const char* line) { return std::count(frame.begin(), frame.end(), line); };
  // A line that is missing gets the index past the end, so the checks that restore comes after
  // "children" and "post" also fail when one of them was not written.
  const auto index = [&frame](const char* line) { return std::find(frame.begin(), frame.end(), line) - frame.begin(); };
  // A frame without a transformation must not restore one either.
  if (count("apply") == 0) {
    EXPECT_EQ(0, count("restore")) << where;
    return;
  }
  EXPECT_EQ(1, count("apply")) << where;
  // Asserted because the order checks below mean nothing without exactly one restore.
  ASSERT_EQ(1, count("restore")) << where;
  EXPECT_LT(index("apply"), index("render")) << where;
  EXPECT_GT(index("restore"), index("children")) << where;
  EXPECT_GT(index("restore"), index("post")) << where;
}

TEST(CGuiDialogExTest, OpenCloseStateMachineWithTransformers) {
  struct Row {
    const char* name;
    std::string transformations;
    // The constructor's state, so a dialog that starts opened gets there without an opening
    // transition.
    bool start_opened;
    // open, close, frame, or dt=<seconds> for the frames that follow.
    std::vector<std::string> script;
    // The state after each step: C closed, c closing, o opening, O opened.
    std::string states;
    std::vector<std::string> hooks;
    // Frames drawn with a transformation. The frame that completes a transition is drawn without
    // one and does not count.
    int applies;
  };
  // With 0.045 s a frame, a 0.1 s segment stands at 0.045 and 0.09 and is passed in the third
  // frame: two applies, then the end state. Turning back keeps the progress: a close after one
  // frame starts from 0.045 and, at 0.02 a frame, goes to 0.025 and 0.005 and then past the start,
  // so three frames are enough. With separate transformers the opposite request is ignored until
  // the running one is done.
  const std::vector<Row> rows = {
      {"none", "", false, {"open", "frame", "close", "frame"}, "OOCC", {"DoOpen", "DoClose"}, 0},
      {"reversible open", kBoth, false, {"open", "frame", "frame", "frame"}, "oooO", {"DoOpen", "OnOpened"}, 2},
      {"reversible close", kBoth, true, {"close", "frame", "frame", "frame"}, "cccC", {"DoClose", "OnClosed"}, 2},
      {"close while opening turns back",
       kBoth,
       false,
       {"open", "frame", "close", "dt=0.02", "frame", "frame", "frame"},
       "oocccC",
       {"DoOpen", "OnOpened", "DoClose", "OnClosed"},
       3},
      {"open while closing turns back",
       kBoth,
       true,
       {"close", "frame", "open", "dt=0.02", "frame", "frame", "frame"},
       "ccoooO",
       {"DoClose", "OnClosed", "DoOpen", "OnOpened"},
       3},
      {"two transformers ignore the other request",
       std::string(kOpening) + kClosing,
       false,
       {"open", "frame", "close", "frame", "frame", "close", "frame", "open", "frame", "frame"},
       "ooooOcccc"
       "C",
       {"DoOpen", "OnOpened", "DoClose", "OnClosed"},
       4},
      {"only a closing transformer",
       kClosing,
       false,
       {"open", "close", "frame", "frame", "frame"},
       "OcccC",
       {"DoOpen", "DoClose", "OnClosed"},
       2},
      {"fewer than two keyframes",
       kShort,
       false,
       {"open", "frame", "close", "frame"},
       "oOcC",
       {"DoOpen", "OnOpened", "DoClose", "OnClosed"},
       0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DialogWorld world;
    // Does not divide 0.1 evenly, so no frame lands on the end of the segment where rounding would
    // decide the count.
    world.loop->frame_time = 0.045f;
    auto dialog = std::make_shared<JournalDialog>(XmlRoot(DialogXml(row.transformations)),
                                                  row.start_opened ? AWidget::Opened : AWidget::Closed, &world.journal);
    world.journal.clear();
    world.graphics.Take();
    std::string states;
    std::vector<std::string> hooks;
    int applies = 0;
    int frame_number = 0;
    // Takes out the drawing lines, which ExpectBracketed checks, and leaves the state hooks in the
    // order they ran over the whole script.
    const auto keep_hooks = [&hooks](const std::vector<std::string>& lines) {
      for (const std::string& line : lines)
        if (line != "render" && line != "post" && line != "children" && line != "apply" && line != "restore")
          hooks.push_back(line);
    };
    for (const std::string& step : row.script) {
      if (step.rfind("dt=", 0) == 0) {
        world.loop->frame_time = std::stof(step.substr(3));
        // A time step adds no letter to states, so the state string is shorter than the script by
        // the number of such steps.
        continue;
      }
      // Cleared for each step, so that the bracket check sees the lines of a single frame.
      world.journal.clear();
      if (step == "open") dialog->Open();
      if (step == "close") dialog->Close();
      if (step == "frame") {
        ++frame_number;
        // The same time goes to Update and to the loop, and Update comes before Render, as a
        // transition needs both in a frame.
        dialog->Update(world.loop->frame_time);
        dialog->Render();
        ExpectBracketed(world.journal, "frame " + std::to_string(frame_number));
        applies += static_cast<int>(std::count(world.journal.begin(), world.journal.end(), "apply"));
      }
      keep_hooks(world.journal);
      states += StateLetter(dialog->GetOpenState());
    }
    EXPECT_EQ(row.states, states);
    EXPECT_EQ(row.hooks, hooks);
    EXPECT_EQ(row.applies, applies);
  }
}

TEST(CGuiDialogExTest, ADialogThatIsNotDrawnDoesNotProgress) {
  DialogWorld world;
  world.loop->frame_time = 0.05f;
  CGuiDialogEx dialog(XmlRoot(DialogXml(kBoth)), nullptr, AWidget::Closed);
  dialog.Open();
  // Ten updates of 0.05 s are five times the length of the segment, yet the dialog stays in
  // Opening, since only drawing moves the transition on.
  for (int i = 0; i < 10; ++i) dialog.Update(0.05f);
  EXPECT_TRUE(dialog.IsOpening());
  // One drawn frame covers half of the segment. Had the updates been saved up, the opening would
  // end here.
  dialog.Render();
  EXPECT_TRUE(dialog.IsOpening());
}

// The loop leaves out frames while the picture stands still, and the transition only
// advances in a drawn frame: each update of a dialog in transition must move the picture.
TEST(CGuiDialogExTest, ADialogInTransitionMovesThePictureEachUpdate) {
  DialogWorld world;
  world.loop->frame_time = 0.05f;
  CGuiDialogEx dialog(XmlRoot(DialogXml(kBoth)), nullptr, AWidget::Closed);
  dialog.Open();
  // Only whether the number changes matters, not by how much.
  uint64_t before = core::picture::Version();
  dialog.Update(0.05f);
  EXPECT_NE(before, core::picture::Version()) << "opening";
  // Each pass has to draw: with Update alone the loop would never end.
  while (dialog.IsOpening()) {
    dialog.Update(0.05f);
    dialog.Render();
  }
  ASSERT_TRUE(dialog.IsOpened());
  before = core::picture::Version();
  dialog.Update(0.05f);
  // An opened dialog must leave the picture alone, or the loop could never leave out a frame.
  EXPECT_EQ(before, core::picture::Version()) << "opened and still";
  dialog.Close();
  before = core::picture::Version();
  dialog.Update(0.05f);
  EXPECT_NE(before, core::picture::Version()) << "closing";
}

TEST(CGuiDialogExTest, AChildClosingTheDialogWhileDrawnStillRestoresTheView) {
  DialogWorld world;
  world.loop->frame_time = 0.02f;
  class Closer : public CGuiDialogEx {
  public:
    using CGuiDialogEx::CGuiDialogEx;
    // Runs after the view was applied and before the children are drawn, so the state changes in
    // the middle of a frame.
    void DoRender() override {
      if (close_now) CloseNow();
    }
    bool close_now = false;
  };
  auto dialog = std::make_shared<Closer>(XmlRoot(DialogXml(kBoth)), nullptr, AWidget::Closed);
  dialog->Open();
  // Set after Open() and before the only Render, so the close happens in a transformed frame.
  dialog->close_now = true;
  world.journal.clear();
  dialog->Render();
  EXPECT_FALSE(dialog->IsVisible());
  // The children are still drawn and the view is still restored after the close. A Render that
  // looked at the new state before restoring would leave the transformation on for whatever is
  // drawn next.
  EXPECT_EQ((std::vector<std::string>{"apply", "children", "restore"}), world.journal);
}

TEST(CGuiDialogExTest, ClosingWithNoTransformerInUseCompletes) {
  DialogWorld world;
  world.loop->frame_time = 0.02f;
  CGuiDialogEx dialog(XmlRoot(DialogXml(kBoth)), nullptr, AWidget::Opened);
  dialog.Close();
  ASSERT_TRUE(dialog.IsClosing());
  // Game code turns the transition into a one-way one mid-close.
  dialog.SetReversibleTransformation(false);
  // The one-way setting leaves the closing without a transformer, so this single frame has to
  // complete it; waiting for one would keep the dialog in Closing for good.
  dialog.Render();
  EXPECT_FALSE(dialog.IsVisible());
}

// Close is hidden by the extended dialog and not overridden, so the type it is called through
// decides which version runs. Only the dialog's own one completes the opening with OnOpened before
// DoClose; code that holds an AWidget skips that step.
TEST(CGuiDialogExTest, OnlyTheExtendedCloseCompletesTheOpeningFirst) {
  for (bool extended : {false, true}) {
    SCOPED_TRACE(extended ? "extended" : "through AWidget&");
    DialogWorld world;
    world.loop->frame_time = 0.02f;
    JournalDialog dialog(XmlRoot(DialogXml(kBoth)), AWidget::Closed, &world.journal);
    dialog.Open();
    // Drops the DoOpen line, so that only the hooks of the close are compared.
    world.journal.clear();
    if (extended) {
      dialog.Close();
    } else {
      static_cast<AWidget&>(dialog).Close();
    }
    EXPECT_TRUE(dialog.IsClosing());
    const std::vector<std::string> hooks =
        extended ? std::vector<std::string>{"OnOpened", "DoClose"} : std::vector<std::string>{"DoClose"};
    EXPECT_EQ(hooks, world.journal);
  }
}

TEST(CGuiDialogExTest, CreateOpeningTransformationCopiesTheSource) {
  DialogWorld world;
  CGuiDialogEx dialog(XmlRoot(DialogXml("")), nullptr, AWidget::Closed);
  EXPECT_EQ(nullptr, dialog.GetOpeningTransformation());
  CGfxTransformer source(XmlRoot(kBoth));
  // The returned pointer is the one the dialog uses from now on, so changes made through it reach
  // the dialog. It holds both keyframes of kBoth.
  auto made = dialog.CreateOpeningTransformation(source);
  EXPECT_EQ(made, dialog.GetOpeningTransformation());
  EXPECT_EQ(2u, made->GetNodes().size());
  // Called without a source it gives a transformation with no keyframes, to be filled by the
  // caller.
  EXPECT_TRUE(dialog.CreateOpeningTransformation()->GetNodes().empty());
}

// A dialog constructed Opened stays open whatever the attribute says, unlike a plain widget, which
// visible="0" closes. Constructed Closed, it follows the attribute.
TEST(CGuiDialogTest, StartsOpenedWhenAskedWhateverVisibleSays) {
  DialogWorld world;
  CGuiDialog opened(XmlRoot(DialogXml("", R"(visible="false")")), nullptr, AWidget::Opened);
  EXPECT_TRUE(opened.IsOpened());
  CGuiDialog hidden(XmlRoot(DialogXml("", R"(visible="false")")), nullptr, AWidget::Closed);
  EXPECT_FALSE(hidden.IsVisible());
  CGuiDialog shown(XmlRoot(DialogXml("", R"(visible="true")")), nullptr, AWidget::Closed);
  EXPECT_TRUE(shown.IsOpened());
}

TEST(CGuiDialogTest, LoadsItsOwnControlsAndTransformationsOnly) {
  DialogWorld world;
  // Only direct children count: p sits in a Page and is not loaded, and the transformation inside
  // b is not taken for the dialog's own. The unknown type is skipped with one warning and does not
  // stop b, which follows it.
  CGuiDialogEx dialog(XmlRoot(R"(<Dialog width="100" height="100">)"
                              R"(<Control type="PROBE" id="a"/><Control type="NOPE" id="x"/>)"
                              R"(<Control type="PROBE" id="b"><Transformation><TransformNode/><TransformNode/>)"
                              R"(</Transformation></Control>)"
                              R"(<Page><Control type="PROBE" id="p"/></Page></Dialog>)"),
                      nullptr, AWidget::Closed);
  EXPECT_TRUE(dialog.AreControlsLoaded());
  EXPECT_EQ(2u, dialog.GetChildCount());
  EXPECT_NE(nullptr, dialog.FindWidget("a"));
  EXPECT_NE(nullptr, dialog.FindWidget("b"));
  EXPECT_EQ(nullptr, dialog.FindWidget("p"));
  EXPECT_EQ(nullptr, dialog.GetOpeningTransformation());
  EXPECT_EQ((std::vector<std::string>{"Error: unknown control type: NOPE"}), world.log->Lines("Warning"));
  dialog.RemoveAllControls();
  // Removing the controls also resets the loaded flag, so the dialog does not pass for one that
  // has controls.
  EXPECT_FALSE(dialog.AreControlsLoaded());
  EXPECT_EQ(0u, dialog.GetChildCount());
}

// Writes what it hears as "<what>:<control id>" or "dialog click", "dialog button N".
class RecordingReceiver : public IGuiEventReceiver {
public:
  void OnDialogClick(CGuiDialog*) override { heard.push_back("dialog click"); }
  // The left button arrives as OnDialogClick; this one carries the number of the button, 1 for the
  // right one in the test below.
  void OnDialogButtonClick(CGuiDialog*, int button) override {
    heard.push_back("dialog button " + std::to_string(button));
  }
  void OnMouseEnter(AWidget* w) override { heard.push_back("enter:" + w->GetId()); }
  void OnMouseLeave(AWidget* w) override { heard.push_back("leave:" + w->GetId()); }
  void OnMouseHold(AWidget* w) override { heard.push_back("hold:" + w->GetId()); }
  void OnClick(AWidget* w) override { heard.push_back("click:" + w->GetId()); }
  std::vector<std::string> heard;
};

// Positions are absolute, also for the control: the dialog covers 100 to 400 by 100 to 300 and A
// covers 120 to 160 both ways. So 130,130 is over A, 300,250 over the dialog alone and 700,500
// outside both.
const char* const kSwatchDialog = R"(<Dialog id="d" left="100" top="100" width="300" height="200" visible="1">)"
                                  R"(<Control type="SWATCH" id="A" left="120" top="120" width="40" height="40"/>)"
                                  R"(</Dialog>)";

// A root the size of the screen with one dialog, fed a scripted input frame at a time.
class DialogInputTest : public ::testing::Test {
protected:
  // Returns the pointer with its own type, so a test can create a dialog, join it to the root and
  // keep it in one statement.
  template <class D>
  std::shared_ptr<D> Add(std::shared_ptr<D> dialog) {
    root->AddChild(dialog);
    return dialog;
  }
  // The pointer moves before the input frame is taken, and the root handles the input before it
  // updates. In another order a test would see the position of the frame before.
  void Frame(int x, int y, float dt = 0.1f) {
    input.MoveTo(x, y);
    input.Frame();
    root->ProcessInput(dt);
    root->Update(dt);
  }
  // Takes two frames in the same place, since the press and the release each need a frame of their
  // own.
  void Click(int x, int y, int button) {
    input.Hold(button);
    Frame(x, y);
    input.Hold(button, false);
    Frame(x, y);
  }

  DialogWorld world;
  ScriptedInput input;
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  std::shared_ptr<TestContainer> root = MakeAt<TestContainer>(journal, "root", 2, 1, 0, 0, 800, 600);
};

TEST_F(DialogInputTest, AnOuterReceiverHearsTheControlsAndTheDialog) {
  RecordingReceiver outer;
  Add(std::make_shared<CGuiDialog>(XmlRoot(kSwatchDialog), &outer, AWidget::Closed));
  Frame(130, 130);
  // Seven more frames of 0.1 s pass the 0.6 s a plain widget waits for a hold. The hold is heard
  // once, although the pointer stays on.
  for (int i = 0; i < 7; ++i) Frame(130, 130);
  Frame(300, 250);
  Click(300, 250, 0);
  Click(300, 250, 1);
  EXPECT_EQ((std::vector<std::string>{"enter:A", "hold:A", "leave:A", "dialog click", "dialog button 1"}), outer.heard);
}

// Two functions share the name: the one without arguments tells the dialog that the mouse left it,
// the one with a widget reports a control that was left. Overriding one hides the other by name,
// which the using declarations prevent.
TEST_F(DialogInputTest, WidgetHookAndReceiverOperationAreOverriddenApart) {
  class WidgetHookDialog : public CGuiDialog {
  public:
    using CGuiDialog::CGuiDialog;
    using CGuiDialog::OnMouseLeave;
    void OnMouseLeave() override { ++widget_leaves; }
    int widget_leaves = 0;
  };
  class ReceiverHookDialog : public CGuiDialog {
  public:
    using CGuiDialog::CGuiDialog;
    using CGuiDialog::OnMouseLeave;
    void OnMouseLeave(AWidget* control) override {
      left.push_back(control->GetId());
      // Passes the event on, so the dialog's own handling still takes place.
      CGuiDialog::OnMouseLeave(control);
    }
    std::vector<std::string> left;
  };
  auto widget_hook = Add(std::make_shared<WidgetHookDialog>(XmlRoot(kSwatchDialog), nullptr, AWidget::Closed));
  Frame(130, 130);
  Frame(700, 500);
  // Going from A straight out leaves both A and the dialog, but only the dialog's own leave is
  // counted here.
  EXPECT_EQ(1, widget_hook->widget_leaves);
  // The next dialog takes the same place, so this one has to go first or both would lie under the
  // pointer.
  widget_hook->DetachFromParent();

  auto receiver_hook = Add(std::make_shared<ReceiverHookDialog>(XmlRoot(kSwatchDialog), nullptr, AWidget::Closed));
  Frame(130, 130);
  Frame(300, 250);
  Frame(700, 500);
  // The step to 300,250 leaves A and the step to 700,500 leaves the dialog. Only A is listed, so
  // the dialog's own leave does not arrive through the receiver function.
  EXPECT_EQ((std::vector<std::string>{"A"}), receiver_hook->left);
}

}  // namespace
}  // namespace zant::test
