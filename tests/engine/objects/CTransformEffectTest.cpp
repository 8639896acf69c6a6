/*
 * Checks how CTransformEffect moves its clock, evaluates its curves and fires its events, and how
 * it reads all this from XML. Some tests attach the effect to a RecordingObject and read position,
 * scale and transparency after Update. Others attach it to TransformNoteTarget, call Process with
 * an EffectState of their own and look at the clock, the masks and the events noted. In both cases
 * the effect is attached first, then played, then stepped. The reader tests at the end feed
 * malformed or missing XML and expect defaults, warnings and finite values.
 */
#include "objects/CTransformEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GfxTestDoubles.h"
#include "objects/AnimationFlags.h"
#include "support/FakeEngineReceivers.h"
#include "support/RecordingLog.h"
#include "support/XmlText.h"
#include "xml/CXmlNode.h"

namespace zant {
namespace {

using test::RecordingObject;

// A one-slot target that records the masks its effect tells it and the events it fires.
class TransformNoteTarget : public IEffectTarget {
public:
  // Holds one effect and always reports index 0. A second call would replace the first effect
  // without detaching it, so each test adds one per target.
  int AddEffect(std::shared_ptr<AEffect> effect) override {
    held = effect;
    effect->AttachTo(this, 0);
    return 0;
  }
  void RemoveEffect(std::shared_ptr<AEffect> effect) override {
    if (held != effect) return;
    // The effect is told while it is still held; a removal that names another effect does nothing.
    effect->OnRemovedFromTarget();
    held.reset();
  }
  void OnEffectPlayStateChanged(bool, bool is_playing, int channel_mask) override {
    // Both lists grow together, so entries with the same index belong to the same note.
    masks.push_back(channel_mask);
    playing_notes.push_back(is_playing);
  }
  void OnEffectEvent(int event_id, const core::variant&, const core::variant&) override { events.push_back(event_id); }

  std::shared_ptr<AEffect> held;
  std::vector<int> masks;
  std::vector<bool> playing_notes;
  std::vector<int> events;
};

std::shared_ptr<CTransformEffect> EffectFromXml(const std::string& text) {
  return std::make_shared<CTransformEffect>(test::XmlRoot(text), nullptr);
}

// A NaN or infinity in a base or a delta would carry over into the values built from it, so both
// are checked, and then the resulting position and transparency. A failed ASSERT leaves only this
// helper; the calling test goes on.
void ExpectFiniteState(const AGfxObject& object) {
  const EffectState* state = object.GetEffectState();
  ASSERT_NE(nullptr, state);
  for (float value : {state->position_base.x, state->position_base.y, state->position_delta.x, state->position_delta.y,
                      state->transparency_base, state->transparency_delta, state->zoom_base.x, state->zoom_base.y,
                      state->zoom_delta.x, state->zoom_delta.y, state->angle_base, state->angle_delta}) {
    EXPECT_TRUE(std::isfinite(value));
  }
  EXPECT_TRUE(std::isfinite(object.GetTransparency()));
  EXPECT_TRUE(std::isfinite(object.GetX()));
}

TEST(CTransformEffectTest, AbsoluteFadeReachesItsEndAndStops) {
  RecordingObject object;
  auto effect =
      EffectFromXml(R"(<Transformation duration="2"><Transparency><Point t="0" alpha="1"/><Point t="1" alpha="0"/>)"
                    R"(</Transparency></Transformation>)");
  object.AddEffect(effect);
  effect->Play();
  // Play alone shows the first key, before an update has run.
  EXPECT_FLOAT_EQ(1.0f, object.GetTransparency());
  object.Update(1.0f);
  // Key times are fractions of the duration: 1 s of 2 s is t = 0.5, halfway from 1 to 0.
  EXPECT_FLOAT_EQ(0.5f, object.GetTransparency());
  // The total of 2.1 s overshoots the end. The value has to stop at the last key and not run on
  // below 0.
  object.Update(1.1f);
  EXPECT_FLOAT_EQ(0.0f, object.GetTransparency());
  EXPECT_FALSE(effect->IsPlaying());
  // Further updates must not change the last value once the effect has stopped.
  for (int i = 0; i < 3; ++i) object.Update(0.5f);
  EXPECT_FLOAT_EQ(0.0f, object.GetTransparency());
}

TEST(CTransformEffectTest, RelativePathAddsToTheOtherEffectsAsAPositionChange) {
  RecordingObject object;
  auto path = EffectFromXml(
      R"(<T duration="1"><Path relative="true" linear="true"><Point x="0" y="0"/><Point x="100" y="0"/></Path></T>)");
  test::DeltaEffect::Deltas deltas;
  deltas.position = {5.0f, 0.0f};
  auto nudge = std::make_shared<test::DeltaEffect>(deltas, EffectState::changed_position);
  ASSERT_EQ(0, object.AddEffect(path));
  ASSERT_EQ(1, object.AddEffect(nudge));
  path->Play();
  nudge->Play();
  // Discards the hooks recorded while attaching and playing, so that the list read later belongs
  // to the one Update.
  object.Take();
  object.Update(0.5f);
  // Half of the 100 px path gives 50, and the other effect adds 5.
  EXPECT_NEAR(55.0f, object.GetX(), 1e-3f);
  const std::vector<std::string> hooks = object.Take();
  EXPECT_NE(hooks.end(), std::find(hooks.begin(), hooks.end(), "Position"));
  EXPECT_EQ(hooks.end(), std::find(hooks.begin(), hooks.end(), "Moved"));
}

TEST(CTransformEffectTest, EndsTurnWrapAndStopByMode) {
  struct Row {
    const char* mode;
    float seconds;
    bool playing_after;
    float time_after;
    int min_flips;
  };
  // A time_after of -1 means that the end time is not checked. With a duration of 1 s, a single
  // pingpong goes up and back and stops at 0, or at 1 when it starts backward. The looping
  // pingpong meets an end about once a second, so 10 s give 9 or 10 turns, depending on how the
  // 0.1 steps round.
  const std::vector<Row> rows = {
      {"PINGPONG|LOOP", 10.0f, true, -1.0f, 9}, {"PINGPONG", 2.1f, false, 0.0f, 1},
      {"LOOP", 3.05f, true, -1.0f, 0},          {"", 1.5f, false, 1.0f, 0},
      {"BACKWARD", 1.5f, false, 0.0f, 0},       {"BACKWARD|PINGPONG", 2.1f, false, 1.0f, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    TransformNoteTarget target;
    auto effect = std::make_shared<CTransformEffect>();
    effect->SetMode(ParseAnimationFlags(row.mode));
    target.AddEffect(effect);
    effect->Play();
    int flips = 0;
    // Read after Play, so that the starting direction itself is not counted as a turn.
    int direction = effect->GetDirection();
    // Rounds to the nearest step, so a quotient just below a whole number does not lose one.
    const int steps = static_cast<int>(std::lround(row.seconds / 0.1f));
    EffectState state;
    for (int i = 0; i < steps; ++i) {
      effect->Process(0.1f, 255, &state);
      if (effect->GetDirection() != direction) ++flips;
      direction = effect->GetDirection();
      // The clock must stay within the duration after each step, also in the step that turns or
      // wraps.
      EXPECT_GE(effect->GetTime(), 0.0f);
      EXPECT_LE(effect->GetTime(), 1.0f);
    }
    EXPECT_EQ(row.playing_after, effect->IsPlaying());
    if (row.time_after >= 0.0f) {
      EXPECT_NEAR(row.time_after, effect->GetTime(), 1e-4f);
    }
    EXPECT_GE(flips, row.min_flips);
    if (std::string(row.mode) == "PINGPONG|LOOP") {
      EXPECT_LE(flips, 10);
    }
  }
}

TEST(CTransformEffectTest, FinishEndsALoopAtItsNextEnd) {
  TransformNoteTarget target;
  auto effect = std::make_shared<CTransformEffect>();
  effect->SetMode(animation::LOOP);
  target.AddEffect(effect);
  effect->Play();
  EffectState state;
  effect->Process(0.6f, 255, &state);
  effect->Process(0.6f, 255, &state);
  EXPECT_TRUE(effect->IsPlaying());
  // Finish lets the current loop run out. The clock has wrapped to about 0.2, so the next 0.6
  // still fits and the one after it reaches the end, where the effect stops at 1 and does not
  // wrap.
  effect->Finish();
  effect->Process(0.6f, 255, &state);
  effect->Process(0.6f, 255, &state);
  EXPECT_FALSE(effect->IsPlaying());
  EXPECT_FLOAT_EQ(1.0f, effect->GetTime());
}

TEST(CTransformEffectTest, EventsFireInTheirDirectionAndOnlyInTheFirstLoop) {
  struct Row {
    const char* name;
    const char* xml;
    int frames;
    std::vector<int> fired;
  };
  // 12 steps of 0.1 s cover the whole second with some to spare. The loop row runs 30 steps, about
  // three loops, and still expects its event once.
  const std::vector<Row> rows = {
      {"backward",
       R"(<T ani_mode="BACKWARD"><Events><Point t="0.2" event="2"/><Point t="0.8" event="8"/></Events></T>)",
       12,
       {8, 2}},
      {"forward", R"(<T><Events><Point t="0.2" event="2"/><Point t="0.8" event="8"/></Events></T>)", 12, {2, 8}},
      {"loop", R"(<T ani_mode="LOOP"><Events><Point t="0.5" event="5"/></Events></T>)", 30, {5}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TransformNoteTarget target;
    auto effect = EffectFromXml(row.xml);
    target.AddEffect(effect);
    effect->Play();
    EffectState state;
    // The steps are small enough that each event time is passed in a step of its own, so the order
    // of the list is the order of travel.
    for (int i = 0; i < row.frames; ++i) effect->Process(0.1f, 255, &state);
    EXPECT_EQ(row.fired, target.events);
  }
}

TEST(CTransformEffectTest, EventKindsReachTheirReceivers) {
  // Collects the global events and sounds, so it has to be in place before the effect is stepped.
  test::ScopedReceivers receivers;
  TransformNoteTarget target;
  auto effect = EffectFromXml(
      R"(<T><Events><Point t="0.1" event="7" param="a"/><Point t="0.2" global_event="9" param="b" param2="c"/>)"
      R"(<Point t="0.3" command="play_sound" param="click"/><Point t="0.4" command="other" param="x"/>)"
      R"(<Point t="0.5" event="0" global_event="4"/></Events></T>)");
  ASSERT_EQ(5u, effect->GetEvents().size());
  // An unknown command is kept in the list with kind 0, and firing it reaches no receiver.
  EXPECT_EQ(0, effect->GetEvents()[3].kind);
  target.AddEffect(effect);
  effect->Play();
  EffectState state;
  for (int i = 0; i < 11; ++i) effect->Process(0.1f, 255, &state);
  // The last point has both attributes. The presence of event decides, even with the value 0, so
  // the target gets 0 and the observers never see 4.
  EXPECT_EQ((std::vector<int>{7, 0}), target.events);
  ASSERT_EQ(1u, receivers.observers.events.size());
  EXPECT_EQ(9, receivers.observers.events[0].id);
  EXPECT_EQ(core::variant(std::string("b")), receivers.observers.events[0].param);
  EXPECT_EQ(core::variant(std::string("c")), receivers.observers.events[0].param2);
  EXPECT_EQ((std::vector<std::string>{"click"}), receivers.media.sounds);
}

TEST(CTransformEffectTest, SeekToTheEndTurnsAPingPong) {
  auto effect = std::make_shared<CTransformEffect>();
  effect->SetMode(animation::PINGPONG);
  effect->Seek(AEffect::seek_end, 0.0f);
  // The end is the turning point of a pingpong, so a seek there has to leave the effect facing
  // back towards 0.
  EXPECT_EQ(-1, effect->GetDirection());
  EXPECT_FLOAT_EQ(1.0f, effect->GetTime());
}

TEST(CTransformEffectTest, AutostartPlaysOnAttachAndShowsTheFirstValues) {
  RecordingObject object;
  auto effect =
      EffectFromXml(R"(<T ani_mode="AUTOSTART"><Transparency><Point t="0" alpha="0.75"/><Point t="1" alpha="0"/>)"
                    R"(</Transparency></T>)");
  object.AddEffect(effect);
  EXPECT_TRUE(effect->IsPlaying());
  // Neither Play nor Update has been called; attaching was enough to start the effect and show its
  // first key.
  EXPECT_FLOAT_EQ(0.75f, object.GetTransparency());
}

TEST(CTransformEffectTest, SettersShowTheirChannelOnAPlayingEffect) {
  TransformNoteTarget target;
  auto effect = std::make_shared<CTransformEffect>();
  effect->SetScaleCurve(CTransformEffect::mode_absolute, {0, 1}, {1, 2}, {1, 2}, true);
  EXPECT_TRUE(target.masks.empty());
  target.AddEffect(effect);
  effect->Play();
  // Drops the notes from attaching and playing, so that the list holds one mask for each setter
  // below.
  target.masks.clear();
  effect->SetScaleCurve(CTransformEffect::mode_absolute, {0, 1}, {1, 2}, {1, 2}, true);
  effect->SetTransparencyCurve(CTransformEffect::mode_relative, {0, 1}, {0, 1}, false);
  effect->SetPath(CTransformEffect::mode_absolute, {{0, 0}, {1, 1}}, true);
  effect->SetRotationCurve(CTransformEffect::mode_absolute, {0, 1}, {0, 90}, true);
  // In the order of the calls: scale, transparency, path, rotation. Each setter reports its own
  // channel and no other.
  EXPECT_EQ((std::vector<int>{8, 4, 1, 0x10}), target.masks);
}

TEST(CTransformEffectTest, ZeroDurationShowsTheEndAndStopsAfterOneFrame) {
  // A negative duration has to behave like zero. Neither may divide by the duration or loop for
  // ever, although the mode asks for looping.
  for (const char* duration : {"0", "-1"}) {
    SCOPED_TRACE(duration);
    test::ScopedRecordingLog log;
    test::ScopedReceivers receivers;
    RecordingObject object;
    auto effect = EffectFromXml(std::string(R"(<T ani_mode="LOOP|PINGPONG" duration=")") + duration +
                                R"("><Transparency linear="1"><Point t="0" alpha="1"/><Point t="1" alpha="0.25"/>)"
                                R"(</Transparency><Path><Point x="0" y="0"/><Point x="10" y="0"/></Path>)"
                                R"(<Events><Point t="0.5" global_event="1"/><Point t="2" global_event="2"/>)"
                                R"(</Events></T>)");
    object.AddEffect(effect);
    effect->Play();
    // With no time to run through, Play shows the last key at once, 0.25 and not 1.
    EXPECT_FLOAT_EQ(0.25f, object.GetTransparency());
    object.Update(1.0f / 60.0f);
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_FLOAT_EQ(0.25f, object.GetTransparency());
    // Both events fire in the single frame, also the one at t = 2, which lies beyond the end.
    EXPECT_EQ(2u, receivers.observers.events.size());
    ExpectFiniteState(object);
  }
  // Set in code, the same.
  RecordingObject object;
  auto effect = std::make_shared<CTransformEffect>();
  // The setter takes another way in than the XML reader, so the zero duration is tried there as
  // well.
  effect->SetDuration(0.0f);
  effect->SetMode(animation::LOOP);
  effect->SetTransparencyCurve(CTransformEffect::mode_absolute, {0, 1}, {1, 0.5f}, true);
  object.AddEffect(effect);
  effect->Play();
  object.Update(0.1f);
  EXPECT_FALSE(effect->IsPlaying());
  EXPECT_FLOAT_EQ(0.5f, object.GetTransparency());
  ExpectFiniteState(object);
}

// The intro's kind of subclass: it calls the apply step itself and must clone as itself.
class SteppedTransformEffect : public CTransformEffect {
public:
  using CTransformEffect::CTransformEffect;
  // Without this override the inherited Clone would decide the type of the copy, and the cast to
  // this class in the test below would give null.
  std::shared_ptr<AEffect> Clone() const override { return std::make_shared<SteppedTransformEffect>(*this); }
  // Apply cannot be called from outside the class, so this passes a step straight to it, without
  // Process in between.
  void Step(float dt, EffectState* state) { Apply(dt, 255, state); }
};

TEST(CTransformEffectTest, CloneKeepsTheClockAndTheSubclass) {
  TransformNoteTarget target;
  auto effect = EffectFromXml(R"(<T ani_mode="PINGPONG" duration="2"><Events><Point t="0.1" event="1"/>)"
                              R"(<Point t="0.9" event="9"/></Events></T>)");
  target.AddEffect(effect);
  effect->Play();
  EffectState state;
  // 2.5 s runs past the 2 s duration, so the effect has turned and passed events. Clock, direction
  // and event cursor then all differ from a fresh effect, and a clone that forgot one of them
  // would show.
  effect->Process(2.5f, 255, &state);
  auto copy = std::dynamic_pointer_cast<CTransformEffect>(effect->Clone());
  ASSERT_NE(nullptr, copy);
  EXPECT_FLOAT_EQ(effect->GetTime(), copy->GetTime());
  EXPECT_EQ(-1, copy->GetDirection());
  EXPECT_EQ(effect->GetEventCursor(), copy->GetEventCursor());
  EXPECT_EQ(effect->GetMode(), copy->GetMode());
  // The clone takes over the clock but neither the target nor the playing state.
  EXPECT_FALSE(copy->IsAttached());
  EXPECT_FALSE(copy->IsPlaying());

  auto stepped = std::make_shared<SteppedTransformEffect>();
  stepped->SetDuration(4.0f);
  stepped->Step(1.0f, &state);
  auto stepped_copy = stepped->Clone();
  auto typed = std::dynamic_pointer_cast<SteppedTransformEffect>(stepped_copy);
  ASSERT_NE(nullptr, typed);
  // The clock counts seconds and not a fraction of the duration: one second of four reads 1.0, not
  // 0.25.
  EXPECT_FLOAT_EQ(1.0f, typed->GetTime());
  EXPECT_FLOAT_EQ(4.0f, typed->GetDuration());
}

// Effects read from the same path share its built table; dropping the effects that
// built it must leave the others walking it, a clone among them.
TEST(CTransformEffectTest, SharedPathOutlivesTheEffectsThatBuiltIt) {
  const std::string xml = R"(<T duration="2" ani_mode="LOOP"><Path linear="true"><Point x="0" y="0"/>)"
                          R"(<Point x="100" y="0"/><Point x="100" y="100"/><Point x="0" y="100"/></Path></T>)";
  auto first = std::make_unique<RecordingObject>();
  auto builder = EffectFromXml(xml);
  first->AddEffect(builder);
  builder->Play();
  // Walks the path once, so that its table is built and in use before the effect is cloned.
  first->Update(0.5f);
  auto clone = builder->Clone();
  auto twin = EffectFromXml(xml);
  // The object goes first and then the test's own pointer, so nothing here holds the builder any
  // more, while the clone and the twin live on.
  first.reset();
  builder.reset();

  RecordingObject cloned, twinned;
  cloned.AddEffect(clone);
  twinned.AddEffect(twin);
  // Play starts from the beginning, so the clone, copied half a second into the path, runs level
  // with the twin.
  clone->Play();
  twin->Play();
  // A quarter of the way per half second along 300 px: (75, 0), (100, 50), (75, 100).
  const std::vector<core::vec2> expected = {{75.0f, 0.0f}, {100.0f, 50.0f}, {75.0f, 100.0f}, {0.0f, 100.0f}};
  for (const core::vec2& point : expected) {
    // The fourth step lands exactly on the 2 s end. The path's last point (0, 100) is expected
    // there, although the effect loops.
    cloned.Update(0.5f);
    twinned.Update(0.5f);
    EXPECT_NEAR(point.x, cloned.GetX(), 1.0f);
    EXPECT_NEAR(point.y, cloned.GetY(), 1.0f);
    // Compared exactly and not within a tolerance: walking the same table with the same steps has
    // to give the same numbers.
    EXPECT_EQ(cloned.GetX(), twinned.GetX());
    EXPECT_EQ(cloned.GetY(), twinned.GetY());
  }
}

TEST(CTransformEffectReaderTest, BadNumbersTakeDefaultsAndNonIncreasingKeysAreDropped) {
  test::ScopedRecordingLog log;
  RecordingObject object;
  auto effect =
      EffectFromXml(R"(<T duration="inf"><Transparency linear="1"><Point t="0" alpha="1"/><Point t="0" alpha="7"/>)"
                    R"(<Point t="1" alpha="nan"/><Point t="0.5" alpha="3"/></Transparency><Scale/></T>)");
  // An infinite duration counts as malformed and takes the default of 1 s.
  EXPECT_FLOAT_EQ(1.0f, effect->GetDuration());
  const std::vector<std::string> warnings = log->Lines("Warning");
  // Stops the test if the count is wrong, since the lines below index the list. Two points are
  // dropped from the curve, the repeated t = 0 and the 0.5 after 1, but they share one warning.
  ASSERT_EQ(3u, warnings.size());
  EXPECT_NE(std::string::npos, warnings[0].find("'duration'"));
  EXPECT_NE(std::string::npos, warnings[1].find("'alpha'"));
  EXPECT_NE(std::string::npos, warnings[2].find("do not increase"));
  object.AddEffect(effect);
  effect->Play();
  object.Update(0.5f);
  // Keys (0, 1) and (1, 0): the malformed alpha read as its default 0.
  EXPECT_FLOAT_EQ(0.5f, object.GetTransparency());
  // A present Scale without points sets zoom 0 absolutely.
  EXPECT_FLOAT_EQ(0.0f, object.GetScaleX());
  ExpectFiniteState(object);
}

// Keys a hair apart and points repeating the one before break a spline's build: both are
// dropped, and the effect plays finite values.
TEST(CTransformEffectReaderTest, KeysAndPointsTooCloseAreDropped) {
  test::ScopedRecordingLog log;
  RecordingObject object;
  auto effect = EffectFromXml(
      R"(<T><Scale><Point t="0" w="1" h="1"/><Point t="1e-30" w="5" h="5"/><Point t="1" w="2" h="2"/></Scale>)"
      R"(<Path><Point x="1e-30" y="0"/><Point x="0" y="0"/><Point x="0" y="0"/><Point x="100" y="0"/></Path>)"
      R"(<Transparency relative="1" linear="1"><Point t="0" alpha="0"/><Point t="1e6" alpha="1"/></Transparency></T>)");
  // One warning for the scale keys and one for the path points; the transparency keys, though 1e6
  // apart, do increase and are accepted.
  EXPECT_EQ(2u, log->Lines("Warning").size());
  object.AddEffect(effect);
  effect->Play();
  object.Update(0.5f);
  ExpectFiniteState(object);
  // The path is left with two points, 0 and 100, so halfway is 50. The scale keeps its keys 1 and
  // 2, so halfway is 1.5, with no trace of the dropped 5.
  EXPECT_NEAR(50.0f, object.GetX(), 1.0f);
  EXPECT_NEAR(1.5f, object.GetScaleX(), 1e-3f);
}

TEST(CTransformEffectReaderTest, InvalidNodeGivesAnEmptyEffect) {
  // A default-constructed node stands for no element at all; the effect then has the same 1 s
  // duration as one read without the attribute.
  CTransformEffect effect{CXmlNode(), nullptr};
  EXPECT_FLOAT_EQ(1.0f, effect.GetDuration());
  EXPECT_EQ(0, effect.GetMode());
  EXPECT_TRUE(effect.GetEvents().empty());
}

}  // namespace
}  // namespace zant
