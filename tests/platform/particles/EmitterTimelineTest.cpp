// When an emitter emits, when it ends, and how interrupts, stops and loop modes change that.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/platform/particles/ParticleFixtures.h"

namespace zant::test {
namespace {

using platform::ParticleEmitterId;

class EmitterTimelineTest : public ParticleLibraryTest {};

struct PlayOnceCase {
  const char* body;
  const char* name;
  // Upper bound on a particle's life in this emitter, used for the latest time at which it may
  // end.
  double max_life_ms;
};

// A play-once emitter makes nothing after its duration and ends once its last particle
// has died: no earlier than the duration, no later than duration + the longest life.
TEST_F(EmitterTimelineTest, PlayOnceEmittersEndWithinDurationAndLongestLife) {
  for (const PlayOnceCase& c : {PlayOnceCase{kSparks, "sparks", 600.0}, PlayOnceCase{kStream, "stream", 400.0}}) {
    SCOPED_TRACE(c.name);
    ParticleEmitterId e = Load(c.body, c.name);
    // The loop below waits for the emitter to end by itself, which makes sense only for play-once.
    ASSERT_EQ(library->LoopMode(e), platform::kParticlePlayOnce);
    const double duration = library->DurationMs(e);
    double time = 0.0;
    uint32_t before = 0;
    bool running = true;
    // The time limit keeps a faulty emitter from hanging the test; running is then still true and
    // the check after the loop fails.
    while (running && time < 10000.0) {
      running = library->Update(e, 16.0);
      time += 16.0;
      // Only sparks is expected to have its burst of 40 in the first step, so the stream case
      // skips this check.
      if (time == 16.0 && std::string(c.name) == "sparks") {
        EXPECT_EQ(library->LivingCount(e), 40u) << "the burst comes with the first step";
      }
      // Past the duration (and one step for births inside the last one) counts only fall.
      if (time > duration + 16.0) {
        // Here before still holds the count of the previous step, as it is updated after this
        // check.
        EXPECT_LE(library->LivingCount(e), before) << "at " << time;
      }
      before = library->LivingCount(e);
    }
    EXPECT_FALSE(running);
    EXPECT_GE(time, duration);
    // The extra 16 ms is one step, since the end is noticed only when a whole Update has run.
    EXPECT_LE(time, duration + c.max_life_ms + 16.0);
    EXPECT_EQ(library->LivingCount(e), 0u);
    EXPECT_FALSE(library->InInterval(e));
    EXPECT_FALSE(library->Update(e, 16.0)) << "an ended emitter stays ended";
  }
}

TEST_F(EmitterTimelineTest, LoopedEmitterStillRunsAfterTenCycles) {
  ParticleEmitterId e = Load(kSmoke, "smoke");
  ASSERT_EQ(library->LoopMode(e), platform::kParticleLoop);
  // Runs for ten durations in 16 ms steps. The assertion is fatal, so the first false from Update
  // stops the test and names its time.
  for (double time = 0.0; time < 10.0 * library->DurationMs(e); time += 16.0) {
    ASSERT_TRUE(library->Update(e, 16.0)) << "at " << time;
  }
  EXPECT_GT(library->LivingCount(e), 0u);
  EXPECT_TRUE(library->InInterval(e));
}

struct InterruptCase {
  const char* body;
  const char* name;
  // Number of 16 ms updates before the interrupt, so 200 means 3200 ms into the run.
  int step;
};

// After the interrupt, nothing new is born and the emitter ends when its living
// particles are gone, looped or not.
TEST_F(EmitterTimelineTest, InterruptedEmittersEndWhenTheirParticlesDie) {
  // The steps vary so that the interrupt falls just after the start, in mid-run and late, for
  // emitters of different kinds.
  const InterruptCase cases[] = {
      {kSmoke, "smoke", 1},    {kSmoke, "smoke", 20},       {kSmoke, "smoke", 200}, {kStream, "stream", 1},
      {kStream, "stream", 15}, {kFountain, "fountain", 40}, {kSparks, "sparks", 3},
  };
  for (const InterruptCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " interrupted at step " + std::to_string(c.step));
    ParticleEmitterId e = Load(c.body, c.name);
    for (int i = 0; i < c.step; ++i) library->Update(e, 16.0);
    library->SetInterrupt(e, true);
    EXPECT_TRUE(library->Interrupted(e));
    // Taken after the interrupt and before the next Update, so a birth in the very first step
    // afterwards would already break the falling count.
    uint32_t before = library->LivingCount(e);
    double time = 0.0;
    bool running = true;
    // 5000 ms is well over the 2000 ms allowed below, so an emitter that ends too late still
    // leaves the loop and reports its time.
    while (running && time < 5000.0) {
      running = library->Update(e, 16.0);
      time += 16.0;
      EXPECT_LE(library->LivingCount(e), before) << "a particle was born after the interrupt";
      before = library->LivingCount(e);
    }
    EXPECT_FALSE(running) << "an interrupted emitter must end";
    EXPECT_LE(time, 2000.0 + 16.0) << "no later than the longest life";
    EXPECT_EQ(library->LivingCount(e), 0u);
    EXPECT_FALSE(library->InInterval(e));
    library->Restart(e);
    EXPECT_FALSE(library->Interrupted(e)) << "a restart clears the interrupt";
  }
}

// An empty cycle emits nothing, so nothing could ever keep the emitter going.
TEST_F(EmitterTimelineTest, NonPositiveDurationEndsAtOnce) {
  for (const char* loop : {"false", "true"}) {
    for (const char* duration : {"0", "-5"}) {
      SCOPED_TRACE(std::string("loop ") + loop + ", duration " + duration);
      ParticleEmitterId e =
          Load(std::string("<Emitter name=\"e\" loop=\"") + loop + "\" duration_ms=\"" + duration +
                   R"("><Layer rate="100" burst="5"><ParticleType frame_size="4 4"/></Layer></Emitter>)",
               "e");
      // A negative duration is read as 0, so "-5" and "0" must behave alike from here on.
      EXPECT_EQ(library->DurationMs(e), 0.0);
      // The layer has both a rate and a burst, yet the first Update must end the emitter with
      // nothing born, even when it loops.
      EXPECT_FALSE(library->Update(e, 16.0));
      EXPECT_EQ(library->LivingCount(e), 0u);
    }
  }
}

TEST_F(EmitterTimelineTest, UpdateAdvancesInStepsOfAtMostTheStep) {
  // The same total time in any slicing gives the same particles when each slice is a
  // whole number of steps or ends on a step.
  auto run = [](std::initializer_list<double> slices) {
    // A new library for each run gives the emitter the same seed and creation order, so its random
    // stream is the same and only the slicing differs.
    auto lib = platform::CreateParticleLibrary();
    const std::string text = ParticleFile(kSmoke);
    platform::ParticleFileId file = 0;
    EXPECT_EQ(lib->OpenFile(text.data(), text.size(), file), platform::ParticleOpenResult::Ok);
    ParticleEmitterId e = lib->LoadEmitter(file, "smoke");
    for (double ms : slices) lib->Update(e, ms);
    return Quads(*lib, e);
  };
  // One call of 640 ms, which the library has to cut into steps by itself.
  const auto whole = run({16.0 * 40});
  EXPECT_FALSE(whole.empty());
  // Forty slices of 16 ms, the same 640 ms as the single call.
  std::initializer_list<double> steps = {16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16,
                                         16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16,
                                         16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16};
  EXPECT_TRUE(SameQuads(whole, run(steps)));
  // 20 ms is cut into a step of 16 and a rest of 4, so both runs advance by 16, 4 and 12 ms.
  EXPECT_TRUE(SameQuads(run({20.0, 12.0}), run({16.0, 4.0, 12.0})));
}

TEST_F(EmitterTimelineTest, NegativeOrNanTimeDoesNotAdvance) {
  ParticleEmitterId e = Load(kSparks, "sparks");
  // Infinity is treated like the bad values and 0: Update returns true, as the emitter has not
  // ended, but no time passes and the burst does not come.
  for (double ms : {-16.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 0.0}) {
    EXPECT_TRUE(library->Update(e, ms));
    EXPECT_EQ(library->LivingCount(e), 0u) << ms;
  }
  // The full burst in this first real step shows that the ignored calls neither used up the start
  // nor damaged the clock.
  library->Update(e, 16.0);
  EXPECT_EQ(library->LivingCount(e), 40u);
}

TEST_F(EmitterTimelineTest, StopClearsAndLeavesTheIntervalUntilRestart) {
  ParticleEmitterId e = Load(kSmoke, "smoke");
  EXPECT_TRUE(library->InInterval(e)) << "an emitter without pre-warm starts in its interval";
  library->Update(e, 500.0);
  ASSERT_GT(library->LivingCount(e), 0u);
  library->Stop(e);
  EXPECT_EQ(library->LivingCount(e), 0u);
  EXPECT_FALSE(library->InInterval(e));
  // A stopped emitter does not start again through Update; it needs the Restart below.
  EXPECT_FALSE(library->Update(e, 16.0));
  library->Restart(e);
  EXPECT_TRUE(library->InInterval(e));
  EXPECT_TRUE(library->Update(e, 100.0));
  EXPECT_GT(library->LivingCount(e), 0u);
}

TEST_F(EmitterTimelineTest, LayerIsInIntervalFromItsStartWhileItEmitsOrHasParticles) {
  ParticleEmitterId e = Load(kFountain, "fountain");
  // Play-once is forced so that the emitter ends, which the unbounded loop further down depends
  // on.
  library->SetLoopMode(e, platform::kParticlePlayOnce);
  library->Update(e, 100.0);
  EXPECT_TRUE(library->InInterval({e, 0}));
  EXPECT_FALSE(library->InInterval({e, 1})) << "the second layer starts at 200 ms";
  // The clock is now at 300 ms, past the second layer's start at 200 ms.
  library->Update(e, 200.0);
  EXPECT_TRUE(library->InInterval({e, 1}));
  // The clock is now at 2200 ms.
  library->Update(e, 1900.0);  // past the duration: only living particles keep a layer in
  EXPECT_TRUE(library->InInterval({e, 1}));
  // Runs until the last particle has died, when Update returns false. After that no layer has a
  // reason to be in its interval.
  while (library->Update(e, 20.0)) {}
  EXPECT_FALSE(library->InInterval({e, 0}));
  EXPECT_FALSE(library->InInterval({e, 1}));
  EXPECT_FALSE(library->InInterval({e, 2})) << "no such layer";
}

struct LoopCase {
  const char* file_loop;
  int mode;
  // What LoopMode must report: 1 for looping, 2 for play-once. Mode 0 takes the file's value,
  // while 1 and 2 override it.
  int effective;
};

TEST_F(EmitterTimelineTest, LoopModeFollowsTheFileOrIsForced) {
  const LoopCase cases[] = {
      {"false", 0, 2}, {"true", 0, 1}, {"false", 1, 1}, {"true", 1, 1},
      {"false", 2, 2}, {"true", 2, 2}, {"true", 7, 1},  // not a mode: ignored
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(std::string("loop=") + c.file_loop + " mode " + std::to_string(c.mode));
    // An emitter without layers is enough, since the loop mode is read and set without an Update.
    ParticleEmitterId e = Load(std::string("<Emitter name=\"e\" loop=\"") + c.file_loop + "\"/>", "e");
    library->SetLoopMode(e, c.mode);
    EXPECT_EQ(library->LoopMode(e), c.effective);
  }
}

TEST_F(EmitterTimelineTest, TypeCapIsNeverExceeded) {
  // The three types differ in max: a small one, none given, and one above the hard cap. The rate
  // of 5000 a second gives enough births to reach all three caps.
  ParticleEmitterId e = Load(R"(<Emitter name="e" loop="true" duration_ms="300">
      <Layer rate="5000" burst="100">
        <ParticleType max="25" frame_size="4 4">
          <Frame file="a.png"/><Life min_ms="5000" max_ms="5000"/></ParticleType>
        <ParticleType frame_size="4 4">
          <Frame file="a.png"/><Life min_ms="5000" max_ms="5000"/></ParticleType>
        <ParticleType max="50000" frame_size="4 4">
          <Frame file="a.png"/><Life min_ms="5000" max_ms="5000"/></ParticleType>
      </Layer></Emitter>)",
                             "e");
  // Caps by type index. The type without max gets 1000, and the 50000 is cut to 10000.
  const uint32_t caps[] = {25, 1000, 10000};
  std::vector<size_t> counts(3);
  // 200 steps are 3200 ms, less than the 5000 ms lives. No particle dies, so a type that reaches
  // its cap stays there until the final checks.
  for (int i = 0; i < 200; ++i) {
    library->Update(e, 16.0);
    for (uint32_t t = 0; t < 3; ++t) {
      // Counts visited quads. It is made anew for each type and step, so the count starts from 0.
      struct : platform::IParticleVisitor {
        size_t count = 0;
        void Visit(const platform::ParticleQuad&) override { ++count; }
      } counter;
      library->ForEachParticle({e, 0, t}, counter);
      ASSERT_LE(counter.count, caps[t]) << "type " << t << " at step " << i;
      counts[t] = counter.count;
    }
  }
  // The checks in the loop would also pass with too few particles; these equalities show that the
  // caps are really reached.
  EXPECT_EQ(counts[0], 25u);
  EXPECT_EQ(counts[1], 1000u) << "the default cap";
  EXPECT_EQ(counts[2], 10000u) << "the hard cap";
}

}  // namespace
}  // namespace zant::test
