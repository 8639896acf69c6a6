/*
 * Plays a sprite as a list of source rects, each with its own duration. Reset picks the start
 * frame from the mode, NextFrame asks StepFrame for the following one, and ApplyFrame hands its
 * rectangle to the owning sprite and its duration to _frame_time. _frame must stay within the
 * list, so frames set from outside go through Wrap.
 */
#include "objects/CSpriteFrameAnimation.h"

#include "core/random.h"
#include "objects/AnimationFlags.h"
#include "objects/CSprite.h"
#include "objects/FrameStep.h"

namespace zant {

namespace {

constexpr float kShortestFrame = 0.001f;

// Written so that NaN becomes 1 ms too.
float Bounded(float duration) { return duration >= kShortestFrame ? duration : kShortestFrame; }

}  // namespace

CSpriteFrameAnimation::CSpriteFrameAnimation(const SpriteDesc& desc)
    : _frames(desc.frames),
      _frame_count(static_cast<int>(desc.frames.size())),
      _mode(desc.ani_mode),
      _loops(desc.loops),
      _start_frame(desc.start_frame) {
  // Durations are raised to at least a millisecond here, so GetDuration adds up the same values
  // that ApplyFrame uses.
  for (SpriteFrame& frame : _frames) frame.duration = Bounded(frame.duration);
}

CSpriteFrameAnimation::CSpriteFrameAnimation(const CSpriteFrameAnimation& other)
    : AAnimation<CSprite>(other),
      _frames(other._frames),
      _frame_count(other._frame_count),
      _mode(other._mode),
      _loops(other._loops),
      _start_frame(other._start_frame) {}

// Without LOOP a loop count of zero leaves nothing to play.
bool CSpriteFrameAnimation::CanPlay() { return _frame_count > 0 && ((_mode & animation::LOOP) != 0 || _loops != 0); }

void CSpriteFrameAnimation::OnBound() {
  if ((_mode & animation::AUTOSTART) != 0 && CanPlay())
    Play();
  else
    Reset();
}

void CSpriteFrameAnimation::Reset() {
  using namespace animation;
  _cycles = 0;
  _direction = (_mode & BACKWARD) != 0 ? -1 : 1;
  if (_frame_count == 0) return;
  if ((_mode & RANDOMSTART) != 0) {
    // The pick is stored in _start_frame, because NextFrame passes that to StepFrame.
    _start_frame = core::Random(0, _frame_count - 1);
    _frame = _start_frame;
  } else if ((_mode & FIXEDSTART) != 0) {
    _frame = Wrap(_start_frame, _frame_count);
  } else if ((_mode & BACKWARD) != 0) {
    _frame = _frame_count - 1;
  } else {
    _frame = 0;
  }
  ApplyFrame();
}

void CSpriteFrameAnimation::ApplyFrame() {
  const SpriteFrame& frame = _frames[static_cast<size_t>(_frame)];
  if (_owner != nullptr) _owner->SetSourceRect(frame.source_rect);
  _frame_time = Bounded(frame.duration);
}

bool CSpriteFrameAnimation::NextFrame() {
  const FrameCycle cycle{_frame_count, _mode, _start_frame, _loops, _finished};
  FramePosition position{_frame, _direction, _cycles};
  const bool goes_on = StepFrame(cycle, position);
  _direction = position.direction;
  _cycles = position.cycles;
  // At the end the frame is left alone, so the last picture stays, while direction and cycle count
  // are already taken over.
  if (!goes_on) return false;
  _frame = position.frame;
  ApplyFrame();
  return true;
}

void CSpriteFrameAnimation::SetMode(int flags) {
  const int old = _mode;
  _mode = flags;
  if (_playing) {
    // While playing, a changed BACKWARD bit turns the direction from the present frame without a
    // jump.
    if (((old ^ flags) & animation::BACKWARD) != 0) _direction = -_direction;
  } else if ((flags & animation::AUTOSTART) != 0) {
    Play();
  } else {
    Reset();
  }
}

void CSpriteFrameAnimation::SetFrame(int frame) {
  if (_frame_count == 0) return;
  _frame = Wrap(frame, _frame_count);
  ApplyFrame();
}

void CSpriteFrameAnimation::SetStartFrame(int frame) {
  if (_frame_count == 0) return;
  _start_frame = Wrap(frame, _frame_count);
  if (!_playing && (_mode & (animation::FIXEDSTART | animation::RANDOMSTART)) != 0) {
    _frame = _start_frame;
    ApplyFrame();
  }
}

int CSpriteFrameAnimation::GetCycleFrameCount() const {
  if (_frame_count == 0) return 0;
  // The two end frames are shown once per round trip: four frames run 0 1 2 3 2 1, which makes 6.
  return (_mode & animation::PINGPONG) != 0 ? 2 * _frame_count - 2 : _frame_count;
}

float CSpriteFrameAnimation::GetDuration() const {
  float sum = 0.0f;
  for (const SpriteFrame& frame : _frames) sum += frame.duration;
  sum *= _speed;
  // The end frames are counted once here too: durations 1, 2 and 3 at speed 1 give 12 - 4 = 8, the
  // sum of 1, 2, 3 and 2.
  if ((_mode & animation::PINGPONG) != 0 && !_frames.empty())
    sum = 2.0f * sum - (_frames.front().duration + _frames.back().duration) * _speed;
  return sum;
}

}  // namespace zant
