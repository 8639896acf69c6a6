/*
 * Drives an emitter along a line by recomputing its base position from the elapsed share of the
 * flight, so rounding does not build up from step to step. The clock standing at 0 also marks a
 * flight that has not begun, which decides when the flight sound starts.
 */
#include "effects/CFireworkEffect.h"

#include <algorithm>

#include "effects/effect_steps.h"
#include "kernel/AudioMarkers.h"
#include "objects/EffectState.h"
#include "systems/IMedia.h"
#include "systems/engine.h"

CFireworkEffect::CFireworkEffect(const FireworkData& item, const zant::core::vec2& start,
                                 const zant::core::vec2& target, bool remove_at_end)
    : _item(item), _remove_at_end(remove_at_end), _start(start), _way(target.x - start.x, target.y - start.y) {
  // With no flight time the share stays 0 in Apply, so the start itself must be the target and the
  // way zero.
  if (_item.flight_time == 0.0f) {
    _start = target;
    _way = zant::core::vec2();
  }
}

CFireworkEffect::~CFireworkEffect() = default;

void CFireworkEffect::OnAttached() {
  if (_autostart) Play();
}

void CFireworkEffect::Seek(int mode, float time) {
  if (mode == seek_forward)
    _time += time;
  else
    _time = 0.0f;
}

std::shared_ptr<zant::AEffect> CFireworkEffect::Clone() const {
  auto copy = std::make_shared<CFireworkEffect>(*this);
  copy->_time = 0.0f;
  // The copied handle refers to the original's sound; kept, it would let the clone fade that sound
  // out.
  copy->_channel = zant::channel_ptr();
  return copy;
}

void CFireworkEffect::Apply(float dt, int /*channel_mask*/, zant::EffectState* state) {
  const bool media = zant::engine::media.IsAlive();
  // A step of 0 leaves the clock at 0, so without the dt test the sound would start again on the
  // next step.
  if (_time == 0.0f && dt != 0.0f && media && !_item.flight_sound.empty())
    _channel = zant::engine::media->PlaySound(_item.flight_sound, zant::kAudioOwnVolume, false, zant::kAudioOwnPan,
                                              zant::kAudioOwnSpeed, nullptr, false);
  _time = std::min(_time + dt, _item.flight_time);
  // At 0.5 s of a 2 s flight the share is 0.25: from (100, 600) with way (200, -400) the position
  // is (150, 500).
  const float share = _item.flight_time > 0.0f ? _time / _item.flight_time : 0.0f;
  state->position_base = zant::core::vec2(_start.x + share * _way.x, _start.y + share * _way.y);
  state->change_flags |= zant::EffectState::changed_position;
  if (_time >= _item.flight_time) {
    _time = 0.0f;
    if (_channel) _channel->Slide(0.5f, 0, zant::kAudioOwnPan, 0.0f);
    if (media && !_item.explosion_sound.empty()) zant::engine::media->PlaySound(_item.explosion_sound);
    effect_steps::End(*this, _remove_at_end);
  }
}
