// Media timelines: scripted calls on a fake system clock, with checkpoints of each
// music's volume and state and of the audio calls made since the previous checkpoint.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "MediaFixture.h"

namespace zant::test {
namespace {

using Action = std::function<void(IMedia&)>;

// What one music must look like: the volume GetMusicVolume answers and the word MediaRig::State
// gives. A "gone" or "paused" music has volume 0.
struct Expect {
  std::string alias;
  int volume;
  std::string state;
};

// One moment of a scenario. The clock is set, the action runs, the update follows, and then states
// and calls are compared. An empty action just lets time pass.
struct Step {
  uint32_t at;
  Action action;                 // run at that time, before the update
  std::vector<Expect> expect;    // after the update
  std::optional<Strings> calls;  // since the previous step; none: not checked
  // With false the checks see what the call itself left behind, such as a stop without a fade that
  // removes the music before any update.
  bool update = true;
};

struct Scenario {
  const char* name;
  // Run in order on one rig; their times count from the start of the scenario, not from the step
  // before.
  std::vector<Step> steps;
};

// These helpers wrap one media call for the table. The lambda copies the alias pointer and not its
// text, so the alias must outlive the table, as a literal does. A fade-in is linear: to 80 over
// 1000 ms it stands at 20 after 250 ms, and at 999 ms the 79.92 is reported as 80, though the
// music is still fading.
Action Play(const char* alias, int fade, int volume) {
  return [=](IMedia& m) { m.PlayMusic(alias, fade, volume); };
}
// The channel is stopped and released when the fade ends, but the entry stays. From 80 over 500 ms
// the volume is 40 after 250 ms; a later play starts a new channel from the beginning.
Action Pause(const char* alias, int fade) {
  return [=](IMedia& m) { m.PauseMusic(alias, fade); };
}
// Unlike a pause, a stop drops the entry. With a fade that happens in the first update at or after
// its end: 400 ms from 100 is over at 500, yet the music counts as fading until that update runs.
Action Stop(const char* alias, int fade) {
  return [=](IMedia& m) { m.StopMusic(alias, fade); };
}
// A hold above 0 brings the volume back when it runs out. A second hold replaces the timer but
// keeps the volume saved by the first: holds of 1000 ms at 100 and at 600 end once, at 1600, and
// return to 80, not to 50.
Action Volume(const char* alias, int fade, int volume, int hold) {
  return [=](IMedia& m) { m.SetMusicVolume(alias, fade, volume, hold); };
}
// A ducking sample's time includes both its fades. "duck" played at 1000 has 3 s with 0.5 s fades:
// down to 30 by 1500, rising from 3500, back at 80 by 4000.
Action Sound(const char* alias) {
  return [=](IMedia& m) { m.PlaySound(alias); };
}
// Nothing is loaded or played before the next update, which plays each queued alias once and in
// alias order, whatever the order of the calls.
Action Queue(const char* alias) {
  return [=](IMedia& m) { m.QueueSound(alias); };
}
// Frozen time is not counted. A 1000 ms fade paused from 500 to 900 ends at 1400, and at 1150 it
// has run 750 ms and stands at 60. Hold timers go on meanwhile, and the fade back that one starts
// runs to its end.
Action Fades(bool pause) {
  return [=](IMedia& m) { m.PauseFades(pause); };
}
// Several calls at the same moment, in the order given, with no update between them.
Action All(std::vector<Action> actions) {
  return [=](IMedia& m) {
    for (const Action& action : actions) action(m);
  };
}

// An empty list demands that no audio call was made, whereas std::nullopt leaves the calls
// unchecked.
const Strings kNone;
const Strings kDuckLoad = {"LoadSound(duck.wav)", "duck.wav SetMaxChannels(4)", "duck.wav SetDefaults(100,0,1)"};

// Copies kNone and kDuckLoad, so it must stay below them: globals of one file are initialised in
// the order they are defined. Where a music is both leaving and near a ducking sample, the numbers
// tell the two apart: "a" on its 1000 ms way out from 80 is at 64 after 200 ms and 24 after 700,
// while "c" ducks to 30.
const std::vector<Scenario> kScenarios = {
    {"fade-in to the music's own volume",
     {{0,
       Play("a", 1000, -200),
       {{"a", 0, "fading"}},
       Strings{"LoadMusic(a.ogg)", "a.ogg SetVolume(80)", "a.ogg Play(0,loop,restart) -> ch1"}},
      {250, {}, {{"a", 20, "fading"}}, Strings{"ch1 SetVolume(20)"}},
      {500, {}, {{"a", 40, "fading"}}, Strings{"ch1 SetVolume(40)"}},
      {999, {}, {{"a", 80, "fading"}}, Strings{"ch1 SetVolume(80)"}},
      {1000, {}, {{"a", 80, "playing"}}, kNone}}},

    {"pause then play restarts from the beginning",
     {{0,
       Play("a", 0, -200),
       {{"a", 80, "playing"}},
       Strings{"LoadMusic(a.ogg)", "a.ogg SetVolume(80)", "a.ogg Play(80,loop,restart) -> ch1"}},
      {100, Pause("a", 500), {{"a", 80, "fading"}}, kNone},
      {350, {}, {{"a", 40, "fading"}}, Strings{"ch1 SetVolume(40)"}},
      {600, {}, {{"a", 0, "paused"}}, Strings{"ch1 Stop()", "ch1 released"}},
      {700, Play("a", 0, -200), {{"a", 80, "playing"}}, Strings{"a.ogg Play(80,loop,restart) -> ch2"}},
      {800, Pause("a", 0), {{"a", 0, "paused"}}, Strings{"ch2 Stop()", "ch2 released"}},
      {900, Play("a", 500, 60), {{"a", 0, "fading"}}, Strings{"a.ogg Play(0,loop,restart) -> ch3"}},
      {1400, {}, {{"a", 60, "playing"}}, Strings{"ch3 SetVolume(60)"}}}},

    {"stop with a fade keeps the entry until the update after the fade",
     {{0, Play("a", 0, 80), {{"a", 80, "playing"}}, std::nullopt},
      {100, Stop("a", 400), {{"a", 80, "fading"}}, kNone},
      {500, {}, {{"a", 80, "fading"}}, kNone, false},
      {500, {}, {{"a", 0, "gone"}}, Strings{"ch1 Stop()", "ch1 released"}},
      {600, Play("a", 0, 80), {{"a", 80, "playing"}}, Strings{"a.ogg Play(80,loop,restart) -> ch2"}},
      {700, Stop("a", 0), {{"a", 0, "gone"}}, Strings{"ch2 Stop()", "ch2 released"}, false}}},

    {"a ducking sample takes louder musics down and back",
     {{0, All({Play("a", 0, -200), Play("b", 0, -200)}), {{"a", 80, "playing"}, {"b", 20, "playing"}}, std::nullopt},
      {1000,
       Sound("duck"),
       {{"a", 80, "fading"}, {"b", 20, "playing"}},
       With(kDuckLoad, {"duck.wav Play(-200,-201,-202,reuse)"})},
      {1250, {}, {{"a", 55, "fading"}}, Strings{"ch1 SetVolume(55)"}},
      {1500, {}, {{"a", 30, "playing"}}, Strings{"ch1 SetVolume(30)"}},
      {3499, {}, {{"a", 30, "playing"}}, kNone},
      {3500, {}, {{"a", 30, "fading"}}, kNone},
      {3750, {}, {{"a", 55, "fading"}}, Strings{"ch1 SetVolume(55)"}},
      {4000, {}, {{"a", 80, "playing"}, {"b", 20, "playing"}}, Strings{"ch1 SetVolume(80)"}}}},

    {"a second hold keeps the first saved volume",
     {{0, Play("a", 0, -200), {{"a", 80, "playing"}}, std::nullopt},
      {100, Volume("a", 0, 50, 1000), {{"a", 50, "playing"}}, Strings{"ch1 SetVolume(50)"}},
      {600, Volume("a", 0, 30, 1000), {{"a", 30, "playing"}}, Strings{"ch1 SetVolume(30)"}},
      {1100, {}, {{"a", 30, "playing"}}, kNone},
      {1600, {}, {{"a", 80, "playing"}}, Strings{"ch1 SetVolume(80)"}}}},

    {"PauseFades freezes a fade and resumes it without the paused time",
     {{0, Play("a", 1000, -200), {{"a", 0, "fading"}}, std::nullopt},
      {500, Fades(true), {{"a", 40, "fading"}}, Strings{"ch1 SetVolume(40)"}},
      {900, {}, {{"a", 40, "fading"}}, kNone},
      {900, Fades(false), {{"a", 40, "fading"}}, kNone},
      {1150, {}, {{"a", 60, "fading"}}, Strings{"ch1 SetVolume(60)"}},
      {1400, {}, {{"a", 80, "playing"}}, Strings{"ch1 SetVolume(80)"}}}},

    {"PauseFades leaves the hold timers running",
     {{0, Play("c", 0, -200), {{"c", 80, "playing"}}, std::nullopt},
      {100, Sound("duck"), {{"c", 80, "fading"}}, std::nullopt},
      {200, Fades(true), {{"c", 70, "fading"}}, Strings{"ch1 SetVolume(70)"}},
      {2599, {}, {{"c", 70, "fading"}}, kNone},
      {2600, {}, {{"c", 70, "fading"}}, kNone},
      {3100, {}, {{"c", 80, "playing"}}, Strings{"ch1 SetVolume(80)"}}}},

    {"a sound queued three times plays once, in alias order with the others",
     {{0, All({Queue("click"), Queue("alpha.wav"), Queue("click"), Queue("click")}), {}, kNone, false},
      {0,
       {},
       {},
       Strings{"LoadSound(alpha.wav)", "alpha.wav Play(-200,-201,-202,reuse)", "LoadSound(click.wav)",
               "click.wav SetMaxChannels(4)", "click.wav SetDefaults(100,0,1)",
               "click.wav Play(-200,-201,-202,reuse)"}},
      {10, {}, {}, kNone}}},

    {"a queued ducking sample ducks at the update",
     {{0, Play("a", 0, -200), {{"a", 80, "playing"}}, std::nullopt},
      {100, Queue("blip"), {{"a", 30, "playing"}}, std::nullopt},
      {1100, {}, {{"a", 80, "playing"}}, Strings{"ch1 SetVolume(80)"}}}},

    // Ducking skips a music fading out to a stop: it would turn the fade into a hold
    // that never stops it.
    {"a music fading to a stop is not ducked; the one beside it is",
     {{0,
       All({Play("a", 0, -200), Play("c", 0, -200), Stop("a", 1000)}),
       {{"a", 80, "fading"}, {"c", 80, "playing"}},
       std::nullopt},
      {200,
       Sound("duck"),
       {{"a", 64, "fading"}, {"c", 80, "fading"}},
       With(kDuckLoad, {"duck.wav Play(-200,-201,-202,reuse)", "ch1 SetVolume(64)"})},
      {700, {}, {{"a", 24, "fading"}, {"c", 30, "playing"}}, Strings{"ch1 SetVolume(24)", "ch2 SetVolume(30)"}},
      {1000, {}, {{"a", 0, "gone"}, {"c", 30, "playing"}}, Strings{"ch1 Stop()", "ch1 released"}},
      {2700, {}, {{"c", 30, "fading"}}, kNone},
      {3200, {}, {{"c", 80, "playing"}}, Strings{"ch2 SetVolume(80)"}}}},

    {"a music fading to a pause is not ducked either",
     {{0, All({Play("a", 0, -200), Pause("a", 1000)}), {{"a", 80, "fading"}}, std::nullopt},
      {200, Sound("duck"), {{"a", 64, "fading"}}, std::nullopt},
      {1000, {}, {{"a", 0, "paused"}}, Strings{"ch1 Stop()", "ch1 released"}},
      {4000, {}, {{"a", 0, "paused"}}, kNone}}},

    // A negative time would run a timer for weeks and leave the music fading for ever.
    {"negative times count as 0",
     {{0, Play("a", -5, 80), {{"a", 80, "playing"}}, std::nullopt},
      {100, Volume("a", -100, 30, -1000), {{"a", 30, "playing"}}, Strings{"ch1 SetVolume(30)"}},
      {200, Play("a", 0, 80), {{"a", 80, "playing"}}, Strings{"ch1 SetVolume(80)"}},
      {300, Sound("neg_hold"), {{"a", 80, "playing"}}, std::nullopt},
      {400, Sound("neg_fade"), {{"a", 30, "playing"}}, std::nullopt},
      {2400, {}, {{"a", 80, "playing"}}, Strings{"ch1 SetVolume(80)"}},
      {2500, Pause("a", -1), {{"a", 0, "paused"}}, Strings{"ch1 Stop()", "ch1 released"}},
      {2600, Play("a", -1, 80), {{"a", 80, "playing"}}, Strings{"a.ogg Play(80,loop,restart) -> ch2"}},
      {2700, Stop("a", -1), {{"a", 0, "gone"}}, Strings{"ch2 Stop()", "ch2 released"}, false}}},
};

TEST(MediaTimelineTest, Scenarios) {
  for (const Scenario& scenario : kScenarios) {
    // Each scenario starts with a new rig, so channel numbers begin at ch1 again and the samples
    // load anew.
    MediaRig rig;
    for (const Step& step : scenario.steps) {
      // All scenarios share one test, so a failure must name its scenario and time itself.
      const std::string where = std::string(scenario.name) + " at " + std::to_string(step.at) + " ms";
      rig.At(step.at);
      if (step.action) step.action(rig.Media());
      if (step.update) rig.Update();
      for (const Expect& expect : step.expect) {
        EXPECT_EQ(expect.state, rig.State(expect.alias)) << where << ", music " << expect.alias;
        EXPECT_EQ(expect.volume, rig.Media().GetMusicVolume(expect.alias)) << where << ", music " << expect.alias;
      }
      // Taken even when the step checks no calls; otherwise they would pile up and show in the
      // next step that does.
      const Strings calls = rig.Calls();
      if (step.calls) {
        EXPECT_EQ(*step.calls, calls) << where;
      }
    }
  }
}

}  // namespace
}  // namespace zant::test
