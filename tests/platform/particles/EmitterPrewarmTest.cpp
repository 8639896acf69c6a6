// Pre-warmed emitters: simulated once per instance, then restored from the snapshot.
#include <gtest/gtest.h>

#include "tests/platform/particles/ParticleFixtures.h"

namespace zant::test {
namespace {

using platform::ParticleEmitterId;

class EmitterPrewarmTest : public ParticleLibraryTest {};

// Runs one emitter through three ways of reaching the pre-warmed start: the first call, a call
// after more updates and a call after Restart. The quads of the first serve as the reference for
// the other two.
TEST_F(EmitterPrewarmTest, FountainStartsWithParticlesAndRestoresTheSnapshot) {
  ParticleEmitterId e = Load(kFountain, "fountain");
  library->SetPosition(e, 100.0f, 200.0f);
  EXPECT_TRUE(library->StartsPrewarmed(e));
  EXPECT_FALSE(library->InInterval(e)) << "before its interval until put at the pre-warmed start";

  library->GoToPrewarmed(e);
  EXPECT_TRUE(library->InInterval(e));
  EXPECT_TRUE(library->InInterval({e, 1})) << "1.5 s in, the later layer runs too";
  const auto snapshot = Quads(*library, e);
  EXPECT_GT(snapshot.size(), 50u) << "particles at once";

  // Moves the particles on, so that the equal quads after the next GoToPrewarmed prove a restore
  // and not just an emitter left untouched.
  library->Update(e, 400.0);
  EXPECT_FALSE(SameQuads(Quads(*library, e), snapshot));
  library->GoToPrewarmed(e);
  EXPECT_TRUE(SameQuads(Quads(*library, e), snapshot)) << "the second call restores the first bit for bit";

  // Restart goes back to before the interval and drops the particles, yet the snapshot outlives
  // it: the next GoToPrewarmed gives the same quads again.
  library->Restart(e);
  EXPECT_FALSE(library->InInterval(e));
  EXPECT_EQ(library->LivingCount(e), 0u);
  library->GoToPrewarmed(e);
  EXPECT_TRUE(SameQuads(Quads(*library, e), snapshot));
}

// The engine rewinds a stopped pre-warmed emitter with GoToPrewarmed alone.
TEST_F(EmitterPrewarmTest, GoToPrewarmedBringsAStoppedEmitterBack) {
  ParticleEmitterId e = Load(kFountain, "fountain");
  library->GoToPrewarmed(e);
  const auto snapshot = Quads(*library, e);
  // Interrupt and stop are separate states. Both are set here, so the single GoToPrewarmed below
  // has to clear both before Update can return true again.
  library->SetInterrupt(e, true);
  library->Stop(e);
  EXPECT_FALSE(library->Update(e, 20.0));
  library->GoToPrewarmed(e);
  EXPECT_TRUE(library->InInterval(e));
  EXPECT_FALSE(library->Interrupted(e));
  EXPECT_TRUE(SameQuads(Quads(*library, e), snapshot));
  EXPECT_TRUE(library->Update(e, 20.0));
}

TEST_F(EmitterPrewarmTest, UpdateAfterRestartStartsFromTimeZero) {
  ParticleEmitterId e = Load(kFountain, "fountain");
  library->GoToPrewarmed(e);
  const uint32_t prewarmed = library->LivingCount(e);
  library->Restart(e);
  // Without GoToPrewarmed the run begins at time zero, so 20 ms of births must leave fewer
  // particles than the pre-warmed start had.
  EXPECT_TRUE(library->Update(e, 20.0));
  EXPECT_TRUE(library->InInterval(e));
  EXPECT_LT(library->LivingCount(e), prewarmed);
}

TEST_F(EmitterPrewarmTest, SnapshotFollowsTheEmitterToWhereItStandsNow) {
  ParticleEmitterId e = Load(kFountain, "fountain");
  library->GoToPrewarmed(e);
  const auto here = Quads(*library, e);
  // As the living particles stay where they are, the shift checked below can come only from the
  // second GoToPrewarmed placing the snapshot at the new position.
  library->SetPosition(e, 50.0f, -30.0f);  // not following: the living particles stay
  library->GoToPrewarmed(e);
  const auto there = Quads(*library, e);
  // Fatal on a mismatch, since the loop indexes both lists by the size of the first.
  ASSERT_EQ(here.size(), there.size());
  for (size_t i = 0; i < here.size(); ++i) {
    EXPECT_NEAR(there[i].x[0], here[i].x[0] + 50.0f, 1e-3f);
    EXPECT_NEAR(there[i].y[0], here[i].y[0] - 30.0f, 1e-3f);
  }
}

TEST_F(EmitterPrewarmTest, EachInstanceSimulatesItsOwn) {
  ParticleEmitterId e = Load(kFountain, "fountain");
  ParticleEmitterId copy = library->Duplicate(e);
  ASSERT_NE(copy, 0u);
  EXPECT_FALSE(library->InInterval(copy)) << "a duplicate is restarted";
  library->GoToPrewarmed(e);
  library->GoToPrewarmed(copy);
  EXPECT_GT(library->LivingCount(copy), 0u);
  EXPECT_FALSE(SameQuads(Quads(*library, e), Quads(*library, copy))) << "its own random stream";
}

TEST_F(EmitterPrewarmTest, WithoutPrewarmTimeTheStartIsTimeZero) {
  ParticleEmitterId e = Load(kSmoke, "smoke");
  EXPECT_FALSE(library->StartsPrewarmed(e));
  // Gives the emitter some run time first, so GoToPrewarmed has to go back to time zero: in its
  // interval, with nothing born yet.
  library->Update(e, 300.0);
  library->GoToPrewarmed(e);
  EXPECT_TRUE(library->InInterval(e));
  EXPECT_EQ(library->LivingCount(e), 0u);
}

}  // namespace
}  // namespace zant::test
