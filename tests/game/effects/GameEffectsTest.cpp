// The nine timed effects on a bare object: a table per class of time steps and what the
// object shows after each, the step that ends the effect, zero durations, seeks and
// clones.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "EffectProbe.h"
#include "effects/CChariotEffect.h"
#include "effects/CMouseInOutEffect.h"
#include "effects/COffsetEffect.h"
#include "effects/CPulseEffect.h"
#include "effects/CPulseOnceEffect.h"
#include "effects/CRotateEffect.h"
#include "effects/CScaleEffect.h"
#include "effects/CTransparencyEffect.h"
#include "effects/CTransparencyPulseEffect.h"

namespace {

using game_test::EffectProbe;
using zant::AEffect;
using zant::AGfxObject;
using zant::core::vec2;

using EffectMaker = std::function<std::shared_ptr<AEffect>()>;

// The one value a row compares with the probe. A row reads a single channel, so an effect that
// writes two of them, such as the offset or the chariot, gets one row per channel with the same
// steps.
enum class Channel { transparency, angle, x, y, zoom };

// Zoom is read from the x scale alone, so a row says nothing about the y scale.
float Shown(const AGfxObject& object, Channel channel) {
  switch (channel) {
    case Channel::transparency:
      return object.GetTransparency();
    case Channel::angle:
      return object.GetAngle();
    case Channel::x:
      return object.GetX();
    case Channel::y:
      return object.GetY();
    case Channel::zoom:
      return object.GetScaleX();
  }
  // Reached only with a value outside the enumerators, since each case returns.
  return 0.0f;
}

// An effect attached (and so started) on a probe at position (100, 50), transparency
// 0.2, zoom 0 and angle 0, then run through the steps. shown[0] is what the probe shows
// once attached, shown[i] after step i; the effect plays up to and not after step
// ends_at (0: it ended when attached, -1: it never ends). finish_before asks it to
// finish before that step (0: never).
struct StepRow {
  const char* name;
  // A maker rather than an effect, so that the effect is built inside the run and the table holds
  // no reference that would keep it alive.
  EffectMaker make;
  Channel channel;
  std::vector<float> steps;
  // One entry longer than steps, because entry 0 is the state right after attaching.
  std::vector<float> shown;
  int ends_at;
  // Steps count from 1, so the default 0 matches no step and most rows can leave the field out.
  int finish_before = 0;
};

// Plays one row on a fresh probe. The effect is watched through a weak pointer, so one that has
// ended counts as not playing whether it was destroyed or is merely stopped.
void RunStepRow(const StepRow& row) {
  SCOPED_TRACE(row.name);
  EffectProbe probe(100.0f, 50.0f, 0.2f);
  std::shared_ptr<AEffect> effect = row.make();
  std::weak_ptr<AEffect> watch = effect;
  // An effect that ends when attached may have left its slot already.
  probe.AddEffect(effect);
  // Gives up the test's own reference. If it were kept, the weak pointer could not expire when the
  // probe lets go of the effect.
  effect.reset();
  // The expiry test comes first because lock() on an expired pointer yields null, which must not
  // be dereferenced.
  auto playing = [&] { return !watch.expired() && watch.lock()->IsPlaying(); };
  // Guards the shown[step] reads below against running past the end. A failed assertion leaves
  // this function only, so the caller's loop still runs its other rows.
  ASSERT_EQ(row.shown.size(), row.steps.size() + 1);
  EXPECT_NEAR(row.shown[0], Shown(probe, row.channel), 1e-4f) << "attached";
  // Both -1 and a positive ends_at mean that the effect is still playing at this point; 0 alone
  // means that it has ended.
  EXPECT_EQ(row.ends_at != 0, playing()) << "attached";
  for (size_t i = 0; i < row.steps.size(); ++i) {
    const int step = static_cast<int>(i) + 1;
    // Finish comes before the update so that this same step can already act on it. The playing()
    // check keeps lock() from giving null when the effect has gone.
    if (step == row.finish_before && playing()) watch.lock()->Finish();
    probe.Update(row.steps[i]);
    EXPECT_NEAR(row.shown[step], Shown(probe, row.channel), 1e-4f) << "step " << step;
    // With ends_at 3, steps 1 and 2 expect a playing effect and step 3 and later ones a stopped
    // one; with -1 the first half of the condition holds at each step.
    EXPECT_EQ(row.ends_at < 0 || step < row.ends_at, playing()) << "step " << step;
    EXPECT_TRUE(game_test::AllFinite(probe)) << "step " << step;
  }
}

// Like the makers below, this captures its arguments by value, because the lambda is called long
// after they have gone out of scope. Each call builds a new effect.
EffectMaker Transparency(float duration, float from, float to) {
  return [=] { return std::make_shared<CTransparencyEffect>(CTransparencyEffect::Params{duration, from, to}); };
}
EffectMaker Rotate(float duration, float from, float to) {
  return [=] { return std::make_shared<CRotateEffect>(CRotateEffect::Params{duration, from, to}); };
}
// Fields that are not assigned here keep the defaults of Params, which is what makes the effect
// start on attach and leave at its end.
EffectMaker Offset(float speed, vec2 from, vec2 to) {
  return [=] {
    COffsetEffect::Params p;
    p.speed = speed;
    p.from = from;
    p.to = to;
    return std::make_shared<COffsetEffect>(p);
  };
}
EffectMaker Scale(float delay, float duration, float from, float to) {
  return [=] { return std::make_shared<CScaleEffect>(CScaleEffect::Params{delay, duration, from, to}); };
}
EffectMaker TransparencyPulse(float delay, float duration, float from, float to) {
  return [=] {
    return std::make_shared<CTransparencyPulseEffect>(CTransparencyPulseEffect::Params{delay, duration, from, to});
  };
}
// half_period is the time of one ramp, from min to max or back, so a full swing takes twice as
// long.
EffectMaker Pulse(float delay, float half_period, float min, float max, bool rising) {
  return [=] {
    CPulseEffect::Params p;
    p.delay = delay;
    p.half_period = half_period;
    p.min = min;
    p.max = max;
    p.rising = rising;
    return std::make_shared<CPulseEffect>(p);
  };
}
// Takes no direction, unlike Pulse: rising is fixed to true for these rows.
EffectMaker PulseOnce(float delay, float duration, float from, float to) {
  return [=] {
    CPulseOnceEffect::Params p;
    p.delay = delay;
    p.duration = duration;
    p.from = from;
    p.to = to;
    p.rising = true;
    return std::make_shared<CPulseOnceEffect>(p);
  };
}
// This class takes its values straight in the constructor, with the transparency to start from as
// the first one.
EffectMaker MouseInOut(float start, bool fade_in, float duration) {
  return [=] { return std::make_shared<CMouseInOutEffect>(start, fade_in, duration); };
}
EffectMaker Chariot(vec2 from, vec2 to, float speed, float ramp) {
  return [=] {
    CChariotEffect::Params p;
    p.from = from;
    p.to = to;
    p.speed = speed;
    p.ramp = ramp;
    return std::make_shared<CChariotEffect>(p);
  };
}

TEST(GameEffectsTest, TransparencyWritesItsBaseAndKeepsTheEndValue) {
  const std::vector<StepRow> rows = {
      {"0 to 1 over 1 s",
       Transparency(1.0f, 0.0f, 1.0f),
       Channel::transparency,
       {0.25f, 0.25f, 0.6f, 0.1f},
       {0.0f, 0.25f, 0.5f, 1.0f, 1.0f},
       3},
      {"1 to 0 in one long step",
       Transparency(0.5f, 1.0f, 0.0f),
       Channel::transparency,
       {2.0f, 0.1f},
       {1.0f, 0.0f, 0.0f},
       1},
      {"duration 0", Transparency(0.0f, 0.0f, 1.0f), Channel::transparency, {0.1f}, {1.0f, 1.0f}, 0},
  };
  for (const StepRow& row : rows) RunStepRow(row);
}

// The angle is linear in time: 90 degrees over 2 s gives 45 after 1 s, 67.5 after 1.5 s and 90 at
// 2 s, where the effect ends exactly on its duration.
TEST(GameEffectsTest, RotateWritesItsBaseAndKeepsTheEndAngle) {
  const std::vector<StepRow> rows = {
      {"0 to 90 over 2 s",
       Rotate(2.0f, 0.0f, 90.0f),
       Channel::angle,
       {1.0f, 0.5f, 0.5f, 0.5f},
       {0.0f, 45.0f, 67.5f, 90.0f, 90.0f},
       3},
      {"duration 0", Rotate(0.0f, 10.0f, -30.0f), Channel::angle, {0.1f}, {-30.0f, -30.0f}, 0},
  };
  for (const StepRow& row : rows) RunStepRow(row);
}

TEST(GameEffectsTest, OffsetMovesByTheLongerAxisAndReturnsToTheBase) {
  // The duration is the longer axis distance divided by the speed, and both axes share it. After
  // 0.2 of 0.4 s half the path is done: x is 100 + 15 and y is 50 - 20. After 0.35 s it is 0.875
  // of the path: 100 + 26.25 and 50 - 35. The ending step takes the offset away, so x is 100 again
  // and not 130. A path without length or speed ends on attach.
  const std::vector<StepRow> rows = {
      // 40 px on y at 100 px/s: 0.4 s, still driving after 0.35 s.
      {"(0,0)->(30,-40) x",
       Offset(100.0f, {0, 0}, {30, -40}),
       Channel::x,
       {0.2f, 0.15f, 0.1f},
       {100.0f, 115.0f, 126.25f, 100.0f},
       3},
      {"(0,0)->(30,-40) y",
       Offset(100.0f, {0, 0}, {30, -40}),
       Channel::y,
       {0.2f, 0.15f, 0.1f},
       {50.0f, 30.0f, 15.0f, 50.0f},
       3},
      // Equal distances take x: 10 px at 10 px/s.
      {"equal distances", Offset(10.0f, {-10, -10}, {0, 0}), Channel::x, {0.5f, 0.6f}, {90.0f, 95.0f, 100.0f}, 2},
      {"from = to", Offset(100.0f, {5, 5}, {5, 5}), Channel::x, {0.1f}, {100.0f, 100.0f}, 0},
      {"speed 0", Offset(0.0f, {0, 0}, {30, 0}), Channel::x, {0.1f}, {100.0f, 100.0f}, 0},
  };
  for (const StepRow& row : rows) RunStepRow(row);
}

// The step that uses up the delay counts in full. With a delay of 0.2 the steps 0.1 and 0.15 reach
// 0.25, yet the clock then reads 0.15 and not 0.05. The next steps bring it to 0.65 and 1.15, held
// at the end value 1, which stays after the effect has ended.
TEST(GameEffectsTest, ScaleWaitsForItsDelayThenUsesTheWholeStep) {
  const std::vector<StepRow> rows = {
      {"delay 0.2",
       Scale(0.2f, 1.0f, 0.0f, 1.0f),
       Channel::zoom,
       {0.1f, 0.15f, 0.5f, 0.5f, 0.1f},
       {0.0f, 0.0f, 0.15f, 0.65f, 1.0f, 1.0f},
       4},
      {"no delay, shrinking", Scale(0.0f, 0.5f, 0.0f, -1.0f), Channel::zoom, {0.25f, 0.25f}, {0.0f, -0.5f, -1.0f}, 2},
      {"duration 0", Scale(0.0f, 0.0f, 0.0f, 0.5f), Channel::zoom, {0.1f}, {0.5f, 0.5f}, 0},
      {"duration 0 after a delay", Scale(0.1f, 0.0f, 0.0f, 0.5f), Channel::zoom, {0.05f, 0.05f}, {0.0f, 0.0f, 0.5f}, 2},
  };
  for (const StepRow& row : rows) RunStepRow(row);
}

// The value is added to the base of 0.2 instead of replacing it: 0.2 + 0.25 at half time, 0.2 +
// 0.375 at three quarters, and 0.2 alone once the effect has ended. The delayed row uses equal
// ends, so its 0.5 does not depend on how the delay is counted.
TEST(GameEffectsTest, TransparencyPulseAddsWhileItPlaysAndLeavesTheBase) {
  const std::vector<StepRow> rows = {
      {"0 to 0.5 over 1 s",
       TransparencyPulse(0.0f, 1.0f, 0.0f, 0.5f),
       Channel::transparency,
       {0.5f, 0.25f, 0.5f},
       {0.2f, 0.45f, 0.575f, 0.2f},
       3},
      {"after a delay",
       TransparencyPulse(0.5f, 1.0f, 0.3f, 0.3f),
       Channel::transparency,
       {0.25f, 0.5f},
       {0.2f, 0.2f, 0.5f},
       -1},
      // The zero-time pass of the start would have written 0 / 0.
      {"duration 0", TransparencyPulse(0.0f, 0.0f, 0.0f, 0.5f), Channel::transparency, {0.1f}, {0.2f, 0.2f}, 0},
  };
  for (const StepRow& row : rows) RunStepRow(row);
}

// The clock starts at half of the half period, so a ramp from 0 to 0.2 shows 0.1 on attach. It
// reaches the top after another 0.5 s and is back at 0.1 half a second later.
TEST(GameEffectsTest, PulseStartsMidRampTurnsAndEndsAfterFinishWithoutAdding) {
  // In the first row Finish is asked for before step 4. Going on would show 0.08 there, but the
  // effect ends in that step and its share is taken away, which leaves 0. A half period of 0 adds
  // nothing and does not end by itself, yet it still obeys Finish.
  const std::vector<StepRow> rows = {
      {"rising, half period 1",
       Pulse(0.0f, 1.0f, 0.0f, 0.2f, true),
       Channel::zoom,
       {0.25f, 0.25f, 0.5f, 0.1f},
       {0.1f, 0.15f, 0.2f, 0.1f, 0.0f},
       4,
       4},
      {"falling", Pulse(0.0f, 1.0f, -0.1f, 0.1f, false), Channel::zoom, {0.5f, 0.5f}, {0.0f, -0.1f, 0.0f}, -1},
      {"half period 0 adds nothing",
       Pulse(0.0f, 0.0f, -0.1f, 0.1f, true),
       Channel::zoom,
       {0.1f, 0.1f, 1.0f},
       {0.0f, 0.0f, 0.0f, 0.0f},
       -1},
      {"half period 0 still finishes",
       Pulse(0.0f, 0.0f, -0.1f, 0.1f, true),
       Channel::zoom,
       {0.1f, 0.1f},
       {0.0f, 0.0f, 0.0f},
       2,
       2},
  };
  for (const StepRow& row : rows) RunStepRow(row);
}

// The value climbs to its peak during the first tenth of the duration and falls over the other
// nine. For 0.4 s the peak of 0.25 comes at 0.04 s; at 0.22 s the phase is 0.55, which is half way
// down, so 0.125.
TEST(GameEffectsTest, PulseOncePeaksAtATenthAndEndsWhenItsDurationPassed) {
  // With duration 0 the effect is still playing after attaching and after a step of 0 s. It ends
  // with the first step that has a length, and adds nothing at any point.
  const std::vector<StepRow> rows = {
      // Tent at phase 0.39 / 0.4: (0.975 - 0.1) / -0.9 + 1.
      {"duration 0.4",
       PulseOnce(0.0f, 0.4f, 0.0f, 0.25f),
       Channel::zoom,
       {0.04f, 0.18f, 0.17f, 0.02f},
       {0.0f, 0.25f, 0.125f, 0.25f * (1.0f - 0.875f / 0.9f), 0.0f},
       4},
      // The delay runs out in the second step, which counts whole: phase 0.09, then 0.39.
      {"the delay does not count",
       PulseOnce(0.1f, 0.4f, 0.0f, 0.25f),
       Channel::zoom,
       {0.05f, 0.09f, 0.3f, 0.02f},
       {0.0f, 0.0f, 0.25f * (1.0f - 0.125f / 0.9f), 0.25f * (1.0f - 0.875f / 0.9f), 0.0f},
       4},
      {"duration 0", PulseOnce(0.0f, 0.0f, 0.0f, 0.25f), Channel::zoom, {0.0f, 0.1f}, {0.0f, 0.0f, 0.0f}, 2},
  };
  for (const StepRow& row : rows) RunStepRow(row);
}

// The start value replaces the probe's 0.2. Fading out raises the transparency to 1 and fading in
// lowers it to 0, and the target stays after the end. Duration 0 shows the target on attach,
// whatever the start was.
TEST(GameEffectsTest, MouseInOutFadesFromItsStartAndLeavesItsTarget) {
  const std::vector<StepRow> rows = {
      {"fade out from 0",
       MouseInOut(0.0f, false, 1.0f),
       Channel::transparency,
       {0.5f, 0.25f, 0.5f},
       {0.0f, 0.5f, 0.75f, 1.0f},
       3},
      {"fade in from 1", MouseInOut(1.0f, true, 0.5f), Channel::transparency, {0.25f, 0.25f}, {1.0f, 0.5f, 0.0f}, 2},
      {"fade in, duration 0", MouseInOut(0.7f, true, 0.0f), Channel::transparency, {0.1f}, {0.0f, 0.0f}, 0},
      {"fade out, duration 0", MouseInOut(0.3f, false, 0.0f), Channel::transparency, {0.1f}, {1.0f, 1.0f}, 0},
  };
  for (const StepRow& row : rows) RunStepRow(row);
}

// The duration is the time for the whole range from 0 to 1, not for what remains of it. Starting
// back from 0.5 with 1 s therefore takes two steps of 0.25 s, through 0.25 to 0.
TEST(GameEffectsTest, MouseInOutReversedHalfWayGoesOnFromWhereItStood) {
  EffectProbe probe;
  auto out = std::make_shared<CMouseInOutEffect>(probe.GetTransparency(), false, 1.0f);
  probe.AddEffect(out);
  probe.Update(0.5f);
  ASSERT_NEAR(0.5f, probe.GetTransparency(), 1e-5f);
  probe.RemoveEffect(out);
  // The start value is read after the first effect was removed, so this also relies on the
  // transparency staying at 0.5 without it. The check after attaching would catch a jump.
  auto back = std::make_shared<CMouseInOutEffect>(probe.GetTransparency(), true, 1.0f);
  probe.AddEffect(back);
  EXPECT_NEAR(0.5f, probe.GetTransparency(), 1e-5f);
  probe.Update(0.25f);
  EXPECT_NEAR(0.25f, probe.GetTransparency(), 1e-5f);
  probe.Update(0.25f);
  EXPECT_NEAR(0.0f, probe.GetTransparency(), 1e-5f);
  EXPECT_EQ(0u, probe.GetEffectCount());
}

// The ramp is a distance, not a time. At 100 px/s a ramp of 20 px lasts 0.2 s, so after 0.1 s the
// object is 10 px along and half faded in; after 0.9 s it has 10 px left and is half faded out.
TEST(GameEffectsTest, ChariotDrivesFadingInAndOutOverItsRamp) {
  // The two channels end differently. The last step of the first row puts x back to 100, while the
  // second row keeps transparency 1, so the object stays hidden. With ramp 0 the transparency is 0
  // from attaching on and also after the end.
  const std::vector<StepRow> rows = {
      {"ramp 20, x",
       Chariot({0, 0}, {100, 0}, 100.0f, 20.0f),
       Channel::x,
       {0.1f, 0.4f, 0.4f, 0.2f},
       {100.0f, 110.0f, 150.0f, 190.0f, 100.0f},
       4},
      {"ramp 20, transparency",
       Chariot({0, 0}, {100, 0}, 100.0f, 20.0f),
       Channel::transparency,
       {0.1f, 0.4f, 0.4f, 0.2f},
       {1.0f, 0.5f, 0.0f, 0.5f, 1.0f},
       4},
      // A ramp of 80 on a path of 100 is cut to 50: in over the first half, out over the second.
      {"ramp beyond half the path",
       Chariot({0, 0}, {0, 100}, 50.0f, 80.0f),
       Channel::transparency,
       {0.5f, 0.5f, 0.5f, 0.5f},
       {1.0f, 0.5f, 0.0f, 0.5f, 1.0f},
       4},
      {"ramp 0 stays opaque",
       Chariot({0, 0}, {100, 0}, 100.0f, 0.0f),
       Channel::transparency,
       {0.5f, 0.6f},
       {0.0f, 0.0f, 0.0f},
       2},
      {"from = to", Chariot({7, 7}, {7, 7}, 100.0f, 10.0f), Channel::x, {0.1f}, {100.0f, 100.0f}, 0},
      {"speed 0", Chariot({0, 0}, {100, 0}, 0.0f, 10.0f), Channel::x, {0.1f}, {100.0f, 100.0f}, 0},
  };
  for (const StepRow& row : rows) RunStepRow(row);
}

// Durations, periods and speeds that are not numbers: the state stays finite.
TEST(GameEffectsTest, NonFiniteTimesAndSpeedsWriteOnlyFiniteValues) {
  // Each ordered comparison with nan is false, so a test such as duration <= 0 does not catch it;
  // it needs a row of its own beside the zero durations.
  const float nan = std::nanf("");
  const float inf = INFINITY;
  const std::vector<std::pair<const char*, EffectMaker>> rows = {
      {"transparency nan", Transparency(nan, 0.0f, 1.0f)},
      {"rotate inf", Rotate(inf, 0.0f, 90.0f)},
      {"offset nan speed", Offset(nan, {0, 0}, {10, 10})},
      {"offset inf speed", Offset(inf, {0, 0}, {10, 10})},
      {"scale nan", Scale(0.0f, nan, 0.0f, 1.0f)},
      {"scale nan delay", Scale(nan, 1.0f, 0.0f, 1.0f)},
      {"transparency pulse inf", TransparencyPulse(0.0f, inf, 0.0f, 0.5f)},
      {"pulse nan", Pulse(0.0f, nan, -0.1f, 0.1f, true)},
      {"pulse inf", Pulse(0.0f, inf, -0.1f, 0.1f, true)},
      {"pulse once nan", PulseOnce(0.0f, nan, 0.0f, 0.25f)},
      {"mouse nan", MouseInOut(0.5f, true, nan)},
      {"mouse inf", MouseInOut(0.5f, false, inf)},
      {"chariot nan speed and ramp", Chariot({0, 0}, {10, 0}, nan, nan)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.first);
    EffectProbe probe(100.0f, 50.0f, 0.2f);
    probe.AddEffect(row.second());
    EXPECT_TRUE(game_test::AllFinite(probe));
    // The step of 0 comes first because it leaves a clock at its start, where a division by a
    // broken duration can give nan.
    for (float dt : {0.0f, 0.1f, 1.0f}) {
      probe.Update(dt);
      EXPECT_TRUE(game_test::AllFinite(probe)) << dt;
    }
  }
}

// Seek on a detached effect: the clock after mode 0, after mode 1 by 0.1 from there,
// after mode 2, and an unknown mode leaving it alone.
struct SeekRow {
  const char* name;
  EffectMaker make;
  // Reads the clock through the concrete class, since the classes differ in what they count.
  std::function<float(const AEffect&)> clock;
  float start;
  float forward;
  float end;
};

// The cast is not checked: T must be the class that the row's maker builds, or the read is
// undefined behaviour.
template <class T>
std::function<float(const AEffect&)> TimeOf() {
  return [](const AEffect& e) { return static_cast<const T&>(e).GetTime(); };
}

TEST(GameEffectsTest, SeekModesPerClass) {
  // The end is the effect's own duration without its delay: 2 for the scale with a delay of 0.5.
  // The offset divides its longer axis, 20 / 10 = 2, but the chariot the straight distance, 50 /
  // 10 = 5. The pulse starts at half its ramp. A mouse fade from 0.25 over 2 s starts at 0.75 * 2
  // = 1.5 fading in and at 0.25 * 2 = 0.5 fading out. Seeking forward moves the phase of the pulse
  // once, not its total.
  const std::vector<SeekRow> rows = {
      {"transparency", Transparency(2.0f, 0, 1), TimeOf<CTransparencyEffect>(), 0.0f, 0.1f, 2.0f},
      {"rotate", Rotate(3.0f, 0, 1), TimeOf<CRotateEffect>(), 0.0f, 0.1f, 3.0f},
      {"offset", Offset(10.0f, {0, 0}, {20, 5}), TimeOf<COffsetEffect>(), 0.0f, 0.1f, 2.0f},
      {"chariot", Chariot({0, 0}, {30, 40}, 10.0f, 0.0f), TimeOf<CChariotEffect>(), 0.0f, 0.1f, 5.0f},
      {"scale", Scale(0.5f, 2.0f, 0, 1), TimeOf<CScaleEffect>(), 0.0f, 0.1f, 2.0f},
      {"transparency pulse", TransparencyPulse(0.5f, 2.0f, 0, 1), TimeOf<CTransparencyPulseEffect>(), 0.0f, 0.1f, 2.0f},
      {"pulse", Pulse(0.0f, 1.0f, 0, 1, true), TimeOf<CPulseEffect>(), 0.5f, 0.6f, 1.0f},
      {"pulse once (phase)", PulseOnce(0.0f, 0.4f, 0, 1),
       [](const AEffect& e) { return static_cast<const CPulseOnceEffect&>(e).GetPhaseTime(); }, 0.0f, 0.1f, 0.4f},
      {"pulse once (total)", PulseOnce(0.0f, 0.4f, 0, 1),
       [](const AEffect& e) { return static_cast<const CPulseOnceEffect&>(e).GetTotalTime(); }, 0.0f, 0.0f, 0.4f},
      {"mouse fade in from 0.25", MouseInOut(0.25f, true, 2.0f), TimeOf<CMouseInOutEffect>(), 1.5f, 1.6f, 0.5f},
      {"mouse fade out from 0.25", MouseInOut(0.25f, false, 2.0f), TimeOf<CMouseInOutEffect>(), 0.5f, 0.6f, 1.5f},
  };
  for (const SeekRow& row : rows) {
    SCOPED_TRACE(row.name);
    std::shared_ptr<AEffect> effect = row.make();
    // Moves the clock away first, so that the seek to the start has something to undo.
    effect->Seek(AEffect::seek_end, 0.0f);
    effect->Seek(AEffect::seek_start, 0.0f);
    EXPECT_NEAR(row.start, row.clock(*effect), 1e-5f);
    effect->Seek(AEffect::seek_forward, 0.1f);
    EXPECT_NEAR(row.forward, row.clock(*effect), 1e-5f);
    effect->Seek(AEffect::seek_end, 0.0f);
    EXPECT_NEAR(row.end, row.clock(*effect), 1e-5f);
    // 7 stands for a mode that the effects do not know; the clock must stay at the end and not
    // move by 0.3.
    effect->Seek(7, 0.3f);
    EXPECT_NEAR(row.end, row.clock(*effect), 1e-5f);
  }
}

// The delay is counted down in place: 0.3 - 0.2 leaves 0.1, and Restart does not refill it. A
// restarted effect thus waits only for the rest.
TEST(GameEffectsTest, ScaleRestartKeepsWhatIsLeftOfItsDelay) {
  EffectProbe probe;
  auto scale = std::make_shared<CScaleEffect>(CScaleEffect::Params{0.3f, 1.0f, 0.0f, 1.0f});
  probe.AddEffect(scale);
  probe.Update(0.2f);
  scale->Restart();
  EXPECT_NEAR(0.1f, scale->GetDelay(), 1e-5f);
  EXPECT_EQ(0.0f, scale->GetTime());
}

// A clone after 0.3 s of running: its clock reset or kept.
struct CloneRow {
  const char* name;
  EffectMaker make;
  std::function<float(const AEffect&)> clock;
  // When false the clone's clock must be 0, otherwise equal to the source's.
  bool keeps_clock;
};

// Each effect lasts longer than the 0.3 s run, so the source is still under way when it is cloned.
// The pulse once has two rows because its two clocks differ: the phase is carried over and the
// total starts again.
TEST(GameEffectsTest, CloneResetsOrKeepsTheClockPerClass) {
  const std::vector<CloneRow> rows = {
      {"transparency", Transparency(2.0f, 0, 1), TimeOf<CTransparencyEffect>(), false},
      {"rotate", Rotate(2.0f, 0, 1), TimeOf<CRotateEffect>(), false},
      {"offset", Offset(10.0f, {0, 0}, {20, 0}), TimeOf<COffsetEffect>(), false},
      {"chariot", Chariot({0, 0}, {30, 40}, 10.0f, 5.0f), TimeOf<CChariotEffect>(), false},
      {"scale", Scale(0.0f, 2.0f, 0, 1), TimeOf<CScaleEffect>(), false},
      {"transparency pulse", TransparencyPulse(0.0f, 2.0f, 0, 1), TimeOf<CTransparencyPulseEffect>(), true},
      {"pulse", Pulse(0.0f, 2.0f, 0, 1, true), TimeOf<CPulseEffect>(), true},
      {"mouse in/out", MouseInOut(0.0f, false, 2.0f), TimeOf<CMouseInOutEffect>(), true},
      {"pulse once (phase)", PulseOnce(0.0f, 2.0f, 0, 1),
       [](const AEffect& e) { return static_cast<const CPulseOnceEffect&>(e).GetPhaseTime(); }, true},
      {"pulse once (total)", PulseOnce(0.0f, 2.0f, 0, 1),
       [](const AEffect& e) { return static_cast<const CPulseOnceEffect&>(e).GetTotalTime(); }, false},
  };
  for (const CloneRow& row : rows) {
    SCOPED_TRACE(row.name);
    EffectProbe probe;
    std::shared_ptr<AEffect> effect = row.make();
    probe.AddEffect(effect);
    probe.Update(0.3f);
    const float before = row.clock(*effect);
    // A clock still at 0 would make a reset and a kept clock look the same.
    ASSERT_NE(0.0f, before);
    std::shared_ptr<AEffect> copy = effect->Clone();
    ASSERT_NE(effect, copy);
    // The copy takes over neither the owner nor the playing state, although its source is attached
    // and running.
    EXPECT_FALSE(copy->IsAttached());
    EXPECT_FALSE(copy->IsPlaying());
    // typeid gives the dynamic type only for an object expression; applied to the shared pointers
    // it would compare the pointer types, which are equal anyway.
    const AEffect& original_ref = *effect;
    const AEffect& copy_ref = *copy;
    EXPECT_EQ(typeid(original_ref), typeid(copy_ref));
    EXPECT_NEAR(row.keeps_clock ? before : 0.0f, row.clock(*copy), 1e-6f);
  }
}

// The source is 0.25 s into its 1 s path when it is cloned. The clone must still match a newly
// built offset at each step, so neither the clock nor the shift already applied to the first probe
// may carry over.
TEST(GameEffectsTest, ClonedOffsetFollowsTheSamePathFromItsStart) {
  EffectProbe first(10.0f, 10.0f);
  auto original = Offset(40.0f, {-20, 0}, {20, 10})();
  first.AddEffect(original);
  first.Update(0.25f);
  EffectProbe second(10.0f, 10.0f);
  second.AddEffect(original->Clone());
  EffectProbe third(10.0f, 10.0f);
  third.AddEffect(Offset(40.0f, {-20, 0}, {20, 10})());
  // Positions are compared before each update, so the first pass checks the state on attach, x =
  // 10 - 20. Six steps of 0.2 s go past the 1 s path, which is why no effect is left afterwards.
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(third.GetX(), second.GetX());
    EXPECT_FLOAT_EQ(third.GetY(), second.GetY());
    second.Update(0.2f);
    third.Update(0.2f);
  }
  EXPECT_EQ(0u, second.GetEffectCount());
}

TEST(GameEffectsTest, RemoveAtEndAndAutostartAreTheCallersChoice) {
  EffectProbe probe;
  CTransparencyEffect::Params p;
  p.duration = 0.5f;
  p.from = 0.0f;
  p.to = 1.0f;
  p.remove_at_end = false;
  p.autostart = false;
  auto fade = std::make_shared<CTransparencyEffect>(p);
  probe.AddEffect(fade);
  EXPECT_FALSE(fade->IsPlaying());
  // Without autostart, attaching leaves the effect idle until this call.
  fade->Play();
  probe.Update(1.0f);
  EXPECT_FALSE(fade->IsPlaying());
  // The effect has ended but keeps its slot, because remove_at_end is false.
  EXPECT_EQ(1u, probe.GetEffectCount());
  EXPECT_FLOAT_EQ(1.0f, probe.GetTransparency());
  // The defaults start at once and leave at the end.
  auto again = std::make_shared<CTransparencyEffect>(CTransparencyEffect::Params{0.5f, 1.0f, 0.0f});
  // Empties the probe, so that the count of 0 below speaks for the second effect alone.
  probe.RemoveEffect(fade);
  probe.AddEffect(again);
  EXPECT_TRUE(again->IsPlaying());
  probe.Update(1.0f);
  EXPECT_EQ(0u, probe.GetEffectCount());
}

// Both effects add to the same base: 0.1 + 0.2 + 0.3 = 0.6. Their ends are equal, so the sum does
// not depend on the clock, and at 0.5 of 1 s neither has ended.
TEST(GameEffectsTest, RelativeEffectsAddToEachOther) {
  EffectProbe probe(0.0f, 0.0f, 0.1f);
  probe.AddEffect(TransparencyPulse(0.0f, 1.0f, 0.2f, 0.2f)());
  probe.AddEffect(TransparencyPulse(0.0f, 1.0f, 0.3f, 0.3f)());
  probe.Update(0.5f);
  EXPECT_NEAR(0.6f, probe.GetTransparency(), 1e-5f);
}

}  // namespace
