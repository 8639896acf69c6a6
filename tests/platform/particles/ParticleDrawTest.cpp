// What ForEachParticle hands the drawing code: corners, colour and frame.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/platform/particles/ParticleFixtures.h"

namespace zant::test {
namespace {

using platform::ParticleEmitterId;

class ParticleDrawTest : public ParticleLibraryTest {
protected:
  // One still particle of a 10x20 frame living exactly 1000 ms, with the given angle
  // and curves.
  ParticleEmitterId One(const std::string& angle, const std::string& curves, const std::string& type_extra = "",
                        int frames = 1) {
    std::string frame_list;
    // Names the frames f0.png, f1.png and so on, as many as asked for.
    for (int i = 0; i < frames; ++i) frame_list += "<Frame file=\"f" + std::to_string(i) + ".png\"/>";
    // Equal min and max fix the life and the angle, so no random draw affects them. The burst of 1
    // makes the single particle, type_extra adds attributes to the type's tag, and curves adds
    // child elements.
    return Load(R"(<Emitter name="one" duration_ms="100"><Layer burst="1"><ParticleType frame_size="10 20" )" +
                    type_extra + ">" + frame_list + R"(<Life min_ms="1000" max_ms="1000"/><Angle min=")" + angle +
                    "\" max=\"" + angle + "\"/>" + curves + "</ParticleType></Layer></Emitter>",
                "one");
  }
};

TEST_F(ParticleDrawTest, CornersAreTheScaledFrameTurnedAboutTheParticle) {
  struct Case {
    const char* angle;
    // Corners in drawing order: top left, top right, bottom right and bottom left when unturned. A
    // turn moves the points but keeps that order, so at 90 degrees corner 0 is at the bottom left.
    float x[4];
    float y[4];
  };
  // The frame is 10x20; size 2 and scale 1.5 make it 30x60 about (100, 50).
  const Case cases[] = {
      {"0", {85, 115, 115, 85}, {20, 20, 80, 80}},
      {"90", {70, 70, 130, 130}, {65, 35, 35, 65}},  // a quarter turn counter-clockwise on screen
      {"180", {115, 85, 85, 115}, {80, 80, 20, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    ParticleEmitterId e = One(c.angle, R"(<Size><Key t="0" value="2"/></Size>)");
    library->SetPosition(e, 100.0f, 50.0f);
    // Set before the Update that gives birth to the particle, which takes its scale then.
    library->SetScale(e, 1.5f);
    library->Update(e, 16.0);
    const auto quads = Quads(*library, e);
    ASSERT_EQ(quads.size(), 1u);
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(quads[0].x[k], c.x[k], 1e-3f) << "corner " << k;
      EXPECT_NEAR(quads[0].y[k], c.y[k], 1e-3f) << "corner " << k;
    }
    EXPECT_EQ(quads[0].argb, 0xFFFFFFFFu) << "the default curves: opaque white";
  }
}

TEST_F(ParticleDrawTest, CornersFollowTheAngleAsItChanges) {
  struct Case {
    const char* name;
    const char* angle;
    const char* spin;
    // Set after the Update, so it acts on a living particle.
    float direction;  // the emitter turned to, its particles with it
    double ms;
  };
  // Each ends a quarter turn counter-clockwise: the 10x20 frame lies 20x10 about (100, 50).
  const Case cases[] = {
      {"spinning", "0", R"(<Spin min="180" max="180"/>)", 0.0f, 500.0},
      {"turned with the emitter", "0", "", 90.0f, 16.0},
      {"spun back, then turned", "90", R"(<Spin min="-180" max="-180"/>)", 90.0f, 500.0},
  };
  // The first spins 180 degrees a second for 0.5 s, which is 90. The third goes from 90 back by 90
  // to 0, and the emitter's turn brings it to 90 again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleEmitterId e = One(c.angle, c.spin);
    library->SetPosition(e, 100.0f, 50.0f);
    // Without this, SetDirection would leave the living particle at its old angle.
    library->SetFollowDirection(e, true);
    library->Update(e, c.ms);
    library->SetDirection(e, c.direction);
    const auto quads = Quads(*library, e);
    ASSERT_EQ(quads.size(), 1u);
    // The unturned corner 0 is 5 left of and 10 above the centre; a quarter turn counter-clockwise
    // puts it 10 left and 5 below, at (90, 55).
    const float x[4] = {90, 90, 110, 110};
    const float y[4] = {55, 45, 45, 55};
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(quads[0].x[k], x[k], 1e-3f) << "corner " << k;
      EXPECT_NEAR(quads[0].y[k], y[k], 1e-3f) << "corner " << k;
    }
  }
}

TEST_F(ParticleDrawTest, ColourAlphaAndSizeFollowTheCurvesOverLife) {
  // The alpha keys are given in reverse order of t, yet alpha must still fall from 1 to 0 over the
  // life.
  ParticleEmitterId e = One("0", R"(<Size><Key t="0" value="1"/><Key t="1" value="3"/></Size>
      <Alpha><Key t="1" value="0"/><Key t="0" value="1"/></Alpha>
      <Color><Key t="0" value="FF0000"/><Key t="1" value="0000FF"/></Color>)");
  struct Case {
    double until_ms;
    uint32_t argb;
    float width;
  };
  double now = 0.0;
  // At 16 ms, t is 0.016: alpha and red are 0.984 * 255 = 250.9, rounded to FB, blue is 4.08, so
  // 04, and the width is 10 * 1.032 = 10.32. At 500 ms red is 80 and not 40, so the colour is not
  // multiplied by alpha.
  for (const Case& c : {Case{16, 0xFBFB0004u, 10.32f}, Case{500, 0x80800080u, 20.0f}, Case{992, 0x020200FDu, 29.84f}}) {
    SCOPED_TRACE(c.until_ms);
    // The cases hold ages, so Update gets the difference from the last one.
    library->Update(e, c.until_ms - now);
    now = c.until_ms;
    const auto quads = Quads(*library, e);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].argb, c.argb);
    EXPECT_NEAR(quads[0].x[1] - quads[0].x[0], c.width, 1e-3f);
  }
}

TEST_F(ParticleDrawTest, FrameIsPickedAtBirthOrPlayedOverLife) {
  ParticleEmitterId still = One("0", "", "", 3);
  library->Update(still, 16.0);
  const uint32_t picked = Quads(*library, still).at(0).frame;
  EXPECT_LT(picked, 3u);
  // The particle is now 816 ms old, still within its 1000 ms life, and must show the frame it was
  // born with.
  library->Update(still, 800.0);
  EXPECT_EQ(Quads(*library, still).at(0).frame, picked);

  ParticleEmitterId played = One("0", "", "animate=\"true\"", 4);
  double now = 0.0;
  // Four frames over 1000 ms get 250 ms each. The times lie close to a change: 0.496 * 4 = 1.98 is
  // still frame 1, and 0.512 * 4 = 2.05 is frame 2. At 992 ms the last frame shows, without
  // wrapping round to 0.
  for (auto [until, frame] : {std::pair{16.0, 0u}, std::pair{496.0, 1u}, std::pair{512.0, 2u}, std::pair{992.0, 3u}}) {
    library->Update(played, until - now);
    now = until;
    EXPECT_EQ(Quads(*library, played).at(0).frame, frame) << "at " << until << " ms of 1000";
  }
}

TEST_F(ParticleDrawTest, AdditiveIsTheTypesBlending) {
  ParticleEmitterId e = Load(std::string(kSparks), "sparks");
  EXPECT_TRUE(library->Additive({e, 0, 0}));
  ParticleEmitterId smoke = Load(std::string(kSmoke), "smoke");
  EXPECT_FALSE(library->Additive({smoke, 0, 0}));
  // Smoke has a single type, so index 1 is out of range and answers false.
  EXPECT_FALSE(library->Additive({smoke, 0, 1})) << "no such type";
}

}  // namespace
}  // namespace zant::test
