// The field's armed bonus and the bonuses it has let go, still running. For now it never
// arms one: it holds the list the field drives.
#pragma once

#include <memory>
#include <vector>

class IBonus;

class CBonusSelection {
public:
  CBonusSelection();
  ~CBonusSelection();

  // -1 while nothing is armed.
  int GetArmedIndex() const { return _armed_index; }
  bool IsArmed() const { return _armed_index != -1; }
  bool HasActive() const { return !_active.empty(); }
  // A running bonus needs the field to hold still.
  bool IsBusy() const;

  bool CanApplyAt(int cell) const;
  bool ApplyAt(int cell);
  void GetAffectedCells(int cell, std::vector<int>& out) const;
  bool FlyBack(bool with_sound);

  // Runs every active bonus, then drops those that ended.
  void Update(float dt);
  void Render(int layer);
  void IdleAll();
  void CancelAll();
  // Ends and drops every active bonus.
  void FinishAll();

  const std::vector<std::shared_ptr<IBonus>>& GetActive() const { return _active; }

private:
  int _armed_index = -1;
  std::vector<std::shared_ptr<IBonus>> _active;
};
