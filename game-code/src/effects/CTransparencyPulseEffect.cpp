#include "effects/CTransparencyPulseEffect.h"

#include "effects/effect_steps.h"
#include "objects/EffectState.h"

CTransparencyPulseEffect::CTransparencyPulseEffect(const Params& params)
    : _delay(params.delay),
      _duration(params.duration),
      _from(params.from),
      _to(params.to),
      _autostart(params.autostart),
      _remove_at_end(params.remove_at_end) {}

void CTransparencyPulseEffect::OnAttached() {
  if (_autostart) Play();
}

void CTransparencyPulseEffect::Seek(int mode, float time) { effect_steps::SeekClock(_time, _duration, mode, time); }

std::shared_ptr<zant::AEffect> CTransparencyPulseEffect::Clone() const {
  auto copy = std::make_shared<CTransparencyPulseEffect>(*this);
  // A copy keeps the clock: it goes on where this one stands.
  return copy;
}

void CTransparencyPulseEffect::Apply(float dt, int /*channel_mask*/, zant::EffectState* state) {
  if (!effect_steps::RunDelay(_delay, dt)) return;
  _time += dt;
  state->change_flags |= zant::EffectState::changed_transparency;
  if (_time >= _duration) {
    // The last step adds nothing: the target returns to its own transparency.
    _time = 0.0f;
    effect_steps::End(*this, _remove_at_end);
    return;
  }
  state->transparency_delta += _from + effect_steps::Fraction(_time, _duration) * (_to - _from);
}
