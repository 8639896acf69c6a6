/*
 * Runs the life cycle of an effect that sits in one slot of a target. The target calls AttachTo
 * and OnRemovedFromTarget, and its passes call Process, which hands the work to Apply while the
 * effect plays. Changes of play state go back through TellTarget, so the target can count playing
 * effects and show the change at once. Play needs a target first; the controls from Stop to
 * Advance do nothing on a stopped effect.
 */
#include "objects/AEffect.h"

#include "objects/IEffectTarget.h"
#include "systems/IMedia.h"
#include "systems/IObservers.h"
#include "systems/engine.h"

namespace zant {

AEffect::AEffect(IEffectTarget* target) : _target(target) {}

// Nothing is taken from the source, so a clone does not inherit its target, slot or play state.
AEffect::AEffect(const AEffect& /*other*/) : std::enable_shared_from_this<AEffect>() {}

AEffect::~AEffect() = default;

void AEffect::Process(float dt, int channel_mask, EffectState* state) {
  // A paused effect is still applied, with dt 0: the target clears its deltas before each pass and
  // would otherwise lose this effect's share.
  if (_playing) Apply(_paused ? 0.0f : dt, channel_mask, state);
}

void AEffect::Play() {
  if (!IsAttached()) return;
  const bool was_playing = _playing;
  Seek(seek_start, 0.0f);
  _playing = true;
  _paused = false;
  _finished = false;
  // For an effect that was already playing this reports true to true, which leaves the target's
  // count of playing effects as it is.
  TellTarget(was_playing, true);
}

void AEffect::Stop() {
  if (!_playing) return;
  _playing = false;
  _paused = false;
  _finished = false;
  TellTarget(true, false);
}

void AEffect::Pause() {
  if (_playing) _paused = true;
}

void AEffect::Resume() {
  if (_playing) _paused = false;
}

void AEffect::Finish() {
  if (_playing) _finished = true;
}

void AEffect::Restart() {
  if (!_playing) return;
  Seek(seek_start, 0.0f);
  TellTarget(true, true);
}

void AEffect::SeekToEnd() {
  if (!_playing) return;
  Seek(seek_end, 0.0f);
  TellTarget(true, true);
}

void AEffect::Advance(float time) {
  if (!_playing) return;
  Seek(seek_forward, time);
  TellTarget(true, true);
}

void AEffect::Detach() {
  if (!IsAttached()) return;
  // shared_from_this would throw for an effect no shared pointer holds.
  std::shared_ptr<AEffect> self = weak_from_this().lock();
  if (self) _target->RemoveEffect(self);
}

void AEffect::AttachTo(IEffectTarget* target, int slot) {
  _target = target;
  _slot = slot;
  OnTargetChanged();
  OnAttached();
}

void AEffect::OnRemovedFromTarget(bool target_destroyed) {
  if (!_target) return;
  if (_playing) {
    _playing = false;
    _paused = false;
    _finished = false;
    _target->OnEffectPlayStateChanged(true, false, 255);
  }
  // A dying target is forgotten before OnDetaching runs, so the hook finds no target; in the other
  // case the hook still sees it.
  if (target_destroyed) {
    _target = nullptr;
    _slot = -1;
    OnTargetChanged();
    OnDetaching();
    return;
  }
  OnDetaching();
  _target = nullptr;
  _slot = -1;
  OnTargetChanged();
}

void AEffect::FireEvent(const EffectEvent& event) {
  // A handler may drop the last reference to this effect.
  std::shared_ptr<AEffect> keep = weak_from_this().lock();
  switch (event.kind) {
    case EffectEvent::target_event:
      if (_target) _target->OnEffectEvent(event.event_id, event.param, event.param2);
      break;
    case EffectEvent::observers_event:
      if (engine::observers.IsAlive()) engine::observers->Notify(event.event_id, event.param, event.param2);
      break;
    case EffectEvent::media_command:
      if (engine::media.IsAlive()) engine::media->PlaySound(event.param.ToString());
      break;
    default:
      break;
  }
}

void AEffect::TellTarget(bool was_playing, bool is_playing) {
  std::shared_ptr<AEffect> keep = weak_from_this().lock();
  if (_target) _target->OnEffectPlayStateChanged(was_playing, is_playing, 255);
}

}  // namespace zant
