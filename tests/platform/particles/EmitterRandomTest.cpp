// One library seed; each emitter's stream from the seed and its creation order.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/particles/ParticleFixtures.h"

namespace zant::test {
namespace {

using platform::ParticleEmitterId;

// The particles of a run: a fresh library with the seed, smoke and sparks loaded, a
// duplicate of smoke, all stepped alike.
struct SeedRun {
  std::vector<platform::ParticleQuad> smoke;
  std::vector<platform::ParticleQuad> copy;
  std::vector<platform::ParticleQuad> sparks;
  uint32_t count = 0;
};

// With set_seed false the seed argument is ignored and the library keeps its default. The load
// order is part of the result, because a stream depends on creation order: smoke, sparks, then the
// copy.
SeedRun RunWithSeed(uint64_t seed, bool set_seed = true) {
  auto library = platform::CreateParticleLibrary();
  if (set_seed) library->SetSeed(seed);
  const std::string text = ParticleFile(std::string(kSmoke) + kSparks);
  platform::ParticleFileId file = 0;
  EXPECT_EQ(library->OpenFile(text.data(), text.size(), file), platform::ParticleOpenResult::Ok);
  ParticleEmitterId smoke = library->LoadEmitter(file, "smoke");
  ParticleEmitterId sparks = library->LoadEmitter(file, "sparks");
  ParticleEmitterId copy = library->Duplicate(smoke);
  // 20 steps of 16 ms, 320 ms in all. The emitters take turns within a step, so a stream shared
  // between them would mix their draws.
  for (int i = 0; i < 20; ++i) {
    for (ParticleEmitterId e : {smoke, sparks, copy}) library->Update(e, 16.0);
  }
  // The quads are held by value in the result, so they can be compared after this run's library is
  // gone.
  return {Quads(*library, smoke), Quads(*library, copy), Quads(*library, sparks),
          library->LivingCount(smoke) + library->LivingCount(sparks) + library->LivingCount(copy)};
}

TEST(EmitterRandomTest, SameSeedGivesTheSameParticlesAnotherSeedOthers) {
  // Two separate libraries with one seed: equality here shows that no random state carries over
  // from one library to the next.
  const SeedRun first = RunWithSeed(7);
  const SeedRun second = RunWithSeed(7);
  EXPECT_EQ(first.count, second.count);
  EXPECT_TRUE(SameQuads(first.smoke, second.smoke));
  EXPECT_TRUE(SameQuads(first.copy, second.copy));
  EXPECT_TRUE(SameQuads(first.sparks, second.sparks));

  const SeedRun other = RunWithSeed(8);
  EXPECT_FALSE(SameQuads(first.smoke, other.smoke));
  EXPECT_FALSE(SameQuads(first.sparks, other.sparks));
  EXPECT_FALSE(SameQuads(first.smoke, first.copy)) << "a duplicate has its own stream";

  // The 0 is not used as a seed, as set_seed is false. The run must match one seeded with 1.
  EXPECT_TRUE(SameQuads(RunWithSeed(0, false).smoke, RunWithSeed(1).smoke)) << "the default seed is 1";
}

// Plays the same 100 ms before and after a Restart. Mode 0 must repeat the particles; mode 1 must
// draw new ones.
TEST(EmitterRandomTest, RandomModeZeroReplaysOnRestartOneContinues) {
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    auto library = platform::CreateParticleLibrary();
    const std::string text = ParticleFile(kSparks);
    platform::ParticleFileId file = 0;
    ASSERT_EQ(library->OpenFile(text.data(), text.size(), file), platform::ParticleOpenResult::Ok);
    ParticleEmitterId e = library->LoadEmitter(file, "sparks");
    library->SetRandomMode(e, mode);
    library->Update(e, 100.0);
    const auto first = Quads(*library, e);
    library->Restart(e);
    library->Update(e, 100.0);
    // Checks both directions in one line: equal quads are required in mode 0 and differing quads
    // in mode 1.
    EXPECT_EQ(SameQuads(first, Quads(*library, e)), mode == 0);
  }
}

}  // namespace
}  // namespace zant::test
