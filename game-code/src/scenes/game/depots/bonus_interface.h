// A bonus the player arms from the bonus panel and lets go on the field. The depot holds
// one prototype per kind; the field works on clones bound to itself.
#pragma once

#include <string>
#include <vector>

#include "core/vec2.h"

class IBonusDataSource;

class IBonus {
public:
  // The cursor alias shown while the bonus is armed; empty: none.
  virtual std::string GetCursor() const = 0;
  // Where flying bonus chips land, from the bonus button.
  virtual zant::core::vec2 GetDestOffset() const = 0;
  virtual zant::core::vec2 GetStartCursorOffset() const = 0;
  // 10 + the bonus index: the player's resource that holds the charge.
  virtual int GetValue() const = 0;
  // cell -1: without a cell.
  virtual bool CanApply(int cell) = 0;
  virtual bool Apply(int cell) = 0;
  virtual bool IsActive() const = 0;
  // A kind that answers empties cells and fills it with what the bonus would hit at cell.
  virtual void GetAffectedCells(int cell, std::vector<int>& cells) = 0;
  // The field must hold still: no gravity, no refill.
  virtual bool IsBusy() const = 0;
  virtual void Finish() = 0;
  virtual void Cancel() = 0;
  virtual void OnIdle() = 0;
  virtual void Update(float seconds) = 0;
  virtual void Render(int layer) = 0;
  virtual ~IBonus() = default;
};
