// The tutorial hint, the information hint and the information card on the headless engine:
// where the tutorial hint puts its panel, its ring and highlight, the target pictures'
// grow-pulse-shrink on the loop clock, the fade that paces opening and closing, what it
// draws in which order, the answers of both hints, and the card's pages and places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DialogTestKit.h"
#include "controls/screen_fader_ex.h"
#include "core/rect.h"
#include "gui/controls/CGuiCheckBox.h"
#include "gui/controls/CGuiEmitter.h"
#include "gui/controls/CGuiPageControl.h"
#include "kernel/IGraphics.h"
#include "kernel/kernel.h"
#include "objects/AEmitter.h"
#include "scenes/common/hint_placement.h"
#include "scenes/common/info_dialog.h"
#include "scenes/common/info_hint_dialog.h"
#include "scenes/common/tutorial_hint_dialog.h"
#include "support/FakeParticles.h"
#include "support/GameFixture.h"
#include "support/RecordingLog.h"
#include "support/SceneFrames.h"
#include "support/TestImages.h"
#include "support/XmlText.h"
#include "systems/engine.h"

namespace zant::test {
namespace hint_dialogs_test {

// A power of two, so that clocks come out exact.
constexpr float kStep = 1.0f / 64.0f;

// ---------------------------------------------------------------------------------------
// The panel placement on its own.

struct PlacementRow {
  const char* name;
  core::vec2 centre;
  core::vec2 size;
  core::vec2 panel_size;
  // The target clipped to the screen. A centre of 50 with a size of 180 spans -40 to 140 and comes
  // out as 0 to 140.
  core::rect target;
  // Number of the region chosen, or -1 when the target leaves none.
  int candidate;
  // Top left corner of the panel; not compared when candidate is -1.
  core::vec2 panel;
};

TEST(HintPlacementTest, ThePanelGoesToTheLargestFreeRegionItFitsAndTiesKeepTheLowerNumber) {
  const core::vec2 panel(300, 100);
  // The panel stays 10 away from the target and lines up with one of its edges. In the first row
  // region 0 lies above it: x = 602 - 300 = 302, y = 510 - 100 - 10 = 400. In the third, region 1
  // lies to its left: x = 422 - 300 - 10 = 112, y = 474 - 100 = 374. The oversized panel follows
  // the same sums and starts off the screen: x = 422 - 1000 - 10 = -588.
  const std::vector<PlacementRow> rows = {
      // Candidates 0 and 2 are both 602 × 510: the lower number stays.
      {"below the middle: above it, right edges aligned",
       {512, 600},
       {180, 180},
       panel,
       {422, 510, 602, 690},
       0,
       {302, 400}},
      // 0, 1, 2 and 4 are empty or too low, 5 too narrow.
      {"top-left corner: right of it", {50, 50}, {180, 180}, panel, {0, 0, 140, 140}, 3, {150, 40}},
      // 1, 3 and 4 are all 422 × 474.
      {"screen centre: three equal regions, the first of them",
       {512, 384},
       {180, 180},
       panel,
       {422, 294, 602, 474},
       1,
       {112, 374}},
      // Nothing qualifies in the first pass; 6 and 7 are the whole screen.
      {"no place at all: right of the corner", {0, 0}, {0, 0}, panel, {0, 0, 0, 0}, 6, {10, 0}},
      {"a panel that fits nowhere takes the largest region",
       {512, 384},
       {180, 180},
       {1000, 700},
       {422, 294, 602, 474},
       1,
       {-588, -226}},
      {"a target over the whole screen leaves nothing", {512, 384}, {2000, 2000}, panel, {0, 0, 1024, 768}, -1, {}},
  };
  for (const PlacementRow& row : rows) {
    SCOPED_TRACE(row.name);
    HintPlacementQuery query;
    // A fixed screen, so the expected numbers hold without an engine running.
    query.screen = {1024, 768};
    query.centre = row.centre;
    query.target_size = row.size;
    query.panel_size = row.panel_size;
    query.distance = 10;
    const HintPlacement placement = PlaceHintPanel(query);
    EXPECT_EQ(row.target, placement.target);
    EXPECT_EQ(row.candidate, placement.candidate);
    // With no region there is no panel position to compare.
    if (row.candidate == -1) continue;
    EXPECT_FLOAT_EQ(row.panel.x, placement.panel.x);
    EXPECT_FLOAT_EQ(row.panel.y, placement.panel.y);
  }
}

// ---------------------------------------------------------------------------------------
// The dialogs on the engine.

class HintDialogsTest : public GameEngineTest {
protected:
  void SetUp() override {
    dialog_test_kit::AddBoxSprite(files, desc, {"aperture"});
    StartEngine();
    // The log and the particles in place are saved before the test's own go in, so that TearDown
    // can put them back for the base class.
    _old_log = kernel::log.Slot();
    log.emplace();
    _old_particles = engine::particles.Slot();
    // The only emitter names the fake knows. A test that asks for another one gets a dialog
    // without a highlight.
    particles.known = {"ring", "glow"};
    // Points at a member of this fixture, so it has to be replaced again before the fixture goes.
    engine::particles.Set(core::singleton_ptr<IParticles>(&particles, &_alive));
  }

  void TearDown() override {
    // The dialog and the pictures go first, while the particles that made the emitters and the
    // call list they write to are still there. The rest is undone in the reverse order of SetUp.
    hint.reset();
    objects.clear();
    engine::particles.Set(_old_particles);
    log.reset();
    kernel::log.Set(_old_log);
    GameEngineTest::TearDown();
  }

  // The engine's own screen size, so the dialog tests do not depend on one resolution.
  static core::vec2 Screen() {
    return {static_cast<float>(kernel::graphics->GetWidth()), static_cast<float>(kernel::graphics->GetHeight())};
  }

  // A tutorial hint whose panel is 300 × 100 at (50, 20) inside the dialog; `leave_out`
  // names a control the layout does without.
  void MakeHint(const std::string& leave_out = "",
                const std::string& settings = R"(distance_to_target="10" highlight_emitter="glow")") {
    std::string body = "<Settings " + settings + "/>";
    const std::vector<std::pair<std::string, std::string>> controls = {
        {"ID_PANEL",
         R"(<Control type="IMAGE" id="ID_PANEL" sprite="box" left="50" top="20" width="300" height="100"/>)"},
        {"ID_RING", R"(<Control type="EMITTER" id="ID_RING" emitter="ring" left="0" top="0"/>)"},
        {"ID_HINTS", R"(<Control type="PAGECONTROL" id="ID_HINTS"><Page id="first"/><Page id="second"/></Control>)"},
        {"ID_CONTINUE",
         R"(<Control type="IMAGE" id="ID_CONTINUE" sprite="box" left="60" top="90" width="40" height="20"/>)"},
        {"ID_SKIP", R"(<Control type="CHECKBOX" id="ID_SKIP" left="120" top="90"><Box sprite="box" width="16" )"
                    R"(height="16"/><Check sprite="box" width="16" height="16"/></Control>)"},
    };
    // An empty leave_out matches no id, so the full layout is the default.
    for (const auto& [id, text] : controls)
      if (id != leave_out) body += text;
    // The dialog starts at (0, 0), so the panel's place inside it is also its place on the screen
    // until SetTarget moves the dialog.
    hint = std::make_shared<CTutorialHintDialog>(XmlRoot(
        R"(<TutorialHintDialog id="hint" left="0" top="0" width="400" height="200" aperture_sprite="aperture">)" +
        body + "</TutorialHintDialog>"));
  }

  // A recording emitter stands in for one of the target's pictures: it is a plain graphic
  // object that writes its renders into the shared call list.
  std::shared_ptr<RecordingEmitter> Picture(const std::string& name) {
    auto picture = std::make_shared<RecordingEmitter>(calls, name);
    // Kept here so that Run can step the picture. The list grows through the whole test, so
    // objects[0] is the first picture made in it, whichever target that belonged to.
    objects.push_back(picture);
    return picture;
  }

  HintArrowData Target(float x, float y, float width, float height, int pictures = 0) {
    // Kind 1, a target that needs a position; kind 0 is the one that goes without.
    HintArrowData target(1);
    target.has_position = true;
    target.x = x;
    target.y = y;
    target.width = width;
    target.height = height;
    // The names start again from picture0 on each call, so two targets with pictures share names
    // in the call list.
    for (int i = 0; i < pictures; ++i) target.objects.push_back(Picture("picture" + std::to_string(i)));
    return target;
  }

  RecordingEmitter& Ring() {
    auto ring = hint->FindWidget<CGuiEmitter>("ID_RING");
    // The cast relies on the fake particles handing out recording emitters. The layout must have
    // ID_RING, as nothing is checked for null here.
    return static_cast<RecordingEmitter&>(*ring->GetEmitter());
  }
  // Only for a dialog whose highlight emitter exists; an unknown highlight name leaves nothing to
  // refer to.
  RecordingEmitter& Glow() { return static_cast<RecordingEmitter&>(*hint->GetHighlightEmitter()); }
  core::vec2 PanelPosition() {
    auto panel = hint->FindWidget("ID_PANEL");
    return {panel->GetX(), panel->GetY()};
  }

  // Frames of the loop; the target's pictures are stepped first, as their scene does.
  std::vector<SceneFrame> Run(int frames, const std::vector<SceneFrameColumn>& columns = {}) {
    SceneFrameOptions options;
    options.columns = columns;
    // The pictures belong to the target and not to the dialog, so without this step their effects
    // would stand still.
    options.before_frame = [this](int) {
      for (const auto& object : objects) object->Update(kStep);
    };
    return RunSceneFrames(*hint, frames, kStep, options);
  }

  std::vector<std::string> Warnings() { return log->log().Lines("Warning"); }

  // Optional, so that recording can begin after the engine has started and end before it is torn
  // down.
  std::optional<ScopedRecordingLog> log;
  // Declared before particles, which is built with it: members are initialised in the order they
  // are declared.
  CallList calls;
  FakeParticles particles{calls};
  std::shared_ptr<CTutorialHintDialog> hint;
  std::vector<std::shared_ptr<AGfxObject>> objects;

private:
  core::singleton_ptr<ILog> _old_log;
  core::singleton_ptr<IParticles> _old_particles;
  // Handed over together with the address of particles; the fixture leaves it true throughout.
  bool _alive = true;
};

TEST_F(HintDialogsTest, SetTargetMovesTheWholeDialogSoThePanelLandsBesideTheTarget) {
  MakeHint();
  const core::vec2 screen = Screen();
  // Low on the screen and in the middle of its width: a height of 768 gives the centre y = 600 of
  // the first placement row.
  const HintArrowData target = Target(screen.x / 2, screen.y - 168, 180, 180);
  HintPlacementQuery query;
  query.screen = screen;
  query.centre = {target.x, target.y};
  query.target_size = {180, 180};
  query.panel_size = {300, 100};
  query.distance = 10;
  // The expected place comes from the placement function, tested above by itself, with the panel
  // size and distance of MakeHint's layout. What is tested here is how the dialog uses that
  // answer.
  const HintPlacement expected = PlaceHintPanel(query);
  // Without a region the positions compared below would mean nothing.
  ASSERT_NE(-1, expected.candidate);

  ASSERT_TRUE(hint->SetTarget(target));
  EXPECT_FLOAT_EQ(expected.panel.x, PanelPosition().x);
  EXPECT_FLOAT_EQ(expected.panel.y, PanelPosition().y);
  // The dialog and its other controls moved with the panel.
  EXPECT_FLOAT_EQ(expected.panel.x - 50, hint->GetX());
  // The panel lies 20 below the dialog's top edge, so the dialog has to land 20 above the panel's
  // place.
  EXPECT_FLOAT_EQ(expected.panel.y - 20, hint->GetY());
  // Laid out at 60 against the panel's 50, the button keeps its lead of 10.
  EXPECT_FLOAT_EQ(expected.panel.x + 10, hint->FindWidget("ID_CONTINUE")->GetX());
  // The fader's opening is the target, unclamped.
  EXPECT_EQ(core::rect(target.x - 90, target.y - 90, target.x + 90, target.y + 90), hint->GetFader().GetApertureRect());
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(HintDialogsTest, APlaceTargetWithoutAPositionIsRefusedAndChangesNothing) {
  MakeHint();
  // An accepted target first, so that there is something the refused one could spoil.
  ASSERT_TRUE(hint->SetTarget(Target(200, 200, 90, 90, 1)));
  const core::vec2 before = PanelPosition();
  // Differs from the first target in place, size and number of pictures, so whatever it changed
  // would show in a check below.
  HintArrowData lost = Target(700, 500, 180, 180, 2);
  lost.has_position = false;
  EXPECT_FALSE(hint->SetTarget(lost));
  EXPECT_EQ(before.x, PanelPosition().x);
  EXPECT_EQ(before.y, PanelPosition().y);
  EXPECT_EQ(200.0f, hint->GetTarget().x);
  EXPECT_EQ(1u, hint->GetTarget().objects.size());
  // Lit by the first target's single picture; two pictures would have put it out.
  EXPECT_TRUE(Glow().emitting);
  // Kind 0 needs no position: it is shown, panel right of the screen's corner.
  HintArrowData nowhere(0);
  EXPECT_TRUE(hint->SetTarget(nowhere));
  EXPECT_FLOAT_EQ(10.0f, PanelPosition().x);
  EXPECT_FLOAT_EQ(0.0f, PanelPosition().y);
}

// The zoom counts doublings of the natural size of 180: 90 is half of it and gives -1, 360 is
// twice and gives 1, and 180 itself gives 0.
struct RingRow {
  const char* name;
  core::vec2 size;
  bool shown;
  float zoom;
};

TEST_F(HintDialogsTest, TheRingTakesTheTargetsSizeAndIsKilledWhenItCannotMatchIt) {
  MakeHint();
  const std::vector<RingRow> rows = {
      {"the natural size", {180, 180}, true, 0.0f},
      {"half size", {90, 90}, true, -1.0f},
      {"double size", {360, 360}, true, 1.0f},
      {"not square", {180, 100}, false, 0.0f},
      // No size, no factor: the ring goes without an infinite zoom.
      {"no size", {0, 0}, false, 0.0f},
  };
  for (const RingRow& row : rows) {
    SCOPED_TRACE(row.name);
    // A shown ring before each row, at a zoom no row gives.
    Ring().emitting = true;
    // A row that forgot to set the scale would still read 7 and fail.
    Ring().SetScale(7.0f, 7.0f);
    ASSERT_TRUE(hint->SetTarget(Target(400, 300, row.size.x, row.size.y)));
    EXPECT_EQ(row.shown, Ring().emitting);
    EXPECT_TRUE(std::isfinite(Ring().GetScaleX()));
    // Once the ring is killed, its zoom and place are of no interest beyond being finite.
    if (!row.shown) continue;
    EXPECT_FLOAT_EQ(row.zoom, Ring().GetScaleX());
    EXPECT_FLOAT_EQ(row.zoom, Ring().GetScaleY());
    EXPECT_FLOAT_EQ(400.0f, Ring().GetX());
    EXPECT_FLOAT_EQ(300.0f, Ring().GetY());
  }
}

TEST_F(HintDialogsTest, TheHighlightLightsExactlyOnePictureAndBlowsAwayOnClosing) {
  MakeHint();
  // Made at construction, at the origin and started.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "CreateEmitter(glow,(0,0),true)"), calls.end());

  // Neither no picture nor several light the highlight.
  for (int pictures : {0, 2}) {
    SCOPED_TRACE(pictures);
    // Lit by hand, so that finding it out afterwards is the work of SetTarget.
    Glow().emitting = true;
    ASSERT_TRUE(hint->SetTarget(Target(300, 300, 180, 180, pictures)));
    EXPECT_FALSE(Glow().emitting);
  }

  ASSERT_TRUE(hint->SetTarget(Target(300, 250, 180, 180, 1)));
  EXPECT_TRUE(Glow().emitting);
  EXPECT_FLOAT_EQ(300.0f, Glow().GetX());
  EXPECT_FLOAT_EQ(250.0f, Glow().GetY());
  // Scale 0 is the natural size on this doubling scale.
  EXPECT_FLOAT_EQ(0.0f, Glow().GetScaleX());

  hint->Open();
  // 60 frames are about 0.94 s, longer than the 0.68 s the fade takes to open the dialog.
  Run(60);
  ASSERT_TRUE(hint->IsOpened());
  hint->Close();
  EXPECT_EQ(1u, Glow().GetEffectCount());
  Run(26);  // 0.4 s of the 0.8 s
  // 26 steps of 1/64 s are about 0.41 s. An even run from 0 that stands at -2.5 halfway would end
  // at -5, which puts it at about -2.54 here, within the tolerance.
  EXPECT_NEAR(-2.5f, Glow().GetScaleX(), 0.1f);

  // The next target starts from a clean emitter.
  ASSERT_TRUE(hint->SetTarget(Target(300, 250, 180, 180, 1)));
  // The blow-away was stopped halfway, so both its effect and the scale it had reached must be
  // gone.
  EXPECT_EQ(0u, Glow().GetEffectCount());
  EXPECT_FLOAT_EQ(0.0f, Glow().GetScaleX());
}

TEST_F(HintDialogsTest, PicturesGrowPulseAndShrinkWhileTheFadePacesOpeningAndClosing) {
  MakeHint();
  const HintArrowData target = Target(300, 300, 180, 180, 2);
  ASSERT_TRUE(hint->SetTarget(target));
  // The columns hold whole numbers, so the zoom is sampled in thousandths: 0.3 reads as 300.
  const std::vector<SceneFrameColumn> columns = {
      {"phase", [this] { return hint->GetEffectsPhase(); }},
      {"zoom x1000", [this] { return static_cast<int>(std::lround(objects[0]->GetScaleX() * 1000)); }},
      {"alpha", [this] { return hint->GetFader().GetAlpha(); }},
  };
  auto opened = [](const SceneFrame& f) { return f.open_state == AWidget::Opened; };
  // Phase 1 is the pulse, after 0 for growing; 2 is the shrink and 3 its end.
  auto pulsing = [](const SceneFrame& f) { return f.columns[0] == 1; };

  hint->Open();
  EXPECT_TRUE(hint->IsOpening());
  // 120 frames are 1.875 s: 0.8 s of growing and then about one second of pulse, more than the 0.9
  // s it needs to touch both its top and its bottom.
  std::vector<SceneFrame> frames = Run(120, columns);
  // 170 units at 250 a second: 0.68 s, so the fade ends in frame 43 (44 steps of 1/64 s).
  const int open = FirstFrame(frames, opened);
  EXPECT_EQ(43, open) << DescribeFrames(frames);
  EXPECT_EQ(170, frames[static_cast<size_t>(open)].columns[2]);
  // One frame earlier the fade must still be short of its end, so the opening is not merely late.
  EXPECT_NE(170, frames[static_cast<size_t>(open) - 1].columns[2]);
  // Both pictures grew to 0.3 in 0.8 s (51.2 steps), then the pulse took over.
  const int pulse = FirstFrame(frames, pulsing);
  EXPECT_EQ(51, pulse) << DescribeFrames(frames);
  EXPECT_EQ(300, frames[static_cast<size_t>(pulse)].columns[1]);
  int low = 1000, high = 0;
  // Starts one frame after the pulse took over, so that the growth from 0 does not count as a low.
  for (size_t i = static_cast<size_t>(pulse) + 1; i < frames.size(); ++i) {
    low = std::min(low, frames[i].columns[1]);
    high = std::max(high, frames[i].columns[1]);
  }
  // One rising sweep from 0 reaches the top after 0.3 s, the next the bottom 0.6 s later.
  EXPECT_NEAR(330, high, 2);
  // The pulse swings by 0.03 to either side of the 0.3 the pictures grew to.
  EXPECT_NEAR(270, low, 2);
  // One effect each: the pulse has taken the place of the growth and is not stacked on it.
  for (const auto& object : objects) EXPECT_EQ(1u, object->GetEffectCount());

  hint->Close();
  frames = Run(120, columns);
  EXPECT_EQ(2, frames[0].columns[0]);
  const int closed = FirstFrame(frames, [](const SceneFrame& f) { return f.open_state == AWidget::Closed; });
  // The fade back covers the same 170 units at the same speed, so closing takes as many frames as
  // opening.
  EXPECT_EQ(43, closed) << DescribeFrames(frames);
  EXPECT_EQ(AWidget::Closing, frames[42].open_state);
  // The dialog is closed from frame 43, before the shrink is over, so it has to be updated after
  // closing for the phase to reach 3.
  const int done = FirstFrame(frames, [](const SceneFrame& f) { return f.columns[0] == 3; });
  // The shrink takes 0.8 s from the close; the phase follows a frame after it ends.
  EXPECT_GE(done, 51);
  EXPECT_LE(done, 53);
  for (const auto& object : objects) {
    EXPECT_EQ(0u, object->GetEffectCount());
    EXPECT_FLOAT_EQ(0.0f, object->GetScaleX());
  }
  EXPECT_EQ(0, hint->GetFader().GetAlpha());

  // The next showing starts over at phase 0.
  hint->Open();
  // Phase 3 was left by the last closing; opening itself resets it, before a frame has run.
  EXPECT_EQ(0, hint->GetEffectsPhase());
}

TEST_F(HintDialogsTest, TheFaderHighlightAndPicturesAreDrawnUnderTheDialog) {
  MakeHint();
  ASSERT_TRUE(hint->SetTarget(Target(300, 300, 180, 180, 1)));
  hint->Open();
  Run(60);
  // Only the calls of the single Render below are of interest, not those of the frames before.
  calls.clear();
  hint->Render();
  std::vector<std::string> renders;
  // Keeps the calls that end in ".Render", seven characters, with a name in front. Creation and
  // other calls drop out, and the drawing order stays.
  for (const std::string& call : calls)
    if (call.size() > 7 && call.compare(call.size() - 7, 7, ".Render") == 0) renders.push_back(call);
  // The ring is a control of the dialog, so its coming last shows that the highlight and the
  // picture lie beneath.
  EXPECT_EQ((std::vector<std::string>{"glow.Render", "picture0.Render", "ring.Render"}), renders);
  // The fader leaves no entry in the list, so it is only checked to be open.
  EXPECT_TRUE(hint->GetFader().IsOpened());
}

TEST_F(HintDialogsTest, ContinueAnswersTwoOrThreeWithTheSkipBoxTicked) {
  MakeHint();
  auto skip = hint->FindWidget<CGuiCheckBox>("ID_SKIP");
  // A bare pointer to a control of this dialog. It must not be used once MakeHint has built
  // another one, which is why the button is looked up afresh below.
  auto next = hint->FindWidget("ID_CONTINUE").get();
  hint->OnClick(next);
  EXPECT_EQ(2, hint->GetResult());
  skip->SetChecked(true);
  hint->OnClick(next);
  EXPECT_EQ(3, hint->GetResult());
  // Another control leaves the answer alone.
  hint->SetResult(0);
  // The result was set to 0 just before, so an answer from the panel could not hide behind an
  // earlier 2 or 3.
  hint->OnClick(hint->FindWidget("ID_PANEL").get());
  EXPECT_EQ(0, hint->GetResult());
  hint->ResetSkip();
  EXPECT_FALSE(skip->IsChecked());
  hint->OnClick(next);
  EXPECT_EQ(2, hint->GetResult());

  // Without a skip box, continue is plain continue; ResetSkip says what is missing.
  MakeHint("ID_SKIP");
  hint->OnClick(hint->FindWidget("ID_CONTINUE").get());
  EXPECT_EQ(2, hint->GetResult());
  // The missing box is no reason for a warning when continue is clicked, so the one counted below
  // comes from ResetSkip.
  EXPECT_TRUE(Warnings().empty());
  hint->ResetSkip();
  EXPECT_EQ(1u, Warnings().size());
}

TEST_F(HintDialogsTest, SetPageSelectsTheHintTextAndAMissingPageControlIsLogged) {
  MakeHint();
  auto pages = hint->FindWidget<CGuiPageControl>("ID_HINTS");
  hint->SetPage(1);
  EXPECT_EQ(1, pages->GetCurrentPageIndex());
  hint->SetPage(0);
  EXPECT_EQ(0, pages->GetCurrentPageIndex());
  EXPECT_TRUE(Warnings().empty());

  // The same call on a layout without the page control has nothing to turn.
  MakeHint("ID_HINTS");
  hint->SetPage(1);
  // ASSERT, because the next line reads the first entry.
  ASSERT_EQ(1u, Warnings().size());
  EXPECT_NE(std::string::npos, Warnings()[0].find("ID_HINTS"));
}

TEST_F(HintDialogsTest, WithoutAPanelTheDialogStaysButTheRestOfTheTargetApplies) {
  MakeHint("ID_PANEL");
  // Still accepted: the missing panel only keeps the dialog from moving.
  ASSERT_TRUE(hint->SetTarget(Target(300, 250, 90, 90, 1)));
  ASSERT_EQ(1u, Warnings().size());
  EXPECT_NE(std::string::npos, Warnings()[0].find("ID_PANEL"));
  EXPECT_EQ(0.0f, hint->GetX());
  EXPECT_EQ(0.0f, hint->GetY());
  // Half of 90 to each side of (300, 250).
  EXPECT_EQ(core::rect(255, 205, 345, 295), hint->GetFader().GetApertureRect());
  // 90 is half the natural size of 180.
  EXPECT_FLOAT_EQ(-1.0f, Ring().GetScaleX());
  EXPECT_TRUE(Glow().emitting);
}

TEST_F(HintDialogsTest, SettingsDefaultAndAnUnknownHighlightLeavesNone) {
  // No settings at all, and a size of 0 that falls back to 180.
  MakeHint("", R"(base_emitter_size="0" highlight_emitter="nothing")");
  EXPECT_FALSE(hint->GetHighlightEmitter());
  ASSERT_TRUE(hint->SetTarget(Target(300, 300, 360, 360, 1)));
  // 360 gives a zoom of 1 only against a base of 180, so the 0 in the settings was not used.
  EXPECT_FLOAT_EQ(1.0f, Ring().GetScaleX());
  hint->Open();
  Run(60);
  hint->Close();
  // 60 frames outlast both the fade and the 0.8 s shrink, so the closing runs to its end with no
  // highlight to blow away.
  Run(60);
  EXPECT_FALSE(hint->IsVisible());
}

// ---------------------------------------------------------------------------------------
// The information hint.

TEST_F(HintDialogsTest, TheInformationHintAnswersByButton) {
  const std::string buttons = R"(<Control type="IMAGE" id="ID_OK" sprite="box"/>)"
                              R"(<Control type="IMAGE" id="ID_PUBLISH" sprite="box"/>)"
                              R"(<Control type="IMAGE" id="ID_GET_GAMES" sprite="box"/>)"
                              R"(<Control type="IMAGE" id="ID_OTHER" sprite="box"/>)";
  auto info = std::make_shared<CInfoHintDialog>(
      XmlRoot(R"(<InfoHintDialog id="info">)" + buttons +
              R"(<Control type="PAGECONTROL" id="ID_HINTS"><Page id="a"/><Page id="b"/><Page id="c"/></Control>)"
              "</InfoHintDialog>"));
  const std::vector<std::pair<std::string, int>> rows = {
      {"ID_OK", 2}, {"ID_PUBLISH", 4}, {"ID_GET_GAMES", 5}, {"ID_OTHER", 0}};
  for (const auto& [id, result] : rows) {
    SCOPED_TRACE(id);
    // Reset for each row. Without it ID_OTHER, which gives no answer, would still show the 5 of
    // the row before.
    info->SetResult(0);
    ASSERT_TRUE(info->FindWidget(id));
    info->OnClick(info->FindWidget(id).get());
    EXPECT_EQ(result, info->GetResult());
  }
  info->SetPage(2);
  ASSERT_TRUE(info->FindWidget<CGuiPageControl>("ID_HINTS"));
  EXPECT_EQ(2, info->FindWidget<CGuiPageControl>("ID_HINTS")->GetCurrentPageIndex());
  // No warning so far, so the single one counted below belongs to the dialog without pages.
  EXPECT_TRUE(Warnings().empty());

  auto bare = std::make_shared<CInfoHintDialog>(XmlRoot(R"(<InfoHintDialog id="bare"/>)"));
  bare->SetPage(1);
  EXPECT_EQ(1u, Warnings().size());
}

// ---------------------------------------------------------------------------------------
// The information card.

std::shared_ptr<CInfoDialog> MakeCard(const std::string& pages, const std::string& offset = R"(offset="15 -5")") {
  // `offset` is pasted in as a whole attribute, so an empty string makes a card that has none.
  return std::make_shared<CInfoDialog>(XmlRoot(R"(<InfoDialog id="card" left="100" top="200" width="200" )"
                                               R"(height="100" )" +
                                               offset + ">" + pages + "</InfoDialog>"));
}

std::string Pages(const std::vector<std::string>& ids) {
  // Each page gets one picture with the page's own id in its name, such as face_farm, so that a
  // test can press on a particular page.
  std::string text = R"(<Control type="PAGECONTROL" id="ID_PAGES">)";
  for (const std::string& id : ids)
    text += R"(<Page id=")" + id + R"("><Control type="IMAGE" id="face_)" + id + R"(" sprite="box"/></Page>)";
  return text + "</Control>";
}

struct SelectRow {
  const char* name;
  std::string page;
  // Number tried as a suffix: 2 with "farm" looks for "farm_2" first. -1 asks for no number.
  int index;
  std::string expected;
};

TEST_F(HintDialogsTest, SelectPageTriesTheNumberedPageThenTheBareName) {
  auto card = MakeCard(Pages({"mill", "farm", "farm_2"}));
  // All rows work on the same card, so their order matters: "barn" matches no page and returns the
  // "farm" that the row before it selected.
  const std::vector<SelectRow> rows = {
      {"the numbered page", "farm", 2, "farm_2"}, {"no such number: the bare name", "farm", 3, "farm"},
      {"no number asked", "farm", -1, "farm"},    {"neither page: the current one stays", "barn", 1, "farm"},
      {"another thing", "mill", 0, "mill"},
  };
  for (const SelectRow& row : rows) {
    SCOPED_TRACE(row.name);
    const std::shared_ptr<AWidgetContainer> page = card->SelectPage(row.page, row.index);
    ASSERT_TRUE(page);
    EXPECT_EQ(row.expected, page->GetId());
  }
  // A card without pages shows its single content.
  EXPECT_FALSE(MakeCard("")->SelectPage("farm", 2));
  // Neither a name without a page nor a card without a page control is logged.
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(HintDialogsTest, TheCardOpensAtItsAnchorPlusTheOffsetAndAtEveryCallFromWhereItStands) {
  auto card = MakeCard(Pages({"farm", "farm_2"}));
  card->ShowAt("farm", {400, 300}, 2);
  EXPECT_TRUE(card->IsOpened());
  // The anchor plus the offset: 400 + 15 and 300 - 5.
  EXPECT_FLOAT_EQ(415.0f, card->GetX());
  EXPECT_FLOAT_EQ(295.0f, card->GetY());
  EXPECT_EQ("farm_2", card->FindWidget<CGuiPageControl>("ID_PAGES")->GetCurrentPage()->GetId());
  // The page (laid out at 0, the card at 100) moved with the card.
  EXPECT_FLOAT_EQ(315.0f, card->FindWidget<CGuiPageControl>("ID_PAGES")->GetCurrentPage()->GetX());

  card->Hide();
  EXPECT_FALSE(card->IsVisible());
  // The offset is added to where the card stands, so each call moves it on by (15, -5): 415
  // becomes 430 here and 445 at the next call. The bare page name replaces the numbered one.
  card->ShowAtCurrentPosition("farm", -1);
  EXPECT_FLOAT_EQ(430.0f, card->GetX());
  EXPECT_FLOAT_EQ(290.0f, card->GetY());
  // Called while the card is still showing, which makes no difference to the sum.
  card->ShowAtCurrentPosition("farm", -1);
  EXPECT_FLOAT_EQ(445.0f, card->GetX());
  EXPECT_FLOAT_EQ(285.0f, card->GetY());
  EXPECT_EQ("farm", card->FindWidget<CGuiPageControl>("ID_PAGES")->GetCurrentPage()->GetId());

  // Without an offset it opens on its anchor.
  auto plain = MakeCard(Pages({"farm"}), "");
  plain->ShowAt("farm", {10, 20}, -1);
  EXPECT_FLOAT_EQ(10.0f, plain->GetX());
  EXPECT_FLOAT_EQ(20.0f, plain->GetY());
}

TEST_F(HintDialogsTest, AnyButtonButTheLeftOneOnTheCardHidesIt) {
  auto card = MakeCard(Pages({"farm"}));
  card->ShowAt("farm", {0, 0}, -1);
  // Looked up through the page, and kept as a bare pointer that stays good as long as the card
  // does.
  AWidget* face = card->FindWidget<CGuiPageControl>("ID_PAGES")->GetCurrentPage()->FindWidget("face_farm").get();
  ASSERT_NE(nullptr, face);
  // Button 0 is the left one; 1 and 2 below stand for the others.
  card->OnButtonDown(face, 0);
  EXPECT_TRUE(card->IsOpened());
  card->OnButtonDown(face, 1);
  EXPECT_FALSE(card->IsVisible());
  // Shown again, since the press before has hidden it and a second hiding could not be seen.
  card->ShowAt("farm", {0, 0}, -1);
  card->OnButtonDown(face, 2);
  EXPECT_FALSE(card->IsVisible());
}

}  // namespace hint_dialogs_test
}  // namespace zant::test
