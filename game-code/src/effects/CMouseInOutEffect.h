// The hover fade of a widget's picture: towards visible (fade in) or invisible over a
// duration, from the transparency the target shows now, so a hover that reverses
// half-way goes on from where the last one stood. It starts when attached and takes
// itself off its target at its end; it writes the base, which keeps the last value.
#pragma once

#include <memory>

#include "objects/AEffect.h"

class CMouseInOutEffect : public zant::AEffect {
public:
  // start_transparency: the target's transparency now; fade_in: towards 0 (visible).
  CMouseInOutEffect(float start_transparency, bool fade_in, float duration);

  void Seek(int mode, float time) override;
  // Every field, the clock included.
  std::shared_ptr<zant::AEffect> Clone() const override;

  float GetTime() const { return _time; }

protected:
  void OnAttached() override;
  void Apply(float dt, int channel_mask, zant::EffectState* state) override;

private:
  float _time = 0.0f;
  float _start_transparency;
  bool _fade_in;
  float _duration;
};
