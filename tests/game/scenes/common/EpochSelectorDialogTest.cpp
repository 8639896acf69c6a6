// The epoch selector on the headless engine with recording particles and audio: which epoch
// pictures each player's epoch opens, the new-epoch appearance that waits for the owner and
// ends in the fires and the highlight, mode 0's fires at once, the answers, the appearance
// sound's fade after a leaving click, the theme, and layouts that lack pictures or buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DialogTestKit.h"
#include "objects/AEmitter.h"
#include "scenes/common/epoch_selector_dialog.h"
#include "scenes/game/depots/depot_providers.h"
#include "support/FakeParticles.h"
#include "support/GameFixture.h"
#include "support/SceneFrames.h"
#include "support/XmlText.h"
#include "systems/IMedia.h"
#include "systems/engine.h"
#include "user/user.h"

namespace zant::test {
namespace epoch_selector_dialog_test {

using dialog_test_kit::AddBoxSprite;
using dialog_test_kit::LogCapture;

// A power of two, so adding up steps in float brings no rounding; 20 frames are exactly 0.3125 s.
constexpr float kStep = 1.0f / 64.0f;
// The order matters: the table test pairs the letter at index k with the k-th expected string of a
// row. The terminating zero ends the loop in Layout.
constexpr const char* kKinds = "PADGT";

std::string PictureId(int epoch, char kind) { return "ID_EPOCH_" + std::to_string(epoch) + "_" + kind; }

std::string Image(const std::string& id, int left, int top) {
  return R"(<Control type="IMAGE" id=")" + id + R"(" sprite="box" left=")" + std::to_string(left) + R"(" top=")" +
         std::to_string(top) + R"(" width="4" height="4"/>)";
}

// Epoch n's pictures stand at (100 n + 20, 60); the buttons below them. `without` names
// controls the layout leaves out.
std::string Layout(const std::set<std::string>& without = {}) {
  // The offsets come back as literal positions in the expectations, so both change together. For
  // epoch 3, whose pictures stand at (320, 60), the appearance lands at (325, 55) and the fires at
  // (310, 80) and (360, 80).
  std::string text =
      R"(<EpochSelectorDialog id="epochs" left="0" top="0" width="800" height="300">)"
      R"(<SoundTheme><Music alias="epoch_music"/></SoundTheme>)"
      R"(<Settings><NewEpoch appear_emitter="appear" emitter_offset="5 -5" appear_sound="whoosh"/>)"
      R"(<CurEpoch fire_emitter="fire" left_fire_offset="-10 20" right_fire_offset="40 20"/></Settings>)";
  for (int n = 0; n < CEpochSelectorDialog::kEpochCount; ++n)
    for (const char* kind = kKinds; *kind; ++kind)
      if (!without.count(PictureId(n, *kind))) text += Image(PictureId(n, *kind), 100 * n + 20, 60);
  int left = 20;
  for (const char* id : {"ID_BACK", "ID_PLAY", "ID_MENU", "ID_CONTINUE"}) {
    // A button left out still uses up its place, so the others keep their positions at 20, 80, 140
    // and 200.
    if (!without.count(id)) text += Image(id, left, 200);
    left += 60;
  }
  return text + "</EpochSelectorDialog>";
}

class EpochSelectorDialogTest : public GameEngineTest {
protected:
  // The files and the script names have to be filled in before StartEngine, while the recording
  // audio, log and particles replace the engine's own and so come after it.
  void SetUp() override {
    AddBoxSprite(files, desc);
    files["Settings/musics.xml"] =
        R"(<ResourceScript><Music alias="epoch_music" file="Music/epoch.ogg"/></ResourceScript>)";
    files["Settings/samples.xml"] =
        R"(<ResourceScript><Sample alias="whoosh" file="Sounds/whoosh.wav"/></ResourceScript>)";
    desc.resources.musics.script = "Settings/musics.xml";
    desc.resources.sounds.script = "Settings/samples.xml";
    StartEngine();
    audio = &RecordAudio();
    // Capturing starts only here, so Warnings() holds nothing that was logged during the engine's
    // start.
    log.emplace();
    _old_particles = engine::particles.Slot();
    // These are the emitter names that Layout's settings ask for; a case that adds another one
    // extends the list.
    particles.known = {"appear", "fire"};
    engine::particles.Set(core::singleton_ptr<IParticles>(&particles, &_alive));
    CreateUser();
  }

  // The dialog goes first because it may still hold emitters and a sound channel. The engine's
  // particles and log are back in their slots before the base class tears the engine down.
  void TearDown() override {
    dialog.reset();
    DestroyUser();
    engine::particles.Set(_old_particles);
    log.reset();
    GameEngineTest::TearDown();
  }

  // The player at `epoch`, the dialog built (its Refresh(0) sees that epoch).
  void Make(int epoch, const std::set<std::string>& without = {}) {
    // Set before the dialog is built, because the constructor's own refresh already picks the
    // pictures and lights the fires by this value.
    GetUser()->_i_epoch = epoch;
    dialog = std::make_shared<CEpochSelectorDialog>(XmlRoot(Layout(without)));
  }

  // As an owner does: Refresh, then open (again).
  void Show(int mode) {
    dialog->Refresh(mode);
    // Closing first makes the following Open a real opening even when the dialog is already open
    // from an earlier pass of a loop.
    dialog->CloseNow();
    dialog->Open();
  }

  // False for a closed control and equally for one the layout lacks, so an expected false alone
  // doesn't prove that the control exists.
  bool IsOpen(const std::string& id) const {
    const std::shared_ptr<AWidget> control = dialog->FindWidget(id);
    return control && control->IsOpened();
  }

  // Calls the handler directly, with no mouse position involved, so closed controls can be clicked
  // too. The assertion leaves only this helper on failure; the calling test goes on.
  void Click(const std::string& id) {
    const std::shared_ptr<AWidget> control = dialog->FindWidget(id);
    ASSERT_TRUE(control) << id;
    dialog->OnClick(control.get());
  }

  std::vector<SceneFrame> Run(int frames) { return RunSceneFrames(*dialog, frames, kStep); }

  // The cast is unchecked: it holds only for emitters that the fake particles made, and the
  // pointer must not be null.
  static RecordingEmitter& Recording(const std::shared_ptr<AEmitter>& emitter) {
    return static_cast<RecordingEmitter&>(*emitter);
  }

  // Compares whole entries and counts from the last calls.clear(), so the numbers add up over
  // successive runs within a case.
  int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }

  // The journal's plays of the appearance sound.
  std::vector<std::string> SoundPlays() const {
    std::vector<std::string> plays;
    // Searching backwards from position 0 can match only at the start of the line. This journal
    // isn't cleared between steps, so a second appearance in the same case makes the count 2.
    for (const std::string& call : audio->Calls())
      if (call.rfind("Sounds/whoosh.wav Play", 0) == 0) plays.push_back(call);
    return plays;
  }
  std::vector<std::string> Warnings() { return (*log)->Lines("Warning"); }

  RecordingAudio* audio = nullptr;
  std::optional<LogCapture> log;
  // Has to stand before the particles, which are constructed with it; members are initialised in
  // the order of declaration.
  CallList calls;
  FakeParticles particles{calls};
  std::shared_ptr<CEpochSelectorDialog> dialog;

private:
  core::singleton_ptr<IParticles> _old_particles;
  // Its address goes into the engine's slot together with that of the particles, so TearDown must
  // put the old pointer back while both still exist.
  bool _alive = true;
};

// The epochs whose picture of each kind is open, as digits, in the order P, A, D, G, T.
struct OpenSetRow {
  int epoch;
  const char* passed;
  const char* current;
  const char* ahead;
  const char* highlight;
  // The passed epochs plus the current one: for a player at epoch 3, "012" and "3" give "0123".
  const char* reached;
};

TEST_F(EpochSelectorDialogTest, OpeningShowsThePicturesOfEachEpochByThePlayersEpoch) {
  const std::vector<OpenSetRow> rows = {
      {0, "", "0", "123456", "0", "0"},
      {3, "012", "3", "456", "3", "0123"},
      {6, "012345", "6", "", "6", "0123456"},
      // Outside 0..6 no epoch is current: nothing of it shows, and no fire burns.
      {-1, "", "", "0123456", "", ""},
      {7, "0123456", "", "", "", "0123456"},
  };
  for (const OpenSetRow& row : rows) {
    SCOPED_TRACE("epoch " + std::to_string(row.epoch));
    // Cleared before the dialog is built, so the check for no calls at the end of the row covers
    // the constructor, the opening and the extra refresh.
    calls.clear();
    Make(row.epoch);
    Show(0);
    // Same order as the letters in kKinds.
    const char* const expected[] = {row.passed, row.current, row.ahead, row.highlight, row.reached};
    for (int k = 0; k < 5; ++k) {
      std::string open;
      for (int n = 0; n < CEpochSelectorDialog::kEpochCount; ++n)
        if (IsOpen(PictureId(n, kKinds[k]))) open += std::to_string(n);
      EXPECT_EQ(expected[k], open) << "kind " << kKinds[k];
    }
    // An empty string in this column marks a row without a current epoch, which is also the
    // condition for having fires and an appearance.
    const bool current = *row.current != '\0';
    EXPECT_EQ(current, dialog->GetLeftFire() != nullptr);
    EXPECT_EQ(current, dialog->GetRightFire() != nullptr);
    // Nor does an appearance start for it.
    dialog->Refresh(1);
    EXPECT_EQ(current, dialog->GetAppearEmitter() != nullptr);
    if (!current) {
      EXPECT_TRUE(calls.empty());
    }
  }
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(EpochSelectorDialogTest, ModeTwoShowsTheHighlightAndTheFiresOnlyWhenTheAppearanceStops) {
  Make(3);
  // Drops the fires that the constructor's Refresh(0) has already created; otherwise the counts of
  // one per fire further down would come out as two.
  calls.clear();
  Show(2);
  EXPECT_FALSE(IsOpen("ID_BACK"));
  EXPECT_FALSE(IsOpen("ID_PLAY"));
  EXPECT_TRUE(IsOpen("ID_MENU"));
  EXPECT_TRUE(IsOpen("ID_CONTINUE"));
  // At epoch 3's picture (320, 60) plus the offset, already two steps under way.
  ASSERT_TRUE(dialog->GetAppearEmitter());
  // 320 + 5 and 60 - 5, from emitter_offset.
  EXPECT_EQ(1, Count("CreateEmitter(appear,(325,55),true)"));
  EXPECT_EQ(2, Count("appear.Update"));
  EXPECT_FALSE(dialog->GetLeftFire());

  // The owner's signal to start. Until it is set, frames draw the emitter but neither advance it
  // nor play the sound.
  dialog->_appearing = true;
  Run(20);
  // The 2 steps from the opening plus 20 frames. Those first steps draw nothing, hence only 20
  // renders.
  EXPECT_EQ(22, Count("appear.Update"));
  EXPECT_EQ(20, Count("appear.Render"));
  EXPECT_EQ(1u, SoundPlays().size()) << "the sound plays once";
  EXPECT_TRUE(dialog->GetAppearChannel());
  EXPECT_FALSE(IsOpen("ID_EPOCH_3_G"));
  EXPECT_FALSE(dialog->GetLeftFire());
  Click("ID_EPOCH_3_A");
  EXPECT_EQ(0, dialog->GetResult()) << "a picture answers nothing";

  // Stands in for an emitter that has run out. The next frame notices it, drops the emitter, opens
  // the highlight and creates the fires.
  Recording(dialog->GetAppearEmitter()).emitting = false;
  Run(1);
  EXPECT_TRUE(IsOpen("ID_EPOCH_3_G"));
  EXPECT_FALSE(dialog->GetAppearEmitter());
  ASSERT_TRUE(dialog->GetLeftFire());
  ASSERT_TRUE(dialog->GetRightFire());
  // Left fire: 320 - 10 and 60 + 20. The right one is at 320 + 40 and the same height.
  EXPECT_EQ(1, Count("CreateEmitter(fire,(310,80),true)"));
  EXPECT_EQ(1, Count("CreateEmitter(fire,(360,80),true)"));
  // The fires burn on from the next frame, drawn over the pictures.
  calls.clear();
  // Three frames with two fires give six updates and six renders.
  Run(3);
  EXPECT_EQ(6, Count("fire.Update"));
  EXPECT_EQ(6, Count("fire.Render"));
  EXPECT_EQ(1u, SoundPlays().size());

  Click("ID_EPOCH_3_G");
  // In this mode the highlight answers like ID_CONTINUE; in mode 0 it answers 5, like ID_PLAY.
  EXPECT_EQ(7, dialog->GetResult());
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(EpochSelectorDialogTest, ModeZeroLightsTheFiresAndTheHighlightAtOnce) {
  Make(0);
  // Nothing has been shown yet: building the dialog is enough to light the fires. Epoch 0's
  // pictures stand at (20, 60), which gives 20 - 10 = 10 and 20 + 40 = 60.
  EXPECT_EQ(1, Count("CreateEmitter(fire,(10,80),true)"));
  EXPECT_EQ(1, Count("CreateEmitter(fire,(60,80),true)"));
  calls.clear();
  Show(0);
  EXPECT_TRUE(IsOpen("ID_EPOCH_0_G"));
  EXPECT_TRUE(IsOpen("ID_BACK"));
  EXPECT_TRUE(IsOpen("ID_PLAY"));
  EXPECT_FALSE(IsOpen("ID_MENU"));
  EXPECT_FALSE(IsOpen("ID_CONTINUE"));
  EXPECT_FALSE(dialog->GetAppearEmitter());
  // Without a prepared appearance the signal has no effect: no sound plays, and the fires burn on.
  dialog->_appearing = true;
  Run(2);
  EXPECT_EQ(4, Count("fire.Render"));
  EXPECT_TRUE(SoundPlays().empty());
  Click("ID_EPOCH_0_G");
  EXPECT_EQ(5, dialog->GetResult());
  EXPECT_FALSE(dialog->GetAppearChannel());
}

// Every effect lies over the pictures: one picture here is a recording emitter of its own.
TEST_F(EpochSelectorDialogTest, TheEffectsAreDrawnOverThePictures) {
  // Make isn't used because the layout is altered first. At epoch 6 the last picture in the
  // layout, ID_EPOCH_6_T, is open, so an effect drawn after it comes after the other pictures too.
  GetUser()->_i_epoch = 6;
  std::string layout = Layout();
  // Must match Layout's text for this picture exactly, with 100 * 6 + 20 = 620 as its left edge.
  // If it weren't found, replace would throw std::out_of_range.
  const std::string picture = Image("ID_EPOCH_6_T", 620, 60);
  layout.replace(layout.find(picture), picture.size(),
                 R"(<Control type="EMITTER" id="ID_EPOCH_6_T" emitter="mark" left="620" top="60"/>)");
  particles.known.push_back("mark");
  dialog = std::make_shared<CEpochSelectorDialog>(XmlRoot(layout));
  for (int mode : {0, 2}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    Show(mode);
    // Cleared after the opening, so that the list holds the calls of a single Render.
    calls.clear();
    dialog->Render();
    std::vector<std::string> renders;
    for (const std::string& call : calls)
      if (call.size() > 7 && call.compare(call.size() - 7, 7, ".Render") == 0) renders.push_back(call);
    // In mode 2 the waiting appearance is drawn although it doesn't advance, and there are no
    // fires yet.
    const std::vector<std::string> expected =
        mode == 0 ? std::vector<std::string>{"mark.Render", "fire.Render", "fire.Render"}
                  : std::vector<std::string>{"mark.Render", "appear.Render"};
    EXPECT_EQ(expected, renders);
  }
}

TEST_F(EpochSelectorDialogTest, AnAppearanceTheOwnerNeverLetsRunStaysPrepared) {
  for (int mode : {1, 2}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    Make(6);
    calls.clear();
    Show(mode);
    Run(50);
    ASSERT_TRUE(dialog->GetAppearEmitter());
    EXPECT_EQ(2, Count("appear.Update")) << "only the two steps of the opening";
    EXPECT_EQ(50, Count("appear.Render"));
    // Even a finished emitter changes nothing here: its end counts only once the owner has let the
    // appearance run.
    Recording(dialog->GetAppearEmitter()).emitting = false;
    Run(5);
    EXPECT_TRUE(SoundPlays().empty());
    EXPECT_FALSE(IsOpen("ID_EPOCH_6_G"));
    EXPECT_FALSE(dialog->GetLeftFire());
    EXPECT_FALSE(dialog->GetRightFire());
  }
}

TEST_F(EpochSelectorDialogTest, ARefreshStartsAnew) {
  Make(3);
  Show(2);
  dialog->_appearing = true;
  Run(2);
  Recording(dialog->GetAppearEmitter()).emitting = false;
  Run(1);
  ASSERT_TRUE(IsOpen("ID_EPOCH_3_G"));
  // A new appearance closes the highlight, drops the fires and waits for the owner again.
  Show(1);
  // The opening in mode 1 takes the signal back, so it has to be given again for each appearance.
  EXPECT_FALSE(dialog->_appearing);
  EXPECT_FALSE(IsOpen("ID_EPOCH_3_G"));
  EXPECT_FALSE(dialog->GetLeftFire());
  ASSERT_TRUE(dialog->GetAppearEmitter());
  EXPECT_FALSE(dialog->GetAppearChannel()) << "the opening lets the earlier sound go";
  dialog->_appearing = true;
  Run(1);
  EXPECT_EQ(2u, SoundPlays().size()) << "each appearance plays its sound";
  // Another mode only drops the effects; the buttons stay as they were.
  dialog->Refresh(5);
  // The buttons come from the Show(1) before: mode 1 opens the same ones as mode 0, and mode 5
  // leaves them alone.
  EXPECT_EQ(5, dialog->GetMode());
  EXPECT_FALSE(dialog->GetAppearEmitter());
  EXPECT_TRUE(IsOpen("ID_PLAY"));
  EXPECT_FALSE(IsOpen("ID_MENU"));
}

TEST_F(EpochSelectorDialogTest, WithoutTheCurrentEpochsPictureThereIsNoAppearanceAndNoFire) {
  Make(3, {"ID_EPOCH_3_A"});
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    Show(mode);
    dialog->_appearing = true;
    Run(5);
    EXPECT_FALSE(dialog->GetAppearEmitter());
    EXPECT_FALSE(dialog->GetLeftFire());
    EXPECT_FALSE(dialog->GetRightFire());
    // Mode 0 opens the highlight directly. In modes 1 and 2 it would follow the end of an
    // appearance, and there is none without the picture that places it.
    EXPECT_EQ(mode == 0, IsOpen("ID_EPOCH_3_G"));
  }
  EXPECT_TRUE(SoundPlays().empty());
  // The list hasn't been cleared in this case, so this covers the constructor as well.
  EXPECT_TRUE(std::none_of(calls.begin(), calls.end(),
                           [](const std::string& call) { return call.rfind("CreateEmitter", 0) == 0; }));
  // Its highlight is optional then: not a word of it.
  Make(3, {"ID_EPOCH_3_A", "ID_EPOCH_3_G"});
  for (int mode : {0, 1, 2}) Show(mode);
  EXPECT_TRUE(Warnings().empty());
}

struct ResultRow {
  int mode;
  const char* control;
  int result;
};

// The player is at epoch 2, yet epoch 5's highlight answers too: the result depends on the kind of
// picture and the mode, not on whether the epoch is current.
TEST_F(EpochSelectorDialogTest, EachControlAnswersItsResult) {
  const std::vector<ResultRow> rows = {
      {0, "ID_BACK", 4},      {0, "ID_PLAY", 5},      {2, "ID_MENU", 6},      {2, "ID_CONTINUE", 7},
      {0, "ID_EPOCH_2_G", 5}, {1, "ID_EPOCH_2_G", 5}, {2, "ID_EPOCH_2_G", 7}, {2, "ID_EPOCH_5_G", 7},
      {0, "ID_EPOCH_2_A", 0}, {0, "ID_EPOCH_2_T", 0},
  };
  Make(2);
  for (const ResultRow& row : rows) {
    SCOPED_TRACE(std::string(row.control) + " in mode " + std::to_string(row.mode));
    dialog->Refresh(row.mode);
    // Resets the answer of the previous row, so that a control expected to give 0 can't pass or
    // fail on an old value.
    dialog->SetResult(0);
    Click(row.control);
    EXPECT_EQ(row.result, dialog->GetResult());
  }
  dialog->OnClick(nullptr);
  EXPECT_EQ(0, dialog->GetResult());
}

TEST_F(EpochSelectorDialogTest, ALeavingClickFadesTheAppearanceSoundOut) {
  Make(1);
  Show(1);
  dialog->_appearing = true;
  Run(2);
  // The journal's name for the channel which that Play call returned; the later checks look only
  // at calls on this channel.
  const std::string channel = ChannelAnswered(audio->Calls(), "Sounds/whoosh.wav Play");
  ASSERT_FALSE(channel.empty());
  Click("ID_EPOCH_1_A");
  EXPECT_TRUE(CallsOf(audio->Calls(), channel).empty()) << "no result, no fade";
  Click("ID_BACK");
  EXPECT_EQ(std::vector<std::string>{channel + " Slide(0.5,0,-101,-1)"}, CallsOf(audio->Calls(), channel));
  // The sound plays on while it fades; the next opening lets it go.
  EXPECT_TRUE(dialog->GetAppearChannel());
  // Clears the answer of the click before the dialog is shown again.
  dialog->SetResult(0);
  Show(0);
  EXPECT_FALSE(dialog->GetAppearChannel());
  EXPECT_EQ(channel + " released", CallsOf(audio->Calls(), channel).back());
}

TEST_F(EpochSelectorDialogTest, TheThemePlaysWhileTheDialogIsOpen) {
  Make(0);
  EXPECT_EQ("epoch_music", dialog->GetSoundTheme().GetMusicAlias());
  EXPECT_FALSE(engine::media->IsMusicPlaying("epoch_music"));
  dialog->Open();
  EXPECT_TRUE(engine::media->IsMusicPlaying("epoch_music"));
  dialog->Close();
  // The music is checked only after one more frame, so the case doesn't require it to stop within
  // Close itself.
  Run(1);
  EXPECT_FALSE(engine::media->IsMusicPlaying("epoch_music"));
}

TEST_F(EpochSelectorDialogTest, MissingButtonsAndTheOwedHighlightAreLogged) {
  Make(4, {"ID_MENU", "ID_EPOCH_4_G", "ID_EPOCH_1_G", "ID_EPOCH_2_P"});
  Show(2);
  dialog->_appearing = true;
  // The emitter is already finished when the first frame runs, so that single frame starts the
  // appearance and ends it.
  Recording(dialog->GetAppearEmitter()).emitting = false;
  Run(1);
  // The fires are lit even though the highlight that should open with them is missing.
  EXPECT_TRUE(dialog->GetLeftFire());
  const std::vector<std::string> warnings = Warnings();
  auto logged = [&warnings](const std::string& id) {
    return static_cast<int>(std::count_if(warnings.begin(), warnings.end(), [&id](const std::string& line) {
      return line.find("Widget '" + id + "' not found in container 'epochs'!") != std::string::npos;
    }));
  };
  // Only the presence of a warning is required, not how often the lookup is repeated. The
  // highlight of epoch 4 is owed because that epoch is current and has its picture; another
  // epoch's highlight or a missing passed picture stays unmentioned.
  EXPECT_GT(logged("ID_MENU"), 0);
  EXPECT_GT(logged("ID_EPOCH_4_G"), 0);
  EXPECT_EQ(0, logged("ID_EPOCH_1_G"));
  EXPECT_EQ(0, logged("ID_EPOCH_2_P"));
}

TEST_F(EpochSelectorDialogTest, ADialogFromAnInvalidNodeDoesNothingHarmful) {
  // A valid epoch, so the absence of emitters comes from the empty node and not from the player.
  GetUser()->_i_epoch = 2;
  dialog = std::make_shared<CEpochSelectorDialog>(CXmlNode());
  for (int mode : {0, 1, 2}) Show(mode);
  dialog->_appearing = true;
  Run(3);
  dialog->OnClick(nullptr);
  dialog->Close();
  EXPECT_EQ(0, dialog->GetResult());
  EXPECT_FALSE(dialog->GetAppearEmitter());
  EXPECT_FALSE(dialog->GetLeftFire());
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(dialog->GetSoundTheme().GetMusicAlias().empty());
}

TEST_F(EpochSelectorDialogTest, WithoutAPlayerNoEpochIsCurrent) {
  DestroyUser();
  dialog = std::make_shared<CEpochSelectorDialog>(XmlRoot(Layout()));
  Show(1);
  EXPECT_FALSE(dialog->GetAppearEmitter());
  // Epoch 0 counts as still ahead and not as reached, the same outcome as for a player at epoch
  // -1.
  EXPECT_TRUE(IsOpen("ID_EPOCH_0_D"));
  EXPECT_FALSE(IsOpen("ID_EPOCH_0_T"));
  // Gives TearDown's DestroyUser a user to destroy again.
  CreateUser();
}

}  // namespace epoch_selector_dialog_test
}  // namespace zant::test
