// Where a shape entry lands around a cell of the loaded level. Shared by every kind that
// breaks a pattern of cells around a chip of its own choice.
#pragma once

struct CellPower;

// The cell at the entry's offset from cell; -1 outside the field (never the next row) or
// without a level.
int BonusShapeCell(int cell, const CellPower& entry);
