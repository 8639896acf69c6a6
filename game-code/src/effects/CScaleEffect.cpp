/*
 * Waits out the delay, then blends linearly between two zooms by the elapsed fraction of the
 * duration and overwrites the zoom base with the result.
 */
#include "effects/CScaleEffect.h"

#include "effects/effect_steps.h"
#include "objects/EffectState.h"

CScaleEffect::CScaleEffect(const Params& params)
    : _delay(params.delay),
      _duration(params.duration),
      _from(params.from),
      _to(params.to),
      _autostart(params.autostart),
      _remove_at_end(params.remove_at_end) {}

void CScaleEffect::OnAttached() {
  if (_autostart) Play();
}

void CScaleEffect::Seek(int mode, float time) { effect_steps::SeekClock(_time, _duration, mode, time); }

std::shared_ptr<zant::AEffect> CScaleEffect::Clone() const {
  // The copy takes over the delay as it stands now; the clock alone is reset.
  auto copy = std::make_shared<CScaleEffect>(*this);
  copy->_time = 0.0f;
  return copy;
}

void CScaleEffect::Apply(float dt, int /*channel_mask*/, zant::EffectState* state) {
  if (!effect_steps::RunDelay(_delay, dt)) return;
  _time += dt;
  const float zoom = _from + effect_steps::Fraction(_time, _duration) * (_to - _from);
  state->zoom_base = zant::core::vec2(zoom, zoom);
  state->change_flags |= zant::EffectState::changed_zoom;
  if (_time >= _duration) {
    _time = 0.0f;
    // Written outright, so the final zoom is exact even when the step overshoots the duration.
    state->zoom_base = zant::core::vec2(_to, _to);
    effect_steps::End(*this, _remove_at_end);
  }
}
