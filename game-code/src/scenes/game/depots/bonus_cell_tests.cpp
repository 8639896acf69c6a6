/*
 * Combines the field's answers into cell tests, checking for -1 first so that the field is never
 * asked about it.
 */
#include "scenes/game/depots/bonus_cell_tests.h"

#include "scenes/game/depots/bonus_data_source.h"

bool IsBonusCellReady(const IBonusDataSource& field, int cell) {
  return cell != -1 && field.IsChipReady(cell) && !field.IsCellFrozen(cell);
}

bool IsBonusCellReadyNotPrize(const IBonusDataSource& field, int cell) {
  return IsBonusCellReady(field, cell) && !field.IsPrizeBall(cell);
}

bool IsBonusCellMovable(const IBonusDataSource& field, int cell) {
  // Unlike the ready tests, this accepts a chip still on its way.
  return cell != -1 && field.IsChipAvailable(cell) && !field.IsCellFrozen(cell) && !field.IsChipLocked(cell);
}
