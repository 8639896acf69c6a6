/*
 * Keeps a clock within one ramp and a flag for the ramp's direction; Apply computes the offset
 * from both, adds it to the zoom and flips the flag when the ramp is over. Seek moves the clock
 * but neither the direction nor the delay.
 */
#include "effects/CPulseEffect.h"

#include <cmath>

#include "effects/effect_steps.h"
#include "objects/EffectState.h"

CPulseEffect::CPulseEffect(const Params& params)
    : _delay(params.delay),
      _time(params.half_period / 2.0f),
      _half_period(params.half_period),
      _min(params.min),
      _max(params.max),
      _rising(params.rising),
      _autostart(params.autostart),
      _remove_at_end(params.remove_at_end) {}

void CPulseEffect::OnAttached() {
  if (_autostart) Play();
}

void CPulseEffect::Seek(int mode, float time) {
  switch (mode) {
    case seek_start:
      _time = _half_period / 2.0f;
      break;
    case seek_forward:
      _time += time;
      break;
    case seek_end:
      _time = _half_period;
      break;
    default:
      break;
  }
}

std::shared_ptr<zant::AEffect> CPulseEffect::Clone() const { return std::make_shared<CPulseEffect>(*this); }

void CPulseEffect::Apply(float dt, int /*channel_mask*/, zant::EffectState* state) {
  if (!effect_steps::RunDelay(_delay, dt)) return;
  _time += dt;
  // Without a period there is no wave: the pulse adds nothing.
  const bool has_period = _half_period > 0.0f && std::isfinite(_half_period);
  if (!has_period) {
    _value = 0.0f;
  } else if (_rising) {
    // With a half period of 1, min 0 and max 0.2, a clock at 0.25 gives 0.05 rising and 0.15
    // falling.
    _value = _min + _time / _half_period * (_max - _min);
  } else {
    _value = _min + (_half_period - _time) / _half_period * (_max - _min);
  }
  // Set before the finish test, so the last step still reports a zoom change although it adds
  // nothing.
  state->change_flags |= zant::EffectState::changed_zoom;
  if (IsFinished()) {
    effect_steps::End(*this, _remove_at_end);
    return;
  }
  state->zoom_delta.x += _value;
  state->zoom_delta.y += _value;
  if (!has_period) {
    _time = 0.0f;
  } else if (_time >= _half_period) {
    // Subtracting keeps the leftover time, so the wave does not drift with the step length.
    _time -= _half_period;
    _rising = !_rising;
  }
}
