#include "effects/CPulseOnceEffect.h"

#include <cmath>

#include "effects/effect_steps.h"
#include "objects/EffectState.h"

namespace {

// Where the pop peaks, as a fraction of the duration.
constexpr float kPopApex = 0.1f;

// A rise from 0 to 1 over [0, apex], then a fall back to 0 at 1.
float Tent(float apex, float x) { return x <= apex ? x / apex : (x - apex) / (apex - 1.0f) + 1.0f; }

}  // namespace

CPulseOnceEffect::CPulseOnceEffect(const Params& params)
    : _delay(params.delay),
      _duration(params.duration),
      _from(params.from),
      _to(params.to),
      _rising(params.rising),
      _autostart(params.autostart),
      _remove_at_end(params.remove_at_end) {}

void CPulseOnceEffect::OnAttached() {
  if (_autostart) Play();
}

void CPulseOnceEffect::Seek(int mode, float time) {
  switch (mode) {
    case seek_start:
      _total_time = 0.0f;
      _phase_time = 0.0f;
      break;
    case seek_forward:
      _phase_time += time;
      break;
    case seek_end:
      _total_time = _duration;
      _phase_time = _duration;
      break;
    default:
      break;
  }
}

std::shared_ptr<zant::AEffect> CPulseOnceEffect::Clone() const {
  auto copy = std::make_shared<CPulseOnceEffect>(*this);
  copy->_total_time = 0.0f;
  return copy;
}

void CPulseOnceEffect::Apply(float dt, int /*channel_mask*/, zant::EffectState* state) {
  if (!effect_steps::RunDelay(_delay, dt)) return;
  if (_rising) {
    _phase_time += dt;
    if (_phase_time > _duration) _rising = false;
  } else {
    _phase_time -= dt;
    if (_phase_time <= 0.0f) _rising = true;
  }
  _total_time += dt;
  // A duration of 0 or less ends the first step that moves the clock; so does NaN.
  if (IsPlaying() && (_total_time > _duration || (std::isnan(_duration) && dt > 0.0f))) Finish();
  const bool has_duration = _duration > 0.0f && std::isfinite(_duration);
  _value = has_duration ? _from + (_to - _from) * Tent(kPopApex, _phase_time / _duration) : 0.0f;
  state->change_flags |= zant::EffectState::changed_zoom;
  if (IsFinished()) {
    effect_steps::End(*this, _remove_at_end);
    return;
  }
  state->zoom_delta.x += _value;
  state->zoom_delta.y += _value;
}
