/*
 * Keeps a chip's two pictures, the chip itself and the lock over it, in step through changes of
 * type, state and place. The lock's layer count doubles as the type of the lock object, with -1
 * for no lock, so the two are always changed together. Switch sounds and effects are taken from
 * whatever state an object holds at that moment, which makes the order of state changes matter.
 */
#include "scenes/game/gamefield/chip.h"

#include "core/failure.h"
#include "objects/AEffect.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/explosion_container.h"
#include "scenes/game/depots/field_object_state.h"
#include "scenes/game/depots/game_data_chips.h"
#include "scenes/game/depots/game_data_level.h"
#include "systems/IMedia.h"
#include "systems/engine.h"

namespace {

// The switch sound and effect of the state the object is in now.
void PlaySwitch(const AFieldObject& object, const zant::core::vec2& at) {
  if (object.GetType() == -1 || object.GetState() == -1) return;
  const FieldObjectStateDesc& desc = object.GetStateDesc(object.GetType(), object.GetState());
  if (!desc.switch_sound.empty() && zant::engine::media.IsAlive()) zant::engine::media->QueueSound(desc.switch_sound);
  if (desc.switch_effect.empty()) return;
  CLevelDepot* level = GetLevelDepot();
  if (level && level->_explosion_container)
    level->_explosion_container->AddExplosion(at.x, at.y, desc.switch_effect, 0.0f);
}

}  // namespace

CChip::CChip(const zant::core::vec2& home)
    : _home(home), _chip_object(-1, home.x, home.y, 0.0f), _lock_object(-1, home.x, home.y, 0.0f) {}

CChip::~CChip() = default;

// The description is looked up again with each type, because GetKind reads it and must follow the
// new type.
void CChip::SetType(int chip_type, int state, bool play) {
  ZANT_ASSERT(chip_type != EmptyIndex);
  const int type = chip_type;
  CChipsDepot* chips = GetChipsDepot();
  _desc = chips ? chips->FindChip(type) : nullptr;
  _chip_object.SetTypeAndState(type, state);
  if (play) PlaySwitch(_chip_object, _chip_object.GetPosition());
}

void CChip::SetState(int state, bool play) {
  _chip_object.SetState(state);
  if (play) PlaySwitch(_chip_object, _chip_object.GetPosition());
}

void CChip::SetLock(int count) {
  _lock_count = (count > 2 || count < 0) ? 2u : static_cast<unsigned>(count);
  _lock_object.SetTypeAndState(_lock_count == 0 ? -1 : static_cast<int>(_lock_count), DEFAULT);
}

// The broken layer's EXPLOSION state is set and played before the count drops, as its sound and
// effect belong to the old type. A lock of 2 plays the explosion of type 2 and then shows type 1;
// a lock of 1 plays type 1 and then shows nothing.
void CChip::BreakLock(bool play) {
  if (_lock_count == 0) return;
  _lock_object.SetState(EXPLOSION);
  if (play) PlaySwitch(_lock_object, _chip_object.GetPosition());
  --_lock_count;
  _lock_object.SetTypeAndState(_lock_count == 0 ? -1 : static_cast<int>(_lock_count), DEFAULT);
}

void CChip::AddEffect(const std::shared_ptr<zant::AEffect>& effect, bool chip_only) {
  if (!effect) return;
  if (!chip_only && IsLocked()) {
    // An effect can carry its own clock, as CBounceEffect does, and one shared by both objects
    // would advance twice a frame. A lock set later does not get the effect, so SetLock has to
    // come before AddEffect.
    if (std::shared_ptr<zant::AEffect> clone = effect->Clone()) _lock_object.AddEffect(clone);
  }
  _chip_object.AddEffect(effect);
}

// Appends to the list without clearing it. Kind 3 adds nothing here; the field uses it for the
// ice.
void CChip::CollectSprites(std::vector<std::shared_ptr<zant::AGfxObject>>& out, int kind) const {
  if (kind == 1 || kind == 4) _chip_object.CollectSprites(out);
  if ((kind == 2 || kind == 4) && IsLocked()) _lock_object.CollectSprites(out);
}

void CChip::MoveBy(const zant::core::vec2& offset) {
  _home = _home + offset;
  _chip_object.MoveBy(offset.x, offset.y);
  // The lock object moves even without a lock, so that a lock set later appears on the chip.
  _lock_object.MoveBy(offset.x, offset.y);
}

void CChip::Render(bool moving_pass) {
  if (moving_pass) {
    if (_move_left > 0.0f) _chip_object.Render();
    return;
  }
  if (_move_left > 0.0f) return;
  _chip_object.Render();
  if (IsLocked()) _lock_object.Render();
}

int CChip::GetType() const { return _chip_object.GetType(); }

int CChip::GetKind() const { return _desc ? _desc->kind : CHIP_KIND_BALL; }
