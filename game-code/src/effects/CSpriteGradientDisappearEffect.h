// Fades out the four corners of a sprite by the same amount from different starting
// alphas, so a gradient sweeps over the picture until it is gone. At its end every
// corner is transparent.
#pragma once

#include <memory>

#include "effects/ASpriteEffect.h"

class CSpriteGradientDisappearEffect : public ASpriteEffect {
public:
  // Only the two flags have a meaningful default; a caller names every other field.
  struct Params {
    float duration = 0.0f;      // seconds; 0 clears the corners on the first step
    float start_alpha[4] = {};  // 0..255 per vertex, in the sprite's vertex order
    float range = 0.0f;         // alpha each corner loses over the whole duration
    bool autostart = true;
    bool remove_at_end = true;
  };

  explicit CSpriteGradientDisappearEffect(const Params& params, zant::IEffectTarget* target = nullptr);

  void Seek(int mode, float time) override;
  // A full copy, clock included.
  std::shared_ptr<zant::AEffect> Clone() const override;

  float GetTime() const { return _time; }

protected:
  void OnAttached() override;
  void Apply(float dt, int channel_mask, zant::EffectState* state) override;

private:
  float _duration;
  float _start_alpha[4];
  float _range;
  bool _autostart;
  bool _remove_at_end;
  float _time = 0.0f;
};
