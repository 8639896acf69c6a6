/*
 * Moves the state's base transparency in a straight line from one value to another, flagging the
 * change on each step, and ends on the exact target value.
 */
#include "effects/CTransparencyEffect.h"

#include "effects/effect_steps.h"
#include "objects/EffectState.h"

CTransparencyEffect::CTransparencyEffect(const Params& params)
    : _duration(params.duration),
      _from(params.from),
      _to(params.to),
      _autostart(params.autostart),
      _remove_at_end(params.remove_at_end) {}

void CTransparencyEffect::OnAttached() {
  if (_autostart) Play();
}

void CTransparencyEffect::Seek(int mode, float time) { effect_steps::SeekClock(_time, _duration, mode, time); }

std::shared_ptr<zant::AEffect> CTransparencyEffect::Clone() const {
  auto copy = std::make_shared<CTransparencyEffect>(*this);
  copy->_time = 0.0f;
  return copy;
}

void CTransparencyEffect::Apply(float dt, int /*channel_mask*/, zant::EffectState* state) {
  _time += dt;
  state->transparency_base = _from + effect_steps::Fraction(_time, _duration) * (_to - _from);
  state->change_flags |= zant::EffectState::changed_transparency;
  if (_time >= _duration) {
    _time = 0.0f;
    // Replaces the value computed above, which overshoots: from 0 to 1, a time of 1.2 in a
    // duration of 1 gives 1.2.
    state->transparency_base = _to;
    effect_steps::End(*this, _remove_at_end);
  }
}
