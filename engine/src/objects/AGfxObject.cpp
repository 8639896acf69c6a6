/*
 * Holds an object's position, transparency, zoom, size and angle, and lets attached effects and a
 * post effecter alter what is shown. Without an EffectBlock the setters write the shown fields
 * directly. Block creates one on first need; from then on the setters write base values, effects
 * supply deltas, and the shown value is base plus delta. Update runs the object's own step and
 * then a pass: deltas cleared, effects processed, results written back, post effecter called.
 * Handlers may call back in meanwhile, so holds delay freeing the block, and plays reported during
 * a pass wait for a follow-up pass.
 */
#include "objects/AGfxObject.h"

#include <algorithm>

#include "core/failure.h"
#include "core/picture.h"
#include "core/zoom.h"
#include "objects/AEffect.h"
#include "objects/IPostEffecter.h"

namespace zant {

namespace {

// Floor for a size that is about to be turned back into a zoom.
constexpr float min_size = 0.01f;

// Only an axis with a base size takes its size from the zoom.
bool HasBase(float base) { return base > 0.0f; }

float SizeOf(float zoom, float base) { return core::zoom_to_scale(zoom) * base; }

}  // namespace

// Keeps the block alive while slots are walked: handlers run from inside may ask for it
// to be freed, which then happens when the last hold ends.
class AGfxObject::BlockHold {
public:
  // A count rather than a flag, because holds nest: RemoveAllEffects takes one and each DetachSlot
  // inside it takes another.
  explicit BlockHold(AGfxObject& object) : _object(object) { ++_object._block_holds; }
  ~BlockHold() {
    // Lowered first, since FreeBlockIfRequested refuses to act while the count is above zero.
    --_object._block_holds;
    _object.FreeBlockIfRequested();
  }
  BlockHold(const BlockHold&) = delete;
  BlockHold& operator=(const BlockHold&) = delete;

private:
  AGfxObject& _object;
};

AGfxObject::AGfxObject(float x, float y, float transparency, float zoom_x, float zoom_y, float angle,
                       IEffectObserver* observer)
    : _position(x, y), _transparency(transparency), _scale(zoom_x, zoom_y), _angle(angle), _observer(observer) {
  core::picture::Changed();
}

AGfxObject::AGfxObject(const AGfxObject& other)
    : IEffectTarget(other),
      _visible(other._visible),
      _position(other._position),
      _transparency(other._transparency),
      _scale(other._scale),
      _angle(other._angle),
      _base_size(other._base_size),
      _size(other._size),
      _observer(other._observer),
      _animated_by_parts(other._animated_by_parts) {
  core::picture::Changed();
  if (!other._effects) return;
  for (const std::shared_ptr<AEffect>& effect : other._effects->slots) {
    // AddEffect picks the first free slot, so gaps close up: effects in slots 0 and 2 of the
    // source land in 0 and 1 here. The effects are cloned, while the post effecter below is shared
    // with the source.
    if (effect) AddEffect(effect->Clone());
  }
  if (other._effects->post_effecter) SetPostEffecter(other._effects->post_effecter);
}

AGfxObject::~AGfxObject() {
#ifndef NDEBUG
  // The pass or Update that called us would go on in freed memory.
  ZANT_ASSERT(!_in_update && !_in_pass);
#endif
  // Removals tell us their effects stopped; no pass may run into a half-destroyed subclass.
  _destroying = true;
  core::picture::Changed();
  if (_effects) {
    // With _destroying set, each removed effect is told that its target is going and clears its
    // pointer to this object, even if someone else keeps the effect alive.
    for (int i = 0; i < EffectBlock::slot_count; ++i) DetachSlot(i);
  }
  _effects.reset();
}

void AGfxObject::OnEffectEvent(int event_id, const core::variant& param, const core::variant& param2) {
  if (_observer) _observer->OnEffectEvent(event_id, param, param2);
}

// Returns the slot taken, or -1 for a null effect, a full block, or an effect still attached after
// its old target was asked to release it. It also returns -1 if the effect detaches itself in its
// own attach hooks, as its slot number is then reset.
int AGfxObject::AddEffect(std::shared_ptr<AEffect> effect) {
  if (!effect) return -1;
  Block();
  BlockHold hold(*this);
  auto free_slot = [this]() {
    for (int i = 0; i < EffectBlock::slot_count; ++i) {
      if (!_effects->slots[i]) return i;
    }
    return -1;
  };
  // Looked up before the effect leaves its old target, so that a full block here does not cost the
  // effect its place there.
  int slot = free_slot();
  if (slot < 0) return -1;
  if (effect->IsAttached()) effect->GetTarget()->RemoveEffect(effect);
  // Leaving its old target may have run handlers that filled the slot.
  if (_effects->slots[slot]) slot = free_slot();
  if (slot < 0 || effect->IsAttached()) return -1;
  // In the slot before its hooks run, so an effect that starts or detaches itself there
  // is seen by the pass and by RemoveEffect.
  _effects->slots[slot] = effect;
  ++_effects->attached_count;
  // The block is in use again, so an earlier request to free it no longer stands.
  _free_requested = false;
  effect->AttachTo(this, slot);
  return effect->GetSlot();
}

void AGfxObject::RemoveEffect(std::shared_ptr<AEffect> effect) {
  if (!_effects || !effect) return;
  const int slot = effect->GetSlot();
  // The effect's own slot number counts only if that slot really holds it; an effect attached to
  // another object is ignored.
  if (slot < 0 || slot >= EffectBlock::slot_count || _effects->slots[slot] != effect) return;
  DetachSlot(slot);
}

void AGfxObject::RemoveEffectAt(int index) {
  if (!_effects || index < 0 || index >= EffectBlock::slot_count) return;
  DetachSlot(index);
}

void AGfxObject::RemoveAllEffects(bool free_block) {
  if (!_effects) return;
  {
    // The inner scope ends this hold before RequestFreeBlock below, which can then free the block
    // at once unless an outer hold or a pass is active.
    BlockHold hold(*this);
    for (int i = 0; i < EffectBlock::slot_count; ++i) DetachSlot(i);
    // Handlers run by the removals may have attached new effects.
    _effects->attached_count = static_cast<unsigned>(
        std::count_if(_effects->slots.begin(), _effects->slots.end(), [](const auto& e) { return e != nullptr; }));
  }
  if (free_block) RequestFreeBlock();
}

void AGfxObject::DetachSlot(int index) {
  if (!_effects) return;
  // The slot may hold the last reference; the effect must outlive its own hooks.
  const std::shared_ptr<AEffect> effect = _effects->slots[index];
  if (!effect) return;
  BlockHold hold(*this);
  // This clears the effect's target, which the check below relies on. It can also run handlers
  // that remove the same effect again through a nested call.
  if (effect->GetTarget() == this) effect->OnRemovedFromTarget(_destroying);
  // A handler may have removed it already, or put another effect in its place.
  if (_effects->slots[index] == effect && effect->GetTarget() != this) {
    // The effect a pass is processing must outlive its own step.
    if (effect.get() == _effects->running)
      _effects->running_hold = std::move(_effects->slots[index]);
    else
      _effects->slots[index].reset();
    // Where removals of the same effect nest, the inner one empties the slot and the outer one
    // fails the check above, so the count drops once.
    if (_effects->attached_count > 0) --_effects->attached_count;
  }
}

// The pair of flags tells the cases apart: false to true adds one to the count, true to false
// takes one off, and true to true is a restart or seek that leaves the count alone but still has
// to be shown. False to false is ignored.
void AGfxObject::OnEffectPlayStateChanged(bool was_playing, bool is_playing, int channel_mask) {
  if (!_effects) return;
  if (is_playing) {
    if (!was_playing) ++_effects->playing_count;
  } else if (was_playing) {
    if (_effects->playing_count > 0) --_effects->playing_count;
  } else {
    return;
  }
  if (_destroying) return;
  if (_in_pass) {
    // A nested pass would clear the deltas the running one has gathered; a stop needs
    // nothing more, as the running write-back shows the stopped effect's last values.
    if (is_playing) _follow_up_mask |= channel_mask;
    return;
  }
  // A pass with dt 0 shows the change now instead of at the next Update, without handing any
  // effect more time.
  ApplyEffects(0.0f, channel_mask);
}

void AGfxObject::Restart() {
  if (_effects) {
    BlockHold hold(*this);
    for (int i = 0; i < EffectBlock::slot_count; ++i) {
      // The local shared pointer keeps the effect alive if a handler run by its restart empties
      // the slot. Effects that are not playing are left stopped.
      const std::shared_ptr<AEffect> effect = _effects->slots[i];
      if (effect && effect->IsPlaying()) effect->Restart();
    }
  }
  Rewind();
}

// A paused effect counts as not playing here, whereas IsBusy and GetPlayingEffectCount still
// include it.
bool AGfxObject::IsEffectPlaying(int index) const {
  const std::shared_ptr<AEffect> effect = GetEffect(index);
  return effect && effect->IsPlaying() && !effect->IsPaused();
}

void AGfxObject::ForEachEffect(int index, EffectOperation operation) {
  if (!_effects || !operation) return;
  // An index of -1 means all slots; any other index out of range gets a null effect from GetEffect
  // and does nothing.
  if (index != -1) {
    // No hold is needed for a single effect: the shared pointer keeps it alive, and the block is
    // not touched after the call.
    const std::shared_ptr<AEffect> effect = GetEffect(index);
    if (effect) ((*effect).*operation)();
    return;
  }
  BlockHold hold(*this);
  for (int i = 0; i < EffectBlock::slot_count; ++i) {
    const std::shared_ptr<AEffect> effect = _effects->slots[i];
    if (effect) ((*effect).*operation)();
  }
}

void AGfxObject::PlayEffect(int index) { ForEachEffect(index, &AEffect::Play); }

void AGfxObject::AdvanceEffects(int index, float time) {
  if (!_effects) return;
  if (index != -1) {
    const std::shared_ptr<AEffect> effect = GetEffect(index);
    if (effect) effect->Advance(time);
    return;
  }
  // Advance seeks a playing effect forward and tells us, which shows it at once.
  BlockHold hold(*this);
  for (int i = 0; i < EffectBlock::slot_count; ++i) {
    const std::shared_ptr<AEffect> effect = _effects->slots[i];
    if (effect && effect->IsPlaying()) effect->Advance(time);
  }
}

// Busy while an effect is playing, paused ones included, or while the object's own animation
// plays.
bool AGfxObject::IsBusy() const {
  if (_effects) {
    for (const std::shared_ptr<AEffect>& effect : _effects->slots) {
      if (effect && effect->IsPlaying()) return true;
    }
  }
  return IsPlaying();
}

void AGfxObject::SetPostEffecter(IPostEffecter* post_effecter) {
  if (post_effecter) {
    Block().post_effecter = post_effecter;
    return;
  }
  if (!_effects) return;
  _effects->post_effecter = nullptr;
  // Frees the block only if no effect is left in it; otherwise the request lapses.
  RequestFreeBlock();
}

IPostEffecter* AGfxObject::GetPostEffecter() const { return _effects ? _effects->post_effecter : nullptr; }

// Passes no change bits, as no channel has changed.
void AGfxObject::ReapplyPostEffect() { CallPostEffecter(0); }

// The offset is laid over base plus delta and is not stored, so repeated calls replace each other
// instead of adding up. With base 100 and delta 20, an offset of 5 shows 125, and a second call
// with 5 shows 125 again. The next setter call or written-back pass for the channel drops it. The
// Offset methods do nothing without a block and do not call the post effecter themselves.
void AGfxObject::OffsetPosition(float dx, float dy) {
  if (!_effects) return;
  core::picture::Changed();
  const EffectState& state = _effects->state;
  _position = state.position_base + state.position_delta + core::vec2(dx, dy);
  OnPositionChanged();
}

void AGfxObject::OffsetScale(float dzx, float dzy) {
  if (!_effects) return;
  core::picture::Changed();
  const EffectState& state = _effects->state;
  _scale = state.zoom_base + state.zoom_delta + core::vec2(dzx, dzy);
  // Only the shown size follows the offset; state.size keeps the size that belongs to the base
  // zoom.
  if (HasBase(_base_size.x)) _size.x = SizeOf(_scale.x, _base_size.x);
  if (HasBase(_base_size.y)) _size.y = SizeOf(_scale.y, _base_size.y);
  OnScaleChanged();
}

void AGfxObject::OffsetTransparency(float d) {
  if (!_effects) return;
  core::picture::Changed();
  const EffectState& state = _effects->state;
  _transparency = state.transparency_base + state.transparency_delta + d;
  OnTransparencyChanged();
}

void AGfxObject::OffsetAngle(float d) {
  if (!_effects) return;
  core::picture::Changed();
  const EffectState& state = _effects->state;
  _angle = state.angle_base + state.angle_delta + d;
  OnAngleChanged();
}

std::shared_ptr<AEffect> AGfxObject::GetEffect(int index) const {
  if (!_effects || index < 0 || index >= EffectBlock::slot_count) return nullptr;
  return _effects->slots[index];
}

unsigned AGfxObject::GetEffectCount() const { return _effects ? _effects->attached_count : 0; }

unsigned AGfxObject::GetPlayingEffectCount() const { return _effects ? _effects->playing_count : 0; }

void AGfxObject::Update(float dt) {
  // Lets the destructor's debug check catch an object deleted from inside its own Update.
  _in_update = true;
  // The object's own animation may show another frame: whatever kind it is, it says
  // whether it plays.
  if (!_animated_by_parts && IsPlaying()) core::picture::Changed();
  OnUpdate(dt);
  // Runs after OnUpdate, so base values set there are already in place when the effects are
  // applied, and before OnAfterUpdate, which sees the result.
  if (HasEffectsOrPostEffecter()) ApplyEffects(dt, EffectState::changed_all);
  OnAfterUpdate(dt);
  _in_update = false;
}

void AGfxObject::SetVisible(bool visible) {
  if (_visible == visible) return;
  _visible = visible;
  core::picture::Changed();
  OnVisibilityChanged();
}

void AGfxObject::SetPosition(float x, float y, bool relative) {
  SetShownPosition(x, y, relative, EffectState::changed_position);
}

// Differs from SetPosition in the extra bit, which selects OnMoved in place of OnPositionChanged.
void AGfxObject::Move(float x, float y, bool relative) {
  SetShownPosition(x, y, relative, EffectState::changed_position | EffectState::changed_move);
}

void AGfxObject::SetShownPosition(float x, float y, bool relative, int change_kind) {
  const core::vec2 value(x, y);
  const core::vec2 shown = _position;
  if (_effects) {
    EffectState& state = _effects->state;
    // A relative move starts from the base, not from the shown place, so an effect's offset is not
    // baked in. With base 100 and delta 20, a relative 10 gives base 110 and shows 130, while an
    // absolute 50 shows 70.
    state.position_base = relative ? state.position_base + value : value;
    _position = state.position_base + state.position_delta;
  } else {
    _position = relative ? _position + value : value;
  }
  // Owners that set the same place every frame (a cursor, an attached object) leave a
  // still picture still.
  if (_position != shown) core::picture::Changed();
  if (change_kind & EffectState::changed_move)
    OnMoved();
  else
    OnPositionChanged();
  CallPostEffecter(change_kind);
}

// Works on base and delta as SetShownPosition does. The picture is marked changed only if the
// shown value differs, but the hook and any post effecter are called even for an equal value.
void AGfxObject::SetTransparency(float transparency, bool relative) {
  const float shown = _transparency;
  if (_effects) {
    EffectState& state = _effects->state;
    state.transparency_base = relative ? state.transparency_base + transparency : transparency;
    _transparency = state.transparency_base + state.transparency_delta;
  } else {
    _transparency = relative ? _transparency + transparency : transparency;
  }
  if (_transparency != shown) core::picture::Changed();
  OnTransparencyChanged();
  CallPostEffecter(EffectState::changed_transparency);
}

// The angle is not wrapped: without effects, 350 plus a relative 20 is kept as 370.
void AGfxObject::SetAngle(float degrees, bool relative) {
  const float shown = _angle;
  if (_effects) {
    EffectState& state = _effects->state;
    state.angle_base = relative ? state.angle_base + degrees : degrees;
    _angle = state.angle_base + state.angle_delta;
  } else {
    _angle = relative ? _angle + degrees : degrees;
  }
  if (_angle != shown) core::picture::Changed();
  OnAngleChanged();
  CallPostEffecter(EffectState::changed_angle);
}

void AGfxObject::SetScale(float zoom_x, float zoom_y, bool relative) {
  const core::vec2 value(zoom_x, zoom_y);
  core::picture::Changed();
  // No block means no post effecter either, so this branch can return without calling one.
  if (!_effects) {
    _scale = relative ? _scale + value : value;
    if (HasBase(_base_size.x)) _size.x = SizeOf(_scale.x, _base_size.x);
    if (HasBase(_base_size.y)) _size.y = SizeOf(_scale.y, _base_size.y);
    OnScaleChanged();
    return;
  }
  EffectState& state = _effects->state;
  state.zoom_base = relative ? state.zoom_base + value : value;
  // state.size follows the base zoom alone; ShowZoom then brings in the effects' zoom delta for
  // the shown values.
  if (HasBase(_base_size.x)) state.size.x = SizeOf(state.zoom_base.x, _base_size.x);
  if (HasBase(_base_size.y)) state.size.y = SizeOf(state.zoom_base.y, _base_size.y);
  ShowZoom(state);
  OnScaleChanged();
  CallPostEffecter(EffectState::changed_zoom);
}

// Sets the size and derives the zoom from it, on axes that have a base size; the others ignore the
// value. With a base width of 200, a width of 100 stores the zoom for a scale of 0.5. A relative
// -500 on that width would give -400 and is raised to min_size.
void AGfxObject::SetSize(float width, float height, bool relative) {
  core::vec2 value(width, height);
  core::picture::Changed();
  if (!_effects) {
    if (relative) value = value + _size;
    bool changed = false;
    if (HasBase(_base_size.x)) {
      _size.x = std::max(value.x, min_size);
      _scale.x = core::scale_to_zoom(_size.x / _base_size.x);
      changed = true;
    }
    if (HasBase(_base_size.y)) {
      _size.y = std::max(value.y, min_size);
      _scale.y = core::scale_to_zoom(_size.y / _base_size.y);
      changed = true;
    }
    if (changed) OnScaleChanged();
    return;
  }
  EffectState& state = _effects->state;
  // Relative to the size without the effects' zoom delta, so an effect that is enlarging the
  // object does not feed into the new base.
  if (relative) value = value + state.size;
  if (HasBase(_base_size.x)) {
    state.size.x = std::max(value.x, min_size);
    state.zoom_base.x = core::scale_to_zoom(state.size.x / _base_size.x);
  }
  if (HasBase(_base_size.y)) {
    state.size.y = std::max(value.y, min_size);
    state.zoom_base.y = core::scale_to_zoom(state.size.y / _base_size.y);
  }
  ShowZoom(state);
  OnScaleChanged();
  CallPostEffecter(EffectState::changed_size);
}

// Sets the size that a zoom multiplies. An axis given 0 or less gets size 0, and later zoom and
// size calls leave its size alone. Unless reset_zoom is set, the present zoom is kept and the size
// is worked out anew from it.
void AGfxObject::SetBaseSize(float width, float height, bool reset_zoom) {
  _base_size = core::vec2(width, height);
  core::picture::Changed();
  if (!_effects) {
    if (reset_zoom) _scale = core::vec2();
    _size.x = HasBase(width) ? SizeOf(_scale.x, width) : 0.0f;
    _size.y = HasBase(height) ? SizeOf(_scale.y, height) : 0.0f;
    return;
  }
  EffectState& state = _effects->state;
  if (reset_zoom) {
    state.zoom_base = core::vec2();
    // The base zoom has just been reset, so the effects' delta is all that remains of the shown
    // zoom.
    _scale = state.zoom_delta;
  }
  state.size.x = HasBase(width) ? SizeOf(state.zoom_base.x, width) : 0.0f;
  state.size.y = HasBase(height) ? SizeOf(state.zoom_base.y, height) : 0.0f;
  _size = state.size;
  CallPostEffecter(reset_zoom ? EffectState::changed_size | EffectState::changed_zoom : EffectState::changed_size);
}

// Creates the block on first use. The bases start from the shown values, so creating it does not
// visibly change the object. The reference is good only until the block is freed, which can happen
// at the end of a hold.
EffectBlock& AGfxObject::Block() {
  if (!_effects) {
    _effects = std::make_unique<EffectBlock>();
    EffectState& state = _effects->state;
    state.position_base = _position;
    state.transparency_base = _transparency;
    state.zoom_base = _scale;
    state.angle_base = _angle;
    state.size = _size;
    _free_requested = false;
  }
  return *_effects;
}

bool AGfxObject::HasEffectsOrPostEffecter() const {
  if (!_effects) return false;
  if (_effects->post_effecter) return true;
  for (const std::shared_ptr<AEffect>& effect : _effects->slots) {
    if (effect) return true;
  }
  return false;
}

void AGfxObject::RequestFreeBlock() {
  _free_requested = true;
  FreeBlockIfRequested();
}

void AGfxObject::FreeBlockIfRequested() {
  // A request made under a hold or during a pass stays pending. ApplyEffects has its hold around
  // the pass, so the release of that hold comes after _in_pass is cleared and can act on it.
  if (!_free_requested || _block_holds > 0 || _in_pass) return;
  _free_requested = false;
  // Something may have been attached since the request was made; the block then stays.
  if (!HasEffectsOrPostEffecter()) _effects.reset();
}

void AGfxObject::ApplyEffects(float dt, int channel_mask) {
  if (!_effects || _destroying || _in_pass) return;
  BlockHold hold(*this);
  _follow_up_mask = 0;
  RunPass(dt, channel_mask);
  // Starts, rewinds and jumps that arrived during the pass are shown now, once.
  const int follow_up = _follow_up_mask;
  if (follow_up != 0 && !_destroying) RunPass(0.0f, follow_up);
  // Requests gathered during the follow-up pass are dropped, so an effect that restarts itself
  // each time it is processed cannot keep this call running for ever.
  _follow_up_mask = 0;
}

void AGfxObject::RunPass(float dt, int channel_mask) {
  _in_pass = true;
  EffectState& state = _effects->state;
  // Flags and deltas are rebuilt in each pass, so a stopped effect adds nothing to them; the base
  // values carry over.
  state.change_flags = 0;
  state.position_delta = core::vec2();
  state.transparency_delta = 0.0f;
  state.zoom_delta = core::vec2();
  state.angle_delta = 0.0f;
  for (int i = 0; i < EffectBlock::slot_count; ++i) {
    // Each slot read afresh: a handler may have emptied or refilled it. An effect that
    // detaches or drops itself while it runs is kept by running_hold.
    AEffect* effect = _effects->slots[i].get();
    if (!effect) continue;
    // Lets DetachSlot recognise the effect whose Process is on the stack and move its reference to
    // running_hold instead of releasing it.
    _effects->running = effect;
    effect->Process(dt, channel_mask, &state);
    _effects->running = nullptr;
    // Released only once Process has returned. With running already cleared, handlers run by the
    // effect's destruction do not find a stale pointer there.
    if (_effects->running_hold) _effects->running_hold.reset();
  }
  // Written back before the post effecter is called, so it starts from this pass's shown values.
  // _in_pass stays set through both calls, so an effect started from a hook joins the follow-up
  // pass.
  WriteBack();
  CallPostEffecter(state.change_flags);
  _in_pass = false;
}

void AGfxObject::WriteBack() {
  EffectState& state = _effects->state;
  const int flags = state.change_flags;
  if (flags != 0) core::picture::Changed();
  // Only flagged channels are written. The move bit merely picks the hook and has no effect
  // without the position bit.
  if (flags & EffectState::changed_position) {
    _position = state.position_base + state.position_delta;
    if (flags & EffectState::changed_move)
      OnMoved();
    else
      OnPositionChanged();
  }
  if (flags & EffectState::changed_transparency) {
    _transparency = state.transparency_base + state.transparency_delta;
    OnTransparencyChanged();
  }
  if (flags & (EffectState::changed_zoom | EffectState::changed_size)) {
    // Decides which value leads. If the size bit is set, even along with the zoom bit, the base
    // zoom is derived from the size; otherwise the size is derived from the base zoom.
    const bool wanted_size = (flags & EffectState::changed_size) != 0;
    if (HasBase(_base_size.x)) {
      if (wanted_size) {
        // As through SetSize: a size of 0 or below would give no usable zoom.
        state.size.x = std::max(state.size.x, min_size);
        state.zoom_base.x = core::scale_to_zoom(state.size.x / _base_size.x);
      } else {
        state.size.x = SizeOf(state.zoom_base.x, _base_size.x);
      }
    }
    if (HasBase(_base_size.y)) {
      if (wanted_size) {
        state.size.y = std::max(state.size.y, min_size);
        state.zoom_base.y = core::scale_to_zoom(state.size.y / _base_size.y);
      } else {
        state.size.y = SizeOf(state.zoom_base.y, _base_size.y);
      }
    }
    ShowZoom(state);
    OnScaleChanged();
  }
  if (flags & EffectState::changed_angle) {
    _angle = state.angle_base + state.angle_delta;
    OnAngleChanged();
  }
}

void AGfxObject::ShowZoom(const EffectState& state) {
  _scale = state.zoom_base + state.zoom_delta;
  // Without a zoom delta the size is taken directly from state.size, so a width given to SetSize
  // is shown as given, not after a trip through zoom and back.
  if (HasBase(_base_size.x)) _size.x = state.zoom_delta.x > 0.0f ? SizeOf(_scale.x, _base_size.x) : state.size.x;
  if (HasBase(_base_size.y)) _size.y = state.zoom_delta.y > 0.0f ? SizeOf(_scale.y, _base_size.y) : state.size.y;
}

// RunPass calls this even when no effect changed anything, so change_flags may be 0.
void AGfxObject::CallPostEffecter(int change_flags) {
  if (!_effects || !_effects->post_effecter) return;
  _effects->post_effecter->ApplyPostEffect(this, &_effects->state, change_flags);
}

}  // namespace zant
