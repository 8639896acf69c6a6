/*
 * Turns a path and a speed into a duration and a velocity once, in the constructor; Apply then
 * needs just the clock to find the offset. Seek and Clone touch the clock and leave the path
 * alone.
 */
#include "effects/COffsetEffect.h"

#include <cmath>

#include "effects/effect_steps.h"
#include "objects/EffectState.h"

COffsetEffect::COffsetEffect(const Params& params)
    : _from(params.from), _to(params.to), _autostart(params.autostart), _remove_at_end(params.remove_at_end) {
  // The longer axis sets the time: from (0, 0) to (30, -40) at speed 20 takes 40 / 20 = 2 seconds,
  // with velocity (15, -20).
  const float dx = std::fabs(_to.x - _from.x);
  const float dy = std::fabs(_to.y - _from.y);
  const float distance = dy > dx ? dy : dx;
  // No speed or no distance: no time to drive, and no velocity (never 0 / 0).
  if (params.speed > 0.0f && std::isfinite(params.speed) && distance > 0.0f) {
    _duration = distance / params.speed;
    _velocity = zant::core::vec2((_to.x - _from.x) / _duration, (_to.y - _from.y) / _duration);
  }
}

void COffsetEffect::OnAttached() {
  if (_autostart) Play();
}

void COffsetEffect::Seek(int mode, float time) { effect_steps::SeekClock(_time, _duration, mode, time); }

std::shared_ptr<zant::AEffect> COffsetEffect::Clone() const {
  auto copy = std::make_shared<COffsetEffect>(*this);
  copy->_time = 0.0f;
  return copy;
}

void COffsetEffect::Apply(float dt, int /*channel_mask*/, zant::EffectState* state) {
  _time += dt;
  // Pinning the clock to the duration makes the equality test below exact; a path without velocity
  // ends here on its first step.
  if (_time >= _duration || (_velocity.x == 0.0f && _velocity.y == 0.0f)) _time = _duration;
  state->change_flags |= zant::EffectState::changed_position | zant::EffectState::changed_move;
  if (_time == _duration) {
    // The last step adds nothing: the target goes back to its own position.
    _time = 0.0f;
    effect_steps::End(*this, _remove_at_end);
    return;
  }
  state->position_delta.x += _time * _velocity.x + _from.x;
  state->position_delta.y += _time * _velocity.y + _from.y;
}
