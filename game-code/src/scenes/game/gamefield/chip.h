// A chip in a cell of the chips field: its kind, its chip and lock objects, and the move
// that takes it to its cell centre. Cells own chips through shared pointers and exchange
// them by exchanging the pointers.
#pragma once

#include <memory>
#include <vector>

#include "core/vec2.h"
#include "scenes/game/gamefield/chip_field_object.h"
#include "scenes/game/gamefield/lock_field_object.h"

namespace zant {
class AEffect;
class AGfxObject;
namespace core {
class spline_path;
}
}  // namespace zant

struct ChipDescEx;

class CChip {
public:
  // How a chip reaches its cell centre.
  enum MoveMode : int { MOVE_INSTANT = 0, MOVE_STRAIGHT = 1, MOVE_TWIST = 2 };

  // At home, chip type -1 (no picture), no lock, both counters 0.
  explicit CChip(const zant::core::vec2& home);
  ~CChip();

  // -1 is a caller error: reported, and the chip then draws nothing. With play, the
  // switch sound and effect of the resulting state.
  void SetType(int type, int state, bool play);
  // With play: the switch sound of the state the chip object is in afterwards (queued)
  // and its switch effect at the chip through the field's explosion container.
  void SetState(int state, bool play);
  // Above 2 or negative counts as 2.
  void SetLock(int count);
  void BreakLock(bool play);
  // A clone goes onto the lock object too while locked, unless chip_only.
  void AddEffect(const std::shared_ptr<zant::AEffect>& effect, bool chip_only);
  // Kind 1 the chip object's sprites, 2 the lock object's (when locked), 4 both.
  void CollectSprites(std::vector<std::shared_ptr<zant::AGfxObject>>& out, int kind) const;
  // Home, chip object and lock object by the offset.
  void MoveBy(const zant::core::vec2& offset);

  // --- Moves ---
  void StartMove(int mode, float time);
  void Update(float dt);
  // The resting pass draws a still chip with its lock; the moving pass a moving chip only.
  void Render(bool moving_pass);
  // The points of a twist from one point to another, spiralling about the field's centre.
  static std::vector<zant::core::vec2> BuildTwistPath(const zant::core::vec2& from, const zant::core::vec2& to);

  // -1 without a type.
  int GetType() const;
  // ChipKind; 0 without a description.
  int GetKind() const;
  const ChipDescEx* GetDesc() const { return _desc; }
  bool IsLocked() const { return _lock_count != 0; }
  unsigned GetLockCount() const { return _lock_count; }
  bool IsMoving() const { return _move_left > 0.0f; }
  float GetMoveTime() const { return _move_time; }
  float GetMoveLeft() const { return _move_left; }
  const zant::core::vec2& GetVelocity() const { return _velocity; }
  const std::shared_ptr<zant::core::spline_path>& GetPath() const { return _path; }
  int GetMoves() const { return _moves; }
  int GetFalls() const { return _falls; }
  void SetFalls(int falls) { _falls = falls; }
  const zant::core::vec2& GetHome() const { return _home; }
  void SetHome(const zant::core::vec2& home) { _home = home; }
  CChipFieldObject& GetChipObject() { return _chip_object; }
  const CChipFieldObject& GetChipObject() const { return _chip_object; }
  CLockFieldObject& GetLockObject() { return _lock_object; }
  const CLockFieldObject& GetLockObject() const { return _lock_object; }

private:
  // --- Moves: private helpers (falling and moves) go here ---
  // The chip object, and the lock object when locked, at home; no move left.
  void PutHome();

  zant::core::vec2 _home;
  const ChipDescEx* _desc = nullptr;  // the chips depot's; null without a type
  CChipFieldObject _chip_object;
  CLockFieldObject _lock_object;
  unsigned _lock_count = 0;
  float _move_time = 0.0f;  // a twist's whole time; 0 for other moves
  float _move_left = 0.0f;
  zant::core::vec2 _velocity;
  std::shared_ptr<zant::core::spline_path> _path;
  int _moves = 0;  // moves started since the chip last stood still for a frame
  int _falls = 0;  // straight one-cell falls in a row
};
