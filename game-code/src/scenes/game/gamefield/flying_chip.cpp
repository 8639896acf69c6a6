#include "scenes/game/gamefield/flying_chip.h"

#include <cmath>
#include <utility>

#include "effects/CScaleEffect.h"
#include "effects/CTransparencyEffect.h"
#include "objects/AEffect.h"
#include "objects/CSprite.h"
#include "user/IPlayerRecord.h"

CFlyingChip::CFlyingChip() : _trail_desc{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f} {}

CFlyingChip::~CFlyingChip() = default;

void CFlyingChip::Init(std::shared_ptr<zant::CSprite> sprite, int amount, int resource_type,
                       const TrailDesc& trail_desc) {
  _sprite = std::move(sprite);
  _amount = amount;
  _resource_type = resource_type;
  _trail_desc = trail_desc;
  _distance = 0.0f;
  if (_sprite) _sprite->ForEachEffect(-1, &zant::AEffect::Play);
}

void CFlyingChip::Update(float dt) {
  if (!_sprite) {
    // Nothing would ever end this flight, and the field waits for every flight before
    // it calls itself idle: deliver at once, as the level's end would.
    Land();
  } else {
    const zant::core::vec2 from = _sprite->GetPosition();
    _sprite->Update(dt);
    const zant::core::vec2 to = _sprite->GetPosition();
    _distance += std::hypot(to.x - from.x, to.y - from.y);
    // A step of 0 would want a copy every frame and never use up the distance.
    const float step = _trail_desc.step_length;
    if (step > 0.0f && _distance >= step) {
      LeaveTrailCopy();
      _distance = std::fmod(_distance, step);
    }
    if (_sprite->GetPlayingEffectCount() == 0) Land();
  }
  for (auto it = _trail.begin(); it != _trail.end();) {
    (*it)->Update(dt);
    // The fade removes itself when it ends.
    it = (*it)->GetEffectCount() == 0 ? _trail.erase(it) : it + 1;
  }
}

void CFlyingChip::LeaveTrailCopy() {
  auto copy = std::make_shared<zant::CSprite>(*_sprite);
  copy->RemoveAllEffects(true);
  CTransparencyEffect::Params fade;
  fade.duration = _trail_desc.duration;
  fade.from = _trail_desc.transparency_start;
  fade.to = _trail_desc.transparency_end;
  copy->AddEffect(std::make_shared<CTransparencyEffect>(fade));
  if (_trail_desc.scale_start != 0.0f || _trail_desc.scale_end != 0.0f) {
    CScaleEffect::Params zoom;
    zoom.duration = _trail_desc.duration;
    zoom.from = _trail_desc.scale_start;
    zoom.to = _trail_desc.scale_end;
    copy->AddEffect(std::make_shared<CScaleEffect>(zoom));
  }
  _trail.push_back(std::move(copy));
}

void CFlyingChip::Render() {
  for (const auto& copy : _trail) copy->Render();
  if (_sprite) _sprite->Render();
}

bool CFlyingChip::IsFinished() const { return _landed || (_sprite && _sprite->GetPlayingEffectCount() == 0); }

void CFlyingChip::Land() {
  if (_landed) return;
  _landed = true;
  if (IPlayerRecord* record = GetPlayerRecord()) record->AddResource(_resource_type, _amount);
}
