// A slide of its target from one offset to another at a speed, added to the target's
// position as a move. The duration follows from the longer axis distance. The offset is
// a delta: when the slide ends the target is back at its own position.
#pragma once

#include <memory>

#include "core/vec2.h"
#include "objects/AEffect.h"

class COffsetEffect : public zant::AEffect {
public:
  // Only the two flags have a meaningful default; a caller names every other field.
  struct Params {
    float speed = 0.0f;  // pixels per second; 0 ends on the first step
    zant::core::vec2 from;
    zant::core::vec2 to;
    bool remove_at_end = true;
    bool autostart = true;
  };

  explicit COffsetEffect(const Params& params);

  void Seek(int mode, float time) override;
  // The same path, from its start.
  std::shared_ptr<zant::AEffect> Clone() const override;

  float GetTime() const { return _time; }
  float GetDuration() const { return _duration; }
  const zant::core::vec2& GetVelocity() const { return _velocity; }

protected:
  void OnAttached() override;
  void Apply(float dt, int channel_mask, zant::EffectState* state) override;

private:
  float _time = 0.0f;
  zant::core::vec2 _velocity;
  float _duration = 0.0f;
  zant::core::vec2 _from;
  zant::core::vec2 _to;
  bool _autostart;
  bool _remove_at_end;
};
