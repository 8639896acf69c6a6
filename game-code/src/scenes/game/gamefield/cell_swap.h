// Two cells whose chips trade places: the player's move, or its way back.
#pragma once

struct CellSwap {
  int from = -1;
  int to = -1;
  bool first_pass = false;  // the move itself rather than its return

  bool IsValid() const { return from != -1 && to != -1 && from != to; }
  void Clear() { *this = CellSwap(); }
};
