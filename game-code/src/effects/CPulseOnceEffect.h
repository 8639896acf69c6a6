// A single pop of its target's zoom (both axes) after a delay: it grows from one offset
// to another over the first tenth of the duration, shrinks back over the rest and ends
// on the step at which the whole duration has passed, adding nothing on that step.
#pragma once

#include <memory>

#include "objects/AEffect.h"

class CPulseOnceEffect : public zant::AEffect {
public:
  // Only the two flags have a meaningful default; a caller names every other field.
  struct Params {
    float delay = 0.0f;     // seconds before the first step writes anything
    float duration = 0.0f;  // seconds; 0 or less adds nothing and ends on the first step
    float from = 0.0f;
    float to = 0.0f;
    bool rising = true;  // the phase clock runs forward: a pop rather than a reverse
    bool remove_at_end = true;
    bool autostart = true;
  };

  explicit CPulseOnceEffect(const Params& params);

  void Seek(int mode, float time) override;
  // Every field but the total time, which starts again at 0.
  std::shared_ptr<zant::AEffect> Clone() const override;

  float GetTotalTime() const { return _total_time; }
  float GetPhaseTime() const { return _phase_time; }
  float GetValue() const { return _value; }

protected:
  void OnAttached() override;
  void Apply(float dt, int channel_mask, zant::EffectState* state) override;

private:
  float _delay;
  float _total_time = 0.0f;
  float _phase_time = 0.0f;
  float _duration;
  float _from;
  float _to;
  float _value = 0.0f;
  bool _rising;
  bool _autostart;
  bool _remove_at_end;
};
