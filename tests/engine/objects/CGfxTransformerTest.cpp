/*
 * Exercises a transition that runs between keyframes read from XML. Start picks the direction,
 * Advance or Update moves the time on and answers whether it still plays, and Apply sends the
 * current view and alpha to the graphics, which Restore puts back to neutral. The tests feed exact
 * time steps and read what the recording graphics received.
 */
#include "objects/CGfxTransformer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/FakeEngineReceivers.h"
#include "support/FakeLoop.h"
#include "support/RecordingLog.h"
#include "support/ViewRecordingGraphics.h"
#include "support/XmlText.h"
#include "xml/CXmlNode.h"

namespace zant {
namespace {

using test::ViewRecordingGraphics;

const char* const kFadeInXml = R"(<Transformation center="10 20"><TransformNode alpha_factor="0" frames_to_next="30"/>)"
                               R"(<TransformNode alpha_factor="1"/></Transformation>)";

// The alpha the last Apply sent, or -1 when it sent nothing.
float LastAlpha(ViewRecordingGraphics& graphics) {
  // Take also empties the record, so each call sees only what was sent since the one before.
  const auto calls = graphics.Take();
  for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
    if (it->kind == "alpha") return it->values[0];
  }
  return -1.0f;
}

TEST(CGfxTransformerTest, FadeForwardBackwardAndEnd) {
  test::ScopedViewRecordingGraphics device;
  struct Row {
    const char* name;
    bool reverse;
    std::vector<float> steps;
    bool answer;
    float alpha;  // -1: Apply sends nothing
  };
  // Backward runs start at the last keyframe: 0.125 of 0.5 seconds is a quarter, which leaves 1 -
  // 0.25 = 0.75. Forward, 0.25 + 0.26 = 0.51 seconds passes the end and stops the transition.
  const std::vector<Row> rows = {
      {"forward half", false, {0.25f}, true, 0.5f},
      {"forward past the end", false, {0.25f, 0.26f}, false, -1.0f},
      {"backward half", true, {0.25f}, true, 0.5f},
      {"backward quarter", true, {0.125f}, true, 0.75f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CGfxTransformer transformer(test::XmlRoot(kFadeInXml));
    transformer.Start(row.reverse);
    bool answer = false;
    for (float dt : row.steps) answer = transformer.Advance(dt);
    EXPECT_EQ(row.answer, answer);
    EXPECT_EQ(row.answer, transformer.IsPlaying());
    // Drops whatever was sent before, so the alpha found below can only come from this Apply.
    device.graphics.Take();
    transformer.Apply();
    EXPECT_NEAR(row.alpha, LastAlpha(device.graphics), 1e-5f);
  }
}

TEST(CGfxTransformerTest, ReverseReturnsToTheStartInTheTimeSpent) {
  CGfxTransformer transformer(test::XmlRoot(kFadeInXml));
  transformer.Start(false);
  ASSERT_TRUE(transformer.Advance(0.125f));
  EXPECT_NEAR(0.25f, transformer.GetAlpha(), 1e-5f);
  // Turns around in place: the 0.125 seconds already played are what is left to play back. Landing
  // exactly on the start still counts as playing, and only the next step ends it.
  transformer.Reverse();
  ASSERT_TRUE(transformer.Advance(0.125f));
  EXPECT_NEAR(0.0f, transformer.GetAlpha(), 1e-5f);
  EXPECT_FALSE(transformer.Advance(1.0f / 60.0f));
}

TEST(CGfxTransformerTest, ApplySendsCentreOffsetRadiansAndFactors) {
  test::ScopedViewRecordingGraphics device;
  CGfxTransformer transformer(test::XmlRoot(
      R"(<T center="100 50"><TransformNode offset="3 4" angle="90" width_factor="0.5" height_factor="2"/>)"
      R"(<TransformNode offset="3 4" angle="90" width_factor="0.5" height_factor="2"/></T>)"));
  // Both keyframes carry the same values, so the expected numbers don't depend on how far the
  // transition has got.
  transformer.Start(false);
  transformer.Advance(0.0f);
  transformer.Apply();
  const auto calls = device.graphics.Take();
  ASSERT_EQ(2u, calls.size());
  ASSERT_EQ("view", calls[0].kind);
  const std::vector<float>& v = calls[0].values;
  EXPECT_FLOAT_EQ(100.0f, v[0]);
  EXPECT_FLOAT_EQ(50.0f, v[1]);
  EXPECT_FLOAT_EQ(3.0f, v[2]);
  EXPECT_FLOAT_EQ(4.0f, v[3]);
  // The XML gives degrees and the graphics receive radians: 90 degrees is about 1.5708.
  EXPECT_NEAR(1.5707963f, v[4], 1e-6f);
  EXPECT_FLOAT_EQ(0.5f, v[5]);
  EXPECT_FLOAT_EQ(2.0f, v[6]);
  EXPECT_EQ("alpha", calls[1].kind);

  transformer.Restore();
  const auto restore = device.graphics.Take();
  ASSERT_EQ(2u, restore.size());
  EXPECT_TRUE(ViewRecordingGraphics::IsRestore(restore[0]));
  EXPECT_EQ((std::vector<float>{1.0f}), restore[1].values);
}

TEST(CGfxTransformerTest, OneKeyframeNeverPlays) {
  test::ScopedRecordingLog log;
  test::ScopedViewRecordingGraphics device;
  test::ScopedFakeLoop loop;
  loop->frame_time = 0.1f;
  CGfxTransformer transformer(test::XmlRoot(R"(<Opening><TransformNode alpha_factor="0"/></Opening>)"));
  // The warning comes from the constructor and names the root element, whatever its tag is.
  EXPECT_EQ((std::vector<std::string>{"Transformer: 'Opening' has fewer than two TransformNode keys; no transition."}),
            log->Lines("Warning"));
  transformer.Start(false);
  EXPECT_FALSE(transformer.IsPlaying());
  EXPECT_FALSE(transformer.Update());
  transformer.Apply();
  // Start is ignored with a single keyframe, so Apply sends neither view nor alpha.
  EXPECT_TRUE(device.graphics.calls.empty());
}

TEST(CGfxTransformerTest, EachStartQueuesTheSoundOnce) {
  test::ScopedReceivers receivers;
  CGfxTransformer transformer(test::XmlRoot(R"(<T sound="s"><TransformNode/><TransformNode/></T>)"));
  transformer.Start(false);
  // Starting again while still playing queues the sound a second time, and the backward direction
  // makes no difference.
  transformer.Start(true);
  EXPECT_EQ((std::vector<std::string>{"queued s", "queued s"}), receivers.media.sounds);
}

TEST(CGfxTransformerTest, UpdateAdvancesByTheLoopsFrameTime) {
  test::ScopedFakeLoop loop;
  loop->frame_time = 0.25f;
  CGfxTransformer transformer(test::XmlRoot(kFadeInXml));
  transformer.Start(false);
  EXPECT_TRUE(transformer.Update());
  EXPECT_NEAR(0.5f, transformer.GetAlpha(), 1e-5f);
  // The second quarter second reaches the end exactly and still answers true; the transition stops
  // once the time runs past it.
  EXPECT_TRUE(transformer.Update());
  EXPECT_FALSE(transformer.Update());
}

TEST(CGfxTransformerTest, ZeroLengthFirstSegmentStaysFinite) {
  test::ScopedViewRecordingGraphics device;
  CGfxTransformer transformer(
      test::XmlRoot(R"(<T><TransformNode alpha_factor="0" width_factor="0.5" frames_to_next="0"/>)"
                    R"(<TransformNode alpha_factor="0.5" frames_to_next="2"/><TransformNode alpha_factor="1"/></T>)"));
  // Backward, the segment between the last two keyframes comes first and lasts 2/60, about 0.033
  // seconds. The first 0.02 stays inside it and the second passes its end.
  transformer.Start(true);
  ASSERT_TRUE(transformer.Advance(0.02f));
  // Into the last segment, which ends at keyframe 0 and lasts no time.
  ASSERT_TRUE(transformer.Advance(0.02f));
  EXPECT_FLOAT_EQ(0.0f, transformer.GetAlpha());
  transformer.Apply();
  transformer.Reverse();
  // No elapsed time in a segment of no length is the 0 / 0 case, so the fraction needs a guard to
  // keep alpha and factors finite.
  EXPECT_TRUE(transformer.Advance(0.0f));
  transformer.Apply();
  EXPECT_TRUE(std::isfinite(transformer.GetAlpha()));
  EXPECT_TRUE(std::isfinite(transformer.GetFactors().x));
  // Two calls to Apply, each sending one view and one alpha.
  EXPECT_EQ(4u, device.graphics.calls.size());
  // Played backward again, the empty segment ends at the next step.
  CGfxTransformer again(transformer);
  again.Start(true);
  again.Advance(0.02f);
  again.Advance(0.02f);
  EXPECT_FALSE(again.Advance(0.001f));
}

TEST(CGfxTransformerTest, ALongFramePassesOneKeyframeOnly) {
  CGfxTransformer transformer(test::XmlRoot(R"(<T><TransformNode alpha_factor="0"/><TransformNode alpha_factor="0.5"/>)"
                                            R"(<TransformNode alpha_factor="1"/></T>)"));
  transformer.Start(false);
  // Without frames_to_next a segment lasts one frame, so this step is twelve times its length. It
  // still crosses one keyframe only, and the transition needs the second call to end.
  EXPECT_TRUE(transformer.Advance(0.2f));
  // Past keyframe 1 into the second segment, its fraction run past 1 for this frame.
  EXPECT_GT(transformer.GetAlpha(), 1.0f);
  EXPECT_FALSE(transformer.Advance(0.2f));
}

TEST(CGfxTransformerTest, CopyKeepsKeyframesButIsNotPlaying) {
  CGfxTransformer transformer(test::XmlRoot(kFadeInXml));
  // Started first, so that the copy's idle state shows the playing state is not copied.
  transformer.Start(false);
  CGfxTransformer copy(transformer);
  EXPECT_FALSE(copy.IsPlaying());
  EXPECT_EQ(2u, copy.GetNodes().size());
  EXPECT_FLOAT_EQ(10.0f, copy.GetCenter().x);
}

TEST(CGfxTransformerTest, BadKeyframeValuesTakeDefaults) {
  test::ScopedRecordingLog log;
  CGfxTransformer transformer(
      test::XmlRoot(R"(<T center="nan 1"><TransformNode angle="inf" frames_to_next="-3"/><TransformNode/></T>)"));
  EXPECT_FLOAT_EQ(0.0f, transformer.GetCenter().x);
  EXPECT_FLOAT_EQ(0.0f, transformer.GetNodes()[0].angle);
  EXPECT_EQ(1, transformer.GetNodes()[0].frames_to_next);
  // One warning for each bad value: the centre, the infinite angle and the negative frame count.
  // Attributes that are simply absent, as on the second keyframe, take their defaults silently.
  EXPECT_EQ(3u, log->Lines("Warning").size());
  CGfxTransformer empty{CXmlNode()};
  EXPECT_TRUE(empty.GetNodes().empty());
}

}  // namespace
}  // namespace zant
