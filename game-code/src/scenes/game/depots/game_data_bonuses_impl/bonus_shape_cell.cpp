/*
 * Turns a cell and a shape offset into a cell index by way of column and row.
 */
#include "scenes/game/depots/game_data_bonuses_impl/bonus_shape_cell.h"

#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/depot_xml.h"
#include "scenes/game/depots/game_data_level.h"

int BonusShapeCell(int cell, const CellPower& entry) {
  const CLevelDepot* level = GetLevelDepot();
  int column = 0;
  int row = 0;
  if (!level || cell < 0 || !level->GetCellCoordsXY(static_cast<unsigned>(cell), column, row)) return -1;
  // In 64 bits: a shape's offsets come from a file and may be anything.
  const long long x = static_cast<long long>(column) + entry.dx;
  const long long y = static_cast<long long>(row) + entry.dy;
  // Column and row are tested separately before they are joined into one index: in a field 8 wide,
  // column 7 with dx 1 gives 8 and is refused.
  if (x < 0 || y < 0 || x >= level->_field_width || y >= level->_field_height) return -1;
  return level->GetCellIndex(static_cast<int>(x), static_cast<int>(y));
}
