// What a running bonus may ask of the field it acts on. The game field answers it; the
// bonus kinds see the field only through this and the explosion container.
#pragma once

#include <memory>

#include "core/vec2.h"

class CFlyingChip;

class IBonusDataSource {
public:
  // Below 10: the top panel's counter of that resource; 10 and above: the bonus panel's
  // button of bonus index - 10.
  virtual zant::core::vec2 GetTargetPosition(int index) const = 0;
  // The open time display's anchor; (0, 0) when none is open.
  virtual zant::core::vec2 GetTimeTargetPosition() const = 0;
  // Inside the field and not an inactive cell; -1 fails.
  virtual bool IsCellValid(int cell) const = 0;
  // 1 while the cell's tile holds a puzzle layer, else 0 (not the number of layers).
  virtual int GetTilePuzzleCount(int cell) const = 0;
  virtual bool HasChip(int cell) const = 0;
  virtual bool IsCellPlaced(int cell) const = 0;
  // A chip at rest in an open, occupied cell.
  virtual bool IsChipReady(int cell) const = 0;
  virtual bool IsMultiBall(int cell) const = 0;
  virtual bool IsPrizeBall(int cell) const = 0;
  // False without a chip.
  virtual bool IsChipLocked(int cell) const = 0;
  virtual bool IsCellFrozen(int cell) const = 0;
  // A chip in an open cell, at rest or still on its way.
  virtual bool IsChipAvailable(int cell) const = 0;
  // 0 without a chip.
  virtual int GetChipType(int cell) const = 0;
  // Each hit takes a lock first, then the chip at rest, then the tile's puzzle layers.
  // False for a cell without a chip or no hits. score false: no points, no resources.
  virtual bool DestroyCells(int cell, int hits, bool score) = 0;
  virtual void FreezeTime(float seconds) = 0;
  // Starts the animated swap; false only for an index out of range.
  virtual bool SwapCells(int a, int b) = 0;
  virtual void SetMultiplierForMoves(int multiplier, int moves) = 0;
  virtual void SetMultiplierForTime(int multiplier, float seconds) = 0;
  // The bonus of that index was applied: its charge is spent.
  virtual void OnBonusUsed(int index) = 0;
  virtual void AddFlyingChip(std::shared_ptr<CFlyingChip> flight) = 0;

protected:
  ~IBonusDataSource() = default;
};
