// The splash dialog on the headless engine over a data folder of generated pictures and
// clips: which items show and in which controls, how long they stand, what a click skips,
// the item's sound through the recording audio, and the names it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TestVideo.h"
#include "controls/screen_fader.h"
#include "gui/controls/CGuiImage.h"
#include "gui/controls/CGuiVideo.h"
#include "kernel/ITexture.h"
#include "objects/CSprite.h"
#include "scenes/splash/splash_dialog.h"
#include "support/GameFixture.h"
#include "support/SceneFrames.h"
#include "support/TestImages.h"
#include "support/XmlText.h"

namespace zant::test {
namespace {

// A power of two, so that fades and durations come out in whole frames.
constexpr float kStep = 1.0f / 64.0f;
// Relative to the data folder. Make writes the list here and passes the same name to the dialog as
// its script.
constexpr const char* kItemList = "Settings/Scenes/Splash/splashes.xml";

// Copies by iterators, so zero bytes inside a picture or clip do not cut the string short.
std::string Bytes(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A failure to build the clip is reported but does not stop the caller, which then goes on with an
// empty string.
std::string Clip() {
  tools::TestVideoDesc clip;
  clip.width = 32;
  clip.height = 16;
  std::string why;
  const std::vector<uint8_t> bytes = tools::MakeTestVideo(clip, &why);
  EXPECT_FALSE(bytes.empty()) << why;
  return Bytes(bytes);
}

// The channel a sample's PlayChannel answered, empty when none played.
std::string PlayedChannel(const std::vector<std::string>& calls, const std::string& file) {
  // Matches the whole argument list, so a sound started as a loop, as the initialisation dialog's
  // is, would not be found.
  return ChannelAnswered(calls, file + " PlayChannel(-200,once,-201,-202,new)");
}

class SplashDialogTest : public GameEngineTest {
protected:
  // Generated files and resource names are all in place before StartEngine; the recorder follows
  // it.
  void SetUp() override {
    files["Textures/frame.png"] = Bytes(EncodePng(BgraImage::Pattern(4, 4)));
    files["Settings/graphics.xml"] = R"(<ResourceScript><Texture alias="frame" file="Textures/frame.png">)"
                                     R"(<Sprite alias="splash_frame" rect="0 0 4 4"/></Texture></ResourceScript>)";
    desc.resources.textures.script = "Settings/graphics.xml";
    desc.resources.sprites.script = "Settings/graphics.xml";
    // 192 rows are not a power of two, so the texture has to be padded to 256. The padding test
    // depends on this size.
    files["Pictures/two.png"] = Bytes(EncodePng(BgraImage::TwoColours(512, 192, 96, 0xFF2040C0u, 0xFFE0A020u)));
    // It begins with the genuine PNG signature, so the failure comes from decoding and not from an
    // unknown file type.
    files["Pictures/broken.png"] = "\x89PNG\r\n\x1a\n not a picture";
    files["Video/placeholder.ogv"] = Clip();
    files["Video/clip.ogv"] = Clip();
    // Starts with the Ogg page marker but holds no stream, so opening it has to fail.
    files["Video/broken.ogv"] = "OggS but no stream";
    StartEngine();
    audio = &RecordAudio();
    // A good picture right beside the data folder, reachable as ../outside.png. Without it, the
    // refusal test could pass merely because the file was missing.
    outside = (std::filesystem::path(data.Path()).parent_path() / "outside.png").string();
    // Overwriting lets the setup succeed when an interrupted run has left its copy behind;
    // copy_file would otherwise throw.
    std::filesystem::copy_file(data.Path() + "/Pictures/two.png", outside,
                               std::filesystem::copy_options::overwrite_existing);
  }
  void TearDown() override {
    dialog.reset();
    // The copy lies outside the data folder, so it is removed here by name.
    std::filesystem::remove(outside);
    GameEngineTest::TearDown();
  }

  // The dialog over a list of `items`; `attributes` and `controls` replace the defaults.
  void Make(const std::string& items, const std::string& attributes = R"(fade_time="0.25" duration="0.5")",
            const std::string& controls = kControls) {
    // Written before the dialog is built, since the constructor reads the list. A second Make in
    // the same test replaces the file.
    data.WriteFile(kItemList, "<Splashes>" + items + "</Splashes>");
    // The new dialog is built before the assignment lets go of the old one, so the old one's sound
    // may be released during Make. Tests that call Make in a loop clear the audio record
    // afterwards.
    dialog = std::make_shared<CSplashDialog>(
        XmlRoot(R"(<SplashDialog id="splash" left="0" top="0" width="1024" height="768" script=")" +
                std::string(kItemList) + "\" " + attributes + ">" + controls + "</SplashDialog>"),
        nullptr);
    // Looked up again for each dialog; both are null when the given controls lack them, which is
    // why the columns below test the pointer first.
    image = dialog->FindWidget<CGuiImage>("ID_IMAGE");
    video = dialog->FindWidget<CGuiVideo>("ID_VIDEO");
  }

  // Shows the item and runs it, with columns: the picture open, the video open, the fader
  // shown, the video playing.
  std::vector<SceneFrame> Show(int index, int frames, const std::function<void(int)>& before_frame = {}) {
    SceneFrameOptions options;
    // Read by position in the tests: 0 picture, 1 video, 2 fader, 3 playing.
    options.columns = {{"image", [this] { return image && image->IsVisible() ? 1 : 0; }},
                       {"video", [this] { return video && video->IsVisible() ? 1 : 0; }},
                       {"fader", [this] { return dialog->GetFader()->IsVisible() ? 1 : 0; }},
                       {"playing", [this] { return video && video->IsPlaying() ? 1 : 0; }}};
    options.before_frame = before_frame;
    // The item is shown before the first frame runs, so frame 0 already includes one step of its
    // fade-in.
    dialog->ShowSplash(index);
    return RunSceneFrames(*dialog, frames, kStep, options);
  }

  static int Count(const std::vector<SceneFrame>& frames, int open_state) {
    int count = 0;
    for (const SceneFrame& frame : frames) count += frame.open_state == open_state ? 1 : 0;
    return count;
  }

  // The image control is 256 high, like the padded texture and unlike the 192 rows of the picture.
  // The video control has a placeholder clip of its own, so it works before an item supplies one.
  static constexpr const char* kControls =
      R"(<Control type="IMAGE" id="ID_IMAGE" sprite="splash_frame" left="0" top="0" width="512" height="256"/>)"
      R"(<Control type="VIDEO" id="ID_VIDEO" video="Video/placeholder.ogv" left="600" top="0" width="32" height="16"/>)";

  RecordingAudio* audio = nullptr;
  std::string outside;
  std::shared_ptr<CSplashDialog> dialog;
  std::shared_ptr<CGuiImage> image;
  std::shared_ptr<CGuiVideo> video;
};

// The two flags name the controls expected to open. Both false means the item is skipped as a
// whole, sound included.
struct ItemCase {
  const char* name;
  std::string item;
  bool image;
  bool video;
};

// Files that are missing or cannot be read must behave just like an item that names none. The
// times are Make's defaults: a fade of 0.25 s and a duration of 0.5 s, or 16 and 32 frames.
TEST_F(SplashDialogTest, AnItemShowsWhatItsControlsCanShowAndStandsFadePlusDurationPlusFade) {
  const std::string sound = R"(<Sound file="Sounds/logo.wav"/>)";
  const std::vector<ItemCase> rows = {
      {"picture", R"(<Image file="Pictures/two.png"/>)", true, false},
      {"video", R"(<Video file="Video/clip.ogv"/>)", false, true},
      {"both", R"(<Image file="Pictures/two.png"/><Video file="Video/clip.ogv"/>)", true, true},
      {"neither", "", false, false},
      {"missing picture", R"(<Image file="Pictures/none.png"/>)", false, false},
      {"picture that does not decode", R"(<Image file="Pictures/broken.png"/>)", false, false},
      {"clip that does not open", R"(<Video file="Video/broken.ogv"/>)", false, false},
      {"missing clip", R"(<Video file="Video/none.ogv"/>)", false, false},
  };
  for (const ItemCase& row : rows) {
    SCOPED_TRACE(row.name);
    Make("<Splash>" + row.item + sound + "</Splash>");
    // Removes what the previous row's dialog did on its way out, so the empty-record check sees
    // this row alone.
    audio->Clear();
    const std::vector<SceneFrame> frames = Show(0, 80);
    const std::string all = DescribeFrames(frames);
    const std::vector<std::string> calls = audio->Take();
    if (!row.image && !row.video) {
      EXPECT_EQ(0, 80 - Count(frames, AWidget::Closed)) << "the dialog stays closed\n" << all;
      EXPECT_TRUE(calls.empty()) << "its sound does not play: " << ::testing::PrintToString(calls);
      EXPECT_FALSE(image->IsVisible());
      EXPECT_FALSE(video->IsVisible());
      continue;
    }
    // 16 frames of fade-in, 32 counted, 16 of fade-out: closed in the 64th frame.
    EXPECT_EQ(16 + 32 + 15, FirstFrame(frames, [](const SceneFrame& f) { return f.open_state == AWidget::Closed; }))
        << all;
    // The item opens at index 15 and starts closing at 47, which gives 32 frames open.
    EXPECT_EQ(32, Count(frames, AWidget::Opened)) << all;
    // Frame 20 lies after the opening at 15 and well before the close at 47, so a control that
    // belongs to the item must be showing.
    EXPECT_EQ(row.image ? 1 : 0, frames[20].columns[0]) << all;
    EXPECT_EQ(row.video ? 1 : 0, frames[20].columns[1]) << all;
    const std::string channel = PlayedChannel(calls, "Sounds/logo.wav");
    ASSERT_FALSE(channel.empty()) << ::testing::PrintToString(calls);
    // The volume is set to 0 before the slide, so the sound starts silent. Both slides last as
    // long as the fade, and the exact list rules out a stop.
    EXPECT_EQ((std::vector<std::string>{channel + " SetVolume(0)", channel + " Slide(0.25,100,-101,-1)",
                                        channel + " Slide(0.25,0,-101,-1)"}),
              CallsOf(calls, channel));
    // Frame 0 is still within the fade-in, so the clip does not wait for the item to be opened.
    EXPECT_EQ(row.video ? 1 : 0, frames[0].columns[3]) << "the clip plays from the start";
  }
}

TEST_F(SplashDialogTest, ThePictureGetsTheWholePaddedTexture) {
  Make(R"(<Splash><Image file="Pictures/two.png"/></Splash>)");
  dialog->ShowSplash(0);
  // Checked without running a frame: ShowSplash opens the control itself, and only the dialog is
  // still fading in.
  ASSERT_TRUE(image->IsOpened());
  const texture_ptr texture = image->GetSprite()->GetTexture();
  ASSERT_TRUE(texture);
  // The image height above is the picture's 192 rows; the texture's own height includes 64 rows of
  // padding.
  EXPECT_EQ(192, texture->GetImageHeight());
  EXPECT_EQ(512, texture->GetWidth());
  EXPECT_EQ(256, texture->GetHeight());
  const core::rect source = image->GetSprite()->GetSourceRect();
  // The sprite takes in the padding too, so its source is 256 rows and not 192.
  EXPECT_EQ(core::rect(0.0f, 0.0f, 512.0f, 256.0f), source);
  EXPECT_EQ(256.0f, image->GetHeight()) << "drawn at the control's own size";
}

TEST_F(SplashDialogTest, ControlsThatCannotShowAnythingCountAsAbsent) {
  Make(R"(<Splash><Image file="Pictures/two.png"/><Video file="Video/clip.ogv"/><Sound file="Sounds/a.wav"/></Splash>)",
       R"(fade_time="0.25")",
       R"(<Control type="IMAGE" id="ID_IMAGE" sprite="no_such_sprite" left="0" top="0" width="512" height="256"/>)"
       R"(<Control type="VIDEO" id="ID_VIDEO" video="Video/none.ogv" left="600" top="0" width="32" height="16"/>)");
  // Both widgets exist, so the item is skipped because they have nothing to show with, not because
  // the lookup failed. The item's own files are good.
  ASSERT_TRUE(image);
  ASSERT_TRUE(video);
  const std::vector<SceneFrame> frames = Show(0, 10);
  EXPECT_EQ(10, Count(frames, AWidget::Closed)) << DescribeFrames(frames);
  EXPECT_FALSE(image->IsVisible());
  EXPECT_FALSE(video->IsVisible());
  // Nothing was cleared since the setup, so neither building the dialog nor showing the item may
  // touch the audio.
  EXPECT_TRUE(audio->Take().empty());
}

// The click comes before its frame runs. At click_frame 16 no time has been counted; at 17 it is
// 1/64 s, and at 16 + 26 it is 26/64, about 0.41 s.
struct SkipCase {
  const char* name;
  const char* skip;
  int click_frame;  // the item is opened in frame 15; from frame 16 each frame counts 1/64 s
  bool closes;
};

// The counted time must exceed the skip time: with 0, a click at a count of 0 does nothing and one
// a frame later closes. A skip time of -1 is already exceeded by 0, which allows a click during
// the fade-in.
TEST_F(SplashDialogTest, AClickSkipsOnlyPastTheSkipTime) {
  const std::vector<SkipCase> rows = {
      {"0, nothing counted yet", "0", 16, false}, {"0, one frame counted", "0", 17, true},
      {"0.5 at 0.41 s", "0.5", 16 + 26, false},   {"0.5 at 0.59 s", "0.5", 16 + 38, true},
      {"the duration", "1", 16 + 63, false},      {"above the duration", "2", 16 + 40, false},
      {"-1 during the fade-in", "-1", 5, true},
  };
  for (const SkipCase& row : rows) {
    SCOPED_TRACE(row.name);
    Make(std::string(R"(<Splash skippable_after_time=")") + row.skip +
             R"(" duration="1"><Image file="Pictures/two.png"/></Splash>)",
         R"(fade_time="0.25")");
    const std::vector<SceneFrame> frames = Show(0, 120, [&](int frame) {
      // Calls the handler directly with the image as sender, so no mouse position or hit test is
      // involved.
      if (frame == row.click_frame) dialog->OnClick(image.get());
    });
    const int closing = FirstFrame(frames, [](const SceneFrame& f) { return f.open_state == AWidget::Closing; });
    // Unskipped, the item closes after its 64 counted frames.
    EXPECT_EQ(row.closes ? row.click_frame : 16 + 63, closing) << DescribeFrames(frames);
  }
}

TEST_F(SplashDialogTest, AFadeTimeOfZeroShowsAndHidesAtOnceAndSlidesTheSoundBriefly) {
  // The item's fade time of 0 overrides the 0.25 on the dialog, while the duration still comes
  // from the dialog.
  Make(R"(<Splash fade_time="0"><Image file="Pictures/two.png"/><Sound file="Sounds/a.wav"/></Splash>)");
  audio->Clear();
  const std::vector<SceneFrame> frames = Show(0, 40);
  const std::string all = DescribeFrames(frames);
  EXPECT_EQ(AWidget::Opened, frames[0].open_state) << all;
  EXPECT_EQ(32, Count(frames, AWidget::Opened)) << all;
  // Open from frame 0 to 31, closing in 32 and closed in 33: without a fade the close still takes
  // one frame.
  EXPECT_EQ(33, FirstFrame(frames, [](const SceneFrame& f) { return f.open_state == AWidget::Closed; })) << all;
  for (const SceneFrame& frame : frames) EXPECT_EQ(0, frame.columns[2]) << "the fader never shows\n" << all;
  const std::vector<std::string> calls = audio->Take();
  const std::string channel = PlayedChannel(calls, "Sounds/a.wav");
  // A slide of 0.1 s replaces the zero fade time, for the start and for the end.
  EXPECT_EQ((std::vector<std::string>{channel + " SetVolume(0)", channel + " Slide(0.1,100,-101,-1)",
                                      channel + " Slide(0.1,0,-101,-1)"}),
            CallsOf(calls, channel));
}

TEST_F(SplashDialogTest, TheSecondItemStartsFromBlackAndTheFirstsSoundGoesWithIt) {
  Make(R"(<Splash><Image file="Pictures/two.png"/><Sound file="Sounds/a.wav"/></Splash>)"
       R"(<Splash><Video file="Video/clip.ogv"/><Sound file="Sounds/b.wav"/></Splash>)");
  ASSERT_EQ(2, dialog->GetSplashCount());
  audio->Clear();
  // The item is closed at index 63, so 64 frames are exactly enough and the last one must read as
  // closed.
  const std::vector<SceneFrame> first = Show(0, 64);
  ASSERT_EQ(AWidget::Closed, first.back().open_state) << DescribeFrames(first);
  // Take empties the record, so the calls read after the next ShowSplash are that call's own.
  const std::string channel = PlayedChannel(audio->Take(), "Sounds/a.wav");
  ASSERT_FALSE(channel.empty());

  dialog->ShowSplash(1);
  // No frame has run since ShowSplash, so this is the fader's starting state: fully black and
  // already moving.
  EXPECT_EQ(255, dialog->GetFader()->GetAlpha());
  EXPECT_TRUE(dialog->GetFader()->IsFading());
  EXPECT_FALSE(image->IsVisible());
  EXPECT_TRUE(video->IsVisible());
  const std::vector<std::string> calls = audio->Take();
  // The first channel stays alive after its item has closed and is let go when the next item is
  // shown.
  EXPECT_EQ((std::vector<std::string>{channel + " released"}), CallsOf(calls, channel)) << "faded, not stopped";
  EXPECT_FALSE(PlayedChannel(calls, "Sounds/b.wav").empty());

  // The second item is still fading in here, so an index past the list also ends an item in
  // progress, without running a frame.
  dialog->ShowSplash(2);  // past the end: only closed at once
  EXPECT_EQ(AWidget::Closed, dialog->GetOpenState());
}

TEST_F(SplashDialogTest, TheListIsEmptyWithoutAFileOrItsElement) {
  // The graphics list exists and is well formed, but its root is ResourceScript, so the dialog
  // finds no Splashes element in it.
  for (const char* script : {"", "Settings/none.xml", "Settings/graphics.xml"}) {
    SCOPED_TRACE(script);
    const CSplashDialog empty(XmlRoot(std::string(R"(<SplashDialog id="s" script=")") + script + "\"/>"), nullptr);
    EXPECT_EQ(0, empty.GetSplashCount());
  }
}

TEST_F(SplashDialogTest, NamesThatLeaveTheDataFolderAreRefusedAndTheItemIsSkipped) {
  // Without this file the refusal of ../outside.png could not be told from a failed load.
  ASSERT_TRUE(std::filesystem::exists(outside));
  // A climb to the parent folder, an absolute path and a Windows drive path, so a check for
  // leading dots alone would not do.
  for (const char* name : {"../outside.png", "/etc/hostname", "C:\\x.png"}) {
    SCOPED_TRACE(name);
    Make(std::string(R"(<Splash><Image file=")") + name + R"("/><Sound file="Sounds/a.wav"/></Splash>)");
    // Taken before the item is shown. The control must keep this very texture, which proves that
    // the refused picture did not replace it.
    const texture_ptr before = image->GetSprite()->GetTexture();
    audio->Clear();
    const std::vector<SceneFrame> frames = Show(0, 5);
    EXPECT_EQ(5, Count(frames, AWidget::Closed));
    EXPECT_FALSE(image->IsVisible());
    EXPECT_EQ(before, image->GetSprite()->GetTexture()) << "no texture was loaded";
    EXPECT_TRUE(audio->Take().empty());
    EXPECT_NE(std::string::npos, LogText().find(std::string("Splash: file name refused: ") + name + "."));
  }
  // The same for the clip, the sound and the list itself.
  Make(
      R"(<Splash><Video file="../Video/clip.ogv"/><Image file="Pictures/two.png"/><Sound file="/etc/a.wav"/></Splash>)");
  // From here the refused clip and sound are dropped one by one, while the good picture still
  // keeps the item on screen.
  audio->Clear();
  Show(0, 2);
  EXPECT_TRUE(image->IsVisible());
  EXPECT_FALSE(video->IsVisible());
  EXPECT_TRUE(audio->Take().empty()) << "the refused sound is none";
  const CSplashDialog refused(XmlRoot(R"(<SplashDialog id="s" script="../Settings/Scenes/Splash/splashes.xml"/>)"),
                              nullptr);
  // The list's own name is held to the same rule, and a refused list counts as an empty one.
  EXPECT_EQ(0, refused.GetSplashCount());
  const std::string log = LogText();
  for (const char* line : {"Splash: file name refused: ../Video/clip.ogv.", "Splash: file name refused: /etc/a.wav.",
                           "Splash: file name refused: ../Settings/Scenes/Splash/splashes.xml."})
    EXPECT_NE(std::string::npos, log.find(line)) << line;
}

// The first two fields are attributes for the dialog and for its item; the three numbers are the
// times in force once the item is shown.
struct TimeCase {
  const char* dialog;
  const char* item;
  float duration, fade_time, skip_time;
  const char* warning;  // null: none
};

// An item's bad time falls back to the dialog's value: inf on the item with 0.5 on the dialog
// gives 0.5. A bad time on the dialog gives the built-in 1, 1 or 0. A negative fade time becomes 0
// instead.
TEST_F(SplashDialogTest, BadTimesReadAsTheirDefaultsWithAWarning) {
  const std::vector<TimeCase> rows = {
      {R"(duration="nan")", "", 1.0f, 1.0f, 0.0f, "Splash: bad time nan for duration; 1 used."},
      {R"(fade_time="0.5")", R"(fade_time="inf")", 1.0f, 0.5f, 0.0f, "Splash: bad time inf for fade_time; 0.5 used."},
      {"", R"(fade_time="-2")", 1.0f, 0.0f, 0.0f, "Splash: bad time -2 for fade_time; 0 used."},
      {R"(skippable_after_time="-inf")", "", 1.0f, 1.0f, 0.0f,
       "Splash: bad time -inf for skippable_after_time; 0 used."},
      // Negative durations and skip times keep their meaning: no time shown, skippable at once.
      {"", R"(duration="-1" skippable_after_time="-1")", -1.0f, 1.0f, -1.0f, nullptr},
  };
  for (const TimeCase& row : rows) {
    SCOPED_TRACE(std::string(row.dialog) + " / " + row.item);
    // The log keeps growing over the rows. Looking only at what was added matters most for the
    // last row, which must find no warning although earlier rows logged some.
    const size_t log_before = LogText().size();
    Make(std::string("<Splash ") + row.item + R"(><Image file="Pictures/two.png"/></Splash>)", row.dialog);
    // Has to come before the three getters, because the item's own attributes apply once it is
    // shown.
    dialog->ShowSplash(0);
    EXPECT_EQ(row.duration, dialog->GetDuration());
    EXPECT_EQ(row.fade_time, dialog->GetFadeTime());
    EXPECT_EQ(row.skip_time, dialog->GetSkipTime());
    const std::string added = LogText().substr(log_before);
    if (row.warning)
      EXPECT_NE(std::string::npos, added.find(row.warning)) << added;
    else
      EXPECT_EQ(std::string::npos, added.find("bad time")) << added;
    // Whatever the file said, the item ends.
    const std::vector<SceneFrame> frames = RunSceneFrames(*dialog, 300, kStep);
    // 300 frames are about 4.7 s, while the longest row needs 3 s: fade-in, duration and fade-out
    // of 1 s each. A nan or inf that reached the timing could keep the item open past that.
    EXPECT_EQ(AWidget::Closed, frames.back().open_state);
  }
}

}  // namespace
}  // namespace zant::test
