// A drive of its target from one point to another at a speed, added to the target's
// position as a move, fading in over the first ramp distance and out over the last. The
// position is a delta (the target is back at its own position when the drive ends); the
// transparency is the base, so a drive with a ramp leaves the target invisible.
#pragma once

#include <memory>

#include "core/vec2.h"
#include "objects/AEffect.h"

class CChariotEffect : public zant::AEffect {
public:
  // Only the two flags have a meaningful default; a caller names every other field.
  struct Params {
    zant::core::vec2 from;
    zant::core::vec2 to;
    float speed = 0.0f;  // pixels per second; 0 ends on the first step
    float ramp = 0.0f;   // pixels of fade at each end; at most half the path, 0 for none
    bool remove_at_end = true;
    bool autostart = true;
  };

  explicit CChariotEffect(const Params& params);

  void Seek(int mode, float time) override;
  // The same drive, from its start.
  std::shared_ptr<zant::AEffect> Clone() const override;

  float GetTime() const { return _time; }
  float GetDuration() const { return _duration; }
  float GetLength() const { return _length; }
  float GetRamp() const { return _ramp; }
  const zant::core::vec2& GetVelocity() const { return _velocity; }

protected:
  void OnAttached() override;
  void Apply(float dt, int channel_mask, zant::EffectState* state) override;

private:
  bool _autostart;
  bool _remove_at_end;
  float _duration = 0.0f;
  zant::core::vec2 _from;
  float _length;
  float _ramp;
  zant::core::vec2 _velocity;
  float _time = 0.0f;
};
