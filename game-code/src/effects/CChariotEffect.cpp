#include "effects/CChariotEffect.h"

#include <cmath>

#include "effects/effect_steps.h"
#include "objects/EffectState.h"

CChariotEffect::CChariotEffect(const Params& params)
    : _autostart(params.autostart),
      _remove_at_end(params.remove_at_end),
      _from(params.from),
      _length(std::hypot(params.to.x - params.from.x, params.to.y - params.from.y)),
      _ramp(0.0f) {
  if (params.ramp > 0.0f) _ramp = std::fmin(params.ramp, _length / 2.0f);
  // No speed or no path: no time to drive, and no velocity (never 0 / 0).
  if (params.speed > 0.0f && std::isfinite(params.speed) && _length > 0.0f && std::isfinite(_length)) {
    _duration = _length / params.speed;
    _velocity = zant::core::vec2((params.to.x - params.from.x) / _duration, (params.to.y - params.from.y) / _duration);
  }
}

void CChariotEffect::OnAttached() {
  if (_autostart) Play();
}

void CChariotEffect::Seek(int mode, float time) { effect_steps::SeekClock(_time, _duration, mode, time); }

std::shared_ptr<zant::AEffect> CChariotEffect::Clone() const {
  auto copy = std::make_shared<CChariotEffect>(*this);
  copy->_time = 0.0f;
  return copy;
}

void CChariotEffect::Apply(float dt, int /*channel_mask*/, zant::EffectState* state) {
  _time += dt;
  if (_time >= _duration || (_velocity.x == 0.0f && _velocity.y == 0.0f)) _time = _duration;
  const zant::core::vec2 offset(_time * _velocity.x, _time * _velocity.y);
  // At the end the whole path is driven, whatever the rounding of time * velocity.
  const float driven = _time == _duration ? _length : std::hypot(offset.x, offset.y);
  float transparency = 0.0f;
  if (_ramp > driven) {
    transparency = 1.0f - driven / _ramp;
  } else if (_ramp > 0.0f && driven > _length - _ramp) {
    transparency = (driven - (_length - _ramp)) / _ramp;
  }
  state->transparency_base = std::fmin(std::fmax(transparency, 0.0f), 1.0f);
  state->change_flags |=
      zant::EffectState::changed_position | zant::EffectState::changed_move | zant::EffectState::changed_transparency;
  if (_time == _duration) {
    // The last step adds no position: the target goes back to its own, unseen when the
    // drive fades out.
    _time = 0.0f;
    effect_steps::End(*this, _remove_at_end);
    return;
  }
  state->position_delta.x += _from.x + offset.x;
  state->position_delta.y += _from.y + offset.y;
}
