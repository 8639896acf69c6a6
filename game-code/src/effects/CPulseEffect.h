// A repeating triangle wave on its target's zoom (both axes), between a low and a high
// offset, after a delay. It never ends by itself: its owner asks it to finish, and it
// ends at its next step without adding to the zoom, so the target shows its own zoom.
#pragma once

#include <memory>

#include "objects/AEffect.h"

class CPulseEffect : public zant::AEffect {
public:
  // Only the two flags have a meaningful default; a caller names every other field.
  struct Params {
    float delay = 0.0f;        // seconds before the first step writes anything
    float half_period = 0.0f;  // seconds of one ramp; 0 or less adds nothing
    float min = 0.0f;
    float max = 0.0f;
    bool rising = false;  // the first ramp goes from min to max
    bool remove_at_end = true;
    bool autostart = true;
  };

  explicit CPulseEffect(const Params& params);

  // The start is the middle of the first ramp.
  void Seek(int mode, float time) override;
  // Every field, the clock included.
  std::shared_ptr<zant::AEffect> Clone() const override;

  float GetTime() const { return _time; }
  float GetValue() const { return _value; }
  bool IsRising() const { return _rising; }

protected:
  void OnAttached() override;
  void Apply(float dt, int channel_mask, zant::EffectState* state) override;

private:
  float _delay;
  float _time;
  float _half_period;
  float _min;
  float _max;
  float _value = 0.0f;
  bool _rising;
  bool _autostart;
  bool _remove_at_end;
};
