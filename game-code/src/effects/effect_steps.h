// The steps the game's timed effects share: the delay before a step, the fraction of a
// clock that no duration can turn into NaN, and the end of an effect.
#pragma once

#include <cmath>

#include "objects/AEffect.h"

namespace effect_steps {

// Counts a delay down by dt. False while it is still running (the step writes nothing and
// flags nothing); once it ran out it stays 0 and the step goes on with its whole dt.
inline bool RunDelay(float& delay, float dt) {
  if (delay == 0.0f) return true;
  delay -= dt;
  if (delay > 0.0f) return false;
  delay = 0.0f;
  return true;
}

// time / duration; a duration of 0 or less, or not finite, means the end: 1.
inline float Fraction(float time, float duration) {
  if (!(duration > 0.0f) || !std::isfinite(duration)) return 1.0f;
  return time / duration;
}

// The seek modes of a plain clock: to the start, forward by `time`, to the end. An
// unknown mode leaves the clock alone.
inline void SeekClock(float& clock, float duration, int mode, float time) {
  switch (mode) {
    case zant::AEffect::seek_start:
      clock = 0.0f;
      break;
    case zant::AEffect::seek_forward:
      clock += time;
      break;
    case zant::AEffect::seek_end:
      clock = duration;
      break;
    default:
      break;
  }
}

// Stops the effect and, when remove_at_end is set, takes it off its target. The target
// may drop the effect's last reference: the caller touches nothing of it afterwards
// unless it holds a reference of its own.
void End(zant::AEffect& effect, bool remove_at_end);

// 0..255, truncated; NaN gives 0. Colour and alpha channels go through it.
int ClampChannel(float value);

}  // namespace effect_steps
