// The game's six control types on the headless back ends: built by type name through a
// dialog, the trophy's looks and animation, the time text, the progress emitter's clip,
// the beam's travel, the area's rectangle and the circle bar's arc.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ButtonFixture.h"
#include "controls/game_controls.h"
#include "controls/gui_area.h"
#include "controls/gui_beam.h"
#include "controls/gui_circle_progress_bar.h"
#include "controls/gui_progress_emitter.h"
#include "controls/gui_time_winder.h"
#include "controls/gui_trophy.h"
#include "engine/systems/values/ScopedValuesSystem.h"
#include "gui/controls/CGuiProgressBar.h"
#include "kernel/kernel.h"
#include "objects/CSprite.h"
#include "resources/GuiProgressBarDesc.h"
#include "support/FakeClocks.h"
#include "support/RecordingGraphics.h"
#include "support/TestImages.h"
#include "support/XmlText.h"
#include "systems/IControls.h"
#include "systems/IValues.h"
#include "systems/engine.h"

namespace zant::test {
namespace {

// Adds the game's control types, two small looks and a hand-moved loop clock to the button
// fixture, which supplies the dialog, the event receiver and the fake particles. A test builds a
// control from XML text, moves time or the pointer, and reads back state, events or recorded
// calls.
class GameControlsTest : public ButtonTest {
protected:
  GameControlsTest() {
    // Controls are made by type name, so this has to run before a test builds its first one.
    RegisterGameControls(*engine::controls.Get());
    // A 40 × 40 round look: its 6 × 6 corners are transparent.
    BgraImage image{40, 40, {}};
    image.bytes.resize(40 * 40 * 4);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        // Columns and rows 0 to 5 and 34 to 39; both must match, which leaves the sides opaque
        // right up to the edge.
        const bool corner = (x < 6 || x >= 34) && (y < 6 || y >= 34);
        uint8_t* texel = &image.bytes[static_cast<size_t>(y * 40 + x) * 4];
        // Blue, green, red, alpha. The clear corners keep the colour and differ in alpha alone,
        // which is what the trophy's hit test looks at.
        texel[0] = 0x20;
        texel[1] = 0xC0;
        texel[2] = 0xF0;
        texel[3] = corner ? 0 : 0xFF;
      }
    const std::vector<uint8_t> png = EncodePng(image);
    files->files["round.png"] = std::string(png.begin(), png.end());
    AddPng("piece.png", 8, 16, kFixtureGreen);
    LoadGraphics(R"(<Texture alias="round" file="round.png"><Sprite alias="cup" rect="0 0 40 40"/></Texture>)"
                 R"(<Texture alias="piece" file="piece.png"><Sprite alias="piece" rect="0 0 8 16"/></Texture>)");
  }

  // Left open on purpose: Trophy adds an optional Appear element and the closing tag. The box runs
  // from 100 to 140 both ways, so a screen point less 100 is a texel of the look.
  static constexpr const char* kTrophy =
      R"(<Control type="TROPHY" id="T" left="100" top="100" width="40" height="40" hint_offset="3 4">)"
      R"(<Sprites enabled="cup" disabled="cup" denied="cup" hover_enabled="cup" hover_disabled="cup" )"
      R"(hover_denied="cup"/>)";

  std::shared_ptr<CGuiTrophy> Trophy(const std::string& appear) {
    return Make<CGuiTrophy>(std::string(kTrophy) + appear + "</Control>");
  }
  // One update of the dialog `ms` later on the loop clock.
  void Step(uint32_t ms) {
    // Clock and dt move by the same amount, so code that reads the loop clock and code that adds
    // up dt agree on the time passed.
    FakeClocks::loop_ms += ms;
    dialog->Update(static_cast<float>(ms) / 1000.0f);
  }

  FakeClocks clocks;
};

TEST_F(GameControlsTest, ALayoutBuildsEachTypeByNameAndAThrowingConstructorLeavesTheRegistryUsable) {
  dialog = MakeDialog(R"(<Control type="TIMEWINDER" id="w" string="score"/>)"
                      R"(<Control type="TROPHY" id="t"/><Control type="BEAM" id="b"/>)"
                      R"(<Control type="PROGRESSEMITTER" id="p"/><Control type="AREA" id="a"/>)"
                      R"(<Control type="CIRCLEPROGRESSBAR" id="c" discret_angle="90"/>)");
  // Children keep the order of the layout, which lets the casts below go by index.
  ASSERT_EQ(6u, dialog->GetChildCount());
  EXPECT_NE(nullptr, dynamic_cast<CGuiTimeWinder*>(dialog->GetChild(0).get()));
  EXPECT_NE(nullptr, dynamic_cast<CGuiTrophy*>(dialog->GetChild(1).get()));
  EXPECT_NE(nullptr, dynamic_cast<CGuiBeam*>(dialog->GetChild(2).get()));
  EXPECT_NE(nullptr, dynamic_cast<CGuiProgressEmitter*>(dialog->GetChild(3).get()));
  EXPECT_NE(nullptr, dynamic_cast<CGuiArea*>(dialog->GetChild(4).get()));
  EXPECT_NE(nullptr, dynamic_cast<CGuiCircleProgressBarWidget*>(dialog->GetChild(5).get()));
  EXPECT_NE(nullptr, dialog->FindWidget<CGuiArea>("a"));
  EXPECT_NE(nullptr, dialog->FindWidget<CGuiProgressEmitter>("p"));

  // The CGuiArea base is complete when the body throws, so the case covers unwinding a control
  // that is already half built.
  struct Throwing : GuiControlCreator<Throwing>, CGuiArea {
    Throwing(const CXmlNode& node, IGuiEventReceiver* receiver) : CGuiArea(node, receiver) {
      throw std::runtime_error("refused");
    }
  };
  engine::controls->RegisterControlType("THROWING", &GuiControlCreator<Throwing>::Create);
  // The exception must come out of the dialog's making unchanged; the line after it then builds an
  // ordinary control through the same registry.
  EXPECT_THROW(MakeDialog(R"(<Control type="THROWING" id="x"/>)"), std::runtime_error);
  EXPECT_EQ(1u, MakeDialog(R"(<Control type="AREA" id="a"/>)")->GetChildCount());
}

// Time text

TEST_F(GameControlsTest, TheTimeWinderWritesWholeSecondsTiesToEvenAndNothingBelowZero) {
  // With nothing but the placeholder in the string, the formatted label equals the time text
  // itself.
  locale.strings["clock"] = {"%s", {}};
  auto winder = Make<CGuiTimeWinder>(
      R"(<Control type="TIMEWINDER" id="W" string="clock" width="170" height="32" wind_speed="2000" wind_max_time="1.5"/>)");
  ASSERT_NE(nullptr, winder);
  // Ties go to the even second: 58.5 gives 58, but 59.5 gives 60 and so 1:00. Hours appear from
  // 3600 on: 3909 is 3600 + 5 × 60 + 9. Negative and NaN values read as 0, and 1e30 stops at the
  // largest int, 2147483647 seconds, which is 596523 hours, 14 minutes and 7 seconds.
  const struct {
    float seconds;
    const char* text;
  } rows[] = {{0.0f, "0:00"},     {58.5f, "0:58"},      {59.5f, "1:00"},        {309.0f, "5:09"},
              {3599.0f, "59:59"}, {3600.0f, "1:00:00"}, {3909.0f, "1:05:09"},   {360000.0f, "100:00:00"},
              {-5.0f, "0:00"},    {NAN, "0:00"},        {1e30f, "596523:14:07"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.seconds);
    EXPECT_EQ(row.text, CGuiTimeWinder::FormatTime(CGuiTimeWinder::WholeSeconds(row.seconds)));
  }
  // With these flags the text is written inside the call, before an update has run.
  winder->WindTo(core::variant(309.0f), false, true);
  EXPECT_EQ("5:09", winder->GetLabel().GetParam(0).ToString());
  dialog->Update(0.01f);
  dialog->Render();
  EXPECT_EQ("5:09", winder->GetLabel().GetFormattedText());
  winder->WindTo(core::variant(3909.0f), true, false);
  // Two seconds in all, beyond both the 1.5 s limit and the 1.8 s that 3600 seconds take at a
  // speed of 2000, so the winding is over whichever of them applies.
  for (int i = 0; i < 200; ++i) dialog->Update(0.01f);
  dialog->Render();
  EXPECT_EQ("1:05:09", winder->GetLabel().GetParam(0).ToString());
  EXPECT_EQ("1:05:09", winder->GetLabel().GetFormattedText());
  // The same whole second again writes nothing: a marker put in by hand stays.
  winder->GetLabel().SetParam(core::variant("marker"));
  // 3909.2 rounds to the 3909 already written; the comparison is by whole seconds, not by the
  // float passed in.
  winder->WindTo(core::variant(3909.2f), false, true);
  EXPECT_EQ("marker", winder->GetLabel().GetParam(0).ToString());
  winder->WindTo(core::variant(310.0f), false, true);
  EXPECT_EQ("5:10", winder->GetLabel().GetParam(0).ToString());
}

// Area

TEST_F(GameControlsTest, AnAreaTakesItsEdgesReportsEnterAndLeaveButNoClicksAndDrawsNothing) {
  auto area = Make<CGuiArea>(R"(<Control type="AREA" id="A" left="10" top="20" width="30" height="40"/>)");
  ASSERT_NE(nullptr, area);
  // The far edges belong to the area: 10 + 30 = 40 and 20 + 40 = 60 are inside, half a unit beyond
  // is not.
  EXPECT_TRUE(area->ContainsPoint(40.0f, 60.0f));
  EXPECT_TRUE(area->ContainsPoint(10.0f, 20.0f));
  EXPECT_FALSE(area->ContainsPoint(40.5f, 30.0f));
  EXPECT_FALSE(area->ContainsPoint(20.0f, 60.5f));
  EXPECT_EQ("area control", area->Describe(nullptr));
  const core::rect bounds = area->GetBounds();
  EXPECT_EQ(40.0f, bounds.right);
  EXPECT_EQ(60.0f, bounds.bottom);
  // Enters, then presses and releases both buttons inside, then leaves. The single comparison at
  // the end shows that the four button changes in between reported nothing.
  Frame(25, 30);
  Press(0);
  Frame(25, 30);
  Release(0);
  Frame(25, 30);
  Press(1);
  Frame(25, 30);
  Release(1);
  Frame(25, 30);
  Frame(300, 300);
  EXPECT_EQ((std::vector<std::string>{"enter:A", "leave:A"}), receiver.Take());
}

// Trophy

TEST_F(GameControlsTest, ATrophyStartsDisabledAndTakesTheMouseOnlyOnOpaqueTexels) {
  // Set on the class, not on one trophy. Zero times let the hover look switch fully within one
  // update, so the checks below need no waiting.
  CGuiTrophy::SetHoverTimes(0.0f, 0.0f);
  auto trophy = Trophy("");
  ASSERT_NE(nullptr, trophy);
  EXPECT_FALSE(trophy->IsEnabled());
  EXPECT_FALSE(trophy->IsDenied());
  EXPECT_EQ(trophy->GetDisabledLook(), trophy->GetCurrentLook());
  // Transparency runs the other way from opacity: 1 is invisible, 0 is fully shown.
  EXPECT_EQ(1.0f, trophy->GetCurrentHoverLook()->GetTransparency());
  EXPECT_EQ(3.0f, trophy->GetHintOffset().x);
  EXPECT_EQ("trophy control", trophy->Describe(nullptr));
  // A transparent corner of the box does not enter, whatever the hover look shows.
  Frame(102, 102);
  // The point is texel 2, 2 of the look, inside a clear corner though well within the control's
  // box.
  EXPECT_TRUE(receiver.Take().empty());
  Frame(120, 120);
  EXPECT_EQ(std::vector<std::string>{"enter:T"}, receiver.Take());
  // The enter event comes with the first frame over the trophy; the hover look is checked after a
  // second one, which gives the change an update to show in. Leaving is tested the same way.
  Frame(120, 120);
  EXPECT_EQ(0.0f, trophy->GetCurrentHoverLook()->GetTransparency());
  Frame(300, 300);
  Frame(300, 300);
  EXPECT_EQ(std::vector<std::string>{"leave:T"}, receiver.Take());
  EXPECT_EQ(1.0f, trophy->GetCurrentHoverLook()->GetTransparency());
  // The right button: press and release apart, as button 1; the left reports nothing.
  Frame(120, 120);
  // Drops the enter event of the new visit, so that the button events stand alone in the
  // comparison below.
  receiver.Take();
  Press(1);
  Frame(120, 120);
  Release(1);
  Frame(120, 120);
  Press(0);
  Frame(120, 120);
  Release(0);
  Frame(120, 120);
  EXPECT_EQ((std::vector<std::string>{"button_down1:T", "button_up1:T"}), receiver.Take());
  // The left press above did not win the trophy, as no use_cheats value is set in this test.
  EXPECT_FALSE(trophy->IsEnabled());
}

TEST_F(GameControlsTest, TheCheatsValueMakesALeftClickToggleATrophy) {
  ScopedValuesSystem values;
  auto trophy = Trophy("");
  // The values system is there but has no use_cheats yet, so the press does nothing.
  trophy->OnLeftDown();
  EXPECT_FALSE(trophy->IsEnabled());
  values->CreateValue("use_cheats", core::variant(1));
  trophy->OnLeftDown();
  EXPECT_TRUE(trophy->IsEnabled());
  // The toggle starts the animated win, not the immediate one; the next press takes the trophy
  // back even while that animation runs.
  EXPECT_TRUE(trophy->IsEnabling());
  trophy->OnLeftDown();
  EXPECT_FALSE(trophy->IsEnabled());
  // A denial outlasts the toggle: the press neither wins the trophy nor lifts the denial.
  trophy->Deny();
  trophy->OnLeftDown();
  EXPECT_FALSE(trophy->IsEnabled());
  EXPECT_TRUE(trophy->IsDenied());
}

TEST_F(GameControlsTest, TheTrophyStatesFollowEnableDisableAndDeny) {
  // Each row runs its action on a fresh trophy and reads the flags with no update in between. That
  // is why an animation finished by Enable(true) still reports enabling: the flag has had no
  // update to fall in.
  const struct {
    const char* name;
    void (*act)(CGuiTrophy&);
    bool enabled;
    bool enabling;
    bool denied;
  } rows[] = {
      {"immediately: enabled at once", [](CGuiTrophy& t) { t.Enable(true); }, true, false, false},
      {"animated", [](CGuiTrophy& t) { t.Enable(false); }, true, true, false},
      {"immediately during the animation finishes it",
       [](CGuiTrophy& t) {
         t.Enable(false);
         t.Enable(true);
       },
       true, true, false},
      {"denied stays denied",
       [](CGuiTrophy& t) {
         t.Deny();
         t.Enable(true);
       },
       false, false, true},
      {"disable then enable works",
       [](CGuiTrophy& t) {
         t.Deny();
         t.Disable();
         t.Enable(true);
       },
       true, false, false},
      {"deny ends an animation",
       [](CGuiTrophy& t) {
         t.Enable(false);
         t.Deny();
       },
       false, false, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto trophy = Trophy(R"(<Appear emitter="sparks" enabled_delay="1"/>)");
    row.act(*trophy);
    EXPECT_EQ(row.enabled, trophy->IsEnabled());
    EXPECT_EQ(row.enabling, trophy->IsEnabling());
    EXPECT_EQ(row.denied, trophy->IsDenied());
    // A win still in its animation keeps its look hidden until the delay is over, so the look is
    // checked for finished wins alone.
    if (row.enabled && !row.enabling) {
      EXPECT_EQ(0.0f, trophy->GetEnabledLook()->GetTransparency());
    }
  }
}

TEST_F(GameControlsTest, AnAnimatedWinEndsWithItsEmitterAndFadesInAfterTheDelay) {
  auto trophy = Trophy(R"(<Appear emitter="sparks" offset="5 6" enabled_delay="0" enabled_appear_time="0"/>)");
  // Forgets the calls made while building, so the first entry is the one Enable causes.
  particle_calls.clear();
  trophy->Enable(false);
  // The emitter is placed at the control's corner plus the offset: 100 + 5 and 100 + 6.
  ASSERT_EQ(std::vector<std::string>{"CreateEmitter(sparks,(105,106),true)"},
            std::vector<std::string>(particle_calls.begin(), particle_calls.begin() + 1));
  // Both looks are hidden at this moment: the disabled one goes at once, the enabled one waits for
  // its delay.
  EXPECT_EQ(1.0f, trophy->GetEnabledLook()->GetTransparency());
  EXPECT_EQ(1.0f, trophy->GetDisabledLook()->GetTransparency());
  // Delay and appear time 0: fully visible on the first update.
  Step(10);
  EXPECT_EQ(0.0f, trophy->GetEnabledLook()->GetTransparency());
  // The look is complete but the fake emitter still emits, and the animation lasts until the
  // emitter is done too.
  EXPECT_TRUE(trophy->IsEnabling());
  // Entering during the animation changes nothing and tells nobody.
  trophy->OnMouseEnter();
  EXPECT_TRUE(receiver.Take().empty());
  // The fake does not stop by itself; clearing the flag stands for the effect running out, and the
  // next update lets go of it.
  particles.last->emitting = false;
  Step(10);
  EXPECT_FALSE(trophy->IsEnabling());
  EXPECT_EQ(nullptr, trophy->GetAppearEmitter());
}

TEST_F(GameControlsTest, AWonTrophyWithoutEmitterStillFadesInAfterItsDelay) {
  auto trophy = Trophy(R"(<Appear emitter="none" enabled_delay="0.5" enabled_appear_time="0.2"/>)");
  trophy->Enable(false);
  EXPECT_EQ(nullptr, trophy->GetAppearEmitter());
  // 400 ms, still short of the 500 ms delay, so the trophy counts as won while its look stays
  // hidden.
  for (int i = 0; i < 4; ++i) Step(100);
  EXPECT_TRUE(trophy->IsEnabling());
  EXPECT_EQ(1.0f, trophy->GetEnabledLook()->GetTransparency());
  trophy->OnMouseEnter();
  EXPECT_TRUE(receiver.Take().empty());
  Step(100);  // 0.5 s: the fade-in starts and the animation ends
  EXPECT_FALSE(trophy->IsEnabling());
  // Two steps of 100 ms cover the 0.2 s appear time. The tolerance allows for rounding in the
  // summed fractions.
  Step(100);
  Step(100);
  EXPECT_NEAR(0.0f, trophy->GetEnabledLook()->GetTransparency(), 1e-6f);
  // FinishEnabling still ends everything at once.
  trophy->Disable();
  trophy->Enable(false);
  trophy->FinishEnabling();
  // The look is complete inside the call; the enabling flag falls at the next update.
  EXPECT_EQ(0.0f, trophy->GetEnabledLook()->GetTransparency());
  Step(10);
  EXPECT_FALSE(trophy->IsEnabling());
}

TEST_F(GameControlsTest, ATrophyWithoutEnabledLookIsTenByTen) {
  // No size is given and no look to take one from, so the box is 7 + 10 by 8 + 10.
  auto trophy = Make<CGuiTrophy>(R"(<Control type="TROPHY" id="T" left="7" top="8"/>)");
  const core::rect bounds = trophy->GetBounds();
  EXPECT_EQ(17.0f, bounds.right);
  EXPECT_EQ(18.0f, bounds.bottom);
  // Inside the box, yet not hit: without a look there is no opaque texel under the pointer.
  EXPECT_FALSE(trophy->ContainsPoint(8.0f, 9.0f));
}

// Progress emitter

class ProgressEmitterTest : public GameControlsTest {
protected:
  // The viewports one render of the dialog sets.
  std::vector<std::string> Viewports() {
    // Keeps the real back end to put it back after the render. The recording one is a local, so
    // the slot must not point at it once this returns.
    const core::singleton_ptr<IGraphics> real = kernel::graphics.Slot();
    RecordingGraphics recording;
    bool recording_alive = true;
    kernel::graphics.Set({static_cast<IGraphics*>(&recording), &recording_alive});
    dialog->Render();
    kernel::graphics.Set(real);
    std::vector<std::string> viewports;
    for (const std::string& call : recording.calls)
      if (call.rfind("SetViewport", 0) == 0) viewports.push_back(call);
    return viewports;
  }
  // Places the bar at 100, 50 with a size of 20 × 200; the viewports expected below follow from
  // these numbers. The range is set before the value so that the value is taken against it.
  std::shared_ptr<CGuiProgressBar> AddBar(float min, float max, float value) {
    kind.vertical = true;
    kind.discretes.push_back({"piece", {}, {}});
    auto bar = std::make_shared<CGuiProgressBar>(&kind, 100.0f, 50.0f, 20.0f, 200.0f, 0);
    // The id that the emitters' progress_bar_id names; they find the bar by it.
    bar->SetId("bar");
    bar->SetRange(min, max);
    bar->SetValue(value, false);
    dialog->InsertChild(bar);
    return bar;
  }
  // The bars are given its address, so it is a member of the fixture, not a local of AddBar.
  GuiProgressBarDesc kind;
};

// The top edge is 50 + 200 × (1 - fill): a value of 25 gives 200, a value of 100 gives 50. The
// size stays 20 × 200 wherever the top is. Each clip is followed by a reset to zeros. An empty bar
// sets no viewport, and neither does a range of 5 to 5, which has no fraction to compute.
TEST_F(ProgressEmitterTest, TheClipsTopEdgeIsTheFillLine) {
  const struct {
    float min, max, value;
    std::vector<std::string> viewports;
  } rows[] = {
      {0.0f, 100.0f, 0.0f, {}},
      {0.0f, 100.0f, 25.0f, {"SetViewport(100, 200, 20, 200)", "SetViewport(0, 0, 0, 0)"}},
      {0.0f, 100.0f, 100.0f, {"SetViewport(100, 50, 20, 200)", "SetViewport(0, 0, 0, 0)"}},
      {5.0f, 5.0f, 5.0f, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    dialog = MakeDialog(R"(<Control type="PROGRESSEMITTER" id="P" emitter="sparks" progress_bar_id="bar" loop="1"/>)");
    // The bar joins the dialog after the emitter was made, so the emitter has to look it up later
    // than its own construction.
    AddBar(row.min, row.max, row.value);
    EXPECT_EQ(row.viewports, Viewports());
  }
  EXPECT_TRUE(particles.last->looped);
  // The same ending is joined to both sides, so the comparison rests on the first 16 characters,
  // the words "progress emitter".
  EXPECT_EQ(R"(progress emitter emitter="sparks")",
            dialog->FindWidget<CGuiProgressEmitter>("P")->Describe(nullptr).substr(0, 16) + R"( emitter="sparks")");
}

TEST_F(ProgressEmitterTest, NothingRunsOrShowsWithoutParentOrBarOrWhileTheParentMoves) {
  dialog = MakeDialog(R"(<Control type="PROGRESSEMITTER" id="P" emitter="sparks" progress_bar_id="other"/>)");
  AddBar(0.0f, 100.0f, 50.0f);
  EXPECT_TRUE(Viewports().empty());

  dialog = MakeDialog(R"(<Control type="PROGRESSEMITTER" id="P" emitter="sparks" progress_bar_id="bar"/>)");
  AddBar(0.0f, 100.0f, 50.0f);
  // One clip and its reset, which shows that the bar's name was the sole reason for the silence
  // above.
  EXPECT_EQ(2u, Viewports().size());

  // A dialog whose closing runs until told otherwise.
  struct SlowDialog : CGuiDialog {
    using CGuiDialog::CGuiDialog;
    // Together these two hold the dialog in its closing state: closing takes time and is not done
    // until something else ends it.
    bool BeginClosing() override { return true; }
    bool IsClosingDone() override { return false; }
  };
  auto slow = std::make_shared<SlowDialog>(
      XmlRoot(R"(<Dialog id="S" left="0" top="0" width="800" height="600" visible="1">)"
              R"(<Control type="PROGRESSEMITTER" id="P" emitter="sparks" progress_bar_id="bar"/></Dialog>)"),
      &receiver, AWidget::Opened);
  dialog = slow;
  AddBar(0.0f, 100.0f, 50.0f);
  auto emitter = dialog->FindWidget<CGuiProgressEmitter>("P");
  // The same emitter runs while the dialog is open, so the refusal after Close comes from the
  // closing.
  EXPECT_TRUE(emitter->Update(0.1f));
  slow->Close();
  ASSERT_TRUE(slow->IsClosing());
  // Clears the calls of the open phase; the empty list below then proves that the particles are
  // not touched while the parent closes.
  particle_calls.clear();
  EXPECT_FALSE(emitter->Update(0.1f));
  EXPECT_TRUE(Viewports().empty());
  EXPECT_TRUE(particle_calls.empty());

  // Built outside a dialog, so there is no parent to search for the bar, and the update must
  // refuse instead of reaching through a null.
  CGuiProgressEmitter orphan(XmlRoot(R"(<Control type="PROGRESSEMITTER" emitter="sparks" progress_bar_id="bar"/>)"),
                             nullptr);
  EXPECT_FALSE(orphan.Update(0.1f));
}

// Beam

TEST_F(GameControlsTest, TheBeamsEmitterTravelsBetweenScreenPointsAndEndsExactlyAtTheEnd) {
  // The control stands at 500, 500, far from the travel, so a path measured from the control
  // instead of the screen would show up in the numbers.
  auto beam = Make<CGuiBeam>(R"(<Control type="BEAM" id="B" sprite="piece" left="500" top="500" visible="0">)"
                             R"(<Appear emitter="trail" offset="10 20" time="1" start_pos="0 0" end_pos="100 200"/>)"
                             R"(</Control>)");
  ASSERT_NE(nullptr, beam);
  EXPECT_FALSE(beam->IsVisible());
  beam->Show(true, true);
  EXPECT_TRUE(beam->IsVisible());
  EXPECT_TRUE(beam->IsAppearing());
  auto emitter = particles.last;
  ASSERT_NE(nullptr, emitter);
  EXPECT_EQ("CreateEmitter(trail,(10,20),true)", particle_calls.front());
  // Place is offset + start + (end - start) × time / 1 s. After 0.25 s that is 10 + 25 and 20 +
  // 50; after 0.75 s it is 85 and 170. The last step brings the time to 1.5 s, and the part
  // travelled stops at 1, giving 110 and 220.
  const struct {
    float dt;
    float x, y;
  } steps[] = {{0.25f, 35.0f, 70.0f}, {0.5f, 85.0f, 170.0f}, {0.75f, 110.0f, 220.0f}};
  for (const auto& step : steps) {
    beam->Update(step.dt);
    EXPECT_FLOAT_EQ(step.x, emitter->GetX());
    EXPECT_FLOAT_EQ(step.y, emitter->GetY());
  }
  // Told to stop; the fade runs on for twice the travel.
  EXPECT_NE(nullptr, beam->GetAppearEmitter());
  emitter->emitting = false;
  beam->Update(0.1f);
  EXPECT_EQ(nullptr, beam->GetAppearEmitter());
  // 1.6 s have passed and the fade takes 2 s, so the beam still appears although its emitter is
  // gone. The next second takes it past the end.
  EXPECT_TRUE(beam->IsAppearing());
  beam->Update(1.0f);
  beam->Update(0.01f);
  EXPECT_FALSE(beam->IsAppearing());
  EXPECT_EQ(0.0f, beam->GetSprite()->GetTransparency());

  // Cut short mid-fade: the reached transparency stays.
  beam->Show(true, true);
  // A quarter of the 2 s fade, so the transparency lies strictly between the two ends.
  beam->Update(0.5f);
  const float reached = beam->GetSprite()->GetTransparency();
  EXPECT_GT(reached, 0.0f);
  EXPECT_LT(reached, 1.0f);
  // Drops the emitter and stops the fade where it is; the update that follows must leave the
  // transparency alone.
  beam->StopAppear();
  beam->Update(0.5f);
  EXPECT_EQ(reached, beam->GetSprite()->GetTransparency());
  EXPECT_EQ(nullptr, beam->GetAppearEmitter());
  beam->Show(false, true);
  EXPECT_FALSE(beam->IsVisible());
}

TEST_F(GameControlsTest, ABeamWithAppearTimeZeroKeepsItsEmitterAtTheStartUntilItStops) {
  auto beam = Make<CGuiBeam>(R"(<Control type="BEAM" id="B" sprite="piece">)"
                             R"(<Appear emitter="trail" time="0" start_pos="5 6" end_pos="100 200"/></Control>)");
  beam->Show(true, true);
  auto emitter = particles.last;
  beam->Update(0.5f);
  // The exact list: the emitter is made at the start point and updated, with no call that moves
  // it. A time of 0 must not become a divisor for the part travelled.
  EXPECT_EQ((std::vector<std::string>{"CreateEmitter(trail,(5,6),true)", "trail.Update"}), particle_calls);
  EXPECT_NE(nullptr, beam->GetAppearEmitter());
  // With no time to fade over, the sprite is fully shown after the first update, while the emitter
  // lives on until it stops emitting.
  EXPECT_EQ(0.0f, beam->GetSprite()->GetTransparency());
  emitter->emitting = false;
  beam->Update(0.5f);
  EXPECT_EQ(nullptr, beam->GetAppearEmitter());
}

// Circle progress bar

std::string CircleControl(const std::string& angles, const std::string& step, const std::string& more = "") {
  // The box runs from 100 to 200 both ways, so the arc's centre is 150, 150, which the tests below
  // use. The last parameter adds further attributes as raw text.
  return R"(<Control type="CIRCLEPROGRESSBAR" id="C" left="100" top="100" width="100" height="100" sprite="piece" )"
         R"(radius="40" angles=")" +
         angles + R"(" discret_angle=")" + step + "\" " + more + "/>";
}

std::vector<bool> Visible(const CGuiCircleProgressBarWidget& circle) {
  std::vector<bool> shown;
  for (const auto& piece : circle.GetPieces()) shown.push_back(piece->IsVisible());
  return shown;
}

// The count is the distance between the angles divided by the step: 360 / 1 = 360, and 180 / 10 =
// 18 for 90 to -90, which runs backwards. Equal angles give no pieces and no error, while a step
// of 0, below 0, NaN or one too small to count gives no pieces and one error line.
TEST_F(GameControlsTest, TheCircleBuildsOnePiecePerStepAndRefusesStepsItCannotCount) {
  const struct {
    const char* angles;
    const char* step;
    size_t count;
    float direction;
    bool error;
  } rows[] = {
      {"0 360", "1", 360, 1.0f, false},  {"90 -90", "10", 18, -1.0f, false}, {"45 45", "10", 0, 0.0f, false},
      {"0 360", "0", 0, 0.0f, true},     {"0 360", "-5", 0, 0.0f, true},     {"0 360", "nan", 0, 0.0f, true},
      {"0 360", "1e-30", 0, 1.0f, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.angles) + " / " + row.step);
    log->Clear();
    auto circle = Make<CGuiCircleProgressBarWidget>(CircleControl(row.angles, row.step));
    ASSERT_NE(nullptr, circle);
    EXPECT_EQ(row.count, circle->GetPieces().size());
    EXPECT_EQ(row.error ? 1u : 0u, log->Lines("Error").size());
    ASSERT_NE(nullptr, circle->GetCrest());
    // Without pieces there is no first one to read, and the direction listed in those rows is not
    // compared.
    if (row.count == 0) continue;
    EXPECT_EQ(row.direction, circle->GetDirection());
    const auto& first = circle->GetPieces().front();
    EXPECT_FALSE(first->IsVisible());
    // Each piece is placed at the arc's centre, not out on the rim; the pieces differ by angle.
    EXPECT_EQ(150.0f, first->GetX());
    EXPECT_EQ(150.0f, first->GetY());
  }
}

TEST_F(GameControlsTest, TheArcShowsPiecesByAngleAndDirection) {
  auto circle = Make<CGuiCircleProgressBarWidget>(CircleControl("0 360", "10"));
  EXPECT_FALSE(circle->ContainsPoint(150.0f, 150.0f));
  circle->SetValue(30.0f, true);
  circle->Update(0.01f);
  // 108 degrees: pieces 0..10 (0 to 100 degrees).
  const std::vector<bool> shown = Visible(*circle);
  // 30 of 100 on a full circle is 108 degrees. Piece i has its threshold at 10 × i, so piece 10 at
  // 100 is passed and piece 11 at 110 is not.
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(i <= 10, shown[i]) << i;
  EXPECT_FLOAT_EQ(108.0f, circle->GetCrest()->GetAngle());
  // Back to 0 at once: the first piece's threshold is the start angle.
  circle->SetValue(0.0f, true);
  circle->Update(0.01f);
  EXPECT_TRUE(Visible(*circle)[0]);
  EXPECT_FALSE(Visible(*circle)[1]);
  // Clamped, and the same target ignored even immediately.
  circle->SetValue(150.0f, false);
  EXPECT_EQ(100.0f, circle->GetTargetValue());
  circle->SetValue(-3.0f, false);
  EXPECT_EQ(0.0f, circle->GetTargetValue());

  auto backwards = Make<CGuiCircleProgressBarWidget>(CircleControl("90 -90", "10"));
  backwards->SetValue(50.0f, true);
  backwards->Update(0.01f);
  const std::vector<bool> half = Visible(*backwards);
  // Half of the way from 90 to -90 is 0. The thresholds fall by 10 a piece, and piece 9 stands at
  // exactly 0: reaching a threshold is enough to show it.
  for (size_t i = 0; i < half.size(); ++i) EXPECT_EQ(i <= 9, half[i]) << i;
  EXPECT_FLOAT_EQ(0.0f, backwards->GetCrest()->GetAngle());

  // Up, down and up again by uneven steps: every piece is shown exactly when the angle has
  // passed its threshold.
  for (auto* arc : {circle.get(), backwards.get()}) {
    const float start = arc->GetSettings().angles.x;
    // The order mixes long jumps with small ones: 12 to 12.5 crosses no threshold on either arc, 0
    // to 100 crosses them all. Neighbouring values differ because setting the same target again is
    // ignored.
    for (float value : {3.0f, 47.0f, 12.0f, 12.5f, 99.0f, 0.0f, 100.0f, 61.0f}) {
      arc->SetValue(value, true);
      arc->Update(0.01f);
      const float angle = arc->GetShownAngle();
      for (size_t i = 0; i < arc->GetPieces().size(); ++i) {
        const float t = start + static_cast<float>(i) * 10.0f * arc->GetDirection();
        // The comparison turns round with the direction, as a backward arc passes its thresholds
        // from above.
        EXPECT_EQ(arc->GetDirection() > 0.0f ? angle >= t : angle <= t, arc->GetPieces()[i]->IsVisible())
            << value << " piece " << i;
      }
    }
  }

  auto flat = Make<CGuiCircleProgressBarWidget>(CircleControl("45 45", "10"));
  flat->SetValue(80.0f, true);
  flat->Update(0.01f);
  // An arc of no length keeps the crest at its start whatever the value is.
  EXPECT_EQ(45.0f, flat->GetCrest()->GetAngle());
}

TEST_F(GameControlsTest, TheFillStepNeverPassesTheTarget) {
  const struct {
    const char* speed;
    // The first step from 0 is 40 × speed × dt, held to the distance left: speed 5 over 0.1 s
    // gives 20, speed 20 over 0.2 s would give 160 and stops at 40. Speed 0 goes to the target at
    // once, and so do -3 and inf, each with a warning.
    float dt;
    float after_one;
  } rows[] = {{"20", 0.2f, 40.0f}, {"5", 0.1f, 20.0f}, {"0", 0.1f, 40.0f}, {"-3", 0.1f, 40.0f}, {"inf", 0.1f, 40.0f}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.speed);
    log->Clear();
    auto circle = Make<CGuiCircleProgressBarWidget>(
        CircleControl("0 360", "10", std::string("fill_speed=\"") + row.speed + "\""));
    const bool bad = std::string(row.speed) == "-3" || std::string(row.speed) == "inf";
    EXPECT_EQ(bad ? 1u : 0u, Warnings().size());
    circle->SetValue(40.0f, false);
    circle->Update(row.dt);
    EXPECT_FLOAT_EQ(row.after_one, circle->GetShownValue());
    circle->Update(row.dt);
    // The second update starts from a different distance, or from none at all, and must still not
    // overshoot.
    EXPECT_LE(circle->GetShownValue(), 40.0f);
  }
}

TEST_F(GameControlsTest, MovingTheCircleMovesTheArc) {
  // A step of 90 makes four pieces, so index 3 below is the last one.
  auto circle = Make<CGuiCircleProgressBarWidget>(CircleControl("0 360", "90"));
  circle->SetPosition(130.0f, 90.0f);
  // The new centre is 130 + 50 and 90 + 50; the pieces and the crest have to follow the control at
  // once, without an update.
  EXPECT_EQ(180.0f, circle->GetPieces()[0]->GetX());
  EXPECT_EQ(140.0f, circle->GetPieces()[3]->GetY());
  EXPECT_EQ(180.0f, circle->GetCrest()->GetX());
  EXPECT_EQ("circle progress bar", circle->Describe(nullptr));
}

}  // namespace
}  // namespace zant::test
