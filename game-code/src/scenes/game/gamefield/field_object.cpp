/*
 * Keeps up to three parts, two sprites and an emitter, in step with one object and swaps them as
 * its state changes. The state switch asks the derived kind for a description, rebuilds or keeps
 * each part, and records the new state last. The base class's change hooks then pass position,
 * transparency, zoom and angle on to the parts. A flag tells whether there are parts, so hooks of
 * an empty object return at once. State -1 goes with having no parts, and the reset relies on
 * that.
 */
#include "scenes/game/gamefield/field_object.h"

#include "objects/AEffect.h"
#include "objects/AEmitter.h"
#include "objects/CSprite.h"
#include "resources/ISpriteCache.h"
#include "resources/resources.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/field_object_state.h"
#include "scenes/game/depots/game_data_common.h"
#include "systems/IParticles.h"
#include "systems/engine.h"

namespace {

// The mask has one bit per old state: with mask 5 (binary 101), states 0 and 2 answer true and
// state 1 false. The state must be 0 to 31, as other shifts are undefined.
bool StateBitSet(uint32_t mask, int state) { return ((mask >> state) & 1u) != 0; }

}  // namespace

// The parts tell the picture themselves when their update finds them playing.
AFieldObject::AFieldObject() : AGfxObject(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, nullptr) { SetAnimatedByParts(); }

AFieldObject::AFieldObject(int type, float x, float y, float angle)
    : AGfxObject(x, y, 0.0f, 0.0f, 0.0f, angle, nullptr), _type(type) {
  SetAnimatedByParts();
}

// Both objects then hold the same part instances, so moving, fading or updating one acts on the
// other's picture too, until a rebuild gives either its own.
AFieldObject::AFieldObject(const AFieldObject& other)
    : AGfxObject(other),
      _type(other._type),
      _state(other._state),
      _has_parts(other._has_parts),
      _sprite(other._sprite),
      _emitter(other._emitter),
      _sprite_2(other._sprite_2) {}

AFieldObject::~AFieldObject() = default;

std::shared_ptr<zant::AGfxObject> AFieldObject::Clone() const { return nullptr; }

namespace {

// Asked by every update of every object on the field: a still picture answers at once.
bool AnimationPlays(const std::shared_ptr<zant::CSprite>& sprite) {
  return sprite && sprite->HasAnimation() && sprite->IsAnimationPlaying();
}

// A part is a plain sprite: without an animation or an effect block its update does
// nothing, and most of a field's chips are such still pictures. Effects put on a
// collected sprite give it a block, so they run.
void UpdatePart(zant::CSprite* sprite, float dt) {
  if (sprite && (sprite->HasAnimation() || sprite->GetEffectState() != nullptr)) sprite->Update(dt);
}

}  // namespace

bool AFieldObject::IsPlaying() const {
  if (!_has_parts) return false;
  if (_emitter && _emitter->IsEmitting()) return true;
  return AnimationPlays(_sprite) || AnimationPlays(_sprite_2);
}

void AFieldObject::OnPositionChanged() {
  if (!_has_parts) return;
  const zant::core::vec2& at = GetPosition();
  if (_emitter) _emitter->Move(at.x, at.y);
  if (_sprite) _sprite->SetPosition(at.x, at.y);
  if (_sprite_2) _sprite_2->SetPosition(at.x, at.y);
}

// Differs from OnPositionChanged only for the sprites, which get Move instead of SetPosition; the
// emitter gets Move in both.
void AFieldObject::OnMoved() {
  if (!_has_parts) return;
  const zant::core::vec2& at = GetPosition();
  if (_emitter) _emitter->Move(at.x, at.y);
  if (_sprite) _sprite->Move(at.x, at.y);
  if (_sprite_2) _sprite_2->Move(at.x, at.y);
}

void AFieldObject::OnTransparencyChanged() {
  if (!_has_parts) return;
  if (_emitter) _emitter->SetTransparency(GetTransparency());
  if (_sprite) _sprite->SetTransparency(GetTransparency());
  if (_sprite_2) _sprite_2->SetTransparency(GetTransparency());
}

void AFieldObject::OnScaleChanged() {
  if (!_has_parts) return;
  if (_emitter) _emitter->SetScale(GetScale());
  if (_sprite) _sprite->SetScale(GetScale());
  if (_sprite_2) _sprite_2->SetScale(GetScale());
}

void AFieldObject::OnAngleChanged() {
  if (!_has_parts) return;
  if (_emitter) _emitter->SetAngle(GetAngle());
  if (_sprite) _sprite->SetAngle(GetAngle());
  if (_sprite_2) _sprite_2->SetAngle(GetAngle());
}

// The emitter is updated without a test of whether it emits; only the sprites are skipped when
// they have nothing to advance.
void AFieldObject::OnUpdate(float dt) {
  if (!_has_parts) return;
  if (_emitter) _emitter->Update(dt);
  UpdatePart(_sprite.get(), dt);
  UpdatePart(_sprite_2.get(), dt);
}

void AFieldObject::OnRender() {
  if (!_has_parts) return;
  // The call order is the layering: the emitter goes between the two sprites.
  if (_sprite) _sprite->Render();
  if (_emitter) _emitter->Render();
  if (_sprite_2) _sprite_2->Render();
}

void AFieldObject::SeekPlayingEffectsToEnd() {
  if (GetPlayingEffectCount() != 0) ForEachEffect(-1, &zant::AEffect::SeekToEnd);
}

// The type stays, so a later SetState can build the parts again. Effects belong to the object
// rather than its parts, so they are ended even when the state is already -1.
void AFieldObject::Reset() {
  if (_state != -1) {
    _emitter.reset();
    _sprite.reset();
    _sprite_2.reset();
    _has_parts = false;
    _state = -1;
  }
  SeekPlayingEffectsToEnd();
}

void AFieldObject::RebuildEmitter(const std::string& alias) {
  // Dropped first, so an empty alias or a missing particle system leaves no emitter of the old
  // state.
  _emitter.reset();
  if (alias.empty() || !zant::engine::particles.Get()) return;
  _emitter = zant::engine::particles->CreateEmitter(alias, GetX(), GetY(), true);
  // CreateEmitter is given only a position, so a turned object has to pass its angle on
  // separately.
  if (_emitter && GetAngle() != 0.0f) _emitter->SetAngle(GetAngle());
}

std::shared_ptr<zant::CSprite> AFieldObject::MakeSprite(const std::string& alias,
                                                        const FieldObjectStateDesc& desc) const {
  if (alias.empty() || !zant::resources::sprites.Get()) return nullptr;
  // Not above 0 (NaN included) keeps the sprite's own size on that axis.
  const float width = desc.size.x > 0.0f ? desc.size.x : 0.0f;
  const float height = desc.size.y > 0.0f ? desc.size.y : 0.0f;
  auto sprite = std::make_shared<zant::CSprite>(zant::resources::sprites->GetSprite(alias), GetX(), GetY(), width,
                                                height, GetAngle());
  // A picture without a pivot of its own is centred on the cell.
  const zant::core::vec2& hot_spot = sprite->GetHotSpot();
  const CGameCommonDepot* common = GetCommonDepot();
  if (hot_spot.x == 0.0f && hot_spot.y == 0.0f && common)
    sprite->SetHotSpot(common->cell_h * 0.5f, common->cell_w * 0.5f);
  if (sprite->HasAnimation()) sprite->PlayAnimation();
  return sprite;
}

void AFieldObject::SwitchSprite(std::shared_ptr<zant::CSprite>& sprite, const std::string& alias, bool rebuild,
                                const FieldObjectStateDesc& desc) const {
  // An empty alias makes MakeSprite return null, which is how a state without this part removes
  // it.
  if (rebuild) {
    sprite = MakeSprite(alias, desc);
    return;
  }
  if (sprite && sprite->HasAnimation() && !sprite->IsAnimationPlaying()) sprite->PlayAnimation();
}

// Every refusal comes before the first change, so a refused switch leaves even the playing effects
// running. Going from state 0 to 2 with sprite_differs 1 and emitter_differs 0 in state 2's
// description, the sprite is rebuilt and the emitter is kept, or started again if it had stopped.
bool AFieldObject::SetState(int state) {
  if (_type == -1 || state == _state) return false;
  if (state == -1) {
    Reset();
    return true;
  }
  const FieldObjectStateDesc& desc = GetStateDesc(_type, state);
  if (!desc.defined) return false;

  SeekPlayingEffectsToEnd();
  // Without an old state there is nothing to compare with, and this test also keeps -1 from
  // reaching the shift in StateBitSet.
  const bool fresh = _state == -1;
  if (fresh || StateBitSet(desc.emitter_differs, _state))
    RebuildEmitter(desc.emitter);
  else if (_emitter && !_emitter->IsEmitting())
    _emitter->Start(true);
  SwitchSprite(_sprite, desc.sprite, fresh || StateBitSet(desc.sprite_differs, _state), desc);
  SwitchSprite(_sprite_2, desc.sprite_2, fresh || StateBitSet(desc.sprite_2_differs, _state), desc);

  _has_parts = _emitter || _sprite || _sprite_2;
  // Set only now, because the comparisons above need the old state.
  _state = state;
  return true;
}

// The reset puts the state at -1, so SetState does not take an equal state number for the current
// one: type 3 in state 0 can become type 4 in state 0. If the new type does not define the state,
// the object stays empty.
void AFieldObject::SetTypeAndState(int type, int state) {
  if (type != _type) {
    _type = type;
    Reset();
  }
  if (_type != -1) SetState(state);
}

// Appends without clearing the list. The entries are the live parts, not copies, so effects the
// receiver adds show on this object, and a part outlives a reset while the list holds it.
void AFieldObject::CollectSprites(std::vector<std::shared_ptr<zant::AGfxObject>>& out) const {
  if (!_has_parts) return;
  if (_sprite) out.push_back(_sprite);
  if (_sprite_2) out.push_back(_sprite_2);
}
