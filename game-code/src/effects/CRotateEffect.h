// A turn of its target from one angle to another (degrees) over a duration. It writes the
// base, so the target keeps the last angle after the end.
#pragma once

#include <memory>

#include "objects/AEffect.h"

class CRotateEffect : public zant::AEffect {
public:
  // Only the two flags have a meaningful default; a caller names every other field.
  struct Params {
    float duration = 0.0f;  // seconds; 0 takes the end value on the first step
    float from = 0.0f;
    float to = 0.0f;
    bool remove_at_end = true;
    bool autostart = true;
  };

  explicit CRotateEffect(const Params& params);

  void Seek(int mode, float time) override;
  // The same settings, the clock back at 0.
  std::shared_ptr<zant::AEffect> Clone() const override;

  float GetTime() const { return _time; }
  float GetDuration() const { return _duration; }

protected:
  void OnAttached() override;
  void Apply(float dt, int channel_mask, zant::EffectState* state) override;

private:
  float _time = 0.0f;
  float _duration;
  float _from;
  float _to;
  bool _autostart;
  bool _remove_at_end;
};
