// Frame playback of a 3D object: a count of frames stepped at a fixed frame time, with
// the sprite frame animation's cycle rules, applied to nothing but its own frame number.
#pragma once

namespace zant {

class FrameAnimationState {
public:
  FrameAnimationState(unsigned frame_count, unsigned frames_per_second);
  // The frame time given directly (the 3D object's 1/480 s is not 1 / an integer rate).
  FrameAnimationState(unsigned frame_count, float frame_time);

  // Starts from the start frame (FIXEDSTART, RANDOMSTART), the last frame (BACKWARD) or 0;
  // nothing without frames, nor with FINITELOOP and no loops.
  void Start();
  // Puts the current frame where a start with the present flags would; with
  // draw_random a RANDOMSTART start frame is drawn anew from the engine's generator.
  void ChooseStartFrame(bool draw_random);
  // Steps while playing and not paused; the end of the animation keeps the current frame.
  void Update(float dt);
  float GetDuration() const;

  unsigned frame_count;
  int flags = 0;
  unsigned loops = 1;
  unsigned start_frame = 0;
  float speed = 1.0f;
  bool playing = false;
  bool paused = false;
  bool finished = false;
  unsigned cycles = 0;
  int direction = 0;
  unsigned current_frame = 0;
  float time = 0.0f;
  float frame_time;
};

}  // namespace zant
