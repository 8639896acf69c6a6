// The splash scene run whole on the headless engine, frame by frame at 1/64 s (every time
// below is a whole number of frames): the items one after the other, then the start-up
// steps one a frame under the init dialog, the music faded in with the start-up and out at
// the stop, the cursor switched, hidden and shown once, and the scene's end with result 0.
// Then the variants the layout allows: no layout, an empty list, no init dialog, no fades;
// and the layout's bad values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scenes/splash/init_dialog.h"
#include "scenes/splash/splash_dialog.h"
#include "scenes/splash/splash_scene.h"
#include "support/GameFixture.h"
#include "support/NotingCursor.h"
#include "support/SceneFrames.h"
#include "support/TestImages.h"
#include "systems/ICursor.h"
#include "systems/engine.h"

namespace zant::test {
namespace {

constexpr float kDt = 1.0f / 64.0f;
constexpr int kSteps = 21;
constexpr const char* kListFile = "Settings/Scenes/Splash/splashes.xml";

// Frames a fade or a duration of that many seconds stands; nothing lasts less than a frame.
int FramesOf(float seconds) { return std::max(1, static_cast<int>(std::ceil(seconds / kDt))); }

std::string PictureFile(uint32_t argb) {
  BgraImage image{64, 64, {}};
  image.bytes.resize(64 * 64 * 4);
  for (size_t at = 0; at < image.bytes.size(); at += 4) {
    for (int channel = 0; channel < 4; ++channel)
      image.bytes[at + static_cast<size_t>(channel)] = static_cast<uint8_t>(argb >> (8 * channel));
  }
  const std::vector<uint8_t> png = EncodePng(image);
  return std::string(png.begin(), png.end());
}

// The parts of the layout a case varies.
struct Layout {
  std::string music = R"(<Music alias="splash_music" volume="80" fade_time="0.5"/>)";
  std::string splash_times = R"(duration="0.5" fade_time="0.25" skippable_after_time="0")";
  std::string init_dialog =
      R"(<InitDialog id="init" left="0" top="0" width="1024" height="768" sound="breeze" fade_time="0.125">)"
      R"(<Control type="PROGRESSBAR" id="ID_PROGRESS" left="100" top="700" width="240" height="20"/></InitDialog>)";

  std::string Text() const {
    return "<Splash>" + music + R"(<SplashDialog id="splash" left="0" top="0" width="1024" height="768" )" +
           splash_times +
           R"( script="Settings/Scenes/Splash/splashes.xml">)"
           R"(<Control type="IMAGE" id="ID_IMAGE" sprite="splash_frame" left="0" top="0" width="64" height="64"/>)"
           "</SplashDialog>" +
           init_dialog + "</Splash>";
  }
};

// The logo stands its dialog's times; the title card has its own.
constexpr const char* kTwoItems =
    R"(<Splashes><Splash><Image file="Pictures/logo.png"/><Sound file="Sounds/logo.wav"/></Splash>)"
    R"(<Splash duration="1.0" fade_time="0.5"><Image file="Pictures/title.png"/></Splash></Splashes>)";

class SplashSceneTest : public GameEngineTest {
protected:
  void SetUp() override {
    files["Settings/graphics.xml"] = R"(<ResourceScript><Texture alias="frame" file="Textures/frame.png">)"
                                     R"(<Sprite alias="splash_frame" rect="0 0 64 64"/></Texture></ResourceScript>)";
    files["Settings/musics.xml"] =
        R"(<ResourceScript><Music alias="splash_music" file="Music/splash.ogg"/></ResourceScript>)";
    files["Settings/samples.xml"] =
        R"(<ResourceScript><Sample alias="breeze" file="Sounds/breeze.wav"/></ResourceScript>)";
    files["Textures/frame.png"] = PictureFile(0xFF404040u);
    files["Pictures/logo.png"] = PictureFile(0xFFE0A020u);
    files["Pictures/title.png"] = PictureFile(0xFF2060C0u);
    desc.resources.sprites.script = "Settings/graphics.xml";
    desc.resources.musics.script = "Settings/musics.xml";
    desc.resources.sounds.script = "Settings/samples.xml";
  }

  void Start(const std::optional<Layout>& layout, const std::string& list = kTwoItems) {
    // Files of an earlier row go first.
    std::filesystem::remove(data / CSplashScene::kLayout);
    std::filesystem::remove(data / kListFile);
    if (layout) files[CSplashScene::kLayout] = layout->Text();
    if (!list.empty()) files[kListFile] = list;
    StartEngine();
    audio = &RecordAudio();
    engine::cursor->SetCustomCursorEnabled(true);
    scene = std::make_shared<CSplashScene>(&init);
    // As the game object registers the scene and switches to it.
    ASSERT_TRUE(scene->Load());
    scene->Open();
    cursor.emplace(cursor_calls);
    scene->Start();
    phase_at_start = scene->GetPhase();
    scene->Update(0.0f);
  }

  void TearDown() override {
    scene.reset();
    cursor.reset();
    GameEngineTest::TearDown();
  }

  // A fresh engine for the next row of a table.
  void Restart() {
    if (!scene) return;
    TearDown();
    init = CountingGameInit();
    cursor_calls.clear();
    files.clear();
    SetUp();
  }

  // Columns: the splash dialog open, the init dialog's open state, steps run so far, the
  // phase, the cursor shown, the music played.
  std::vector<SceneFrame> Run(int most_frames = 2000) {
    SceneFrameOptions options;
    options.until_stopped = true;
    options.columns = {
        {"splash", [this] { return scene->GetSplashDialog()->IsVisible() ? 1 : 0; }},
        {"init", [this] { return scene->GetInitDialog() ? scene->GetInitDialog()->GetOpenState() : -1; }},
        {"steps", [this] { return static_cast<int>(init.steps.size()); }},
        {"phase", [this] { return scene->GetPhase(); }},
        {"cursor", [] { return engine::cursor->IsShown() ? 1 : 0; }},
        {"music", [this] { return scene->GetMusicChannel() ? 1 : 0; }}};
    return RunSceneFrames(*scene, most_frames, kDt, options);
  }

  // The music's own calls, and its channel's, from the journal.
  std::vector<std::string> MusicCalls() {
    std::vector<std::string> own;
    std::string channel;
    for (const std::string& call : audio->Calls()) {
      if (call.rfind("Music/splash.ogg Play(", 0) == 0) {
        channel = call.substr(call.rfind(' ') + 1);
        own.push_back(call.substr(0, call.rfind(" -> ")));
      } else if (!channel.empty() && call.rfind(channel + " ", 0) == 0) {
        own.push_back(call.substr(channel.size() + 1));
      }
    }
    return own;
  }

  CountingGameInit init;
  RecordingAudio* audio = nullptr;
  std::vector<std::string> cursor_calls;
  std::optional<ScopedNotingCursor> cursor;
  std::shared_ptr<CSplashScene> scene;
  int phase_at_start = -1;
};

enum Column { kSplash, kInit, kStepsRun, kPhase, kCursorShown, kMusic };

std::vector<int> AllSteps() {
  std::vector<int> steps(kSteps);
  for (int step = 0; step < kSteps; ++step) steps[static_cast<size_t>(step)] = step;
  return steps;
}

TEST_F(SplashSceneTest, TwoItemsThenTheStartUpOneStepAFrameThenTheEnd) {
  Start(Layout());
  const std::vector<SceneFrame> frames = Run();
  const std::string all = DescribeFrames(frames);

  const int logo = FramesOf(0.25f) + FramesOf(0.5f) + FramesOf(0.25f);
  const int title = FramesOf(0.5f) + FramesOf(1.0f) + FramesOf(0.5f);
  const int init_fade = FramesOf(0.125f);
  // Faded in, a step a frame, closed a frame after the last, faded out.
  const int start_up = init_fade + kSteps + 1 + init_fade;
  ASSERT_EQ(static_cast<size_t>(logo + title + start_up), frames.size()) << all;

  // The items fill the frames up to the start-up, which begins in the frame the last one closed.
  EXPECT_EQ(logo + title - 1, FirstFrame(frames, [](const SceneFrame& f) { return f.columns[kSplash] == 0; })) << all;
  const int init_opens = FirstFrame(frames, [](const SceneFrame& f) { return f.columns[kInit] != AWidget::Closed; });
  EXPECT_EQ(logo + title - 1, init_opens) << all;
  EXPECT_EQ(AWidget::Opening, frames[static_cast<size_t>(init_opens)].columns[kInit]);
  // One step a frame, from the frame after the fade-in.
  const int first_step = init_opens + init_fade + 1;
  for (int i = 0; i < kSteps; ++i)
    EXPECT_EQ(i + 1, frames[static_cast<size_t>(first_step + i)].columns[kStepsRun]) << first_step + i << "\n" << all;
  EXPECT_EQ(AllSteps(), init.steps);

  // The music starts with the start-up, not before.
  EXPECT_EQ(init_opens, FirstFrame(frames, [](const SceneFrame& f) { return f.columns[kMusic] == 1; })) << all;
  // The cursor hides with the start-up and shows again with the end.
  EXPECT_EQ(init_opens, FirstFrame(frames, [](const SceneFrame& f) { return f.columns[kCursorShown] == 0; })) << all;
  EXPECT_EQ(1, frames.back().columns[kCursorShown]);
  EXPECT_EQ(1, frames[static_cast<size_t>(init_opens) - 1].columns[kCursorShown]);

  const SceneFrame& last = frames.back();
  EXPECT_FALSE(last.running);
  EXPECT_EQ(AScene::Stopping, last.state);
  EXPECT_TRUE(last.finished);
  EXPECT_EQ(0, last.result);
  for (const SceneFrame& frame : frames) EXPECT_EQ(0, frame.columns[kPhase]);
  EXPECT_EQ(1, phase_at_start);

  EXPECT_EQ((std::vector<std::string>{"SetCustomCursorEnabled(false)", "SetCustomCursorEnabled(true)", "Hide", "Show"}),
            cursor_calls);
  EXPECT_TRUE(engine::cursor->IsCustomCursorEnabled());
}

TEST_F(SplashSceneTest, TheMusicFadesInWithTheStartUpAndOutAtTheStopWithoutBeingStopped) {
  Start(Layout());
  Run();
  EXPECT_EQ((std::vector<std::string>{"Music/splash.ogg Play(0,once,continue)", "Slide(0.5,80,-101,-1)"}),
            MusicCalls());
  // The menu's handle: the channel outlives the scene and is released with the last handle.
  channel_ptr menu = scene->GetMusicChannel();
  ASSERT_TRUE(menu);
  scene->Stop();
  EXPECT_EQ(AScene::Loaded, scene->GetState());
  scene.reset();
  EXPECT_EQ((std::vector<std::string>{"Music/splash.ogg Play(0,once,continue)", "Slide(0.5,80,-101,-1)",
                                      "Slide(0.5,0,-101,-1)"}),
            MusicCalls());
  menu.reset();
  EXPECT_EQ("released", MusicCalls().back());
}

// The variants: the frames a run takes until the scene stops, where the steps run and
// what the music does.
struct Variant {
  const char* what;
  std::optional<Layout> layout;
  std::string list;
  int frames;
  int all_steps_in;  // the frame that runs all 21 steps at once; -1 when one a frame
  std::vector<std::string> music;
};

std::vector<Variant> Variants() {
  Layout no_init;
  no_init.init_dialog.clear();
  Layout no_fades;
  no_fades.music = R"(<Music alias="splash_music" volume="80" fade_time="0"/>)";
  no_fades.splash_times = R"(duration="0.5" fade_time="0" skippable_after_time="0")";
  no_fades.init_dialog = R"(<InitDialog id="init" width="1024" height="768" fade_time="0"/>)";
  const char* single = R"(<Splashes><Splash><Image file="Pictures/logo.png"/></Splash></Splashes>)";
  const std::vector<std::string> played = {"Music/splash.ogg Play(0,once,continue)"};
  const auto slid = [&](const char* slide) {
    std::vector<std::string> calls = played;
    calls.emplace_back(slide);
    return calls;
  };
  const int items = 2 * FramesOf(0.25f) + 3 * FramesOf(0.5f) + FramesOf(1.0f);
  const int init_dialog = 2 * FramesOf(0.125f) + kSteps + 1;
  return {
      // The start-up opens with the switch's update; the steps follow, then the finish.
      {"no layout", std::nullopt, kTwoItems, 2, 0, {}},
      {"an empty list", Layout(), "<Splashes/>", init_dialog, -1, slid("Slide(0.5,80,-101,-1)")},
      {"no list", Layout(), "", init_dialog, -1, slid("Slide(0.5,80,-101,-1)")},
      {"no init dialog", no_init, kTwoItems, items + 2, items, slid("Slide(0.5,80,-101,-1)")},
      // Shown and gone at once: a frame to open, the duration, a frame to close.
      {"no fades", no_fades, single, 1 + FramesOf(0.5f) + 1 + 1 + kSteps + 1 + 1, -1, slid("Slide(0,80,-101,-1)")},
  };
}

TEST_F(SplashSceneTest, Variants) {
  for (const Variant& row : Variants()) {
    SCOPED_TRACE(row.what);
    Restart();
    Start(row.layout, row.list);
    const std::vector<SceneFrame> frames = Run();
    const std::string all = DescribeFrames(frames);
    ASSERT_EQ(static_cast<size_t>(row.frames), frames.size()) << all;
    EXPECT_EQ(AllSteps(), init.steps);
    if (row.all_steps_in >= 0) {
      EXPECT_EQ(kSteps, frames[static_cast<size_t>(row.all_steps_in)].columns[kStepsRun]) << all;
      if (row.all_steps_in > 0) {
        EXPECT_EQ(0, frames[static_cast<size_t>(row.all_steps_in) - 1].columns[kStepsRun]) << all;
      }
    } else {
      for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_LE(frames[i].columns[kStepsRun] - frames[i - 1].columns[kStepsRun], 1) << i << "\n" << all;
    }
    EXPECT_TRUE(frames.back().finished);
    EXPECT_EQ(0, frames.back().result);
    EXPECT_EQ(row.music, MusicCalls());
    EXPECT_EQ(
        (std::vector<std::string>{"SetCustomCursorEnabled(false)", "SetCustomCursorEnabled(true)", "Hide", "Show"}),
        cursor_calls);
  }
}

TEST_F(SplashSceneTest, AnEmptyListStartsTheStartUpInTheScenesFirstFrame) {
  Start(Layout(), "<Splashes/>");
  ASSERT_TRUE(scene->GetInitDialog());
  EXPECT_TRUE(scene->GetInitDialog()->IsOpening());
  EXPECT_TRUE(scene->GetMusicChannel());
  EXPECT_EQ(0, scene->GetPhase());
}

// Bad values of the music: each read as the safe value with one warning; a music name
// that leaves the data folder plays nothing.
TEST_F(SplashSceneTest, BadMusicValuesAreMendedWithAWarning) {
  const struct {
    const char* music;
    int volume;
    float fade_time;
    const char* alias;
    const char* logged;
  } rows[] = {
      {R"(alias="splash_music" volume="250" fade_time="0.5")", 100, 0.5f, "splash_music",
       "Splash: bad music volume 250; 100 used."},
      {R"(alias="splash_music" volume="-100" fade_time="0.5")", 0, 0.5f, "splash_music",
       "Splash: bad music volume -100; 0 used."},
      {R"(alias="splash_music" volume="80" fade_time="nan")", 80, 0.0f, "splash_music",
       "Splash: bad time nan for fade_time; 0 used."},
      {R"(alias="splash_music" volume="80" fade_time="inf")", 80, 0.0f, "splash_music",
       "Splash: bad time inf for fade_time; 0 used."},
      {R"(alias="splash_music" volume="80" fade_time="-2")", 80, 0.0f, "splash_music",
       "Splash: bad time -2 for fade_time; 0 used."},
      {R"(alias="../outside.ogg" volume="80")", 80, 0.0f, "", "Splash: file name refused: ../outside.ogg."},
      {R"(alias="/etc/hostname" volume="80")", 80, 0.0f, "", "Splash: file name refused: /etc/hostname."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.music);
    Restart();
    Layout layout;
    layout.music = std::string("<Music ") + row.music + "/>";
    Start(layout, "<Splashes/>");
    EXPECT_EQ(row.volume, scene->GetMusicVolume());
    EXPECT_EQ(row.fade_time, scene->GetMusicFadeTime());
    EXPECT_EQ(row.alias, scene->GetMusicAlias());
    const std::string log = LogText();
    const size_t at = log.find(row.logged);
    EXPECT_NE(std::string::npos, at) << log;
    EXPECT_EQ(std::string::npos, log.find(row.logged, at + 1)) << "one warning";
    const std::vector<std::string> music = MusicCalls();
    if (*row.alias == '\0') {
      EXPECT_FALSE(scene->GetMusicChannel());
      for (const std::string& call : audio->Calls()) EXPECT_EQ(std::string::npos, call.find("LoadMusic")) << call;
    } else {
      ASSERT_EQ(2u, music.size());
      char slide[64];
      std::snprintf(slide, sizeof slide, "Slide(%g,%d,-101,-1)", static_cast<double>(row.fade_time), row.volume);
      EXPECT_EQ(slide, music[1]);
    }
  }
}

}  // namespace
}  // namespace zant::test
