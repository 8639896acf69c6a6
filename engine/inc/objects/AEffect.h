// The base of every effect: a timed change a target applies to its channels once a frame.
// An effect is held by shared pointer and sits in at most one slot of one target; the
// target's slot holds a reference. Play, Stop, Restart, SeekToEnd and Advance tell the
// target, which shows the change at once. Nothing here reports an error: an operation
// that needs a target or a playing effect does nothing otherwise. Main thread only.
#pragma once

#include <memory>

#include "objects/EffectEvent.h"

namespace zant {

class IEffectTarget;
struct EffectState;

class AEffect : public std::enable_shared_from_this<AEffect> {
public:
  enum seek_mode : int { seek_start = 0, seek_forward = 1, seek_end = 2 };

  // The target is only remembered; AddEffect attaches.
  explicit AEffect(IEffectTarget* target = nullptr);
  // A copy is detached and stopped, with the settings of the derived class.
  AEffect(const AEffect& other);
  AEffect& operator=(const AEffect&) = delete;
  virtual ~AEffect();

  // While playing: Apply with dt, or 0 while paused.
  virtual void Process(float dt, int channel_mask, EffectState* state);
  virtual void Seek(int mode, float time) = 0;
  // A detached copy with the same settings.
  virtual std::shared_ptr<AEffect> Clone() const = 0;

  // From the start, also when already playing; only while attached.
  void Play();
  void Stop();
  void Pause();
  void Resume();
  // A looping effect ends when its current cycle ends.
  void Finish();
  void Restart();
  void SeekToEnd();
  void Advance(float time);
  // Leaves the target; does nothing unless attached and held by a shared pointer.
  void Detach();

  IEffectTarget* GetTarget() const { return _target; }
  int GetSlot() const { return _slot; }
  bool IsAttached() const { return _target && _slot >= 0; }
  bool IsPlaying() const { return _playing; }
  bool IsPaused() const { return _paused; }
  bool IsFinished() const { return _finished; }

  // Called by targets only. AttachTo joins the target in the given slot; the target
  // holds the effect's reference itself.
  void AttachTo(IEffectTarget* target, int slot);
  // The target side of leaving: a playing effect is stopped and the target told, then
  // the effect lets go of it. A target being destroyed passes true: the target pointer
  // is cleared before OnDetaching, so no hook reaches into a half-destroyed object.
  void OnRemovedFromTarget(bool target_destroyed = false);

protected:
  virtual void OnAttached() {}
  virtual void OnDetaching() {}
  // After the target pointer changed; overrides call the base.
  virtual void OnTargetChanged() {}
  // Advances the effect's clock by dt and writes the channels in channel_mask.
  virtual void Apply(float dt, int channel_mask, EffectState* state) = 0;

  // Hands an event point to its receiver by kind; an empty receiver or an unknown kind
  // does nothing.
  void FireEvent(const EffectEvent& event);

private:
  void TellTarget(bool was_playing, bool is_playing);

  IEffectTarget* _target = nullptr;
  int _slot = -1;
  bool _playing = false;
  bool _paused = false;
  bool _finished = false;
};

}  // namespace zant
