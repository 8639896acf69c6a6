// The intro dialog played frame by frame on the headless engine, with the recording
// audio's journal: how it ends (Escape, the end of its script), what a click skips and
// what it leaves alone, the snapshot and its transition, replaying, the transformations
// controls are drawn under, and when pictures may use render targets.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "IntroFixture.h"
#include "controls/screen_fader.h"
#include "gui/CPicture.h"
#include "kernel/Keys.h"
#include "objects/CGfxObjectContainer.h"
#include "objects/CSprite.h"
#include "scenes/common/timeline.h"
#include "scenes/common/timeline_event.h"
#include "support/XmlText.h"

namespace zant::test {
namespace {

bool Has(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

bool HasPrefix(const std::vector<std::string>& calls, const std::string& prefix) {
  return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
}

class IntroDialogTest : public IntroTest {
protected:
  // A sample at 0, a skip point at 5 s with a sample and a music inside the span before
  // it, and the fader fading from 0 over 10 s (a child whose own updates show the jump).
  static std::string SkipScript(const std::string& more = "") {
    return Image("button") + R"(<Fader id="fader" fade="0"/>)" +
           Timeline(R"(<Event type="play_sound" time="0"><Sample alias="Sounds/early.wav"/></Event>)"
                    R"(<Event type="fade" time="0" duration="10" ids="fader" from="1" to="0"/>)"
                    R"(<Event type="play_sound" time="3"><Sample alias="Sounds/skipped.wav"/></Event>)"
                    R"(<Event type="play_music" time="4"><Music alias="Music/skipped.ogg"/></Event>)"
                    R"(<Event type="set_skip_point" time="5"/>)"
                    R"(<Event type="show" time="20" ids="button"/>)" +
                    more);
  }
};

TEST_F(IntroDialogTest, EscapeInTheFirstFrameCloses) {
  // Also while a one-way opening transition still plays.
  for (const std::string opening : {"", R"(<OpeningTransformation duration="1"/>)"}) {
    SCOPED_TRACE(opening);
    Make(opening + Image("button") + Timeline(R"(<Event type="show" time="5" ids="button"/>)"));
    const std::vector<SceneFrame> frames = Run(2, [this](int frame) {
      keys->pressed.clear();
      if (frame == 0) keys->pressed.insert(keys::kEscape);
    });
    EXPECT_EQ(AWidget::Closed, frames[0].open_state) << DescribeFrames(frames);
    EXPECT_FALSE(frames[0].running);
  }
}

TEST_F(IntroDialogTest, AScriptClosesTheFrameAfterItsLastEventAndFadesTheMusicOut) {
  Make(
      Image("button") +
      Timeline(
          R"(<Event type="play_music" time="0"><Music alias="Music/theme.ogg" play_time="60" fade_time="0.5"/></Event>)"
          R"(<Event type="show" time="12" ids="button"/>)"));
  const std::vector<SceneFrame> frames = Run(800);
  // Due in frame 767 (its clock reaches 12 s), done in 768, closing in 769.
  EXPECT_EQ(769, FirstFrame(frames, [](const SceneFrame& f) { return f.open_state == AWidget::Closed; }));
  const std::vector<std::string> calls = audio->Calls();
  const std::string channel = ChannelAnswered(calls, "Music/theme.ogg Play(");
  ASSERT_FALSE(channel.empty());
  EXPECT_TRUE(Has(calls, channel + " Slide(0.5,0,-101,-1)"));
}

TEST_F(IntroDialogTest, AClickWithNoSkipPointAheadChangesNothing) {
  Make(Image("button") + Timeline(R"(<Event type="show" time="5" ids="button"/>)"));
  Run(20, [this](int frame) {
    if (frame == 10) dialog->OnClick(dialog->FindWidget("button").get());
  });
  EXPECT_FLOAT_EQ(20.0f * kStep, dialog->GetTimeline()->GetTime());
  EXPECT_FALSE(dialog->IsSnapshotShown());
  EXPECT_FALSE(dialog->GetSnapshot());
}

TEST_F(IntroDialogTest, AClickBeforeASkipPointJumpsThereInOneUpdate) {
  Make(SkipScript());
  Run(10);
  const std::vector<std::string> before = audio->Take();
  const std::string early = ChannelAnswered(before, "Sounds/early.wav PlayChannel(");
  ASSERT_FALSE(early.empty());
  dialog->OnClick(dialog->FindWidget("button").get());
  Run(1);
  const float time = dialog->GetTimeline()->GetTime();
  EXPECT_GE(time, 5.0f);
  EXPECT_LT(time, 5.1f);
  EXPECT_TRUE(dialog->IsSnapshotShown());
  ASSERT_TRUE(dialog->GetSnapshot());
  EXPECT_EQ(1u, dialog->GetSnapshot()->GetPlayingEffectCount());
  // The fader, a child, was stepped on with the timeline: about half faded.
  EXPECT_NEAR(127.0, dialog->GetFader()->GetAlpha(), 6.0);
  const std::vector<std::string> calls = audio->Take();
  EXPECT_FALSE(HasPrefix(calls, "Sounds/skipped.wav PlayChannel("));
  EXPECT_FALSE(HasPrefix(calls, "Music/skipped.ogg Play("));
  // The early sample: silent, moved on by every fast step, then back at full volume.
  const std::vector<std::string> mine = CallsOf(calls, early);
  ASSERT_GE(mine.size(), 3u);
  EXPECT_EQ(early + " SetVolume(0)", mine.front());
  EXPECT_EQ(early + " SetVolume(100)", mine.back());
  EXPECT_GE(std::count_if(mine.begin(), mine.end(),
                          [&](const std::string& c) { return c.rfind(early + " SetPosition(", 0) == 0; }),
            40);

  // A click during the transition is ignored; the timeline stands until it ends.
  dialog->OnClick(dialog->FindWidget("button").get());
  EXPECT_FALSE(dialog->IsSkipRequested());
  Run(16);
  EXPECT_FLOAT_EQ(time, dialog->GetTimeline()->GetTime());
  Run(32);
  EXPECT_FALSE(dialog->IsSnapshotShown());
  EXPECT_GT(dialog->GetTimeline()->GetTime(), time);
}

TEST_F(IntroDialogTest, WithoutARenderTargetASkipStillJumpsButShowsNoSnapshot) {
  graphics->refuse_targets = true;
  Make(SkipScript());
  Run(2);
  dialog->OnClick(dialog->FindWidget("button").get());
  Run(1);
  EXPECT_GE(dialog->GetTimeline()->GetTime(), 5.0f);
  EXPECT_FALSE(dialog->GetSnapshot());
  const float time = dialog->GetTimeline()->GetTime();
  Run(1);
  EXPECT_FLOAT_EQ(time + kStep, dialog->GetTimeline()->GetTime());
}

TEST_F(IntroDialogTest, ReopeningReplaysFromTheStart) {
  Make(Picture("p") + SkipScript(R"(<Event type="move" time="0" duration="30" ids="p button" to="10 10"/>)"));
  Run(2);
  dialog->OnClick(dialog->FindWidget("button").get());
  Run(1);
  ASSERT_FALSE(EventsOf(TE_PICTURE_TRANSFORM).empty());
  ASSERT_FALSE(dialog->GetControlTransforms().empty());
  dialog->CloseNow();
  dialog->Open();
  EXPECT_EQ(0.0f, dialog->GetTimeline()->GetTime());
  EXPECT_TRUE(EventsOf(TE_PICTURE_TRANSFORM).empty());
  EXPECT_TRUE(EventsOf(TE_CONTROL_TRANSFORM).empty());
  EXPECT_TRUE(dialog->GetControlTransforms().empty());
  EXPECT_FALSE(dialog->IsSnapshotShown());
  for (const auto& event : dialog->GetTimeline()->GetEvents()) EXPECT_EQ(TS_WAITING, event->GetState());
  Run(1);
  EXPECT_FLOAT_EQ(kStep, dialog->GetTimeline()->GetTime());
}

TEST_F(IntroDialogTest, AControlIsDrawnUnderItsTransformationAndTheViewIsResetAfterIt) {
  Make(Image("button") + Timeline(R"(<Event type="transform" time="0" ids="button"><Transformation duration="10">)"
                                  R"(<Scale linear="true"><Point t="0" w="-1" h="-1"/><Point t="1" w="-1" h="-1"/>)"
                                  R"(</Scale><Transparency linear="true"><Point t="0" alpha="0.25"/>)"
                                  R"(<Point t="1" alpha="0.25"/></Transparency></Transformation></Event>)"));
  Run(1);
  graphics->calls.clear();
  dialog->Render();
  EXPECT_EQ((std::vector<std::string>{"View(0,0,0,0.5,0.5)", "Alpha(0.75)", "View(0,0,0,0,0)", "Alpha(1)"}),
            graphics->calls);
}

TEST_F(IntroDialogTest, PicturesUseRenderTargetsOnlyWithEnoughVideoMemory) {
  struct Row {
    int video_memory;
    const char* attributes;
    bool allowed;
  };
  const std::vector<Row> rows = {
      {32, "", false}, {64, "", false}, {128, "", true}, {128, R"(target_disabled="true")", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.video_memory) + " MB " + row.attributes);
    graphics->video_memory = row.video_memory;
    Make(Picture("p", row.attributes), false);
    const auto& layers = dialog->FindWidget<CPicture>("p")->GetLayers();
    ASSERT_EQ(1u, layers.size());
    EXPECT_EQ(row.allowed, layers[0]->IsRenderToTarget());
  }
}

TEST_F(IntroDialogTest, TheScreenSizedTargetIsMadeOnce) {
  Make("", false);
  EXPECT_EQ(1, graphics->targets_made);
  EXPECT_TRUE(dialog->GetRenderTarget());
}

TEST_F(IntroDialogTest, WithoutATimelineOrAnElementTheDialogClosesItself) {
  Make(Image("button"));
  Run(1);
  EXPECT_FALSE(dialog->IsVisible());
  dialog = std::make_shared<CIntroDialog>(XmlRoot("<Dialogs/>").GetNode("IntroDialog"), nullptr);
  dialog->Open();
  Run(1);
  EXPECT_FALSE(dialog->IsVisible());
}

}  // namespace
}  // namespace zant::test
