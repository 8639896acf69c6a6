/*
 * Checks which frame CSpriteFrameAnimation shows after a given time, for its mode flags, loop
 * counts and start frames, with no sprite attached. Strip builds a description of equal frames,
 * Played steps an animation by one frame time per update and collects the frame numbers, and Text
 * turns such a list into a string to compare. An animation is built from the description, started
 * with Play and then driven by Update. The later tests change modes, frames, speed and durations
 * directly and read the result from the getters.
 */
#include "objects/CSpriteFrameAnimation.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/random.h"
#include "objects/AnimationFlags.h"

namespace zant {
namespace {

using namespace animation;

constexpr float kStep = 0.25f;  // every frame's duration, exact in binary

// Lays the frames side by side, 16 units wide, so frame 2 covers x 32 to 48. No texture is set, as
// these tests read frame numbers and times and draw nothing.
SpriteDesc Strip(int frames, int mode, int loops = 1, int start = 0, float duration = kStep) {
  SpriteDesc desc;
  for (int i = 0; i < frames; ++i)
    desc.frames.push_back({core::rect(16.0f * i, 0.0f, 16.0f * (i + 1), 16.0f), {}, duration});
  desc.ani_mode = mode;
  desc.loops = loops;
  desc.start_frame = start;
  return desc;
}

// The frame shown at the start and after each of `steps` frame times, until it stops.
std::vector<int> Played(CSpriteFrameAnimation& a, int steps) {
  std::vector<int> frames{a.GetFrame()};
  // The playing check comes before the step, so the update that stops the animation still adds its
  // frame. A run that ends therefore shows its last frame twice: four frames played once give 0 1
  // 2 3 3.
  for (int i = 0; i < steps && a.IsPlaying(); ++i) {
    a.Update(kStep);
    frames.push_back(a.GetFrame());
  }
  return frames;
}

// A space follows each number, the last one too, so a literal compared with the result has to end
// in a space.
std::string Text(const std::vector<int>& frames) {
  std::string text;
  for (int f : frames) text += std::to_string(f) + ' ';
  return text;
}

// The engine generator's first index below n after seeding, worked out by hand.
int FirstRandomIndex(uint32_t seed, int n) {
  // Unsigned arithmetic wraps modulo 2^32, which large seeds rely on. For seed 1, next is 2745024,
  // next >> 15 is 83, their xor is 2744979, and modulo 5 that gives index 4.
  const uint32_t next = seed * 214013u + 2531011u;
  return static_cast<int>((next ^ (next >> 15)) % static_cast<uint32_t>(n));
}

TEST(CSpriteFrameAnimationTest, FlagsGiveTheFrameOrder) {
  struct Case {
    const char* name;
    int frames, mode, loops, start, steps;
    std::vector<int> played;
    bool still_playing;
  };
  // In the cases that stop, steps is larger than needed, so the animation and not the step count
  // ends the run. A pingpong cycle of four frames takes six steps to be back on its first frame. A
  // fixed start of 2 in five frames wraps past 4 and ends on 1, the frame before the start.
  const Case cases[] = {
      {"LOOP wraps", 4, LOOP, 1, 0, 9, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1}, true},
      {"no loop plays once and stops on the last", 4, 0, 1, 0, 9, {0, 1, 2, 3, 3}, false},
      {"PINGPONG turns at each end", 4, PINGPONG | LOOP, 1, 0, 9, {0, 1, 2, 3, 2, 1, 0, 1, 2, 3}, true},
      {"PINGPONG once ends back on the first", 4, PINGPONG, 1, 0, 9, {0, 1, 2, 3, 2, 1, 0, 0}, false},
      {"FINITELOOP 2 stops on the last of the second cycle",
       4,
       FINITELOOP,
       2,
       0,
       12,
       {0, 1, 2, 3, 0, 1, 2, 3, 3},
       false},
      {"FIXEDSTART 2 of 5 is one cycle from 2", 5, FIXEDSTART, 1, 2, 9, {2, 3, 4, 0, 1, 1}, false},
      {"FIXEDSTART 0 ends at 4", 5, FIXEDSTART, 1, 0, 9, {0, 1, 2, 3, 4, 4}, false},
      {"BACKWARD", 4, BACKWARD | LOOP, 1, 0, 6, {3, 2, 1, 0, 3, 2, 1}, true},
      {"BACKWARD once", 4, BACKWARD, 1, 0, 6, {3, 2, 1, 0, 0}, false},
      {"BACKWARD|PINGPONG", 4, BACKWARD | PINGPONG | LOOP, 1, 0, 10, {3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 1}, true},
      {"BACKWARD|PINGPONG once ends back on the last",
       4,
       BACKWARD | PINGPONG,
       1,
       0,
       10,
       {3, 2, 1, 0, 1, 2, 3, 3},
       false},
      {"FIXEDSTART with BACKWARD", 5, FIXEDSTART | BACKWARD, 1, 2, 9, {2, 1, 0, 4, 3, 3}, false},
      {"one frame once", 1, 0, 1, 0, 3, {0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSpriteFrameAnimation a(Strip(c.frames, c.mode, c.loops, c.start));
    a.Play();
    EXPECT_EQ(Text(c.played), Text(Played(a, c.steps)));
    EXPECT_EQ(c.still_playing, a.IsPlaying());
  }
}

TEST(CSpriteFrameAnimationTest, PingpongCountsACycleEachTimeItIsBackOnTheFirstFrame) {
  CSpriteFrameAnimation a(Strip(4, PINGPONG | LOOP));
  a.Play();
  Played(a, 6);
  EXPECT_EQ(0, a.GetFrame());
  EXPECT_EQ(0, a.GetCycles());
  // The cycle counts when the time of the first frame runs out, not when that frame appears: after
  // six steps frame 0 shows with the count still 0, and the seventh step makes it 1.
  a.Update(kStep);
  EXPECT_EQ(1, a.GetCycles());
  Played(a, 5);
  EXPECT_EQ(0, a.GetFrame());
  a.Update(kStep);
  EXPECT_EQ(2, a.GetCycles());
}

TEST(CSpriteFrameAnimationTest, RandomStartTakesTheSeededIndexAndPlaysOneCycleFromIt) {
  for (uint32_t seed : {1u, 7u, 12345u, 0xDEADBEEFu}) {
    SCOPED_TRACE(seed);
    const int start = FirstRandomIndex(seed, 5);
    std::vector<int> expected;
    for (int i = 0; i < 5; ++i) expected.push_back((start + i) % 5);
    // The stopping update leaves the last frame in place, so Played records it a second time.
    expected.push_back(expected.back());
    // Seeding comes before construction, so the start index is the first number drawn after it,
    // whichever call draws it.
    core::SeedRandom(seed);
    CSpriteFrameAnimation a(Strip(5, RANDOMSTART));
    a.Play();
    EXPECT_EQ(start, a.GetStartFrame());
    EXPECT_EQ(Text(expected), Text(Played(a, 9)));
  }
}

TEST(CSpriteFrameAnimationTest, BackwardSetWhilePlayingReversesWithoutRestarting) {
  CSpriteFrameAnimation a(Strip(4, LOOP));
  a.Play();
  Played(a, 2);
  ASSERT_EQ(2, a.GetFrame());
  a.SetMode(LOOP | BACKWARD);
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_EQ(2, a.GetFrame());
  // Played records the current frame before it steps, so the leading 2 shows that the mode change
  // did not move the animation.
  EXPECT_EQ("2 1 0 3 2 ", Text(Played(a, 4)));
  // And back again.
  a.SetMode(LOOP);
  EXPECT_EQ("2 3 0 ", Text(Played(a, 2)));
}

TEST(CSpriteFrameAnimationTest, ModeWhileStoppedResetsOrAutostarts) {
  CSpriteFrameAnimation a(Strip(4, LOOP));
  a.SetMode(BACKWARD | LOOP);
  EXPECT_FALSE(a.IsPlaying());
  // Stopped, a new mode goes to that mode's first frame, which is the last of the strip when
  // playing backward.
  EXPECT_EQ(3, a.GetFrame());
  a.SetMode(LOOP | AUTOSTART);
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_EQ(0, a.GetFrame());
}

TEST(CSpriteFrameAnimationTest, FramesWithoutDurationStillLetUpdateReturn) {
  // Zero, negative and NaN durations all play as 1 ms frames.
  SpriteDesc desc = Strip(3, LOOP);
  desc.frames[0].duration = 0.0f;
  desc.frames[1].duration = -2.0f;
  desc.frames[2].duration = std::numeric_limits<float>::quiet_NaN();
  CSpriteFrameAnimation a(desc);
  for (const SpriteFrame& frame : a.GetFrames()) EXPECT_FLOAT_EQ(0.001f, frame.duration);
  a.Play();
  EXPECT_FLOAT_EQ(0.001f, a.GetFrameTime());
  // The half frame keeps the end of the step away from a frame boundary, where rounding in the
  // summed durations could change the count.
  a.Update(0.0105f);  // ten frames and a half
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_EQ(10 % 3, a.GetFrame());
  EXPECT_NEAR(0.003f, a.GetDuration(), 1e-6f);
}

TEST(CSpriteFrameAnimationTest, CycleFrameCountAndDuration) {
  struct Case {
    int frames, mode;
    float speed;
    int cycle_frames;
    float duration;
  };
  // A pingpong cycle has 2 * (frames - 1) steps: 6 for four frames, lasting 6 * 0.25 = 1.5 s, and
  // 0 for a single frame. Speed multiplies the duration, so speed 2 gives 3 s and not 0.75 s.
  const Case cases[] = {
      {4, LOOP, 1.0f, 4, 1.0f},     {4, PINGPONG, 1.0f, 6, 1.5f}, {4, PINGPONG, 2.0f, 6, 3.0f},
      {1, PINGPONG, 1.0f, 0, 0.0f}, {0, PINGPONG, 1.0f, 0, 0.0f}, {0, 0, 1.0f, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frames << " frames, mode " << c.mode << ", speed " << c.speed);
    CSpriteFrameAnimation a(Strip(c.frames, c.mode));
    a.SetSpeed(c.speed);
    EXPECT_EQ(c.cycle_frames, a.GetCycleFrameCount());
    EXPECT_FLOAT_EQ(c.duration, a.GetDuration());
    EXPECT_EQ(c.frames, a.GetFrameCount());
  }
}

TEST(CSpriteFrameAnimationTest, CanPlayNeedsFramesAndALoopOrLoopsLeft) {
  EXPECT_FALSE(CSpriteFrameAnimation(Strip(0, LOOP)).CanPlay());
  EXPECT_TRUE(CSpriteFrameAnimation(Strip(2, 0, 1)).CanPlay());
  EXPECT_FALSE(CSpriteFrameAnimation(Strip(2, 0, 0)).CanPlay());
  EXPECT_TRUE(CSpriteFrameAnimation(Strip(2, LOOP, 0)).CanPlay());
  CSpriteFrameAnimation none(Strip(0, LOOP));
  none.Play();
  EXPECT_FALSE(none.IsPlaying());
  none.SetFrame(3);  // no frames: nothing to show
  EXPECT_EQ(0, none.GetFrame());
}

TEST(CSpriteFrameAnimationTest, SetFrameAndStartFrameWrap) {
  CSpriteFrameAnimation a(Strip(5, FIXEDSTART));
  a.SetFrame(7);
  EXPECT_EQ(2, a.GetFrame());
  a.SetFrame(-1);
  EXPECT_EQ(4, a.GetFrame());
  a.SetStartFrame(8);  // stopped with FIXEDSTART: shown at once
  EXPECT_EQ(3, a.GetStartFrame());
  EXPECT_EQ(3, a.GetFrame());
  CSpriteFrameAnimation plain(Strip(5, 0));
  // Without FIXEDSTART the start frame is not shown on a stopped animation, which stays on frame
  // 0.
  plain.SetStartFrame(2);
  EXPECT_EQ(0, plain.GetFrame());
}

}  // namespace
}  // namespace zant
