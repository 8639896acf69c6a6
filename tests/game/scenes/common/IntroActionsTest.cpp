// The intro dialog's event actions on the headless engine: how widget animations split by
// the kinds of their targets and resolve into transformations within one frame, where
// pictures and controls start from, how the fader fades (and a fade of no time ends at
// once), when lateness counts, and the log lines for what the script gets wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "IntroFixture.h"
#include "controls/screen_fader.h"
#include "effects/CIntroTransformEffect.h"
#include "gui/CPicture.h"
#include "gui/controls/CGuiLabel.h"
#include "objects/CLabel.h"
#include "objects/CLabelTypingEffect.h"
#include "objects/EffectState.h"
#include "scenes/common/timeline.h"
#include "scenes/common/timeline_event.h"

namespace zant::test {
namespace {

// The values a transformation shows now, without moving its clock.
EffectState ShownBy(const std::shared_ptr<AEffect>& effect) {
  EffectState state;
  static_cast<CIntroTransformEffect&>(*effect).Apply(0.0f, CIntroDialog::kTransformChannels, &state);
  return state;
}

class IntroActionsTest : public IntroTest {};

TEST_F(IntroActionsTest, AMoveOfAPictureAndAButtonGivesBothTransformationsInOneFrame) {
  Make(Picture("p") + Image("button") +
       Timeline(R"(<Event type="move" time="0" duration="1" ids="p button" from="0 0" to="64 32"/>)"));
  Run(1);
  ASSERT_EQ(1u, EventsOf(TE_PICTURE_TRANSFORM).size());
  ASSERT_EQ(1u, EventsOf(TE_CONTROL_TRANSFORM).size());
  EXPECT_EQ(std::vector<std::string>{"p"}, EventsOf(TE_PICTURE_TRANSFORM)[0]->GetIds());
  EXPECT_EQ(1u, dialog->GetControlTransforms().count("button"));
  // Both already carry the frame's lateness.
  EXPECT_NEAR(1.0f, dialog->FindWidget<CPicture>("p")->GetLayersOrigin().x, 1e-4f);
  EXPECT_NEAR(1.0f, ShownBy(dialog->GetControlTransforms().at("button")).position_base.x, 1e-4f);
  EXPECT_TRUE(LogLines("Trace").empty());
}

TEST_F(IntroActionsTest, AFaderListedInATransformationIsDroppedSilently) {
  Make(Picture("p") + Image("button") + R"(<Fader id="fader" fade="1"/>)" +
       Timeline(R"(<Event type="transform" time="0" ids="p button fader"><Transformation duration="1"/></Event>)"));
  Run(2);
  EXPECT_EQ(1u, EventsOf(TE_PICTURE_TRANSFORM).size());
  EXPECT_EQ(1u, EventsOf(TE_CONTROL_TRANSFORM).size());
  EXPECT_TRUE(EventsOf(TE_FADER_FADE).empty());
  EXPECT_EQ(0, dialog->GetFader()->GetFadeMode());
  EXPECT_TRUE(LogLines("Trace").empty());
}

TEST_F(IntroActionsTest, AFaderFadeRunsAtTheSpeedItsAlphasAndDurationGive) {
  // Due exactly at the first frame's clock: no lateness.
  Make(R"(<Fader id="fader" fade="0"/>)" +
       Timeline(R"(<Event type="fade" time="0.015625" duration="2" ids="fader" from="0" to="1"/>)"));
  const std::shared_ptr<CScreenFader> fader = dialog->GetFader();
  Run(1);
  ASSERT_EQ(1u, EventsOf(TE_FADER_FADE).size());
  EXPECT_FLOAT_EQ(127.5f, fader->GetSpeed());
  EXPECT_EQ(2, fader->GetFadeMode());
  EXPECT_EQ(0, fader->GetTargetAlpha());
  Run(63);
  EXPECT_NEAR(127.5, fader->GetAlpha(), 2.5);
  Run(70);
  EXPECT_EQ(0, fader->GetAlpha());
  EXPECT_EQ(0, fader->GetFadeMode());
  EXPECT_EQ(TS_DONE, EventsOf(TE_FADER_FADE)[0]->GetState());
}

// A fade of no time would make an endless speed: the fader takes its end alpha at once,
// idle, so nothing waits on it for ever. Without a duration it is one unit per second.
TEST_F(IntroActionsTest, AFaderFadeOfNoTimeEndsAtOnce) {
  struct Row {
    const char* name;
    const char* attributes;
    float step;
    int alpha;
    int mode;
    float speed;
  };
  const std::vector<Row> rows = {
      {"duration 0, step 0", R"(duration="0" from="0" to="1")", 0.0f, 0, 0, -1.0f},
      {"duration 0, step 1/60", R"(duration="0" from="0" to="1")", 1.0f / 60.0f, 0, 0, -1.0f},
      {"duration 0 up, step 0", R"(duration="0" from="1" to="0")", 0.0f, 255, 0, -1.0f},
      {"negative duration", R"(duration="-2" from="0" to="1")", 1.0f / 60.0f, 0, 0, -1.0f},
      {"no duration", R"(from="0" to="1")", 0.0f, 255, 2, 255.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Make(R"(<Fader id="fader" fade="0"/>)" +
         Timeline(std::string(R"(<Event type="fade" time="0" ids="fader" )") + row.attributes + "/>"));
    dialog->ProcessTimeline(row.step, false, false);
    const std::shared_ptr<CScreenFader> fader = dialog->GetFader();
    EXPECT_EQ(row.alpha, fader->GetAlpha());
    EXPECT_EQ(row.mode, fader->GetFadeMode());
    if (row.speed >= 0.0f) {
      EXPECT_FLOAT_EQ(row.speed, fader->GetSpeed());
    }
    if (row.mode != 0) continue;
    // The event does not hold the script: it ends in the next passes.
    for (int pass = 0; pass < 3; ++pass) dialog->ProcessTimeline(row.step, false, false);
    EXPECT_EQ(TS_DONE, EventsOf(TE_FADER_FADE)[0]->GetState());
  }
}

TEST_F(IntroActionsTest, WhatAFadeWithoutFromStartsFrom) {
  Make(Picture("p", R"(transparency="0.5")") + Image("button") +
       Timeline(R"(<Event type="fade" time="0.015625" duration="1" ids="p button" to="0"/>)"));
  Run(1);
  // The picture from its first layer, the control from invisible.
  EXPECT_FLOAT_EQ(0.5f, ShownBy(EventsOf(TE_PICTURE_TRANSFORM)[0]->GetPictureTransform()).transparency_base);
  EXPECT_FLOAT_EQ(1.0f, ShownBy(dialog->GetControlTransforms().at("button")).transparency_base);
}

TEST_F(IntroActionsTest, TwoPicturesMovedEachGoFromTheirOwnOrigin) {
  Make(Picture("a", R"(hot_spot="10 10")") + Picture("b", R"(hot_spot="100 50")") +
       Timeline(R"(<Event type="move" time="0.015625" duration="1" ids="a b" to="200 200"/>)"));
  Run(1);
  const auto transforms = EventsOf(TE_PICTURE_TRANSFORM);
  ASSERT_EQ(2u, transforms.size());
  EXPECT_NE(transforms[0]->GetPictureTransform(), transforms[1]->GetPictureTransform());
  const EffectState a = ShownBy(transforms[0]->GetPictureTransform());
  const EffectState b = ShownBy(transforms[1]->GetPictureTransform());
  EXPECT_FLOAT_EQ(10.0f, a.position_base.x);
  EXPECT_FLOAT_EQ(100.0f, b.position_base.x);
  EXPECT_FLOAT_EQ(50.0f, b.position_base.y);
}

TEST_F(IntroActionsTest, ATransformationOfTwoPicturesAdvancesOncePerPicture) {
  Make(Picture("a") + Picture("b") +
       Timeline(R"(<Event type="transform" time="0" ids="a b"><Transformation duration="10"/></Event>)"));
  Run(1);
  const std::shared_ptr<CIntroTransformEffect> transform = EventsOf(TE_PICTURE_TRANSFORM)[0]->GetPictureTransform();
  EXPECT_FLOAT_EQ(2.0f * kStep, transform->GetTime());
  Run(1);
  EXPECT_FLOAT_EQ(4.0f * kStep, transform->GetTime());
}

TEST_F(IntroActionsTest, ATransformationDueAtTheFramesClockShowsFromItsFirstRunningStep) {
  Make(Picture("p", R"(hot_spot="5 5")") +
       Timeline(R"(<Event type="move" time="0.015625" duration="1" ids="p" from="0 0" to="64 0"/>)"));
  Run(1);
  EXPECT_EQ(core::vec2(5.0f, 5.0f), dialog->FindWidget<CPicture>("p")->GetLayersOrigin());
  Run(1);
  EXPECT_NEAR(1.0f, dialog->FindWidget<CPicture>("p")->GetLayersOrigin().x, 1e-4f);
}

TEST_F(IntroActionsTest, TypingALabelThatHoldsThreeEffectsPlaysThemAll) {
  Make(R"(<Control type="LABEL" id="text" string="hello" left="0" top="0" width="200" height="20"/>)" +
           Timeline(R"(<Event type="type_label" time="0" ids="text"><Typing duration="1"/></Event>)"),
       false);
  CLabel& label = dialog->FindWidget<CGuiLabel>("text")->GetLabel();
  for (int i = 0; i < 3; ++i) label.AddEffect(std::make_shared<CLabelTypingEffect>(10.0f, false, false));
  ASSERT_EQ(3u, label.GetEffectCount());
  ASSERT_EQ(0u, label.GetPlayingEffectCount());
  dialog->Open();
  Run(1);
  EXPECT_EQ(3u, label.GetEffectCount());
  EXPECT_EQ(3u, label.GetPlayingEffectCount());
}

TEST_F(IntroActionsTest, AShowOpensTheWidgetsItFindsAndSaysNothingOfTheOthers) {
  Make(Image("one") + Image("two") +
       Timeline(R"(<Event type="hide" time="0" ids="one two"/>)"
                R"(<Event type="show" time="0.5" ids="one nobody two"/>)"));
  Run(2);
  EXPECT_FALSE(dialog->FindWidget("one")->IsVisible());
  Run(40);
  EXPECT_TRUE(dialog->FindWidget("one")->IsVisible());
  EXPECT_TRUE(dialog->FindWidget("two")->IsVisible());
  EXPECT_TRUE(LogLines("Trace").empty());
  EXPECT_TRUE(LogLines("Warning").empty());
}

TEST_F(IntroActionsTest, TheLogLinesOfWhatTheScriptGetsWrong) {
  Make(Picture("p") + Timeline(R"(<Event type="Show" time="0" ids="p"/>)"
                               R"(<Event type="move" time="0" duration="1" ids="nobody p"/>)"
                               R"(<Event type="show" time="0.5" ids="p"/>)"));
  Run(4);
  EXPECT_EQ((std::vector<std::string>{"CIntroDialog: unknown time line event type.",
                                      "Intro error: widget nobody has unsupported type."}),
            LogLines("Trace"));
  // An action asked in a state it has no step for.
  const auto show = EventsOf(TE_SHOW);
  ASSERT_EQ(1u, show.size());
  show[0]->SetState(TS_RUNNING);
  Run(1);
  EXPECT_EQ(std::vector<std::string>{"CIntroDialog: incorrect event execution state."}, LogLines("Warning"));
}

}  // namespace
}  // namespace zant::test
