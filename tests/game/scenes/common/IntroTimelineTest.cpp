// The intro's timeline on the headless engine: reading the script, the order of events,
// the states each type moves through, the running tests against the driven mixer's
// channel positions, the end and skip queries, and the sound operations through the
// recording audio's journal.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "WavWriter.h"
#include "controls/screen_fader.h"
#include "effects/CIntroTransformEffect.h"
#include "effects/CSoundEffect.h"
#include "effects/CSpriteGradientDisappearEffect.h"
#include "kernel/DrivenAudio.h"
#include "objects/CLabel.h"  // the typing effect's target type, which its header leaves out
#include "objects/CLabelTypingEffect.h"
#include "objects/CTransformEffect.h"
#include "scenes/common/timeline.h"
#include "scenes/common/timeline_event.h"
#include "support/GameFixture.h"
#include "support/XmlText.h"

namespace zant::test {
// Named, so the unity build keeps these helpers apart from other cases'.
namespace intro_timeline {
namespace {

constexpr int kRate = 44100;
constexpr float kStep = 0.125f;  // a power of two, so times add up exactly

std::string OneSecondBlip() {
  const std::vector<float> samples(kRate, 0.25f);
  const std::vector<uint8_t> bytes = tools::WavBytes(1, kRate, samples);
  return std::string(bytes.begin(), bytes.end());
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// One letter an event, in list order: W waiting, S starting, R running, E ending, D done.
std::string States(const CTimeline& timeline) {
  std::string out;
  for (const auto& event : timeline.GetEvents()) out += "WSRED"[event->GetState()];
  return out;
}

// The first identifier of every event, in list order.
std::string Order(const CTimeline& timeline) {
  std::string out;
  for (const auto& event : timeline.GetEvents()) {
    if (!out.empty()) out += ' ';
    out += event->GetIds().empty() ? "-" : event->GetIds()[0];
  }
  return out;
}

std::shared_ptr<CTimeline> MakeTimeline(const std::string& events, std::shared_ptr<CScreenFader> fader = nullptr) {
  return std::make_shared<CTimeline>(XmlRoot("<Timeline>" + events + "</Timeline>"), std::move(fader));
}

std::shared_ptr<CTimelineEvent> Derive(const std::shared_ptr<CTimelineEvent>& parent, TimelineEventType type,
                                       const std::string& id) {
  return std::make_shared<CTimelineEvent>(type, parent->GetTime(), std::vector<std::string>{id}, parent, false);
}

class IntroTimelineTest : public GameEngineTest {
protected:
  void SetUp() override {
    files["Sounds/blip.wav"] = OneSecondBlip();
    files["Settings/samples.xml"] =
        R"(<ResourceScript><Sample alias="blip" file="Sounds/blip.wav" group="-1" max_channels="4" volume="80"/>)"
        R"(</ResourceScript>)";
    files["Settings/musics.xml"] =
        R"(<ResourceScript><Music alias="theme" file="Music/theme.ogg" volume="70"/></ResourceScript>)";
    desc.resources.sounds.script = "Settings/samples.xml";
    desc.resources.musics.script = "Settings/musics.xml";
    StartEngine();
  }

  // The recording audio's journal, without the loads and the cache's volume set-up.
  std::vector<std::string> ChannelCalls() {
    std::vector<std::string> out;
    for (const std::string& call : audio->Take())
      if (call.rfind("ch", 0) == 0) out.push_back(call);
    return out;
  }

  RecordingAudio* audio = nullptr;
};

TEST(TimelineEventTypeTest, ParseTable) {
  const struct {
    const char* text;
    TimelineEventType type;
  } rows[] = {
      {"show", TE_SHOW},
      {"hide", TE_HIDE},
      {"transform", TE_TRANSFORM},
      {"move", TE_MOVE},
      {"scale", TE_SCALE},
      {"fade", TE_FADE},
      {"type_label", TE_TYPE_LABEL},
      {"disappear_image", TE_DISAPPEAR_IMAGE},
      {"play_music", TE_PLAY_MUSIC},
      {"play_sound", TE_PLAY_SOUND},
      {"set_skip_point", TE_SET_SKIP_POINT},
      {"Show", TE_NONE},
      {"None", TE_NONE},
      {"", TE_NONE},
      {" show", TE_NONE},
      {"show_and_tell", TE_NONE},
      {"picture_transform", TE_NONE},  // derived types are never read
  };
  for (const auto& row : rows) EXPECT_EQ(row.type, ParseTimelineEventType(row.text)) << '"' << row.text << '"';
}

TEST_F(IntroTimelineTest, ReadingTheDataOfEachType) {
  const auto timeline =
      MakeTimeline(R"(<Event type="move" time="1" duration="2" ids=" a  b " from="10 20" to="30"/>)"
                   R"(<Event type="scale" time="1" ids="c" from="-1" to="0.5 2"/>)"
                   R"(<Event type="fade" time="1" ids="d" from="" to="0.75"/>)"
                   R"(<Event type="type_label" time="1" ids="e"><Typing duration="3" smooth="1"/></Event>)"
                   R"(<Event type="disappear_image" time="1" ids="f" from="1 1 0.5" duration="4" range="0.5"/>)"
                   R"(<Event type="set_skip_point" time="1" ids="g"/>)"
                   R"(<Event type="set_skip_point" time="1" ids="h"><Transformation duration="3"/></Event>)"
                   R"(<Event type="transform" time="1" ids="i"><Transformation duration="1.5"/></Event>)"
                   R"(<Event type="transform" time="1" ids="j"/>)"
                   R"(<Event time="1" ids="k"/>)");
  const auto& events = timeline->GetEvents();
  ASSERT_EQ(10u, events.size());

  const CTimelineEvent& move = *events[0];
  EXPECT_EQ(TE_MOVE, move.GetType());
  EXPECT_TRUE(move.IsAuthored());
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), move.GetIds());
  EXPECT_EQ(2.0f, move.GetDuration());
  EXPECT_EQ(10.0f, move.GetFromPosition().x);
  EXPECT_EQ(20.0f, move.GetFromPosition().y);
  // Fewer than two numbers: (0, 0), still given.
  EXPECT_EQ(0.0f, move.GetToPosition().x);
  EXPECT_TRUE(move.HasFrom() && move.HasTo());

  const CTimelineEvent& scale = *events[1];
  EXPECT_EQ(-1.0f, scale.GetFromScale().x);
  EXPECT_EQ(-1.0f, scale.GetFromScale().y);
  EXPECT_EQ(0.5f, scale.GetToScale().x);
  EXPECT_EQ(2.0f, scale.GetToScale().y);
  EXPECT_EQ(-1.0f, scale.GetDuration());

  const CTimelineEvent& fade = *events[2];
  EXPECT_FALSE(fade.HasFrom());  // present but empty
  EXPECT_TRUE(fade.HasTo());
  EXPECT_EQ(0.75f, fade.GetToTransparency());

  const auto typing = std::dynamic_pointer_cast<CLabelTypingEffect>(events[3]->GetEffect());
  ASSERT_TRUE(typing);
  EXPECT_EQ(3.0f, typing->GetDuration());

  // The effect reads the event's duration with its own default; the event keeps -1 only
  // when the attribute is absent.
  const auto disappear = std::dynamic_pointer_cast<CSpriteGradientDisappearEffect>(events[4]->GetEffect());
  ASSERT_TRUE(disappear);
  EXPECT_EQ(4.0f, events[4]->GetDuration());

  const auto default_skip = std::dynamic_pointer_cast<CIntroTransformEffect>(events[5]->GetEffect());
  ASSERT_TRUE(default_skip);
  EXPECT_EQ(0.5f, default_skip->GetDuration());
  const auto own_skip = std::dynamic_pointer_cast<zant::CTransformEffect>(events[6]->GetEffect());
  ASSERT_TRUE(own_skip);
  EXPECT_FALSE(std::dynamic_pointer_cast<CIntroTransformEffect>(own_skip));
  EXPECT_EQ(3.0f, own_skip->GetDuration());

  // Two transformations of their own, each from the element.
  ASSERT_TRUE(events[7]->GetPictureTransform() && events[7]->GetControlTransform());
  EXPECT_NE(events[7]->GetPictureTransform(), events[7]->GetControlTransform());
  EXPECT_EQ(1.5f, events[7]->GetControlTransform()->GetDuration());
  // Without the element: a second.
  ASSERT_TRUE(events[8]->GetPictureTransform());
  EXPECT_EQ(1.0f, events[8]->GetPictureTransform()->GetDuration());

  EXPECT_EQ(TE_NONE, events[9]->GetType());
}

TEST_F(IntroTimelineTest, ADerivedEventCopiesItsParentWithEffectsOfItsOwn) {
  const auto timeline =
      MakeTimeline(R"(<Event type="transform" time="2" duration="3" ids="a"><Transformation duration="2"/></Event>)"
                   R"(<Event type="fade" time="1" ids="b" from="0.25" to="1"/>)");
  const auto transform = timeline->GetEvents()[1];
  const auto derived = Derive(transform, TE_PICTURE_TRANSFORM, "p");
  EXPECT_EQ(TE_PICTURE_TRANSFORM, derived->GetType());
  EXPECT_EQ(2.0f, derived->GetTime());
  EXPECT_EQ(3.0f, derived->GetDuration());
  EXPECT_FALSE(derived->IsAuthored());
  EXPECT_EQ(TS_WAITING, derived->GetState());
  ASSERT_TRUE(derived->GetPictureTransform());
  EXPECT_NE(transform->GetPictureTransform(), derived->GetPictureTransform());
  // Its own clock: moving one leaves the other.
  derived->GetPictureTransform()->Seek(1, 0.5f);
  EXPECT_EQ(0.5f, derived->GetPictureTransform()->GetTime());
  EXPECT_EQ(0.0f, transform->GetPictureTransform()->GetTime());

  const auto fade = Derive(timeline->GetEvents()[0], TE_CONTROL_FADE, "c");
  EXPECT_TRUE(fade->HasFrom() && fade->HasTo());
  EXPECT_EQ(0.25f, fade->GetFromTransparency());
  EXPECT_EQ(1.0f, fade->GetToTransparency());
  EXPECT_FALSE(fade->GetSound());
}

// Equal times keep the document's order; derived events go after the events of their
// time already in the list, in the order they were added.
TEST_F(IntroTimelineTest, AStableOrderWithDerivedEvents) {
  const auto timeline =
      MakeTimeline(R"(<Event type="show" time="1" ids="a"/><Event type="show" time="0" ids="b"/>)"
                   R"(<Event type="move" time="1" ids="c" duration="1"/><Event type="show" time="0.5" ids="d"/>)"
                   R"(<Event type="show" time="1" ids="e"/><Event type="show" time="2" ids="f"/>)");
  EXPECT_EQ("b d a c e f", Order(*timeline));

  const auto move = timeline->GetEvents()[3];
  timeline->AddPending(Derive(move, TE_PICTURE_MOVE, "x"));
  timeline->AddPending(Derive(move, TE_CONTROL_MOVE, "y"));
  EXPECT_TRUE(timeline->HasPending());
  EXPECT_EQ("b d a c e f", Order(*timeline));  // not before the next update
  timeline->Update(0.0f, false, false);
  EXPECT_FALSE(timeline->HasPending());
  EXPECT_EQ("b d a c e x y f", Order(*timeline));

  timeline->AddPending(Derive(timeline->GetEvents()[0], TE_PICTURE_FADE, "z"));
  timeline->Update(0.0f, false, false);
  EXPECT_EQ("b z d a c e x y f", Order(*timeline));
}

TEST_F(IntroTimelineTest, ResetKeepsTheAuthoredEventsAllWaiting) {
  const auto timeline = MakeTimeline(R"(<Event type="show" time="0" ids="a"/><Event type="move" time="0.5" ids="b"/>)"
                                     R"(<Event type="hide" time="1" ids="c"/>)");
  timeline->Update(kStep, false, false);
  timeline->AddPending(Derive(timeline->GetEvents()[0], TE_CONTROL_MOVE, "x"));
  timeline->Update(1.0f, false, false);
  timeline->AddPending(Derive(timeline->GetEvents()[1], TE_PICTURE_MOVE, "y"));
  ASSERT_EQ("a x b c", Order(*timeline));
  ASSERT_EQ("DSSS", States(*timeline));

  timeline->Reset();
  EXPECT_EQ(0.0f, timeline->GetTime());
  EXPECT_FALSE(timeline->HasPending());
  EXPECT_EQ("a b c", Order(*timeline));
  EXPECT_EQ("WWW", States(*timeline));
  // And plays again from the start.
  timeline->Update(0.0f, false, false);
  EXPECT_EQ("SWW", States(*timeline));
}

// The states after each update of the step; the event is due at 0.
TEST_F(IntroTimelineTest, StateAdvanceTable) {
  struct Row {
    const char* name;
    std::string event;
    std::vector<std::string> states;  // after each update
  };
  const std::vector<Row> rows = {
      {"not lasting: starting, then done", R"(<Event type="show" ids="a"/>)", {"S", "D", "D"}},
      {"an unknown type goes the same way", R"(<Event type="Show" ids="a"/>)", {"S", "D"}},
      {"a skip point", R"(<Event type="set_skip_point"/>)", {"S", "D"}},
      {"a move itself does not last", R"(<Event type="move" duration="3" ids="a"/>)", {"S", "D"}},
      // Nothing started it, so its channel never became active.
      {"a sample without play time and channel ends at once",
       R"(<Event type="play_sound"><Sample alias="blip"/></Event>)",
       {"S", "R", "E", "D"}},
      {"a sample with a play time but no channel runs on while the play time exceeds the duration",
       R"(<Event type="play_sound" duration="-1"><Sample alias="blip" play_time="0.5"/></Event>)",
       {"S", "R", "R", "R", "R"}},
      {"and ends where the duration is not below it (0: nothing was picked)",
       R"(<Event type="play_sound" duration="0.5"><Sample alias="blip" play_time="0.5"/></Event>)",
       {"S", "R", "E", "D"}},
      {"a later event waits", R"(<Event type="show" time="0.25" ids="a"/>)", {"W", "W", "S", "D"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto timeline = MakeTimeline(row.event);
    for (size_t i = 0; i < row.states.size(); ++i) {
      timeline->Update(i == 0 ? 0.0f : kStep, false, false);
      EXPECT_EQ(row.states[i], States(*timeline)) << "update " << i;
    }
  }
}

// A transformation of 2 s runs while its clock plus the step is below 2, then gets exactly
// one end step. The dialog moves the clock; here the case does.
TEST_F(IntroTimelineTest, ATwoSecondTransformRunsUntilItsClockReachesTheEnd) {
  const auto timeline = MakeTimeline(R"(<Event type="transform" ids="a"><Transformation duration="2"/></Event>)");
  timeline->AddPending(Derive(timeline->GetEvents()[0], TE_PICTURE_TRANSFORM, "p"));
  timeline->AddPending(Derive(timeline->GetEvents()[0], TE_CONTROL_TRANSFORM, "c"));
  timeline->Update(0.0f, false, false);
  ASSERT_EQ("SSS", States(*timeline));
  timeline->Update(0.0f, false, false);  // the start steps ran
  ASSERT_EQ("DRR", States(*timeline));
  const auto picture = timeline->GetEvents()[1]->GetPictureTransform();
  const auto control = timeline->GetEvents()[2]->GetControlTransform();
  std::vector<std::string> seen;
  for (int frame = 0; frame < 20; ++frame) {
    picture->Seek(1, kStep);
    control->Seek(1, kStep);
    timeline->Update(kStep, false, false);
    seen.push_back(States(*timeline).substr(1));
  }
  // The clocks stand at 1.875 after 15 steps: 1.875 + 0.125 is not below 2.
  EXPECT_EQ("RR", seen[13]);
  EXPECT_EQ("EE", seen[14]);
  EXPECT_EQ("DD", seen[15]);
  EXPECT_EQ("DD", seen[19]);
}

// The fader fade ends when the fader goes idle, whatever else it does.
TEST_F(IntroTimelineTest, AFaderFadeWaitsForTheFaderToGoIdle) {
  auto fader = std::make_shared<CScreenFader>(0, 255, 255.0f);
  const auto timeline = MakeTimeline(R"(<Event type="fade" ids="fader" from="0" to="1" duration="1"/>)", fader);
  timeline->AddPending(Derive(timeline->GetEvents()[0], TE_FADER_FADE, "fader"));
  timeline->Update(0.0f, false, false);
  fader->FadeDown(255, 0);
  timeline->Update(0.0f, false, false);
  ASSERT_EQ("DR", States(*timeline));
  for (int frame = 0; frame < 7; ++frame) {
    fader->Update(kStep);
    timeline->Update(kStep, false, false);
    EXPECT_EQ("DR", States(*timeline)) << frame;
  }
  fader->Update(kStep);
  ASSERT_EQ(CFadeMotion::Idle, fader->GetFadeMode());
  timeline->Update(kStep, false, false);
  EXPECT_EQ("DE", States(*timeline));
  timeline->Update(kStep, false, false);
  EXPECT_EQ("DD", States(*timeline));
}

// Passes over derived events move only waiting and starting events.
TEST_F(IntroTimelineTest, StartsOnlyLeavesRunningEventsAlone) {
  const auto timeline = MakeTimeline(R"(<Event type="play_sound"><Sample alias="blip"/></Event>)"
                                     R"(<Event type="show" ids="a"/>)");
  timeline->Update(0.0f, false, false);
  timeline->Update(0.0f, false, false);
  ASSERT_EQ("RD", States(*timeline));
  timeline->AddPending(Derive(timeline->GetEvents()[1], TE_PICTURE_MOVE, "x"));
  timeline->Update(0.0f, false, true);
  EXPECT_EQ("RDS", States(*timeline));  // the silent sample would have ended
  timeline->Update(0.0f, false, true);
  EXPECT_EQ("RDD", States(*timeline));
  timeline->Update(0.0f, false, false);
  EXPECT_EQ("EDD", States(*timeline));
}

// A sample that really plays, on the driven mixer: without a play time it runs while its
// channel is active; with one, while the position plus the step is below the play time.
TEST_F(IntroTimelineTest, ASampleRunsByItsChannelPosition) {
  struct Row {
    const char* name;
    const char* sample;
    float end;  // seconds of mixing after which it must have ended
  };
  const std::vector<Row> rows = {
      {"no play time: the whole second", R"(<Sample alias="blip"/>)", 1.0f},
      {"a play time of 0.5 s", R"(<Sample alias="blip" play_time="0.5"/>)", 0.5f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto timeline = MakeTimeline(std::string(R"(<Event type="play_sound">)") + row.sample + "</Event>");
    const auto event = timeline->GetEvents()[0];
    timeline->Update(0.0f, false, false);
    event->GetSound()->PlaySample();
    ASSERT_TRUE(event->GetSound()->IsChannelActive());
    timeline->Update(0.0f, false, false);
    ASSERT_EQ("R", States(*timeline));
    float mixed = 0.0f;
    while (event->GetState() == TS_RUNNING && mixed < 2.0f) {
      ASSERT_TRUE(kernel::MixDrivenAudio(kRate / 8));
      mixed += kStep;
      timeline->Update(kStep, false, false);
    }
    EXPECT_EQ("E", States(*timeline));
    // The update whose step would reach the end, or the first after the channel ended.
    EXPECT_LE(row.end - kStep, mixed);
    EXPECT_GE(row.end + kStep, mixed);
  }
}

// A sample starts tracked: the timeline keeps its channel, play time and fade.
TEST_F(IntroTimelineTest, APlaySoundKeepsWhatThePlayAnswered) {
  audio = &RecordAudio();
  const auto timeline = MakeTimeline(R"(<Event type="play_sound">)"
                                     R"(<Sample alias="blip" volume="40" play_time="2" fade_time="0.5"/></Event>)");
  const auto sound = timeline->GetEvents()[0]->GetSound();
  sound->PlaySample();
  const CSoundTheme::PlayingSound& playing = sound->GetPlaying();
  ASSERT_TRUE(playing.channel);
  EXPECT_EQ(2000, playing.play_time);
  EXPECT_EQ(500, playing.fade_time);
  EXPECT_EQ(40, playing.volume);
  const std::vector<std::string> calls = ChannelCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_NE(std::string::npos, calls.back().find("Slide(0.5,40,"));
}

// While skipping a running sample moves on by each step; a music does not.
TEST_F(IntroTimelineTest, SkippingSeeksSamplesAndNotMusic) {
  audio = &RecordAudio();
  const auto timeline = MakeTimeline(R"(<Event type="play_music"><Music alias="theme"/></Event>)"
                                     R"(<Event type="play_sound"><Sample alias="blip"/></Event>)");
  timeline->Update(0.0f, false, false);
  timeline->GetEvents()[0]->GetSound()->Play();
  timeline->GetEvents()[1]->GetSound()->PlaySample();
  ASSERT_TRUE(timeline->GetEvents()[0]->GetSound()->IsChannelActive());
  timeline->Update(0.0f, false, false);
  ASSERT_EQ("RR", States(*timeline));
  audio->Clear();
  timeline->Update(0.1f, false, false);
  EXPECT_TRUE(ChannelCalls().empty());
  timeline->Update(0.1f, true, false);
  const std::vector<std::string> calls = ChannelCalls();
  ASSERT_EQ(1u, calls.size());
  EXPECT_NE(std::string::npos, calls[0].find("SetPosition(0.1)")) << calls[0];
}

// The recording channels are active for ever, so the music never ends by itself.
TEST_F(IntroTimelineTest, FinishedByTheLastEventWhileAnEarlierMusicPlays) {
  audio = &RecordAudio();
  EXPECT_TRUE(MakeTimeline("")->IsFinished());
  EXPECT_TRUE(std::make_shared<CTimeline>(CXmlNode(), nullptr)->IsFinished());

  const auto timeline = MakeTimeline(R"(<Event type="play_music"><Music alias="theme"/></Event>)"
                                     R"(<Event type="show" time="0.25" ids="a"/>)");
  timeline->Update(0.0f, false, false);
  timeline->GetEvents()[0]->GetSound()->Play();
  EXPECT_FALSE(timeline->IsFinished());
  timeline->Update(kStep, false, false);
  timeline->Update(kStep, false, false);
  EXPECT_EQ("RS", States(*timeline));
  EXPECT_FALSE(timeline->IsFinished());
  timeline->Update(kStep, false, false);
  EXPECT_EQ("RD", States(*timeline));
  EXPECT_TRUE(timeline->IsFinished());
}

TEST_F(IntroTimelineTest, SkipPointAheadIsAfterTheClock) {
  const auto timeline = MakeTimeline(R"(<Event type="set_skip_point" time="1"/><Event type="show" time="3"/>)"
                                     R"(<Event type="set_skip_point" time="2"/>)");
  const struct {
    float step;
    bool ahead;
  } rows[] = {{0.0f, true}, {0.875f, true}, {0.125f, true}, {0.875f, true}, {0.125f, false}, {1.0f, false}};
  for (const auto& row : rows) {
    timeline->Update(row.step, false, false);
    EXPECT_EQ(row.ahead, timeline->HasSkipPointAhead()) << "at " << timeline->GetTime();
  }
  EXPECT_FALSE(MakeTimeline(R"(<Event type="show" time="5"/>)")->HasSkipPointAhead());
}

// Muting touches samples only; unmuting gives them 100, not the volume they played at.
TEST_F(IntroTimelineTest, MuteAndUnmuteSamples) {
  audio = &RecordAudio();
  const auto timeline = MakeTimeline(R"(<Event type="play_music"><Music alias="theme" volume="40"/></Event>)"
                                     R"(<Event type="play_sound"><Sample alias="blip" volume="40"/></Event>)"
                                     R"(<Event type="play_sound"><Sample alias="blip"/></Event>)");
  timeline->GetEvents()[0]->GetSound()->Play();
  timeline->GetEvents()[1]->GetSound()->PlaySample();
  ASSERT_TRUE(timeline->GetEvents()[1]->GetSound()->IsChannelActive());
  ChannelCalls();
  // The third never played: nothing to mute.
  timeline->MuteSounds();
  std::vector<std::string> calls = ChannelCalls();
  ASSERT_EQ(1u, calls.size());
  EXPECT_NE(std::string::npos, calls[0].find(" SetVolume(0)")) << calls[0];
  timeline->UnmuteSounds();
  calls = ChannelCalls();
  ASSERT_EQ(1u, calls.size());
  EXPECT_NE(std::string::npos, calls[0].find(" SetVolume(100)")) << calls[0];
}

// Music and samples slide to silence over their picked fade time, pan and speed kept.
TEST_F(IntroTimelineTest, FadeOutSlidesEverySound) {
  audio = &RecordAudio();
  const auto timeline =
      MakeTimeline(R"(<Event type="play_music"><Music alias="theme" play_time="4" fade_time="1.5"/></Event>)"
                   R"(<Event type="play_sound"><Sample alias="blip" play_time="2" fade_time="0.25"/></Event>)"
                   R"(<Event type="play_sound"><Sample alias="blip"/></Event>)"
                   R"(<Event type="show" ids="a"/>)");
  timeline->GetEvents()[0]->GetSound()->Play();
  timeline->GetEvents()[1]->GetSound()->PlaySample();
  timeline->GetEvents()[2]->GetSound()->PlaySample();
  ChannelCalls();
  timeline->FadeOutSounds();
  std::vector<std::string> slides;
  for (const std::string& call : ChannelCalls()) slides.push_back(call.substr(call.find(' ') + 1));
  EXPECT_EQ((std::vector<std::string>{"Slide(1.5,0,-101,-1)", "Slide(0.25,0,-101,-1)", "Slide(0,0,-101,-1)"}), slides);

  // Without a channel nothing is asked.
  CSoundEffect silent(XmlRoot(R"(<Sample alias="blip" fade_time="1"/>)"));
  silent.FadeOut();
  silent.SetMuted(true);
  EXPECT_TRUE(ChannelCalls().empty());
}

// A time or a duration that is not a finite number reads as its default, with a warning
// that names it and the event.
TEST_F(IntroTimelineTest, NumbersThatAreNotFiniteTakeTheirDefaults) {
  struct Row {
    const char* attributes;
    float time;
    float duration;
    const char* warning;
  };
  const std::vector<Row> rows = {
      {R"(time="nan" duration="2")", 0.0f, 2.0f, "Intro: bad number nan in event 2, default used."},
      {R"(time="inf" duration="2")", 0.0f, 2.0f, "Intro: bad number inf in event 2, default used."},
      {R"(time="-inf" duration="2")", 0.0f, 2.0f, "Intro: bad number -inf in event 2, default used."},
      {R"(time="1" duration="nan")", 1.0f, -1.0f, "Intro: bad number nan in event 2, default used."},
      {R"(time="1" duration="inf")", 1.0f, -1.0f, "Intro: bad number inf in event 2, default used."},
      {R"(time="1" duration="-inf")", 1.0f, -1.0f, "Intro: bad number -inf in event 2, default used."},
      {R"(time="1" duration="1e39")", 1.0f, -1.0f, "Intro: bad number 1e39 in event 2, default used."},
  };
  int warnings = 0;
  std::map<std::string, int> same;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.attributes);
    const auto timeline = MakeTimeline(std::string(R"(<Event type="show" time="0.5" ids="first"/>)") +
                                       R"(<Event type="move" ids="bad" )" + row.attributes + "/>" +
                                       R"(<Event type="show" time="0.75" ids="last"/>)");
    const auto& events = timeline->GetEvents();
    ASSERT_EQ(3u, events.size());
    const auto bad = *std::find_if(events.begin(), events.end(), [](const auto& e) { return e->GetIds()[0] == "bad"; });
    EXPECT_EQ(row.time, bad->GetTime());
    EXPECT_EQ(row.duration, bad->GetDuration());
    EXPECT_EQ(row.time == 0.0f ? "bad first last" : "first last bad", Order(*timeline));
    // One warning, this one.
    const std::string log = LogText();
    EXPECT_EQ(warnings + 1, Count(log, "Intro: bad number"));
    EXPECT_EQ(same[row.warning] + 1, Count(log, row.warning));
    warnings = Count(log, "Intro: bad number");
    same[row.warning] = Count(log, row.warning);
  }
}

}  // namespace
}  // namespace intro_timeline
}  // namespace zant::test
