// One flight of a chip (or a bonus) from the field to its counter: the creator's sprite,
// moved by the path effect it carries, leaves fading copies behind every step length of
// its path, and the flight credits its amount to the current player when the sprite's
// effects have all stopped. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "scenes/game/depots/trail_desc.h"

namespace zant {
class CSprite;
}  // namespace zant

class CFlyingChip {
public:
  CFlyingChip();
  ~CFlyingChip();
  CFlyingChip(const CFlyingChip&) = delete;
  CFlyingChip& operator=(const CFlyingChip&) = delete;

  // Starts every effect already attached to the sprite. A null sprite makes a flight that
  // lands on its first update.
  void Init(std::shared_ptr<zant::CSprite> sprite, int amount, int resource_type, const TrailDesc& trail_desc);
  // Moves the sprite and the trail; on landing credits the amount, once.
  void Update(float dt);
  // The trail, oldest first, under the sprite.
  void Render();
  // Landed: the sprite's effects have stopped, or there never was a sprite.
  bool IsFinished() const;
  // Whether the amount has been credited.
  bool HasLanded() const { return _landed; }
  // Credits the amount now unless the flight has landed already (the level ends with
  // the flight still in the air).
  void Land();

  int GetAmount() const { return _amount; }
  int GetResourceType() const { return _resource_type; }
  float GetDistance() const { return _distance; }
  const std::shared_ptr<zant::CSprite>& GetSprite() const { return _sprite; }
  // Copies still fading, oldest first.
  const std::vector<std::shared_ptr<zant::CSprite>>& GetTrail() const { return _trail; }
  const TrailDesc& GetTrailDesc() const { return _trail_desc; }

private:
  void LeaveTrailCopy();

  std::shared_ptr<zant::CSprite> _sprite;
  std::vector<std::shared_ptr<zant::CSprite>> _trail;
  TrailDesc _trail_desc;
  float _distance = 0.0f;
  int _amount = 0;
  int _resource_type = 0;
  bool _landed = false;
};
