// A rocket's flight: moves its flight emitter in a straight line from the start point to
// the target over the item's flight time, playing the flight sound from its first real
// step and, at the target, fading that sound out and playing the burst sound. It writes
// the base position, so the emitter stays at the target afterwards.
#pragma once

#include <memory>

#include "core/vec2.h"
#include "effects/FireworkData.h"
#include "kernel/IChannel.h"
#include "objects/AEffect.h"

class CFireworkEffect : public zant::AEffect {
public:
  // A flight time of 0 starts at the target.
  CFireworkEffect(const FireworkData& item, const zant::core::vec2& start, const zant::core::vec2& target,
                  bool remove_at_end);
  ~CFireworkEffect() override;

  void Seek(int mode, float time) override;
  // The same item, flags and path, the clock at 0 and no sound.
  std::shared_ptr<zant::AEffect> Clone() const override;

  float GetTime() const { return _time; }
  const zant::core::vec2& GetStart() const { return _start; }
  const zant::core::vec2& GetWay() const { return _way; }

protected:
  void OnAttached() override;
  void Apply(float dt, int channel_mask, zant::EffectState* state) override;

private:
  float _time = 0.0f;
  // A copy: the show may reload its items while rockets fly.
  FireworkData _item;
  bool _autostart = true;
  bool _remove_at_end;
  zant::core::vec2 _start;
  zant::core::vec2 _way;
  zant::channel_ptr _channel;
};
