/*
 * Carries one bonus at a time from its panel button to a cell and then keeps it running until it
 * ends. Select fills the armed slot; from there ApplyAt moves the bonus into the running list, or
 * FlyBack drops it, and both leave the slot empty for the next Select. Update advances the running
 * list and is where ended bonuses leave it one by one, while FinishAll empties it at once. A
 * missing cursor or sound system costs only the picture or the sound: arming and letting go still
 * work.
 */
#include "scenes/game/gamefield/bonus_selection.h"

#include <algorithm>
#include <cmath>

#include "effects/COffsetEffect.h"
#include "kernel/IMouse.h"
#include "kernel/kernel.h"
#include "objects/AEmitter.h"
#include "objects/CSprite.h"
#include "objects/CTransformEffect.h"
#include "scenes/game/depots/bonus_data_source.h"
#include "scenes/game/depots/bonus_interface.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_bonuses.h"
#include "scenes/game/gamefield/field_user_events.h"
#include "scenes/game/gamefield/flying_chip.h"
#include "systems/ICursor.h"
#include "systems/IMedia.h"
#include "systems/engine.h"

CBonusSelection::CBonusSelection() = default;
CBonusSelection::~CBonusSelection() = default;

bool CBonusSelection::IsBusy() const {
  return std::any_of(_active.begin(), _active.end(), [](const std::shared_ptr<IBonus>& b) { return b->IsBusy(); });
}

// The armed slot holds one bonus, so a second Select fails until ApplyAt or FlyBack has emptied
// it. The slot is filled before the CanApply(-1) test because ApplyAt works on the armed bonus and
// takes no bonus of its own.
bool CBonusSelection::Select(int index, const zant::core::vec2& from) {
  if (_armed_index != -1) return false;
  const CBonusDepot* depot = GetBonusDepot();
  std::shared_ptr<IBonus> bonus = depot ? depot->CreateBonus(index, _data_source) : nullptr;
  if (!bonus) return false;
  _armed_index = index;
  _armed = bonus;
  // A bonus that needs no cell is applied now. Should its start fail, it must not stay
  // armed: it has no cursor and no cell could ever apply it.
  if (bonus->CanApply(-1)) {
    if (ApplyAt(-1)) return true;
    Release();
    return false;
  }
  zant::ICursor* cursor = zant::engine::cursor.Get();
  // Without a cursor the bonus is still armed and ApplyAt can still place it; only the picture is
  // missing.
  if (!cursor) return true;
  cursor->SetCursor(bonus->GetCursor());
  const std::shared_ptr<zant::CSprite> sprite = cursor->GetSprite();
  if (!sprite) return true;
  const zant::core::vec2 pointer = zant::kernel::mouse.Get() ? zant::kernel::mouse->GetPosition() : zant::core::vec2();
  // The picture starts on the button and glides to the pointer: the effect's offset runs
  // from the button's place, seen from the pointer, to none.
  COffsetEffect::Params glide;
  // The depot cannot be null here: without one no bonus is made and Select has already returned.
  glide.speed = depot->GetCursorSpeed();
  // With the button at (100, 500), the pointer at (140, 480) and no hot spot or start offset, the
  // glide starts at (-40, 20), which puts the picture back on the button.
  glide.from = from + sprite->GetHotSpot() - pointer - bonus->GetStartCursorOffset();
  glide.to = zant::core::vec2();
  sprite->AddEffect(std::make_shared<COffsetEffect>(glide));
  if (const std::shared_ptr<zant::AEmitter> emitter = cursor->GetEmitter())
    emitter->AddEffect(std::make_shared<COffsetEffect>(glide));
  return true;
}

bool CBonusSelection::CanApplyAt(int cell) const { return _armed && _armed->CanApply(cell); }

// The bonus joins the running list before anyone is told, so both callbacks already find it there.
// During OnBonusUsed the index is still set and a Select made from it fails; by OnBonusApplied it
// is -1 and a new bonus can be armed.
bool CBonusSelection::ApplyAt(int cell) {
  if (!_armed || !_armed->Apply(cell)) return false;
  _active.push_back(std::move(_armed));
  _armed.reset();
  const int index = _armed_index;
  if (_data_source) _data_source->OnBonusUsed(index);
  _armed_index = -1;
  if (IFieldUserEvents* events = GetFieldUserEvents()) events->OnBonusApplied();
  return true;
}

void CBonusSelection::GetAffectedCells(int cell, std::vector<int>& out) const {
  if (_armed) _armed->GetAffectedCells(cell, out);
}

bool CBonusSelection::FlyBack(bool with_sound) {
  if (!_armed) return false;
  const CBonusDepot* depot = GetBonusDepot();
  zant::ICursor* cursor = zant::engine::cursor.Get();
  const std::shared_ptr<zant::CSprite> sprite = cursor ? cursor->GetSprite() : nullptr;
  // A cursor without a picture has nothing to fly home: the bonus is simply let go.
  if (sprite && depot) {
    const BonusFlightDesc& flight = depot->GetUnselectFlight();
    // A glide begun by Select may still be running and would add its offset to the flight.
    sprite->RemoveAllEffects(false);
    const zant::core::vec2 centre(sprite->GetWidth() * 0.5f, sprite->GetHeight() * 0.5f);
    // Moving the hot spot to the middle would make the picture jump, so the start point makes up
    // for it: a 64 by 64 picture at (200, 300) with hot spot (10, 10) starts from (222, 322).
    const zant::core::vec2 start = sprite->GetPosition() - (sprite->GetHotSpot() - centre);
    sprite->SetHotSpot(centre);
    zant::core::vec2 end = _armed->GetDestOffset();
    if (_data_source) end = end + _data_source->GetTargetPosition(_armed->GetValue());
    // The same arithmetic as BendPoint, written out here, so the two have to change together.
    const float dy = end.y - start.y;
    zant::core::vec2 bend = start;
    if (flight.mid_point_k.x != 0.0f)
      bend.x += start.x < end.x ? -dy / flight.mid_point_k.x : dy / flight.mid_point_k.x;
    if (flight.mid_point_k.y != 0.0f) bend.y += dy / flight.mid_point_k.y;
    auto path = std::make_shared<zant::CTransformEffect>(flight.movement, nullptr);
    path->SetPath(zant::CTransformEffect::mode_absolute, {start, bend, end}, false);
    // Short flights go at the short-distance speed, never slower than the full duration.
    const float speed = flight.movement.GetAttributeFloat("short_distance_speed", 0.0f);
    if (speed != 0.0f) {
      // The longer of the two axis distances counts, not the diagonal: 200 across and 400 up at
      // speed 800 gives 0.5 seconds, used only if the path's own duration is longer.
      const float distance = std::max(std::fabs(end.x - start.x), std::fabs(end.y - start.y));
      path->SetDuration(std::min(path->GetDuration(), distance / speed));
    }
    sprite->AddEffect(path);
    auto chip = std::make_shared<CFlyingChip>();
    chip->Init(sprite, 0, _armed->GetValue(), flight.trail);
    if (_data_source) _data_source->AddFlyingChip(chip);
  }
  if (cursor) cursor->RestoreDefaultCursor();
  if (with_sound && depot && zant::engine::media.Get()) zant::engine::media->QueueSound(depot->GetUnselectSound());
  // Comes last because the flight above still reads the armed bonus's value and target offset.
  Release();
  return true;
}

// From (100, 200) to (300, 600) with k (4, 2), dy is 400 and the bend is (0, 400). A target above
// the start makes dy negative and turns both shifts round.
zant::core::vec2 CBonusSelection::BendPoint(const zant::core::vec2& start, const zant::core::vec2& end,
                                            const zant::core::vec2& k) {
  const float dy = end.y - start.y;
  zant::core::vec2 bend = start;
  if (k.x != 0.0f) bend.x += start.x < end.x ? -dy / k.x : dy / k.x;
  if (k.y != 0.0f) bend.y += dy / k.y;
  return bend;
}

void CBonusSelection::Release() {
  _armed.reset();
  _armed_index = -1;
}

// A bonus added during the walk is not in the copy, so its first Update comes with the next call.
void CBonusSelection::Update(float dt) {
  // A bonus may end inside its own update; the copy keeps the walk safe.
  const auto running = _active;
  for (const auto& bonus : running) bonus->Update(dt);
  _active.erase(
      std::remove_if(_active.begin(), _active.end(), [](const std::shared_ptr<IBonus>& b) { return !b->IsActive(); }),
      _active.end());
}

void CBonusSelection::Render(int layer) {
  for (const auto& bonus : _active) bonus->Render(layer);
}

void CBonusSelection::IdleAll() {
  for (const auto& bonus : _active) bonus->OnIdle();
}

// The list is left alone here; a cancelled bonus leaves it in Update, once its IsActive turns
// false.
void CBonusSelection::CancelAll() {
  for (const auto& bonus : _active) bonus->Cancel();
}

// The list is emptied before the first Finish, so a bonus that starts another from there adds it
// to the new list, where it stays.
void CBonusSelection::FinishAll() {
  const auto running = std::move(_active);
  _active.clear();
  for (const auto& bonus : running) bonus->Finish();
}
