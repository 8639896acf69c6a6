// One step of frame playback, shared by the sprite's frame animation and the 3D objects'
// frame state so that their cycle rules can never drift apart.
#pragma once

namespace zant {

// What a step reads: the cycle's shape and the play requests.
struct FrameCycle {
  int frame_count = 0;
  int flags = 0;        // animation:: flags
  int start_frame = 0;  // wrapped into the frame count by the step
  int loops = 1;        // cycles to play with FINITELOOP
  bool finished = false;
};

// Where playback stands; the step moves it.
struct FramePosition {
  int frame = 0;
  int direction = 1;  // +1 forward, -1 backward
  int cycles = 0;
};

// Counts a cycle end and turns at a ping-pong end, then moves one frame. False when the
// animation ends here: the frame stays where it was. With FIXEDSTART or RANDOMSTART a
// cycle ends at the frame just before the start frame.
bool StepFrame(const FrameCycle& cycle, FramePosition& position);

// n wrapped into [0, count); count must be above 0.
inline int WrapFrame(int n, int count) { return ((n % count) + count) % count; }

}  // namespace zant
