/*
 * Moves an animation position on by one frame and returns whether the play continues. It first
 * checks whether the current frame closes a cycle, turning the direction at the ends in ping-pong
 * mode, then counts the cycle and applies the loop flags, and moves the frame last. On false the
 * frame stays as it was.
 */
#include "objects/FrameStep.h"

#include "objects/AnimationFlags.h"

namespace zant {

bool StepFrame(const FrameCycle& cycle, FramePosition& position) {
  using namespace animation;
  const int n = cycle.frame_count;
  if (n <= 0) return false;
  const int mode = cycle.flags;
  const bool from_start = (mode & (FIXEDSTART | RANDOMSTART)) != 0;
  const bool pingpong = (mode & PINGPONG) != 0;
  const bool backward = (mode & BACKWARD) != 0;
  const int start = WrapFrame(cycle.start_frame, n);
  const int frame = position.frame;
  bool cycle_ends = false;
  if (position.direction > 0) {
    // From a set start the cycle ends just before it (at the last frame when it is 0).
    const bool at_end = from_start ? frame == (start + n - 1) % n : frame == n - 1;
    if (pingpong && frame == n - 1) position.direction = -1;
    if (at_end) cycle_ends = !(pingpong && !backward);
  } else {
    // Backward from start 2 of 5 the frames run 2, 1, 0, 4, 3, so the cycle closes on 3.
    const bool at_end = from_start ? frame == (start + 1) % n : frame == 0;
    if (pingpong && frame == 0) position.direction = 1;
    if (at_end) cycle_ends = !(pingpong && backward);
  }
  if (cycle_ends) {
    ++position.cycles;
    if (cycle.finished) return false;
    if ((mode & FINITELOOP) != 0) {
      if (position.cycles >= cycle.loops) return false;
    } else if ((mode & LOOP) == 0) {
      return false;
    }
  }
  // Adding n keeps the sum from going negative: frame 0 of 5 going backward gives 4.
  position.frame = (frame + n + position.direction) % n;
  return true;
}

}  // namespace zant
