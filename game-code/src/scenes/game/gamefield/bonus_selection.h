// The field's bonus selection: the bonus the player armed from the bonus panel, waiting for
// its cell, and the bonuses applied and still running, in the order they were applied. It
// makes each bonus from the bonus depot, glides the armed bonus's cursor picture from its
// button to the pointer, flies it home when the player lets it go, and drives the running
// ones frame by frame.
#pragma once

#include <memory>
#include <vector>

#include "core/vec2.h"

class IBonus;
class IBonusDataSource;

class CBonusSelection {
public:
  CBonusSelection();
  ~CBonusSelection();
  CBonusSelection(const CBonusSelection&) = delete;
  CBonusSelection& operator=(const CBonusSelection&) = delete;

  // The field the bonuses act on; not owned.
  void SetDataSource(IBonusDataSource* data_source) { _data_source = data_source; }

  // -1 while nothing is armed.
  int GetArmedIndex() const { return _armed_index; }
  bool IsArmed() const { return _armed_index != -1; }
  const std::shared_ptr<IBonus>& GetArmed() const { return _armed; }
  bool HasActive() const { return !_active.empty(); }
  // A running bonus needs the field to hold still.
  bool IsBusy() const;

  // Arms the bonus of that index taken from the screen point (its button), or applies it
  // at once when it needs no cell. False while one is armed or when none can be made.
  bool Select(int index, const zant::core::vec2& from);
  bool CanApplyAt(int cell) const;
  // The armed bonus starts at the cell; false leaves it armed.
  bool ApplyAt(int cell);
  // What the armed bonus would hit at the cell; out untouched while nothing is armed.
  void GetAffectedCells(int cell, std::vector<int>& out) const;
  // The armed bonus flies back to its button and is let go; its charge stays. Nothing,
  // and false, while nothing is armed.
  bool FlyBack(bool with_sound);

  // Runs every active bonus, then drops those that ended.
  void Update(float dt);
  void Render(int layer);
  void IdleAll();
  void CancelAll();
  // Ends and drops every active bonus.
  void FinishAll();

  const std::vector<std::shared_ptr<IBonus>>& GetActive() const { return _active; }

  // The middle point of a let-go bonus's curve: it bulges sideways by the vertical
  // distance over k.x (away from the target's side) and drops by it over k.y; a k of 0
  // shifts nothing on its axis.
  static zant::core::vec2 BendPoint(const zant::core::vec2& start, const zant::core::vec2& end,
                                    const zant::core::vec2& k);

private:
  void Release();

  IBonusDataSource* _data_source = nullptr;
  std::shared_ptr<IBonus> _armed;
  int _armed_index = -1;
  std::vector<std::shared_ptr<IBonus>> _active;
};
