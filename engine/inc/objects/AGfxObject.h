// The base of every drawable scene object: a 2D transform (position, signed zoom, size,
// angle), transparency and visibility, up to three effects that change the transform
// over time, and an optional post-effecter through which a parent group composes its own
// transform. The owner calls Update once a frame and Render when it draws.
//
// Without effects and post-effecter the setters write the shown values. Once the effect
// block exists they write the bases of its EffectState and the shown values are derived
// (base + the deltas of the latest effect pass). Effects may stop, detach or free
// themselves, and event handlers may change the effects, in the middle of a pass: the
// pass keeps each effect alive while it runs, the block lives until the pass ends, and
// play-state changes during a pass are shown by at most one follow-up pass.
// Nothing here reports an error; requests that do not fit are ignored. Main thread only.
#pragma once

#include <memory>

#include "core/vec2.h"
#include "core/zoom.h"
#include "objects/EffectBlock.h"
#include "objects/IEffectTarget.h"

namespace zant {

class AEffect;
class IPostEffecter;

class AGfxObject : public IEffectTarget {
public:
  // An effect operation for ForEachEffect: &AEffect::Play, &AEffect::Stop, ...
  using EffectOperation = void (AEffect::*)();

  AGfxObject(float x, float y, float transparency, float zoom_x, float zoom_y, float angle, IEffectObserver* observer);
  // Copies the shown transform and the observer, then attaches clones of the source's
  // effects and sets its post-effecter.
  AGfxObject(const AGfxObject& other);
  AGfxObject& operator=(const AGfxObject&) = delete;
  // Destroying an object from inside its own Update is a caller's error.
  ~AGfxObject() override;

  // Passed on to the observer when one is set.
  void OnEffectEvent(int event_id, const core::variant& param, const core::variant& param2) override;
  int AddEffect(std::shared_ptr<AEffect> effect) override;
  void RemoveEffect(std::shared_ptr<AEffect> effect) override;
  void OnEffectPlayStateChanged(bool was_playing, bool is_playing, int channel_mask) override;

  // The object's own animation.
  virtual void Rewind() {}
  virtual void Play() {}
  virtual void Stop() {}
  virtual bool IsPlaying() const = 0;
  virtual std::shared_ptr<AGfxObject> Clone() const = 0;
  // Rewinds every playing effect, then the object's own animation.
  virtual void Restart();

  void Update(float dt);
  void Render() {
    if (_visible) OnRender();
  }

  void SetVisible(bool visible);
  void SetPosition(float x, float y, bool relative = false);
  void SetPosition(const core::vec2& position) { SetPosition(position.x, position.y, false); }
  void MoveBy(float dx, float dy) { SetPosition(dx, dy, true); }
  // A move shifts what is shown; a sprite's hit outline stays where it was set.
  void Move(float x, float y, bool relative = false);
  void Move(const core::vec2& position) { Move(position.x, position.y, false); }
  void MoveTo(float x, float y) { Move(x, y, false); }
  void SetTransparency(float transparency, bool relative = false);
  void SetScale(float zoom_x, float zoom_y, bool relative = false);
  void SetScale(const core::vec2& zoom) { SetScale(zoom.x, zoom.y, false); }
  // The shown size, through the zoom; only axes with a base size take it, never below 0.01.
  void SetSize(float width, float height, bool relative = false);
  void SetSize(const core::vec2& size) { SetSize(size.x, size.y, false); }
  void Grow(float dw, float dh) { SetSize(dw, dh, true); }
  void SetAngle(float degrees, bool relative = false);

  bool IsVisible() const { return _visible; }
  const core::vec2& GetPosition() const { return _position; }
  float GetX() const { return _position.x; }
  float GetY() const { return _position.y; }
  float GetTransparency() const { return _transparency; }
  const core::vec2& GetScale() const { return _scale; }
  float GetScaleX() const { return _scale.x; }
  float GetScaleY() const { return _scale.y; }
  float GetScaleFactorX() const { return core::zoom_to_scale(_scale.x); }
  float GetScaleFactorY() const { return core::zoom_to_scale(_scale.y); }
  float GetAngle() const { return _angle; }
  const core::vec2& GetSize() const { return _size; }
  float GetWidth() const { return _size.x; }
  float GetHeight() const { return _size.y; }
  const core::vec2& GetBaseSize() const { return _base_size; }
  float GetBaseWidth() const { return _base_size.x; }
  float GetBaseHeight() const { return _base_size.y; }

  IEffectObserver* GetObserver() const { return _observer; }
  void SetObserver(IEffectObserver* observer) { _observer = observer; }

  // Index 0..2; an empty slot or another index is left alone.
  void RemoveEffectAt(int index);
  // With free_block the block goes too, unless a post-effecter is set.
  void RemoveAllEffects(bool free_block);
  // The effect in the slot plays and is not paused.
  bool IsEffectPlaying(int index) const;
  // The operation on the effect in slot index, or on every attached effect for -1.
  void ForEachEffect(int index, EffectOperation operation);
  void PlayEffect(int index);
  // One slot: its effect's Advance(time); -1: every playing effect sought forward by time.
  void AdvanceEffects(int index, float time);
  // An effect plays, or else the object's own animation does.
  bool IsBusy() const;
  // Not owned; applied from the next change or pass on.
  void SetPostEffecter(IPostEffecter* post_effecter);
  IPostEffecter* GetPostEffecter() const;
  // Hands the current state to the post-effecter with change flags 0.
  void ReapplyPostEffect();
  // For post-effecters: the shown position, zoom, transparency or angle becomes
  // base + delta + offset, and the channel's hook runs.
  void OffsetPosition(float dx, float dy);
  void OffsetScale(float dzx, float dzy);
  void OffsetTransparency(float d);
  void OffsetAngle(float d);

  // The effect in slot index, or null.
  std::shared_ptr<AEffect> GetEffect(int index) const;
  unsigned GetEffectCount() const;
  unsigned GetPlayingEffectCount() const;
  // Null while the object has no effect block.
  const EffectState* GetEffectState() const { return _effects ? &_effects->state : nullptr; }

protected:
  // The natural size, known to the subclass; with reset_zoom the zoom returns to 0.
  void SetBaseSize(float width, float height, bool reset_zoom);

  virtual void OnVisibilityChanged() {}
  virtual void OnPositionChanged() {}
  // Instead of OnPositionChanged when the change is a move.
  virtual void OnMoved() {}
  virtual void OnTransparencyChanged() {}
  // Zoom or size changed.
  virtual void OnScaleChanged() {}
  virtual void OnAngleChanged() {}
  // The subclass's frame step, before the effects.
  virtual void OnUpdate(float dt) = 0;
  // For an object whose animation is that of parts it updates through their own Update,
  // which tells the picture when they play: its own Update then need not ask IsPlaying.
  void SetAnimatedByParts() { _animated_by_parts = true; }
  virtual void OnAfterUpdate(float /*dt*/) {}
  virtual void OnRender() = 0;

private:
  class BlockHold;

  EffectBlock& Block();
  bool HasEffectsOrPostEffecter() const;
  // Frees the block when asked to, once no pass or slot walk runs and nothing is left in it.
  void RequestFreeBlock();
  void FreeBlockIfRequested();
  void RunPass(float dt, int channel_mask);
  void ApplyEffects(float dt, int channel_mask);
  void WriteBack();
  // Shown zoom and size from the state's zoom base, zoom delta and size.
  void ShowZoom(const EffectState& state);
  void CallPostEffecter(int change_flags);
  void DetachSlot(int index);
  void SetShownPosition(float x, float y, bool relative, int change_kind);

  bool _visible = true;
  core::vec2 _position;
  float _transparency = 0.0f;
  core::vec2 _scale;
  float _angle = 0.0f;
  core::vec2 _base_size;
  core::vec2 _size;
  std::unique_ptr<EffectBlock> _effects;
  IEffectObserver* _observer = nullptr;

  // The bookkeeping that makes the effect pass re-entrant: handlers run inside a pass
  // may stop, start, remove or free what the pass iterates.
  bool _in_pass = false;
  bool _in_update = false;
  bool _destroying = false;
  bool _animated_by_parts = false;
  // Channels asked for by play-state changes during the running pass.
  int _follow_up_mask = 0;
  // Operations that walk the slots; the block is not freed while one runs.
  int _block_holds = 0;
  bool _free_requested = false;
};

}  // namespace zant
