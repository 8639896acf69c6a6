// One slot of the tiles layer: the tile under one field cell, its own type and angle,
// the puzzle layers it still carries and the object that draws it.
#pragma once

#include "scenes/game/gamefield/tile_field_object.h"

struct TileCell {
  // A state switch of the drawn tile. With effects, the new state's switch sound is
  // queued and its switch effect added as an explosion at the cell (when the level has
  // an explosion container). False without a tile or when the tile did not switch.
  bool SetState(int state, bool with_effects);
  // The slot has a tile whose type defines the state.
  bool HasState(int state) const;

  int cell = -1;
  int type = -1;  // -1: no tile
  float angle = 0.0f;
  int puzzle_count = 0;
  CTileFieldObject object;
};
