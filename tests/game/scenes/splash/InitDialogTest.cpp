// The initialisation dialog on the headless engine: its fade-in, one start-up step a frame
// under the bar, the close one frame after the last step, and its looped sound through
// the recording audio, faded in and out and released only with the dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "controls/screen_fader.h"
#include "gui/controls/CGuiProgressBar.h"
#include "scenes/splash/init_dialog.h"
#include "support/GameFixture.h"
#include "support/SceneFrames.h"
#include "support/XmlText.h"

namespace zant::test {
namespace {

// One sixtieth has no exact binary value, so summed frame times drift slightly. The checks below
// therefore allow one frame either way when a fade is running.
constexpr float kFrame = 1.0f / 60.0f;
// It gives no range, so the 0 to 20 that the bar test expects cannot be read from this text.
constexpr const char* kBar =
    R"(<Control type="PROGRESSBAR" id="ID_PROGRESS" left="100" top="700" width="240" height="20"/>)";

// Matches part of a call, so a test can ask for a method without knowing the channel number in
// front or the arguments behind.
bool Contains(const std::vector<std::string>& calls, const std::string& part) {
  for (const std::string& call : calls)
    if (call.find(part) != std::string::npos) return true;
  return false;
}

class InitDialogTest : public GameEngineTest {
protected:
  // The sample list and its name in desc are set before StartEngine, and the recorder is attached
  // once the engine runs.
  void SetUp() override {
    files["Settings/samples.xml"] =
        R"(<ResourceScript><Sample alias="breeze" file="Sounds/breeze.wav" max_channels="1"/></ResourceScript>)";
    desc.resources.sounds.script = "Settings/samples.xml";
    StartEngine();
    audio = &RecordAudio();
  }

  // The attributes go unchanged inside the opening tag, so they must be complete name="value"
  // pairs. The dialog is given the address of the fixture's init, which outlives it because the
  // tests hold their dialogs in local variables.
  std::shared_ptr<CInitDialog> Make(const std::string& attributes, const std::string& controls = kBar) {
    return std::make_shared<CInitDialog>(
        XmlRoot(R"(<InitDialog id="init" left="0" top="0" width="1024" height="768" )" + attributes + ">" + controls +
                "</InitDialog>"),
        &init, nullptr);
  }

  // Opens the dialog and runs it frame by frame with the steps run so far, the bar's
  // target and whether the fader shows.
  std::vector<SceneFrame> Run(CInitDialog& dialog, int frames) {
    // May be null when a test passes no controls; the bar column then reads -1 instead of
    // dereferencing it.
    const std::shared_ptr<CGuiProgressBar> bar = dialog.FindWidget<CGuiProgressBar>("ID_PROGRESS");
    SceneFrameOptions options;
    // The tests read these by position: 0 is the number of steps run, 1 the rounded bar value, 2
    // the fader. A new column belongs at the end.
    options.columns = {{"steps", [this] { return static_cast<int>(init.steps.size()); }},
                       {"bar", [bar] { return bar ? static_cast<int>(std::lround(bar->GetValue())) : -1; }},
                       {"fader", [&dialog] { return dialog.GetFader()->IsVisible() ? 1 : 0; }}};
    dialog.Open();
    return RunSceneFrames(dialog, frames, kFrame, options);
  }

  CountingGameInit init;
  RecordingAudio* audio = nullptr;
};

// A fade time of 0 still expects a sound slide of 0.1 s, so the slide is a value of its own and
// not a copy of the fade time.
struct FadeCase {
  const char* fade_time;
  float slide;      // the sound's slides last this long
  int fade_frames;  // frames until the dialog is opened
};

TEST_F(InitDialogTest, OneStepAFrameFromTheFrameAfterTheFadeInThenTheCloseOneFrameLater) {
  // 0.3 s at 60 frames a second: the fader is clear in its 18th frame (±1 for rounding).
  for (const FadeCase& row : {FadeCase{"0.3", 0.3f, 18}, FadeCase{"0", 0.1f, 1}}) {
    SCOPED_TRACE(row.fade_time);
    // Assigned in place, so the address handed to the dialog stays the same while the recorded
    // steps start again from none.
    init = CountingGameInit();
    audio->Clear();
    std::shared_ptr<CInitDialog> dialog = Make(std::string(R"(sound="breeze" fade_time=")") + row.fade_time + "\"");
    std::vector<std::string> calls = audio->Take();
    EXPECT_FALSE(Contains(calls, "PlayChannel")) << "nothing plays before the opening";

    // 80 frames leave room to spare: the longer row needs about 18 for the fade-in, 22 up to the
    // close and 18 for the fade-out.
    const std::vector<SceneFrame> frames = Run(*dialog, 80);
    const std::string all = DescribeFrames(frames);
    const int opened = FirstFrame(frames, [](const SceneFrame& f) { return f.open_state == AWidget::Opened; });
    // Frame indices start at 0, so the 18th frame is index 17. Without a fade no time is summed,
    // and the match must be exact.
    EXPECT_NEAR(row.fade_frames - 1, opened, row.fade_frames > 1 ? 1 : 0) << all;
    // The first step in the frame after the opening, then exactly one a frame.
    for (int i = 0; i < 21; ++i) {
      const SceneFrame& frame = frames[static_cast<size_t>(opened + 1 + i)];
      EXPECT_EQ(i + 1, frame.columns[0]) << "frame " << opened + 1 + i << "\n" << all;
      EXPECT_EQ(i, frame.columns[1]) << "the bar shows the step just run\n" << all;
    }
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}), init.steps);
    const int closing = FirstFrame(frames, [](const SceneFrame& f) { return f.open_state == AWidget::Closing; });
    // With the opening at index 17, the 21 steps fill frames 18 to 38 and the close starts at 39.
    EXPECT_EQ(opened + 1 + 21, closing) << all;
    const int closed = FirstFrame(frames, [&](const SceneFrame& f) { return f.open_state == AWidget::Closed; });
    // Fatal on purpose: closed - 1 is used as an index further down, so a dialog that did not
    // close must end the test here.
    ASSERT_GT(closed, closing) << all;
    EXPECT_NEAR(closing + row.fade_frames, closed, row.fade_frames > 1 ? 1 : 0) << all;
    // Picks out the row without a fade, whose slide is 0.1.
    if (row.slide < 0.2f) {
      for (const SceneFrame& frame : frames) EXPECT_EQ(0, frame.columns[2]) << "the fader never shows\n" << all;
    } else {
      EXPECT_EQ(1, frames[0].columns[2]);
      EXPECT_EQ(0, frames[static_cast<size_t>(opened + 1)].columns[2]);
      EXPECT_EQ(1, frames[static_cast<size_t>(closed - 1)].columns[2]) << "it ends in black";
    }

    // The sample is loaded once; its channels are numbered across the rows.
    calls = audio->Take();
    const std::string channel = ChannelAnswered(calls, "Sounds/breeze.wav PlayChannel(0,loop,-201,-202,new)");
    ASSERT_FALSE(channel.empty()) << ::testing::PrintToString(calls);
    // %g prints the float 0.3f as 0.3, the form in which the recorder writes it.
    char open_slide[64], close_slide[64];
    std::snprintf(open_slide, sizeof open_slide, "%s Slide(%g,100,-101,-1)", channel.c_str(), row.slide);
    std::snprintf(close_slide, sizeof close_slide, "%s Slide(%g,0,-101,-1)", channel.c_str(), row.slide);
    // Comparing the whole list also proves that the channel got no stop or volume call between the
    // two slides.
    EXPECT_EQ((std::vector<std::string>{open_slide, close_slide}), CallsOf(calls, channel));
    // Silent, not stopped: the looped channel runs on until the dialog goes.
    EXPECT_TRUE(dialog->GetSoundChannel());
    // Drops the test's reference, which destroys the dialog. Take has emptied the record before,
    // so the release must be the one new call on this channel.
    dialog.reset();
    EXPECT_EQ((std::vector<std::string>{channel + " released"}), CallsOf(audio->Take(), channel));
  }
}

TEST_F(InitDialogTest, TheBarRangesOverTheStepsAndStartsEmpty) {
  const std::shared_ptr<CInitDialog> dialog = Make(R"(fade_time="0")");
  const std::shared_ptr<CGuiProgressBar> bar = dialog->FindWidget<CGuiProgressBar>("ID_PROGRESS");
  ASSERT_TRUE(bar);
  EXPECT_EQ(0.0f, bar->GetMin());
  // The maximum is the number of the last step, not the count of 21, so the value can equal the
  // step just run.
  EXPECT_EQ(20.0f, bar->GetMax());
  EXPECT_EQ(0.0f, bar->GetTarget());
  // Without a fade the steps take frames 1 to 21, so 30 are enough.
  Run(*dialog, 30);
  EXPECT_EQ(20.0f, bar->GetValue()) << "full after the last step";
}

TEST_F(InitDialogTest, WithoutABarOrASoundTheSameStepsRunSilently) {
  const std::shared_ptr<CInitDialog> dialog = Make(R"(sound="" fade_time="0.1")", "");
  EXPECT_FALSE(dialog->FindWidget<CGuiProgressBar>("ID_PROGRESS"));
  const std::vector<SceneFrame> frames = Run(*dialog, 60);
  EXPECT_EQ(21u, init.steps.size());
  EXPECT_EQ(AWidget::Closed, frames.back().open_state) << DescribeFrames(frames);
  EXPECT_FALSE(dialog->GetSoundChannel());
  const std::vector<std::string> calls = audio->Take();
  EXPECT_FALSE(Contains(calls, "PlayChannel")) << ::testing::PrintToString(calls);
}

TEST_F(InitDialogTest, ClosedAtOnceOnlyTheSoundSlidesOutBriefly) {
  const std::shared_ptr<CInitDialog> dialog = Make(R"(sound="breeze" fade_time="2")");
  dialog->Open();
  // Drops the play and the slide-in caused by Open, leaving just what CloseNow does.
  audio->Clear();
  dialog->CloseNow();
  // The slide takes 0.1 s although the fade time is 2, so closing at once does not wait for the
  // fade. The channel is ch1 because this test plays one sound on a fresh recorder.
  EXPECT_EQ((std::vector<std::string>{"ch1 Slide(0.1,0,-101,-1)"}), audio->Take());
}

struct BadTimeCase {
  const char* text;
  float used;
  bool warned;
};

TEST_F(InitDialogTest, ABadFadeTimeReadsAsTheDefaultOrZeroWithAWarning) {
  for (const BadTimeCase& row :
       {BadTimeCase{"nan", 0.1f, true}, BadTimeCase{"inf", 0.1f, true}, BadTimeCase{"-inf", 0.1f, true},
        BadTimeCase{"-0.5", 0.0f, true}, BadTimeCase{"0.5", 0.5f, false}}) {
    SCOPED_TRACE(row.text);
    const std::shared_ptr<CInitDialog> dialog = Make(std::string(R"(fade_time=")") + row.text + "\"");
    EXPECT_EQ(row.used, dialog->GetFadeTime());
    char line[96];
    std::snprintf(line, sizeof line, "Splash: bad time %s for fade_time; %g used.", row.text,
                  static_cast<double>(row.used));
    // The expected line contains the row's own text, so a warning logged for an earlier row cannot
    // satisfy this one. For the good value the same search must fail.
    EXPECT_EQ(row.warned, LogText().find(line) != std::string::npos) << line;
  }
  // Still a working dialog: the fade ends and the steps run.
  const std::shared_ptr<CInitDialog> dialog = Make(R"(fade_time="nan")");
  Run(*dialog, 80);
  EXPECT_EQ(21u, init.steps.size());
}

TEST_F(InitDialogTest, ASoundNameThatLeavesTheDataFolderIsRefusedAndPlaysNothing) {
  const std::shared_ptr<CInitDialog> dialog = Make(R"(sound="../outside.wav" fade_time="0")");
  dialog->Open();
  EXPECT_FALSE(dialog->GetSoundChannel());
  // The record is not cleared after Make, so a load attempted by the constructor would show here
  // too.
  EXPECT_TRUE(audio->Take().empty());
  EXPECT_NE(std::string::npos, LogText().find("Splash: file name refused: ../outside.wav."));
}

}  // namespace
}  // namespace zant::test
