/*
 * Counts a clock up by dt and lowers four vertex alphas by one shared amount, then zeroes them and
 * ends the effect. Without a sprite the clock still runs, so the effect ends on time all the same.
 */
#include "effects/CSpriteGradientDisappearEffect.h"

#include <cstdint>

#include "effects/effect_steps.h"

CSpriteGradientDisappearEffect::CSpriteGradientDisappearEffect(const Params& params, zant::IEffectTarget* target)
    : ASpriteEffect(target),
      _duration(params.duration),
      _start_alpha{params.start_alpha[0], params.start_alpha[1], params.start_alpha[2], params.start_alpha[3]},
      _range(params.range),
      _autostart(params.autostart),
      _remove_at_end(params.remove_at_end) {}

void CSpriteGradientDisappearEffect::OnAttached() {
  if (_autostart) Play();
}

void CSpriteGradientDisappearEffect::Seek(int mode, float time) {
  effect_steps::SeekClock(_time, _duration, mode, time);
}

std::shared_ptr<zant::AEffect> CSpriteGradientDisappearEffect::Clone() const {
  return std::make_shared<CSpriteGradientDisappearEffect>(*this);
}

void CSpriteGradientDisappearEffect::Apply(float dt, int /*channel_mask*/, zant::EffectState* /*state*/) {
  _time += dt;
  zant::CSprite* sprite = GetTypedTarget();
  if (_time < _duration) {
    if (!sprite) return;
    // With start alphas 255, 200, 100 and 0 and a range of 255, half the duration loses 127.5: the
    // corners get 127, 72, 0 and 0.
    const float lost = _range * effect_steps::Fraction(_time, _duration);
    for (int i = 0; i < 4; ++i)
      sprite->SetVertexAlpha(i, static_cast<uint8_t>(effect_steps::ClampChannel(_start_alpha[i] - lost)));
    return;
  }
  if (sprite)
    for (int i = 0; i < 4; ++i) sprite->SetVertexAlpha(i, 0);
  effect_steps::End(*this, _remove_at_end);
}
