/*
 * Plays a frame animation over time. Start resets the run and picks the first frame; Update then
 * gathers scaled time and hands each full frame time to StepFrame, which chooses the next frame or
 * ends the play. ChooseStartFrame sets the frame without starting anything, and it alone draws a
 * random start, which Start then reuses.
 */
#include "objects/FrameAnimationState.h"

#include "core/random.h"
#include "objects/AnimationFlags.h"
#include "objects/FrameStep.h"

namespace zant {

// A rate of 0 gives one second per frame instead of a division by zero.
FrameAnimationState::FrameAnimationState(unsigned frame_count, unsigned frames_per_second)
    : frame_count(frame_count),
      frame_time(frames_per_second > 0 ? 1.0f / static_cast<float>(frames_per_second) : 1.0f) {}

FrameAnimationState::FrameAnimationState(unsigned frame_count, float frame_time)
    : frame_count(frame_count), frame_time(frame_time) {}

void FrameAnimationState::Start() {
  using namespace animation;
  if (frame_count == 0) return;
  if ((flags & FINITELOOP) != 0 && loops == 0) return;
  playing = true;
  paused = finished = false;
  cycles = 0;
  time = 0.0f;
  direction = (flags & BACKWARD) != 0 ? -1 : 1;
  // The modulo keeps a start beyond the end in range: start 7 of 5 frames shows frame 2.
  if ((flags & (FIXEDSTART | RANDOMSTART)) != 0)
    current_frame = start_frame % frame_count;
  else if ((flags & BACKWARD) != 0)
    current_frame = frame_count - 1;
  else
    current_frame = 0;
}

void FrameAnimationState::ChooseStartFrame(bool draw_random) {
  using namespace animation;
  if (frame_count == 0) return;
  if ((flags & RANDOMSTART) != 0) {
    if (draw_random) start_frame = static_cast<unsigned>(core::Random(0, static_cast<int>(frame_count) - 1));
    current_frame = start_frame % frame_count;
  } else if ((flags & FIXEDSTART) != 0) {
    current_frame = start_frame % frame_count;
  } else if ((flags & BACKWARD) != 0) {
    current_frame = frame_count - 1;
  } else {
    current_frame = 0;
  }
}

void FrameAnimationState::Update(float dt) {
  if (!playing || paused) return;
  time += speed * dt;
  // A frame time of 0 or NaN would never let the loop end.
  if (!(frame_time > 0.0f)) return;
  // One long update may take several steps: at a frame time of 0.25 and speed 1, a dt of 0.6 steps
  // twice and leaves 0.1 for the next call.
  while (time >= frame_time) {
    time -= frame_time;
    const FrameCycle cycle{static_cast<int>(frame_count), flags, static_cast<int>(start_frame), static_cast<int>(loops),
                           finished};
    FramePosition position{static_cast<int>(current_frame), direction, static_cast<int>(cycles)};
    const bool goes_on = StepFrame(cycle, position);
    direction = position.direction;
    cycles = static_cast<unsigned>(position.cycles);
    // The frame is not written back here, so the picture stays on the last one shown.
    if (!goes_on) {
      playing = paused = finished = false;
      return;
    }
    current_frame = static_cast<unsigned>(position.frame);
  }
}

float FrameAnimationState::GetDuration() const {
  float duration = static_cast<float>(frame_count) * frame_time * speed;
  // The turning frames are shown once per round trip: 5 frames of 0.1 at speed 1 make 8 shown
  // frames, 0.8 in all.
  if ((flags & animation::PINGPONG) != 0 && frame_count > 0) duration = 2.0f * duration - 2.0f * frame_time * speed;
  return duration;
}

}  // namespace zant
