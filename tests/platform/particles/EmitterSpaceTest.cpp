// Screen space: moving and turning an emitter, with and without its particles following.
#include <gtest/gtest.h>

#include "tests/platform/particles/ParticleFixtures.h"

namespace zant::test {
namespace {

using platform::ParticleEmitterId;

class EmitterSpaceTest : public ParticleLibraryTest {};

// One particle a step, flying straight at 100 px/s in the layer's direction.
std::string Beam(const char* direction) {
  // A rate of 100 a second with a 10 ms step gives the one birth a step. The 3000 ms life is
  // longer than the 1500 ms that the longest test here runs, so the first particle is still alive
  // at the end.
  return std::string(R"(<Emitter name="beam" loop="true" update_ms="10">
      <Layer direction=")") +
         direction + R"(" rate="100"><ParticleType frame_size="2 2"><Frame file="a.png"/>
        <Speed min="100" max="100"/><Life min_ms="3000" max_ms="3000"/></ParticleType></Layer></Emitter>)";
}

// The centre of a drawn particle.
float CentreX(const platform::ParticleQuad& q) { return (q.x[0] + q.x[2]) / 2.0f; }
// Corners 0 and 2 are opposite, so their mean is the centre at whatever angle the particle is
// drawn.
float CentreY(const platform::ParticleQuad& q) { return (q.y[0] + q.y[2]) / 2.0f; }

TEST_F(EmitterSpaceTest, FollowPositionShiftsLivingParticlesOrLeavesThem) {
  for (bool follow : {true, false}) {
    SCOPED_TRACE(follow ? "following" : "staying");
    ParticleEmitterId e = Load(kSmoke, "smoke");
    library->SetFollowPosition(e, follow);
    EXPECT_EQ(library->FollowPosition(e), follow);
    library->SetPosition(e, 10.0f, 10.0f);
    library->Update(e, 500.0);
    const auto before = Quads(*library, e);
    ASSERT_FALSE(before.empty());
    // No Update runs between the two readings, so a difference can come only from the move: 40 -
    // 10 = 30 across and 50 - 10 = 40 down.
    library->SetPosition(e, 40.0f, 50.0f);
    const auto after = Quads(*library, e);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
      for (int c = 0; c < 4; ++c) {
        EXPECT_NEAR(after[i].x[c], before[i].x[c] + (follow ? 30.0f : 0.0f), 1e-3f);
        EXPECT_NEAR(after[i].y[c], before[i].y[c] + (follow ? 40.0f : 0.0f), 1e-3f);
      }
    }
  }
}

TEST_F(EmitterSpaceTest, DirectionIsCounterClockwiseOnScreen) {
  struct Case {
    const char* direction;
    float dx;
    float dy;
  };
  // Screen y grows downwards, so 90 degrees, which is up, has dy -1 and 270 has dy 1.
  for (const Case& c : {Case{"0", 1, 0}, Case{"90", 0, -1}, Case{"180", -1, 0}, Case{"270", 0, 1}}) {
    SCOPED_TRACE(c.direction);
    ParticleEmitterId e = Load(Beam(c.direction), "beam");
    library->SetPosition(e, 100.0f, 100.0f);
    library->Update(e, 1000.0);
    const auto quads = Quads(*library, e);
    ASSERT_FALSE(quads.empty());
    // Quads come oldest first, so the front one has flown for about the whole 1000 ms, which is
    // 100 px. The 1.5 px tolerance leaves room for one 10 ms step, or 1 px, around its birth.
    const auto& oldest = quads.front();
    EXPECT_NEAR(CentreX(oldest), 100.0f + c.dx * 100.0f, 1.5f);
    EXPECT_NEAR(CentreY(oldest), 100.0f + c.dy * 100.0f, 1.5f);
  }
}

TEST_F(EmitterSpaceTest, FollowDirectionTurnsParticlesAndTheirFlightAboutTheEmitter) {
  for (bool follow : {true, false}) {
    SCOPED_TRACE(follow ? "following" : "staying");
    ParticleEmitterId e = Load(Beam("0"), "beam");
    library->SetPosition(e, 100.0f, 100.0f);
    library->SetFollowDirection(e, follow);
    EXPECT_EQ(library->FollowDirection(e), follow);
    library->Update(e, 1000.0);  // the oldest flies right, 100 px out
    // The oldest particle is at about (200, 100), 100 px right of the emitter. Following, a
    // quarter turn counter-clockwise takes it 100 px above, to (100, 0); otherwise it stays.
    library->SetDirection(e, 90.0f);
    auto oldest = Quads(*library, e).front();
    EXPECT_NEAR(CentreX(oldest), follow ? 100.0f : 200.0f, 1.5f);
    EXPECT_NEAR(CentreY(oldest), follow ? 0.0f : 100.0f, 1.5f);
    // Another 500 ms adds 50 px along the flight: up from y 0 to -50 if the flight turned too, or
    // right from x 200 to 250 if not.
    library->Update(e, 500.0);
    oldest = Quads(*library, e).front();
    EXPECT_NEAR(CentreX(oldest), follow ? 100.0f : 250.0f, 1.5f) << "it keeps flying its own way";
    EXPECT_NEAR(CentreY(oldest), follow ? -50.0f : 100.0f, 1.5f);
    // New particles leave in the emitter's direction added to the layer's: up.
    const auto quads = Quads(*library, e);
    // The fifth quad from the end was born a few steps ago, after the turn, and is a few pixels
    // out. It must be above the emitter's y of 100 in both modes.
    EXPECT_LT(CentreY(quads[quads.size() - 5]), 99.0f);
  }
}

TEST_F(EmitterSpaceTest, ScaleGrowsSizeAreaAndSpeedOfNewParticles) {
  ParticleEmitterId e = Load(Beam("0"), "beam");
  library->SetPosition(e, 0.0f, 0.0f);
  // Set before the first Update, because the scale acts on particles born after it. At scale 2 the
  // speed is 200 px/s, so one second covers 200 px, with the tolerance doubled to match.
  library->SetScale(e, 2.0f);
  library->Update(e, 1000.0);
  const auto oldest = Quads(*library, e).front();
  EXPECT_NEAR(CentreX(oldest), 200.0f, 3.0f);
  EXPECT_NEAR(oldest.x[1] - oldest.x[0], 4.0f, 1e-4f) << "2 px frame at scale 2";
}

}  // namespace
}  // namespace zant::test
