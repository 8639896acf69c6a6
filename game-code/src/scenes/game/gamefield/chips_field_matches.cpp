// Lines, moves and prizes of the chips field.
#include <memory>
#include <vector>

#include "scenes/game/gamefield/chips_field.h"

// Placeholders until the line search lands: no lines, no moves, no prizes.

int CChipsField::CountRun(int, int, int& type, bool) const {
  type = 0;
  return 0;
}

bool CChipsField::HasMatchAt(int) const { return false; }

void CChipsField::FindMatches(int, int, std::vector<CellMatchRecord>&, std::vector<int>& cells,
                              std::vector<MatchGroup>&, std::vector<ParallelLine>&) {
  cells.clear();
}

void CChipsField::FindPrizes(int, int, const std::vector<CellMatchRecord>&, const std::vector<MatchGroup>&,
                             MatchSeries&, std::vector<PrizeChip>&) const {}

void CChipsField::ApplyPrizes(std::vector<PrizeChip>&) { MarkDirty(); }

int CChipsField::GetMoveCount() {
  CountMoves();
  return _move_count;
}

void CChipsField::CountMoves() {
  if (!_moves_dirty) return;
  _move_bits.assign(_cells.size(), 0);
  _move_count = 0;
  _moves_dirty = false;
}

std::shared_ptr<HintMoveList> CChipsField::FindHintMoves(int) {
  CountMoves();
  _hint_dirty = false;
  return nullptr;
}

void CChipsField::EnsureMinMoves(int) {}

void CChipsField::CollectMatchesAt(int, std::vector<CellMatchRecord>&, std::vector<int>&, std::vector<MatchGroup>&,
                                   std::vector<char>&) {}

void CChipsField::FindParallelLines(int, int, const std::vector<CellMatchRecord>&, std::vector<ParallelLine>&) const {}

void CChipsField::CollectRun(int, int, int, std::vector<int>&) const {}

void CChipsField::AddLineMoves(int, int, int, int, int, HintMoveList&) const {}
