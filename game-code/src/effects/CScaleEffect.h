// A zoom of its target from one value to another (both axes) over a duration, after a
// delay. It writes the base, so the target keeps the last zoom after the end.
#pragma once

#include <memory>

#include "objects/AEffect.h"

class CScaleEffect : public zant::AEffect {
public:
  // Only the two flags have a meaningful default; a caller names every other field.
  struct Params {
    float delay = 0.0f;     // seconds before the first step writes anything
    float duration = 0.0f;  // seconds; 0 takes the end value on the first step
    float from = 0.0f;
    float to = 0.0f;
    bool remove_at_end = true;
    bool autostart = true;
  };

  explicit CScaleEffect(const Params& params);

  // A restart keeps what is left of the delay.
  void Seek(int mode, float time) override;
  std::shared_ptr<zant::AEffect> Clone() const override;

  float GetDelay() const { return _delay; }
  float GetTime() const { return _time; }

protected:
  void OnAttached() override;
  void Apply(float dt, int channel_mask, zant::EffectState* state) override;

private:
  float _delay;
  float _time = 0.0f;
  float _duration;
  float _from;
  float _to;
  bool _autostart;
  bool _remove_at_end;
};
