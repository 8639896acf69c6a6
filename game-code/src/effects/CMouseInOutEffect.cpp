/*
 * Moves a clock along a linear ramp that spans the whole range from 0 to 1 over the duration. The
 * start transparency enters through Seek alone, which puts the clock where the ramp has that
 * value; Apply then advances it and writes the result.
 */
#include "effects/CMouseInOutEffect.h"

#include <cmath>

#include "objects/EffectState.h"

CMouseInOutEffect::CMouseInOutEffect(float start_transparency, bool fade_in, float duration)
    : _start_transparency(start_transparency), _fade_in(fade_in), _duration(duration) {}

void CMouseInOutEffect::OnAttached() {
  _time = 0.0f;
  Play();
}

void CMouseInOutEffect::Seek(int mode, float time) {
  const float s = _start_transparency;
  switch (mode) {
    // With a duration of 2 and a start of 0.25, a fade in begins at 1.5, where Apply gives (2 -
    // 1.5) / 2 = 0.25.
    case seek_start:
      // Where the curve gives the start transparency.
      _time = _fade_in ? _duration * (1.0f - s) : s * _duration;
      break;
    case seek_forward:
      _time += time;
      break;
    case seek_end:
      _time = _fade_in ? s * _duration : _duration * (1.0f - s);
      break;
    default:
      break;
  }
}

std::shared_ptr<zant::AEffect> CMouseInOutEffect::Clone() const { return std::make_shared<CMouseInOutEffect>(*this); }

void CMouseInOutEffect::Apply(float dt, int /*channel_mask*/, zant::EffectState* state) {
  _time += dt;
  const bool has_duration = _duration > 0.0f && std::isfinite(_duration);
  float v = 0.0f;
  if (_fade_in) {
    v = has_duration ? (_duration - _time) / _duration : 0.0f;
  } else {
    v = has_duration ? _time / _duration : 1.0f;
  }
  state->transparency_base = v;
  state->change_flags |= zant::EffectState::changed_transparency;
  // The negated test also ends the fade on NaN, and the exact limit replaces any overshoot.
  if (_fade_in && !(v > 0.0f)) {
    state->transparency_base = 0.0f;
    Detach();
  } else if (!_fade_in && !(v < 1.0f)) {
    state->transparency_base = 1.0f;
    Detach();
  }
}
