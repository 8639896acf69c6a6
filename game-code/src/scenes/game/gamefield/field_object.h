// Something drawn in a cell of the game field that changes its look with the play: a
// chip, a lock, a freeze or cover, a tile. It has no picture of its own: its kind's depot
// says which parts (a sprite, an emitter, a second sprite) its type shows in its state,
// and it keeps them at its own transform, updates and draws them. A state switch rebuilds
// only the parts whose alias changes, so an animation or emitter two states share runs
// on. Sounds and effects of a switch belong to the owners.
//
// New parts take the object's position and angle but not its transparency or zoom: those
// reach them with the object's next change of transparency or zoom.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "objects/AGfxObject.h"

namespace zant {
class AEmitter;
class CSprite;
}  // namespace zant

struct FieldObjectStateDesc;

class AFieldObject : public zant::AGfxObject {
public:
  // At (0, 0), no type, no state.
  AFieldObject();
  AFieldObject(int type, float x, float y, float angle);
  // Shares the source's parts (and clones its effects, as every graphic object does).
  AFieldObject(const AFieldObject& other);
  ~AFieldObject() override;

  // The emitter emits, or a sprite's animation plays unpaused.
  bool IsPlaying() const override;
  // Field objects are not cloned: always empty.
  std::shared_ptr<zant::AGfxObject> Clone() const override;

  // The kind's description of that type and state; the shared empty one when the kind's
  // depot does not exist.
  virtual const FieldObjectStateDesc& GetStateDesc(int type, int state) const = 0;

  // False, with nothing changed, without a type, for the current state and for a state
  // the type does not define. -1 resets the object.
  bool SetState(int state);
  // A new type drops the parts first, so every part of the state is built anew.
  void SetTypeAndState(int type, int state);
  // Drops the emitter, the sprite and the second sprite, and ends playing effects.
  void Reset();
  // The sprite, then the second sprite; never the emitter.
  void CollectSprites(std::vector<std::shared_ptr<zant::AGfxObject>>& out) const;

  int GetType() const { return _type; }
  int GetState() const { return _state; }
  bool HasParts() const { return _has_parts; }
  const std::shared_ptr<zant::CSprite>& GetSprite() const { return _sprite; }
  const std::shared_ptr<zant::AEmitter>& GetEmitter() const { return _emitter; }
  const std::shared_ptr<zant::CSprite>& GetSprite2() const { return _sprite_2; }

protected:
  void OnPositionChanged() override;
  void OnMoved() override;
  void OnTransparencyChanged() override;
  void OnScaleChanged() override;
  void OnAngleChanged() override;
  void OnUpdate(float dt) override;
  void OnRender() override;

private:
  void SeekPlayingEffectsToEnd();
  void RebuildEmitter(const std::string& alias);
  std::shared_ptr<zant::CSprite> MakeSprite(const std::string& alias, const FieldObjectStateDesc& desc) const;
  // Rebuilt when it differs from the old state (or there was none); else kept, and
  // restarted when its animation has stopped.
  void SwitchSprite(std::shared_ptr<zant::CSprite>& sprite, const std::string& alias, bool rebuild,
                    const FieldObjectStateDesc& desc) const;

  int _type = -1;
  int _state = -1;
  bool _has_parts = false;
  std::shared_ptr<zant::CSprite> _sprite;
  std::shared_ptr<zant::AEmitter> _emitter;
  std::shared_ptr<zant::CSprite> _sprite_2;
};
