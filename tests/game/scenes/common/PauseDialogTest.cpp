// The pause dialog on the headless engine with a volume-keeping audio double and the fake
// loop clock: the view chosen by mode and for the shop, the bars filled on opening, the
// test sound's timing, the result codes, and the volumes reaching the config depot.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DialogTestKit.h"
#include "IntroDoubles.h"
#include "gui/controls/CGuiGlyph.h"
#include "gui/controls/CGuiTrackBar.h"
#include "kernel/Keys.h"
#include "kernel/kernel.h"
#include "scenes/common/pause_dialog.h"
#include "scenes/game/depots/config_depot.h"
#include "scenes/game/depots/depot_providers.h"
#include "support/GameFixture.h"
#include "support/SceneFrames.h"
#include "support/XmlText.h"
#include "user/user.h"

namespace zant::test {
namespace pause_dialog_test {

using dialog_test_kit::AddBoxSprite;
using dialog_test_kit::LogCapture;

// 5 ms frames: the 200 ms delay is a whole number of them.
constexpr float kStep = 0.005f;
constexpr uint32_t kStepMs = 5;
constexpr const char* kTestSoundFile = "Sounds/ping.wav";

// The recording journal, with volumes the kernel keeps as the real one does.
class VolumeAudio : public RecordingAudio {
public:
  void SetMusicVolume(int volume) override { music = volume; }
  void SetSoundVolume(int volume) override { sound = volume; }
  int GetMusicVolume() override { return music; }
  int GetSoundVolume() override { return sound; }

  int music = 100;
  int sound = 100;
};

std::string Bar(const std::string& id, int top) {
  return R"(<Control type="TRACKBAR" id=")" + id + R"(" left="20" top=")" + std::to_string(top) +
         R"(" width="200" height="16"><Back sprite="box"/></Control>)";
}

std::string Button(const std::string& id, int left) {
  return R"(<Control type="GLYPH" id=")" + id + R"(" left=")" + std::to_string(left) +
         R"(" top="100" width="32" height="32"><Sprite normal="box"/></Control>)";
}

// A view with both bars and the buttons given.
std::string View(const std::string& name, const std::vector<std::string>& buttons = {"ID_BACK"}) {
  std::string text = R"(<Page id=")" + name + R"(" left="0" top="0" width="400" height="300">)" + Bar("ID_MUSIC", 20) +
                     Bar("ID_SOUND", 50);
  int left = 10;
  for (const std::string& id : buttons) {
    text += Button(id, left);
    left += 40;
  }
  return text + "</Page>";
}

// The page control of every view, the first one current.
std::string AllViews() {
  return R"(<Control type="PAGECONTROL" id="ID_VIEWS">)" + View("extras") +
         View("adv_timed", {"ID_MENU", "ID_HELP", "ID_RESTART", "ID_BACK"}) + View("adv_timeless") +
         View("tourney", {"ID_TOURNEY", "ID_BACK"}) + View("blitz", {"ID_BLITZ", "ID_BACK"}) +
         View("shop", {"ID_MENU", "ID_BACK"}) + "</Control>";
}

class PauseDialogTest : public GameEngineTest {
protected:
  void SetUp() override {
    AddBoxSprite(files, desc);
    files["Settings/samples.xml"] =
        R"(<ResourceScript><Sample alias="ping" file=")" + std::string(kTestSoundFile) + R"("/></ResourceScript>)";
    desc.resources.sounds.script = "Settings/samples.xml";
    StartEngine();
    _old_audio = kernel::audio.Slot();
    kernel::audio.Set(core::singleton_ptr<IAudio>(&audio, &_audio_alive));
    doubles.emplace();
    CreateUser();
    CreateConfigDepot();
  }

  void TearDown() override {
    dialog.reset();
    DestroyConfigDepot();
    DestroyUser();
    doubles.reset();
    _audio_alive = false;
    kernel::audio.Set(_old_audio);
    GameEngineTest::TearDown();
  }

  // The dialog over `body` (its controls) and its settings.
  void Make(const std::string& body = AllViews(), const std::string& settings = R"(<Settings test_sound="ping"/>)") {
    dialog = std::make_shared<CPauseDialog>(XmlRoot(
        R"(<PauseDialog id="pause" left="0" top="0" width="400" height="300">)" + settings + body + "</PauseDialog>"));
  }

  std::shared_ptr<CGuiTrackBar> ViewBar(const std::string& id) const {
    return dialog->GetCurrentView() ? dialog->GetCurrentView()->FindWidget<CGuiTrackBar>(id) : nullptr;
  }

  // Frames with a column: how many times the test sound has played so far.
  std::vector<SceneFrame> Run(int frames, const std::function<void(int)>& before_frame = {}) {
    SceneFrameOptions options;
    options.columns = {{"pings", [this] { return Pings(); }}};
    options.before_frame = before_frame;
    return RunSceneFrames(*dialog, frames, kStep, options);
  }

  int Pings() const {
    const std::vector<std::string>& calls = audio.Calls();
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
      return call.rfind(std::string(kTestSoundFile) + " Play(", 0) == 0;
    }));
  }

  VolumeAudio audio;
  std::optional<ScopedIntroDoubles> doubles;
  std::shared_ptr<CPauseDialog> dialog;

private:
  bool _audio_alive = true;
  core::singleton_ptr<IAudio> _old_audio;
};

TEST_F(PauseDialogTest, EachModeShowsItsViewAndPuzzleKeepsThePage) {
  Make();
  struct Row {
    GameMode mode;
    PlayMode adventure_play;
    const char* view;
  };
  // Rows run in order: the puzzle keeps the blitz view of the row before it.
  const Row rows[] = {
      {GAME_MODE_ADVENTURE, PLAY_MODE_TIMED, "adv_timed"}, {GAME_MODE_ADVENTURE, PLAY_MODE_TIMELESS, "adv_timeless"},
      {GAME_MODE_TOURNEY, PLAY_MODE_TIMELESS, "tourney"},  {GAME_MODE_BLITZ, PLAY_MODE_TIMELESS, "blitz"},
      {GAME_MODE_PUZZLE, PLAY_MODE_TIMED, "blitz"},        {GAME_MODE_EXTRAS, PLAY_MODE_TIMED, "extras"},
      {GAME_MODE_ANY, PLAY_MODE_TIMED, "extras"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.view);
    GetUser()->_play_mode = row.adventure_play;
    dialog->SetModeView(row.mode);
    ASSERT_TRUE(dialog->GetCurrentView());
    EXPECT_EQ(row.view, dialog->GetCurrentView()->GetId());
  }
  dialog->SetShopView();
  EXPECT_EQ("shop", dialog->GetCurrentView()->GetId());
}

TEST_F(PauseDialogTest, PuzzleModeRefreshesTheCurrentViewItKeeps) {
  Make();
  // Before any view was chosen the current view is empty; the puzzle names the page
  // control's current one (the first) without changing it.
  EXPECT_FALSE(dialog->GetCurrentView());
  dialog->SetModeView(GAME_MODE_PUZZLE);
  ASSERT_TRUE(dialog->GetCurrentView());
  EXPECT_EQ("extras", dialog->GetCurrentView()->GetId());
}

TEST_F(PauseDialogTest, OpeningPutsTheKernelVolumesOnTheBarsAndPlaysNothing) {
  audio.music = 30;
  audio.sound = 70;
  GetUser()->_play_mode = PLAY_MODE_TIMELESS;
  Make();
  dialog->SetModeView(GAME_MODE_ADVENTURE);
  dialog->Open();
  ASSERT_EQ("adv_timeless", dialog->GetCurrentView()->GetId());
  EXPECT_EQ(30, ViewBar("ID_MUSIC")->GetValue());
  EXPECT_EQ(70, ViewBar("ID_SOUND")->GetValue());
  EXPECT_EQ(30, audio.music);
  EXPECT_EQ(70, audio.sound);
  const std::vector<SceneFrame> frames = Run(100);
  EXPECT_EQ(0, frames.back().columns[0]) << "no test sound on opening";
  EXPECT_TRUE(dialog->GetTestSoundTimer().IsStopped());
}

TEST_F(PauseDialogTest, TenSoundChangesIn150MsPlayOneTestSound200MsAfterTheLast) {
  Make();
  dialog->SetShopView();
  dialog->Open();
  std::shared_ptr<CGuiTrackBar> sound = ViewBar("ID_SOUND");
  ASSERT_TRUE(sound);
  // Changes in frames 0, 3, ..., 27: 135 ms from the first to the last.
  int last_change = -1;
  const std::vector<SceneFrame> frames = Run(120, [&](int frame) {
    if (frame % 3 == 0 && frame <= 27) {
      sound->SetValue(10 + frame);
      last_change = frame;
    }
  });
  ASSERT_EQ(27, last_change);
  EXPECT_EQ(37, audio.sound);
  const int played = FirstFrame(frames, [](const SceneFrame& f) { return f.columns[0] > 0; });
  EXPECT_EQ(last_change + static_cast<int>(CPauseDialog::kTestSoundDelayMs / kStepMs), played)
      << DescribeFrames(frames);
  EXPECT_EQ(1, frames.back().columns[0]) << "once";
  EXPECT_TRUE(dialog->GetTestSoundTimer().IsStopped());
}

TEST_F(PauseDialogTest, AMusicChangePlaysNoTestSound) {
  Make();
  dialog->SetShopView();
  dialog->Open();
  std::shared_ptr<CGuiTrackBar> music = ViewBar("ID_MUSIC");
  ASSERT_TRUE(music);
  const std::vector<SceneFrame> frames = Run(100, [&](int frame) {
    if (frame < 10) music->SetValue(frame * 5);
  });
  EXPECT_EQ(45, audio.music);
  EXPECT_EQ(0, frames.back().columns[0]);
}

TEST_F(PauseDialogTest, NoTestSoundWithoutOneOrWhileTheDialogIsNotOpen) {
  // An empty test_sound plays nothing.
  Make(AllViews(), "");
  dialog->SetShopView();
  dialog->Open();
  ViewBar("ID_SOUND")->SetValue(40);
  EXPECT_EQ(0, Run(100).back().columns[0]);
  // A change while the dialog is closed sets the volume and starts no timer.
  Make();
  dialog->SetShopView();
  ViewBar("ID_SOUND")->SetValue(25);
  EXPECT_EQ(25, audio.sound);
  EXPECT_TRUE(dialog->GetTestSoundTimer().IsStopped());
  // Nor while it is still opening.
  Make(AllViews() + R"(<OpeningTransformation duration="1"/>)");
  dialog->SetShopView();
  dialog->Open();
  ASSERT_TRUE(dialog->IsOpening());
  ViewBar("ID_SOUND")->SetValue(60);
  EXPECT_TRUE(dialog->GetTestSoundTimer().IsStopped());
  // A change just before closing does not sound when the dialog opens again.
  Make();
  dialog->SetShopView();
  dialog->Open();
  ViewBar("ID_SOUND")->SetValue(33);
  ASSERT_TRUE(dialog->GetTestSoundTimer().IsRunning());
  dialog->CloseNow();
  Run(60);
  dialog->Open();
  EXPECT_EQ(0, Run(60).back().columns[0]);
}

TEST_F(PauseDialogTest, AVolumeSetThroughABarReachesTheConfigDepot) {
  Make();
  dialog->SetModeView(GAME_MODE_BLITZ);
  dialog->Open();
  ViewBar("ID_MUSIC")->SetValue(12);
  ViewBar("ID_SOUND")->SetValue(34);
  EXPECT_EQ(12, GetConfigDepot()->GetMusicVolume());
  EXPECT_EQ(34, GetConfigDepot()->GetSoundVolume());
  EXPECT_EQ(12, audio.music);
  EXPECT_EQ(34, audio.sound);
  // Without the depot the kernel still hears the bar.
  DestroyConfigDepot();
  ViewBar("ID_SOUND")->SetValue(56);
  EXPECT_EQ(56, audio.sound);
  CreateConfigDepot();
}

TEST_F(PauseDialogTest, ButtonsAndEscapeSetTheResult) {
  Make();
  const struct {
    const char* view;
    const char* button;
    int result;
  } rows[] = {{"adv_timed", "ID_MENU", 4}, {"tourney", "ID_TOURNEY", 5},   {"blitz", "ID_BLITZ", 6},
              {"adv_timed", "ID_HELP", 7}, {"adv_timed", "ID_RESTART", 8}, {"shop", "ID_BACK", 9}};
  dialog->Open();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.button);
    dialog->SetShopView();
    if (std::string(row.view) != "shop") {
      GetUser()->_play_mode = PLAY_MODE_TIMED;
      const GameMode mode = std::string(row.view) == "tourney" ? GAME_MODE_TOURNEY
                            : std::string(row.view) == "blitz" ? GAME_MODE_BLITZ
                                                               : GAME_MODE_ADVENTURE;
      dialog->SetModeView(mode);
    }
    const auto button = dialog->GetCurrentView()->FindWidget<CGuiGlyph>(row.button);
    ASSERT_TRUE(button);
    dialog->SetResult(0);
    dialog->OnClick(button.get());
    EXPECT_EQ(row.result, dialog->GetResult());
  }
  // Another control leaves the result alone.
  dialog->OnClick(ViewBar("ID_MUSIC").get());
  EXPECT_EQ(9, dialog->GetResult());
}

TEST_F(PauseDialogTest, EscapeGivesNineEvenAfterAClickedButtonHadTheFocus) {
  Make();
  dialog->SetModeView(GAME_MODE_ADVENTURE);
  dialog->Open();
  const auto help = dialog->GetCurrentView()->FindWidget<CGuiGlyph>("ID_HELP");
  ASSERT_TRUE(help);
  Run(1);
  help->SetFocus();
  ASSERT_TRUE(help->IsFocused());
  dialog->OnClick(help.get());
  EXPECT_FALSE(help->IsFocused());
  EXPECT_EQ(7, dialog->GetResult());
  dialog->SetResult(0);
  Run(2, [this](int frame) {
    doubles->keys().pressed.clear();
    if (frame == 1) doubles->keys().pressed.insert(keys::kEscape);
  });
  EXPECT_EQ(9, dialog->GetResult());
}

TEST_F(PauseDialogTest, EscapeGivesNineWhileADraggedBarHoldsTheFocus) {
  Make();
  dialog->SetModeView(GAME_MODE_ADVENTURE);
  dialog->Open();
  Run(1);
  const auto sound = ViewBar("ID_SOUND");
  ASSERT_TRUE(sound);
  sound->SetFocus();
  ASSERT_TRUE(sound->IsFocused());
  Run(2, [this](int frame) {
    doubles->keys().pressed.clear();
    if (frame == 1) doubles->keys().pressed.insert(keys::kEscape);
  });
  EXPECT_EQ(9, dialog->GetResult());
}

TEST_F(PauseDialogTest, MissingControlsAreLoggedAndSkipped) {
  LogCapture log;
  // No page control: logged once at construction; views stay empty and opening does nothing.
  Make("");
  dialog->SetModeView(GAME_MODE_BLITZ);
  dialog->SetShopView();
  EXPECT_FALSE(dialog->GetCurrentView());
  dialog->Open();
  EXPECT_EQ(std::vector<std::string>{"Widget 'ID_VIEWS' not found in container 'pause'!"}, log->Lines("Warning"));
  log->Clear();
  // A view without bars: both lookups are logged on opening, and nothing else goes wrong.
  Make(R"(<Control type="PAGECONTROL" id="ID_VIEWS"><Page id="shop"/></Control>)");
  dialog->SetShopView();
  dialog->Open();
  EXPECT_EQ((std::vector<std::string>{"Widget 'ID_MUSIC' not found in container 'shop'!",
                                      "Widget 'ID_SOUND' not found in container 'shop'!"}),
            log->Lines("Warning"));
  EXPECT_EQ(0, Run(60).back().columns[0]);
  // No element at all (the registry's file lacks it): an empty dialog that still runs.
  dialog = std::make_shared<CPauseDialog>(CXmlNode());
  dialog->SetModeView(GAME_MODE_ADVENTURE);
  dialog->Open();
  Run(10);
  EXPECT_FALSE(dialog->GetCurrentView());
  EXPECT_TRUE(dialog->GetTestSound().empty());
}

}  // namespace pause_dialog_test
}  // namespace zant::test
